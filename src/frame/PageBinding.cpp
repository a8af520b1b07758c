/*
 * Builds a page's own model of a server from its working-copy path and looks the scope up by
 * number on each call to Scope, so a reload that replaces the model's lines leaves no stale
 * pointer. Bind releases first, loads, and binds only when the scope is found.
 */
#include "frame/PageBinding.h"

#include "model/Directive.h"

namespace corvale {

std::optional<std::int32_t> PageBinding::ScopeOfTag(int tag)
{
    // ServerLevelNo and any positive section number name a scope; zero and other negative Tags
    // give none.
    if (tag == ServerLevelNo || tag > 0)
        return tag;
    return std::nullopt;
}

PageBinding::Result PageBinding::Bind(const std::string& workingCopy, std::optional<std::int32_t> scopeNo)
{
    Release();
    m_model = std::make_unique<ConfigFile>();
    m_model->SetFileName(workingCopy);
    try {
        m_whole = m_model->DeSerialize();
    } catch (...) {
        // The model stays incomplete; nothing is ever written from it.
        m_whole = false;
    }
    if (!scopeNo)
        return Result::NoScope;
    m_scopeNo = *scopeNo;
    if (!Scope())
        return Result::NoScope;
    m_bound = true;
    return Result::Bound;
}

void PageBinding::Release()
{
    m_model.reset();
    m_bound = false;
    m_whole = false;
    m_scopeNo = ServerLevelNo;
}

Directive* PageBinding::Scope() const
{
    if (!m_model)
        return nullptr;
    if (m_scopeNo == ServerLevelNo)
        return m_model->GetServerDirective();
    return m_model->FindDirective(m_scopeNo);
}

}  // namespace corvale
