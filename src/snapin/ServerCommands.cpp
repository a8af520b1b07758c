// The commands that concern whole server connections: Connect, Disconnect,
// Get and Synchronize, the toolbar's Get and Put, and the about box.
#include "snapin/Corvale.h"

#include "common/FileHelpers.h"
#include "connections/ui/ConnectionWizard.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"
#include "console/Console.h"
#include "console/Guard.h"
#include "console/ScopeNode.h"

namespace corvale {

QWidget* Corvale::DialogParent() const
{
    return TheConsole() ? TheConsole()->MainWindow() : nullptr;
}

void Corvale::mnuConnect_Click(const Selection&)
{
    m_context.wizard.refreshMode = false;
    RunConnectionWizard();
}

void Corvale::ForgetServer(ScopeNode& serverNode)
{
    const std::string name = serverNode.DisplayName().toStdString();
    GuardCall("Forget server: nodes and model", [&] { RemoveServer(serverNode); });
    // Its folders go only when its working copy could be kept as a dated
    // copy; its section goes in any case.
    GuardCall("Forget server: folders", [&] { TheServers().DeleteServerFolders(name); });
    GuardCall("Forget server: INI section", [&] { TheServers().DeleteServer(name); });
}

void Corvale::mnuDisConnect_Click(const Selection& selection)
{
    ScopeNode* node = selection.FirstScopeNode();
    if (!node || node->TagNumber() != kServerNodeNo || !TheConsole())
        return;
    // Yes deletes the server's folders, so Enter answers No.
    if (TheConsole()->MessageBox(kDisconnectQuestion, "Corvale", MsgButtons::YesNo, MsgIcon::Error,
                                 MsgResult::No) != MsgResult::Yes)
        return;
    ForgetServer(*node);
}

ScopeNode* Corvale::ServerNodeForTransfer(const Selection& selection)
{
    // Only a server node is ever forgotten here: Get and Put are offered on
    // server nodes alone, and forgetting any other node would tear its
    // server apart.
    ScopeNode* node = selection.FirstScopeNode();
    if (!node || node->TagNumber() != kServerNodeNo)
        return nullptr;
    ConfigFile* model = ModelOf(*node);
    if (!model)
        return nullptr;
    if (!FileExists(model->FileName())) {
        if (TheConsole())
            TheConsole()->MessageBox(kConfigVanishedMessage, "Corvale", MsgButtons::Ok, MsgIcon::Error);
        ForgetServer(*node);
        return nullptr;
    }
    if (Trim(node->DisplayName().toStdString()).empty())
        return nullptr;
    return node;
}

void Corvale::mnuGetConfig_Click(const Selection& selection)
{
    ScopeNode* node = ServerNodeForTransfer(selection);
    if (!node)
        return;
    RunGetConfig(m_context.wizard, Trim(node->DisplayName().toStdString()), DialogParent());
    // Every server is loaded again, the one just fetched included; the
    // server nodes come back collapsed.
    Console* console = TheConsole();
    if (!console)
        return;
    ScopeNode& root = console->Root(*this);
    console->RemoveChildren(root);
    console->ExpandNode(root);
}

void Corvale::mnuSynchronize_Click(const Selection& selection)
{
    ScopeNode* node = ServerNodeForTransfer(selection);
    if (!node)
        return;
    RunSynchronize(m_context.wizard, Trim(node->DisplayName().toStdString()), DialogParent());
}

void Corvale::tblNew_ButtonClick(const Selection& selection, const QString& buttonText)
{
    if (buttonText == "Get")
        mnuGetConfig_Click(selection);
    else if (buttonText == "Put")
        mnuSynchronize_Click(selection);
}

}  // namespace corvale
