#pragma once

#include "common/Vocabulary.h"
#include "connections/Servers.h"
#include "model/ConfigFile.h"
#include "console/ContextMenu.h"
#include "console/SnapIn.h"
#include "console/SnapInRegistry.h"
#include "console/Toolbar.h"
#include "snapin/SectionCommands.h"
#include "snapin/ShellContext.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace corvale {

class ConsoleItem;
class ListItem;
class PropertySheet;
class ResultView;
class ScopeNode;

// The value each node stores under the data name "From".
inline constexpr int kFromSection = 0;  // section nodes and Files items
inline constexpr int kFromServer = 3;
inline constexpr int kFromMainServer = 4;

// Node types of the scope tree.
inline constexpr const char* kServerNodeType = "Server";
inline constexpr const char* kMainServerNodeType = "DefaultVHost";
inline constexpr const char* kVirtualHostNodeType = "VHosts";
inline constexpr const char* kDirectoryNodeType = "Directory";
inline constexpr const char* kLocationNodeType = "Location";
inline constexpr const char* kIfModuleNodeType = "IfModule";
inline constexpr const char* kFileNodeType = "File";

// The help topic of every node and item.
inline constexpr const char* kOverviewTopic = "Corvale.chm::/Overview\\Corvale-OverView1.htm";

inline constexpr const char* kConfigMovedMessage =
    "Config file for the specified server has been moved/removed. Please restart the application";

inline constexpr const char* kDisconnectQuestion = "Do you really wish to disconnect the server";
inline constexpr const char* kConfigVanishedMessage = "Config file for the specified server has been moved/removed.";

inline constexpr const char* kFirstConnectionCaption = "Add Connection";
inline constexpr const char* kFirstConnectionText =
    "Currently there are no configured active apache servers. Do you wish to create a new connection?";

// The snap-in object the console creates for Corvale. It loads every
// configured server's working copy into a model of its own, builds the scope
// tree and the Files lists from those models on demand, records the
// selection for the pages, and reloads a server's model from its snapshot
// when a page reports a change.
//
// Node identity: every node but the root carries the full path of its
// server's working copy as Key and a number as Tag: -2 server, -1 Main
// Server, otherwise the directive number of its section's opening line. A
// Files item of a result view carries the same two values.
class Corvale : public SnapIn {
public:
    // What the first-connection prompt's OK runs: the connection wizard, which
    // fills the record (an empty server name means it was cancelled).
    using ConnectionWizard = std::function<void(WizardRecord& record, QWidget* parent)>;

    // The per-kind counters whose values go into the creation keys of the
    // nodes and items the shell builds. They live as long as the object and
    // are never reset.
    struct NodeCounters {
        std::int32_t server = 0;
        std::int32_t mainServer = 0;
        std::int32_t virtualHost = 0;
        std::int32_t directory = 0;
        std::int32_t location = 0;
        std::int32_t ifModule = 0;
        std::int32_t files = 0;
    };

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

    // --- Menu and toolbar commands (each takes the selection the menu was
    // built for) ---
    void mnuConnect_Click(const Selection& selection);
    void mnuDisConnect_Click(const Selection& selection);
    void mnuGetConfig_Click(const Selection& selection);
    void mnuSynchronize_Click(const Selection& selection);
    void mnuAboutC_Click(const Selection& selection);
    void mnuVHost_Click(const Selection& selection);
    void mnuDirectory_Click(const Selection& selection);
    void mnuFile_Click(const Selection& selection);
    void mnuLocation_Click(const Selection& selection);
    void mnuIfModule_Click(const Selection& selection);
    void Rename(ScopeNode& node, const QString& newName) override;
    void RenameItem(ResultView& view, ListItem& item, const QString& newName) override;
    void Delete(const Selection& selection) override;
    void tblNew_ButtonClick(const Selection& selection, const QString& buttonText);

    // Reloads the model of the selected section node or Files item from its
    // snapshot; nodes and items are not rebuilt.
    void RefreshTree(const Selection& selection);

