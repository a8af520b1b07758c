// Keys pressed as an administrator presses them (xdotool, through the X
// server) in the Main Server's property sheet and the dialogs it opens, in
// real windows under a window manager (skipped on the offscreen platform,
// where the test main runs it again in real windows), with the console's
// style as the program installs it:
// - Ctrl+Tab brings the next page with the focus plainly on the tab row, and
//   Tab goes through the page, then to the sheet's buttons, then back to the
//   tab row, each control showing the focus plainly;
// - Ctrl+Tab and Ctrl+Shift+Tab turn the page from OK, Cancel and Apply, and
//   from wherever an Apply leaves the focus, round either end; and the tab
//   of the dialogs of tabs the Server Settings page opens the same way;
// - in the Modules dialog the tab row, given the focus as the dialog opens,
//   by Tab, by the keys that turn the page or by a click on a tab (the one
//   shown too), hands it to the list of the tab shown, when the list has
//   rows, with its first row chosen whatever row was chosen before (End
//   chose the last); Shift+Tab from the list stops on the tab row, the row
//   chosen kept; Remove then takes out the row shown chosen;
// - the Add Error dialog opens with the focus plainly on its code box;
// - Custom Log opens with the focus in its first field, and a Save from the
//   fields leaves no row chosen and the focus in the first field, so the
//   next Return presses OK and removes nothing; Clear waits for something to
//   clear;
// - a number box given no number, Alt+A pressed in it: the one message box
//   says why and the Apply writes nothing, the box keeping what was typed;
//   Tab then says nothing more and keeps it, and a number typed then is
//   written;
// - a number box given no number beside another box's edit, Return pressed
//   in it (Performance Settings, Environment Variables), then OK clicked:
//   each press is refused in one message box, nothing written, the dialog
//   open with both texts; mended, Return writes both and closes it.

#include "RealWindowSweep.h"

#include "console/ConsoleMessageBox.h"
#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/ListRows.h"
#include "support/ActiveWindow.h"
#include "support/FocusFrame.h"
#include "support/FramedDialog.h"
#include "support/RealKeys.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <cctype>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace corvale::test::keys_in_a_window_test {
namespace {

// What has the focus: a control by its object name, a button without one by
// its caption, a tab row as "tab row".
std::string FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return "nothing";
    if (qobject_cast<QTabBar*>(focus))
        return "tab row";
    if (focus->objectName().isEmpty())
        if (auto* button = qobject_cast<QAbstractButton*>(focus))
            return button->text().remove('&').toStdString();
    return focus->objectName().toStdString();
}

// "" when the control with the focus shows it plainly; the focus is left
// on it.
std::string FocusShownWhereItIs()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return "nothing has the focus";
    std::string fault;
    if (auto* list = qobject_cast<QAbstractItemView*>(focus))
        fault = FocusFrameFault(*list, list->currentIndex());
    else if (auto* row = qobject_cast<QTabBar*>(focus))
        fault = FocusShownFault(*row, row->tabRect(row->currentIndex()));
    else
        fault = FocusShownFault(*focus);
    if (!GiveFocusTo(*focus, Qt::OtherFocusReason))
        fault += std::string(fault.empty() ? "" : "; ") + "the focus could not be given back";
    return fault;
}

// Ctrl+Tab and Ctrl+Shift+Tab pressed with the focus on `control` of the
// window of `tabs`, both ways and round either end, each from its tab shown
// anew and the focus given back to `control` after the turn before took it
// to the tab row: what went wrong goes to `faults`, named by `where`.
void TurnFrom(QTabWidget& tabs, QWidget& control, const std::string& where, std::vector<std::string>& faults)
{
    const int count = tabs.count();
    struct Turn {
        const char* keys;
        int from;
        int to;
    };
    const std::vector<Turn> turns = {{"ctrl+Tab", 0, 1},
                                     {"ctrl+shift+Tab", 1, 0},
                                     {"ctrl+shift+Tab", 0, count - 1},
                                     {"ctrl+Tab", count - 1, 0}};
    for (const Turn& turn : turns) {
        tabs.setCurrentIndex(turn.from);
        if (!GiveFocusTo(control, Qt::TabFocusReason)) {
            faults.push_back(where + ": the focus could not be put there");
            return;
        }
        const std::string turned = where + ": " + turn.keys + " from tab " + std::to_string(turn.from);
        if (!PressKeys(turn.keys, tabs.window()))
            faults.push_back(turned + " did not reach the window");
        else if (tabs.currentIndex() != turn.to)
            faults.push_back(turned + " showed tab " + std::to_string(tabs.currentIndex()));
        else if (QApplication::focusWidget() != tabs.tabBar())
            faults.push_back(turned + " left the focus on " + FocusName());
    }
}

