/*
 * Keeps a scope-tree node's shown state, identity values and child list, and reads tags as numbers
 * for both nodes and list items. Setting the display name, column texts or icon tells the console
 * the node changed, unless the node is already marked removed. The console links children through
 * AttachChild and DetachChild.
 */
#include "platform/console/ScopeNode.h"

#include "platform/console/Console.h"
#include "platform/console/ListItem.h"

#include <algorithm>
#include <cstdint>

namespace corvale {

// The tag is read through its text, trimmed. For example, " 42 " gives 42, "4.5" fails to parse
// and gives 0, and "3000000000" parses but lies outside the signed 32-bit range, so it also gives
// 0.
int TagToNumber(const QVariant& value)
{
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok || number < INT32_MIN || number > INT32_MAX)
        return 0;
    return static_cast<int>(number);
}

ScopeNode::ScopeNode(Console& console, SnapIn& owner, ScopeNode* parent, std::string nodeType, std::string creationKey)
    : QObject(parent), m_console(&console), m_owner(&owner), m_parent(parent), m_nodeType(std::move(nodeType)),
      m_creationKey(std::move(creationKey))
{
}

ScopeNode::~ScopeNode() = default;

void ScopeNode::SetDisplayName(const QString& name)
{
    m_displayName = name;
    if (!m_removed)
        m_console->NodeChanged(*this);
}

int ScopeNode::TagNumber() const
{
    return TagToNumber(m_tag);
}

void ScopeNode::SetColumnTexts(const QStringList& texts)
{
    m_columnTexts = texts;
    if (!m_removed)
        m_console->NodeChanged(*this);
}

void ScopeNode::SetColumnText(int column, const QString& text)
{
    if (column < 0)
        return;
    // Pads with empty strings up to the column, as ListItem does. A negative column is ignored
    // without telling the console.
    while (m_columnTexts.size() <= column)
        m_columnTexts.append(QString());
    m_columnTexts[column] = text;
    if (!m_removed)
        m_console->NodeChanged(*this);
}

void ScopeNode::AddColumnHeader(int index, const QString& key, const QString& text, int width)
{
    // Headers are appended in call order, with no check for an index already added, and the
    // console is not told.
    m_columnHeaders.push_back(ColumnHeader{index, key, text, width});
}

QVariant ScopeNode::Data(const QString& name) const
{
    const auto it = m_data.find(name);
    return it == m_data.end() ? QVariant() : it->second;
}

void ScopeNode::SetIcon(const QIcon& icon)
{
    m_icon = icon;
    if (!m_removed)
        m_console->NodeChanged(*this);
}

void ScopeNode::PropertyChanged(const QString& data)
{
    // The node goes as the first argument and the item slot stays null. The console delivers the
    // message later.
    m_console->PostPropertyChanged(this, nullptr, data);
}

void ScopeNode::DetachChild(ScopeNode* child)
{
    // Every entry equal to the pointer is removed and the order of the rest is kept. The child is
    // neither deleted nor unlinked from its parent pointer.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

}  // namespace corvale
