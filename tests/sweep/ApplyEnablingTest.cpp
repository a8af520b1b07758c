// Apply is enabled exactly after an edit, on every page of every node kind
// and on every settings dialog the pages open: not when the form opens, not
// after Tab went through all its controls, not after a row of each list and
// an item of each combo box that edits no directive were chosen, not after a
// click on each option already chosen, not after a letter typed into each
// number box was refused and the box put back, not after typing into a field
// no declaration stores (one a row is entered in), but after one edit of a
// control.

#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/ControlTags.h"
#include "frame/EditWatcher.h"
#include "frame/FormCore.h"
#include "frame/SettingsDialog.h"
#include "frame/TextBytes.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeView>
#include <QTest>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace corvale::test::apply_enabling_test {
namespace {

bool Usable(const QWidget* control)
{
    return control->isVisible() && control->isEnabled();
}

// A control that only stages a value (the form marks the edit when it is
// taken) is no place for one.
bool Editable(const QWidget* control)
{
    return Usable(control) && !EditWatcher::IsIgnored(control);
}

// Presses Tab once for every control of the form that takes focus by Tab,
// and once more.
void TabThrough(QWidget& form)
{
    const QList<QWidget*> controls = form.findChildren<QWidget*>();
    const auto stops = std::count_if(controls.begin(), controls.end(), [](const QWidget* control) {
        return Usable(control) && (control->focusPolicy() & Qt::TabFocus);
    });
    for (qsizetype i = 0; i <= stops; ++i) {
        QWidget* at = form.window()->focusWidget();
        QTest::keyClick(at ? at : &form, Qt::Key_Tab);
    }
}

// The rows a user can click in a list: every row of a flat list, and of a
// tree the rows of each branch shown open.
void VisibleRows(const QAbstractItemView& view, const QModelIndex& parent, std::vector<QModelIndex>& rows)
{
    const QAbstractItemModel* model = view.model();
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        rows.push_back(index);
        if (tree && tree->isExpanded(index))
            VisibleRows(view, index, rows);
    }
}

// Boxes that hold a Corvale.ini value carry no directive Tag.
bool HoldsIniValue(const QWidget& control)
{
    static const std::set<QString> names = {"cmbVersion", "CmbOS"};
    return names.count(control.objectName()) > 0;
}

// Clicks every row of every list that chooses one row at a time (a list
// whose selection is its value chooses several), and chooses every item of
// every combo box that holds no value (a control's Tag names the directive it
// edits) by the keys a user presses, then the item it showed; on every tab.
// `after` is called with each list or box gone through.
void ChooseEveryRowAndItem(QWidget& form, const std::function<void(const QWidget& control)>& after)
{
    std::set<const QWidget*> done;
    auto chooseShown = [&] {
        for (QAbstractItemView* view : form.findChildren<QAbstractItemView*>()) {
            if (!Usable(view) || view->window() != form.window() ||
                view->selectionMode() != QAbstractItemView::SingleSelection || !view->model() ||
                !done.insert(view).second)
                continue;
            std::vector<QModelIndex> rows;
            VisibleRows(*view, {}, rows);
            for (const QModelIndex& index : rows) {
                view->scrollTo(index);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            }
            after(*view);
        }
        for (QComboBox* combo : form.findChildren<QComboBox*>()) {
            if (!Usable(combo) || combo->window() != form.window() || combo->count() < 2 ||
                !ControlTag(combo).trimmed().isEmpty() || HoldsIniValue(*combo) || !done.insert(combo).second)
                continue;
            const int shown = combo->currentIndex();
            combo->setFocus();
            for (int i = 0; i < combo->count(); ++i)
                QTest::keyClick(combo, Qt::Key_Up);
            for (int i = 1; i < combo->count(); ++i)
                QTest::keyClick(combo, Qt::Key_Down);
            for (int i = combo->count() - 1; i > shown; --i)
                QTest::keyClick(combo, Qt::Key_Up);
            after(*combo);
        }
    };
    chooseShown();
    ForEachOtherTab(form, [&](const QString&) { chooseShown(); });
}

