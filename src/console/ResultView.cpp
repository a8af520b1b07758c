/*
 * Holds one scope node's result view: its columns and its list items, each item with a key unique
 * within the view. While the view is live, each change to its items is reported through
 * Console::ViewChanged. A removed item is taken out of the list, marked removed and deleted with
 * deleteLater.
 */
#include "console/ResultView.h"

#include "console/Console.h"
#include "console/ListItem.h"
#include "console/ScopeNode.h"

#include <algorithm>

namespace corvale {

ScopeNode* ResultView::Node() const
{
    // Null once the node is deleted, through the QPointer.
    return m_node.data();
}

ResultView::ResultView(Console& console, ScopeNode& node, std::vector<ResultColumn> columns)
    : m_console(&console), m_node(&node), m_columns(std::move(columns))
{
}

ListItem* ResultView::AddListItem(const std::string& key, const QString& text, const QIcon& icon)
{
    // Returns null for a removed view or a key already in use, and adds nothing.
    if (m_removed || FindListItem(key))
        return nullptr;
    auto* item = new ListItem(*m_console, *this, key, text, icon);
    m_items.push_back(item);
    m_console->ViewChanged(*this);
    return item;
}

ListItem* ResultView::FindListItem(const std::string& key) const
{
    for (ListItem* item : m_items)
        if (item->CreationKey() == key)
            return item;
    return nullptr;
}

bool ResultView::RemoveListItem(ListItem& item)
{
    const auto it = std::find(m_items.begin(), m_items.end(), &item);
    if (it == m_items.end())
        return false;
    m_items.erase(it);
    item.MarkRemoved();
    item.deleteLater();
    // A removed view no longer reports changes to the console.
    if (!m_removed)
        m_console->ViewChanged(*this);
    return true;
}

void ResultView::Clear()
{
    for (ListItem* item : m_items) {
        item->MarkRemoved();
        item->deleteLater();
    }
    m_items.clear();
    if (!m_removed)
        m_console->ViewChanged(*this);
}

void ResultView::MarkRemoved()
{
    // The items stay in the list and are not deleted; each is only marked removed.
    m_removed = true;
    for (ListItem* item : m_items)
        item->MarkRemoved();
}

}  // namespace corvale
