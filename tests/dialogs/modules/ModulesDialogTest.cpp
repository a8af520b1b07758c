/*
 * Drives the modules dialog through the shared settings fixture. Install writes a configuration,
 * Open shows the dialog on it, and clicks go to its controls. Actions queued on modals answer the
 * modal dialogs those clicks open, so each Then must come before its click. The tests check which
 * LoadModule and AddModule lines are listed, and where each edit, move, removal or addition lands
 * in the working copy. They also cover duplicate refusal, entry validation, the question asked
 * when a setting needs a missing module, keyboard focus between the tab row and the lists, a
 * syntax check after an addition, and a corpus run confirmed with nothing edited.
 */
#include "support/SettingsDialogFixture.h"
#include "support/LoadModuleScript.h"

#include "dialogs/modules/ModuleEntryDialog.h"
#include "dialogs/modules/ModulesDialog.h"
#include "dialogs/modules/ModulesDialogOpening.h"
#include "model/ModulePresence.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace corvale::test::modules_dialog_test {
namespace {

// Adds nothing to the shared fixture; the name only groups these tests.
class ModulesDialogTest : public SettingsDialogFixture {};

TEST_F(ModulesDialogTest, ListsTheScopesOwnModuleLinesInFileOrder)
{
    // The configuration mixes a commented LoadModule, a lowercase "loadmodule", a quoted path with
    // a space, a multi-module AddModule and a LoadModule inside <IfModule>. Only status_module and
    // cache_module are expected in the list, so the commented and nested lines are left out and
    // the lowercase one is kept.
    Install(Crlf({
        "ServerRoot \"/etc/apache2\"",
        "LoadModule status_module /usr/lib/apache2/modules/mod_status.so",
        "#LoadModule info_module modules/mod_info.so",
        "loadmodule cache_module \"modules/mod cache.so\"",
        "AddModule mod_status.c",
        "AddModule mod_a.c mod_b.c mod_c.c",
        "<IfModule mod_ssl.c>",
        "LoadModule ssl_module modules/mod_ssl.so",
        "</IfModule>",
    }));
    auto dialog = Open<ModulesDialog>();
    using Rows = std::vector<std::vector<std::string>>;
    // The path column shows the line's text with its quotes, as "\"modules/mod cache.so\"".
    EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstLoadModule")),
              (Rows{{"status_module", "/usr/lib/apache2/modules/mod_status.so"},
                    {"cache_module", "\"modules/mod cache.so\""}}));
    // A line of several modules shows the rest in its second column.
    EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstAddModule")), (Rows{{"mod_status.c", ""}, {"mod_a.c", "mod_b.c mod_c.c"}}));
    // The dialog opens on the Load Modules tab, with Apply off because nothing is edited yet.
    EXPECT_EQ(ControlOf<QTabWidget>(dialog, "ssTabLoadModule")->tabText(0), "Load Modules");
    EXPECT_EQ(ControlOf<QTabWidget>(dialog, "ssTabLoadModule")->currentIndex(), 0);
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
    EXPECT_EQ(dialog->windowTitle(), "Modules");
}

// Three LoadModule lines sit among other directives, and b's line has extra spaces. The save cases
// can then show that untouched lines keep their bytes and that new lines land in a set place.
const std::string kModules = Crlf({
    "ServerRoot /etc/apache2",
    "LoadModule a_module modules/mod_a.so",
    "Timeout 300",
    "LoadModule b_module   modules/mod_b.so",
    "LoadModule c_module modules/mod_c.so",
    "CacheMaxExpire 100",
});

// One save case: a label for SCOPED_TRACE, the configuration installed, the edit made on the
// opened dialog with its modal answers, and the working copy expected after OK.
struct SaveCase {
    const char* what;
    std::string conf;
    std::function<void(ModulesDialog&, ModalScript&)> edit;
    std::string expected;
};

