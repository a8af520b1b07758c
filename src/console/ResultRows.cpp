#include "console/ResultRows.h"

#include "console/ListItem.h"
#include "console/PaneRows.h"
#include "console/ResultView.h"
#include "console/ScopeNode.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace corvale {

ResultRows::ResultRows(QTreeWidget& widget) : m_widget(widget) {}

QTreeWidgetItem* ResultRows::RowOf(const QObject* object) const
{
    for (int i = 0; i < m_widget.topLevelItemCount(); ++i)
        if (RowObject(m_widget.topLevelItem(i)) == object)
            return m_widget.topLevelItem(i);
    return nullptr;
}

void ResultRows::Fill(const ResultView* view, const std::function<QIcon(const ScopeNode&)>& iconOf)
{
    const QSignalBlocker block(&m_widget);
    std::vector<QObject*> selected;
    for (QTreeWidgetItem* row : m_widget.selectedItems())
        selected.push_back(RowObject(row));
    m_widget.clear();
    ScopeNode* node = view ? view->Node() : nullptr;
    if (!view || !node) {
        m_widget.setHeaderLabels({QString()});
        m_columnsOf = nullptr;
        return;
    }
    const auto& columns = view->Columns();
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
    auto addRow = [&](QObject* object, bool isNode, const QIcon& icon, auto textOf) {
        auto* row = new QTreeWidgetItem(&m_widget);
        for (int c = 0; c < count; ++c)
            row->setText(c, textOf(c));
        row->setIcon(0, icon);
        SetRowObject(*row, object, isNode);
        if (std::find(selected.begin(), selected.end(), object) != selected.end())
            row->setSelected(true);
    };
    for (ScopeNode* child : node->Children())
        addRow(child, true, iconOf(*child), [child](int c) {
            const QString text = child->ColumnText(c);
            return c == 0 && text.isEmpty() ? child->DisplayName() : text;
        });
    for (ListItem* item : view->ListItems())
        addRow(item, false, item->Icon(), [item](int c) { return item->ColumnText(c); });
    // A column shows its texts whole (a virtual host's several addresses);
    // one the user made wider stays so.
    const QAbstractItemView& pane = m_widget;
    for (int c = 0; c < count; ++c)
        m_widget.setColumnWidth(c, std::max({m_widget.columnWidth(c), pane.sizeHintForColumn(c),
                                             m_widget.header()->sectionSizeHint(c)}));
}

void ResultRows::ClearSelection()
{
    const QSignalBlocker block(&m_widget);
    m_widget.clearSelection();
}

void ResultRows::SelectOnly(const std::vector<ListItem*>& items)
{
    const QSignalBlocker block(&m_widget);
    m_widget.clearSelection();
    for (ListItem* item : items)
        if (QTreeWidgetItem* row = RowOf(item))
            row->setSelected(true);
}

void ResultRows::Clear()
{
    const QSignalBlocker block(&m_widget);
    m_widget.clear();
}

ResultRows::Picked ResultRows::Selected() const
{
    Picked picked;
    for (QTreeWidgetItem* row : m_widget.selectedItems()) {
        QObject* object = RowObject(row);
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
