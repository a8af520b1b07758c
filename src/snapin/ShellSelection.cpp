/*
 * Answers the console's selection callbacks for the shell. Each callback takes the single selected
 * scope node or list item, makes that item's server model current by its Key, and decides from the
 * tag number and scope type what is allowed. Select records the selection in the shared state and
 * enables verbs. QueryPagesFor decides whether a property sheet may open, and refuses when the
 * current model's file is gone. Refresh and the two change notifications reload a model from the
 * item's Key path. UpdateControlbar enables the toolbar buttons only for a remote server node.
 */
#include "snapin/ShellSelection.h"

#include "snapin/ServerList.h"
#include "snapin/ServerModels.h"
#include "snapin/ShellConsole.h"
#include "snapin/ShellContext.h"

#include "common/FileChecks.h"
#include "common/ServerPaths.h"
#include "frame/FrameServices.h"
#include "platform/TextUtil.h"
#include "console/Console.h"
#include "console/ConsoleVerbs.h"
#include "console/ListItem.h"
#include "console/ScopeNode.h"
#include "console/Toolbar.h"

namespace corvale {

namespace {

// The selection's one node or item (a root node included), or null.
const ConsoleItem* SingleItem(const Selection& selection)
{
    // A single scope node is checked before a single list item.
    if (selection.IsSingleScopeNode())
        return selection.FirstScopeNode();
    if (selection.IsSingleListItem())
        return selection.FirstListItem();
    return nullptr;
}

bool IsRefreshTreeView(const QString& data)
{
    // Trimmed, so surrounding spaces in the page's notification still match.
    return Trim(data.toStdString()) == kRefreshTreeView;
}

}  // namespace

ShellSelection::ShellSelection(ShellContext& context, const ShellConsole& console, ServerList& servers,
                               ServerModels& models, Toolbar& toolbar)
    : m_context(context), m_console(console), m_servers(servers), m_models(models), m_toolbar(toolbar)
{
}

void ShellSelection::Select(const Selection& selection, bool selected, ConsoleVerbs& verbs)
{
    SelectionState& state = m_context.selection;
    // Cleared first, so a deselection or a multiple selection leaves no stale node behind.
    state.selectedScopeItem = nullptr;
    if (!selected)
        return;
    const ConsoleItem* item = SingleItem(selection);
    if (!item)
        return;
    // Null when the selected item is a list item.
    ScopeNode* node = selection.IsSingleScopeNode() ? selection.FirstScopeNode() : nullptr;
    const int number = item->TagNumber();
    if (node)
        state.selectedScopeItem = node;
    state.currentServerName = ServerNameFromConfigPath(item->Key());
    m_models.MakeCurrent(item->Key());
    // Local means the server list does not call the server remote.
    state.serverIsLocal = !m_servers.Get().IsRemoteServer(state.currentServerName);

    if (!node) {
        // A Files item.
        if (number >= 1 && m_models.ScopeTypeOf(number) == ScopeFiles)
            for (Verb verb : {Verb::Properties, Verb::Delete, Verb::Refresh, Verb::Rename})
                verbs.Enable(verb);
        return;
    }
    // The server and Main Server nodes allow Properties only.
    if (number == kServerNodeNo || number == kMainServerNodeNo) {
        verbs.Enable(Verb::Properties);
        return;
    }
    // Any other non-positive tag enables nothing.
    if (number < 1)
        return;
    switch (m_models.ScopeTypeOf(number)) {
    case ScopeDirectory:
    case ScopeLocation:
    case ScopeIfModule:
        // Nested sections allow rename as well as delete, refresh and properties.
        for (Verb verb : {Verb::Rename, Verb::Delete, Verb::Refresh, Verb::Properties})
            verbs.Enable(verb);
        break;
    case ScopeVirtualHost:
        // A virtual host has no Rename.
        for (Verb verb : {Verb::Properties, Verb::Delete, Verb::Refresh})
            verbs.Enable(verb);
        break;
    default:
        break;
    }
}

bool ShellSelection::QueryPagesFor(const Selection& selection)
{
    // The node's own model answers, even when a change notification of
    // another server made that one current since the node was selected.
    const ConsoleItem* item = SingleItem(selection);
    const ScopeNode* node = selection.IsSingleScopeNode() ? selection.FirstScopeNode() : nullptr;
    // The root node's Key names no model, so for it the current model stays as it was.
    if (item && !(node && node->Key() == kStaticNodeKey))
        m_models.MakeCurrent(item->Key());

    // This check runs even for the root or an empty selection: with no current model, or its file
    // missing on disk, a message is shown if a console is attached, and no sheet opens.
    if (!m_models.Current() || !FileExists(m_models.Current()->FileName())) {
        if (Console* console = m_console.Get())
            console->MessageBox(kConfigMovedMessage, "Corvale", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    if (!item)
        return false;
    const int number = item->TagNumber();
    // A list item opens pages only as a Files section.
    if (!node)
        return number >= 1 && m_models.ScopeTypeOf(number) == ScopeFiles;
    // These three always open a sheet; their pages depend on nothing in the model.
    if (node->Key() == kStaticNodeKey || number == kServerNodeNo || number == kMainServerNodeNo)
        return true;
    if (number < 1)
        return false;
    switch (m_models.ScopeTypeOf(number)) {
    case ScopeDirectory:
    case ScopeLocation:
    case ScopeVirtualHost:
    case ScopeIfModule:
        return true;
    default:
        return false;
    }
}

void ShellSelection::Refresh(const Selection& selection)
{
    const ConsoleItem* item = SingleItem(selection);
    // Only section nodes and Files items, with positive numbers, are reloaded; the root, server
    // and Main Server nodes are ignored.
    if (!item || item->TagNumber() < 1)
        return;
    // The Key is the model's path; an empty one after trimming is skipped.
    const std::string path = Trim(item->Key());
    if (!path.empty())
        m_models.Reload(path);
}

void ShellSelection::UpdateControlbar(const Selection& selection)
{
    // Null when a list item is selected; the buttons are then left as they were.
    const ScopeNode* node = selection.FirstScopeNode();
    if (!node)
        return;
    // A remote server node enables every button, while any other node, the Main Server included,
    // disables them all.
    const bool remoteServer = node->TagNumber() == kServerNodeNo &&
                              m_servers.Get().IsRemoteServer(Trim(node->DisplayName().toStdString()));
    for (int position = 0; position < m_toolbar.ButtonCount(); ++position)
        m_toolbar.SetButtonEnabled(position, remoteServer);
}

void ShellSelection::ScopeItemPropertyChanged(ScopeNode& node, const QString& data)
{
    // Only the refresh-tree-view notification reloads, and never for the root node.
    if (node.Key() == kStaticNodeKey || !IsRefreshTreeView(data))
        return;
    const std::string path = Trim(node.Key());
    if (!path.empty())
        m_models.Reload(path);
}

void ShellSelection::ResultItemPropertyChanged(ListItem& item, const QString& data)
{
    // Same rule as for scope nodes, without the root check, since a list item is never the root.
    if (!IsRefreshTreeView(data))
        return;
    const std::string path = Trim(item.Key());
    if (!path.empty())
        m_models.Reload(path);
}

}  // namespace corvale
