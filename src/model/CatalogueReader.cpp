#include "model/CatalogueReader.h"

#include "model/CatalogueChecksum.h"
#include "model/ModelDetail.h"
#include "platform/AtomicFile.h"
#include "platform/TextUtil.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace corvale {

namespace {

enum class Field {
    Info,
    DefaultValue,
    Values,
    Syntax,
    Name,
    Version,
    Description,
    ServerScope,
    MainServerScope,
    VirtualHostScope,
    DirectoryScope,
    ModuleName,
    Supported,
};

struct ElementName {
    std::string_view name;
    Field field;
};

// Matched exactly, case included.
constexpr ElementName kElements[] = {
    {"Directive_Info", Field::Info},
    {"Directive_Default", Field::DefaultValue},
    {"Directive_Values", Field::Values},
    {"Directive_Syntax", Field::Syntax},
    {"Directive_Name", Field::Name},
    {"Directive_Compatibility", Field::Version},
    {"Directive_Description", Field::Description},
    {"Directive_Context_ServerConfig", Field::ServerScope},
    {"Directive_Context_MainConfig", Field::MainServerScope},
    {"Directive_Context_VirtualHost", Field::VirtualHostScope},
    {"Directive_Context_Directory", Field::DirectoryScope},
    {"Module_Name", Field::ModuleName},
    {"Directive_Supported", Field::Supported},
};

constexpr std::int64_t kFieldsPerEntry = 12;

const ElementName* Recognise(std::string_view localName)
{
    for (const ElementName& element : kElements) {
        if (element.name == localName)
            return &element;
    }
    return nullptr;
}

std::string_view LocalName(const char* qualified)
{
    std::string_view name(qualified);
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The character data of the element and all its descendants in document
// order, without surrounding white space.
std::string TextContent(const pugi::xml_node& element)
{
    std::string text;
    for (pugi::xml_node node = element.first_child(); node;) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != element && !node.next_sibling())
            node = node.parent();
        if (node == element)
            break;
        node = node.next_sibling();
    }
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsXmlSpace(text[first]))
        ++first;
    while (last > first && IsXmlSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool IsYes(const std::string& text)
{
    return ToUpper(Trim(text)) == "YES";
}

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
std::string_view TrimBlanks(TemporaryString auto&& text) = delete;

// The last parse of each catalogue file (with and without the entries not
// marked supported), kept with the bytes it was made from: every page and
// dialog asks for it, several times while a sheet opens, and reading the
// file to compare costs little beside parsing it.
struct ParsedCatalogue {
    std::string bytes;
    std::vector<CatalogueDirective> entries;
    std::shared_ptr<const std::vector<std::string>> resultString;
};

std::mutex g_parsedMutex;
std::map<std::pair<std::string, bool>, std::shared_ptr<const ParsedCatalogue>> g_parsed;

}  // namespace

// The state of one load's walk over the document.
struct CatalogueReader::Walk {
    std::shared_ptr<CatalogueDirective> entry;
    // Field elements read into `entry` since it was started or committed.
    std::int64_t fieldCount = 0;
    bool recognised = false;
    std::vector<std::string>* resultString = nullptr;
};

CatalogueReader::CatalogueReader() : m_fileName(CataloguePath())
{
    GetDirectiveList();
}

void CatalogueReader::GetDirectiveList()
{
    m_directives.Clear();
    const auto key = std::make_pair(m_fileName, m_needNonSupported);
    std::shared_ptr<const ParsedCatalogue> last;
    {
        const std::lock_guard lock(g_parsedMutex);
        const auto found = g_parsed.find(key);
        if (found != g_parsed.end())
            last = found->second;
    }
    if (last && FileHolds(m_fileName, last->bytes)) {
        for (const CatalogueDirective& entry : last->entries)
            m_directives.Add(std::make_shared<CatalogueDirective>(entry));
        m_resultString = last->resultString;
        return;
    }
    std::string bytes;
    if (!ReadWholeFile(m_fileName, bytes)) {
        m_resultString = std::make_shared<const std::vector<std::string>>(1, std::string());
        return;
    }
    Parse(bytes);
    auto parsed = std::make_shared<ParsedCatalogue>(ParsedCatalogue{std::move(bytes), {}, m_resultString});
    parsed->entries.reserve(static_cast<std::size_t>(m_directives.Count()));
    for (const auto& entry : m_directives)
        parsed->entries.push_back(*entry);
    const std::lock_guard lock(g_parsedMutex);
    // The program reads one catalogue; only tests go through many.
    if (g_parsed.size() >= 8)
        g_parsed.clear();
    g_parsed[key] = std::move(parsed);
}

