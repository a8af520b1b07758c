// Edit, Remove and the arrows wait for a row chosen, on every page of every
// node kind and every dialog the pages open: a button that edits, removes or
// moves a row of a list beside it is disabled while no row of those lists is
// chosen (an empty list included), and a click on a row of the one list
// shown beside it enables it, unless the version gating disabled it. An Add
// or Save waits for a row to add or change.

#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/ControlTags.h"
#include "platform/TextUtil.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace corvale::test::row_buttons_test {
namespace {

bool ActsOnARow(const QAbstractButton& button)
{
    const QString caption = button.text().remove('&');
    // The arrows show a picture, no caption.
    const bool arrow = caption.isEmpty() && (button.objectName().endsWith("Up") || button.objectName().endsWith("Down"));
    return caption == "Edit..." || caption == "Remove" || caption == "Delete" || arrow;
}

// The lists a button stands beside: those of the frame or tab that holds it.
// A button with none opens a dialog rather than edit a row. The Extended
// Properties page's Delete stands beside the catalogue's list and deletes a
// row of the scope's.
std::vector<QAbstractItemView*> ListsBeside(const QAbstractButton& button)
{
    if (button.objectName() == "cmdDelete")
        if (auto* scopeList = button.window()->findChild<QAbstractItemView*>("lstvUnSupported"))
            return {scopeList};
    std::vector<QAbstractItemView*> lists;
    for (QAbstractItemView* view : button.parentWidget()->findChildren<QAbstractItemView*>())
        if (view->window() == button.window() && view->selectionMode() == QAbstractItemView::SingleSelection &&
            view->model())
            lists.push_back(view);
    return lists;
}

// Chooses a row by a click on its first column, as a user would.
void ChooseRow(QAbstractItemView& list, int row)
{
    const QModelIndex first = list.model()->index(row, 0);
    list.scrollTo(first);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(first).center());
}

// The lists shown that hold rows.
std::vector<QAbstractItemView*> ShowingRows(const std::vector<QAbstractItemView*>& lists)
{
    std::vector<QAbstractItemView*> shown;
    for (QAbstractItemView* list : lists)
        if (list->isVisible() && list->model()->rowCount() > 0)
            shown.push_back(list);
    return shown;
}

bool IsEditButton(const QAbstractButton& button)
{
    return button.text().remove('&') == "Edit...";
}

// The buttons `picks` picks among those shown in the form's window.
std::vector<QAbstractButton*> ButtonsShown(QWidget& form, bool (*picks)(const QAbstractButton&))
{
    std::vector<QAbstractButton*> found;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (button->window() == form.window() && button->isVisible() && picks(*button))
            found.push_back(button);
    return found;
}

// The Edit buttons of the form that stand beside exactly one list showing
// rows, with that list.
std::vector<std::pair<QAbstractButton*, QAbstractItemView*>> EditButtonsWithTheirList(QWidget& form)
{
    std::vector<std::pair<QAbstractButton*, QAbstractItemView*>> found;
    for (QAbstractButton* button : ButtonsShown(form, IsEditButton))
        if (const std::vector<QAbstractItemView*> shown = ShowingRows(ListsBeside(*button)); shown.size() == 1)
            found.emplace_back(button, shown.front());
    return found;
}

// Chooses each row of the list and visits it while the button that edits it
// is enabled.
void ForEachRowChosen(QAbstractItemView& list, const QAbstractButton& button, const std::function<void(int row)>& visit)
{
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        ChooseRow(list, row);
        if (!button.isEnabled())
            break;
        visit(row);
    }
}

