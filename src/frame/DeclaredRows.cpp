/*
 * Binds one list view or list box to the lines of one directive key. Load fills the rows from a
 * ValueStore's model. Save writes them back in place, and Remember then retags the rows with the
 * line numbers that save gave them. Each row's tag is the number of the line it was read from, or
 * NewRowTag, so saving can tell kept rows from new ones. Lines() builds the mapping from line to
 * row and back that reading and saving both use, shaped by RowSaving. WireButtons connects the
 * editing buttons and keeps Add and Clear enabled only while they would act.
 */
#include "frame/DeclaredRows.h"

#include "console/Guard.h"
#include "frame/ControlNames.h"
#include "frame/EditWatcher.h"
#include "frame/SelectedRowButtons.h"
#include "frame/TextBytes.h"
#include "model/Directive.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace corvale {

namespace {

// At least one column, so a tree that reports zero columns is read as a single-column list.
int TreeColumns(const QTreeWidget* list)
{
    return std::max(1, list->columnCount());
}

// A line's parameters as the columns of one row: the last column takes the
// rest of the line.
ListViewRow RowOfLine(const Directive& line, int columns)
{
    // With one column the whole parameter text is the row's text and there are no sub-items.
    if (columns <= 1)
        return ListViewRow{line.GetParamList(), {}};
    // Columns follow parameters from 1 on. Example: with 3 columns, "a b c d" gives text "a", then
    // sub-items "b" and "c d", the last column taking parameter 3 onward.
    ListViewRow row{line.GetParam(1), {}};
    for (int column = 2; column < columns; ++column)
        row.subItems.push_back(line.GetParam(static_cast<std::int16_t>(column)));
    row.subItems.push_back(line.GetParamListFrom(static_cast<std::int16_t>(columns)));
    return row;
}

// A line that gives a value to names: the names (every one) in the first
// column, the value in the last.
ListViewRow RowOfValueLine(const Directive& line, int columns)
{
    if (columns <= 1)
        return ListViewRow{line.GetParamList(), {}};
    // The names are parameter 2 onward and the value is parameter 1; any middle columns stay
    // empty. Example: "text/html .html .htm" in 2 columns gives text ".html .htm" and sub-item
    // "text/html".
    ListViewRow row{line.GetParamListFrom(2), std::vector<std::string>(static_cast<std::size_t>(columns - 1))};
    row.subItems.back() = line.GetParam(1);
    return row;
}

// Depth-first: true as soon as any descendant at any level is checked or partly checked.
bool AnyTicked(const QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->checkState(0) != Qt::Unchecked || AnyTicked(item->child(i)))
            return true;
    return false;
}

// Whether a field holds something: a text (a text box, a drop-down list) or
// a tick (a tree of choices).
bool HoldsSomething(const QWidget* field)
{
    // Any other kind of widget counts as empty, so it never enables Clear.
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return !edit->text().isEmpty();
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return !combo->currentText().isEmpty();
    if (const auto* tree = qobject_cast<const QTreeWidget*>(field))
        return AnyTicked(tree->invisibleRootItem());
    return false;
}

// Splits with ForEachConfigWord, so two values that differ only in spacing give equal word lists.
std::vector<std::string> SplitParams(const std::string& params)
{
    std::vector<std::string> words;
    ForEachConfigWord(params, [&](std::string_view word) { words.emplace_back(word); });
    return words;
}

}  // namespace

void ShowParametersAsApacheReads(QTreeWidget* list, RowSaving saving)
{
    // A delegate of the list's own (an editor that checks what is typed)
    // paints as it means to.
    const QAbstractItemDelegate* own = list->itemDelegate();
    // Compares dynamic types: only a plain QStyledItemDelegate on the whole list is replaced
    // column by column, and any subclass makes the function return with nothing changed.
    if (own && typeid(*own) != typeid(QStyledItemDelegate))
        return;
    const int columns = TreeColumns(list);
    for (int column = 0; column < columns; ++column) {
        // A column that already has a delegate of its own keeps it.
        if (list->itemDelegateForColumn(column))
            continue;
        // Words are shown for the names column of NamesThenValue when there are several columns,
        // and for the single column of LinePerRow, which holds the whole line. Example:
        // NamesThenValue with 2 columns gives column 0 WordsListed and column 1 ValueListed;
        // OneLine always gets ValueListed.
        const bool words = (saving == RowSaving::NamesThenValue && column == 0 && columns > 1) ||
                           (saving == RowSaving::LinePerRow && columns == 1);
        ShowColumnAs(list, column, words ? &WordsListed : &ValueListed);
    }
}