void CatalogueReader::Parse(const std::string& bytes)
{
    auto lines = std::make_shared<std::vector<std::string>>(1, std::string());
    m_resultString = lines;
    Walk walk;
    walk.resultString = lines.get();

    // The default options never turn a DOCTYPE into nodes, and pugixml
    // expands only the predefined and numeric character references: no
    // external or internal entity of a DTD is ever resolved.
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto))
        return;  // a partial tree of an ill-formed file is never used
    // The reader accepts several top-level elements; a document has one.
    int rootElements = 0;
    for (const pugi::xml_node& top : document.children())
        rootElements += top.type() == pugi::node_element ? 1 : 0;
    if (rootElements != 1)
        return;

    // Depth first, a node before its children; iterative, so the depth of
    // the document cannot exhaust the stack.
    for (pugi::xml_node node = document.first_child(); node;) {
        ParseCatalogueNode(node, walk);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != document && !node.next_sibling())
            node = node.parent();
        if (!node || node == document)
            break;
        node = node.next_sibling();
    }
}

void CatalogueReader::ParseCatalogueNode(const pugi::xml_node& node, Walk& walk)
{
    walk.recognised = false;
    if (node.type() != pugi::node_element)
        return;
    const std::string_view localName = LocalName(node.name());
    const ElementName* element = Recognise(localName);
    if (!element)
        return;

    walk.recognised = true;
    if (walk.fieldCount == 0)
        walk.entry = std::make_shared<CatalogueDirective>();

    const std::string text = TextContent(node);
    CatalogueDirective& entry = *walk.entry;
    switch (element->field) {
    case Field::Info:
        break;
    case Field::DefaultValue:
        entry.DefaultValue = text;
        break;
    case Field::Values:
        entry.Values = text;
        break;
    case Field::Syntax:
        entry.Syntax = text;
        break;
    case Field::Name:
        entry.Name = text;
        break;
    case Field::Version:
        entry.Version = text;
        break;
    case Field::Description:
        entry.Description = text;
        break;
    case Field::ServerScope:
        entry.ServerScope = IsYes(text);
        break;
    case Field::MainServerScope:
        entry.MainServerScope = IsYes(text);
        break;
    case Field::VirtualHostScope:
        entry.VirtualHostScope = IsYes(text);
        break;
    case Field::DirectoryScope:
        entry.DirectoryScope = IsYes(text);
        break;
    case Field::ModuleName:
        entry.ModuleName = Trim(text);
        break;
    case Field::Supported:
        entry.Supported = ToUpper(text) == "TRUE";
        break;
    }
    if (element->field != Field::Info)
        ++walk.fieldCount;

    // An entry is committed once it has its fields, either always or only
    // at a Directive_Supported that marks it supported. An unsupported entry
    // is not committed and the next entry's fields overwrite it.
    const bool markedSupported = element->field == Field::Supported && ToLower(Trim(text)) == "true";
    if (walk.fieldCount >= kFieldsPerEntry && (m_needNonSupported || markedSupported)) {
        m_directives.Add(walk.entry);
        walk.fieldCount = 0;
    }

    std::string line(localName);
    line += ' ';
    line += text;
    walk.resultString->push_back(std::move(line));
}

const XMLDirectives::Entry* CatalogueReader::FindFirst(std::string_view directiveName) const
{
    // ASCII case folding on both sides is the same as comparing the
    // upper-cased forms.
    const std::string_view wanted = TrimBlanks(directiveName);
    for (const auto& entry : m_directives) {
        if (EqualsNoCase(TrimBlanks(entry->Name), wanted))
            return &entry;
    }
    return nullptr;
}

bool CatalogueReader::VersionCompatibility(std::string_view directiveName, std::string_view apacheVersion,
                                         bool defaultResult)
{
    m_searchString = std::string(directiveName);
    const XMLDirectives::Entry* entry = FindFirst(directiveName);
    if (!entry)
        return true;
    const std::string_view versions = TrimBlanks((*entry)->Version);
    if (versions.empty())
        return true;
    const std::string_view wanted = TrimBlanks(apacheVersion);
    std::size_t start = 0;
    while (true) {
        const auto bar = versions.find('|', start);
        const std::string_view listed =
            versions.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        if (TrimBlanks(listed) == wanted)
            return true;
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    return defaultResult;
}

bool CatalogueReader::DirectiveSupported(std::string_view directiveName) const
{
    return FindFirst(directiveName) != nullptr;
}

std::string CatalogueReader::DirectiveDescription(std::string_view directiveName) const
{
    const XMLDirectives::Entry* entry = FindFirst(directiveName);
    return entry ? (*entry)->Description : std::string();
}

std::shared_ptr<CatalogueDirective> CatalogueReader::GetDirective(std::string& directiveName) const
{
    directiveName = ToUpper(Trim(directiveName));
    const XMLDirectives::Entry* entry = FindFirst(directiveName);
    return entry ? *entry : nullptr;
}

}  // namespace corvale
