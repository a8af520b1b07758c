#pragma once

#include "console/PageContext.h"
#include "console/ScopeNode.h"

#include <QPointer>
#include <string>

namespace corvale {

// What a selection leaves for the pages and dialogs that follow it. The
// shell keeps one; each property sheet gets its own copy in its context, and
// its pages and dialogs read and set that copy only.
struct SelectionState {
    std::string currentServerName;
    bool serverIsLocal = false;
    std::string helpFilePath;
    // Set once the catalogue's checksum has passed; empty until then.
    std::string catalogueFilePath;
    // The scope node the shell recorded at selection; empty for a Files item.
    QPointer<ScopeNode> selectedScopeItem;
};

// The context a property sheet carries and hands to its pages and dialogs.
class SheetContext : public PageContext {
public:
    SheetContext() = default;
    explicit SheetContext(SelectionState state) : selection(std::move(state)) {}

    SelectionState selection;
};

}  // namespace corvale
