/*
 * Builds the console's scope tree for each server from its ConfigFile. Expanding the root reads
 * the server list from the INI and loads each working copy, and each load that succeeds adds a
 * server node. Expanding a server node adds a Main Server node. Expanding that adds the sections
 * that sit directly under the "<#ENTIRESERVER#>" line, and expanding a section adds the Directory,
 * Location and IfModule sections nested in it. Files sections are not nodes but list items in the
 * result view. Each node's key is its model's working-copy path and its tag is its section's
 * directive number; Expand and FillFilesList make that model current before any builder reads
 * Current().
 */
#include "snapin/ServerTree.h"

#include "snapin/ServerList.h"
#include "snapin/ServerModels.h"
#include "snapin/ShellConsole.h"

#include "common/ServerPaths.h"
#include "common/Vocabulary.h"
#include "model/SectionTag.h"
#include "model/VirtualHostIdentity.h"
#include "snapin/SectionCommands.h"

#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"
#include "console/Console.h"
#include "console/Guard.h"
#include "console/ListItem.h"
#include "console/ResultView.h"
#include "console/ScopeNode.h"

#include <algorithm>

namespace corvale {

namespace {

QString Text(const std::string& bytes)
{
    // The bytes are read in the local 8-bit encoding, and their explicit length keeps an embedded
    // nul from ending the text early.
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The section tag of a live line, or null when the line is none.
const DirectiveScope* SectionTag(const Directive* line)
{
    // GetDirective and FindDirective may give null, and only a section line carries a scope tag.
    if (!line || line->GetType() != DirTypeSection)
        return nullptr;
    return line->ScopeTag();
}

// A section's label: the name Apache reads of its tag, "<Files ~ regex>"
// known by its expression, a blank one shown in quotes.
QString Label(const DirectiveScope& tag)
{
    return Text(ReadSectionTag(tag.DirScopeString()).NameShown());
}

// Whether the line's enclosing section has that number (-1: the server level).
bool ParentIs(const Directive& line, std::int32_t parentNo)
{
    const Directive* parent = line.ParentDirective();
    // A line with no enclosing directive never matches, not even for -1.
    return parent && parent->DirectiveNo() == parentNo;
}

}  // namespace

// What tells the four kinds of section node apart.
struct ServerTree::SectionKind {
    // The node type registered with the console.
    const char* nodeType;
    // The start of the console id, followed by the kind's counter and the directive number.
    const char* keyPrefix;
    // The text shown in the Type column.
    const char* word;
    // A pointer to the member of m_counters that this kind advances, so that each kind numbers its
    // own nodes.
    std::int32_t NodeCounters::*counter;
};

ServerTree::ServerTree(const ShellConsole& console, ServerList& servers, ServerModels& models)
    : m_console(console), m_servers(servers), m_models(models)
{
}

// --------------------------------------------------------------- servers

bool ServerTree::LoadServerConfig(const std::string& path, const std::string& serverName)
{
    // A failed load adds no node, and Load keeps the model that was current before.
    if (!m_models.Load(path))
        return false;
    if (Console* console = m_console.Get())
        AddServerNode(m_console.Root(*console), path, serverName);
    return true;
}

int ServerTree::LoadAllServers()
{
    int loaded = 0;
    Servers& servers = m_servers.Get();
    const int count = servers.ServerCount();
    // Server indices start at 1: with a count of 3, GetServer is called with 1, 2 and 3. A server
    // whose working copy cannot be loaded is skipped and not counted.
    for (int i = 1; i <= count; ++i) {
        const std::string name = Trim(servers.GetServer(i));
        if (LoadServerConfig(ProgramFolder() + "/" + name + kWorkingCopySuffix, name))
            ++loaded;
    }
    return loaded;
}

void ServerTree::RemoveServer(ScopeNode& serverNode)
{
    // The path is copied before the node is removed; the children go first, then the node, and
    // only then the model it keys.
    const std::string path = serverNode.Key();
    if (Console* console = m_console.Get()) {
        console->RemoveChildren(serverNode);
        console->RemoveScopeNode(serverNode);
    }
    m_models.Remove(path);
}

// --------------------------------------------------------------- expansion

void ServerTree::Expand(ScopeNode& node)
{
    if (node.Key() == kStaticNodeKey) {
        // The root is expanded once, and again only after all its server
        // nodes were removed: every model position is then free.
        m_models.FreeAll();
        Servers& servers = m_servers.Get();
        servers.FillServerListFromIni();
        if (servers.ServerCount() > 0)
            LoadAllServers();
        return;
    }
    // The tag decides the level: the two fixed numbers mark server and Main Server nodes, and any
    // other tag is a section's directive number.
    const int number = node.TagNumber();
    // The node's own path selects its model, since another server may have become current since
    // the last expansion.
    ConfigFile* model = m_models.MakeCurrent(node.Key());
    if (!model)
        return;
    if (number == kServerNodeNo)
        AddMainServerNode(node, model->FileName());
    else if (number == kMainServerNodeNo)
        AddMainServerChildNodes(node);
    else
        ExpandSectionNode(node);
}

void ServerTree::AddMainServerChildNodes(ScopeNode& mainServerNode)
{
    ConfigFile* model = m_models.Current();
    if (!model)
        return;
    const int count = model->GetDirectiveCount();
    for (int i = 1; i <= count; ++i) {
        GuardCall("AddMainServerChildNodes", [&] {
            const Directive* line = model->GetDirective(static_cast<std::int16_t>(i));
            const DirectiveScope* tag = SectionTag(line);
            // Only sections directly under the server-level line that have at least one parameter
            // become nodes here; Files sections and other kinds fall to the default case.
            if (!tag || !line->ParentDirective() ||
                line->ParentDirective()->DirectiveString() != "<#ENTIRESERVER#>" || tag->GetParamCount() < 1)
                return;
            const std::int32_t number = line->DirectiveNo();
            switch (tag->GetType()) {
            case ScopeVirtualHost:
                // Unlike the other kinds, a virtual host is labelled from its model and line
                // rather than from its tag alone.
                AddVirtualHostNode(mainServerNode, number, Text(VirtualHostNodeText(*model, *line)));
                break;
            case ScopeIfModule:
                AddIfModuleNode(mainServerNode, number, Label(*tag));
                break;
            case ScopeDirectory:
                AddDirectoryNode(mainServerNode, number, Label(*tag));
                break;
            case ScopeLocation:
                AddLocationNode(mainServerNode, number, Label(*tag));
                break;
            default:
                break;
            }
        });
    }
}

void ServerTree::ExpandSectionNode(ScopeNode& node)
{
    ConfigFile* model = m_models.Current();
    // Tags below 1 are not directive numbers, so there is no section to look up.
    if (!model || node.TagNumber() < 1)
        return;
    // The line is found by its directive number, not by its index in the file.
    const Directive* line = model->FindDirective(node.TagNumber());
    const DirectiveScope* tag = SectionTag(line);
    if (!tag)
        return;
    switch (tag->GetType()) {
    case ScopeDirectory:
    case ScopeLocation:
    case ScopeVirtualHost:
    case ScopeIfModule:
        // A nested VirtualHost or Files section is never added below a section; AddChildSections
        // adds only the three kinds it handles.
        AddChildSections(node, line->DirectiveNo());
        break;
    default:
        break;
    }
}

void ServerTree::AddChildSections(ScopeNode& parent, std::int32_t parentNo)
{
    ConfigFile* model = m_models.Current();
    // The model is not checked here: ExpandSectionNode, the only caller shown, returns early when
    // there is no current model.
    const int count = model->GetDirectiveCount();
    for (int i = 1; i <= count; ++i) {
        GuardCall("ExpandSectionNode", [&] {
            const Directive* line = model->GetDirective(static_cast<std::int16_t>(i));
            const DirectiveScope* tag = SectionTag(line);
            if (!tag || !ParentIs(*line, parentNo) || tag->GetParamCount() < 1)
                return;
            const QString name = Label(*tag);
            switch (tag->GetType()) {
            case ScopeDirectory:
                AddDirectoryNode(parent, line->DirectiveNo(), name);
                break;
            case ScopeLocation:
                AddLocationNode(parent, line->DirectiveNo(), name);
                break;
            case ScopeIfModule:
                AddIfModuleNode(parent, line->DirectiveNo(), name);
                break;
            default:
                break;
            }
        });
    }
}

// --------------------------------------------------------------- builders

ScopeNode* ServerTree::AddServerNode(ScopeNode& root, const std::string& path, const std::string& serverName)
{
    Console* console = m_console.Get();
    if (!console)
        return nullptr;
    ScopeNode* node =
        console->AddScopeNode(root, kServerNodeType, "Server-" + std::to_string(m_counters.server) + "-" + path);
    // The counter advances even when the console adds no node, so an id is never given twice.
    ++m_counters.server;
    if (!node)
        return nullptr;
    const QString name = Text(serverName);
    node->SetDisplayName(name);
    node->SetTag(kServerNodeNo);
    // The key is the working-copy path that ServerModels::Find later matches, trimmed and ignoring
    // case.
    node->SetKey(path);
    node->SetData("From", kFromServer);
    node->AddColumnHeader(1, "1", "Server Name");
    node->SetColumnTexts({name});
    return node;
}

ScopeNode* ServerTree::AddMainServerNode(ScopeNode& serverNode, const std::string& path)
{
    Console* console = m_console.Get();
    if (!console)
        return nullptr;
    ScopeNode* node = console->AddScopeNode(serverNode, kMainServerNodeType,
                                            "MainServer-" + std::to_string(m_counters.mainServer));
    ++m_counters.mainServer;
    if (!node)
        return nullptr;
    node->SetDisplayName("Main Server");
    node->SetTag(kMainServerNodeNo);
    node->SetKey(path);
    node->SetData("From", kFromMainServer);
    node->AddColumnHeader(1, "1", "Name");
    node->AddColumnHeader(2, "2", "Type");
    node->SetColumnTexts({"Main Server", "Default Virtual Host"});
    return node;
}

ScopeNode* ServerTree::AddSectionNode(const SectionKind& kind, ScopeNode& parent, std::int32_t directiveNo,
                                      const QString& name)
{
    Console* console = m_console.Get();
    if (!console)
        return nullptr;
    std::int32_t& counter = m_counters.*kind.counter;
    ScopeNode* node = console->AddScopeNode(
        parent, kind.nodeType,
        std::string(kind.keyPrefix) + std::to_string(counter) + "-" + std::to_string(directiveNo));
    ++counter;
    if (!node)
        return nullptr;
    node->SetDisplayName(name);
    node->SetTag(directiveNo);
    // The key comes from whichever model is current, so the caller must have made this node's
    // server current first, as Expand does.
    if (const ConfigFile* model = m_models.Current())
        node->SetKey(model->FileName());
    node->SetData("From", kFromSection);
    node->AddColumnHeader(1, "1", "Name");
    node->AddColumnHeader(2, "2", "Type");
    node->SetColumnTexts({name, kind.word});
    return node;
}

ScopeNode* ServerTree::AddVirtualHostNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name)
{
    static const SectionKind kind{kVirtualHostNodeType, "VHost-", "Virtual Host", &NodeCounters::virtualHost};
    return AddSectionNode(kind, parent, directiveNo, name);
}

ScopeNode* ServerTree::AddDirectoryNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name)
{
    static const SectionKind kind{kDirectoryNodeType, "Directory-", "Directory", &NodeCounters::directory};
    return AddSectionNode(kind, parent, directiveNo, name);
}

