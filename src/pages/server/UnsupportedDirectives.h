#pragma once

// What the Extended Properties page knows without its widgets: which scope a
// node stands for, which catalogue entries it offers there and which lines
// of the scope it lists.

#include "platform/TextUtil.h"
#include "model/XMLDirectives.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvale {

class Directive;

// The context a scope offers directives for; each picks one of the
// catalogue's context flags. None offers and lists nothing.
enum class ExtendedScope : std::int16_t {
    None = 0,
    Server = 1,       // server connection node: ServerScope
    MainServer = 2,   // Main Server node: MainServerScope
    VirtualHost = 3,  // VirtualHostScope
    Directory = 4,    // Directory, Location, IfModule: DirectoryScope
    Files = 5,        // a Files item: DirectoryScope
};

// The scope of a section by its kind code (ScopeDirectory ...).
ExtendedScope ExtendedScopeOfSection(std::int32_t sectionKind);

// Whether the entry may be written in that scope.
bool OfferedIn(const CatalogueDirective& entry, ExtendedScope scope);

// The module chooser's items: "All", then each module of an entry valid in
// the scope, upper-cased and trimmed, once, in catalogue order (supported
// entries count too, so a module may offer an empty list).
std::vector<std::string> ModuleChoices(const XMLDirectives& catalogue, ExtendedScope scope);

// The trimmed names of the unsupported entries of the module ("ALL" or "All"
// for every module) valid in the scope, in catalogue order.
std::vector<std::string> DirectivesOfModule(const XMLDirectives& catalogue, std::string_view module,
                                            ExtendedScope scope);

// The first entry of that name (trimmed, ignoring case); null without.
const CatalogueDirective* FindEntry(const XMLDirectives& catalogue, std::string_view name);

// A line's value as the file holds it: its text after the name, trimmed.
// Blanks inside and quotes stay as they are.
std::string ValueAsWritten(const Directive& line);

// One line the page lists: an unsupported directive of the catalogue, valid
// in the scope.
struct ListedDirective {
    std::string name;    // as written in the file
    std::string value;   // ValueAsWritten
    std::string module;  // the catalogue's, trimmed
};
// The line as the page lists it; nothing for a line it does not list.
std::optional<ListedDirective> ListedLine(const Directive& line, const XMLDirectives& catalogue, ExtendedScope scope);

}  // namespace corvale