TEST_F(ModulesDialogTest, EachRowKeepsItsLineAndNewModulesGoAfterTheLastModuleLine)
{
    const std::vector<SaveCase> cases = {
        {"OK with nothing edited", kModules, [](ModulesDialog&, ModalScript&) {}, kModules},
        {"a module added goes after the last module line, ahead of what needs it", kModules,
         [](ModulesDialog& d, ModalScript& modals) {
             // The fill-and-OK answer is queued before the Add click, because the click opens the
             // modal entry dialog that the answer fills.
             modals.Then(FillAndOk({{"txtModuleName", "d_module"}, {"txtFilePath", "modules/mod_d.so"}}));
             ControlOf<QPushButton>(d, "cmdLDAddModule")->click();
         },
         Crlf({"ServerRoot /etc/apache2", "LoadModule a_module modules/mod_a.so", "Timeout 300",
               "LoadModule b_module   modules/mod_b.so", "LoadModule c_module modules/mod_c.so",
               "LoadModule d_module modules/mod_d.so", "CacheMaxExpire 100"})},
        {"a module removed takes only its own line", kModules,
         [](ModulesDialog& d, ModalScript&) {
             // Row 1 is b_module. Removing it drops only its line, and the Timeout and
             // CacheMaxExpire lines stay where they were.
             SelectRow(ControlOf<QTreeWidget>(d, "lstLoadModule"), 1);
             ControlOf<QPushButton>(d, "cmdLDRemoveModule")->click();
         },
         Crlf({"ServerRoot /etc/apache2", "LoadModule a_module modules/mod_a.so", "Timeout 300",
               "LoadModule c_module modules/mod_c.so", "CacheMaxExpire 100"})},
        {"a module edited is rewritten where it stands", kModules,
         [](ModulesDialog& d, ModalScript& modals) {
             SelectRow(ControlOf<QTreeWidget>(d, "lstLoadModule"), 0);
             // Row 0 is a_module, given an absolute path. Its line is rewritten in place, and b's
             // extra spaces are untouched.
             modals.Then(FillAndOk({{"txtModuleName", "a_module"},
                                    {"txtFilePath", "/usr/lib/apache2/modules/mod_a.so"}}));
             ControlOf<QPushButton>(d, "cmdLDEditModule")->click();
         },
         Crlf({"ServerRoot /etc/apache2", "LoadModule a_module /usr/lib/apache2/modules/mod_a.so", "Timeout 300",
               "LoadModule b_module   modules/mod_b.so", "LoadModule c_module modules/mod_c.so",
               "CacheMaxExpire 100"})},
        // The entry shows a file as every entry shows a path: as Apache reads
        // it, without the file's quotes.
        {"a file in quotes shown as Apache reads it and confirmed as shown keeps its line",
         Crlf({"LoadModule a_module \"modules/mod a.so\"", "Timeout 1"}),
         [](ModulesDialog& d, ModalScript& modals) {
             SelectRow(ControlOf<QTreeWidget>(d, "lstLoadModule"), 0);
             modals.Then([](QDialog& shown) {
                 // The entry field shows the path without the file's quotes. Confirming it
                 // unchanged leaves the quoted line as written.
                 EXPECT_EQ(ControlOf<QLineEdit>(shown, "txtFilePath")->text(), "modules/mod a.so");
                 Click(shown, "cmdOk");
             });
             ControlOf<QPushButton>(d, "cmdLDEditModule")->click();
         },
         Crlf({"LoadModule a_module \"modules/mod a.so\"", "Timeout 1"})},
        {"that file edited is written as typed, in quotes", Crlf({"LoadModule a_module \"modules/mod a.so\"", "Timeout 1"}),
         [](ModulesDialog& d, ModalScript& modals) {
             SelectRow(ControlOf<QTreeWidget>(d, "lstLoadModule"), 0);
             // A typed path with a space is written back inside quotes, as "modules/mod b.so"
             // shows.
             modals.Then(FillAndOk({{"txtModuleName", "a_module"}, {"txtFilePath", "modules/mod b.so"}}));
             ControlOf<QPushButton>(d, "cmdLDEditModule")->click();
         },
         Crlf({"LoadModule a_module \"modules/mod b.so\"", "Timeout 1"})},
        // Each module keeps its line's bytes: only its place changed.
        {"Down exchanges two modules in the file", kModules,
         [](ModulesDialog& d, ModalScript&) {
             SelectRow(ControlOf<QTreeWidget>(d, "lstLoadModule"), 0);
             // Down on row 0 swaps the a and b lines in their places. Timeout 300 stays between
             // them, and b keeps its extra spaces.
             ControlOf<QPushButton>(d, "cmdLDDown")->click();
         },
         Crlf({"ServerRoot /etc/apache2", "LoadModule b_module   modules/mod_b.so", "Timeout 300",
               "LoadModule a_module modules/mod_a.so", "LoadModule c_module modules/mod_c.so",
               "CacheMaxExpire 100"})},
        {"the first module of a scope goes after ServerRoot", Crlf({"Timeout 300", "ServerRoot /x", "CacheMaxExpire 1"}),
         [](ModulesDialog& d, ModalScript& modals) {
             // With no module lines in the scope, the new line goes right after ServerRoot, even
             // though Timeout comes before ServerRoot.
             modals.Then(FillAndOk({{"txtModuleName", "cache_module"}, {"txtFilePath", "modules/mod_cache.so"}}));
             ControlOf<QPushButton>(d, "cmdLDAddModule")->click();
         },
         Crlf({"Timeout 300", "ServerRoot /x", "LoadModule cache_module modules/mod_cache.so", "CacheMaxExpire 1"})},
        {"without ServerRoot, ahead of the scope's first directive", Crlf({"# cache", "CacheMaxExpire 1"}),
         [](ModulesDialog& d, ModalScript& modals) {
             // With neither ServerRoot nor module lines, the new line lands after the comment and
             // ahead of CacheMaxExpire, the first directive.
             modals.Then(FillAndOk({{"txtModuleName", "cache_module"},
                                    {"txtFilePath", "/usr/lib/apache2/modules/mod_cache.so"}}));
             ControlOf<QPushButton>(d, "cmdLDAddModule")->click();
         },
         Crlf({"# cache", "LoadModule cache_module /usr/lib/apache2/modules/mod_cache.so", "CacheMaxExpire 1"})},
        {"an AddModule of one module stays one parameter; a new one follows the module lines",
         Crlf({"LoadModule a_module a.so", "ClearModuleList", "AddModule mod_a.c", "Timeout 1"}),
         [](ModulesDialog& d, ModalScript& modals) {
             // Tab 1 holds the AddModule list. A file path of only spaces is accepted there, and
             // the line is written with the module name alone.
             ControlOf<QTabWidget>(d, "ssTabLoadModule")->setCurrentIndex(1);
             modals.Then(FillAndOk({{"txtModuleName", "mod_b.c"}, {"txtFilePath", "   "}}));
             ControlOf<QPushButton>(d, "cmdADAddModule")->click();
         },
         Crlf({"LoadModule a_module a.so", "ClearModuleList", "AddModule mod_a.c", "AddModule mod_b.c",
               "Timeout 1"})},
        // An AddModule line names a module and no file: its entry wants no file.
        {"an AddModule row edited and confirmed as it stands is written as it was",
         Crlf({"LoadModule a_module a.so", "ClearModuleList", "AddModule mod_a.c", "Timeout 1"}),
         [](ModulesDialog& d, ModalScript& modals) {
             ControlOf<QTabWidget>(d, "ssTabLoadModule")->setCurrentIndex(1);
             SelectRow(ControlOf<QTreeWidget>(d, "lstAddModule"), 0);
             // The mod_a.c row is confirmed unchanged, then a row with an empty file is added. The
             // old line stays as it was, and the new one follows it.
             modals.Then([](QDialog& shown) { Click(shown, "cmdOk"); });
             ControlOf<QPushButton>(d, "cmdADEditModule")->click();
             modals.Then(FillAndOk({{"txtModuleName", "mod_b.c"}, {"txtFilePath", ""}}));
             ControlOf<QPushButton>(d, "cmdADAddModule")->click();
         },
         Crlf({"LoadModule a_module a.so", "ClearModuleList", "AddModule mod_a.c", "AddModule mod_b.c",
               "Timeout 1"})},
    };
    // Every case installs its own configuration and opens a fresh dialog, so no case sees
    // another's edits. OK must close the dialog before the file is compared.
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Install(c.conf);
        auto dialog = Open<ModulesDialog>();
        c.edit(*dialog, modals);
        ControlOf<QPushButton>(dialog, "cmdOk")->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(WorkingCopy(), c.expected);
    }
}