// Clicks every option button already chosen, on every tab: a click that
// changes nothing. `after` is called with each.
void ClickEveryChosenOption(QWidget& form, const std::function<void(const QWidget& option)>& after)
{
    std::set<const QWidget*> done;
    auto clickShown = [&] {
        for (QRadioButton* option : form.findChildren<QRadioButton*>())
            if (Usable(option) && option->window() == form.window() && option->isChecked() &&
                done.insert(option).second) {
                QTest::mouseClick(option, Qt::LeftButton);
                after(*option);
            }
    };
    clickShown();
    ForEachOtherTab(form, [&](const QString&) { clickShown(); });
}

// Types a letter over each number box, on every tab, and ends the edit with
// Tab: the box keeps the letter until then, refuses it with its message and
// shows again what it held. No box drops keys on its own (a validator, an
// input mask); one declared to take digit keys only drops the letter typed,
// saying nothing, and the letter is pasted over its text instead. `after` is
// called with each box and what went wrong ("" for nothing).
void TypeALetterIntoEveryNumberBox(QWidget& form, const std::vector<MessageRequest>& messages,
                                   const std::function<void(const QWidget& box, const std::string& fault)>& after)
{
    // The edit ends as the focus leaves the box, which needs the form's
    // window active.
    form.window()->activateWindow();
    (void)QTest::qWaitForWindowActive(form.window());
    std::set<const QWidget*> done;
    auto typeShown = [&] {
        for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
            if (!Editable(box) || box->isReadOnly() || box->window() != form.window() || !done.insert(box).second)
                continue;
            if (box->validator() || !box->inputMask().isEmpty()) {
                after(*box, "drops keys typed");
                continue;
            }
            if (!IsNumberBox(*box))
                continue;
            const QString held = box->text();
            const std::size_t asked = messages.size();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, "x");
            std::string fault;
            if (TakesDigitKeysOnly(*box)) {
                if (box->text() != held || messages.size() != asked)
                    fault = "takes digit keys only, but the letter typed showed " + box->text().toStdString() +
                            " and said " + std::to_string(messages.size() - asked) + " message(s)";
                // A paste brings it in.
                box->selectAll();
                box->insert("x");
            }
            if (fault.empty() && box->text() != "x")
                fault = "drops the letter typed";
            if (fault.empty()) {
                QTest::keyClick(box, Qt::Key_Tab);
                if (messages.size() != asked + 1 || messages.back().text.find(" must be a number from ") == std::string::npos)
                    fault = "refuses no letter with its message";
                else if (box->text() != held)
                    fault = "does not show again what it held";
            }
            after(*box, fault);
        }
    };
    typeShown();
    ForEachOtherTab(form, [&](const QString&) { typeShown(); });
}

// Values a page writes with its own code rather than through a declaration:
// a virtual host's addresses and description (the Server Settings page).
bool WrittenByHand(const QWidget& field)
{
    static const std::set<QString> names = {"txtVirtualHost", "txtDescription"};
    return names.count(field.objectName()) > 0;
}

