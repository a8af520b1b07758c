/*
 * Maps a section's kind code to a scope and filters the directive catalogue by the context flag
 * that scope uses. ExtendedScopeOfSection picks the scope, and OfferedIn reads the matching flag
 * of an entry. ModuleChoices, DirectivesOfModule and ListedLine all filter through OfferedIn;
 * ListedLine also uses FindEntry and ValueAsWritten to describe one line of the file. Names and
 * modules are compared trimmed and upper-cased, so letter case and surrounding blanks do not split
 * one entry into two.
 */
#include "pages/server/UnsupportedDirectives.h"

#include "model/Directive.h"
#include "model/DirectiveScope.h"
#include "platform/TextUtil.h"

#include <algorithm>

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
        // Any other kind, including an unknown code, gives None, for which OfferedIn answers false
        // and ListedLine lists nothing.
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
    // Files uses the same DirectoryScope flag as Directory, Location and IfModule.
    case ExtendedScope::Files:
        return entry.DirectoryScope;
    case ExtendedScope::None:
        break;
    }
    return false;
}

std::vector<std::string> ModuleChoices(const XMLDirectives& catalogue, ExtendedScope scope)
{
    // "All" is in the list before the loop, so a catalogue module named "all" trims and
    // upper-cases to "ALL", matches it and is not added a second time.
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
        // A module of "Core " and a wanted "core" both become "CORE" and match; "ALL" matches
        // every module.
        if (wanted != "ALL" && ToUpper(Trim(entry->ModuleName)) != wanted)
            continue;
        names.push_back(std::move(name));
    }
    return names;
}

const CatalogueDirective* FindEntry(const XMLDirectives& catalogue, std::string_view name)
{
    const std::string wanted = ToUpper(Trim(name));
    // The first match in catalogue order wins; later entries of the same name are never reached.
    for (const XMLDirectives::Entry& entry : catalogue)
        if (entry && ToUpper(Trim(entry->Name)) == wanted)
            return entry.get();
    return nullptr;
}

std::string ValueAsWritten(const Directive& line)
{
    const std::string text = Trim(line.DirectiveString());
    // The value begins after the first space; for "LogLevel  warn" the rest is " warn", which the
    // trim makes "warn". Text with no space gives "".
    const std::size_t blank = text.find(' ');
    return blank == std::string::npos ? std::string() : Trim(std::string_view(text).substr(blank + 1));
}

std::optional<ListedDirective> ListedLine(const Directive& line, const XMLDirectives& catalogue, ExtendedScope scope)
{
    // Only lines of the plain directive type can be listed; any other line type gives nothing.
    if (scope == ExtendedScope::None || line.GetType() != DirTypeDirective)
        return std::nullopt;
    const CatalogueDirective* entry = FindEntry(catalogue, line.GetDirectiveName());
    if (!entry || entry->Supported || !OfferedIn(*entry, scope))
        return std::nullopt;
    // The name is kept as the line spells it, not as the catalogue does.
    return ListedDirective{line.GetDirectiveName(), ValueAsWritten(line), Trim(entry->ModuleName)};
}

}  // namespace corvale
