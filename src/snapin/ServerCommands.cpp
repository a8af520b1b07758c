#include "snapin/ServerCommands.h"

#include "snapin/AboutDialog.h"
#include "snapin/MessagePrompt.h"
#include "snapin/ServerList.h"
#include "snapin/ServerModels.h"
#include "snapin/ServerTree.h"
#include "snapin/ShellConsole.h"
#include "snapin/ShellContext.h"

#include "common/ServerPaths.h"
#include "common/Vocabulary.h"
#include "connections/Servers.h"
#include "connections/ui/ConnectionWizard.h"
#include "model/ModelErrors.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"
#include "console/Console.h"
#include "console/Guard.h"
#include "console/ScopeNode.h"

#include <QLabel>

#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace corvale {

namespace {

ServerCommands::ConnectionWizard& WizardHook()
{
    static ServerCommands::ConnectionWizard hook = [](WizardRecord& record, QWidget* parent) {
        ::corvale::RunConnectionWizard(record, parent);
    };
    return hook;
}

// One level of a node's place below the root. Once a server's file has been
// fetched again its sections' numbers may point to other lines, so a node is
// found again by its kind and its name, and among siblings of the same kind
// and name by how many come before it.
struct NodeStep {
    std::string kind;
    QString name;
    int sameBefore = 0;
};
using NodePath = std::vector<NodeStep>;

NodePath PathOf(const ScopeNode& node)
{
    NodePath path;
    for (const ScopeNode* at = &node; !at->IsRoot(); at = at->Parent()) {
        NodeStep step{at->NodeType(), at->DisplayName()};
        for (const ScopeNode* sibling : at->Parent()->Children()) {
            if (sibling == at)
                break;
            if (sibling->NodeType() == step.kind && sibling->DisplayName() == step.name)
                ++step.sameBefore;
        }
        path.insert(path.begin(), step);
    }
    return path;
}

ScopeNode* ChildAt(const ScopeNode& parent, const NodeStep& step)
{
    int before = step.sameBefore;
    for (ScopeNode* child : parent.Children())
        if (child->NodeType() == step.kind && child->DisplayName() == step.name && before-- == 0)
            return child;
    return nullptr;
}

// What the scope pane shows, kept across a reload of every server: the nodes
// shown expanded and the selected node.
class ShownTree {
public:
    ShownTree(const Console& console, const ScopeNode& root)
    {
        Collect(console, root);
        if (const ScopeNode* selected = console.CurrentScopeNode())
            m_selected = PathOf(*selected);
    }

    // Expands again the nodes that still exist and selects the one that was
    // selected or, when it is gone, its nearest ancestor still there.
    void Restore(Console& console, ScopeNode& root) const
    {
        for (const NodePath& path : m_expanded) {
            bool found = false;
            ScopeNode& node = Follow(console, root, path, found);
            if (found)
                console.ExpandNode(node);
        }
        bool found = false;
        ScopeNode& selected = Follow(console, root, m_selected, found);
        if (&selected != console.CurrentScopeNode())
            console.SelectScopeNode(selected);
    }

private:
    // Only what can be seen: below a collapsed node nothing is kept.
    void Collect(const Console& console, const ScopeNode& node)
    {
        for (const ScopeNode* child : node.Children()) {
            if (!console.IsNodeExpanded(*child))
                continue;
            m_expanded.push_back(PathOf(*child));
            Collect(console, *child);
        }
    }

    // The node at `path`, or the deepest of its ancestors that exists; the
    // nodes on the way are expanded, which makes their children.
    static ScopeNode& Follow(Console& console, ScopeNode& root, const NodePath& path, bool& found)
    {
        ScopeNode* at = &root;
        for (const NodeStep& step : path) {
            console.ExpandNode(*at);
            ScopeNode* next = ChildAt(*at, step);
            if (!next) {
                found = false;
                return *at;
            }
            at = next;
        }
        found = true;
        return *at;
    }

