#pragma once

#include "console/ContextMenu.h"

namespace corvale {

class Corvale;
class SectionEditing;
class ServerCommands;

// The context-menu items of each kind of node, and when they are greyed.
// The containers are kept for the shell's life; a menu gets copies.
class ShellMenus {
public:
    ShellMenus(Corvale& shell, ServerCommands& servers, SectionEditing& sections);

    void AddTopMenuItems(const Selection& selection, ContextMenu& menu);
    void AddNewMenuItems(const Selection& selection, ContextMenu& menu);

private:
    Corvale& m_shell;
    SnapInMenu m_connect;
    SnapInMenu m_about;
    SnapInMenu m_getConfig;
    SnapInMenu m_synchronize;
    SnapInMenu m_disconnect;
    SnapInMenu m_newItem;
};

}  // namespace corvale
