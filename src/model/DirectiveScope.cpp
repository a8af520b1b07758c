/*
 * Holds a section tag's text and what is read from it: its name, its kind, whether it opens or
 * closes, and its stored words. SetDirScopeString reads the text in a fixed order, name first,
 * because the kind and the words depend on whether a name was found and on the tag's brackets and
 * slash. Each edit to the words goes through a ParameterList bound to m_params. That list rebuilds
 * the tag text and sends it back through SetDirScopeString, so the text and the fields stay in
 * step.
 */
#include "model/DirectiveScope.h"

#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
#include "model/SectionTag.h"
#include "platform/TextUtil.h"

#include <stdexcept>
#include <utility>

namespace corvale {

namespace {

constexpr const char* kErrorName = "#ERROR#";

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

std::vector<std::string> TokenizeParameters(std::string_view text)
{
    // The length is checked before any splitting, so an overlong text throws length_error and
    // yields no words.
    if (text.size() > kMaxParamTextLength)
        throw std::length_error("parameter text too long");

    std::vector<std::string> tokens;
    ForEachConfigWord(text, [&](std::string_view word) { tokens.emplace_back(word); });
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
    m_named = false;
    const TagName name = FindTagName(m_scopeString);
    m_closing = name.closing;
    m_angled = name.angled;
    // An overlong or unended name sets kErrorName and leaves m_named false, so FindScopeKind takes
    // the entire server and ExtractScopeParams skips reading words.
    if (detail::TrimView(m_scopeString).size() > kMaxTextPosition || !name.ended) {
        m_scopeName = kErrorName;
        return;
    }
    m_scopeName = m_scopeString.substr(name.start, name.end - name.start);
    m_named = true;
}

void DirectiveScope::FindScopeKind()
{
    m_kind = m_named ? SectionKindOfName(m_scopeName) : ScopeEntireServer;
    m_subType = ScopeOtherTag;
    if (m_kind == ScopeEntireServer)
        return;
    // Only a bracketed tag gets an open or close subtype; any other stays ScopeOtherTag, which
    // RebuildDirScopeString will not rebuild.
    if (m_angled)
        m_subType = m_closing ? ScopeCloseTag : ScopeOpenTag;
}

void DirectiveScope::ExtractScopeParams()
{
    if (!m_named)
        return;
    try {
        m_params = TagWordsAsStored(m_scopeString);
    } catch (...) {
        RaiseScope(ErrScopeParams, kTextScopeParams);
    }
}

std::string DirectiveScope::GetParamList() const
{
    // Starts at index 1, so the stored word at index 0 is left out.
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
    // A new list is built on each call; it edits m_params through the first lambda and calls
    // RebuildDirScopeString after a change.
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
    // The rebuilt line is checked before SetDirScopeString reads it again, so the name, kind and
    // words all come from the new text.
    RefuseOverlongLine(text, kScopeSource);
    SetDirScopeString(text);
    return true;
}

}  // namespace corvale