// Apply writes the new module once and turns itself off. The later Up and OK must move that line,
// not add it a second time: d_module ends up once, between b and c.
TEST_F(ModulesDialogTest, ASecondApplyDoesNotAddTheNewModuleAgain)
{
    Install(kModules);
    auto dialog = Open<ModulesDialog>();
    modals.Then(FillAndOk({{"txtModuleName", "d_module"}, {"txtFilePath", "modules/mod_d.so"}}));
    ControlOf<QPushButton>(dialog, "cmdLDAddModule")->click();
    EXPECT_TRUE(dialog->ApplyButton()->isEnabled());
    dialog->ApplyButton()->click();
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
    // After the addition d_module is row 3, the last, so Up puts it above c_module.
    SelectRow(ControlOf<QTreeWidget>(dialog, "lstLoadModule"), 3);
    ControlOf<QPushButton>(dialog, "cmdLDUp")->click();
    ControlOf<QPushButton>(dialog, "cmdOk")->click();
    EXPECT_EQ(WorkingCopy(), Crlf({"ServerRoot /etc/apache2", "LoadModule a_module modules/mod_a.so", "Timeout 300",
                                   "LoadModule b_module   modules/mod_b.so", "LoadModule d_module modules/mod_d.so",
                                   "LoadModule c_module modules/mod_c.so", "CacheMaxExpire 100"}));
}

