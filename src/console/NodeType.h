#pragma once

#include <QIcon>
#include <QString>

#include <string>
#include <vector>

namespace corvale {

// One column of a result view: its header text and width in pixels
// (-1 lets the console choose).
struct ResultColumn {
    QString text;
    int width = -1;
};

// A kind of scope node, defined by the snap-in before it adds nodes of that
// kind: the icon its nodes show and the columns of its default result view.
// The view lists the node's child nodes and the snap-in's list items, each
// row showing the row's column texts under these headers.
struct NodeType {
    std::string name;
    QString displayName;
    QIcon icon;
    std::vector<ResultColumn> columns;
};

// The node type of every snap-in's static (root) node. A snap-in gives its
// root view columns by defining a type of this name.
inline constexpr const char* kRootNodeType = "Static Node";

// The Key the console gives each root node.
inline constexpr const char* kStaticNodeKey = "Static Node";

}  // namespace corvale
