/*
 * Registers every page class the shell's sheets may use and, when a property sheet is built, picks
 * page classes for the single selected node or Files item. Before adding pages it records the
 * server name taken from the item's Key in the shared selection state. It then hands the sheet its
 * own copy of that state, pointing at the node the sheet opens on. The tag number decides the
 * pages: fixed sets for the server node and the Main Server node, which gets an extra page on
 * Windows servers. Positive numbers get a set chosen by the section's scope type in that node's
 * model.
 */
#include "snapin/ShellPages.h"

#include "snapin/ServerModels.h"
#include "snapin/ShellContext.h"

#include "common/IniValues.h"
#include "common/ServerPaths.h"
#include "common/Vocabulary.h"
#include "connections/ui/ConnectionPages.h"
#include "pages/server/ServerPages.h"
#include "pages/directory/DirectoryPages.h"
#include "platform/TextUtil.h"
#include "console/NodeType.h"
#include "console/Guard.h"
#include "console/ListItem.h"
#include "console/PropertySheet.h"
#include "console/ScopeNode.h"

#include <initializer_list>
#include <utility>

namespace corvale {

namespace {

using Page = std::pair<const char*, const char*>;  // class name, title ("" keeps the class's own)

// Shared by most node kinds.
constexpr const char* kExtended = "ppgUnSupportedDirectives";
constexpr const char* kSecurity = "ppgDirectorySecurity";

// A page that cannot be added is skipped; the pages after it still go in.
void AddPages(PropertySheet& sheet, std::initializer_list<Page> pages)
{
    // Pages go in the list's order, which is the tab order; each addition is guarded on its own.
    for (const Page& page : pages)
        GuardCall("CreatePropertyPages", [&] { sheet.AddPage(page.first, page.second); });
}

}  // namespace

void RegisterShellPages(PageRegistry& registry)
{
    // A sheet skips a name nobody registered.
    RegisterConnectionPages(registry);
    RegisterServerPages(registry);
    RegisterDirectoryPages(registry);
}

ShellPages::ShellPages(ShellContext& context, ServerModels& models) : m_context(context), m_models(models) {}

void ShellPages::CreatePropertyPages(const Selection& selection, PropertySheet& sheet)
{
    // A reference: the server name written below stays in the shared state after the sheet is
    // built.
    SelectionState& state = m_context.selection;
    // The sheet's pages notify the node or item they were opened on: the
    // scope node the selection recorded may be another one by now, and a
    // Files item has none.
    auto giveContext = [&](ScopeNode* opened) {
        // Copied, so pointing the sheet at its node leaves the shared state's selected item
        // untouched.
        SelectionState sheetState = state;
        sheetState.selectedScopeItem = opened;
        sheet.SetContext(std::make_shared<SheetContext>(sheetState));
    };

    if (selection.IsSingleListItem()) {
        ListItem* item = selection.FirstListItem();
        const int number = item->TagNumber();
        // Only directive numbers of 1 and up can name a Files section; other items open no pages.
        if (number < 1)
            return;
        state.currentServerName = ServerNameFromConfigPath(item->Key());
        // ScopeTypeOf reads the current model, so the item's server is made current first.
        m_models.MakeCurrent(item->Key());
        if (m_models.ScopeTypeOf(number) != ScopeFiles)
            return;
        // A Files item is no scope node, so the sheet's context has no node.
        giveContext(nullptr);
        AddPages(sheet, {{kSecurity, "File Security"}, {kExtended, ""}});
        return;
    }
    if (!selection.IsSingleScopeNode())
        return;
    ScopeNode* node = selection.FirstScopeNode();
    // The root node gets no pages.
    if (node->Key() == kStaticNodeKey)
        return;
    const int number = node->TagNumber();
    state.currentServerName = ServerNameFromConfigPath(node->Key());
    // The context is set before the number is checked, so a node with a non-positive tag other
    // than the two server tags still gets one.
    giveContext(node);

    if (number == kServerNodeNo) {
        AddPages(sheet, {{"ppgGlobalProperties", ""},
                         {"ppgGlobalProperties_1", ""},
                         {kExtended, ""},
                         {"ppgConnections", ""}});
        return;
    }
    if (number == kMainServerNodeNo) {
        AddPages(sheet, {{"ppgServerSettings", ""}, {"ppgCustomErrors", ""}, {"ppgDocuments", ""},
                         {"ppgHomeDirectory", ""}});
        // The extra extension page is chosen by the recorded server name.
        if (IsWindowsServer(state.currentServerName))
            AddPages(sheet, {{"ppgISAPIExtensions", ""}});
        AddPages(sheet, {{"ppgHTTPHeaders", ""}, {kExtended, ""}});
        return;
    }
    if (number < 1)
        return;
    // The section's type comes from the node's own model, made current by its Key.
    m_models.MakeCurrent(node->Key());
    switch (m_models.ScopeTypeOf(number)) {
    case ScopeVirtualHost:
        AddPages(sheet, {{"ppgServerSettings", ""}, {"ppgCustomErrors", ""}, {"ppgDocuments", ""},
                         {"ppgHomeDirectory", ""}, {"ppgHTTPHeaders", ""}, {kExtended, ""}});
        break;
    case ScopeDirectory:
        AddPages(sheet, {{kSecurity, ""}, {kExtended, ""}});
        break;
    case ScopeLocation:
        AddPages(sheet, {{kSecurity, "Location Security"}, {kExtended, ""}});
        break;
    case ScopeIfModule:
        AddPages(sheet, {{kExtended, ""}});
        break;
    default:
        break;
    }
}

}  // namespace corvale
