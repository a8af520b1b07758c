// Tab and Shift+Tab pressed as an administrator presses them (xdotool,
// through the X server), in real windows under a window manager: in every
// node kind's property sheet, in every dialog of tabs and in the dialogs
// whose design lays down their order, on each tab, the last row of each list
// chosen (as End chooses it) and Apply enabled (as an edit enables it), a
// round from where the focus is goes through every control Tab may stop at
// once (shown, enabled, taking the focus by Tab; a group of options once),
// in the order written by hand for the form (TabOrders.cpp), back to where
// it began, and no list's chosen row changes. Each tab is reached every way
// a user reaches it: the window opening, Ctrl+Tab, Ctrl+PgDn, a click on the
// tab, Ctrl+Tab away and Ctrl+Shift+Tab back; each but the opening leaves
// the focus on the tab row or on the page's first control; and the rounds
// hold after a message box over the window closes.

#include "RealWindowSweep.h"
#include "TabOrders.h"

#include "console/ConsoleMessageBox.h"
#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "support/FocusFrame.h"
#include "support/FramedDialog.h"
#include "support/TabRound.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <string>
#include <vector>

namespace corvale::test::tab_rounds_in_a_window_test {
namespace {

class TabRoundsInAWindow : public RealWindowSweep {
protected:
    // Both rounds, or Tab's alone, on the tab `tabs` shows now (if any),
    // reached `how`; a tab `chosen` by key or click leaves the focus where it
    // should.
    void Rounds(QWidget& window, const QTabWidget* tabs, const std::string& how, bool both = true,
                bool chosen = true)
    {
        const std::string at =
            where + (tabs ? " [" + tabs->tabText(tabs->currentIndex()).toStdString() + "] " : " ") + how;
        if (const std::string fault = tabs ? TabChosenFocusFault(*tabs) : ""; chosen && !fault.empty())
            faults.push_back(at + ": " + fault);
        const LastRowsChosen rows(window);
        const ApplyEnabled applyOn(window);
        for (const bool backwards : {false, true})
            if (!backwards || both)
                if (const std::string fault = RealTabRoundFault(window, backwards); !fault.empty())
                    faults.push_back(at + ": " + fault);
        if (const std::string fault = rows.ChangedFault(); !fault.empty())
            faults.push_back(at + ": Tab changed the chosen rows: " + fault);
    }

    void Press(QWidget& window, const QString& keys)
    {
        if (!PressKeys(keys, &window))
            faults.push_back(where + ": " + keys.toStdString() + " did not reach the window");
    }

    // Every tab of `window`, reached every way; the window is active, the
    // focus where it put it as it opened.
    void CheckEveryTab(QWidget& window, QTabWidget& tabs)
    {
        const int count = tabs.count();
        Rounds(window, &tabs, "as it opens", true, false);
        for (int step = 0; step < count; ++step) {
            Press(window, "ctrl+Tab");
            Rounds(window, &tabs, "after Ctrl+Tab");
        }
        for (int step = 0; step < count; ++step) {
            Press(window, "ctrl+Next");
            Rounds(window, &tabs, "after Ctrl+PgDn", false);
        }
        for (int step = 1; step <= count; ++step) {
            // From the page's last control, where the page would keep it.
            QWidget* last = LastTabStopIn(*tabs.currentWidget(), window);
            if (last && !GiveFocusTo(*last, Qt::OtherFocusReason))
                faults.push_back(where + ": " + ControlName(last) + " did not take the focus");
            QTabBar& row = *tabs.tabBar();
            if (!ClickAt(row, row.tabRect(step % count).center()))
                faults.push_back(where + ": the click on tab " + std::to_string(step % count) + " did not reach it");
            Rounds(window, &tabs, "after a click on its tab", false);
        }
        for (int step = 0; step < count; ++step) {
            Press(window, "ctrl+Tab");
            Press(window, "ctrl+Tab");
            Press(window, "ctrl+shift+Tab");
            Rounds(window, &tabs, "after Ctrl+Tab away and back");
            AMessageBoxOver(window);
            Rounds(window, &tabs, "after a message box", false, false);
        }
    }

