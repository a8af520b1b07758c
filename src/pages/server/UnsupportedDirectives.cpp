#include "pages/server/UnsupportedDirectives.h"

#include "frame/ListRows.h"
#include "model/ConfigFile.h"
#include "model/Directive.h"
#include "model/DirectiveScope.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <memory>

namespace corvale {

ExtendedScope ExtendedScopeOfSection(std::int32_t sectionKind)
{
    switch (sectionKind) {
    case ScopeVirtualHost:
        return ExtendedScope::VirtualHost;
    case ScopeDirectory:
    case ScopeLocation:
    case ScopeIfModule:
        return ExtendedScope::Directory;
    case ScopeFiles:
        return ExtendedScope::Files;
    default:
        return ExtendedScope::None;
    }
}

bool OfferedIn(const CatalogueDirective& entry, ExtendedScope scope)
{
    switch (scope) {
    case ExtendedScope::Server:
        return entry.ServerScope;
    case ExtendedScope::MainServer:
        return entry.MainServerScope;
    case ExtendedScope::VirtualHost:
        return entry.VirtualHostScope;
    case ExtendedScope::Directory:
    case ExtendedScope::Files:
        return entry.DirectoryScope;
    case ExtendedScope::None:
        break;
    }
    return false;
}

std::vector<std::string> ModuleChoices(const XMLDirectives& catalogue, ExtendedScope scope)
{
    std::vector<std::string> choices{"All"};
    for (const XMLDirectives::Entry& entry : catalogue) {
        if (!entry || !OfferedIn(*entry, scope))
            continue;
        const std::string module = ToUpper(Trim(entry->ModuleName));
        const bool known = std::any_of(choices.begin(), choices.end(),
                                       [&](const std::string& choice) { return ToUpper(Trim(choice)) == module; });
        if (!known)
            choices.push_back(module);
    }
    return choices;
}

std::vector<std::string> DirectivesOfModule(const XMLDirectives& catalogue, std::string_view module,
                                            ExtendedScope scope)
{
    const std::string wanted = ToUpper(Trim(module));
    std::vector<std::string> names;
    for (const XMLDirectives::Entry& entry : catalogue) {
        if (!entry || entry->Supported)
            continue;
        std::string name = Trim(entry->Name);
        if (name.empty() || !OfferedIn(*entry, scope))
            continue;
        if (wanted != "ALL" && ToUpper(Trim(entry->ModuleName)) != wanted)
            continue;
        names.push_back(std::move(name));
    }
    return names;
}

const CatalogueDirective* FindEntry(const XMLDirectives& catalogue, std::string_view name)
{
    const std::string wanted = ToUpper(Trim(name));
    for (const XMLDirectives::Entry& entry : catalogue)
        if (entry && ToUpper(Trim(entry->Name)) == wanted)
            return entry.get();
    return nullptr;
}

std::string ValueAsWritten(const Directive& line)
{
    const std::string text = Trim(line.DirectiveString());
    const std::size_t blank = text.find(' ');
    return blank == std::string::npos ? std::string() : Trim(std::string_view(text).substr(blank + 1));
}

std::vector<ListedDirective> ListedDirectives(const ConfigFile& model, std::int32_t scopeNo,
                                              const XMLDirectives& catalogue, ExtendedScope scope)
{
    std::vector<ListedDirective> listed;
    if (scope == ExtendedScope::None)
        return listed;
    const int count = model.GetDirectiveCount();
    for (int i = 1; i <= count; ++i) {
        const Directive* line = model.GetDirective(static_cast<std::int16_t>(i));
        if (!line || line->GetType() != DirTypeDirective || !line->ParentDirective() ||
            line->ParentDirective()->DirectiveNo() != scopeNo)
            continue;
        const CatalogueDirective* entry = FindEntry(catalogue, line->GetDirectiveName());
        if (!entry || entry->Supported || !OfferedIn(*entry, scope))
            continue;
        listed.push_back({line->DirectiveNo(), line->GetDirectiveName(), ValueAsWritten(*line),
                          Trim(entry->ModuleName)});
    }
    return listed;
}

namespace {

Directive* ScopeLine(ConfigFile& model, std::int32_t scopeNo)
{
    return scopeNo == ServerLevelNo ? model.GetServerDirective() : model.FindDirective(scopeNo);
}

bool AddRow(ConfigFile& model, std::int32_t scopeNo, ExtendedRow& row)
{
    Directive* parent = ScopeLine(model, scopeNo);
    if (!parent)
        return true;  // the section is gone: nothing to add to
    auto line = std::make_unique<Directive>();
    line->SetDirectiveString(Trim(row.name));
    if (line->GetType() != DirTypeDirective || !line->SetParamList(row.value))
        return false;
    line->SetParentDirective(parent);
    Directive* added = line.get();
    if (!model.AddDirective(std::move(line)))
        return false;
    row.number = added->DirectiveNo();
    return true;
}

}  // namespace

bool SaveExtendedRows(ConfigFile& model, std::int32_t scopeNo, std::vector<std::int32_t>& deleted,
                      std::vector<ExtendedRow>& rows)
{
    try {
        while (!deleted.empty()) {
            // A line someone else removed since is already gone.
            if (model.FindDirective(deleted.front()))
                model.DeleteDirective(deleted.front());
            deleted.erase(deleted.begin());
        }
        for (ExtendedRow& row : rows) {
            if (!row.edited)
                continue;
            if (HoldsControlCharacter(row.name) || HoldsControlCharacter(row.value))
                return false;
            if (row.number == NewRowTag) {
                if (!AddRow(model, scopeNo, row))
                    return false;
            } else if (Directive* line = model.FindDirective(row.number)) {
                if (!line->SetParamList(row.value))
                    return false;
            }
            row.edited = false;
        }
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace corvale