// Types a digit at the end of each field on every tab that no declaration
// of the form stores (a field a row is entered in, a filter) and takes it
// back with Backspace. `after` is called with each, the digit still in it.
void TypeIntoEveryFieldNothingStores(QWidget& form, const FormCore& core,
                                     const std::function<void(const QWidget& field)>& after)
{
    std::set<const QWidget*> done;
    auto typeShown = [&] {
        for (QWidget* field : form.findChildren<QWidget*>()) {
            auto* edit = qobject_cast<QLineEdit*>(field);
            auto* combo = qobject_cast<QComboBox*>(field);
            if (combo && combo->isEditable())
                edit = combo->lineEdit();
            else if (!edit || qobject_cast<QComboBox*>(edit->parentWidget()) ||
                     qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                continue;
            if (!Usable(field) || edit->isReadOnly() || field->window() != form.window() || core.Stores(field) ||
                WrittenByHand(*field) || !done.insert(field).second)
                continue;
            edit->setFocus();
            edit->end(false);
            QTest::keyClicks(edit, "7");
            after(*field);
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
    };
    typeShown();
    ForEachOtherTab(form, [&](const QString&) { typeShown(); });
}

// One edit of the first control a user types into: a text box, else a
// spinner, else an editable combo box. False when the form has none.
bool EditOneControl(QWidget& form)
{
    for (QLineEdit* edit : form.findChildren<QLineEdit*>())
        if (Editable(edit) && !edit->isReadOnly() && !qobject_cast<QComboBox*>(edit->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) {
            edit->setFocus();
            QTest::keyClicks(edit, "7");
            return true;
        }
    for (QSpinBox* spinner : form.findChildren<QSpinBox*>())
        if (Editable(spinner)) {
            spinner->stepBy(spinner->value() < spinner->maximum() ? 1 : -1);
            return true;
        }
    for (QComboBox* combo : form.findChildren<QComboBox*>())
        if (Editable(combo) && combo->isEditable()) {
            combo->setEditText(combo->currentText() + "7");
            return true;
        }
    return false;
}

QPushButton* ApplyButtonOf(QWidget& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text().remove('&') == "Apply")
            return button;
    return nullptr;
}

class ApplyEnabling : public SheetSweep {};

TEST_F(ApplyEnabling, OnlyAnEditEnablesApplyOnEveryPageAndSettingsDialog)
{
    StartOnCorpusFile("unix-2.0.conf");
    std::vector<std::string> faults;
    std::set<std::string> pages;
    std::set<std::string> dialogs;
    std::vector<std::string> walkFaults;
    // Forms already found enabled by a choice: the first control is named.
    std::set<std::string> chosenFaults;
    int edited = 0;
    int numberBoxes = 0;
    int unstoredFields = 0;
    // One form, its Apply enabled as `applyEnabled` says: opened, tabbed
    // through, every row and item chosen, every option chosen already
    // clicked, a letter typed into every number box and a digit into every
    // field no declaration stores: Apply stays off; then
    // `beforeEdit`, and one edit turns it on.
    const auto check = [&](QWidget& form, const std::string& where, const std::function<bool()>& applyEnabled,
                           const std::function<void()>& beforeEdit) {
        if (applyEnabled())
            faults.push_back(where + ": Apply enabled at opening");
        TabThrough(form);
        if (applyEnabled())
            faults.push_back(where + ": Apply enabled by Tab");
        ChooseEveryRowAndItem(form, [&](const QWidget& control) {
            if (applyEnabled() && chosenFaults.insert(where).second)
                faults.push_back(where + ": Apply enabled by choosing in " + control.objectName().toStdString());
        });
        ClickEveryChosenOption(form, [&](const QWidget& option) {
            if (applyEnabled() && chosenFaults.insert(where).second)
                faults.push_back(where + ": Apply enabled by clicking " + option.objectName().toStdString() +
                                 ", chosen already");
        });
        TypeALetterIntoEveryNumberBox(form, messages, [&](const QWidget& box, const std::string& fault) {
            ++numberBoxes;
            const std::string name = where + ": " + box.objectName().toStdString();
            if (!fault.empty())
                faults.push_back(name + " " + fault);
            else if (applyEnabled() && chosenFaults.insert(where).second)
                faults.push_back(name + " refused and put back leaves Apply enabled");
        });
        if (const auto* core = dynamic_cast<const FormCore*>(&form))
            TypeIntoEveryFieldNothingStores(form, *core, [&](const QWidget& field) {
                ++unstoredFields;
                if (applyEnabled() && chosenFaults.insert(where).second)
                    faults.push_back(where + ": typing into " + field.objectName().toStdString() +
                                     ", which no declaration stores, enables Apply");
            });
        if (beforeEdit)
            beforeEdit();
        if (!EditOneControl(form))
            return;
        ++edited;
        if (!applyEnabled())
            faults.push_back(where + ": Apply disabled after an edit");
    };
    FormWalk walk(
        [&](QWidget& form, const std::string& where) {
            auto* dialog = dynamic_cast<SettingsDialog*>(&form);
            QPushButton* apply = dialog ? ApplyButtonOf(form) : nullptr;
            if (!apply || !dialogs.insert(form.objectName().toStdString()).second)
                return;
            check(form, where, [apply] { return apply->isEnabled(); }, {});
        },
        walkFaults);
    // A sheet's Apply stands for all its pages: each page is asked whether
    // it counts as changed, which is what enables it.
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& name) {
        PropertyPage* page = sheet.Page(index);
        auto* widget = dynamic_cast<QWidget*>(page);
        if (!widget)
            return;
        const std::string where = target.kind + " " + name;
        pages.insert(name);
        check(*widget, where, [page] { return page->IsChanged(); }, [&] { walk.Walk(*widget, where, 2); });
    });
    EXPECT_GE(pages.size(), 8u) << ::testing::PrintToString(pages);
    EXPECT_GE(dialogs.size(), 8u) << ::testing::PrintToString(dialogs);
    // Most forms have a control a user types into.
    EXPECT_GE(edited, 20) << pages.size() << " pages, " << dialogs.size() << " dialogs";
    // Time Out, the Performance dialog's eight, Keep Alive's and the
    // script log's among them.
    EXPECT_GE(numberBoxes, 12);
    // The Extended Properties page's value box, on each node kind, and the
    // Custom Log dialog's four entry fields.
    EXPECT_GE(unstoredFields, 8);
    ExpectNoFaults(faults, walkFaults);
}

