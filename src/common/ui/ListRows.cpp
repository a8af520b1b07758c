/*
 * Maps Qt list controls to plain row values. A tree widget is read and written as ListViewRow
 * values: column 0's text, the other columns as sub-items, and a QVariant tag on column 0. A list
 * widget is read and written as text rows. Helpers remove or move the selected row and then
 * reselect a row. ListViewSnapshot needs its calls in order: Keep registers each control, Take
 * records their contents, and Restore rebuilds them from that record.
 */
#include "common/ui/ListRows.h"

#include "common/ui/TextBytes.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>

namespace corvale {

namespace {

// Every tag read or write uses this role, so RowTag sees what AddListRow, SetRowTag and Restore
// stored.
constexpr int kTagRole = Qt::UserRole;

int ColumnsOf(const QTreeWidgetItem* item)
{
    const QTreeWidget* list = item->treeWidget();
    // Takes the larger of the item's own columns and its tree's header columns, so empty trailing
    // columns still count. An item not yet in a tree counts at least 1.
    return std::max(item->columnCount(), list ? list->columnCount() : 1);
}

// Clearing first leaves exactly this item selected and current.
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

// Returns the first of the selected items, or nullptr when none is selected.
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
    // Writes every column the item or the row has, and blanks the columns the row lacks. For
    // example, an item with 4 columns and a row with 1 sub-item: column 1 gets that sub-item, and
    // columns 2 and 3 become "".
    const int columns = std::max(ColumnsOf(item), static_cast<int>(row.subItems.size()) + 1);
    for (int column = 1; column < columns; ++column) {
        const std::size_t at = static_cast<std::size_t>(column - 1);
        SetItemText(item, column, at < row.subItems.size() ? row.subItems[at] : std::string());
    }
}

QTreeWidgetItem* AddListRow(QTreeWidget* list, const ListViewRow& row, const QVariant& tag)
{
    // The item is not in a tree yet, so SetRow sizes it from the row alone. The list owns the item
    // once it is added.
    auto* item = new QTreeWidgetItem;
    SetRow(item, row);
    item->setData(0, kTagRole, tag);
    list->addTopLevelItem(item);
    return item;
}

void FillRows(QTreeWidget* list, const std::vector<ListViewRow>& rows, const QVariant& tag)
{
    // Deletes the old items first. Every new row gets the same tag.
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

void RemoveSelectedListRow(QTreeWidget* list, bool focus)
{
    // If no row is selected, nothing is removed, but row 0 is still selected. After a removal, the
    // first row is selected, not the removed row's neighbour.
    if (list->topLevelItemCount() > 0) {
        if (QTreeWidgetItem* selected = SelectedRow(list))
            delete list->takeTopLevelItem(list->indexOfTopLevelItem(selected));
        if (list->topLevelItemCount() > 0)
            ShowSelected(list, list->topLevelItem(0));
    }
    if (focus)
        list->setFocus();
}

void RemoveSelectedListRow(QListWidget* list, bool focus)
{
    if (list->count() > 0) {
        if (QListWidgetItem* selected = SelectedRow(list))
            delete list->takeItem(list->row(selected));
        if (list->count() > 0)
            ShowSelected(list, list->item(0));
    }
    if (focus)
        list->setFocus();
}

bool MoveListRow(QTreeWidget* list, MoveDirection direction)
{
    QTreeWidgetItem* selected = SelectedRow(list);
    if (!selected)
        return false;
    const int at = list->indexOfTopLevelItem(selected);
    // For example, Up from row 0 gives -1, which is out of range: nothing moves and false is
    // returned, but the list still scrolls to the selection.
    const int to = direction == MoveDirection::Up ? at - 1 : at + 1;
    bool moved = false;
    if (to >= 0 && to < list->topLevelItemCount()) {
        QTreeWidgetItem* neighbour = list->topLevelItem(to);
        // Only the texts are swapped. The items stay in place, so each tag stays at its position
        // instead of moving with its text.
        const ListViewRow mine = RowOf(selected);
        SetRow(selected, RowOf(neighbour));
        SetRow(neighbour, mine);
        ShowSelected(list, neighbour);
        list->setFocus();
        moved = true;
    }
    list->scrollToItem(SelectedRow(list));
    return moved;
}

bool MoveListRow(QListWidget* list, MoveDirection direction)
{
    QListWidgetItem* selected = SelectedRow(list);
    if (!selected)
        return false;
    const int at = list->row(selected);
    const int to = direction == MoveDirection::Up ? at - 1 : at + 1;
    bool moved = false;
    if (to >= 0 && to < list->count()) {
        QListWidgetItem* neighbour = list->item(to);
        // Moving a list-widget row swaps its text with the neighbour's, and the selection follows
        // the text.
        const std::string mine = ItemText(selected);
        SetItemText(selected, ItemText(neighbour));
        SetItemText(neighbour, mine);
        ShowSelected(list, neighbour);
        list->setFocus();
        moved = true;
    }
    list->scrollToItem(SelectedRow(list));
    return moved;
}

// Keep only registers the control. Its contents stay empty until Take.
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

// Each Take replaces the earlier record. Tree rows keep every column counted by ColumnsOf, plus
// the tag.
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
        // Rebuilds the items from the record. If Take was never called, the kept lists are emptied
        // and the combos get "".
        kept.list->clear();
        for (const Row& row : kept.rows) {
            auto* item = new QTreeWidgetItem;
            for (int column = 0; column < static_cast<int>(row.columns.size()); ++column)
                SetItemText(item, column, row.columns[static_cast<std::size_t>(column)]);
            item->setData(0, kTagRole, row.tag);
            kept.list->addTopLevelItem(item);
        }
    }
    for (BoxList& kept : m_boxes)
        FillRows(kept.list, kept.rows);
    for (Combo& kept : m_combos)
        SetControlText(kept.combo, kept.text);
}

}  // namespace corvale
