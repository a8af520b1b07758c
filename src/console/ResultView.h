#pragma once

#include "console/NodeType.h"

#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

namespace corvale {

class Console;
class ListItem;
class ScopeNode;

// What the result pane shows for one scope node: the node's children and the
// list items the snap-in adds when the console raises InitializeResultView.
// A new view replaces the old one each time a node's view is shown, so list
// items are always filled on a cleared view.
class ResultView : public QObject {
public:
    ResultView(Console& console, ScopeNode& node, std::vector<ResultColumn> columns);

    // The scope node whose view this is; null once that node was removed.
    ScopeNode* Node() const;
    const std::vector<ResultColumn>& Columns() const { return m_columns; }

    // Adds an item; null when `key` is already used in this view.
    ListItem* AddListItem(const std::string& key, const QString& text, const QIcon& icon = {});
    const std::vector<ListItem*>& ListItems() const { return m_items; }
    ListItem* FindListItem(const std::string& key) const;
    bool RemoveListItem(ListItem& item);
    void Clear();

    bool IsRemoved() const { return m_removed; }

    // Console side.
    void MarkRemoved();

private:
    Console* m_console;
    QPointer<ScopeNode> m_node;
    std::vector<ResultColumn> m_columns;
    std::vector<ListItem*> m_items;
    bool m_removed = false;
};

}  // namespace corvale
