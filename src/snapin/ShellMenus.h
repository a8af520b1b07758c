#pragma once

#include "console/ContextMenu.h"

namespace corvale {

class SectionEditing;
class ServerCommands;
class ServerList;
class ServerModels;

// The context-menu items of each kind of node, and when they are greyed.
// The containers are kept for the shell's life; a menu gets copies.
class ShellMenus {
public:
    ShellMenus(ServerList& servers, ServerModels& models, ServerCommands& commands, SectionEditing& sections);

    void AddTopMenuItems(const Selection& selection, ContextMenu& menu);
    void AddNewMenuItems(const Selection& selection, ContextMenu& menu);

private:
    ServerList& m_servers;
    ServerModels& m_models;
    SnapInMenu m_connect;
    SnapInMenu m_about;
    SnapInMenu m_getConfig;
    SnapInMenu m_synchronize;
    SnapInMenu m_disconnect;
    SnapInMenu m_newItem;
};

}  // namespace corvale
