/*
 * Fills the result pane's tree widget with a scope node's child nodes, then its result view's list
 * items, and keeps the selection and the focus row across each refill. Fill saves the selected
 * objects and the current row, rebuilds every row, puts the selection and focus back, then widens
 * columns to the texts it measured. CellWidth caches those measurements by text. m_columnsOf and
 * m_rowsOf record which view's header and which node's rows are shown: they decide whether the
 * header is set again and whether the focus returns to its old row. The other methods change the
 * selection under a signal blocker, and ResultList makes a bare focus move select the row it lands
 * on.
 */
#include "console/ResultRows.h"

#include "console/ListItem.h"
#include "console/PaneRows.h"
#include "console/ResultView.h"
#include "console/ScopeNode.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace corvale {

namespace {

// Widths kept, without or with an icon: a few long lists' worth, some
// hundred kilobytes at most.
constexpr int kKeptWidths = 10000;

// A key that moves the focus and nothing else: no Ctrl or Shift to say how
// the selection goes along.
bool MovesTheFocusAlone(const QKeyEvent& event)
{
    // Keypad arrows carry KeypadModifier, so that one is ignored; any other modifier, such as
    // Shift+Down, returns false.
    if (event.modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

}  // namespace

void ResultList::keyPressEvent(QKeyEvent* event)
{
    // Kept as a persistent index so it can still be compared after the base handler runs.
    const QPersistentModelIndex before = currentIndex();
    QTreeWidget::keyPressEvent(event);
    const QModelIndex now = currentIndex();
    // The base handler selects the row the focus moves to, but when the focus stays put (End on
    // the last row, or a one-row list) the row may stay unselected. Only that case is handled
    // here: the whole row is selected alone.
    if (MovesTheFocusAlone(*event) && now.isValid() && now == before && selectionModel() &&
        !selectionModel()->isSelected(now))
        selectionModel()->select(now, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

ResultRows::ResultRows(QTreeWidget& widget) : m_widget(widget) {}

QTreeWidgetItem* ResultRows::RowOf(const QObject* object) const
{
    // A linear search over the top-level rows that returns the first match; SelectOnly calls it
    // once per item.
    for (int i = 0; i < m_widget.topLevelItemCount(); ++i)
        if (RowObject(m_widget.topLevelItem(i)) == object)
            return m_widget.topLevelItem(i);
    return nullptr;
}

void ResultRows::Fill(const ResultView* view, const std::function<QIcon(const ScopeNode&)>& iconOf)
{
    // Clearing and rebuilding would otherwise raise selection and current-item signals that the
    // pane treats as user actions.
    const QSignalBlocker block(&m_widget);
    // Objects are recorded, not rows, because clear() deletes the rows; the current row's place is
    // kept as a fallback.
    std::vector<QObject*> selected;
    for (QTreeWidgetItem* row : m_widget.selectedItems())
        selected.push_back(RowObject(row));
    QTreeWidgetItem* currentRow = m_widget.currentItem();
    QObject* const current = currentRow ? RowObject(currentRow) : nullptr;
    const int currentPlace = currentRow ? m_widget.indexOfTopLevelItem(currentRow) : -1;
    m_widget.clear();
    ScopeNode* node = view ? view->Node() : nullptr;
    // One blank header label. Both records are reset, so the next view gets its own header and its
    // focus starts on the first row.
    if (!view || !node) {
        m_widget.setHeaderLabels({QString()});
        m_columnsOf = nullptr;
        m_rowsOf = nullptr;
        return;
    }
    const auto& columns = view->Columns();
    // The labels and starting widths are set only when the view changes, so refilling the same
    // view keeps the widths the user set; a width of 0 or less becomes 150.
    if (m_columnsOf != view) {
        QStringList labels;
        for (const ResultColumn& column : columns)
            labels << column.text;
        m_widget.setColumnCount(static_cast<int>(columns.size()));
        m_widget.setHeaderLabels(labels);
        for (size_t i = 0; i < columns.size(); ++i)
            m_widget.setColumnWidth(static_cast<int>(i), columns[i].width > 0 ? columns[i].width : 150);
        m_columnsOf = view;
    }
    const int count = static_cast<int>(columns.size());
    // A column shows its texts whole (a virtual host's several addresses),
    // fitted to as many rows from the top as the pane's own fit to contents
    // would measure.
    const int precision = m_widget.header()->resizeContentsPrecision();
    // With a precision of 0 or less every row is measured; a positive N measures only rows 0 to
    // N-1. For example, 1000 with 5000 rows measures the first 1000.
    std::vector<int> widths(static_cast<std::size_t>(count), 0);
    int rows = 0;
    // The new row is appended at index `rows`, and CellWidth measures that index, so each text
    // must be set before its width is taken. The icon counts only in column 0. The selection comes
    // back by object identity.
    auto addRow = [&](QObject* object, bool isNode, const QIcon& icon, auto textOf) {
        auto* row = new QTreeWidgetItem(&m_widget);
        row->setIcon(0, icon);
        const bool measured = precision <= 0 || rows < precision;
        for (int c = 0; c < count; ++c) {
            const QString text = textOf(c);
            row->setText(c, text);
            if (measured)
                widths[static_cast<std::size_t>(c)] =
                    std::max(widths[static_cast<std::size_t>(c)], CellWidth(rows, c, text, c == 0 && !icon.isNull()));
        }
        SetRowObject(*row, object, isNode);
        if (std::find(selected.begin(), selected.end(), object) != selected.end())
            row->setSelected(true);
        ++rows;
    };
    // Child nodes come first, then list items. A node with no text for column 0 shows its display
    // name there.
    for (ScopeNode* child : node->Children())
        addRow(child, true, iconOf(*child), [child](int c) {
            const QString text = child->ColumnText(c);
            return c == 0 && text.isEmpty() ? child->DisplayName() : text;
        });
    for (ListItem* item : view->ListItems())
        addRow(item, false, item->Icon(), [item](int c) { return item->ColumnText(c); });
    // When the same node is shown again, the focus goes back to the current object's row. If that
    // row is gone, it goes to the row at the old place, clamped to the last row: place 7 with 5
    // rows gives row 4. Any other node starts on row 0. NoUpdate leaves the selection as restored.
    if (rows > 0) {
        QTreeWidgetItem* focused = nullptr;
        if (node == m_rowsOf) {
            focused = RowOf(current);
            if (!focused && currentPlace >= 0)
                focused = m_widget.topLevelItem(std::min(currentPlace, rows - 1));
        }
        m_widget.setCurrentItem(focused ? focused : m_widget.topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    }
    m_rowsOf = node;
    // A column the user made wider stays so; the tree's column holds the
    // rows' indentation too.
    const int treeColumn = m_widget.treePosition() < 0 ? m_widget.header()->logicalIndex(0) : m_widget.treePosition();
    const int indentation = m_widget.rootIsDecorated() ? m_widget.indentation() : 0;
    for (int c = 0; c < count; ++c) {
        // Widths only grow. The result is the largest of the current width, the widest measured
        // text (plus indentation in the tree column) and the header's hint: 120, 180 and 90 give
        // 180.
        const int needed = widths[static_cast<std::size_t>(c)] + (rows > 0 && c == treeColumn ? indentation : 0);
        m_widget.setColumnWidth(c, std::max({m_widget.columnWidth(c), needed, m_widget.header()->sectionSizeHint(c)}));
    }
}

int ResultRows::CellWidth(int row, int column, const QString& text, bool withIcon)
{
    // A cached width holds only for the font, style and icon size it was measured in; a change to
    // any of them empties both tables.
    if (m_measuredFont != m_widget.font() || m_measuredStyle != m_widget.style() ||
        m_measuredIconSize != m_widget.iconSize()) {
        m_cellWidths[0].clear();
        m_cellWidths[1].clear();
        m_measuredFont = m_widget.font();
        m_measuredStyle = m_widget.style();
        m_measuredIconSize = m_widget.iconSize();
    }
    QHash<QString, int>& known = m_cellWidths[withIcon ? 1 : 0];
    // A hit ignores `row` and `column`, so the same text shares one width in every column.
    if (const auto found = known.constFind(text); found != known.cend())
        return *found;
    // Texts of nodes shown long ago are let go rather than kept for ever.
    if (known.size() >= kKeptWidths)
        known.clear();
    // The table is emptied whole at 10000 entries, then refilled one text at a time.
    const int width = m_widget.sizeHintForIndex(m_widget.model()->index(row, column)).width();
    known.insert(text, width);
    return width;
}

void ResultRows::ClearSelection()
{
    // Blocked, so clearing does not raise the pane's signals.
    const QSignalBlocker block(&m_widget);
    m_widget.clearSelection();
}

void ResultRows::ChooseCurrentRow()
{
    QTreeWidgetItem* current = m_widget.currentItem();
    // Nothing happens when there is no current row or when some row is already selected.
    if (!current || !m_widget.selectedItems().isEmpty())
        return;
    const QSignalBlocker block(&m_widget);
    current->setSelected(true);
}

void ResultRows::SelectOnly(const std::vector<ListItem*>& items)
{
    const QSignalBlocker block(&m_widget);
    // Items with no row in the pane are skipped.
    m_widget.clearSelection();
    for (ListItem* item : items)
        if (QTreeWidgetItem* row = RowOf(item))
            row->setSelected(true);
}

void ResultRows::Clear()
{
    // Only the rows go; the header and the recorded view and node stay.
    const QSignalBlocker block(&m_widget);
    m_widget.clear();
}

ResultRows::Picked ResultRows::Selected() const
{
    Picked picked;
    for (QTreeWidgetItem* row : m_widget.selectedItems()) {
        QObject* object = RowObject(row);
        // The row's node flag, set by SetRowObject in Fill, decides which static_cast is used;
        // removed objects are left out.
        if (IsNodeRow(*row)) {
            auto* node = static_cast<ScopeNode*>(object);
            if (!node->IsRemoved())
                picked.nodes.push_back(node);
        } else {
            auto* item = static_cast<ListItem*>(object);
            if (!item->IsRemoved())
                picked.items.push_back(item);
        }
    }
    return picked;
}

}  // namespace corvale
