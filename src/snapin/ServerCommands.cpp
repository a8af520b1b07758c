#include "snapin/ServerCommands.h"

#include "snapin/AboutDialog.h"
#include "snapin/Corvale.h"
#include "snapin/MessagePrompt.h"
#include "snapin/ServerModels.h"
#include "snapin/ServerTree.h"

#include "common/FileChecks.h"
#include "common/ServerPaths.h"
#include "connections/Servers.h"
#include "connections/ui/ConnectionWizard.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"
#include "console/Console.h"
#include "console/Guard.h"
#include "console/ScopeNode.h"

#include <QLabel>

namespace corvale {

namespace {

ServerCommands::ConnectionWizard& WizardHook()
{
    static ServerCommands::ConnectionWizard hook = [](WizardRecord& record, QWidget* parent) {
        ::corvale::RunConnectionWizard(record, parent);
    };
    return hook;
}

}  // namespace

ServerCommands::ServerCommands(Corvale& shell) : m_shell(shell) {}

ServerCommands::ConnectionWizard ServerCommands::SetConnectionWizard(ConnectionWizard wizard)
{
    ConnectionWizard previous = std::move(WizardHook());
    WizardHook() = std::move(wizard);
    return previous;
}

void ServerCommands::Connect(const Selection&)
{
    m_shell.Context().wizard.refreshMode = false;
    RunConnectionWizard();
}

void ServerCommands::ForgetServer(ScopeNode& serverNode)
{
    const std::string name = serverNode.DisplayName().toStdString();
    GuardCall("Forget server: nodes and model", [&] { m_shell.Tree().RemoveServer(serverNode); });
    // Its folders go only when its working copy could be kept as a dated
    // copy; its section goes in any case.
    GuardCall("Forget server: folders", [&] { m_shell.TheServers().DeleteServerFolders(name); });
    GuardCall("Forget server: INI section", [&] { m_shell.TheServers().DeleteServer(name); });
}

void ServerCommands::Disconnect(const Selection& selection)
{
    ScopeNode* node = selection.FirstScopeNode();
    Console* console = m_shell.TheConsole();
    if (!node || node->TagNumber() != kServerNodeNo || !console)
        return;
    // Yes deletes the server's folders, so Enter answers No.
    if (console->MessageBox(kDisconnectQuestion, "Corvale", MsgButtons::YesNo, MsgIcon::Error,
                            MsgResult::No) != MsgResult::Yes)
        return;
    ForgetServer(*node);
}

ScopeNode* ServerCommands::ServerNodeForTransfer(const Selection& selection)
{
    // Only a server node is ever forgotten here: Get and Put are offered on
    // server nodes alone, and forgetting any other node would tear its
    // server apart.
    ScopeNode* node = selection.FirstScopeNode();
    if (!node || node->TagNumber() != kServerNodeNo)
        return nullptr;
    ConfigFile* model = m_shell.Models().MakeCurrent(node->Key());
    if (!model)
        return nullptr;
    if (!FileExists(model->FileName())) {
        if (Console* console = m_shell.TheConsole())
            console->MessageBox(kConfigVanishedMessage, "Corvale", MsgButtons::Ok, MsgIcon::Error);
        ForgetServer(*node);
        return nullptr;
    }
    if (Trim(node->DisplayName().toStdString()).empty())
        return nullptr;
    return node;
}

void ServerCommands::GetConfig(const Selection& selection)
{
    ScopeNode* node = ServerNodeForTransfer(selection);
    if (!node)
        return;
    RunGetConfig(m_shell.Context().wizard, Trim(node->DisplayName().toStdString()), m_shell.DialogParent());
    // Every server is loaded again, the one just fetched included; the
    // server nodes come back collapsed.
    Console* console = m_shell.TheConsole();
    if (!console)
        return;
    ScopeNode& root = console->Root(m_shell);
    console->RemoveChildren(root);
    console->ExpandNode(root);
}

void ServerCommands::Synchronize(const Selection& selection)
{
    ScopeNode* node = ServerNodeForTransfer(selection);
    if (!node)
        return;
    RunSynchronize(m_shell.Context().wizard, Trim(node->DisplayName().toStdString()), m_shell.DialogParent());
}

void ServerCommands::ToolbarClicked(const Selection& selection, const QString& buttonText)
{
    if (buttonText == "Get")
        GetConfig(selection);
    else if (buttonText == "Put")
        Synchronize(selection);
}

void ServerCommands::PromptForFirstConnection()
{
    if (AnyServerConfigured())
        return;
    bool ok = false;
    {
        MessagePrompt prompt(m_shell.DialogParent());
        prompt.setWindowTitle(kFirstConnectionCaption);
        prompt.SetMessage(kFirstConnectionText);
        if (QWidget* window = m_shell.DialogParent(); window && window->isVisible())
            prompt.PlaceOver(*window);
        ok = prompt.exec() == QDialog::Accepted;
    }
    // The prompt is gone before the wizard starts.
    if (ok)
        RunConnectionWizard();
}

void ServerCommands::RunConnectionWizard()
{
    const ConnectionWizard& wizard = WizardHook();
    if (!wizard)
        return;
    WizardRecord& record = m_shell.Context().wizard;
    record.wizardServerName.clear();
    wizard(record, m_shell.DialogParent());
    const std::string name = Trim(record.wizardServerName);
    Console* console = m_shell.TheConsole();
    if (name.empty() || !console)
        return;
    // A server whose transfer failed has no working copy: it gets no node,
    // and nothing is said.
    ScopeNode& root = console->Root(m_shell);
    if (root.HasBeenExpanded())
        m_shell.Tree().LoadServerConfig(ProgramFolder() + "/" + name + kWorkingCopySuffix, name);
    else
        console->ExpandNode(root);
}

void ServerCommands::ShowAbout(const Selection&)
{
    ProgramVersionInfo info;
    info.version = CORVALE_VERSION;
    AboutDialog box(info, m_shell.DialogParent());
    box.exec();
}

}  // namespace corvale
