/*
 * Records a selection through QPointers, so a deleted node, item or view reads as null. Every
 * accessor also drops anything marked removed, each time it is called. GetKind, the IsSingle
 * checks and the First accessors all work from those filtered lists, so they can change after the
 * selection was taken.
 */
#include "console/Selection.h"

#include "console/ListItem.h"
#include "console/ResultView.h"
#include "console/ScopeNode.h"

namespace corvale {

Selection Selection::OfScopeNode(ScopeNode* node)
{
    Selection selection;
    // A null node gives an empty selection.
    if (node)
        selection.m_nodes.emplace_back(node);
    return selection;
}

Selection Selection::OfListItems(ResultView* view, const std::vector<ListItem*>& items)
{
    Selection selection;
    selection.m_view = view;
    for (ListItem* item : items)
        if (item)
            selection.m_items.emplace_back(item);
    return selection;
}

std::vector<ScopeNode*> Selection::ScopeNodes() const
{
    std::vector<ScopeNode*> nodes;
    for (const auto& node : m_nodes)
        if (node && !node->IsRemoved())
            nodes.push_back(node.data());
    return nodes;
}

std::vector<ListItem*> Selection::ListItems() const
{
    std::vector<ListItem*> items;
    for (const auto& item : m_items)
        if (item && !item->IsRemoved())
            items.push_back(item.data());
    return items;
}

Selection::Kind Selection::GetKind() const
{
    // Nodes are checked first, so a selection holding live nodes is never the ListItems kind.
    if (!ScopeNodes().empty())
        return Kind::ScopeNodes;
    if (!ListItems().empty())
        return Kind::ListItems;
    return Kind::Empty;
}

bool Selection::IsSingleScopeNode() const
{
    // Counts live nodes only, so a node removed since the selection was taken makes this false.
    return ScopeNodes().size() == 1;
}

bool Selection::IsSingleListItem() const
{
    // True only when no live node remains and exactly one live item does.
    return ScopeNodes().empty() && ListItems().size() == 1;
}

ScopeNode* Selection::FirstScopeNode() const
{
    const auto nodes = ScopeNodes();
    return nodes.empty() ? nullptr : nodes.front();
}

ListItem* Selection::FirstListItem() const
{
    const auto items = ListItems();
    return items.empty() ? nullptr : items.front();
}

ResultView* Selection::View() const
{
    // Null for a scope selection and once the view is marked removed or deleted.
    return m_view && !m_view->IsRemoved() ? m_view.data() : nullptr;
}

}  // namespace corvale