class RowButtons : public SheetSweep {
protected:
    // Checks the row buttons shown in the form now.
    void CheckShown(QWidget& form, const std::string& where)
    {
        // The form settled first: a dialog coming to the front may choose
        // a row (the Modules dialog's first, with the focus).
        Pump();
        for (QAbstractButton* button : ButtonsShown(form, ActsOnARow)) {
            if (!checked.insert(button).second)
                continue;
            const std::vector<QAbstractItemView*> lists = ListsBeside(*button);
            if (lists.empty())
                continue;
            const std::string name = where + " " + button->objectName().toStdString();
            for (QAbstractItemView* list : lists)
                list->clearSelection();
            Pump();
            ++buttons;
            if (button->isEnabled())
                faults.push_back(name + ": enabled with no row chosen");
            const std::vector<QAbstractItemView*> shown = ShowingRows(lists);
            if (shown.size() != 1)
                continue;
            QAbstractItemView* list = shown.front();
            ChooseRow(*list, 0);
            ++clicked;
            if (!button->isEnabled() && !IsGatedOff(button))
                faults.push_back(name + ": disabled with a row of " + list->objectName().toStdString() + " chosen");
        }
    }
    // Hands every page of the server's sheets, and every dialog they open
    // (two levels down) once, to `check`, with each of its tabs shown in turn.
    void CheckEveryForm(const std::function<void(QWidget& form, const std::string& where)>& check)
    {
        const auto onEveryTab = [&](QWidget& form, const std::string& where) {
            check(form, where);
            ForEachOtherTab(form, [&](const QString& tab) { check(form, where + " [" + tab.toStdString() + "]"); });
        };
        std::set<std::string> forms;
        FormWalk walk(
            [&](QWidget& form, const std::string& where) {
                if (forms.insert(form.objectName().toStdString()).second)
                    onEveryTab(form, where);
            },
            walkFaults);
        VisitEveryPageOnce(
            [&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& name) {
                auto* page = dynamic_cast<QWidget*>(sheet.Page(index));
                if (!page)
                    return;
                const std::string where = target.kind + " " + name;
                onEveryTab(*page, where);
                walk.Walk(*page, where, 2);
            });
    }

    // Hands each button `picks` picks that stands beside a list, on every
    // form, once, to `check` with those lists and the button's name.
    using ButtonCheck = std::function<void(QAbstractButton& button, const std::vector<QAbstractItemView*>& lists,
                                           const std::string& name)>;
    void CheckEveryButtonBesideAList(bool (*picks)(const QAbstractButton&), const ButtonCheck& check)
    {
        CheckEveryForm([&](QWidget& form, const std::string& where) {
            for (QAbstractButton* button : ButtonsShown(form, picks)) {
                if (!checked.insert(button).second)
                    continue;
                const std::vector<QAbstractItemView*> lists = ListsBeside(*button);
                if (!lists.empty())
                    check(*button, lists, where + " " + button->objectName().toStdString());
            }
        });
    }

    std::set<const QAbstractButton*> checked;
    std::vector<std::string> walkFaults;
    std::vector<std::string> faults;
    int buttons = 0;
    int clicked = 0;
};

TEST_F(RowButtons, EditRemoveAndTheArrowsWaitForARowChosenOnEveryPageAndDialog)
{
    StartOnCorpusFile("unix-2.0.conf");
    CheckEveryForm([&](QWidget& form, const std::string& where) { CheckShown(form, where); });
    ExpectNoFaults(faults, walkFaults);
    // Some eighty row buttons, most beside a list with rows.
    EXPECT_GE(buttons, 70) << clicked;
    EXPECT_GE(clicked, 30) << buttons;
}

// The row is the first (or last) the list shows: none stands above (below)
// it, a tree's rows under an expanded one included.
bool IsEndRow(const QAbstractItemView& list, const QModelIndex& row, bool last)
{
    if (const auto* tree = qobject_cast<const QTreeView*>(&list))
        return !(last ? tree->indexBelow(row) : tree->indexAbove(row)).isValid();
    return row.row() == (last ? list.model()->rowCount(list.rootIndex()) - 1 : 0);
}