class KeysInAWindow : public RealWindowSweep {};

TEST_F(KeysInAWindow, CtrlTabFocusesTheTabRowAndTabGoesThroughThePageThenTheButtonsThenTheTabRow)
{
    PropertySheetWindow* sheet = MainServerSheet("windows-2.0.conf");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->PageClass(1), "ppgCustomErrors");

    ASSERT_TRUE(PressKeys("ctrl+Tab", sheet));
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 1);
    EXPECT_EQ(FocusName(), "tab row") << "after Ctrl+Tab";
    EXPECT_EQ(FocusShownWhereItIs(), "") << "the tab row after Ctrl+Tab";

    // Round once from the tab row back to it; Edit and Remove wait for a
    // row chosen, Apply for an edit.
    std::vector<std::string> cycle;
    std::vector<std::string> faint;
    while (cycle.size() < 10 && (cycle.empty() || cycle.back() != "tab row")) {
        ASSERT_TRUE(PressKeys("Tab", sheet)) << "after " << ::testing::PrintToString(cycle);
        cycle.push_back(FocusName());
        if (const std::string fault = FocusShownWhereItIs(); !fault.empty())
            faint.push_back(cycle.back() + ": " + fault);
    }
    EXPECT_EQ(cycle, (std::vector<std::string>{"lstvError", "cmdAddError", "OK", "Cancel", "tab row"}));
    EXPECT_TRUE(faint.empty()) << ::testing::PrintToString(faint);
    // Shift+Tab goes the same round backwards.
    std::vector<std::string> back;
    while (back.size() < 10 && (back.empty() || back.back() != "tab row")) {
        ASSERT_TRUE(PressKeys("shift+Tab", sheet)) << "after " << ::testing::PrintToString(back);
        back.push_back(FocusName());
    }
    EXPECT_EQ(back, (std::vector<std::string>{"Cancel", "OK", "cmdAddError", "lstvError", "tab row"}));
    sheet->CancelSheet();
    Pump();
}

TEST_F(KeysInAWindow, CtrlTabAndCtrlShiftTabTurnThePageFromEachButtonOfTheSheetBeforeAndAfterAnApply)
{
    PropertySheetWindow* sheet = MainServerSheet("windows-2.0.conf");
    ASSERT_NE(sheet, nullptr);
    const int count = sheet->Tabs()->count();
    ASSERT_GE(count, 3);
    auto* buttons = sheet->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    QPushButton* apply = buttons->button(QDialogButtonBox::Apply);

    std::vector<std::string> faults;
    const auto turnFrom = [&](QWidget& control, const std::string& where) {
        TurnFrom(*sheet->Tabs(), control, where, faults);
    };

    // An edit applied with the mouse: Apply goes grey and hands the focus
    // on (to Cancel where the buttons stand Apply, Cancel, OK).
    ASSERT_TRUE(PressKeysInTurn("End 1", sheet));
    ASSERT_TRUE(apply->isEnabled()) << "the edit enabled no Apply";
    ASSERT_TRUE(ClickAt(*apply, apply->rect().center()));
    ASSERT_TRUE(WaitFor([&] { return !apply->isEnabled(); }, kWindowPatience));
    QWidget* handedTo = QApplication::focusWidget();
    ASSERT_NE(handedTo, nullptr) << "Apply left the focus nowhere";
    ASSERT_EQ(handedTo->window(), sheet);
    turnFrom(*handedTo, FocusName() + " after an Apply");
    turnFrom(*cancel, "Cancel after an Apply");
    turnFrom(*ok, "OK after an Apply");

    // Apply itself, enabled by a new edit on the first page.
    sheet->ShowPage(0);
    auto* page = dynamic_cast<QWidget*>(sheet->Page(0));
    ASSERT_NE(page, nullptr);
    auto* name = page->findChild<QLineEdit*>("txtServerName");
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(ClickAt(*name, name->rect().center()));
    ASSERT_TRUE(PressKeysInTurn("End 2", sheet));
    ASSERT_TRUE(apply->isEnabled()) << "the edit enabled no Apply";
    turnFrom(*apply, "Apply");
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    sheet->CancelSheet();
    Pump();
}

// Dialogs of tabs the Server Settings page opens, each with a box whose edit
// enables Apply (every other dialog of tabs: TabbedDialogKeysTest).
struct TabbedDialog {
    const char* button;  // on the page
    const char* dialog;
    const char* tabs;
    const char* box;
};
const TabbedDialog kTabbedDialogs[] = {
    {"cmdAdvanced", "frmOtherSettings", "SSTab1", "txtImapBase"},
    {"cmdEditEnvVar", "frmEnvironmentVariables", "sstCGI", "txtScriptLogBuffer"},
};

