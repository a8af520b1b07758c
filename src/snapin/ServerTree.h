#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace corvale {

class ResultView;
class ScopeNode;
class ServerList;
class ServerModels;
class ShellConsole;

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

// The scope tree built from the servers' models: loading servers under the
// root, the node builders, the expansion of each kind of node and the Files
// items of a result view.
//
// Node identity: every node but the root carries the full path of its
// server's working copy as Key and a number as Tag: -2 server, -1 Main
// Server, otherwise the directive number of its section's opening line. A
// Files item of a result view carries the same two values.
class ServerTree {
public:
    // The per-kind counters whose values go into the creation keys of the
    // nodes and items the shell builds. They live as long as the shell and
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

    ServerTree(const ShellConsole& console, ServerList& servers, ServerModels& models);

    const NodeCounters& Counters() const { return m_counters; }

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

    // What the console's expansion of a node adds below it.
    void Expand(ScopeNode& node);
    // What a node's result view lists: the Files items of a Main Server or
    // section node.
    void InitializeResultView(ResultView& view);

    // --- Node builders (each adds under `parent` and returns the new node,
    // or null when the console refused it) ---
    ScopeNode* AddServerNode(ScopeNode& root, const std::string& path, const std::string& serverName);
    ScopeNode* AddMainServerNode(ScopeNode& serverNode, const std::string& path);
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

private:
    struct SectionKind;
    ScopeNode* AddSectionNode(const SectionKind& kind, ScopeNode& parent, std::int32_t directiveNo,
                              const QString& name);
    void AddChildSections(ScopeNode& parent, std::int32_t parentNo);

    const ShellConsole& m_console;
    ServerList& m_servers;
    ServerModels& m_models;
    NodeCounters m_counters;
};

}  // namespace corvale