    // --- Models ---
    // The loaded model whose working copy is `path` (compared trimmed and
    // ignoring case), or null.
    ConfigFile* FindConfigByPath(const std::string& path) const;
    // Makes the model of `path` current (none when there is none) and reloads
    // it from its snapshot. The tree is not touched.
    void ReloadServerConfig(const std::string& path);
    // Loads one server into the next model position and adds its node under
    // the root; false (position freed again, no node) when the working copy
    // cannot be read or its snapshot written and read back.
    bool LoadServerConfig(const std::string& path, const std::string& serverName);
    // Loads every server of the list as last filled, in list order; returns
    // how many loaded.
    int LoadAllServers();
    // Removes a server node with everything below it and the server's model;
    // the models after it move up one position, so every other loaded server
    // stays reachable. Leaves the server's folders and INI section alone.
    void RemoveServer(ScopeNode& serverNode);
    // The section kind of the line with that number in the current model;
    // ScopeNone when there is no such live section line.
    std::int32_t GetScopeTypeOfDirective(std::int32_t directiveNo) const;

    // --- Node builders (each adds under `parent` and returns the new node,
    // or null when the console refused it) ---
    ScopeNode* AddServerNode(ScopeNode& root, const std::string& path, const std::string& serverName);
    // `unused` is kept for the callers' sake: the Main Server carries -1.
    ScopeNode* AddMainServerNode(ScopeNode& serverNode, int unused, const std::string& path);
    ScopeNode* AddVirtualHostNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name);
    ScopeNode* AddDirectoryNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name);
    ScopeNode* AddLocationNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name);
    ScopeNode* AddIfModuleNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name);
    // The top-level sections of the current model under a Main Server node.
    void AddMainServerChildNodes(ScopeNode& mainServerNode);
    // The nested Directory, Location and IfModule sections of a section node.
    void ExpandSectionNode(ScopeNode& node);
    // The Files items of a Main Server's or section's result view.
    void FillFilesList(ResultView& view);

    // --- State ---
    ConfigFile* CurrentConfig() const { return m_CurrentConfig; }
    const std::vector<std::unique_ptr<ConfigFile>>& Configs() const { return m_Configs; }
    int LastConfig() const { return m_nLastConfig; }
    const NodeCounters& Counters() const { return m_lNodeCounter; }
    // The server list, created on first use.
    Servers& TheServers();
    ShellContext& Context() { return m_context; }
    // The toolbar with the buttons "Get" and "Put" (positions 0 and 1); a
    // click runs Get or Synchronize.
    Toolbar& NewToolbar() { return m_tblNew; }

    // The wizard that Connect and the first-connection prompt start; returns
    // the previous one.
    static ConnectionWizard SetConnectionWizard(ConnectionWizard wizard);

private:
    struct SectionKind;
    ScopeNode* AddSectionNode(const SectionKind& kind, ScopeNode& parent, std::int32_t directiveNo,
                              const QString& name);
    void AddChildSections(ScopeNode& parent, std::int32_t parentNo);
    void PromptForFirstConnection();
    void RunConnectionWizard();
    void DefineNodeTypes(Console& console);
    void BuildMenus();
    void NewSection(NewSectionKind kind, const Selection& selection);
    void RegisterPages();
    // The model of the node's or item's server, made current; null when no
    // loaded model has its working copy.
    ConfigFile* ModelOf(const ConsoleItem& item);
    // Forgets a server: its nodes, its model, its folders and its INI section.
    void ForgetServer(ScopeNode& serverNode);
    // The selected server node for Get and Synchronize, or null (the command
    // then ends); a server whose working copy vanished is forgotten first.
    ScopeNode* ServerNodeForTransfer(const Selection& selection);
    QWidget* DialogParent() const;

    ConfigFile* m_CurrentConfig = nullptr;
    std::vector<std::unique_ptr<ConfigFile>> m_Configs;
    int m_nLastConfig = -1;
    std::unique_ptr<Servers> m_Servers;
    NodeCounters m_lNodeCounter;
    ShellContext m_context;
    Toolbar m_tblNew;

    SnapInMenu mnuNewConnections;
    SnapInMenu mnuAbout;
    SnapInMenu mnuGgetConfig;
    SnapInMenu mnuSsynchronize;
    SnapInMenu mnuDdisconnect;
    SnapInMenu mnuNewItem;
};

}  // namespace corvale