TEST_F(KeysInAWindow, CtrlTabAndCtrlShiftTabTurnTheTabOfADialogFromEachOfItsButtonsBeforeAndAfterAnApply)
{
    PropertySheetWindow* sheet = MainServerSheet("windows-2.0.conf");
    ASSERT_NE(sheet, nullptr);
    QWidget* page = ServerSettingsPageOf(*sheet);
    ASSERT_NE(page, nullptr);

    for (const TabbedDialog& row : kTabbedDialogs) {
        SCOPED_TRACE(row.dialog);
        auto* opener = page->findChild<QPushButton*>(row.button);
        ASSERT_NE(opener, nullptr);
        std::vector<std::string> faults;
        const bool opened = UseFramedDialog(
            ClickOn(*opener, faults),
            row.dialog,
            [&](QDialog& dialog) {
                auto* tabs = dialog.findChild<QTabWidget*>(row.tabs);
                auto* box = dialog.findChild<QLineEdit*>(row.box);
                auto* ok = dialog.findChild<QPushButton*>("cmdOk");
                auto* cancel = dialog.findChild<QPushButton*>("CmdCancel");
                auto* apply = dialog.findChild<QPushButton*>("cmdApply");
                if (!tabs || !box || !ok || !cancel || !apply || tabs->count() < 3) {
                    faults.push_back("the dialog is not as the test knows it");
                    return;
                }
                // Apply, enabled by an edit; then applied with the mouse, it
                // goes grey and hands the focus on.
                tabs->setCurrentIndex(0);
                if (!ClickAt(*box, box->rect().center()) || !PressKeysInTurn("End 1", &dialog) || !apply->isEnabled()) {
                    faults.push_back(std::string("an edit in ") + row.box + " enabled no Apply");
                    return;
                }
                TurnFrom(*tabs, *apply, "Apply", faults);
                if (!ClickAt(*apply, apply->rect().center()) ||
                    !WaitFor([&] { return !apply->isEnabled(); }, kWindowPatience)) {
                    faults.push_back("Apply stayed enabled after a click on it");
                    return;
                }
                if (QWidget* handedTo = QApplication::focusWidget(); handedTo && handedTo->window() == &dialog)
                    TurnFrom(*tabs, *handedTo, FocusName() + " after an Apply", faults);
                else
                    faults.push_back("Apply left the focus out of the dialog");
                TurnFrom(*tabs, *cancel, "Cancel after an Apply", faults);
                TurnFrom(*tabs, *ok, "OK after an Apply", faults);
            });
        EXPECT_TRUE(opened) << "a click on " << row.button << " opened no " << row.dialog;
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    }
    sheet->CancelSheet();
    Pump();
}

// The Modules dialog on a server whose "Add Modules" list is empty (and, on
// 2.0, disabled) and on one where it has rows; the "Load Modules" list has
// rows in both.
struct ModulesDialogCase {
    const char* file;
    const char* focusOnAddModules;
};

void PrintTo(const ModulesDialogCase& row, std::ostream* out)
{
    *out << row.file;
}

class ModulesDialogKeys : public KeysInAWindow, public ::testing::WithParamInterface<ModulesDialogCase> {};