DeclaredRows::DeclaredRows(QWidget* list, std::string key, RowSaving saving, RowEditing editing)
    : m_list(list), m_key(std::move(key)), m_saving(saving), m_editing(std::move(editing))
{
}

void DeclaredRows::StoreWhileChecked(QAbstractButton* box)
{
    m_switch = box;
}

QAbstractButton* DeclaredRows::Switch() const
{
    return m_switch;
}

void DeclaredRows::WireButtons(QObject* context)
{
    const RowEditing& editing = m_editing;
    NameListArrows(editing.up, editing.down);
    auto* tree = qobject_cast<QTreeWidget*>(m_list);
    auto* box = qobject_cast<QListWidget*>(m_list);
    // Null buttons are skipped, so any of them may be absent. Each click runs inside GuardCall.
    auto connectButton = [&](QAbstractButton* button, std::function<void()> action) {
        if (button)
            QObject::connect(button, &QAbstractButton::clicked, context, [action = std::move(action)] {
                GuardCall("list button", [&] { action(); });
            });
    };
    // The fields a row is entered in must hold its values: a misquoted text
    // is refused in an entry's words, which do not ask to leave it empty.
    RowEntry entry;
    // The wrapper turns a MisquotedValue thrown by the entry into a warning box and a refused
    // entry (false), so the exception does not reach the click's GuardCall.
    if (editing.entry)
        entry = [enter = editing.entry](ListViewRow& row) {
            try {
                return enter(row);
            } catch (const MisquotedValue& refused) {
                ShowMessage(refused.InAnEntry(), "Corvale", MsgButtons::Ok, MsgIcon::Warning);
                return false;
            }
        };
    // QPointer copies: a field destroyed before a click reads as null instead of dangling.
    std::vector<QPointer<QWidget>> fields(editing.fields.begin(), editing.fields.end());
    connectButton(editing.add, [tree, box, entry, fields, add = QPointer<QAbstractButton>(editing.add),
                                select = editing.selectAdded, focus = editing.focusAdded] {
        ListViewRow row;
        // Taken before the entry runs, so it reflects the click itself and not wherever the entry
        // leaves the focus.
        const bool onAdd = add && add->hasFocus();
        const bool added = entry && entry(row);
        // With staging fields, the selection and current index are cleared even when the entry
        // refused, so no row stays selected after Add.
        if (!fields.empty()) {
            // Whatever the fields made of the rows, the row they showed is
            // done with.
            if (auto* list = tree ? static_cast<QAbstractItemView*>(tree) : box) {
                list->clearSelection();
                list->setCurrentIndex({});
            }
            if (onAdd && fields.front())
                fields.front()->setFocus(Qt::OtherFocusReason);
        }
        if (!added)
            return;
        if (tree) {
            QTreeWidgetItem* added = AddListRow(tree, row);
            if (select)
                SelectRow(tree, added);
            if (focus)
                tree->setFocus();
        } else if (box) {
            QListWidgetItem* added = AddListRow(box, row.text);
            if (select)
                SelectRow(box, added);
            if (focus)
                box->setFocus();
        }
    });
    // Edit acts on the first selected row only. The entry gets that row filled in, and the row is
    // replaced only when the entry returns true.
    connectButton(editing.edit, [tree, box, entry] {
        if (!entry)
            return;
        if (tree) {
            const auto selected = tree->selectedItems();
            if (selected.isEmpty())
                return;
            ListViewRow row = RowOf(selected.front());
            if (entry(row))
                SetRow(selected.front(), row);
        } else if (box) {
            const auto selected = box->selectedItems();
            if (selected.isEmpty())
                return;
            ListViewRow row{ItemText(selected.front()), {}};
            if (entry(row))
                SetItemText(selected.front(), row.text);
        }
    });
    connectButton(editing.remove, [tree, box, selectNext = editing.selectAfterRemove, removed = editing.removed] {
        // The top-level row count before and after Remove, so `removed` runs only when a row
        // actually went.
        auto rows = [tree, box] { return tree ? tree->topLevelItemCount() : box ? box->count() : 0; };
        const int before = rows();
        // Without selectAfterRemove, only the current item is deleted, and only if it is selected.
        // Deleting the item takes it out of the tree, and afterwards no row is current or
        // selected.
        if (tree && !selectNext) {
            QTreeWidgetItem* row = tree->currentItem();
            if (!row || !row->isSelected())
                return;
            delete row;
            tree->setCurrentItem(nullptr);
            tree->clearSelection();
        } else if (tree) {
            RemoveSelectedListRow(tree);
        } else if (box) {
            RemoveSelectedListRow(box);
        }
        if (removed && rows() < before)
            removed();
    });
    for (auto [button, direction] : {std::pair{editing.up, MoveDirection::Up}, std::pair{editing.down, MoveDirection::Down}})
        connectButton(button, [tree, box, direction = direction] {
            if (tree)
                MoveListRow(tree, direction, true);
            else if (box)
                MoveListRow(box, direction, true);
        });
    EnableWithSelectedRow({editing.edit, editing.remove, editing.up, editing.down},
                          {qobject_cast<QAbstractItemView*>(m_list.data())});
    // From here on, typing in a staging field is not counted as an edit of the page.
    for (QWidget* field : editing.fields)
        if (field)
            EditWatcher::Ignore(field);
    // Add follows the fields only when a `changes` test was given.
    const bool followsAdd = editing.add && editing.changes;
    if (followsAdd || editing.clear) {
        // Add and Clear follow the fields (a tick in a tree of choices is a
        // change of its rows' data) and, for Add, the rows.
        m_entryFollower = std::make_unique<QObject>();
        // follow holds only QPointers and copies, so a button destroyed before a change signal is
        // skipped.
        auto follow = [add = QPointer<QAbstractButton>(followsAdd ? editing.add : nullptr), changes = editing.changes,
                       clear = QPointer<QAbstractButton>(editing.clear), fields] {
            GuardCall("entry fields", [&] {
                if (add)
                    EnableWhileActing(add, changes());
                const auto holds = [](const QPointer<QWidget>& field) { return field && HoldsSomething(field); };
                if (clear)
                    EnableWhileActing(clear, std::any_of(fields.begin(), fields.end(), holds));
            });
        };
        for (QWidget* field : editing.fields)
            if (field)
                OnValueChange(field, m_entryFollower.get(), follow);
        // The list is followed too, since whether Add would change a row depends on the rows.
        OnValueChange(m_list, m_entryFollower.get(), follow);
        // Run once now, so both buttons start in the right state before any change arrives.
        follow();
    }
}

