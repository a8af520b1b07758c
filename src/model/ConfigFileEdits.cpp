// Edits of the model by number, by name within a scope, and of the lines
// the system maintains itself.

#include "model/ConfigFile.h"

#include "model/LayoutWriter.h"
#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
#include "model/ModulePresence.h"
#include "model/ScopeLines.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace corvale {

namespace {

using detail::HasParentNo;
using detail::IsNamedDirective;

void RefuseControlCharacter(std::string_view value)
{
    detail::RefuseControlCharacter(value, kConfigFileSource);
}

// What an edit of a directive line by name refuses before it changes
// anything: a control character, or a line longer than Apache reads.
void RefuseLine(const std::string& name, const std::string& params)
{
    RefuseControlCharacter(name);
    RefuseControlCharacter(params);
    detail::EditedLine(Trim(Trim(name) + " " + Trim(params)), kConfigFileSource);
}

// A <Limit>-like tag: filed under the enclosing scope, opening no scope.
bool IsMethodTag(const Directive& line)
{
    const DirectiveScope* tag = line.ScopeTag();
    return tag && tag->GetType() == ScopeEntireServer && !tag->GetDirScopeName().empty();
}

// A name and its words as a caller hands them, read as Apache reads the
// line they make: the name to the first white space, the rest its words.
struct NamedWords {
    std::string name;
    std::string words;
};
NamedWords AsApacheReads(const std::string& name, const std::string& words)
{
    if (TrimWhiteSpace(name).empty())
        return {std::string(), TrimWhiteSpace(words)};
    const std::string line = TrimWhiteSpace(TrimWhiteSpace(name) + " " + TrimWhiteSpace(words));
    const auto end = std::find_if(line.begin(), line.end(), IsConfigSpace);
    return {std::string(line.begin(), end), TrimWhiteSpace(std::string(end, line.end()))};
}

// The line they make, one blank after the name.
std::string LineOf(const NamedWords& read)
{
    return read.words.empty() ? read.name : read.name + " " + read.words;
}

std::unique_ptr<Directive> NewLine(const std::string& text, Directive* parent)
{
    auto line = std::make_unique<Directive>();
    line->SetDirectiveString(detail::EditedLine(text, kConfigFileSource));
    line->SetParentDirective(parent);
    return line;
}

// The value of the number a text begins with: optional sign, then digits;
// 0 when it begins with none. Saturates well above any octet.
long LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < 100000)
            value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace

std::int16_t ConfigFile::UpdateDirective(const std::string& directiveName, std::string& paramList,
                                         std::int32_t scopeNo)
{
    RefuseLine(directiveName, paramList);
    try {
        paramList = Trim(paramList);
        const NamedWords read = AsApacheReads(directiveName, paramList);
        const std::string& name = read.name;
        bool badNumber = false;
        Directive* scope = FindScope(scopeNo, badNumber);
        if (!scope)
            return badNumber ? UpdateBadParent : UpdateParentMissing;

        Directive* line = FindSubDirective(name, scopeNo);
        if (!line) {
            auto added = NewLine(name, scope);
            line = added.get();
            if (!AddDirectiveInPlace(std::move(added)))
                return UpdateBadParent;
        } else if (line->DirectiveNo() < 1) {
            return UpdateNoChange;
        }

        if (!read.words.empty())
            return line->SetParamList(read.words) ? UpdateDone : UpdateSetFailed;
        return DeleteDirective(line->DirectiveNo()) ? UpdateDone : UpdateDeleteFailed;
    } catch (...) {
        return UpdateFailed;
    }
}

std::int16_t ConfigFile::UpdateDirective(const std::string& directiveName, const std::string& paramList,
                                         std::int32_t scopeNo)
{
    std::string value = paramList;
    return UpdateDirective(directiveName, value, scopeNo);
}

std::int16_t ConfigFile::SaveAsNewDirective(const std::string& directiveName, std::string& paramList,
                                            std::int32_t scopeNo)
{
    RefuseLine(directiveName, paramList);
    try {
        paramList = Trim(paramList);
        bool badNumber = false;
        Directive* scope = FindScope(scopeNo, badNumber);
        if (!scope)
            return badNumber ? SaveNewBadParent : SaveNewParentMissing;
        return AddDirectiveInPlace(NewLine(LineOf(AsApacheReads(directiveName, paramList)), scope)) ? SaveNewDone
                                                                                                     : SaveNewBadParent;
    } catch (...) {
        return SaveNewFailed;
    }
}

std::int16_t ConfigFile::SaveAsNewDirective(const std::string& directiveName, const std::string& paramList,
                                            std::int32_t scopeNo)
{
    std::string value = paramList;
    return SaveAsNewDirective(directiveName, value, scopeNo);
}