INSTANTIATE_TEST_SUITE_P(Corpus, ModulesDialogKeys,
                         ::testing::Values(ModulesDialogCase{"windows-2.0.conf", "tab row"},
                                           ModulesDialogCase{"unix-1.3.conf", "lstAddModule"}),
                         [](const ::testing::TestParamInfo<ModulesDialogCase>& info) {
                             std::string name = info.param.file;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

TEST_P(ModulesDialogKeys, TheTabRowHandsTheFocusToTheListOfTheTabShownWithItsFirstRowChosen)
{
    const ModulesDialogCase& row = GetParam();
    PropertySheetWindow* sheet = NodeSheet(row.file, "server");
    ASSERT_NE(sheet, nullptr);
    QWidget* page = nullptr;
    for (int index = 0; index < sheet->PageCount(); ++index)
        if (sheet->PageClass(index) == "ppgGlobalProperties_1") {
            sheet->ShowPage(index);
            page = dynamic_cast<QWidget*>(sheet->Page(index));
        }
    ASSERT_NE(page, nullptr);
    auto* opener = page->findChild<QPushButton*>("cmdModuleEdit");
    ASSERT_NE(opener, nullptr);
    const bool addedHasRows = std::string(row.focusOnAddModules) == "lstAddModule";
    std::vector<std::string> faults;
    const bool opened = UseFramedDialog(
        ClickOn(*opener, faults),
        "frmModules",
        [&](QDialog& dialog) {
            auto* tabs = dialog.findChild<QTabWidget*>("ssTabLoadModule");
            auto* loaded = dialog.findChild<QTreeWidget*>("lstLoadModule");
            auto* added = dialog.findChild<QTreeWidget*>("lstAddModule");
            auto* remove = dialog.findChild<QPushButton*>("cmdLDRemoveModule");
            if (!tabs || !loaded || !added || !remove || loaded->topLevelItemCount() < 3 ||
                (addedHasRows && added->topLevelItemCount() < 2)) {
                faults.push_back("the dialog is not as the test knows it");
                return;
            }
            const int last = loaded->topLevelItemCount() - 1;
            const int lastAdded = added->topLevelItemCount() - 1;
            // The row of the list chosen; -1 for none.
            const auto chosenRowOf = [](const QTreeWidget& list) {
                const QList<QTreeWidgetItem*> chosen = list.selectedItems();
                return chosen.size() == 1 ? list.indexOfTopLevelItem(chosen.front()) : -1;
            };
            // Checks the tab shown, where the focus is and the row chosen in
            // each list (Add Modules' only where it has rows).
            const auto check = [&](const std::string& at, int tab, const std::string& focus, int loadedRow,
                                   int addedRow) {
                if (tabs->currentIndex() != tab)
                    faults.push_back(at + "showed tab " + std::to_string(tabs->currentIndex()));
                // The tab row's look is judged in the sheet: given the focus
                // back, this one would hand it on.
                if (FocusName() != focus)
                    faults.push_back(at + "the focus is on " + FocusName() + ", not " + focus);
                else if (const std::string fault = focus == "tab row" ? "" : FocusShownWhereItIs(); !fault.empty())
                    faults.push_back(at + fault);
                if (chosenRowOf(*loaded) != loadedRow)
                    faults.push_back(at + "row " + std::to_string(chosenRowOf(*loaded)) +
                                     " of lstLoadModule is chosen, not " + std::to_string(loadedRow));
                if (addedHasRows && chosenRowOf(*added) != addedRow)
                    faults.push_back(at + "row " + std::to_string(chosenRowOf(*added)) +
                                     " of lstAddModule is chosen, not " + std::to_string(addedRow));
            };
            // Presses the keys, then checks.
            const auto expect = [&](const char* keys, int tab, const std::string& focus, int loadedRow,
                                    int addedRow) {
                if (!PressKeys(keys, &dialog))
                    faults.push_back(std::string(keys) + " did not reach the dialog");
                else
                    check(std::string(keys) + ": ", tab, focus, loadedRow, addedRow);
            };
            // Opened, the dialog gives its tab row the focus, which hands it
            // on, the first row chosen.
            check("opened: ", 0, "lstLoadModule", 0, -1);
            // End chooses the last row of the list with the focus; a tab
            // brought forward by the keys offers its list from the first.
            expect("End", 0, "lstLoadModule", last, -1);
            expect("ctrl+Tab", 1, row.focusOnAddModules, last, 0);
            if (addedHasRows)
                expect("End", 1, "lstAddModule", last, lastAdded);
            expect("ctrl+Tab", 0, "lstLoadModule", 0, addedHasRows ? lastAdded : 0);
            expect("End", 0, "lstLoadModule", last, addedHasRows ? lastAdded : 0);
            expect("ctrl+Next", 1, row.focusOnAddModules, last, 0);
            expect("ctrl+Prior", 0, "lstLoadModule", 0, 0);
            // Shift+Tab leaves the row chosen; Tab into the tab row chooses
            // the first again.
            expect("End", 0, "lstLoadModule", last, 0);
            expect("shift+Tab", 0, "tab row", last, 0);
            expect("shift+Tab", 0, "CmdCancel", last, 0);
            expect("shift+Tab", 0, "cmdOk", last, 0);
            expect("Tab", 0, "CmdCancel", last, 0);
            expect("Tab", 0, "lstLoadModule", 0, 0);
            // A click on a tab hands the focus on as well, on the tab shown
            // too (from Cancel, reached by Shift+Tab).
            QTabBar& tabRow = *tabs->tabBar();
            const auto click = [&](int tab, const std::string& focus, int loadedRow, int addedRow) {
                const std::string at = "a click on tab " + std::to_string(tab) + ": ";
                if (!ClickAt(tabRow, tabRow.tabRect(tab).center()) ||
                    !WaitFor([&] { return tabs->currentIndex() == tab && FocusName() == focus; }, kWindowPatience))
                    faults.push_back(at + "tab " + std::to_string(tabs->currentIndex()) + " shown, the focus on " +
                                     FocusName());
                else
                    check(at, tab, focus, loadedRow, addedRow);
            };
            expect("End", 0, "lstLoadModule", last, 0);
            click(1, row.focusOnAddModules, last, 0);
            click(0, "lstLoadModule", 0, 0);
            expect("End", 0, "lstLoadModule", last, 0);
            expect("shift+Tab shift+Tab", 0, "CmdCancel", last, 0);
            click(0, "lstLoadModule", 0, 0);
            // Remove then takes out the row shown chosen, the first.
            const QString first = loaded->topLevelItem(0)->text(0);
            if (!ClickAt(*remove, remove->rect().center()) ||
                !WaitFor([&] { return loaded->topLevelItemCount() == last; }, kWindowPatience))
                faults.push_back("Remove removed no row");
            else if (!loaded->findItems(first, Qt::MatchExactly).isEmpty())
                faults.push_back("Remove left the chosen row " + first.toStdString());
        });
    EXPECT_TRUE(opened) << "a click on cmdModuleEdit opened no frmModules";
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    sheet->CancelSheet();
    Pump();
}

TEST_F(KeysInAWindow, TheAddErrorDialogOpensWithThePlainFocusOnItsCodeBox)
{
    PropertySheetWindow* sheet = MainServerSheet("windows-2.0.conf");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(PressKeys("ctrl+Tab", sheet));
    ASSERT_EQ(sheet->PageClass(sheet->Tabs()->currentIndex()), "ppgCustomErrors");

    std::string focused;
    std::string fault;
    const auto open = [&] { (void)PressKeys("alt+d", sheet); };
    const bool opened = UseFramedDialog(open, "frmAddErrorDoc", [&](QDialog& dialog) {
        focused = FocusName();
        fault = FocusShownWhereItIs();
        (void)PressKeys("Escape", &dialog);
    });
    ASSERT_TRUE(opened) << "Alt+D opened no Add Error dialog";
    EXPECT_EQ(focused, "CmbErrorCode");
    EXPECT_EQ(fault, "");
    sheet->CancelSheet();
    Pump();
}

TEST_F(KeysInAWindow, ACustomLogSavedFromTheFieldsLeavesNoRowChosenAndReturnRemovesNothing)
{
    PropertySheetWindow* sheet = MainServerSheet("unix-2.0.conf");
    ASSERT_NE(sheet, nullptr);
    QWidget* page = ServerSettingsPageOf(*sheet);
    ASSERT_NE(page, nullptr);
    auto* logs = page->findChild<QComboBox*>("cmbLogs");
    logs->setCurrentIndex(logs->findText("Custom Log"));
    auto* properties = page->findChild<QPushButton*>("cmdLogProperties");
    ASSERT_TRUE(GiveFocusTo(*properties, Qt::OtherFocusReason));

    std::vector<ListViewRow> before;
    std::vector<std::string> faults;
    bool closedByReturn = false;
    const bool opened = UseFramedDialog([&] { (void)PressKeys("space", sheet); }, "frmCustomLog", [&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>("lstvCustomLogs");
        auto* path = dialog.findChild<QLineEdit*>("txtLogFilePath");
        auto* save = dialog.findChild<QPushButton*>("cmdAddCustomLog");
        auto* remove = dialog.findChild<QPushButton*>("CmdRemove");
        auto* clear = dialog.findChild<QPushButton*>("cmdClear");
        before = RowsOf(list);
        if (FocusName() != "txtLogFilePath")
            faults.push_back("the dialog opens with the focus on " + FocusName());
        if (clear->isEnabled())
            faults.push_back("Clear enabled on empty fields");
        const auto click = [&](QWidget& widget, QPoint point, const std::string& what) {
            if (!ClickAt(widget, point))
                faults.push_back("the click on " + what + " did not reach it");
        };
        click(*list->viewport(), list->visualItemRect(list->topLevelItem(0)).center(), "the first row");
        if (!clear->isEnabled())
            faults.push_back("Clear disabled with a row shown in the fields");
        click(*path, path->rect().center(), "the log file path");
        if (!PressKeysInTurn("End 2", &dialog))
            faults.push_back("End 2 did not reach the log file path");
        if (!save->isEnabled()) {
            faults.push_back("Save disabled after a path was typed");
            return;
        }
        click(*save, save->rect().center(), "Save");
        if (list->selectionModel()->hasSelection())
            faults.push_back("a row stays chosen after Save");
        if (remove->isEnabled())
            faults.push_back("Remove enabled after Save");
        if (clear->isEnabled())
            faults.push_back("Clear enabled on the fields Save emptied");
        if (FocusName() != "txtLogFilePath")
            faults.push_back("the focus is on " + FocusName() + " after Save");
        closedByReturn = PressKeys("Return", &dialog) && WaitFor([&] { return !dialog.isVisible(); }, kWindowPatience);
    });
    ASSERT_TRUE(opened) << "Space on Properties... opened no Custom Log dialog";
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_TRUE(closedByReturn) << "Return did not press OK";
    // Every log the scope had is still written, and the one saved with them,
    // a path typed, in double quotes.
    const std::string written = WorkingCopyText();
    ASSERT_FALSE(before.empty());
    for (const ListViewRow& row : before)
        EXPECT_NE(written.find("CustomLog " + row.text + " "), std::string::npos) << row.text;
    EXPECT_NE(written.find("CustomLog \"" + before.front().text + "2\" "), std::string::npos) << written;
    sheet->CancelSheet();
    Pump();
}

// Messages as the console shows them, each in a box of its own that takes
// the focus while it is up, every one recorded; once `shown` runs out they
// are only recorded, so no box the test does not wait for holds it up.
struct MessageBoxesShown {
    explicit MessageBoxesShown(int shown) : left(shown)
    {
        previous = SetMessageHandler([this](const MessageRequest& request) {
            said.push_back(request.text);
            return left-- > 0 ? ShowMessageDialog(request) : MsgResult::Ok;
        });
    }
    ~MessageBoxesShown() { SetMessageHandler(std::move(previous)); }

    int left;
    std::vector<std::string> said;
    MessageHandler previous;
};

TEST_F(KeysInAWindow, ANumberRefusedAtAltAIsSaidInOneMessageBoxAndNothingIsWrittenUntilItIsMended)
{
    PropertySheetWindow* sheet = MainServerSheet("windows-2.0.conf");
    ASSERT_NE(sheet, nullptr);
    QWidget* page = ServerSettingsPageOf(*sheet);
    ASSERT_NE(page, nullptr);
    auto* opener = page->findChild<QPushButton*>("cmdEditEnvVar");
    ASSERT_NE(opener, nullptr);
    const std::string refusal = "ScriptLogBuffer must be a number from 0 to 2147483647";
    const std::string asLoaded = WorkingCopyText();
    MessageBoxesShown messageBoxes(1);
    std::vector<std::string> faults;
    const bool opened = UseFramedDialog(
        ClickOn(*opener, faults),
        "frmEnvironmentVariables",
        [&](QDialog& dialog) {
            auto* tabs = dialog.findChild<QTabWidget*>("sstCGI");
            auto* log = dialog.findChild<QLineEdit*>("txtScriptLog");
            auto* box = dialog.findChild<QLineEdit*>("txtScriptLogBuffer");
            auto* apply = dialog.findChild<QPushButton*>("cmdApply");
            if (!tabs || !log || !box || !apply) {
                faults.push_back("the dialog is not as the test knows it");
                return;
            }
            tabs->setCurrentIndex(0);
            if (!ClickAt(*log, log->rect().center()) || !PressKeysInTurn("End x", &dialog) ||
                !ClickAt(*box, box->rect().center()) || !PressKeysInTurn("ctrl+a 1 2 a", &dialog)) {
                faults.push_back("the keys typed did not reach the boxes");
                return;
            }
            // The message box has no name of its own.
            std::string focusUnderTheMessage;
            const bool said = UseFramedDialog([&] { (void)PressKeys("alt+a", &dialog); }, "", [&](QDialog& message) {
                focusUnderTheMessage = dialog.focusWidget() ? dialog.focusWidget()->objectName().toStdString() : "";
                if (!PressKeys("Return", &message) || !WaitFor([&] { return !message.isVisible(); }, kWindowPatience))
                    faults.push_back("Return did not close the message box");
            });
            if (!said)
                faults.push_back("Alt+A showed no message box");
            if (messageBoxes.said != std::vector<std::string>{refusal + " (server \"windows20\")."})
                faults.push_back("Alt+A said " + ::testing::PrintToString(messageBoxes.said));
            if (focusUnderTheMessage != "txtScriptLogBuffer")
                faults.push_back("under the message box the dialog's focus was on " + focusUnderTheMessage);
            if (box->text() != "12a")
                faults.push_back("the refused box shows " + box->text().toStdString());
            if (WorkingCopyText() != asLoaded)
                faults.push_back("the refused Apply wrote the working copy");
            if (!apply->isEnabled() || !dialog.isVisible())
                faults.push_back("the refused Apply disabled Apply or closed the dialog");
            if (!WaitFor([&] { return box->hasFocus(); }, kWindowPatience)) {
                faults.push_back("the focus did not come back to the box, but to " + FocusName());
                return;
            }
            // Left, the box says nothing more: the refusal was said, and
            // what was typed stays for the user to mend.
            if (!PressKeys("Tab", &dialog) || !WaitFor([&] { return !box->hasFocus(); }, kWindowPatience) ||
                messageBoxes.said.size() != 1 || box->text() != "12a" || !apply->isEnabled())
                faults.push_back("Tab after the refusal said " + ::testing::PrintToString(messageBoxes.said) +
                                 " and left " + box->text().toStdString() + " in the box");
            // Mended, the Apply writes.
            if (!ClickAt(*box, box->rect().center()) || !PressKeysInTurn("ctrl+a 6 4", &dialog) ||
                !PressKeys("alt+a", &dialog) ||
                !WaitFor([&] { return !apply->isEnabled(); }, kWindowPatience) || messageBoxes.said.size() != 1)
                faults.push_back("the mended number's Apply said " + ::testing::PrintToString(messageBoxes.said));
            const std::string written = WorkingCopyText();
            const auto holds = [&](const std::string& line) {
                const std::size_t at = written.find("\n" + line);
                return at != std::string::npos && at + line.size() + 1 < written.size() &&
                       (written[at + line.size() + 1] == '\r' || written[at + line.size() + 1] == '\n');
            };
            if (!holds("ScriptLogBuffer 64") || !holds("ScriptLog \"x\""))
                faults.push_back("the mended number's Apply wrote:\n" + written);
        });
    EXPECT_TRUE(opened) << "a click on cmdEditEnvVar opened no frmEnvironmentVariables";
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    sheet->CancelSheet();
    Pump();
}

// A number box given no number beside another box's edit, as an
// administrator fills a settings dialog: the other box's number typed, the
// letters typed over the number box's (pasted, where it takes digit keys
// only), Return pressed there.
struct ReturnInANumberBox {
    const char* file;  // of the corpus
    const char* node;  // the node kind whose sheet opens the dialog
    const char* page;
    const char* button;
    const char* dialog;
    const char* other;
    const char* otherNumber;
    const char* box;
    const char* boxDirective;
    const char* refusal;
    bool pasted;
};
const ReturnInANumberBox kReturnInANumberBox[] = {
    {"unix-2.0.conf", "server", "ppgGlobalProperties_1", "cmdPerfmSettings", "frmPerformance", "txtMinSpareServers",
     "6", "txtMaxClients", "MaxClients", "MaxClients must be a number from 0 to 2147483647 (server \"unix20\").",
     true},
    {"unix-1.3.conf", "Main Server", "ppgServerSettings", "cmdEditEnvVar", "frmEnvironmentVariables",
     "txtScriptLogLength", "2048", "txtScriptLogBuffer", "ScriptLogBuffer",
     "ScriptLogBuffer must be a number from 0 to 2147483647 (server \"unix13\").", false},
};

TEST_F(KeysInAWindow, ReturnInANumberBoxGivenNoNumberIsRefusedAsAClickOnOkIsAndWritesNothing)
{
    for (const ReturnInANumberBox& row : kReturnInANumberBox) {
        SCOPED_TRACE(row.dialog);
        PropertySheetWindow* sheet = NodeSheet(row.file, row.node);
        ASSERT_NE(sheet, nullptr);
        int index = 0;
        while (index < sheet->PageCount() && sheet->PageClass(index) != row.page)
            ++index;
        sheet->ShowPage(index);
        auto* page = dynamic_cast<QWidget*>(sheet->Page(index));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(WaitFor([&] { return page->isVisible(); }, kWindowPatience));
        auto* opener = page->findChild<QPushButton*>(row.button);
        ASSERT_NE(opener, nullptr);
        const std::string asLoaded = WorkingCopyText();
        MessageBoxesShown messageBoxes(2);
        std::vector<std::string> faults;
        // One press with the focus in the number box: one message box, which
        // Return closes; nothing written, the dialog open with both texts.
        const auto refused = [&](QDialog& dialog, QLineEdit& box, QLineEdit& other, const std::string& press,
                                 const std::function<void()>& pressed, std::size_t said) {
            std::string focusUnderTheMessage;
            const bool shown = UseFramedDialog(pressed, "", [&](QDialog& message) {
                focusUnderTheMessage = dialog.focusWidget() ? dialog.focusWidget()->objectName().toStdString() : "";
                if (!PressKeys("Return", &message) || !WaitFor([&] { return !message.isVisible(); }, kWindowPatience))
                    faults.push_back(press + ": Return did not close the message box");
            });
            if (!shown)
                faults.push_back(press + " showed no message box");
            if (messageBoxes.said != std::vector<std::string>(said, row.refusal))
                faults.push_back(press + " said " + ::testing::PrintToString(messageBoxes.said));
            if (press == "Return" && focusUnderTheMessage != row.box)
                faults.push_back("under the message box the dialog's focus was on " + focusUnderTheMessage);
            if (box.text() != "abc" || other.text() != row.otherNumber)
                faults.push_back(press + " left " + box.text().toStdString() + " and " +
                                 other.text().toStdString() + " in the boxes");
            if (WorkingCopyText() != asLoaded)
                faults.push_back(press + " wrote the working copy");
            if (!dialog.isVisible())
                faults.push_back(press + " closed the dialog");
        };
        bool closed = false;
        const bool opened = UseFramedDialog(
            ClickOn(*opener, faults),
            row.dialog,
            [&](QDialog& dialog) {
                auto* other = dialog.findChild<QLineEdit*>(row.other);
                auto* box = dialog.findChild<QLineEdit*>(row.box);
                auto* ok = dialog.findChild<QPushButton*>("cmdOk");
                if (!other || !box || !ok) {
                    faults.push_back("the dialog is not as the test knows it");
                    return;
                }
                const QString typed = QString(row.otherNumber).split("", Qt::SkipEmptyParts).join(' ');
                if (row.pasted)
                    QGuiApplication::clipboard()->setText("abc");
                // Each box's text chosen by the editing keys: a box that
                // takes digits only discards Ctrl+A and Ctrl+V, and is
                // pasted into through its menu.
                if (!ClickAt(*other, other->rect().center()) || !PressKeysInTurn("End shift+Home " + typed, &dialog) ||
                    !ClickAt(*box, box->rect().center()) || !PressKeysInTurn("End shift+Home", &dialog) ||
                    !(row.pasted ? PasteThroughMenu(&dialog) : PressKeysInTurn("a b c", &dialog))) {
                    faults.push_back("the keys typed did not reach the boxes");
                    return;
                }
                refused(dialog, *box, *other, "Return", [&] { (void)PressKeys("Return", &dialog); }, 1);
                if (!WaitFor([&] { return box->hasFocus(); }, kWindowPatience)) {
                    faults.push_back("the focus did not come back to the box, but to " + FocusName());
                    return;
                }
                refused(
                    dialog, *box, *other, "a click on OK",
                    [&] {
                        if (!ClickAt(*ok, ok->rect().center()))
                            faults.push_back("the click on OK did not reach it");
                    },
                    2);
                // Mended, Return presses OK, which writes both and closes.
                if (!ClickAt(*box, box->rect().center())) {
                    faults.push_back("the click on the box did not reach it; the focus is on " + FocusName());
                    return;
                }
                if (!WaitFor([&] { return box->hasFocus(); }, kWindowPatience)) {
                    faults.push_back("the click on the box gave it no focus, but " + FocusName());
                    return;
                }
                if (!PressKeysInTurn("End shift+Home 1 5 0", &dialog) || !PressKeys("Return", &dialog) ||
                    !WaitFor([&] { return !dialog.isVisible(); }, kWindowPatience))
                    faults.push_back("Return on the mended number left the dialog open, the box holding " +
                                     box->text().toStdString() + ", said " +
                                     ::testing::PrintToString(messageBoxes.said));
                closed = !dialog.isVisible();
            });
        EXPECT_TRUE(opened) << "a click on " << row.button << " opened no " << row.dialog;
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
        EXPECT_TRUE(closed);
        EXPECT_EQ(messageBoxes.said.size(), 2u);
        // A line of the two words, in whatever layout the file had.
        const std::string written = WorkingCopyText();
        const auto holds = [&](const std::string& directive, const std::string& value) {
            std::istringstream lines(written);
            for (std::string line; std::getline(lines, line);) {
                std::istringstream words(line);
                std::string first, second, more;
                if (words >> first >> second && !(words >> more) && first == directive && second == value)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(holds(std::string(row.other).substr(3), row.otherNumber)) << written;
        EXPECT_TRUE(holds(row.boxDirective, "150")) << written;
        sheet->CancelSheet();
        Pump();
    }
}

}  // namespace
}  // namespace corvale::test::keys_in_a_window_test