TEST_F(ModulesDialogTest, AModuleAlreadyListedIsNotAddedTwice)
{
    Install(Crlf({"LoadModule status_module modules/mod_status.so"}));
    auto dialog = Open<ModulesDialog>();
    // The name "  STATUS_MODULE " matches the listed status_module despite the spaces and case. It
    // is refused with one "Module Already Loaded" message, no row is added and Apply stays off.
    modals.Then(FillAndOk({{"txtModuleName", "  STATUS_MODULE "}, {"txtFilePath", "x.so"}}));
    ControlOf<QPushButton>(dialog, "cmdLDAddModule")->click();
    EXPECT_EQ(messages.Count("Module Already Loaded"), 1);
    EXPECT_EQ(ControlOf<QTreeWidget>(dialog, "lstLoadModule")->topLevelItemCount(), 1);
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
    // The other list may have it.
    modals.Then(FillAndOk({{"txtModuleName", "status_module"}, {"txtFilePath", "mod_status.c"}}));
    // The same name is accepted into the AddModule list. The differently cased "Status_Module" is
    // then refused there with "Module Already Available".
    ControlOf<QPushButton>(dialog, "cmdADAddModule")->click();
    EXPECT_EQ(ControlOf<QTreeWidget>(dialog, "lstAddModule")->topLevelItemCount(), 1);
    modals.Then(FillAndOk({{"txtModuleName", "Status_Module"}, {"txtFilePath", "y"}}));
    ControlOf<QPushButton>(dialog, "cmdADAddModule")->click();
    EXPECT_EQ(messages.Count("Module Already Available"), 1);
    // Editing a row to another row's name is accepted.
    modals.Then(FillAndOk({{"txtModuleName", "cache_module"}, {"txtFilePath", "c.so"}}));
    // cache_module is added as row 1 and then edited to status_module. The edit is kept, so the
    // duplicate check seen above applies to Add and not to Edit.
    ControlOf<QPushButton>(dialog, "cmdLDAddModule")->click();
    SelectRow(ControlOf<QTreeWidget>(dialog, "lstLoadModule"), 1);
    modals.Then(FillAndOk({{"txtModuleName", "status_module"}, {"txtFilePath", "c.so"}}));
    ControlOf<QPushButton>(dialog, "cmdLDEditModule")->click();
    EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstLoadModule"))[1][0], "status_module");
}

TEST_F(ModulesDialogTest, TheEntryDialogWantsBothFieldsAndCancelChangesNothing)
{
    Install(Crlf({"LoadModule status_module modules/mod_status.so"}));
    auto dialog = Open<ModulesDialog>();
    // The action runs while the entry dialog is modal. Clicking OK with the file cleared keeps the
    // dialog open and shows one message, and Cancel then closes it.
    modals.Then([&](QDialog& shown) {
        auto& entry = dynamic_cast<ModuleEntryDialog&>(shown);
        EXPECT_EQ(entry.windowTitle(), "Load/Add Module");
        EXPECT_EQ(ControlOf<QLineEdit>(entry, "txtModuleName")->text(), "status_module");
        ControlOf<QLineEdit>(entry, "txtFilePath")->clear();
        ControlOf<QPushButton>(entry, "cmdOk")->click();
        EXPECT_TRUE(entry.isVisible());
        EXPECT_EQ(messages.Count("Please enter module name and file path"), 1);
        ControlOf<QPushButton>(entry, "CmdCancel")->click();
    });
    SelectRow(ControlOf<QTreeWidget>(dialog, "lstLoadModule"), 0);
    ControlOf<QPushButton>(dialog, "cmdLDEditModule")->click();
    // After Cancel the row keeps its path and Apply stays off, so the cleared field reached
    // nothing.
    EXPECT_EQ(RowsIn(ControlOf<QTreeWidget>(dialog, "lstLoadModule"))[0][1], "modules/mod_status.so");
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
}

