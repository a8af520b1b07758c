#include "model/Directive.h"

#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
#include "platform/TextUtil.h"

#include <utility>

namespace corvale {

namespace {

[[noreturn]] void RaiseDirective(std::uint32_t number, const char* text)
{
    throw ModelError(number, kDirectiveSource, text);
}

}  // namespace

void Directive::SetDirectiveString(const std::string& vNewValue)
{
    SetDirectiveString(std::string(vNewValue));
}

void Directive::SetDirectiveString(std::string&& vNewValue)
{
    m_sDirectiveString = std::move(vNewValue);
    FindDirectiveName();
    FindType();
    ExtractParams();
    if (m_lType == DirTypeSection) {
        auto scope = std::make_unique<DirectiveScop>();
        scope->SetDirScopeString(m_sDirectiveString);
        m_Scope = std::move(scope);
    } else {
        m_Scope.reset();
    }
}

std::unique_ptr<Directive> Directive::CopyOfText() const
{
    // The text before the line: in this order a model reloaded over its old
    // lines reuses the memory they freed; the other way round, reloads of
    // large files ran several times slower.
    std::string text = m_sDirectiveString;
    auto copy = std::make_unique<Directive>();
    copy->m_sDirectiveString = std::move(text);
    copy->m_sDirectiveName = m_sDirectiveName;
    copy->m_Params = m_Params;
    copy->m_lType = m_lType;
    if (m_Scope)
        copy->m_Scope = std::make_unique<DirectiveScop>(*m_Scope);
    return copy;
}

void Directive::FindDirectiveName()
{
    try {
        const std::string& text = m_sDirectiveString;
        const std::size_t blank = text.find(' ');
        std::string name;
        if (blank != std::string::npos) {
            if (blank + 1 > kMaxTextPosition)
                RaiseDirective(ErrDirectiveName, kTextDirectiveName);
            name = std::string(detail::TrimView(std::string_view(text).substr(0, blank)));
        } else {
            name = text;
        }
        if (name.starts_with("</"))
            name.erase(0, 2);
        else if (name.starts_with("<"))
            name.erase(0, 1);
        m_sDirectiveName = std::move(name);
    } catch (...) {
        RaiseDirective(ErrDirectiveName, kTextDirectiveName);
    }
}

void Directive::FindType()
{
    const std::size_t first = m_sDirectiveString.find_first_not_of(' ');
    if (first == std::string::npos)
        m_lType = DirTypeEmpty;
    else if (m_sDirectiveString[first] == '<')
        m_lType = DirTypeSection;
    else if (m_sDirectiveString[first] == '#')
        m_lType = DirTypeComment;
    else
        m_lType = DirTypeDirective;
}

void Directive::ExtractParams()
{
    // Comments and empty lines keep whatever list they have.
    if (m_lType != DirTypeSection && m_lType != DirTypeDirective)
        return;
    try {
        const std::size_t blank = m_sDirectiveString.find(' ');
        if (blank == std::string::npos) {
            m_Params.clear();
            return;
        }
        const std::string_view paramText = detail::TrimView(std::string_view(m_sDirectiveString).substr(blank + 1));
        m_Params = TokenizeParameters(paramText, false);
    } catch (...) {
        RaiseDirective(ErrDirectiveParams, kTextDirectiveParams);
    }
}

std::string Directive::GetParam(std::int16_t nIndx) const
{
    return detail::ParamAt(m_Params, nIndx);
}

std::string Directive::GetParamList() const
{
    return detail::JoinParams(m_Params, 1);
}

std::string Directive::GetParamListFrom(std::int16_t nIndx) const
{
    return detail::JoinParams(m_Params, nIndx);
}

bool Directive::SetParamList(const std::string& sParam)
{
    if (detail::HoldsLineBreak(sParam))
        return false;
    try {
        const std::string value = Trim(sParam);
        DeleteAllParams();
        m_Params.push_back(value);
        return RebuildDirectiveString();
    } catch (...) {
        return false;
    }
}

DirectiveScop* Directive::GetCurrentScopeDirective() const
{
    return m_lType == DirTypeSection ? m_Scope.get() : nullptr;
}

bool Directive::SetParam(const std::string& sParam, std::int16_t nIndx)
{
    detail::RefuseLineBreak(sParam, kDirectiveSource);
    try {
        std::string value = detail::QuoteIfBlank(Trim(sParam));
        if (nIndx >= 1 && static_cast<std::size_t>(nIndx) <= m_Params.size())
            m_Params[static_cast<std::size_t>(nIndx) - 1] = std::move(value);
        return RebuildDirectiveString();
    } catch (...) {
        RaiseDirective(ErrDirectiveSetParam, kTextDirectiveSetParam);
    }
}

bool Directive::AddParam(const std::string& sParam)
{
    detail::RefuseLineBreak(sParam, kDirectiveSource);
    try {
        m_Params.push_back(detail::QuoteIfBlank(Trim(sParam)));
        return RebuildDirectiveString();
    } catch (...) {
        RaiseDirective(ErrDirectiveAddParam, kTextDirectiveAddParam);
    }
}

bool Directive::DeleteParam(std::int16_t nIndx)
{
    try {
        if (nIndx >= 1 && static_cast<std::size_t>(nIndx) <= m_Params.size())
            m_Params.erase(m_Params.begin() + (nIndx - 1));
        return RebuildDirectiveString();
    } catch (...) {
        RaiseDirective(ErrDirectiveDeleteParam, kTextDirectiveDeleteParam);
    }
}

bool Directive::DeleteAllParams()
{
    try {
        m_Params.clear();
        return RebuildDirectiveString();
    } catch (...) {
        return false;
    }
}

bool Directive::RebuildDirectiveString()
{
    if (m_lType != DirTypeDirective)
        return false;
    try {
        SetDirectiveString(detail::JoinNameAndParams(m_sDirectiveName, m_Params));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace corvale
