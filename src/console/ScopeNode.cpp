/*
 * Holds a scope tree node's display name, icon, column headers and children. Setting the name or
 * the icon reports the change to the console through Changed, unless the node was removed; the
 * stored value changes either way.
 */
#include "console/ScopeNode.h"

#include "console/Console.h"
#include "console/ListItem.h"

#include <algorithm>

namespace corvale {

ScopeNode::ScopeNode(Console& console, SnapIn& owner, ScopeNode* parent, std::string nodeType, std::string creationKey)
    : ConsoleItem(parent), m_console(&console), m_owner(&owner), m_parent(parent), m_nodeType(std::move(nodeType)),
      m_creationKey(std::move(creationKey))
{
}

ScopeNode::~ScopeNode() = default;

void ScopeNode::SetDisplayName(const QString& name)
{
    m_displayName = name;
    if (!IsRemoved())
        Changed();
}

void ScopeNode::Changed()
{
    m_console->NodeChanged(*this);
}

void ScopeNode::AddColumnHeader(int index, const QString& key, const QString& text, int width)
{
    // Not reported to the console. Headers are appended, and a repeated index is kept as a second
    // entry.
    m_columnHeaders.push_back(ColumnHeader{index, key, text, width});
}

void ScopeNode::SetIcon(const QIcon& icon)
{
    m_icon = icon;
    if (!IsRemoved())
        Changed();
}

void ScopeNode::PropertyChanged(const QString& data)
{
    // Posted for later delivery; the null argument marks it as being about a node, not a list
    // item.
    m_console->PostPropertyChanged(this, nullptr, data);
}

void ScopeNode::DetachChild(ScopeNode* child)
{
    // Removes every entry for `child`; a child not listed is a no-op, and the child itself is not
    // deleted.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

}  // namespace corvale
