#pragma once

#include <QPointer>

#include <vector>

namespace corvale {

class ListItem;
class ResultView;
class ScopeNode;

// What the user selected: one scope node (in the scope pane, or a child node
// row of the result pane), or one or more list items of the result pane.
// Accessors skip anything removed since the selection was taken.
class Selection {
public:
    enum class Kind { Empty, ScopeNodes, ListItems };

    Selection() = default;
    static Selection OfScopeNode(ScopeNode* node);
    static Selection OfListItems(ResultView* view, const std::vector<ListItem*>& items);

    Kind GetKind() const;
    bool IsEmpty() const { return GetKind() == Kind::Empty; }
    bool IsSingleScopeNode() const;
    bool IsSingleListItem() const;

    std::vector<ScopeNode*> ScopeNodes() const;
    std::vector<ListItem*> ListItems() const;
    ScopeNode* FirstScopeNode() const;
    ListItem* FirstListItem() const;
    // The result view the list items belong to; null for a scope selection.
    ResultView* View() const;

private:
    std::vector<QPointer<ScopeNode>> m_nodes;
    std::vector<QPointer<ListItem>> m_items;
    QPointer<ResultView> m_view;
};

}  // namespace corvale
