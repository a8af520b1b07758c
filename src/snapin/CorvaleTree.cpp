// The shell's models and the scope tree built from them: loading servers,
// finding a model by its working copy, the node builders, the expansion of
// each kind of node and the Files items of a result view.
#include "snapin/Corvale.h"

#include "pages/server/VirtualHostIdentity.h"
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

// Removes every double quote anywhere in the text, not only at the ends, so "\"/var/www\"" becomes
// /var/www; the caller's string is untouched because it is taken by value.
std::string WithoutQuotes(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

// Decodes the bytes with the local 8-bit encoding, and the explicit size means no terminator is
// needed.
QString Text(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The section tag of a live line, or null when the line is none.
const DirectiveScope* SectionTag(const Directive* line)
{
    // A null line and a line that is not a section both yield null, so callers only test the tag.
    if (!line || line->GetType() != DirTypeSection)
        return nullptr;
    return line->ScopeTag();
}

// Whether the line's enclosing section has that number (-1: the server level).
bool ParentIs(const Directive& line, std::int32_t parentNo)
{
    // A line with no enclosing directive never matches, whatever parentNo is.
    const Directive* parent = line.ParentDirective();
    return parent && parent->DirectiveNo() == parentNo;
}

}  // namespace

// What tells the four kinds of section node apart.
struct Corvale::SectionKind {
    // The console node type that nodes of this kind are created with.
    const char* nodeType;
    // The start of the identifier handed to AddScopeNode, followed by the counter and the
    // directive number.
    const char* keyPrefix;
    // The text shown in the node's Type column.
    const char* word;
    // A pointer to member that picks which counter of m_lNodeCounter this kind advances.
    std::int32_t NodeCounters::*counter;
};

// --------------------------------------------------------------- models

ConfigFile* Corvale::FindConfigByPath(const std::string& path) const
{
    // Paths are compared trimmed and upper-cased, so " /srv/HTTPD.conf" matches "/srv/httpd.conf".
    // Only positions 0..m_nLastConfig are searched, because slots past it hold spare models left
    // by failed loads, and the first match wins.
    const std::string wanted = ToUpper(Trim(path));
    for (int i = 0; i <= m_nLastConfig && i < static_cast<int>(m_Configs.size()); ++i)
        if (ToUpper(Trim(m_Configs[static_cast<size_t>(i)]->FileName())) == wanted)
            return m_Configs[static_cast<size_t>(i)].get();
    return nullptr;
}

// Makes the model with that path current and reloads it from its snapshot; an unknown path leaves
// no current model.
void Corvale::ReloadServerConfig(const std::string& path)
{
    m_CurrentConfig = FindConfigByPath(path);
    if (m_CurrentConfig)
        m_CurrentConfig->DeSerialize();
}

bool Corvale::LoadServerConfig(const std::string& path, const std::string& serverName)
{
    // Loaded models fill positions 0..m_nLastConfig. A load takes the next position and reuses a
    // spare model already there, else it appends one. For example, with m_nLastConfig 1 and three
    // models held, position 2 reuses the third model.
    const int position = m_nLastConfig + 1;
    if (static_cast<int>(m_Configs.size()) <= position)
        m_Configs.push_back(std::make_unique<ConfigFile>());
    ConfigFile* model = m_Configs[static_cast<size_t>(position)].get();
    // Kept so a failed load can restore the model that was current before.
    ConfigFile* previous = m_CurrentConfig;
    m_nLastConfig = position;

    bool loaded = false;
    GuardCall("LoadServerConfig", [&] {
        model->SetFileName(path);
        // A file that cannot be read returns before the model becomes current, leaving loaded
        // false.
        if (!model->ReadFile())
            return;
        // From here the model is current. The failure branch below restores the previous one if
        // serializing fails or throws.
        m_CurrentConfig = model;
        // DeSerialize runs only when Serialize succeeded, and the load counts only when both
        // succeed.
        loaded = model->Serialize() && model->DeSerialize();
    });
    if (!loaded) {
        // The position is free again and its model a spare for the next load;
        // a model that did not load is never current.
        m_nLastConfig = position - 1;
        if (m_CurrentConfig == model)
            m_CurrentConfig = previous;
        return false;
    }
    // The server node is added only after a successful load. Without a console the model stays
    // loaded, but no node shows it.
    if (Console* console = TheConsole())
        AddServerNode(console->Root(*this), path, serverName);
    return true;
}

// Servers are numbered from 1. Each is read from <program folder>/<name>/WorkArea/httpd.conf, for
// example ProgramFolder() + "/web1/WorkArea/httpd.conf" for the server web1. A failed server does
// not stop the rest, and the count returned is the number that loaded.
int Corvale::LoadAllServers()
{
    int loaded = 0;
    Servers& servers = TheServers();
    const int count = servers.ServerCount();
    for (int i = 1; i <= count; ++i) {
        // Trimmed so padding around the name does not enter the path.
        const std::string name = Trim(servers.GetServer(i));
        if (LoadServerConfig(ProgramFolder() + "/" + name + "/WorkArea/httpd.conf", name))
            ++loaded;
    }
    return loaded;
}

void Corvale::RemoveServer(ScopeNode& serverNode)
{
    // A server node's key is its config path (set in AddServerNode), normalised the same way as in
    // FindConfigByPath.
    const std::string wanted = ToUpper(Trim(serverNode.Key()));
    if (Console* console = TheConsole()) {
        // The children are removed before the server node itself.
        console->RemoveChildren(serverNode);
        console->RemoveScopeNode(serverNode);
    }
    // Only the first matching model is removed. Erasing it destroys the model and shifts later
    // ones down a position, and m_nLastConfig drops by one so the loaded positions stay
    // contiguous.
    for (int i = 0; i <= m_nLastConfig && i < static_cast<int>(m_Configs.size()); ++i) {
        if (ToUpper(Trim(m_Configs[static_cast<size_t>(i)]->FileName())) != wanted)
            continue;
        // The current pointer is cleared because the model it points to is about to be destroyed.
        if (m_CurrentConfig == m_Configs[static_cast<size_t>(i)].get())
            m_CurrentConfig = nullptr;
        m_Configs.erase(m_Configs.begin() + i);
        --m_nLastConfig;
        return;
    }
}

// The answer comes from whichever model was last made current, so callers must have set
// m_CurrentConfig first.
std::int32_t Corvale::GetScopeTypeOfDirective(std::int32_t directiveNo) const
{
    return SectionKindOf(m_CurrentConfig, directiveNo);
}

// --------------------------------------------------------------- expansion

void Corvale::Expand(ScopeNode& node)
{
    if (node.Key() == kStaticNodeKey) {
        // The root is expanded once, and again only after all its server
        // nodes were removed: every model position is then free.
        m_nLastConfig = -1;
        m_CurrentConfig = nullptr;
        Servers& servers = TheServers();
        servers.FillServerListFromIni();
        // Each server that loads gets its node under the root through AddServerNode.
        if (servers.ServerCount() > 0)
            LoadAllServers();
        return;
    }
    const int number = node.TagNumber();
    // Every other node carries its config path as key. Expanding it makes that model current, and
    // every builder below reads m_CurrentConfig. A node whose model was removed expands to
    // nothing.
    m_CurrentConfig = FindConfigByPath(node.Key());
    if (!m_CurrentConfig)
        return;
    // A server node gets a single Main Server child, keyed with the same path.
    if (number == kServerNodeNo)
        AddMainServerNode(node, 0, m_CurrentConfig->FileName());
    else if (number == kMainServerNodeNo)
        AddMainServerChildNodes(node);
    else
        ExpandSectionNode(node);
}

// Scans every directive 1..count and picks the sections whose enclosing line is "<#ENTIRESERVER#>"
// and that have at least one parameter. Kinds other than the four below add nothing. Each
// directive is guarded on its own, so a throw skips only that directive.
void Corvale::AddMainServerChildNodes(ScopeNode& mainServerNode)
{
    if (!m_CurrentConfig)
        return;
    const int count = m_CurrentConfig->GetDirectiveCount();
    for (int i = 1; i <= count; ++i) {
        GuardCall("AddMainServerChildNodes", [&] {
            const Directive* line = m_CurrentConfig->GetDirective(static_cast<std::int16_t>(i));
            const DirectiveScope* tag = SectionTag(line);
            if (!tag || !line->ParentDirective() ||
                line->ParentDirective()->DirectiveString() != "<#ENTIRESERVER#>" || tag->GetParamCount() < 1)
                return;
            const std::int32_t number = line->DirectiveNo();
            switch (tag->GetType()) {
            case ScopeVirtualHost:
                // A virtual host's text comes from VirtualHostNodeText rather than from its first
                // parameter.
                AddVirtualHostNode(mainServerNode, number, Text(VirtualHostNodeText(*m_CurrentConfig, number)));
                break;
            case ScopeIfModule:
                // Here the parameter is trimmed before its quotes are removed; Directory and
                // Location remove the quotes first and then trim.
                AddIfModuleNode(mainServerNode, number, Text(WithoutQuotes(Trim(tag->GetParam(1)))));
                break;
            case ScopeDirectory:
                AddDirectoryNode(mainServerNode, number, Text(Trim(WithoutQuotes(tag->GetParam(1)))));
                break;
            case ScopeLocation:
                AddLocationNode(mainServerNode, number, Text(Trim(WithoutQuotes(tag->GetParam(1)))));
                break;
            default:
                break;
            }
        });
    }
}

void Corvale::ExpandSectionNode(ScopeNode& node)
{
    // Only tags of 1 or more are directive numbers; other nodes add no child sections here.
    if (!m_CurrentConfig || node.TagNumber() < 1)
        return;
    const Directive* line = m_CurrentConfig->FindDirective(node.TagNumber());
    const DirectiveScope* tag = SectionTag(line);
    if (!tag)
        return;
    // Only these four kinds get child nodes; Files sections are listed in the result view instead.
    switch (tag->GetType()) {
    case ScopeDirectory:
    case ScopeLocation:
    case ScopeVirtualHost:
    case ScopeIfModule:
        AddChildSections(node, line->DirectiveNo());
        break;
    default:
        break;
    }
}

// Adds the Directory, Location and IfModule sections whose enclosing section is parentNo; other
// kinds found there add no node. The caller must have made a model current.
void Corvale::AddChildSections(ScopeNode& parent, std::int32_t parentNo)
{
    const int count = m_CurrentConfig->GetDirectiveCount();
    for (int i = 1; i <= count; ++i) {
        GuardCall("ExpandSectionNode", [&] {
            const Directive* line = m_CurrentConfig->GetDirective(static_cast<std::int16_t>(i));
            const DirectiveScope* tag = SectionTag(line);
            if (!tag || !ParentIs(*line, parentNo) || tag->GetParamCount() < 1)
                return;
            // Quotes are removed first, then the name is trimmed, so "\" /docs \"" gives /docs.
            const QString name = Text(Trim(WithoutQuotes(tag->GetParam(1))));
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

ScopeNode* Corvale::AddServerNode(ScopeNode& root, const std::string& path, const std::string& serverName)
{
    // Each builder returns null when there is no console or the console does not create the node.
    Console* console = TheConsole();
    if (!console)
        return nullptr;
    ScopeNode* node =
        console->AddScopeNode(root, kServerNodeType, "Server-" + std::to_string(m_lNodeCounter.server) + "-" + path);
    ++m_lNodeCounter.server;
    if (!node)
        return nullptr;
    const QString name = Text(serverName);
    node->SetDisplayName(name);
    // This tag tells Expand to add the Main Server child, and SetKey stores the path that
    // FindConfigByPath and RemoveServer match.
    node->SetTag(kServerNodeNo);
    node->SetKey(path);
    node->SetData("From", kFromServer);
    node->AddColumnHeader(1, "1", "Server Name");
    node->SetColumnTexts({name});
    return node;
}

ScopeNode* Corvale::AddMainServerNode(ScopeNode& serverNode, int, const std::string& path)
{
    Console* console = TheConsole();
    if (!console)
        return nullptr;
    ScopeNode* node = console->AddScopeNode(serverNode, kMainServerNodeType,
                                            "MainServer-" + std::to_string(m_lNodeCounter.mainServer));
    ++m_lNodeCounter.mainServer;
    if (!node)
        return nullptr;
    node->SetDisplayName("Main Server");
    // This tag sends Expand to AddMainServerChildNodes and makes InitializeResultView list the
    // server-level Files sections.
    node->SetTag(kMainServerNodeNo);
    node->SetKey(path);
    node->SetData("From", kFromMainServer);
    node->AddColumnHeader(1, "1", "Name");
    node->AddColumnHeader(2, "2", "Type");
    node->SetColumnTexts({"Main Server", "Default Virtual Host"});
    return node;
}

ScopeNode* Corvale::AddSectionNode(const SectionKind& kind, ScopeNode& parent, std::int32_t directiveNo,
                                   const QString& name)
{
    Console* console = TheConsole();
    if (!console)
        return nullptr;
    // The reference lets the increment below update the kind's own counter; for example, directory
    // counter 3 and directive 42 give "Directory-3-42".
    std::int32_t& counter = m_lNodeCounter.*kind.counter;
    ScopeNode* node = console->AddScopeNode(
        parent, kind.nodeType,
        std::string(kind.keyPrefix) + std::to_string(counter) + "-" + std::to_string(directiveNo));
    ++counter;
    if (!node)
        return nullptr;
    node->SetDisplayName(name);
    // The directive number as tag is what ExpandSectionNode and FillFilesList look up.
    node->SetTag(directiveNo);
    // The key is the current model's file name, so expanding the node finds its model again;
    // without a current model the key is left unset.
    if (m_CurrentConfig)
        node->SetKey(m_CurrentConfig->FileName());
    node->SetData("From", kFromSection);
    node->AddColumnHeader(1, "1", "Name");
    node->AddColumnHeader(2, "2", "Type");
    node->SetColumnTexts({name, kind.word});
    return node;
}

ScopeNode* Corvale::AddVirtualHostNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name)
{
    // Built once on the first call and shared by every later call.
    static const SectionKind kind{kVirtualHostNodeType, "VHost-", "Virtual Host", &NodeCounters::virtualHost};
    return AddSectionNode(kind, parent, directiveNo, name);
}

ScopeNode* Corvale::AddDirectoryNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name)
{
    static const SectionKind kind{kDirectoryNodeType, "Directory-", "Directory", &NodeCounters::directory};
    return AddSectionNode(kind, parent, directiveNo, name);
}

ScopeNode* Corvale::AddLocationNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name)
{
    static const SectionKind kind{kLocationNodeType, "Location-", "Location", &NodeCounters::location};
    return AddSectionNode(kind, parent, directiveNo, name);
}

ScopeNode* Corvale::AddIfModuleNode(ScopeNode& parent, std::int32_t directiveNo, const QString& name)
{
    static const SectionKind kind{kIfModuleNodeType, "IfModule-", "IfModule", &NodeCounters::ifModule};
    return AddSectionNode(kind, parent, directiveNo, name);
}

// --------------------------------------------------------------- Files items

void Corvale::InitializeResultView(ResultView& view)
{
    const ScopeNode* node = view.Node();
    if (!node)
        return;
    const int number = node->TagNumber();
    // Only the main server node and section nodes get Files items; the root and server nodes get
    // an empty view.
    if (number == kMainServerNodeNo || number > 0)
        FillFilesList(view);
}

// Lists the Files sections directly inside the node's section, or those at the server level for
// the main server node.
void Corvale::FillFilesList(ResultView& view)
{
    const ScopeNode* node = view.Node();
    if (!node)
        return;
    const int number = node->TagNumber();
    if (number != kMainServerNodeNo && number < 1)
        return;
    m_CurrentConfig = FindConfigByPath(node->Key());
    if (!m_CurrentConfig)
        return;
    // The main server lists lines whose parent is the server level; a section node uses its
    // directive's number as the parent.
    std::int32_t parentNo = ServerLevelNo;
    if (number >= 1) {
        const Directive* section = m_CurrentConfig->FindDirective(number);
        if (!section)
            return;
        parentNo = section->DirectiveNo();
    }
    QIcon icon;
    // The icon registered for the File node type; a null icon when there is no console or the type
    // is not defined.
    if (const NodeType* type = TheConsole() ? TheConsole()->FindNodeType(kFileNodeType) : nullptr)
        icon = type->icon;
    const int count = m_CurrentConfig->GetDirectiveCount();
    for (int i = 1; i <= count; ++i) {
        GuardCall("FillFilesList", [&] {
            const Directive* line = m_CurrentConfig->GetDirective(static_cast<std::int16_t>(i));
            const DirectiveScope* tag = SectionTag(line);
            if (!tag || !ParentIs(*line, parentNo) || tag->GetType() != ScopeFiles || tag->GetParamCount() < 1)
                return;
            // "<Files ~ regex>" is known by its expression; "~" alone by itself.
            std::string name = Trim(tag->GetParam(1)) == "~" ? Trim(WithoutQuotes(tag->GetParam(2)))
                                                             : Trim(WithoutQuotes(tag->GetParam(1)));
            // When the expression is empty or missing, the first parameter is used, so a lone "~"
            // shows as ~. For example, "<Files ~ \"\\.txt$\">" shows \.txt$.
            if (name.empty())
                name = Trim(WithoutQuotes(tag->GetParam(1)));
            const QString text = Text(name);
            const std::int32_t directiveNo = line->DirectiveNo();
            ListItem* item = view.AddListItem(
                "File-" + std::to_string(m_lNodeCounter.files) + "-" + std::to_string(directiveNo), text, icon);
            // As with scope nodes, the counter advances even when the item is not created.
            ++m_lNodeCounter.files;
            if (!item)
                return;
            // Tag and key match those of section nodes, so an item is found by directive number
            // and config path in the same way.
            item->SetTag(directiveNo);
            item->SetData("From", kFromSection);
            item->SetKey(m_CurrentConfig->FileName());
            item->ClearColumnTexts();
            item->SetColumnTexts({text, "File"});
        });
    }
}

}  // namespace corvale
