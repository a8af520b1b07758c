#pragma once

#include "console/ScopeNode.h"

#include <QString>

namespace corvale::test {

// The first node at or below `from`, depth first, whose display name is
// `name`; tests and screenshots find nodes the way a user reads the tree.
inline ScopeNode* FindByDisplayName(ScopeNode& from, const QString& name)
{
    if (from.DisplayName() == name)
        return &from;
    for (ScopeNode* child : from.Children())
        if (ScopeNode* found = FindByDisplayName(*child, name))
            return found;
    return nullptr;
}

}  // namespace corvale::test
