#include "frame/ListRows.h"

#include "frame/TextBytes.h"
#include "model/Directive.h"
#include "model/ModelErrors.h"
#include "model/ModulePresence.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace corvale {

namespace {

constexpr int kTagRole = Qt::UserRole;
// The line a row's texts were read from: it moves with them (RowReadFrom).
constexpr int kReadFromRole = Qt::UserRole + 1;

// The line's number a tag holds; NewRowTag for a tag that names no line.
std::int32_t LineNumberOf(const QVariant& value)
{
    bool isNumber = false;
    const std::int32_t number = value.toInt(&isNumber);
    return isNumber && number >= 1 ? number : NewRowTag;
}

// A row tagged with a line's number was read from that line.
QVariant ReadFromOfTag(const QVariant& tag)
{
    const std::int32_t number = LineNumberOf(tag);
    return number >= 1 ? QVariant(number) : QVariant();
}

int ColumnsOf(const QTreeWidgetItem* item)
{
    const QTreeWidget* list = item->treeWidget();
    return std::max(item->columnCount(), list ? list->columnCount() : 1);
}

void ShowSelected(QTreeWidget* list, QTreeWidgetItem* item)
{
    list->clearSelection();
    list->setCurrentItem(item);
    item->setSelected(true);
}

void ShowSelected(QListWidget* list, QListWidgetItem* item)
{
    list->clearSelection();
    list->setCurrentItem(item);
    item->setSelected(true);
}

// Paints a column's texts in another form than the one they are kept in.
class ShownColumnDelegate : public QStyledItemDelegate {
public:
    ShownColumnDelegate(QObject* parent, std::function<std::string(const std::string&)> shown)
        : QStyledItemDelegate(parent), m_shown(std::move(shown))
    {
    }

