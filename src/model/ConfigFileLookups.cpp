// Look-ups of the model by number and by name within a scope.

#include "model/ConfigFile.h"

#include "model/ScopeLines.h"
#include "platform/TextUtil.h"

#include <algorithm>

namespace corvale {

namespace {

constexpr const char* kNotFound = "#NOTFOUND#";

using detail::HasParentNo;
using detail::IsNamedDirective;

}  // namespace

// Scans in list order and lets the first entry with the number decide: if that entry is deleted,
// the answer is null even when a later live entry has the same number.
Directive* ConfigFile::FindDirective(std::int32_t directiveNo) const
{
    for (const auto& line : m_Directives) {
        if (line->DirectiveNo() == directiveNo)
            return line->IsDeleted() ? nullptr : line.get();
    }
    return nullptr;
}

// Numbers below 1 other than ServerLevelNo are refused as bad, so callers can tell a bad number
// from a scope that is merely missing. ServerLevelNo maps to the server directive.
Directive* ConfigFile::FindScope(std::int32_t scopeNo, bool& badNumber) const
{
    badNumber = scopeNo < 1 && scopeNo != ServerLevelNo;
    if (badNumber)
        return nullptr;
    return scopeNo == ServerLevelNo ? m_ServerDirective.get() : FindDirective(scopeNo);
}

// Returns the first live match in list order. Unlike GetAllMatchingSubDirectives, it does not trim
// the name first.
Directive* ConfigFile::FindSubDirective(const std::string& directiveName, std::int32_t scopeNo) const
{
    for (const auto& line : m_Directives) {
        if (!line->IsDeleted() && IsNamedDirective(*line, directiveName, scopeNo))
            return line.get();
    }
    return nullptr;
}

std::vector<Directive*> ConfigFile::GetAllMatchingSubDirectives(const std::string& directiveName,
                                                                std::int32_t scopeNo) const
{
    std::vector<Directive*> found;
    // If a step throws, the lines found up to that point are returned, not an error.
    try {
        const std::string name = Trim(directiveName);
        for (const auto& line : m_Directives) {
            if (!line->IsDeleted() && IsNamedDirective(*line, name, scopeNo))
                found.push_back(line.get());
        }
    } catch (...) {
    }
    return found;
}

// Skips the lines between an opening and closing <Limit>-like tag, which are filed under the scope
// but are not its own. For example, open tag gives depth 1 and the inner line is skipped; close
// tag gives depth 0. Depth stops at zero, so a stray closing tag hides nothing after it.
std::vector<Directive*> ConfigFile::GetOwnSubDirectives(const std::string& directiveName, std::int32_t scopeNo) const
{
    std::vector<Directive*> own;
    const std::string name = Trim(directiveName);
    int depth = 0;
    for (const auto& line : m_Directives) {
        if (line->IsDeleted() || !line->ParentDirective() || line->ParentDirective()->DirectiveNo() != scopeNo)
            continue;
        if (const DirectiveScope* tag = line->ScopeTag();
            tag && tag->GetType() == ScopeEntireServer && !tag->GetDirScopeName().empty()) {
            depth = tag->IsClosing() ? std::max(0, depth - 1) : depth + 1;
            continue;
        }
        if (depth == 0 && IsNamedDirective(*line, name, scopeNo))
            own.push_back(line.get());
    }
    return own;
}

Directive* ConfigFile::FindOwnSubDirective(const std::string& directiveName, std::int32_t scopeNo) const
{
    const std::vector<Directive*> own = GetOwnSubDirectives(directiveName, scopeNo);
    return own.empty() ? nullptr : own.front();
}

std::string ConfigFile::FindServerNameOfVirtualHost(std::int32_t directiveNo) const
{
    const Directive* line = FindSubDirective("SERVERNAME", directiveNo);
    // If the scope has no live SERVERNAME line, or no such scope exists, the answer is kNotFound
    // rather than an empty string.
    return line ? line->GetParam(1) : std::string(kNotFound);
}

// Only comments placed directly under a virtual-host section count. The first one whose trimmed,
// upper-cased text starts with the key is the description.
Directive* ConfigFile::GetVHostDescriptionDirective(std::int32_t vhostNo) const
{
    for (const auto& line : m_Directives) {
        if (line->IsDeleted() || line->GetType() != DirTypeComment || !HasParentNo(*line, vhostNo))
            continue;
        const DirectiveScope* tag = line->ParentDirective()->ScopeTag();
        if (!tag || tag->GetType() != ScopeVirtualHost)
            continue;
        if (ToUpper(Trim(line->DirectiveString())).starts_with(kVhostDescriptionKey))
            return line.get();
    }
    return nullptr;
}

std::int32_t ConfigFile::GetNextDirectiveNo() const
{
    // Deleted entries count too, so a number stays taken while its entry remains in the list. For
    // example, numbers 3 and 7 (deleted) give 8. An empty model gives 1.
    std::int32_t highest = 0;
    for (const auto& line : m_Directives)
        highest = std::max(highest, line->DirectiveNo());
    return highest + 1;
}

}  // namespace corvale