// Every list of every page and dialog that chooses one row at a time, with
// no row chosen and the focus come to it as Tab brings it: Down and Home
// choose its first row and make it current, Up and End its last, and the
// buttons beside it that act on a row come on, unless the version gating
// keeps them off. A list whose choice of several rows is its value
// (AllowOverride) is left as it is: a key there edits nothing.
TEST_F(RowButtons, TheKeysThatMoveInAListWithNoRowChosenChooseItsFirstOrLastRow)
{
    StartOnCorpusFile("unix-2.0.conf");
    std::set<const QAbstractItemView*> met;
    int lists = 0;
    CheckEveryForm([&](QWidget& form, const std::string& where) {
        Pump();
        for (QAbstractItemView* list : form.findChildren<QAbstractItemView*>()) {
            if (list->window() != form.window() || qobject_cast<QHeaderView*>(list) || !list->isVisible() ||
                !list->isEnabled() || list->model()->rowCount(list->rootIndex()) == 0 || !met.insert(list).second)
                continue;
            const std::string name = where + " " + list->objectName().toStdString();
            if (list->selectionMode() == QAbstractItemView::MultiSelection) {
                list->selectionModel()->clear();
                list->setFocus(Qt::TabFocusReason);
                QTest::keyClick(list, Qt::Key_Down);
                if (list->selectionModel()->hasSelection())
                    faults.push_back(name + ": Down chose a row of a list whose choice is its value");
                continue;
            }
            if (list->selectionMode() != QAbstractItemView::SingleSelection)
                continue;
            ++lists;
            std::vector<QAbstractButton*> buttons;
            for (QAbstractButton* button : ButtonsShown(form, ActsOnARow))
                if (const auto beside = ListsBeside(*button); std::find(beside.begin(), beside.end(), list) != beside.end())
                    buttons.push_back(button);
            for (const auto& [key, last] : {std::pair{Qt::Key_Down, false}, std::pair{Qt::Key_Home, false},
                                            std::pair{Qt::Key_Up, true}, std::pair{Qt::Key_End, true}}) {
                const std::string pressed = name + " " + QKeySequence(key).toString().toStdString();
                list->selectionModel()->clear();
                list->setFocus(Qt::TabFocusReason);
                QTest::keyClick(list, key);
                const QModelIndex current = list->currentIndex();
                if (!current.isValid() || !list->selectionModel()->isSelected(current) || !IsEndRow(*list, current, last))
                    faults.push_back(pressed + ": row " + std::to_string(current.row()) +
                                     (list->selectionModel()->isSelected(current) ? " chosen" : " current, not chosen"));
                for (QAbstractButton* button : buttons)
                    if (!button->isEnabled() && !IsGatedOff(button))
                        faults.push_back(pressed + ": " + button->objectName().toStdString() + " stayed off");
            }
        }
    });
    ExpectNoFaults(faults, walkFaults);
    // The lists with rows on the pages and their dialogs: some forty.
    EXPECT_GE(lists, 30);
}

bool AddsARow(const QAbstractButton& button)
{
    const QString caption = button.text().remove('&');
    return caption == "Add" || caption == "Add..." || caption == "Save" || caption == "Save...";
}

// What a list shows: each top-level row's columns.
std::vector<std::vector<QString>> Contents(const QAbstractItemView& list)
{
    const QAbstractItemModel* model = list.model();
    std::vector<std::vector<QString>> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < model->columnCount(); ++column)
            rows.back().push_back(model->index(row, column).data().toString());
    }
    return rows;
}

std::vector<std::vector<std::vector<QString>>> ContentsOf(const std::vector<QAbstractItemView*>& lists)
{
    std::vector<std::vector<std::vector<QString>>> contents;
    for (const QAbstractItemView* list : lists)
        contents.push_back(Contents(*list));
    return contents;
}

// An Add or Save beside a list is enabled only while it has a row to add or
// change: clicked, it asks for one (a dialog), says why it cannot (a
// message) or changes the rows of a list of the form. Checked as the form
// opens and with the first row of each list beside it chosen, which fills
// the fields a row is entered in, where a form has them.
TEST_F(RowButtons, AnAddOrSaveThatWouldAddOrChangeNoRowIsDisabled)
{
    StartOnCorpusFile("unix-2.0.conf");
    int tried = 0;
    CheckEveryButtonBesideAList(AddsARow, [&](QAbstractButton& button, const std::vector<QAbstractItemView*>& lists,
                                              const std::string& name) {
        const auto clickIfEnabled = [&](const std::string& when) {
            if (!button.isEnabled())
                return;
            ++tried;
            // A row may go to a list of the form that is not beside it.
            std::vector<QAbstractItemView*> all;
            for (QAbstractItemView* list : button.window()->findChildren<QAbstractItemView*>())
                if (list->window() == button.window() && list->model())
                    all.push_back(list);
            const std::vector<std::vector<std::vector<QString>>> before = ContentsOf(all);
            const std::size_t said = messages.size();
            bool stayedOpen = false;
            if (ClickForDialog(button, [](QDialog&) {}, stayedOpen) || messages.size() > said)
                return;
            if (ContentsOf(all) != before)
                return;
            faults.push_back(name + ": enabled " + when + ", adds or changes no row");
        };
        clickIfEnabled("as the form opens");
        for (QAbstractItemView* list : ShowingRows(lists)) {
            ChooseRow(*list, 0);
            clickIfEnabled("with the first row of " + list->objectName().toStdString() + " chosen");
        }
    });
    ExpectNoFaults(faults, walkFaults);
    EXPECT_GE(checked.size(), 20u);
    EXPECT_GE(tried, 20);
}

