// What the shell answers when the user selects a node or item: the selection
// state, the verbs, the page query, Refresh, the toolbar, and the change
// notifications of pages.
#include "snapin/Corvale.h"

#include "common/FileHelpers.h"
#include "frame/FrameServices.h"
#include "platform/TextUtil.h"
#include "console/Console.h"
#include "console/ConsoleVerbs.h"
#include "console/ListItem.h"
#include "console/ScopeNode.h"

namespace corvale {

namespace {

// The selection's one node or item (a root node included), or null.
const ConsoleItem* SingleItem(const Selection& selection)
{
    if (selection.IsSingleScopeNode())
        return selection.FirstScopeNode();
    if (selection.IsSingleListItem())
        return selection.FirstListItem();
    return nullptr;
}

bool IsRefreshTreeView(const QString& data)
{
    return Trim(data.toStdString()) == kRefreshTreeView;
}

}  // namespace

void Corvale::Select(const Selection& selection, bool selected, ConsoleVerbs& verbs)
{
    SelectionState& state = m_context.selection;
    state.selectedScopeItem = nullptr;
    if (!selected)
        return;
    const ConsoleItem* item = SingleItem(selection);
    if (!item)
        return;
    ScopeNode* node = selection.IsSingleScopeNode() ? selection.FirstScopeNode() : nullptr;
    const int number = item->TagNumber();
    if (node)
        state.selectedScopeItem = node;
    state.currentServerName = ServerNameFromConfigPath(item->Key());
    m_CurrentConfig = FindConfigByPath(item->Key());
    state.serverIsLocal = !TheServers().IsRemoteServer(state.currentServerName);

    if (!node) {
        // A Files item.
        if (number >= 1 && GetScopeTypeOfDirective(number) == ScopeFiles)
            for (Verb verb : {Verb::Properties, Verb::Delete, Verb::Refresh, Verb::Rename})
                verbs.Enable(verb);
        return;
    }
    if (number == kServerNodeNo || number == kMainServerNodeNo) {
        verbs.Enable(Verb::Properties);
        return;
    }
    if (number < 1)
        return;
    switch (GetScopeTypeOfDirective(number)) {
    case ScopeDirectory:
    case ScopeLocation:
    case ScopeIfModule:
        for (Verb verb : {Verb::Rename, Verb::Delete, Verb::Refresh, Verb::Properties})
            verbs.Enable(verb);
        break;
    case ScopeVirtualHost:
        for (Verb verb : {Verb::Properties, Verb::Delete, Verb::Refresh})
            verbs.Enable(verb);
        break;
    default:
        break;
    }
}

bool Corvale::QueryPagesFor(const Selection& selection)
{
    // The node's own model answers, even when a change notification of
    // another server made that one current since the node was selected.
    const ConsoleItem* item = SingleItem(selection);
    const ScopeNode* node = selection.IsSingleScopeNode() ? selection.FirstScopeNode() : nullptr;
    if (item && !(node && node->Key() == kStaticNodeKey))
        m_CurrentConfig = FindConfigByPath(item->Key());

    if (!m_CurrentConfig || !FileExists(m_CurrentConfig->FileName())) {
        if (Console* console = TheConsole())
            console->MessageBox(kConfigMovedMessage, "Corvale", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    if (!item)
        return false;
    const int number = item->TagNumber();
    if (!node)
        return number >= 1 && GetScopeTypeOfDirective(number) == ScopeFiles;
    if (node->Key() == kStaticNodeKey || number == kServerNodeNo || number == kMainServerNodeNo)
        return true;
    if (number < 1)
        return false;
    switch (GetScopeTypeOfDirective(number)) {
    case ScopeDirectory:
    case ScopeLocation:
    case ScopeVirtualHost:
    case ScopeIfModule:
        return true;
    default:
        return false;
    }
}

void Corvale::Refresh(const Selection& selection)
{
    RefreshTree(selection);
}

void Corvale::RefreshTree(const Selection& selection)
{
    const ConsoleItem* item = SingleItem(selection);
    if (!item || item->TagNumber() < 1)
        return;
    const std::string path = Trim(item->Key());
    if (!path.empty())
        ReloadServerConfig(path);
}

void Corvale::UpdateControlbar(const Selection& selection, bool, ControlBar&)
{
    const ScopeNode* node = selection.FirstScopeNode();
    if (!node)
        return;
    const bool remoteServer = node->TagNumber() == kServerNodeNo &&
                              TheServers().IsRemoteServer(Trim(node->DisplayName().toStdString()));
    for (int position = 0; position < m_tblNew.ButtonCount(); ++position)
        m_tblNew.SetButtonEnabled(position, remoteServer);
}

void Corvale::ScopeItemPropertyChanged(ScopeNode& node, const QString& data)
{
    if (node.Key() == kStaticNodeKey || !IsRefreshTreeView(data))
        return;
    const std::string path = Trim(node.Key());
    if (!path.empty())
        ReloadServerConfig(path);
}

void Corvale::ResultItemPropertyChanged(ResultView&, ListItem& item, const QString& data)
{
    if (!IsRefreshTreeView(data))
        return;
    const std::string path = Trim(item.Key());
    if (!path.empty())
        ReloadServerConfig(path);
}

}  // namespace corvale