// The list editors the pages keep, by the node kind and page that open
// them, and the button that does.
const struct HeldEditor {
    const char* kind;
    const char* page;
    const char* opener;
} kHeldEditors[] = {
    {"server", "ppgGlobalProperties", "cmdPortConfig"},
    {"Main Server", "ppgDocuments", "cmdIndexOptions"},
    {"Main Server", "ppgHTTPHeaders", "cmdEditResponseHeader"},
    {"Main Server", "ppgHTTPHeaders", "cmdEditRequestHeader"},
    {"Main Server", "ppgHTTPHeaders", "cmdEditExpiresByType"},
    {"Directory", "ppgDirectorySecurity", "cmdEditOptions"},
};

// Adds a row in the editor as a user does: its Add, and in the entry that
// may open, a text typed into each empty box and the last choice of each
// empty list, then OK.
void AddARow(QDialog& editor)
{
    for (QAbstractButton* button : editor.findChildren<QAbstractButton*>()) {
        const QString caption = button->text().remove('&');
        if (!Usable(button) || button->window() != &editor || (caption != "Add..." && caption != "Add"))
            continue;
        bool stayedOpen = false;
        ClickForDialog(
            *button,
            [](QDialog& entry) {
                for (QComboBox* choices : entry.findChildren<QComboBox*>())
                    if (Usable(choices) && choices->currentText().isEmpty() && choices->count() > 0)
                        choices->setCurrentIndex(choices->count() - 1);
                for (QWidget* control : entry.findChildren<QWidget*>())
                    if (QWidget* box = TypingBox(control, entry); box && ControlText(box).empty())
                        TypeInto(*box, "x1");
                entry.accept();
                Pump();
            },
            stayedOpen);
        return;
    }
}

// A list editor a page keeps is the page's only through its OK: typed into
// while open, a row added through its Add (and the entry that opens), and
// then cancelled, each editor leaves its page unchanged, the sheet's Apply
// off.
TEST_F(ApplyEnabling, AListEditorCancelledLeavesItsPageUnchanged)
{
    StartOnCorpusFile("unix-2.0.conf");
    std::vector<std::string> faults;
    std::set<std::string> used;
    VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string&) {
        PropertyPage* page = sheet.Page(index);
        auto* widget = dynamic_cast<QWidget*>(page);
        for (const HeldEditor& held : kHeldEditors) {
            if (!widget || target.kind != held.kind || sheet.PageClass(index) != held.page)
                continue;
            auto* opener = widget->findChild<QAbstractButton*>(held.opener);
            const std::string where = std::string(held.page) + " " + held.opener;
            if (!opener || !Usable(opener)) {
                faults.push_back(where + ": no button to open the editor");
                continue;
            }
            bool stayedOpen = false;
            const bool opened = ClickForDialog(
                *opener,
                [&](QDialog& editor) {
                    used.insert(held.opener);
                    EditOneControl(editor);
                    AddARow(editor);
                    if (page->IsChanged())
                        faults.push_back(where + ": an edit in the open editor changed its page");
                },
                stayedOpen);
            if (!opened)
                faults.push_back(where + ": no editor came up");
            else if (page->IsChanged())
                faults.push_back(where + ": the editor, cancelled, left its page changed");
        }
    });
    EXPECT_EQ(used.size(), std::size(kHeldEditors)) << ::testing::PrintToString(used);
    ExpectNoFaults(faults, {});
}

}  // namespace
}  // namespace corvale::test::apply_enabling_test