// The button Return presses in the form's window now: the push button with
// the focus, which a dialog's Return goes to, else the default one.
QPushButton* ReturnPresses(const QWidget& inForm)
{
    if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        focused && focused->window() == inForm.window() && (focused->autoDefault() || focused->isDefault()))
        return focused;
    for (QPushButton* button : inForm.window()->findChildren<QPushButton*>())
        if (button->isDefault() && button->isVisible())
            return button;
    return nullptr;
}

// Types a character at the end of the first text box shown beside the
// button that takes it, as a user changing the row the fields show would.
void TypeIntoAFieldBeside(const QAbstractButton& button)
{
    for (QLineEdit* box : button.parentWidget()->findChildren<QLineEdit*>())
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly() && !qobject_cast<QComboBox*>(box->parentWidget())) {
            box->setFocus(Qt::MouseFocusReason);
            box->end(false);
            QTest::keyClicks(box, "2");
            return;
        }
}

// A Save that takes its row from the form's fields ends that row's
// editing: no row it left as it was stays chosen, so Remove has nothing to
// act on but a row just saved, and what Return presses next edits, removes
// or moves no row. Tried on every form, with the first row of each list beside the
// Save chosen (which fills the fields where the form has them) and a field
// typed into, the focus on the Save as a click or Tab leaves it; a Save
// that asks for its row in a dialog is left to the dialog.
TEST_F(RowButtons, ASaveFromTheFieldsLeavesNoRowChosenAndReturnActsOnNone)
{
    StartOnCorpusFile("unix-2.0.conf");
    int saved = 0;
    CheckEveryButtonBesideAList(AddsARow, [&](QAbstractButton& button, const std::vector<QAbstractItemView*>& lists,
                                              const std::string& name) {
        for (QAbstractItemView* list : ShowingRows(lists)) {
            ChooseRow(*list, 0);
            if (!button.isEnabled())
                TypeIntoAFieldBeside(button);
            if (!button.isEnabled())
                continue;
            const std::vector<std::vector<std::vector<QString>>> before = ContentsOf(lists);
            button.setFocus(Qt::TabFocusReason);
            bool stayedOpen = false;
            if (ClickForDialog(button, [](QDialog&) {}, stayedOpen))
                continue;
            const std::vector<std::vector<std::vector<QString>>> after = ContentsOf(lists);
            if (after == before)
                continue;
            ++saved;
            // A row the Save added or changed may stand chosen; one it left
            // as it was may not.
            for (std::size_t i = 0; i < lists.size(); ++i)
                for (const QModelIndex& chosen : lists[i]->selectionModel()->selectedRows()) {
                    const std::vector<QString>& row = after[i][static_cast<std::size_t>(chosen.row())];
                    if (after[i] != before[i] && std::find(before[i].begin(), before[i].end(), row) != before[i].end())
                        faults.push_back(name + ": the row " + row[0].toStdString() + " of " +
                                         lists[i]->objectName().toStdString() + " stays chosen after the Save");
                }
            if (const QPushButton* pressed = ReturnPresses(button); pressed && ActsOnARow(*pressed))
                faults.push_back(name + ": Return presses " + pressed->objectName().toStdString() + " after the Save");
        }
    });
    ExpectNoFaults(faults, walkFaults);
    // Custom Log's two lists among them.
    EXPECT_GE(saved, 2);
}

bool ClearsFields(const QAbstractButton& button)
{
    const QString caption = button.text().remove('&');
    return caption == "Clear" || caption == "Clear...";
}

// Whether a text box or drop-down list shown beside the button holds a text.
bool AFieldBesideHoldsText(const QAbstractButton& button)
{
    for (const QLineEdit* box : button.parentWidget()->findChildren<QLineEdit*>())
        if (box->isVisible() && !box->text().isEmpty())
            return true;
    return false;
}

// A Clear beside the fields a row is entered in waits for something to
// clear: disabled while they are empty (as the form opens), enabled once a
// row chosen fills them.
TEST_F(RowButtons, AClearWaitsForSomethingToClear)
{
    StartOnCorpusFile("unix-2.0.conf");
    int filled = 0;
    CheckEveryButtonBesideAList(ClearsFields, [&](QAbstractButton& button, const std::vector<QAbstractItemView*>& lists,
                                                  const std::string& name) {
        if (!AFieldBesideHoldsText(button) && button.isEnabled())
            faults.push_back(name + ": enabled on empty fields");
        for (QAbstractItemView* list : ShowingRows(lists)) {
            ChooseRow(*list, 0);
            if (!AFieldBesideHoldsText(button))
                continue;
            ++filled;
            if (!button.isEnabled())
                faults.push_back(name + ": disabled on the fields the first row of " + list->objectName().toStdString() +
                                 " filled");
        }
    });
    ExpectNoFaults(faults, walkFaults);
    // Custom Log's two.
    EXPECT_GE(checked.size(), 2u);
    EXPECT_GE(filled, 2);
}

