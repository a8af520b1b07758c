#pragma once

#include <QHash>

#include <vector>

class QIcon;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvale {

class ScopeNode;

// The scope pane's items, one for each node the console holds. Changes made
// here never raise the pane's own signals: the console decides what a
// change of the current item means.
class ScopeTree {
public:
    explicit ScopeTree(QTreeWidget& widget);

    QTreeWidget& Widget() const { return m_widget; }
    QTreeWidgetItem* ItemOf(const ScopeNode& node) const { return m_items.value(&node); }
    // The live node an item shows, or null.
    ScopeNode* NodeOf(const QTreeWidgetItem* item) const;
    std::vector<ScopeNode*> Nodes() const;

    // A new item for `node` under its parent's item (at the top for a root),
    // shown with an expansion mark until it is expanded.
    void Add(ScopeNode& node, const ScopeNode* parent);
    void Show(const ScopeNode& node, const QIcon& icon);
    // Forgets the node; its item stays until RemoveItem.
    void Forget(const ScopeNode& node) { m_items.remove(&node); }
    void RemoveItem(QTreeWidgetItem* item);
    void Collapse(const ScopeNode& node);
    void Expand(const ScopeNode& node);
    bool IsExpanded(const ScopeNode& node) const;
    // Once expanded, a node shows the mark only when it has children.
    void MarkExpanded(const ScopeNode& node);
    void MakeCurrent(const ScopeNode& node);
    void Clear();

private:
    QTreeWidget& m_widget;
    QHash<const ScopeNode*, QTreeWidgetItem*> m_items;
};

}  // namespace corvale