    QString displayText(const QVariant& value, const QLocale&) const override
    {
        return BytesToText(m_shown(TextToBytes(value.toString())));
    }

private:
    std::function<std::string(const std::string&)> m_shown;
};

QTreeWidgetItem* SelectedRow(const QTreeWidget* list)
{
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

QListWidgetItem* SelectedRow(const QListWidget* list)
{
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

}  // namespace

ListViewRow RowOf(const QTreeWidgetItem* item)
{
    ListViewRow row;
    row.text = ItemText(item, 0);
    const int columns = ColumnsOf(item);
    for (int column = 1; column < columns; ++column)
        row.subItems.push_back(ItemText(item, column));
    return row;
}

std::vector<ListViewRow> RowsOf(const QTreeWidget* list)
{
    std::vector<ListViewRow> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back(RowOf(list->topLevelItem(i)));
    return rows;
}

std::vector<std::string> RowTextsOf(const QTreeWidget* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.push_back(ItemText(list->topLevelItem(i), 0));
    return texts;
}

void SetRow(QTreeWidgetItem* item, const ListViewRow& row)
{
    SetItemText(item, 0, row.text);
    const int columns = std::max(ColumnsOf(item), static_cast<int>(row.subItems.size()) + 1);
    for (int column = 1; column < columns; ++column) {
        const std::size_t at = static_cast<std::size_t>(column - 1);
        SetItemText(item, column, at < row.subItems.size() ? row.subItems[at] : std::string());
    }
}

QTreeWidgetItem* AddListRow(QTreeWidget* list, const ListViewRow& row, const QVariant& tag)
{
    auto* item = new QTreeWidgetItem;
    SetRow(item, row);
    SetRowTag(item, tag);
    list->addTopLevelItem(item);
    return item;
}

void FillRows(QTreeWidget* list, const std::vector<ListViewRow>& rows, const QVariant& tag)
{
    list->clear();
    for (const ListViewRow& row : rows)
        AddListRow(list, row, tag);
}

QVariant RowTag(const QTreeWidgetItem* item)
{
    return item->data(0, kTagRole);
}

void SetRowTag(QTreeWidgetItem* item, const QVariant& tag)
{
    item->setData(0, kTagRole, tag);
    item->setData(0, kReadFromRole, ReadFromOfTag(tag));
}

std::int32_t RowReadFrom(const QTreeWidgetItem* item)
{
    return LineNumberOf(item->data(0, kReadFromRole));
}

void ShowColumnAs(QTreeWidget* list, int column, std::function<std::string(const std::string&)> shown)
{
    QAbstractItemDelegate* before = list->itemDelegateForColumn(column);
    list->setItemDelegateForColumn(column, new ShownColumnDelegate(list, std::move(shown)));
    // The form's own choice replaces the frame's.
    if (dynamic_cast<ShownColumnDelegate*>(before))
        delete before;
}

std::vector<ListRow> ListRowsOf(const QListWidget* list)
{
    std::vector<ListRow> rows;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        rows.push_back(ListRow{ItemText(item), item->isSelected()});
    }
    return rows;
}

QListWidgetItem* AddListRow(QListWidget* list, const std::string& text)
{
    auto* item = new QListWidgetItem;
    SetItemText(item, text);
    list->addItem(item);
    return item;
}

void FillRows(QListWidget* list, const std::vector<std::string>& texts)
{
    list->clear();
    for (const std::string& text : texts)
        AddListRow(list, text);
}

QVariant RowTag(const QListWidgetItem* item)
{
    return item->data(kTagRole);
}

void SetRowTag(QListWidgetItem* item, const QVariant& tag)
{
    item->setData(kTagRole, tag);
    item->setData(kReadFromRole, ReadFromOfTag(tag));
}

std::int32_t RowReadFrom(const QListWidgetItem* item)
{
    return LineNumberOf(item->data(kReadFromRole));
}

namespace {

std::optional<ListViewRow> ListedRow(const RowLines& lines, const Directive& line)
{
    if (lines.rowOf)
        return lines.rowOf(line);
    if (line.GetParamList().empty())
        return std::nullopt;
    return ListViewRow{line.GetParamList(), {}};
}

std::string ParamsOf(const RowLines& lines, const ListViewRow& row)
{
    return lines.paramsOf ? lines.paramsOf(row) : row.text;
}

// The directive a row's line is of: the list's key, or for a list of several
// directives the row's first column.
std::string NameOf(const RowLines& lines, const ListViewRow& row)
{
    return lines.key.empty() ? Trim(row.text) : lines.key;
}

// The scope's live lines the list may show: those of its key, or for a list
// of several directives every directive line standing in the scope.
std::vector<Directive*> CandidateLines(const ConfigFile& model, std::int32_t scopeNo, const RowLines& lines)
{
    if (!lines.key.empty())
        return model.GetAllMatchingSubDirectives(lines.key, scopeNo);
    std::vector<Directive*> found;
    for (int i = 1; i <= model.GetDirectiveCount(); ++i) {
        Directive* line = model.GetDirective(static_cast<std::int16_t>(i));
        if (line && line->GetType() == DirTypeDirective && line->ParentDirective() &&
            line->ParentDirective()->DirectiveNo() == scopeNo)
            found.push_back(line);
    }
    return found;
}

// The scope's lines the list shows, each with its row, in file order; a line
// of its directive that it does not show is none of its business.
std::vector<std::pair<Directive*, ListViewRow>> ListedLines(const ConfigFile& model, std::int32_t scopeNo,
                                                            const RowLines& lines)
{
    std::vector<std::pair<Directive*, ListViewRow>> listed;
    for (Directive* line : CandidateLines(model, scopeNo, lines))
        if (std::optional<ListViewRow> row = ListedRow(lines, *line))
            listed.emplace_back(line, std::move(*row));
    return listed;
}

// Rows alike: the same texts, a missing column counting as empty.
bool SameRow(const ListViewRow& a, const ListViewRow& b)
{
    if (a.text != b.text)
        return false;
    const std::size_t columns = std::max(a.subItems.size(), b.subItems.size());
    for (std::size_t i = 0; i < columns; ++i) {
        const std::string& x = i < a.subItems.size() ? a.subItems[i] : std::string();
        const std::string& y = i < b.subItems.size() ? b.subItems[i] : std::string();
        if (x != y)
            return false;
    }
    return true;
}

bool RowHoldsControlCharacter(const ListViewRow& row)
{
    return HoldsControlCharacter(row.text) ||
           std::any_of(row.subItems.begin(), row.subItems.end(),
                       [](const std::string& column) { return HoldsControlCharacter(column); });
}

// A line the save may keep, change or remove, as it stood before the save:
// its row and its text, held apart from the line, which the save may change.
struct StoredLine {
    Directive* line;
    ListViewRow row;
    std::unique_ptr<Directive> text;
};

// What a save does with one row: its line keeps or takes the bytes of the
// line it was read from, or the row's parameters. A row with neither writes
// no line (its line, if any, goes).
struct RowWrite {
    // The line of the row's place; none: the row is written to a new line.
    Directive* line = nullptr;
    // The line the row was read from, when the row writes what it holds.
    const StoredLine* readFrom = nullptr;
    std::string params;
    std::string name;
};

// The parameters a row writes; nothing for one the rules of its words
// refuse (stored so: only a row written is refused for it).
std::optional<std::string> ParamsIfWritable(const RowLines& lines, const ListViewRow& row)
{
    try {
        return TrimWhiteSpace(ParamsOf(lines, row));
    } catch (const UnwritableValue&) {
        return std::nullopt;
    }
}

// What the save does with each row. A row as read from its line, or
// writing what that line writes, keeps the line's bytes wherever it now
// stands, whatever they hold, so that no stored row blocks another's edit;
// only a row that writes a text of its own (one added, or one whose values
// changed) is judged here.
std::vector<RowWrite> PlanRowWrites(const RowLines& lines, const std::vector<StoredLine>& stored,
                                    const std::vector<TaggedRow>& rows)
{
    std::unordered_map<std::int32_t, const StoredLine*> byNumber;
    for (const StoredLine& line : stored)
        byNumber.emplace(line.line->DirectiveNo(), &line);
    // A line stands for one row's place and gives its bytes to one row: of
    // rows naming the same line, the first has it and the others are
    // written as rows of their own.
    std::set<const StoredLine*> placed;
    std::set<const StoredLine*> given;
    const auto lineOf = [&byNumber](std::int32_t number, const std::string& name,
                                    const std::set<const StoredLine*>& taken) -> const StoredLine* {
        const auto found = byNumber.find(number);
        if (found == byNumber.end() || taken.count(found->second) ||
            !EqualsNoCase(found->second->line->GetDirectiveName(), name))
            return nullptr;
        return found->second;
    };
    std::vector<RowWrite> writes(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TaggedRow& tagged = rows[i];
        RowWrite& write = writes[i];
        write.name = NameOf(lines, tagged.row);
        const StoredLine* from = lineOf(tagged.readFrom, write.name, given);
        if (!from || !SameRow(from->row, tagged.row)) {
            write.params = TrimWhiteSpace(ParamsOf(lines, tagged.row));
            // A row emptied writes nothing: its line goes.
            if (write.params.empty() || write.name.empty())
                continue;
            // Written as its line holds it: the row keeps the line's bytes.
            if (from && ParamsIfWritable(lines, from->row) != write.params)
                from = nullptr;
        }
        if (from) {
            given.insert(from);
            write.readFrom = from;
        }
        // A row stands for the line of its place while it names the line's
        // directive.
        if (const StoredLine* own = lineOf(tagged.lineNo, write.name, placed)) {
            placed.insert(own);
            write.line = own->line;
        }
    }
    return writes;
}

// The scope's lines of every kind, in the order they are written.
std::vector<const Directive*> LinesInOrder(const ConfigFile& model, std::int32_t scopeNo)
{
    std::vector<const Directive*> order;
    for (int i = 1; i <= model.GetDirectiveCount(); ++i) {
        const Directive* line = model.GetDirective(static_cast<std::int16_t>(i));
        if (line && line->ParentDirective() && line->ParentDirective()->DirectiveNo() == scopeNo)
            order.push_back(line);
    }
    return order;
}

// The place in `order` of the line a new line of `name` follows, the row
// above's being at `above`: that line itself, unless lines loading modules
// come after it and it is of another directive, which tells nothing of
// where the new one's module is loaded: then the last of those lines, as
// Apache reads a module's directives only once it is loaded.
std::size_t LineAfterRowAbove(const std::vector<const Directive*>& order, std::size_t above,
                              const std::string& aboveName, const std::string& name)
{
    if (EqualsNoCase(aboveName, name) || IsModuleLoadingDirective(name))
        return above;
    std::size_t after = above;
    for (std::size_t i = above + 1; i < order.size(); ++i)
        if (order[i]->GetType() == DirTypeDirective && IsModuleLoadingDirective(order[i]->GetDirectiveName()))
            after = i;
    return after;
}

}  // namespace

std::vector<TaggedRow> ReadRowLines(const ConfigFile& model, std::int32_t scopeNo, const RowLines& lines)
{
    std::vector<TaggedRow> rows;
    for (auto& [line, row] : ListedLines(model, scopeNo, lines))
        rows.push_back(TaggedRow{std::move(row), line->DirectiveNo(), line->DirectiveNo()});
    return rows;
}

bool RowsWriteWhatIsStored(const RowLines& lines, const std::vector<TaggedRow>& rows,
                           const std::vector<TaggedRow>& stored)
{
    const auto alike = [](const TaggedRow& a, const TaggedRow& b) { return SameRow(a.row, b.row); };
    if (std::equal(rows.begin(), rows.end(), stored.begin(), stored.end(), alike))
        return true;
    // What each row would write (with its directive's name when the list
    // holds several), against what the file holds now.
    const auto written = [&lines](const std::vector<TaggedRow>& tagged) {
        std::vector<std::string> params;
        for (const TaggedRow& row : tagged)
            if (std::string value = TrimWhiteSpace(ParamsOf(lines, row.row)); !value.empty())
                params.push_back(lines.key.empty() ? Trim(row.row.text) + ' ' + value : std::move(value));
        return params;
    };
    try {
        return written(rows) == written(stored);
    } catch (const UnwritableValue&) {
        // A row the rules of its words refuse writes nothing alike; the
        // save judges it, if it is one the user wrote.
        return false;
    }
}

bool SaveRowLines(ConfigFile& model, std::int32_t scopeNo, const RowLines& lines, std::vector<TaggedRow>& rows)
{
    std::vector<StoredLine> stored;
    for (auto& [line, row] : ListedLines(model, scopeNo, lines))
        stored.push_back(StoredLine{line, std::move(row), line->CopyOfText()});
    const std::vector<RowWrite> writes = PlanRowWrites(lines, stored, rows);
    // Like the model's own edits: a value with a line break or another
    // control character is refused before anything changes, so no line is
    // split and Apply says why.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!writes[i].readFrom && !writes[i].params.empty() && RowHoldsControlCharacter(rows[i].row))
            throw ModelError(ErrValueRefused, kConfigFileSource, kTextValueLineBreak);
    std::set<const Directive*> kept;
    std::vector<const Directive*> order = LinesInOrder(model, scopeNo);
    // The place in `order` of the line of the row above, and its directive;
    // none above the first row written.
    std::optional<std::size_t> above;
    std::string aboveName;
    bool saved = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowWrite& write = writes[i];
        if (!write.readFrom && write.params.empty())
            continue;
        Directive* line = write.line;
        std::size_t at = 0;
        if (line) {
            // A line standing above the line of the row above cannot stay:
            // the row is written anew below it, so that the file holds the
            // rows in the order the list shows.
            const auto from = above ? order.begin() + static_cast<std::ptrdiff_t>(*above) + 1 : order.begin();
            const auto found = std::find(from, order.end(), line);
            if (found == order.end())
                line = nullptr;
            else
                at = static_cast<std::size_t>(found - order.begin());
        }
        if (!line) {
            LinePlace place;
            std::optional<std::size_t> after;
            if (above) {
                after = LineAfterRowAbove(order, *above, aboveName, write.name);
                place = LinePlace{LinePlace::Side::After, order[*after]->DirectiveNo()};
            } else if (lines.place) {
                place = lines.place(model, scopeNo);
            }
            // A row read from a line gets a line of its directive alone,
            // which then takes that line's text whole.
            const std::int32_t number =
                model.AddDirectiveNextTo(write.name, write.readFrom ? std::string() : write.params, scopeNo,
                                         place.side == LinePlace::Side::Model ? 0 : place.lineNo,
                                         place.side == LinePlace::Side::Before);
            line = number < 1 ? nullptr : model.FindDirective(number);
            if (!line) {
                saved = false;
                continue;
            }
            if (write.readFrom)
                line->ShareTextOf(*write.readFrom->text);
            // The row now stands for its line: a later Apply updates it in
            // place.
            rows[i].lineNo = number;
            if (after) {
                at = *after + 1;
                order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), line);
            } else {
                // Where the list's or the model's rule put it.
                order = LinesInOrder(model, scopeNo);
                at = static_cast<std::size_t>(std::find(order.begin(), order.end(), line) - order.begin());
            }
        } else if (!write.readFrom) {
            saved = line->SetParamList(write.params) && saved;
        } else if (write.readFrom->line != line) {
            line->ShareTextOf(*write.readFrom->text);
        }
        kept.insert(line);
        above = at;
        aboveName = line->GetDirectiveName();
    }
    for (const StoredLine& line : stored)
        if (!kept.count(line.line))
            saved = model.DeleteDirective(line.line->DirectiveNo()) && saved;
    return saved;
}

