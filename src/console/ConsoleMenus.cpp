/*
 * Builds the main window's File, Action and Help menus, its standard tool bar, the tool bar for
 * snap-in buttons, and five actions: the four verbs and Help. The tool bars and context menus
 * share these actions. UpdateVerbs enables the actions from the selection, and Fill reads their
 * enabled state to choose which verbs a context menu lists, so UpdateVerbs has to run for the
 * current selection before Fill. The Action menu is rebuilt each time it opens, through the
 * handler given at construction.
 */
#include "console/ConsoleMenus.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace corvale {

ConsoleMenus::ConsoleMenus(QMainWindow& window, Handlers handlers) : m_window(window)
{
    QStyle* style = QApplication::style();
    m_properties = new QAction(style->standardIcon(QStyle::SP_FileDialogDetailedView), "P&roperties", &window);
    m_properties->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    m_delete = new QAction(style->standardIcon(QStyle::SP_TrashIcon), "&Delete", &window);
    m_delete->setShortcut(QKeySequence::Delete);
    m_rename = new QAction("Re&name", &window);
    m_rename->setShortcut(QKeySequence(Qt::Key_F2));
    m_refresh = new QAction(style->standardIcon(QStyle::SP_BrowserReload), "Re&fresh", &window);
    m_refresh->setShortcut(QKeySequence::Refresh);
    m_help = new QAction(style->standardIcon(QStyle::SP_DialogHelpButton), "&Help", &window);
    m_help->setShortcut(QKeySequence::HelpContents);
    // Each verb action calls the one handler with its own Verb. The handler is copied into every
    // lambda, so it outlives the Handlers argument.
    const auto verb = handlers.verb;
    QObject::connect(m_properties, &QAction::triggered, &window, [verb] { verb(Verb::Properties); });
    QObject::connect(m_delete, &QAction::triggered, &window, [verb] { verb(Verb::Delete); });
    QObject::connect(m_rename, &QAction::triggered, &window, [verb] { verb(Verb::Rename); });
    QObject::connect(m_refresh, &QAction::triggered, &window, [verb] { verb(Verb::Refresh); });
    QObject::connect(m_help, &QAction::triggered, &window, handlers.help);
    // The actions are added to the window itself, so their shortcuts work while the window is
    // active even when no menu holding them is open.
    for (QAction* action : {m_properties, m_delete, m_rename, m_refresh, m_help})
        window.addAction(action);

    QMenu* fileMenu = window.menuBar()->addMenu("&File");
    fileMenu->addAction("E&xit", &window, &QWidget::close);
    m_actionMenu = window.menuBar()->addMenu("&Action");
    // The menu is emptied and refilled on every opening, so it follows the selection at that
    // moment.
    QObject::connect(m_actionMenu, &QMenu::aboutToShow, &window, [this, fill = handlers.actionMenu] {
        m_actionMenu->clear();
        fill(*m_actionMenu);
    });
    QMenu* helpMenu = window.menuBar()->addMenu("&Help");
    helpMenu->addAction(m_help);

    m_standardBar = window.addToolBar("Standard");
    m_standardBar->setObjectName("Standard");
    m_standardBar->addAction(m_properties);
    m_standardBar->addAction(m_refresh);
    m_standardBar->addAction(m_delete);
    m_standardBar->addAction(m_help);
    m_snapInBar = window.addToolBar("Control Bar");
    m_snapInBar->setObjectName("ControlBar");
    // Text sits beside the icon, so a snap-in button shows its caption as well as its icon.
    m_snapInBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void ConsoleMenus::UpdateVerbs(const ConsoleVerbs& verbs, bool anySelected)
{
    m_properties->setEnabled(verbs.IsEnabled(Verb::Properties));
    m_delete->setEnabled(verbs.IsEnabled(Verb::Delete));
    m_rename->setEnabled(verbs.IsEnabled(Verb::Rename));
    m_refresh->setEnabled(verbs.IsEnabled(Verb::Refresh));
    m_help->setEnabled(anySelected);
}

void ConsoleMenus::Fill(QMenu& menu, const ContextMenu& items, const Chosen& chosen)
{
    auto addEntry = [this, &chosen](QMenu& target, const ContextMenu::Entry& entry) {
        QAction* action = target.addAction(entry.item.caption);
        action->setEnabled(entry.item.enabled && !entry.item.greyed);
        QObject::connect(action, &QAction::triggered, &m_window, [chosen, entry] { chosen(entry); });
    };
    // any records whether something is already in the menu, so a separator goes only between
    // groups, never first and never twice in a row.
    bool any = false;
    for (const auto& entry : items.Entries())
        if (entry.point == InsertionPoint::Top) {
            addEntry(menu, entry);
            any = true;
        }
    QMenu* newMenu = nullptr;
    for (const auto& entry : items.Entries())
        if (entry.point == InsertionPoint::New) {
            // The New submenu is made at the first New entry, so a menu with no New entries has no
            // empty submenu.
            if (!newMenu) {
                if (any)
                    menu.addSeparator();
                newMenu = menu.addMenu("&New");
                any = true;
            }
            addEntry(*newMenu, entry);
        }
    bool verbSection = false;
    // Delete, Rename and Refresh share one section with a single separator before the first
    // enabled verb. For example, two top items with only Refresh enabled give: item, item,
    // separator, Refresh.
    for (QAction* verb : {m_delete, m_rename, m_refresh}) {
        if (!verb->isEnabled())
            continue;
        if (any && !verbSection)
            menu.addSeparator();
        verbSection = true;
        any = true;
        menu.addAction(verb);
    }
    if (m_properties->isEnabled()) {
        if (any)
            menu.addSeparator();
        menu.addAction(m_properties);
        menu.setDefaultAction(m_properties);
        any = true;
    }
    if (any)
        menu.addSeparator();
    // Help always ends the menu and is added whether or not it is enabled.
    menu.addAction(m_help);
}

}  // namespace corvale