std::vector<TaggedRow> DeclaredRows::Tagged() const
{
    std::vector<TaggedRow> rows;
    // A tag that does not read as a number, such as an unset QVariant, becomes NewRowTag.
    auto tagOf = [](const QVariant& tag) {
        bool isNumber = false;
        const std::int32_t number = tag.toInt(&isNumber);
        return isNumber ? number : NewRowTag;
    };
    if (auto* tree = qobject_cast<QTreeWidget*>(m_list)) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = tree->topLevelItem(i);
            rows.push_back(TaggedRow{RowOf(item), tagOf(RowTag(item)), RowReadFrom(item)});
        }
    } else if (auto* box = qobject_cast<QListWidget*>(m_list)) {
        for (int i = 0; i < box->count(); ++i) {
            const QListWidgetItem* item = box->item(i);
            rows.push_back(TaggedRow{ListViewRow{ItemText(item), {}}, tagOf(RowTag(item)), RowReadFrom(item)});
        }
    }
    return rows;
}

void DeclaredRows::SetTags(const std::vector<std::int32_t>& numbers)
{
    auto* tree = qobject_cast<QTreeWidget*>(m_list);
    auto* box = qobject_cast<QListWidget*>(m_list);
    const int count = tree ? tree->topLevelItemCount() : box ? box->count() : 0;
    // When the row count differs from the numbers (rows added or removed since the save), nothing
    // is retagged, because positions no longer match lines.
    if (static_cast<std::size_t>(count) != numbers.size())
        return;
    for (int i = 0; i < count; ++i) {
        const std::int32_t number = numbers[static_cast<std::size_t>(i)];
        if (tree)
            SetRowTag(tree->topLevelItem(i), number);
        else
            SetRowTag(box->item(i), number);
    }
}

RowLines DeclaredRows::Lines() const
{
    // A RowLines given by ReadLinesAs is used whole; m_key and m_place are not applied to it.
    if (m_lines)
        return *m_lines;
    auto* tree = qobject_cast<QTreeWidget*>(m_list);
    // A list box always counts as one column.
    const int columns = tree ? TreeColumns(tree) : 1;
    const bool valueFirst = m_saving == RowSaving::NamesThenValue;
    RowLines lines;
    lines.key = m_key;
    lines.rowOf = [columns, valueFirst](const Directive& line) -> std::optional<ListViewRow> {
        // A line with an empty first parameter makes no row.
        if (line.GetParam(1).empty())
            return std::nullopt;
        return valueFirst ? RowOfValueLine(line, columns) : RowOfLine(line, columns);
    };
    lines.paramsOf = [valueFirst](const ListViewRow& row) {
        std::vector<std::string> columns{row.text};
        columns.insert(columns.end(), row.subItems.begin(), row.subItems.end());
        // Rotating the last column to the front undoes RowOfValueLine. Example: text ".html .htm"
        // with sub-item "text/html" becomes {"text/html", ".html .htm"}, written value first.
        if (valueFirst && columns.size() > 1)
            std::rotate(columns.begin(), columns.end() - 1, columns.end());
        return JoinWords(columns);
    };
    lines.place = m_place;
    return lines;
}