// The question of a module a setting needs, answered every way: Yes opens
// the modules dialog on the same model, and the question comes back while
// the module is still missing.
struct QuestionCase {
    // The answers given to each message box in order, the action for each modules dialog a Yes
    // opens, the expected result of EnsureModuleLoaded, and how many times the question is
    // expected.
    const char* what;
    std::deque<MsgResult> answers;
    std::vector<ModalScript::Action> dialogs;
    bool loaded;
    int asked;
};

// Builds the answer for a modules dialog that loads status_module from its absolute path, through
// the shared LoadModuleInDialog.
ModalScript::Action AddStatusModuleAndOk(ModalScript& modals)
{
    return LoadModuleInDialog(modals, "status_module", "/usr/lib/apache2/modules/mod_status.so");
}

ModalScript::Action CancelModules()
{
    // Closes the modules dialog with Cancel, so the module stays missing and the question returns.
    return [](QDialog& shown) { Click(shown, "CmdCancel"); };
}

TEST_F(ModulesDialogTest, TheModuleQuestionEndToEnd)
{
    const std::string conf = Crlf({"ServerRoot /etc/apache2", "LoadModule mime_module modules/mod_mime.so",
                                   "ExtendedStatus On"});
    // For example, in "Yes then Cancel, then No" the first Yes opens the dialog and Cancel closes
    // it. The module is still missing, so the question is asked a second time; No then gives false
    // after two askings.
    const std::vector<QuestionCase> cases = {
        {"No", {MsgResult::No}, {}, false, 1},
        {"Yes, a row added, OK", {MsgResult::Yes}, {AddStatusModuleAndOk(modals)}, true, 1},
        {"Yes then Cancel, then No", {MsgResult::Yes, MsgResult::No}, {CancelModules()}, false, 2},
        {"Yes then Cancel, Yes and the row added", {MsgResult::Yes, MsgResult::Yes},
         {CancelModules(), AddStatusModuleAndOk(modals)}, true, 2},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.what);
        Install(conf);
        ScriptedMessageBoxes answers(c.answers);
        for (const auto& action : c.dialogs)
            modals.Then(action);
        // Called with no parent widget, on the fixture's model, for status_module.
        EXPECT_EQ(EnsureModuleLoaded(Host(), nullptr, model, "status_module"), c.loaded);
        EXPECT_EQ(answers.Count("STATUS_MODULE is to be loaded, Do you wish to load it now ?"), c.asked);
        ASSERT_FALSE(answers.asked.empty());
        EXPECT_EQ(answers.asked.front().buttons, MsgButtons::YesNo);
        EXPECT_EQ(answers.asked.front().icon, MsgIcon::None);
        EXPECT_EQ(answers.asked.front().title, "Corvale");
        // Every queued modules dialog action must have been used, so each Yes opened exactly one
        // dialog.
        EXPECT_EQ(modals.Pending(), 0u);
        // When loaded, the new line follows the mime_module line and sits ahead of ExtendedStatus.
        // Otherwise the file is unchanged.
        EXPECT_EQ(IsModuleLoaded(model, "status_module", ServerLevelNo), c.loaded);
        if (c.loaded)
            EXPECT_EQ(WorkingCopy(), Crlf({"ServerRoot /etc/apache2", "LoadModule mime_module modules/mod_mime.so",
                                           "LoadModule status_module /usr/lib/apache2/modules/mod_status.so",
                                           "ExtendedStatus On"}));
        else
            EXPECT_EQ(WorkingCopy(), conf);
    }
}

// A key pressed where the focus is, as the keyboard gives it.
void PressAtFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Only a press event is sent, straight to the current focus widget. Pump runs after it.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    Pump();
}

// The one row of `list` chosen; -1 for none.
int ChosenRow(const QTreeWidget* list)
{
    // Returns -1 when no row or more than one row is selected. For example, two selected rows give
    // -1.
    const QList<QTreeWidgetItem*> chosen = list->selectedItems();
    return chosen.size() == 1 ? list->indexOfTopLevelItem(chosen.front()) : -1;
}

