#include "frame/ValueStore.h"

#include "common/IniValues.h"
#include "model/Directive.h"

namespace corvale {

std::optional<std::string> ScopeValues::Read(const std::string& key) const
{
    const Directive* line = m_model.FindSubDirective(key, m_scopeNo);
    if (!line)
        return std::nullopt;
    return line->GetParamList();
}

bool ScopeValues::Write(const std::string& key, const std::string& value)
{
    return m_model.UpdateDirective(key, value, m_scopeNo) >= 0;
}

std::optional<std::string> IniSectionValues::Read(const std::string& key) const
{
    return ReadIniValue(m_section, key, m_iniPath);
}

bool IniSectionValues::Write(const std::string& key, const std::string& value)
{
    return WriteIniValue(m_section, key, value, m_iniPath) != 0;
}

}  // namespace corvale
