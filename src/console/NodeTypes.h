#pragma once

#include "console/NodeType.h"

#include <map>
#include <string>
#include <vector>

namespace corvale {

class ScopeNode;

// The node types the snap-ins defined, and what they give a node: its icon
// and the columns of its result view.
class NodeTypes {
public:
    // A type defined again replaces the earlier one.
    void Define(const NodeType& type) { m_types[type.name] = type; }
    const NodeType* Find(const std::string& name) const;
    // The node's own icon, else its type's, else the standard computer (for
    // a root) or folder icon.
    QIcon IconOf(const ScopeNode& node) const;
    // Its type's columns, else the node's own headers, else one "Name".
    std::vector<ResultColumn> ColumnsOf(const ScopeNode& node) const;

private:
    std::map<std::string, NodeType> m_types;
};

}  // namespace corvale