// However the tab row takes the focus, it hands it to the list of the tab
// shown when that list has rows, with its first row chosen whatever row was
// chosen before, and Remove takes out that row. An empty list leaves the
// focus on the tab row, and so does Shift+Tab from a list, or the keyboard
// could never go back past it.
TEST_F(ModulesDialogTest, TheTabRowHandsTheFocusToTheListShownWithItsFirstRowChosen)
{
    // Three LoadModule rows and two AddModule rows, so each list has a first and a last row to
    // tell apart.
    Install(Crlf({"LoadModule a_module a.so", "LoadModule b_module b.so", "LoadModule c_module c.so",
                  "ClearModuleList", "AddModule mod_a.c", "AddModule mod_b.c"}),
            "1.3.29");
    auto dialog = Open<ModulesDialog>();
    auto* tabs = ControlOf<QTabWidget>(dialog, "ssTabLoadModule");
    QTabBar* tabRow = tabs->tabBar();
    auto* loaded = ControlOf<QTreeWidget>(dialog, "lstLoadModule");
    auto* added = ControlOf<QTreeWidget>(dialog, "lstAddModule");
    auto* ok = ControlOf<QPushButton>(dialog, "cmdOk");
    // The focus checks only mean something while the dialog is the active window.
    ASSERT_TRUE(dialog->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), loaded) << "as it opens";
    EXPECT_EQ(ChosenRow(loaded), 0) << "as it opens";

    // One keyboard or mouse step: its label, the action, then the expected focus widget, current
    // tab and chosen row of each list (-1 for none).
    struct Step {
        const char* what;
        std::function<void()> act;
        QWidget* focus;
        int tab;
        int loadedRow;
        int addedRow;
    };
    // A click gives the tab row the focus before its press brings the tab.
    const auto clickTab = [&](int tab) {
        // The focus is first moved to OK, so the tab row then gains it through a mouse focus
        // change, as a real click would.
        ok->setFocus();
        tabRow->setFocus(Qt::MouseFocusReason);
        tabRow->setCurrentIndex(tab);
        Pump();
    };
    // Tab from the last of the dialog's buttons goes round to the tab row.
    const auto tabFromTheButtons = [&] {
        (dialog->ApplyButton()->isEnabled() ? dialog->ApplyButton() : ControlOf<QPushButton>(dialog, "CmdCancel"))
            ->setFocus();
        PressAtFocus(Qt::Key_Tab);
    };
    // The last row of both lists chosen, then `act`.
    const auto fromTheLastRows = [&](std::function<void()> act) {
        // Choosing the last row of both lists first shows that the focus step chooses the first
        // row whatever was chosen before.
        return [&, act = std::move(act)] {
            Select(loaded, loaded->topLevelItemCount() - 1);
            Select(added, added->topLevelItemCount() - 1);
            act();
        };
    };
    // For example, "Ctrl+Tab and Remove" starts on tab 1. It wraps to tab 0, focuses the
    // LoadModule list with row 0 (a_module) chosen, and Remove takes that row out; row 0 is then
    // b_module.
    const std::vector<Step> steps = {
        {"Tab from the buttons", fromTheLastRows(tabFromTheButtons), loaded, 0, 0, 1},
        {"Shift+Tab from the list", fromTheLastRows([&] { PressAtFocus(Qt::Key_Backtab, Qt::ShiftModifier); }),
         tabRow, 0, 2, 1},
        {"Ctrl+Tab from the tab row", [&] { PressAtFocus(Qt::Key_Tab, Qt::ControlModifier); }, added, 1, 2, 0},
        {"Ctrl+PgDn from the list", fromTheLastRows([&] { PressAtFocus(Qt::Key_PageDown, Qt::ControlModifier); }),
         loaded, 0, 0, 1},
        {"Ctrl+Tab from the list", fromTheLastRows([&] { PressAtFocus(Qt::Key_Tab, Qt::ControlModifier); }), added,
         1, 2, 0},
        {"Ctrl+Shift+Tab from the list",
         fromTheLastRows([&] { PressAtFocus(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }), loaded, 0,
         0, 1},
        {"a click on the other tab", fromTheLastRows([&] { clickTab(1); }), added, 1, 2, 0},
        {"a click on the tab shown", fromTheLastRows([&] { clickTab(1); }), added, 1, 2, 0},
        {"Ctrl+Tab and Remove", fromTheLastRows([&] {
             PressAtFocus(Qt::Key_Tab, Qt::ControlModifier);
             ControlOf<QPushButton>(dialog, "cmdLDRemoveModule")->click();
         }),
         loaded, 0, 0, 1},
        {"none chosen, then Tab from the buttons", [&] { loaded->clearSelection(); tabFromTheButtons(); }, loaded, 0, 0,
         1},
        {"Add Modules emptied", [&] {
             tabs->setCurrentIndex(1);
             // Remove is clicked once per row, emptying the AddModule list, so no row there is
             // chosen afterwards.
             for (int left = added->topLevelItemCount(); left > 0; --left)
                 ControlOf<QPushButton>(dialog, "cmdADRemove")->click();
         },
         added, 1, 0, -1},
        {"Ctrl+Tab to the empty list and back", [&] {
             // Two Ctrl+Tabs go to tab 0 and back to the empty tab 1, where the focus stays on the
             // tab row.
             PressAtFocus(Qt::Key_Tab, Qt::ControlModifier);
             PressAtFocus(Qt::Key_Tab, Qt::ControlModifier);
         },
         tabRow, 1, 0, -1},
        {"a click on the empty list's tab", [&] { clickTab(1); }, tabRow, 1, 0, -1},
    };
    // Steps run in order on one dialog, each starting from the state the one before left. On a
    // focus mismatch the object name of the widget holding the focus is printed.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(tabs->currentIndex(), step.tab);
        EXPECT_EQ(QApplication::focusWidget(), step.focus)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        EXPECT_EQ(ChosenRow(loaded), step.loadedRow);
        EXPECT_EQ(ChosenRow(added), step.addedRow);
    }
    // Only a_module was removed, by the "Ctrl+Tab and Remove" step.
    EXPECT_EQ(RowsIn(loaded), (std::vector<std::vector<std::string>>{{"b_module", "b.so"}, {"c_module", "c.so"}}));
}

