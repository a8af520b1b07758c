/*
 * Answers what a scope node looks like from the types snap-ins defined. Each answer falls back
 * step by step: node, then type, then a console default.
 */
#include "console/NodeTypes.h"

#include "console/ScopeNode.h"
#include "console/StandardIcons.h"

#include <QApplication>
#include <QStyle>

namespace corvale {

const NodeType* NodeTypes::Find(const std::string& name) const
{
    const auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : &it->second;
}

QIcon NodeTypes::IconOf(const ScopeNode& node) const
{
    if (!node.Icon().isNull())
        return node.Icon();
    if (const NodeType* type = Find(node.NodeType()); type && !type->icon.isNull())
        return type->icon;
    return SharedStandardIcon(QApplication::style(), node.IsRoot() ? QStyle::SP_ComputerIcon : QStyle::SP_DirIcon);
}

std::vector<ResultColumn> NodeTypes::ColumnsOf(const ScopeNode& node) const
{
    // A type with columns wins even over the node's own headers; a type with none falls through to
    // them.
    if (const NodeType* type = Find(node.NodeType()); type && !type->columns.empty())
        return type->columns;
    std::vector<ResultColumn> columns;
    for (const ColumnHeader& header : node.ColumnHeaders())
        columns.push_back(ResultColumn{header.text, header.width});
    // With no type columns and no headers, the view gets one "Name" column with width -1.
    if (columns.empty())
        columns.push_back(ResultColumn{"Name", -1});
    return columns;
}

}  // namespace corvale