namespace {

// What the row operations need of each kind of list.
int RowCount(const QTreeWidget* list) { return list->topLevelItemCount(); }
int RowCount(const QListWidget* list) { return list->count(); }
QTreeWidgetItem* RowAt(const QTreeWidget* list, int index) { return list->topLevelItem(index); }
QListWidgetItem* RowAt(const QListWidget* list, int index) { return list->item(index); }
int IndexOf(const QTreeWidget* list, QTreeWidgetItem* item) { return list->indexOfTopLevelItem(item); }
int IndexOf(const QListWidget* list, QListWidgetItem* item) { return list->row(item); }
void DeleteRow(QTreeWidget* list, int index) { delete list->takeTopLevelItem(index); }
void DeleteRow(QListWidget* list, int index) { delete list->takeItem(index); }
// The texts and the line they were read from change places; the tags stay.
void SwapTexts(QTreeWidgetItem* a, QTreeWidgetItem* b)
{
    const ListViewRow first = RowOf(a);
    SetRow(a, RowOf(b));
    SetRow(b, first);
    const QVariant readFrom = a->data(0, kReadFromRole);
    a->setData(0, kReadFromRole, b->data(0, kReadFromRole));
    b->setData(0, kReadFromRole, readFrom);
}
void SwapTexts(QListWidgetItem* a, QListWidgetItem* b)
{
    const std::string first = ItemText(a);
    SetItemText(a, ItemText(b));
    SetItemText(b, first);
    const QVariant readFrom = a->data(kReadFromRole);
    a->setData(kReadFromRole, b->data(kReadFromRole));
    b->setData(kReadFromRole, readFrom);
}

template <class List>
void RemoveSelected(List* list, bool focus)
{
    if (RowCount(list) > 0) {
        if (auto* selected = SelectedRow(list))
            DeleteRow(list, IndexOf(list, selected));
        if (RowCount(list) > 0)
            ShowSelected(list, RowAt(list, 0));
    }
    if (focus)
        list->setFocus();
}

template <class List>
bool MoveSelected(List* list, MoveDirection direction, bool focusAtEnds)
{
    auto* selected = SelectedRow(list);
    if (!selected)
        return false;
    const int to = IndexOf(list, selected) + (direction == MoveDirection::Up ? -1 : 1);
    bool moved = false;
    if (to >= 0 && to < RowCount(list)) {
        auto* neighbour = RowAt(list, to);
        SwapTexts(selected, neighbour);
        ShowSelected(list, neighbour);
        list->setFocus();
        moved = true;
    }
    if (!moved && focusAtEnds)
        list->setFocus();
    list->scrollToItem(SelectedRow(list));
    return moved;
}

}  // namespace

