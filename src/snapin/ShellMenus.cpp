/*
 * Builds the shell's context-menu containers once, binding each item to a server command or a
 * section-editing call, then on each menu request adds the containers that fit the single selected
 * scope node. The top menu offers Connect and About on the root node, and Disconnect, Get and
 * Synchronize on a server node. The New container goes on a Main Server node or a node with a
 * positive tag number. Its items are greyed by the section's scope type in that node's model. Each
 * container is added under its own guard.
 */
#include "snapin/ShellMenus.h"

#include "snapin/SectionEditing.h"
#include "snapin/ServerCommands.h"
#include "snapin/ServerList.h"
#include "snapin/ServerModels.h"

#include "common/IniValues.h"
#include "common/Vocabulary.h"
#include "platform/TextUtil.h"
#include "console/NodeType.h"
#include "console/Guard.h"
#include "console/ScopeNode.h"

namespace corvale {

namespace {

// Positions of the items of the "New" container.
enum NewItem { NewVHost, NewDirectory, NewFile, NewLocation, NewIfModule };

// An item's addition that fails leaves it out of the menu; the others still go in.
void AddContainer(ContextMenu& menu, const SnapInMenu& container)
{
    GuardCall("AddMenu", [&] { menu.AddMenu(container); });
}

}  // namespace

ShellMenus::ShellMenus(ServerList& servers, ServerModels& models, ServerCommands& commands, SectionEditing& sections)
    : m_servers(servers), m_models(models)
{
    // Wraps a selection command as a menu item whose handler drops the integer argument and passes
    // only the selection on; the command is moved into the handler, so each item owns it.
    auto item = [](const char* caption, std::function<void(const Selection&)> command) {
        return MenuItem{caption, true, false,
                        [command = std::move(command)](int, const Selection& selection) { command(selection); }};
    };
    // The handlers hold references to commands and sections, so those objects must outlive this
    // one.
    m_connect.Add(item("Connect", [&commands](const Selection& s) { commands.Connect(s); }));
    m_about.Add(item("About", [&commands](const Selection& s) { commands.ShowAbout(s); }));
    m_getConfig.Add(item("Get", [&commands](const Selection& s) { commands.GetConfig(s); }));
    m_synchronize.Add(item("&Synchronize", [&commands](const Selection& s) { commands.Synchronize(s); }));
    m_disconnect.Add(item("&Disconnect", [&commands](const Selection& s) { commands.Disconnect(s); }));
    // These five go in the order of the NewItem enum, which the greying below uses as positions;
    // reordering them here means reordering the enum too.
    m_newItem.Add(item("Virtual Host", [&sections](const Selection& s) { sections.NewVirtualHost(s); }));
    m_newItem.Add(item("Directory", [&sections](const Selection& s) { sections.NewDirectory(s); }));
    m_newItem.Add(item("File", [&sections](const Selection& s) { sections.NewFiles(s); }));
    m_newItem.Add(item("Location", [&sections](const Selection& s) { sections.NewLocation(s); }));
    m_newItem.Add(item("IfModule", [&sections](const Selection& s) { sections.NewIfModule(s); }));
}

void ShellMenus::AddTopMenuItems(const Selection& selection, ContextMenu& menu)
{
    // Multiple selections and list items get no top items.
    if (!selection.IsSingleScopeNode())
        return;
    ScopeNode* node = selection.FirstScopeNode();
    if (node->Key() == kStaticNodeKey) {
        AddContainer(menu, m_connect);
        AddContainer(menu, m_about);
        return;
    }
    // Only a server node gets more items; Main Server and section nodes stop here.
    if (node->TagNumber() != kServerNodeNo)
        return;
    AddContainer(menu, m_disconnect);
    // The built-in server is matched exactly: "sample" is any other server.
    const std::string name = Trim(node->DisplayName().toStdString());
    // Get is offered only for a remote server that is not the sample one; Synchronize goes on
    // every server except the sample one.
    if (name != kSampleServerName && m_servers.Get().IsRemoteServer(name))
        AddContainer(menu, m_getConfig);
    if (name != kSampleServerName)
        AddContainer(menu, m_synchronize);
}

void ShellMenus::AddNewMenuItems(const Selection& selection, ContextMenu& menu)
{
    if (!selection.IsSingleScopeNode())
        return;
    ScopeNode* node = selection.FirstScopeNode();
    // The root's tag is not read; it counts as 0.
    const int number = node->Key() == kStaticNodeKey ? 0 : node->TagNumber();
    if (number != kMainServerNodeNo && number < 1)
        return;
    // The items are shared by every node: their flags are set anew each time.
    for (int i = 0; i < m_newItem.Count(); ++i) {
        m_newItem.Item(i).enabled = true;
        m_newItem.Item(i).greyed = false;
    }
    // Turns the listed positions off and greys them.
    auto grey = [this](std::initializer_list<int> items) {
        for (int i : items) {
            m_newItem.Item(i).enabled = false;
            m_newItem.Item(i).greyed = true;
        }
    };
    // A Main Server node skips this block and keeps every item enabled.
    if (number > 0) {
        // ScopeTypeOf answers from the current model, so the node's own server is made current
        // first.
        m_models.MakeCurrent(node->Key());
        switch (m_models.ScopeTypeOf(number)) {
        case ScopeDirectory:
        case ScopeLocation:
        case ScopeVirtualHost:
        case ScopeIfModule:
            // A Directory, Location, VirtualHost or IfModule section cannot take a new virtual
            // host.
            grey({NewVHost});
            break;
        case ScopeFiles:
            // Inside a Files section only File stays enabled.
            grey({NewVHost, NewDirectory, NewLocation, NewIfModule});
            break;
        default:
            break;
        }
    }
    // Added after the flags are set, so the menu gets this request's flags.
    AddContainer(menu, m_newItem);
}

}  // namespace corvale