// Values that Apache reads otherwise than they stand written, one in each
// list whose rows an Edit box shows: quotes, escaped quotes, a backslash
// before the closing quote, single quotes.
const std::string kQuotedValues = R"(ServerRoot "C:/Program Files/Apache Group/Apache2"
LoadModule env_module modules/mod_env.so
LoadModule headers_module modules/mod_headers.so
LoadModule alias_module modules/mod_alias.so
LoadModule autoindex_module modules/mod_autoindex.so
LoadModule actions_module modules/mod_actions.so
LoadModule expires_module modules/mod_expires.so
LoadModule mime_module modules/mod_mime.so
LoadModule isapi_module modules/mod_isapi.so
LoadModule dir_module modules/mod_dir.so
LoadModule setenvif_module modules/mod_setenvif.so
LoadModule log_config_module modules/mod_log_config.so
SetEnv X "x \"y\" z"
SetEnv W "C:\web\\"
SetEnv Q "'single'"
Header set X-A "a b" env=c
Header set X-B "say \"hi\""
RequestHeader set X-C "v w"
Alias /icons/ "C:/Program Files/Apache Group/Apache2/icons/"
ScriptAlias "/cgi bin/" "C:/Program Files/cgi bin/"
AddIcon "/icons/a b.gif" .ab
Action text/x-x "/cgi-bin/a b.cgi"
Script PUT "/cgi-bin/put it.cgi"
ExpiresActive On
ExpiresByType text/html "access plus 1 day"
DirectoryIndex "index page.html"
ISAPICacheFile "C:/Program Files/cache.dll"
ErrorDocument 404 "Sorry, it's \"gone\" for now"
ErrorDocument 401 "Unauthorised"
ErrorDocument 403 "Forbidden here
ErrorDocument 410 'Gone for good'
)";

// What a text reads as, word by word, joined by single blanks.
std::string ReadWordByWord(const std::string& text)
{
    return JoinWords(WordsRead(text));
}

// A column's text as the list shows it: through the column's own delegate
// where it has one.
std::string Shown(const QAbstractItemView& list, const QModelIndex& index)
{
    const QVariant data = index.data(Qt::DisplayRole);
    if (const auto* delegate = qobject_cast<const QStyledItemDelegate*>(list.itemDelegateForColumn(index.column())))
        return delegate->displayText(data, QLocale()).toStdString();
    return data.toString().toStdString();
}

// What a dialog's boxes show.
std::vector<std::string> BoxTexts(const QDialog& dialog)
{
    std::vector<std::string> texts;
    for (const QLineEdit* box : dialog.findChildren<QLineEdit*>())
        texts.push_back(box->text().toStdString());
    for (const QComboBox* box : dialog.findChildren<QComboBox*>())
        texts.push_back(box->currentText().toStdString());
    return texts;
}

// A list shows each value as its Edit box shows it: where the box shows a
// stored parameter as Apache reads it, the list does not show its quotes and
// escapes. (A list whose box shows them too, as Custom Errors shows a
// message's quotes, agrees.)
TEST_F(RowButtons, AListShowsAValueAsItsEditBoxDoes)
{
    AddServer("quoted", kQuotedValues, "Windows", "2.0.49");
    Start();
    int compared = 0;
    const auto check = [&](QWidget& form, const std::string& where) {
        for (auto [button, list] : EditButtonsWithTheirList(form)) {
            if (!checked.insert(button).second)
                continue;
            ForEachRowChosen(*list, *button, [&, button = button, list = list](int row) {
                std::vector<std::string> boxes;
                bool stayedOpen = false;
                ClickForDialog(*button, [&](QDialog& entry) { boxes = BoxTexts(entry); }, stayedOpen);
                for (int column = 0; column < list->model()->columnCount(); ++column) {
                    const std::string listed = Shown(*list, list->model()->index(row, column));
                    const std::string read = ReadWordByWord(listed);
                    const auto boxShows = [&](const std::string& text) {
                        return std::find(boxes.begin(), boxes.end(), text) != boxes.end();
                    };
                    ++compared;
                    if (read != listed && !boxShows(listed) && boxShows(read))
                        faults.push_back(where + " " + list->objectName().toStdString() + " shows [" + listed +
                                         "] where its Edit box shows [" + read + "]");
                }
            });
        }
    };
    CheckEveryForm(check);
    ExpectNoFaults(faults, walkFaults);
    EXPECT_GE(compared, 20);
}