    std::vector<NodePath> m_expanded;  // parents before their children
    NodePath m_selected;
};

}  // namespace

ServerCommands::ServerCommands(ShellContext& context, const ShellConsole& console, ServerList& servers,
                               ServerModels& models, ServerTree& tree)
    : m_context(context), m_console(console), m_servers(servers), m_models(models), m_tree(tree)
{
}

ServerCommands::ConnectionWizard ServerCommands::SetConnectionWizard(ConnectionWizard wizard)
{
    ConnectionWizard previous = std::move(WizardHook());
    WizardHook() = std::move(wizard);
    return previous;
}

void ServerCommands::Connect(const Selection&)
{
    m_context.wizard.refreshMode = false;
    RunConnectionWizard();
}

void ServerCommands::ForgetServer(ScopeNode& serverNode)
{
    const std::string name = serverNode.DisplayName().toStdString();
    GuardCall("Forget server: nodes and model", [&] { m_tree.RemoveServer(serverNode); });
    // Its folders go only when its working copy could be kept as a dated
    // copy; its section goes in any case.
    GuardCall("Forget server: folders", [&] { m_servers.Get().DeleteServerFolders(name); });
    GuardCall("Forget server: INI section", [&] { m_servers.Get().DeleteServer(name); });
}

void ServerCommands::Disconnect(const Selection& selection)
{
    ScopeNode* node = selection.FirstScopeNode();
    Console* console = m_console.Get();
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
    ConfigFile* model = m_models.MakeCurrent(node->Key());
    if (!model)
        return nullptr;
    struct stat info {};
    const PathLook look = LookAtPath(model->FileName(), info);
    if (look == PathLook::Unknown) {
        // A working copy that may still be there is not forgotten with its
        // server: the command ends, saying why.
        const std::string text = NotExaminedText(model->FileName(), errno) + ".";
        if (Console* console = m_console.Get())
            console->MessageBox(text, "Corvale", MsgButtons::Ok, MsgIcon::Error);
        return nullptr;
    }
    if (look == PathLook::Absent || S_ISDIR(info.st_mode)) {
        if (Console* console = m_console.Get())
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
    RunGetConfig(m_context.wizard, Trim(node->DisplayName().toStdString()), m_console.DialogParent());
    // Every server is loaded again, the one just fetched included; the tree
    // is shown as it was, as far as its nodes still exist.
    Console* console = m_console.Get();
    if (!console)
        return;
    ScopeNode& root = m_console.Root(*console);
    const ShownTree shown(*console, root);
    console->RemoveChildren(root);
    console->ExpandNode(root);
    shown.Restore(*console, root);
}

void ServerCommands::Synchronize(const Selection& selection)
{
    ScopeNode* node = ServerNodeForTransfer(selection);
    if (!node)
        return;
    RunSynchronize(m_context.wizard, Trim(node->DisplayName().toStdString()), m_console.DialogParent());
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
        MessagePrompt prompt(m_console.DialogParent());
        prompt.setWindowTitle(kFirstConnectionCaption);
        prompt.SetMessage(kFirstConnectionText);
        if (QWidget* window = m_console.DialogParent(); window && window->isVisible())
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
    WizardRecord& record = m_context.wizard;
    record.wizardServerName.clear();
    wizard(record, m_console.DialogParent());
    const std::string name = Trim(record.wizardServerName);
    Console* console = m_console.Get();
    if (name.empty() || !console)
        return;
    // A server whose transfer failed has no working copy: it gets no node,
    // and nothing is said.
    ScopeNode& root = m_console.Root(*console);
    if (root.HasBeenExpanded())
        m_tree.LoadServerConfig(ProgramFolder() + "/" + name + kWorkingCopySuffix, name);
    else
        console->ExpandNode(root);
}

void ServerCommands::ShowAbout(const Selection&)
{
    ProgramVersionInfo info;
    info.version = CORVALE_VERSION;
    AboutDialog box(info, m_console.DialogParent());
    box.exec();
}

}  // namespace corvale