bool ConfigFile::AddDirective(std::unique_ptr<Directive> newLine)
{
    // Positions are 16-bit: a full model takes no more lines.
    if (!newLine || m_Directives.size() >= static_cast<std::size_t>(kMaxModelLines))
        RaiseConfigFileError(ErrDirectiveAdd, kTextDirectiveAdd);
    RefuseControlCharacter(newLine->DirectiveString());
    RefuseOverlongLine(detail::WrittenText(*newLine), kConfigFileSource);
    try {
        newLine->SetDirectiveNo(GetNextDirectiveNo());
        m_asLoadedAtEdit.reset();
        m_Directives.emplace_back(newLine.release());
    } catch (...) {
        RaiseConfigFileError(ErrDirectiveAdd, kTextDirectiveAdd);
    }
    return true;
}

std::int32_t ConfigFile::AddDirectiveNextTo(const std::string& directiveName, const std::string& paramList,
                                            std::int32_t scopeNo, std::int32_t neighbourNo, bool before)
{
    RefuseLine(directiveName, paramList);
    try {
        bool badNumber = false;
        Directive* scope = FindScope(scopeNo, badNumber);
        if (!scope)
            return 0;
        const std::int32_t number = GetNextDirectiveNo();
        auto line = NewLine(LineOf(AsApacheReads(directiveName, paramList)), scope);
        const auto neighbour = std::find_if(m_Directives.begin(), m_Directives.end(), [&](const auto& entry) {
            return !entry->IsDeleted() && entry->DirectiveNo() == neighbourNo && HasParentNo(*entry, scopeNo);
        });
        if (neighbour == m_Directives.end())
            return AddDirectiveInPlace(std::move(line)) ? number : 0;
        const std::size_t at = static_cast<std::size_t>(neighbour - m_Directives.begin()) + (before ? 0 : 1);
        if (!AddDirective(std::move(line)))
            return 0;
        // The writer follows list order within a scope: moving the new entry
        // next to its neighbour is all it takes to place it there.
        MoveLastTo(at);
        return number;
    } catch (...) {
        return 0;
    }
}

bool ConfigFile::AddDirectiveInPlace(std::unique_ptr<Directive> newLine)
{
    const Directive* parent = newLine ? newLine->ParentDirective() : nullptr;
    if (!newLine || !parent || newLine->GetType() != DirTypeDirective)
        return AddDirective(std::move(newLine));
    const std::int32_t parentNo = parent->DirectiveNo();
    const std::string name = newLine->GetDirectiveName();
    // Walks the scope's lines as the writer lays them out: the lines inside
    // a <Limit> are filed under the scope but are not its own.
    std::size_t afterSameName = 0;
    std::size_t firstSection = 0;
    std::size_t afterModules = 0;
    int depth = 0;
    for (std::size_t pos = 0; pos < m_Directives.size(); ++pos) {
        const Directive& line = *m_Directives[pos];
        if (line.IsDeleted() || !HasParentNo(line, parentNo))
            continue;
        if (line.GetType() == DirTypeSection) {
            const DirectiveScope* tag = line.ScopeTag();
            const bool closing = tag && tag->IsClosing();
            if (!closing && depth == 0 && firstSection == 0)
                firstSection = pos + 1;
            if (IsMethodTag(line))
                depth = closing ? std::max(0, depth - 1) : depth + 1;
            continue;
        }
        if (depth != 0)
            continue;
        if (IsNamedDirective(line, name, parentNo))
            afterSameName = pos + 1;
        if (line.GetType() == DirTypeDirective && IsModuleLoadingDirective(line.GetDirectiveName()))
            afterModules = pos + 1;
    }
    // Where the new line goes in the list; at the end without a place.
    std::optional<std::size_t> at;
    if (afterSameName > 0) {
        at = afterSameName;
    } else if (firstSection > 0) {
        // A module's directives belong after the lines that load it (Apache
        // 1.3 reads a file in order and knows them only from there on): a
        // file whose module lines follow its first section (Apache's own
        // Windows default) takes new lines after them.
        at = afterModules > firstSection ? afterModules : StartOfCommentsAbove(firstSection - 1, parentNo);
    }
    if (!AddDirective(std::move(newLine)))
        return false;
    if (at)
        MoveLastTo(*at);
    return true;
}

std::size_t ConfigFile::StartOfCommentsAbove(std::size_t position, std::int32_t scopeNo) const
{
    std::size_t start = position;
    for (std::size_t pos = position; pos-- > 0;) {
        const Directive& line = *m_Directives[pos];
        if (line.IsDeleted() || !HasParentNo(line, scopeNo))
            continue;
        if (line.GetType() != DirTypeComment)
            break;
        start = pos;
    }
    return start;
}

void ConfigFile::MoveLastTo(std::size_t position)
{
    if (position >= m_Directives.size())
        return;
    auto added = std::move(m_Directives.back());
    m_Directives.pop_back();
    m_Directives.insert(m_Directives.begin() + static_cast<std::ptrdiff_t>(position), std::move(added));
}