void SelectRow(QTreeWidget* list, QTreeWidgetItem* item)
{
    ShowSelected(list, item);
}

void SelectRow(QListWidget* list, QListWidgetItem* item)
{
    ShowSelected(list, item);
}

void RemoveSelectedListRow(QTreeWidget* list, bool focus)
{
    RemoveSelected(list, focus);
}

void RemoveSelectedListRow(QListWidget* list, bool focus)
{
    RemoveSelected(list, focus);
}

bool MoveListRow(QTreeWidget* list, MoveDirection direction, bool focusAtEnds)
{
    return MoveSelected(list, direction, focusAtEnds);
}

bool MoveListRow(QListWidget* list, MoveDirection direction, bool focusAtEnds)
{
    return MoveSelected(list, direction, focusAtEnds);
}

void ListViewSnapshot::Keep(QTreeWidget* list)
{
    m_trees.push_back(TreeList{list, {}});
}

void ListViewSnapshot::Keep(QListWidget* list)
{
    m_boxes.push_back(BoxList{list, {}});
}

void ListViewSnapshot::Keep(QComboBox* combo)
{
    m_combos.push_back(Combo{combo, {}});
}

void ListViewSnapshot::Take()
{
    for (TreeList& kept : m_trees) {
        kept.rows.clear();
        for (int i = 0; i < kept.list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = kept.list->topLevelItem(i);
            Row row;
            for (int column = 0; column < ColumnsOf(item); ++column)
                row.columns.push_back(ItemText(item, column));
            row.tag = RowTag(item);
            row.readFrom = item->data(0, kReadFromRole);
            kept.rows.push_back(std::move(row));
        }
    }
    for (BoxList& kept : m_boxes) {
        kept.rows.clear();
        for (int i = 0; i < kept.list->count(); ++i)
            kept.rows.push_back(ItemText(kept.list->item(i)));
    }
    for (Combo& kept : m_combos)
        kept.text = ControlText(kept.combo);
}

void ListViewSnapshot::Restore()
{
    for (TreeList& kept : m_trees) {
        kept.list->clear();
        for (const Row& row : kept.rows) {
            auto* item = new QTreeWidgetItem;
            for (int column = 0; column < static_cast<int>(row.columns.size()); ++column)
                SetItemText(item, column, row.columns[static_cast<std::size_t>(column)]);
            item->setData(0, kTagRole, row.tag);
            item->setData(0, kReadFromRole, row.readFrom);
            kept.list->addTopLevelItem(item);
        }
    }
    for (BoxList& kept : m_boxes)
        FillRows(kept.list, kept.rows);
    for (Combo& kept : m_combos)
        SetControlText(kept.combo, kept.text);
}

bool ListViewSnapshot::Holds(const QComboBox* combo) const
{
    return std::any_of(m_combos.begin(), m_combos.end(),
                       [combo](const Combo& kept) { return kept.combo == combo && ControlText(combo) == kept.text; });
}

}  // namespace corvale
