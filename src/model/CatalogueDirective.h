#pragma once

#include <string>

namespace corvale {

// One entry of the directive catalogue, filled field by field as the
// catalogue file is read. A new entry has empty texts and false flags.
class CatalogueDirective {
public:
    std::string DefaultValue;
    std::string Values;
    std::string Syntax;
    std::string Name;
    // Apache versions separated by "|"; empty means every version.
    std::string Version;
    std::string Description;
    bool ServerScope = false;
    bool MainServerScope = false;
    bool VirtualHostScope = false;
    bool DirectoryScope = false;
    std::string ModuleName;
    // A control of a page or dialog edits this directive.
    bool Supported = false;
};

}  // namespace corvale
