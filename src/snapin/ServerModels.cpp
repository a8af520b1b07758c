/*
 * Holds every loaded server's ConfigFile in a vector in which only positions 0 to m_last are in
 * use; the models past m_last are spares that Load reuses before it makes new ones. Lookups by
 * working-copy path compare trimmed, upper-cased names. Load, MakeCurrent, Remove and FreeAll each
 * leave m_current either null or pointing at a model in use. A command calls MakeCurrent with its
 * node's path before it reads Current or calls ScopeTypeOf.
 */
#include "snapin/ServerModels.h"

#include "console/Guard.h"
#include "platform/TextUtil.h"
#include "snapin/SectionCommands.h"

namespace corvale {

ConfigFile* ServerModels::Find(const std::string& path) const
{
    const std::string wanted = ToUpper(Trim(path));
    // The loop stops at m_last, so a spare left by FreeAll or a failed Load is never found, even
    // when its old file name still matches.
    for (int i = 0; i <= m_last && i < static_cast<int>(m_models.size()); ++i)
        if (ToUpper(Trim(m_models[static_cast<size_t>(i)]->FileName())) == wanted)
            return m_models[static_cast<size_t>(i)].get();
    return nullptr;
}

ConfigFile* ServerModels::MakeCurrent(const std::string& path)
{
    m_current = Find(path);
    return m_current;
}

void ServerModels::Reload(const std::string& path)
{
    if (!MakeCurrent(path))
        return;
    try {
        m_current->DeSerialize();
    } catch (...) {
        // Left incomplete: the tree builds nothing of it, and it is never
        // written.
    }
}

bool ServerModels::Load(const std::string& path)
{
    const int position = m_last + 1;
    // A new model is made only when no spare waits at the next position; after FreeAll with three
    // models, the next three loads reuse positions 0, 1 and 2.
    if (static_cast<int>(m_models.size()) <= position)
        m_models.push_back(std::make_unique<ConfigFile>());
    ConfigFile* model = m_models[static_cast<size_t>(position)].get();
    ConfigFile* previous = m_current;
    m_last = position;

    bool loaded = false;
    GuardCall("LoadServerConfig", [&] {
        model->SetFileName(path);
        m_current = model;
        loaded = model->LoadWorkingCopy();
    });
    if (loaded)
        return true;
    // The position is free again and its model a spare for the next load;
    // a model that did not load is never current.
    m_last = position - 1;
    // If GuardCall ended before the model was made current, m_current still holds the previous
    // model and is left alone.
    if (m_current == model)
        m_current = previous;
    return false;
}

void ServerModels::Remove(const std::string& path)
{
    const std::string wanted = ToUpper(Trim(path));
    for (int i = 0; i <= m_last && i < static_cast<int>(m_models.size()); ++i) {
        if (ToUpper(Trim(m_models[static_cast<size_t>(i)]->FileName())) != wanted)
            continue;
        if (m_current == m_models[static_cast<size_t>(i)].get())
            m_current = nullptr;
        m_models.erase(m_models.begin() + i);
        --m_last;
        return;
    }
}

void ServerModels::FreeAll()
{
    m_last = -1;
    m_current = nullptr;
}

void ServerModels::Clear()
{
    FreeAll();
    m_models.clear();
}

std::int32_t ServerModels::ScopeTypeOf(std::int32_t directiveNo) const
{
    return SectionKindOf(m_current, directiveNo);
}

}  // namespace corvale