    // A dialog without tabs: as it opens, and after a message box.
    void CheckWithoutTabs(QWidget& window)
    {
        Rounds(window, nullptr, "as it opens", true, false);
        AMessageBoxOver(window);
        Rounds(window, nullptr, "after a message box", true, false);
    }

    // A message box over `window`, closed by Return; false when it did not
    // come up, or the window did not get the focus back.
    void AMessageBoxOver(QWidget& window)
    {
        const bool shown = UseFramedDialog(
            [] {
                QTimer::singleShot(0, [] {
                    ShowMessageDialog({.text = "Tab goes on where it was.", .title = "Corvale"});
                });
            },
            "",
            [&](QDialog& box) {
                if (!PressKeys("Return", &box) || !WaitFor([&] { return !box.isVisible(); }, kWindowPatience))
                    faults.push_back(where + ": Return did not close the message box");
            });
        if (!shown)
            faults.push_back(where + ": the message box did not come up");
        if (!WaitFor(
                [&] {
                    return KeyboardWindow() == &window && QApplication::focusWidget() &&
                           QApplication::focusWidget()->window() == &window;
                },
                kWindowPatience))
            faults.push_back(where + ": the focus did not come back from the message box");
    }

    std::string where;
    std::vector<std::string> faults;
};

// The node kinds of the corpus file, each with a property sheet of its own.
class EverySheet : public TabRoundsInAWindow, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(NodeKinds, EverySheet,
                         ::testing::Values("server", "Main Server", "VirtualHost", "Directory", "Location", "IfModule",
                                           "Files item"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::erase(name, ' ');
                             return name;
                         });

TEST_P(EverySheet, TabGoesRoundEveryControlOfEachPageOnceHoweverThePageCame)
{
    where = GetParam();
    PropertySheetWindow* sheet = NodeSheet("windows-2.0.conf", GetParam());
    ASSERT_NE(sheet, nullptr) << "no sheet came up framed and active";
    CheckEveryTab(*sheet, *sheet->Tabs());
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    sheet->CancelSheet();
    Pump();
}

// A dialog and the way to it: the node kind whose sheet opens it, the page,
// its button (after "combo=item" chosen on the page, if given), and, for a
// dialog opened from another, that one's button.
struct DialogWay {
    const char* dialog;
    const char* kind;
    const char* page;
    const char* button;
    const char* choice = nullptr;
    const char* through = nullptr;  // the dialog the button is in, when not the page
    const char* throughButton = nullptr;
};

void PrintTo(const DialogWay& way, std::ostream* out)
{
    *out << way.dialog;
}

// Every dialog of tabs, and each dialog whose design lays down its order
// that a button shown as the dialog opens reaches; Port Configuration for
// its arrows, which stand left of its list.
const DialogWay kDialogWays[] = {
    {"frmOtherSettings", "Main Server", "ppgServerSettings", "cmdAdvanced"},
    {"frmEnvironmentVariables", "Main Server", "ppgServerSettings", "cmdEditEnvVar"},
    {"frmTransferLog", "Main Server", "ppgServerSettings", "cmdLogProperties", "cmbLogs=Transfer Log"},
    {"frmErrorLog", "Main Server", "ppgServerSettings", "cmdLogProperties", "cmbLogs=Error Log"},
    {"frmCookieLog", "Main Server", "ppgServerSettings", "cmdLogProperties", "cmbLogs=Cookie Log"},
    {"frmCustomLog", "Main Server", "ppgServerSettings", "cmdLogProperties", "cmbLogs=Custom Log"},
    {"frmModules", "server", "ppgGlobalProperties_1", "cmdModuleEdit"},
    {"frmMIMEConfig", "server", "ppgGlobalProperties", "Command4"},
    {"frmAliases", "Main Server", "ppgServerSettings", "cmdAliasSettings", nullptr, "frmOtherSettings",
     "cmdAdvanced"},
    {"frmIcons", "Main Server", "ppgServerSettings", "cmdIconSettings", nullptr, "frmOtherSettings", "cmdAdvanced"},
    {"frmLanguages", "Main Server", "ppgServerSettings", "cmdLanguageSettings", nullptr, "frmOtherSettings",
     "cmdAdvanced"},
    {"frmPerformance", "server", "ppgGlobalProperties_1", "cmdPerfmSettings"},
    {"frmPortConfiguration", "server", "ppgGlobalProperties", "cmdPortConfig"},
    {"frmDirOptions", "Directory", "ppgDirectorySecurity", "cmdEditOptions"},
    {"frmMIMETypes", "server", "ppgGlobalProperties", "cmdAddType", nullptr, "frmMIMEConfig", "Command4"},
    {"frmAddModule", "server", "ppgGlobalProperties_1", "cmdLDAddModule", nullptr, "frmModules", "cmdModuleEdit"},
    {"frmAddEnvVariables", "Main Server", "ppgServerSettings", "cmdAddSetCGI", nullptr, "frmEnvironmentVariables",
     "cmdEditEnvVar"},
    {"frmAddHTTPHeader", "Main Server", "ppgHTTPHeaders", "CmdAdd", nullptr, "frmHTTPHeaders",
     "cmdEditResponseHeader"},
    {"frmExpirationTime", "Main Server", "ppgHTTPHeaders", "CmdAdd", nullptr, "frmExpireByType",
     "cmdEditExpiresByType"},
    {"frmISAPIExt", "Main Server", "ppgISAPIExtensions", "CmdAdd"},
};

class EveryDialog : public TabRoundsInAWindow, public ::testing::WithParamInterface<DialogWay> {};

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialog, ::testing::ValuesIn(kDialogWays),
                         [](const ::testing::TestParamInfo<DialogWay>& info) {
                             return std::string(info.param.dialog);
                         });

TEST_P(EveryDialog, TabGoesRoundEveryControlOfEachTabOnceHoweverTheTabCame)
{
    const DialogWay& way = GetParam();
    where = way.dialog;
    PropertySheetWindow* sheet = NodeSheet("windows-2.0.conf", way.kind);
    ASSERT_NE(sheet, nullptr) << "no sheet came up framed and active";
    int index = 0;
    while (index < sheet->PageCount() && sheet->PageClass(index) != way.page)
        ++index;
    sheet->ShowPage(index);
    auto* page = dynamic_cast<QWidget*>(sheet->Page(index));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([&] { return page->isVisible(); }, kWindowPatience));
    if (way.choice) {
        const std::string choice = way.choice;
        auto* combo = page->findChild<QComboBox*>(QString::fromStdString(choice.substr(0, choice.find('='))));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(QString::fromStdString(choice.substr(choice.find('=') + 1))));
    }
    const auto inDialog = [&](QWidget& opener) {
        auto* button = opener.findChild<QPushButton*>(way.button);
        ASSERT_NE(button, nullptr) << way.button;
        const bool opened = UseFramedDialog(ClickOn(*button, faults), way.dialog, [&](QDialog& dialog) {
            if (auto* tabs = dialog.findChild<QTabWidget*>())
                CheckEveryTab(dialog, *tabs);
            else
                CheckWithoutTabs(dialog);
        });
        EXPECT_TRUE(opened) << "a click on " << way.button << " opened no " << way.dialog;
    };
    if (!way.through) {
        inDialog(*page);
    } else {
        auto* button = page->findChild<QPushButton*>(way.throughButton);
        ASSERT_NE(button, nullptr) << way.throughButton;
        EXPECT_TRUE(UseFramedDialog(ClickOn(*button, faults), way.through, [&](QDialog& through) { inDialog(through); }))
            << "a click on " << way.throughButton << " opened no " << way.through;
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    sheet->CancelSheet();
    Pump();
}

}  // namespace
}  // namespace corvale::test::tab_rounds_in_a_window_test