void DeclaredRows::Load(const ValueStore& store)
{
    auto* tree = qobject_cast<QTreeWidget*>(m_list);
    auto* box = qobject_cast<QListWidget*>(m_list);
    // Both kinds are cleared, so a reload never appends to old rows.
    if (tree)
        tree->clear();
    if (box)
        box->clear();
    const ConfigFile* model = store.Model();
    if (model) {
        auto add = [&](const ListViewRow& row, std::int32_t number) {
            if (tree)
                AddListRow(tree, row, number);
            else if (box)
                SetRowTag(AddListRow(box, row.text), number);
        };
        // Every line-per-row kind reads through Lines(), each row tagged with its line's number.
        if (m_saving != RowSaving::OneLine) {
            for (const TaggedRow& tagged : ReadRowLines(*model, store.ScopeNo(), Lines()))
                add(tagged.row, tagged.lineNo);
        } else {
            // OneLine reads only the first matching line. Each of its words becomes a row tagged
            // with that line's number.
            const std::vector<Directive*> lines = model->GetAllMatchingSubDirectives(m_key, store.ScopeNo());
            if (!lines.empty())
                for (const std::string& word : SplitParams(lines.front()->GetParamList()))
                    add(ListViewRow{word, {}}, lines.front()->DirectiveNo());
        }
    }
    // Numbers left by a save that was never remembered no longer match the rebuilt rows, so they
    // are dropped.
    m_written.reset();
}

Result DeclaredRows::Save(ValueStore& store)
{
    // Reset first, so a save that ends early leaves Remember nothing to apply.
    m_written.reset();
    ConfigFile* model = store.Model();
    if (!model)
        return Result::Done();
    std::vector<TaggedRow> rows = Tagged();
    // Stored when there is no switch (or its box is gone), or when the box is ticked.
    const bool stored = !m_switch || m_switch->isChecked();
    if (m_saving == RowSaving::OneLine) {
        std::vector<std::string> texts;
        // Unticked, no texts are collected, so the value is empty.
        if (stored)
            for (const TaggedRow& tagged : rows) {
                std::vector<std::string> columns{tagged.row.text};
                columns.insert(columns.end(), tagged.row.subItems.begin(), tagged.row.subItems.end());
                texts.push_back(JoinWords(columns));
            }
        const std::string value = JoinListViewItems(texts);
        // Against the words the file holds now, whatever their spacing.
        if (SplitParams(value) == SplitParams(store.Read(m_key).value_or("")))
            return Result::Done();
        if (HoldsControlCharacter(value)) {
            // The words the line holds keep their bytes, whatever they hold:
            // the line takes the value when only they hold a control
            // character; a word added or changed that holds one is refused.
            Directive* own = model->FindOwnSubDirective(m_key, store.ScopeNo());
            // The control-character value is set only on the scope's own line. When there is no
            // such line or SetParamList refuses it, the value goes to RefuseControlCharacter.
            // Either way nothing goes through store.Write.
            if (!own || !own->SetParamList(value))
                RefuseControlCharacter(value);
            return Result::Done();
        }
        return store.Write(m_key, value);
    }
    const RowLines lines = Lines();
    // Unticked, the save works on no rows, so the rows' lines leave the file while the list keeps
    // its rows.
    if (!stored)
        rows.clear();
    // Against the lines the file holds now.
    if (RowsWriteWhatIsStored(lines, rows, ReadRowLines(*model, store.ScopeNo(), lines)))
        return Result::Done();
    const bool saved = SaveRowLines(*model, store.ScopeNo(), lines, rows);
    std::vector<std::int32_t> numbers;
    // The numbers are read from `rows` after SaveRowLines has run on them. When unticked, every
    // row gets NewRowTag, since its line is gone. The count comes from Tagged() because `rows` was
    // cleared.
    if (stored)
        for (const TaggedRow& tagged : rows)
            numbers.push_back(tagged.lineNo);
    else
        numbers.assign(static_cast<std::size_t>(Tagged().size()), NewRowTag);
    m_written = std::move(numbers);
    // The numbers are kept even when a line failed, for Remember after a successful file write.
    return saved ? Result::Done() : LineNotWritten(m_key);
}

void DeclaredRows::Remember()
{
    if (m_written)
        SetTags(*m_written);
    // Cleared after use, so a second Remember without a new save does nothing.
    m_written.reset();
}

}  // namespace corvale
