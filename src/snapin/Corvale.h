#pragma once

#include "common/Vocabulary.h"
#include "connections/Servers.h"
#include "frame/FrameServices.h"
#include "model/ConfigFile.h"
#include "console/ContextMenu.h"
#include "console/SnapIn.h"
#include "console/SnapInRegistry.h"
#include "console/Toolbar.h"
#include "snapin/SectionEditing.h"
#include "snapin/ServerCommands.h"
#include "snapin/ServerList.h"
#include "snapin/ServerModels.h"
#include "snapin/ServerTree.h"
#include "snapin/ShellConsole.h"
#include "snapin/ShellContext.h"
#include "snapin/ShellMenus.h"
#include "snapin/ShellPages.h"
#include "snapin/ShellSelection.h"

#include <QString>

#include <utility>

class QWidget;

namespace corvale {

class ConsoleItem;
class ListItem;
class PropertySheet;
class ResultView;
class ScopeNode;

// The help topic of every node and item.
inline constexpr const char* kOverviewTopic = "Corvale.chm::/Overview\\Corvale-OverView1.htm";

// The snap-in object the console creates for Corvale. It answers the
// console's events and hands each to the part of the shell that does the
// work: the servers' models, the scope tree built from them, the selection,
// the pages, the menus, the server commands and the section editing. Each
// part is handed only the pieces it works with (the context, the console,
// the server list, the models, the tree, the toolbar), never the snap-in
// itself. What the shell keeps for the console's thread is its context,
// handed to what it opens.
class Corvale : public SnapIn {
public:
    using ConnectionWizard = ServerCommands::ConnectionWizard;

    Corvale();
    ~Corvale() override;

    QString DisplayName() const override;
    // What the library registers: name, description, provider, version and
    // help file (the library path is filled in by the registration).
    static SnapInRecord Registration();

    // --- Console events ---
    void Load(Console& console) override;
    void Expand(ScopeNode& node) override;
    void InitializeResultView(ResultView& view) override;
    void Select(const Selection& selection, bool selected, ConsoleVerbs& verbs) override;
    bool QueryPagesFor(const Selection& selection) override;
    void ScopeItemPropertyChanged(ScopeNode& node, const QString& data) override;
    void ResultItemPropertyChanged(ResultView& view, ListItem& item, const QString& data) override;
    bool ScopeItemHelp(ScopeNode& node) override;
    bool ResultItemHelp(ResultView& view, ListItem& item) override;
    void Refresh(const Selection& selection) override;
    void SetControlbar(ControlBar& controlBar) override;
    void UpdateControlbar(const Selection& selection, bool selected, ControlBar& controlBar) override;
    void AddTopMenuItems(const Selection& selection, ContextMenu& menu) override;
    void AddNewMenuItems(const Selection& selection, ContextMenu& menu) override;
    void CreatePropertyPages(const Selection& selection, PropertySheet& sheet) override;
    void Rename(ScopeNode& node, const QString& newName) override;
    void RenameItem(ResultView& view, ListItem& item, const QString& newName) override;
    void Delete(const Selection& selection) override;

    // Reloads the model of the selected section node or Files item from its
    // snapshot; nodes and items are not rebuilt. What Refresh runs.
    void RefreshTree(const Selection& selection);

    // --- The shell's parts ---
    ServerModels& Models() { return m_models; }
    const ServerModels& Models() const { return m_models; }
    ServerTree& Tree() { return m_tree; }
    ServerCommands& Commands() { return m_commands; }
    SectionEditing& Sections() { return m_sections; }
    // The server list, created on first use.
    Servers& TheServers() { return m_servers.Get(); }
    ShellContext& Context() { return m_context; }
    // The toolbar with the buttons "Get" and "Put" (positions 0 and 1); a
    // click runs Get or Synchronize.
    Toolbar& NewToolbar() { return m_newToolbar; }

    // The wizard that Connect and the first-connection prompt start; returns
    // the previous one.
    static ConnectionWizard SetConnectionWizard(ConnectionWizard wizard)
    {
        return ServerCommands::SetConnectionWizard(std::move(wizard));
    }

private:
    void DefineNodeTypes(Console& console);

    // Each part is built after the pieces it is handed, and goes before them.
    ShellContext m_context;
    ShellConsole m_console;
    ServerList m_servers;
    Toolbar m_newToolbar;
    ServerModels m_models;
    ServerTree m_tree;
    ShellSelection m_selection;
    ShellPages m_pages;
    ServerCommands m_commands;
    SectionEditing m_sections;
    ShellMenus m_menus;
};

}  // namespace corvale
