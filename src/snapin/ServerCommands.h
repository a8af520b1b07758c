#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace corvale {

class ScopeNode;
class Selection;
class ServerList;
class ServerModels;
class ServerTree;
class ShellConsole;
struct ShellContext;
struct WizardRecord;

inline constexpr const char* kDisconnectQuestion = "Do you really wish to disconnect the server";
inline constexpr const char* kConfigVanishedMessage = "Config file for the specified server has been moved/removed.";

inline constexpr const char* kFirstConnectionCaption = "Add Connection";
inline constexpr const char* kFirstConnectionText =
    "Currently there are no configured active apache servers. Do you wish to create a new connection?";

// The commands that concern whole server connections: Connect (and the
// first-connection prompt at start-up), Disconnect, Get and Synchronize, the
// toolbar's Get and Put, and the about box.
class ServerCommands {
public:
    // What Connect and the first-connection prompt's OK run: the connection
    // wizard, which fills the record (an empty server name means it was
    // cancelled).
    using ConnectionWizard = std::function<void(WizardRecord& record, QWidget* parent)>;

    ServerCommands(ShellContext& context, const ShellConsole& console, ServerList& servers, ServerModels& models,
                   ServerTree& tree);

    // Each takes the selection the menu was built for.
    void Connect(const Selection& selection);
    void Disconnect(const Selection& selection);
    void GetConfig(const Selection& selection);
    void Synchronize(const Selection& selection);
    void ShowAbout(const Selection& selection);
    // The toolbar's "Get" and "Put".
    void ToolbarClicked(const Selection& selection, const QString& buttonText);

    // Offers the connection wizard when no server is configured yet.
    void PromptForFirstConnection();

    // The wizard that Connect and the first-connection prompt start; returns
    // the previous one.
    static ConnectionWizard SetConnectionWizard(ConnectionWizard wizard);

private:
    void RunConnectionWizard();
    // Forgets a server: its nodes, its model, its folders and its INI section.
    void ForgetServer(ScopeNode& serverNode);
    // The selected server node for Get and Synchronize, or null (the command
    // then ends); a server whose working copy vanished is forgotten first.
    ScopeNode* ServerNodeForTransfer(const Selection& selection);

    ShellContext& m_context;
    const ShellConsole& m_console;
    ServerList& m_servers;
    ServerModels& m_models;
    ServerTree& m_tree;
};

}  // namespace corvale