bool ConfigFile::DeleteDirective(std::int32_t directiveNo)
{
    try {
        Directive* line = FindDirective(directiveNo);
        if (!line)
            return false;
        line->MarkDelete();
        return DeleteAllSubDirectives(directiveNo);
    } catch (...) {
        RaiseConfigFileError(ErrDirectiveDelete, kTextDirectiveDelete);
    }
}

bool ConfigFile::DeleteAllSubDirectives(std::int32_t directiveNo)
{
    try {
        // Most lines deleted (a box emptied) hold none: one look at every
        // line's parent, and no map of the whole model's.
        if (std::none_of(m_Directives.begin(), m_Directives.end(),
                         [&](const auto& line) { return !line->IsDeleted() && HasParentNo(*line, directiveNo); }))
            return true;
        std::unordered_map<std::int32_t, std::vector<Directive*>> children;
        for (const auto& line : m_Directives) {
            if (!line->IsDeleted() && line->ParentDirective())
                children[line->ParentDirective()->DirectiveNo()].push_back(line.get());
        }
        // An explicit stack: nesting depth is the file's, not the call stack's.
        std::vector<std::int32_t> pending{directiveNo};
        while (!pending.empty()) {
            const std::int32_t number = pending.back();
            pending.pop_back();
            const auto kids = children.find(number);
            if (kids == children.end())
                continue;
            for (Directive* kid : kids->second) {
                if (kid->IsDeleted())
                    continue;
                kid->MarkDelete();
                if (kid->GetType() == DirTypeSection)
                    pending.push_back(kid->DirectiveNo());
            }
        }
    } catch (...) {
        RaiseConfigFileError(ErrSubDirectivesDelete, kTextSubDirectivesDelete);
    }
    return true;
}

bool ConfigFile::DeleteAllMatchingSubDirectives(const std::string& directiveName, std::int32_t scopeNo)
{
    try {
        for (Directive* line : GetAllMatchingSubDirectives(directiveName, scopeNo))
            line->MarkDelete();
        return true;
    } catch (...) {
        return false;
    }
}

std::int16_t ConfigFile::UpdateScopeDirectiveParameterList(const std::string& paramList, std::int32_t directiveNo)
{
    RefuseControlCharacter(paramList);
    DirectiveScope* tag = nullptr;
    std::string params;
    try {
        params = Trim(paramList);
        Directive* line = FindDirective(directiveNo);
        if (!line)
            return ScopeParamsNotFound;
        if (line->GetType() != DirTypeSection)
            return ScopeParamsNotSection;
        tag = line->GetCurrentScopeDirective();
        if (!tag)
            return ScopeParamsNoTag;
    } catch (...) {
        return ScopeParamsFailed;
    }
    try {
        return tag->SetParamList(params) ? ScopeParamsDone : ScopeParamsSetFailed;
    } catch (const ModelError& refused) {
        // A tag longer than Apache reads, refused as this member's own edit.
        throw ModelError(refused.Number(), kConfigFileSource, refused.Description());
    }
}

std::int16_t ConfigFile::UpdateVhostDescription(const std::string& description, std::int32_t vhostNo)
{
    RefuseControlCharacter(description);
    const std::string text = detail::EditedLine(kVhostDescriptionMarker + Trim(description), kConfigFileSource);
    try {
        if (vhostNo < 1)
            return VhostDescBadNo;
        Directive* section = FindDirective(vhostNo);
        if (!section)
            return VhostDescNoSection;
        if (Directive* line = GetVHostDescriptionDirective(vhostNo)) {
            line->SetDirectiveString(text);
            return VhostDescDone;
        }
        return AddDirective(NewLine(text, section)) ? VhostDescDone : VhostDescAddFailed;
    } catch (...) {
        return VhostDescFailed;
    }
}

bool ConfigFile::ValidateIP(const std::string& address)
{
    try {
        const std::string_view ip(address);
        const std::size_t dot1 = ip.find('.');
        const std::size_t dot2 = dot1 == std::string_view::npos ? dot1 : ip.find('.', dot1 + 1);
        const std::size_t dot3 = dot2 == std::string_view::npos ? dot2 : ip.find('.', dot2 + 1);
        if (dot3 == std::string_view::npos)
            return false;
        const long parts[] = {
            LeadingNumber(ip.substr(0, dot1)),
            LeadingNumber(ip.substr(dot1 + 1, dot2 - dot1 - 1)),
            LeadingNumber(ip.substr(dot2 + 1, dot3 - dot2 - 1)),
            LeadingNumber(ip.substr(dot3 + 1)),
        };
        if (parts[0] < 1 || parts[0] > 255)
            return false;
        for (int i = 1; i < 4; ++i) {
            if (parts[i] < 0 || parts[i] > 255)
                return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace corvale