// The rows of a list as it shows them, each column as its delegate shows it.
std::vector<std::vector<std::string>> ShownRows(const QAbstractItemView& list)
{
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < list.model()->columnCount(); ++column)
            rows.back().push_back(Shown(list, list.model()->index(row, column)));
    }
    return rows;
}

// Clicks the Edit button; in the dialog that comes up each box shown is
// given the value as Apache reads what the box shows, as a user retyping it
// would, and OK is pressed. Answers the dialog's name when it stayed open
// (it is then cancelled), "" when it closed, "no dialog" when none came up.
std::string RetypeAndOk(QAbstractButton& button)
{
    std::string outcome = "no dialog";
    bool stayedOpen = false;
    ClickForDialog(
        button,
        [&](QDialog& dialog) {
            for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
                const std::string read = UnquotedParameter(box->text().toStdString());
                if (box->isVisibleTo(&dialog) && read != box->text().toStdString())
                    box->setText(QString::fromStdString(read));
            }
            auto* ok = dialog.findChild<QAbstractButton*>("cmdOk");
            if (ok)
                ok->click();
            outcome = !ok || dialog.isVisible() ? dialog.objectName().toStdString() + " stayed open after OK" : "";
        },
        stayedOpen);
    return outcome;
}

class RowsAfterApply : public RowButtons, public ::testing::WithParamInterface<const char*> {};

// A row shows the same text after its Edit box's OK and once the sheet is
// opened again: on every page of each node kind, each row of a list beside
// an Edit button is edited as a user retyping its values would, the sheet's
// OK pressed, and the reopened sheet's lists compared with what they showed.
TEST_P(RowsAfterApply, AnEditedRowShowsTheSameOnceTheSheetIsOpenedAgain)
{
    AddServer("quoted", kQuotedValues, "Windows", GetParam());
    Start();
    int edited = 0;
    // The rows each edited list of the sheet showed, by page and list.
    std::map<std::pair<int, std::string>, std::vector<std::vector<std::string>>> shown;
    VisitEveryPageOnce(
        [&](PropertySheetWindow& sheet, int index, const SweepTarget& target, const std::string& name) {
            auto* page = dynamic_cast<QWidget*>(sheet.Page(index));
            if (!page)
                return;
            for (auto [button, list] : EditButtonsWithTheirList(*page)) {
                ForEachRowChosen(*list, *button, [&, button = button](int) {
                    if (const std::string outcome = RetypeAndOk(*button); !outcome.empty())
                        faults.push_back(target.label + " " + name + " " + button->objectName().toStdString() + ": " +
                                         outcome);
                    ++edited;
                });
                shown[{index, list->objectName().toStdString()}] = ShownRows(*list);
            }
        },
        [&](PropertySheetWindow& sheet, const SweepTarget& target, const std::vector<std::string>& pages) {
            if (shown.empty())
                return;
            const SweepStep ok = PressOk(sheet, target.label + ": sheet OK");
            EXPECT_TRUE(ok.faults.empty()) << ok.Report();
            std::string fault;
            ASSERT_TRUE(Select(target, fault)) << fault;
            PropertySheetWindow* again = OpenSheet();
            ASSERT_TRUE(again);
            LoadAllPages(*again);
            for (const auto& [at, rows] : shown) {
                auto* page = dynamic_cast<QWidget*>(again->Page(at.first));
                auto* list = page ? page->findChild<QAbstractItemView*>(QString::fromStdString(at.second)) : nullptr;
                if (!list || ShownRows(*list) != rows)
                    faults.push_back(target.label + " " + pages[static_cast<std::size_t>(at.first)] + " " +
                                     at.second + " shows once opened again " +
                                     (list ? ::testing::PrintToString(ShownRows(*list)) : "no list") +
                                     " where it showed " + ::testing::PrintToString(rows));
            }
            shown.clear();
            again->CancelSheet();
            Pump();
        });
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    // The Custom Errors rows among them.
    EXPECT_GE(edited, 4);
}

INSTANTIATE_TEST_SUITE_P(Apache, RowsAfterApply, ::testing::Values("2.0.49", "1.3.29"),
                         [](const auto& info) { return std::string(info.param[0] == '1' ? "Apache13" : "Apache20"); });

}  // namespace
}  // namespace corvale::test::row_buttons_test
