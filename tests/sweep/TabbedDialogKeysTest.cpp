// The keys that turn the page, in every dialog the pages open (two levels
// down, each tab shown), offscreen: in a dialog of tabs Ctrl+Tab and
// Ctrl+PgDn bring the next tab, Ctrl+Shift+Tab and Ctrl+PgUp the one before,
// round either end, from every control Tab reaches on every tab (OK, Cancel,
// the tab row, the boxes and lists of the tab shown, those beside the tabs),
// and the focus is then on the tab row (in the Modules dialog, on the list of
// the tab shown when it has rows); in any dialog they turn no tab of the
// windows under it (the sheet, the dialog that opened it).

#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace corvale::test::tabbed_dialog_keys_test {
namespace {

// Every dialog of tabs, as the walk must meet it.
const std::set<std::string> kTabbedDialogs = {
    "frmOtherSettings", "frmModules", "frmEnvironmentVariables", "frmAliases",    "frmCustomLog",
    "frmTransferLog",   "frmErrorLog", "frmCookieLog",           "frmIcons",      "frmMIMEConfig",
    "frmLanguages",
};

// The dialogs whose tab row hands the focus on to the list of the tab shown
// when that list has rows.
const std::set<std::string> kTabRowGivesRowsTheFocus = {"frmModules"};

// Where the focus belongs once a key turned the tab.
QWidget* FocusAfterTurn(const QDialog& dialog, const QTabWidget& tabs)
{
    if (kTabRowGivesRowsTheFocus.count(dialog.objectName().toStdString()) && tabs.currentWidget())
        if (auto* list = tabs.currentWidget()->findChild<QTreeWidget*>();
            list && list->isEnabled() && list->topLevelItemCount() > 0)
            return list;
    return tabs.tabBar();
}

// The keys as the X server gives them, and the tab each asks for.
const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
    int step;
} kTurns[] = {
    {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab", 1},
    {Qt::Key_PageDown, Qt::ControlModifier, "Ctrl+PgDn", 1},
    {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Tab", -1},
    {Qt::Key_PageUp, Qt::ControlModifier, "Ctrl+PgUp", -1},
};

// The controls of `dialog` that Tab reaches now; a drop-down list's or a
// spinner's own box stands for it.
std::vector<QWidget*> ControlsTabReaches(QDialog& dialog)
{
    std::vector<QWidget*> controls;
    for (QWidget* control : dialog.findChildren<QWidget*>())
        if (control->window() == &dialog && (control->focusPolicy() & Qt::TabFocus) && control->isVisible() &&
            control->isEnabled() && !control->focusProxy() && !qobject_cast<QComboBox*>(control->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(control->parentWidget()))
            controls.push_back(control);
    return controls;
}

std::string NameOf(const QWidget& control)
{
    if (!control.objectName().isEmpty())
        return control.objectName().toStdString();
    return control.metaObject()->className();
}

// The tab shown by each tab widget of the windows open now but `dialog`.
std::vector<std::pair<QTabWidget*, int>> TabsShownElsewhere(const QDialog& dialog)
{
    std::vector<std::pair<QTabWidget*, int>> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &dialog && window->isVisible())
            for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
                if (tabs->window() == window)
                    shown.emplace_back(tabs, tabs->currentIndex());
    return shown;
}

class TabbedDialogKeys : public SheetSweep {
protected:
    // Each key from each control of each tab, the tab it starts on shown
    // anew and the focus given back to the control before each.
    void CheckTurns(QDialog& dialog, QTabWidget& tabs, const std::string& where)
    {
        const int count = tabs.count();
        const int shown = tabs.currentIndex();
        for (int from = 0; from < count; ++from) {
            tabs.setCurrentIndex(from);
            QCoreApplication::processEvents();
            for (QWidget* control : ControlsTabReaches(dialog)) {
                ++pressed;
                for (const auto& turn : kTurns) {
                    tabs.setCurrentIndex(from);
                    control->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(control, turn.key, turn.modifiers);
                    const int expected = ((from + turn.step) % count + count) % count;
                    const std::string at = where + " [" + tabs.tabText(from).toStdString() + "] " +
                                           NameOf(*control) + ", " + turn.name + ": ";
                    if (tabs.currentIndex() != expected)
                        faults.push_back(at + "showed tab " + std::to_string(tabs.currentIndex()) + ", not " +
                                         std::to_string(expected));
                    else if (count > 1 && QApplication::focusWidget() != FocusAfterTurn(dialog, tabs))
                        faults.push_back(at + "the focus is on " +
                                         (QApplication::focusWidget() ? NameOf(*QApplication::focusWidget())
                                                                      : std::string("nothing")));
                }
            }
        }
        tabs.setCurrentIndex(shown);
        QCoreApplication::processEvents();
    }

    // The key turns no tab of the windows under the dialog.
    void CheckNoTurnElsewhere(QDialog& dialog, const std::string& where)
    {
        const std::vector<std::pair<QTabWidget*, int>> before = TabsShownElsewhere(dialog);
        QWidget* at = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        for (const auto& turn : kTurns) {
            QTest::keyClick(at, turn.key, turn.modifiers);
            for (const auto& [tabs, shown] : before)
                if (tabs->currentIndex() != shown)
                    faults.push_back(where + ", " + turn.name + ": turned " + NameOf(*tabs->window()) + "'s " +
                                     NameOf(*tabs));
        }
    }

    std::vector<std::string> faults;
    std::set<std::string> tabbed;
    int pressed = 0;
};

TEST_F(TabbedDialogKeys, TurnTheTabOfEveryDialogOfTabsFromWhereverTheFocusIsInItAndNoOtherWindowsTab)
{
    StartOnCorpusFile("windows-2.0.conf");
    std::vector<std::string> walkFaults;
    std::set<std::string> dialogs;
    FormWalk walk(
        [&](QWidget& form, const std::string& where) {
            auto* dialog = qobject_cast<QDialog*>(&form);
            if (!dialog || !dialogs.insert(form.objectName().toStdString()).second)
                return;
            CheckNoTurnElsewhere(*dialog, where);
            if (auto* tabs = dialog->findChild<QTabWidget*>()) {
                tabbed.insert(form.objectName().toStdString());
                CheckTurns(*dialog, *tabs, where);
            }
        },
        walkFaults);
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& page) {
        if (auto* widget = dynamic_cast<QWidget*>(sheet.Page(index)))
            walk.Walk(*widget, target.kind + " " + page, 2);
    });
    ExpectNoFaults(faults, walkFaults);
    EXPECT_EQ(tabbed, kTabbedDialogs);
    // Some two hundred controls, counted on each tab they show on.
    EXPECT_GE(pressed, 200) << "controls pressed from";
}

}  // namespace
}  // namespace corvale::test::tabbed_dialog_keys_test
