/*
 * Maps each scope node to its QTreeWidgetItem in the scope pane through m_items. A child's item
 * hangs under its parent's item, which is found in the map, so Add must run for the parent first.
 * Removal takes two steps: Forget drops the map entry, and RemoveItem deletes the item. Changes of
 * the current item, collapses, removals and Clear run under a signal blocker.
 */
#include "console/ScopeTree.h"

#include "console/PaneRows.h"
#include "console/ScopeNode.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace corvale {

ScopeTree::ScopeTree(QTreeWidget& widget) : m_widget(widget) {}

ScopeNode* ScopeTree::NodeOf(const QTreeWidgetItem* item) const
{
    // Null for an item that has no object and for a node marked removed.
    auto* node = static_cast<ScopeNode*>(RowObject(item));
    return node && !node->IsRemoved() ? node : nullptr;
}

std::vector<ScopeNode*> ScopeTree::Nodes() const
{
    std::vector<ScopeNode*> nodes;
    // Hash order, not tree order.
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        nodes.push_back(const_cast<ScopeNode*>(it.key()));
    return nodes;
}

void ScopeTree::Add(ScopeNode& node, const ScopeNode* parent)
{
    // A parent missing from the map yields a null parent item, so the new item sits in no tree.
    auto* item = parent ? new QTreeWidgetItem(m_items.value(parent)) : new QTreeWidgetItem(&m_widget);
    SetRowObject(*item, &node, true);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    m_items.insert(&node, item);
}

void ScopeTree::Show(const ScopeNode& node, const QIcon& icon)
{
    if (QTreeWidgetItem* item = m_items.value(&node)) {
        item->setText(0, node.DisplayName());
        item->setIcon(0, icon);
    }
}

void ScopeTree::RemoveItem(QTreeWidgetItem* item)
{
    const QSignalBlocker block(&m_widget);
    // Deleting an item takes its child items with it, and the blocker hides any change of the
    // current item.
    delete item;
}

void ScopeTree::Collapse(const ScopeNode& node)
{
    if (QTreeWidgetItem* item = m_items.value(&node)) {
        const QSignalBlocker block(&m_widget);
        item->setExpanded(false);
        // The mark is shown again whether or not the node has children, as it was after Add.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void ScopeTree::Expand(const ScopeNode& node)
{
    if (QTreeWidgetItem* item = m_items.value(&node))
        item->setExpanded(true);
}

bool ScopeTree::IsExpanded(const ScopeNode& node) const
{
    const QTreeWidgetItem* item = m_items.value(&node);
    return item && item->isExpanded();
}

void ScopeTree::MarkExpanded(const ScopeNode& node)
{
    if (QTreeWidgetItem* item = m_items.value(&node))
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void ScopeTree::MakeCurrent(const ScopeNode& node)
{
    if (QTreeWidgetItem* item = m_items.value(&node)) {
        const QSignalBlocker block(&m_widget);
        m_widget.setCurrentItem(item);
    }
}

void ScopeTree::Clear()
{
    const QSignalBlocker block(&m_widget);
    m_widget.clear();
    // The items are deleted by clear(), so the map must be emptied too or it would point at
    // deleted items.
    m_items.clear();
}

}  // namespace corvale
