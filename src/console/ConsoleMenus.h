#pragma once

#include "console/ConsoleVerbs.h"
#include "console/ContextMenu.h"

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace corvale {

// The main window's menu bar (File, Action, Help), its standard tool bar,
// the tool bar the snap-ins' toolbars go on, and the verb actions they
// share with the context menus.
class ConsoleMenus {
public:
    struct Handlers {
        std::function<void(Verb)> verb;
        std::function<void()> help;
        // Fills the Action menu as the selection's context menu.
        std::function<void(QMenu&)> actionMenu;
    };
    // What a chosen snap-in item runs.
    using Chosen = std::function<void(const ContextMenu::Entry&)>;

    ConsoleMenus(QMainWindow& window, Handlers handlers);

    QMenu* ActionMenu() const { return m_actionMenu; }
    QToolBar* SnapInBar() const { return m_snapInBar; }

    // The verb actions follow the selection's verbs; Help wants a selection.
    void UpdateVerbs(const ConsoleVerbs& verbs, bool anySelected);
    // Lays out a context menu: the snap-in's top items, its "New" submenu,
    // the enabled verbs, Properties as the default, and Help.
    void Fill(QMenu& menu, const ContextMenu& items, const Chosen& chosen);

private:
    QMainWindow& m_window;
    QMenu* m_actionMenu;
    QToolBar* m_standardBar;
    QToolBar* m_snapInBar;
    QAction* m_properties;
    QAction* m_delete;
    QAction* m_rename;
    QAction* m_refresh;
    QAction* m_help;
};

}  // namespace corvale
