// The context-menu items of each kind of node, and when they are greyed.
#include "snapin/Corvale.h"

#include "common/IniValues.h"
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

void Corvale::BuildMenus()
{
    auto item = [this](const char* caption, void (Corvale::*handler)(const Selection&)) {
        return MenuItem{caption, true, false, [this, handler](int, const Selection& s) { (this->*handler)(s); }};
    };
    mnuNewConnections.Add(item("Connect", &Corvale::mnuConnect_Click));
    mnuAbout.Add(item("About", &Corvale::mnuAboutC_Click));
    mnuGgetConfig.Add(item("Get", &Corvale::mnuGetConfig_Click));
    mnuSsynchronize.Add(item("&Synchronize", &Corvale::mnuSynchronize_Click));
    mnuDdisconnect.Add(item("&Disconnect", &Corvale::mnuDisConnect_Click));
    mnuNewItem.Add(item("Virtual Host", &Corvale::mnuVHost_Click));
    mnuNewItem.Add(item("Directory", &Corvale::mnuDirectory_Click));
    mnuNewItem.Add(item("File", &Corvale::mnuFile_Click));
    mnuNewItem.Add(item("Location", &Corvale::mnuLocation_Click));
    mnuNewItem.Add(item("IfModule", &Corvale::mnuIfModule_Click));
}

void Corvale::AddTopMenuItems(const Selection& selection, ContextMenu& menu)
{
    if (!selection.IsSingleScopeNode())
        return;
    ScopeNode* node = selection.FirstScopeNode();
    if (node->Key() == kStaticNodeKey) {
        AddContainer(menu, mnuNewConnections);
        AddContainer(menu, mnuAbout);
        return;
    }
    if (node->TagNumber() != kServerNodeNo)
        return;
    AddContainer(menu, mnuDdisconnect);
    // The built-in server is matched exactly: "sample" is any other server.
    const std::string name = Trim(node->DisplayName().toStdString());
    if (name != kSampleServerName && TheServers().IsRemoteServer(name))
        AddContainer(menu, mnuGgetConfig);
    if (name != kSampleServerName)
        AddContainer(menu, mnuSsynchronize);
}

void Corvale::AddNewMenuItems(const Selection& selection, ContextMenu& menu)
{
    if (!selection.IsSingleScopeNode())
        return;
    ScopeNode* node = selection.FirstScopeNode();
    const int number = node->Key() == kStaticNodeKey ? 0 : node->TagNumber();
    if (number != kMainServerNodeNo && number < 1)
        return;
    // The items are shared by every node: their flags are set anew each time.
    for (int i = 0; i < mnuNewItem.Count(); ++i) {
        mnuNewItem.Item(i).enabled = true;
        mnuNewItem.Item(i).greyed = false;
    }
    auto grey = [this](std::initializer_list<int> items) {
        for (int i : items) {
            mnuNewItem.Item(i).enabled = false;
            mnuNewItem.Item(i).greyed = true;
        }
    };
    if (number > 0) {
        ModelOf(*node);
        switch (GetScopeTypeOfDirective(number)) {
        case ScopeDirectory:
        case ScopeLocation:
        case ScopeVirtualHost:
        case ScopeIfModule:
            grey({NewVHost});
            break;
        case ScopeFiles:
            grey({NewVHost, NewDirectory, NewLocation, NewIfModule});
            break;
        default:
            break;
        }
    }
    AddContainer(menu, mnuNewItem);
}

}  // namespace corvale