// Apache refuses a directive whose module is loaded further down: a module
// added for a directive the file already has must land ahead of it.
TEST_F(ModulesDialogTest, AModuleAddedWithThisMachinesPathPassesTheSyntaxCheck)
{
    const std::string root = home.PathOf("");
    // The file uses CacheMaxExpire without loading its module. It loads mime_module from a system
    // path, with ServerRoot and ErrorLog under the test's home folder.
    Install("ServerRoot \"" + root + "\"\r\n" +
            Crlf({"ServerName localhost", "Listen 127.0.0.1:8080",
                  "LoadModule mime_module /usr/lib/apache2/modules/mod_mime.so"}) +
            "ErrorLog \"" + root + "/error.log\"\r\nCacheMaxExpire 100\r\n");
    // The check must fail before the edit, so the pass below comes from the added module.
    ASSERT_FALSE(SyntaxCheckPassed(SyntaxCheck()));
    auto dialog = Open<ModulesDialog>();
    modals.Then(FillAndOk({{"txtModuleName", "cache_module"},
                           {"txtFilePath", "/usr/lib/apache2/modules/mod_cache.so"}}));
    // By the placement rule, the new LoadModule lands after the mime_module line and ahead of
    // CacheMaxExpire, which Apache requires.
    ControlOf<QPushButton>(dialog, "cmdLDAddModule")->click();
    ControlOf<QPushButton>(dialog, "cmdOk")->click();
    const std::string output = SyntaxCheck();
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << "\n" << WorkingCopy();
    EXPECT_TRUE(IsModuleFileLoaded(model, "mod_cache", ServerLevelNo));
}

using ModulesCorpus = SettingsDialogCorpus;

// Opened on the server level of every configuration of the corpus and
// confirmed with nothing edited, the dialog leaves the file as it was.
TEST_P(ModulesCorpus, OkWithNothingEditedKeepsTheFile)
{
    // InstallCase returns the text written for this corpus case; confirming with nothing edited
    // must leave exactly that text.
    const std::string written = InstallCase();
    Click(*Open<ModulesDialog>(), "cmdOk");
    EXPECT_EQ(WorkingCopy(), written);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ModulesCorpus, ::testing::ValuesIn(ReadCorpusManifest()), CorpusCaseName);

}  // namespace
}  // namespace corvale::test::modules_dialog_test