ScopeNode* ServerTree::AddLocationNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name)
{
    static const SectionKind kind{kLocationNodeType, "Location-", "Location", &NodeCounters::location};
    return AddSectionNode(kind, parent, directiveNo, name);
}

ScopeNode* ServerTree::AddIfModuleNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name)
{
    static const SectionKind kind{kIfModuleNodeType, "IfModule-", "IfModule", &NodeCounters::ifModule};
    return AddSectionNode(kind, parent, directiveNo, name);
}

// --------------------------------------------------------------- Files items

void ServerTree::InitializeResultView(ResultView& view)
{
    const ScopeNode* node = view.Node();
    if (!node)
        return;
    const int number = node->TagNumber();
    // Only the Main Server node and section nodes (tags above zero) list Files items.
    if (number == kMainServerNodeNo || number > 0)
        FillFilesList(view);
}

void ServerTree::FillFilesList(ResultView& view)
{
    const ScopeNode* node = view.Node();
    if (!node)
        return;
    const int number = node->TagNumber();
    if (number != kMainServerNodeNo && number < 1)
        return;
    ConfigFile* model = m_models.MakeCurrent(node->Key());
    if (!model)
        return;
    // For the Main Server node, the Files sections listed are those at the server level.
    std::int32_t parentNo = ServerLevelNo;
    if (number >= 1) {
        const Directive* section = model->FindDirective(number);
        if (!section)
            return;
        // The number is taken from the line that was found, which also proves the section still
        // exists in this model.
        parentNo = section->DirectiveNo();
    }
    QIcon icon;
    Console* console = m_console.Get();
    // The icon is the one registered for the file node type; when there is none, the items get an
    // empty icon.
    if (const NodeType* type = console ? console->FindNodeType(kFileNodeType) : nullptr)
        icon = type->icon;
    const int count = model->GetDirectiveCount();
    for (int i = 1; i <= count; ++i) {
        GuardCall("FillFilesList", [&] {
            const Directive* line = model->GetDirective(static_cast<std::int16_t>(i));
            const DirectiveScope* tag = SectionTag(line);
            // Only Files sections directly inside this parent that have at least one parameter
            // become items.
            if (!tag || !ParentIs(*line, parentNo) || tag->GetType() != ScopeFiles || tag->GetParamCount() < 1)
                return;
            const QString text = Label(*tag);
            const std::int32_t directiveNo = line->DirectiveNo();
            ListItem* item = view.AddListItem(
                "File-" + std::to_string(m_counters.files) + "-" + std::to_string(directiveNo), text, icon);
            ++m_counters.files;
            if (!item)
                return;
            item->SetTag(directiveNo);
            item->SetData("From", kFromSection);
            item->SetKey(model->FileName());
            // Any column texts the item already holds are cleared first, so that only the name and
            // "File" are shown.
            item->ClearColumnTexts();
            item->SetColumnTexts({text, "File"});
        });
    }
}

}  // namespace corvale
