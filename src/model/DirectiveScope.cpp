#include "model/DirectiveScope.h"

#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
#include "platform/TextUtil.h"

#include <stdexcept>
#include <utility>

namespace corvale {

namespace {

constexpr const char* kErrorName = "#ERROR#";

struct KindName {
    const char* upperName;
    std::int32_t kind;
};

constexpr KindName kKinds[] = {
    {"DIRECTORY", ScopeDirectory},       {"DIRECTORYMATCH", ScopeDirectoryMatch},
    {"FILES", ScopeFiles},               {"FILESMATCH", ScopeFilesMatch},
    {"LOCATION", ScopeLocation},         {"LOCATIONMATCH", ScopeLocationMatch},
    {"VIRTUALHOST", ScopeVirtualHost},   {"IFDEFINE", ScopeIfDefine},
    {"IFMODULE", ScopeIfModule},
};

[[noreturn]] void RaiseScope(std::uint32_t number, const char* text)
{
    throw ModelError(number, kScopeSource, text);
}

// A tag's values keep their blanks; a value set is quoted, one added is not.
constexpr ParameterList::Rules kTagParameters{
    kScopeSource,
    ParameterList::ValueForm::Quoted,
    ParameterList::ValueForm::AsGiven,
    {ErrScopeSetParam, kTextScopeSetParam},
    {ErrScopeAddParam, kTextScopeAddParam},
    {ErrScopeDeleteParam, kTextScopeDeleteParam},
};

}  // namespace

std::vector<std::string> TokenizeParameters(std::string_view text, bool tagMode)
{
    if (text.size() > kMaxParamTextLength)
        throw std::length_error("parameter text too long");

    std::vector<std::string> tokens;
    ForEachConfigWord(text, [&](std::string_view word) { tokens.emplace_back(word); });
    // The ">" that ends a tag is no part of its last word, unless quoted.
    if (tagMode && !tokens.empty() && !IsQuotedWord(tokens.back()) && tokens.back().ends_with('>')) {
        tokens.back().pop_back();
        if (tokens.back().empty())
            tokens.pop_back();
    }
    return tokens;
}

void DirectiveScope::SetDirScopeString(const std::string& value)
{
    m_scopeString = value;
    FindScopeName();
    FindScopeKind();
    ExtractScopeParams();
}

void DirectiveScope::FindScopeName()
{
    m_paramStart = std::string::npos;
    const std::string_view t = detail::TrimView(m_scopeString);
    if (t.size() > kMaxTextPosition) {
        m_scopeName = kErrorName;
        return;
    }
    std::size_t first = 0;
    if (t.starts_with("</"))
        first = 2;
    else if (t.starts_with("<"))
        first = 1;
    const std::size_t end = t.find_first_of(" >", first);
    if (end == std::string::npos) {
        m_scopeName = kErrorName;
        return;
    }
    m_scopeName = std::string(t.substr(first, end - first));
    m_paramStart = end + 1;
}

void DirectiveScope::FindScopeKind()
{
    m_kind = ScopeEntireServer;
    for (const auto& entry : kKinds) {
        if (EqualsNoCase(m_scopeName, entry.upperName)) {
            m_kind = entry.kind;
            break;
        }
    }
    m_subType = ScopeOtherTag;
    if (m_kind == ScopeEntireServer)
        return;
    const std::string_view t = detail::TrimView(m_scopeString);
    if (t.size() >= 2) {
        if (t.starts_with("</"))
            m_subType = ScopeCloseTag;
        else if (t.starts_with("<"))
            m_subType = ScopeOpenTag;
    }
}

void DirectiveScope::ExtractScopeParams()
{
    if (m_scopeName == kErrorName)
        return;
    try {
        m_params.clear();
        const std::string_view t = detail::TrimView(m_scopeString);
        const std::string_view paramText =
            m_paramStart < t.size() ? detail::TrimView(t.substr(m_paramStart)) : std::string_view();
        m_params = TokenizeParameters(paramText, true);
    } catch (...) {
        RaiseScope(ErrScopeParams, kTextScopeParams);
    }
}

std::string DirectiveScope::GetParamList() const
{
    return ParameterList::JoinedFrom(m_params, 1);
}

std::string DirectiveScope::GetParamListFrom(std::int16_t index) const
{
    return ParameterList::JoinedFrom(m_params, index);
}

bool DirectiveScope::SetParamList(const std::string& paramList)
{
    return Params().ReplaceAll(paramList);
}

std::string DirectiveScope::GetParam(std::int16_t index) const
{
    return ParameterList::At(m_params, index);
}

bool DirectiveScope::SetParam(const std::string& value, std::int16_t index)
{
    return Params().Set(value, index);
}

bool DirectiveScope::AddParam(const std::string& value)
{
    return Params().Add(value);
}

bool DirectiveScope::DeleteParam(std::int16_t index)
{
    return Params().Delete(index);
}

bool DirectiveScope::DeleteAllParams()
{
    return Params().DeleteAll();
}

ParameterList DirectiveScope::Params()
{
    return ParameterList(
        kTagParameters, [this]() -> std::vector<std::string>& { return m_params; },
        [this] { return RebuildDirScopeString(); });
}

bool DirectiveScope::RebuildDirScopeString()
{
    if (m_subType == ScopeOtherTag || m_kind == ScopeEntireServer)
        return false;
    std::string text = m_subType == ScopeCloseTag ? "</" : "<";
    text += ParameterList::WithName(m_scopeName, m_params);
    text += '>';
    RefuseOverlongLine(text, kScopeSource);
    SetDirScopeString(text);
    return true;
}

}  // namespace corvale
