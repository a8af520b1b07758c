/*
 * Implements the two stores that form controls read and write through, plus the shared ways a
 * write fails or is refused. ScopeValues works on one model scope's own directives and leaves a
 * <Limit>'s lines alone. IniSectionValues hands each key to one INI section. A write the store
 * cannot make comes back as a failed Result from LineNotWritten, while a refused value throws a
 * ModelError through RefuseValue.
 */
#include "frame/ValueStore.h"

#include "common/IniValues.h"
#include "model/Directive.h"
#include "model/ModelErrors.h"
#include "platform/TextUtil.h"

namespace corvale {

Result LineNotWritten(const std::string& key)
{
    // An empty key gets the wording for a line of a list instead of a named line.
    return Result::Failed(key.empty() ? std::string("A line of the list could not be written")
                                      : "A " + key + " line could not be written");
}

void RefuseControlCharacter(std::string_view typed)
{
    if (HoldsControlCharacter(typed))
        RefuseValue(kTextValueLineBreak);
}

void RefuseValue(const std::string& message)
{
    throw ModelError(ErrValueRefused, kConfigFileSource, message);
}

const Directive* ValueStore::OwnLine(const std::string&) const
{
    return nullptr;
}

std::vector<const Directive*> ValueStore::OwnLines(const std::string&) const
{
    return {};
}

const Directive* ScopeValues::OwnLine(const std::string& key) const
{
    return m_model.FindOwnSubDirective(key, m_scopeNo);
}

std::vector<const Directive*> ScopeValues::OwnLines(const std::string& key) const
{
    const std::vector<Directive*> lines = m_model.GetOwnSubDirectives(key, m_scopeNo);
    // Widens each pointer to const, keeping the order the model returned them in.
    return {lines.begin(), lines.end()};
}

std::optional<std::string> ScopeValues::Read(const std::string& key) const
{
    const Directive* line = m_model.FindOwnSubDirective(key, m_scopeNo);
    if (!line)
        return std::nullopt;
    return line->GetParamList();
}

Result ScopeValues::Write(const std::string& key, const std::string& value)
{
    // White space alone is no value: the line goes, as for an empty box.
    const std::string params = TrimWhiteSpace(value);
    Directive* own = m_model.FindOwnSubDirective(key, m_scopeNo);
    bool written = false;
    // Both lookups give null when the key is absent, so a missing line also goes through
    // UpdateDirective. A negative answer from it counts as the failure.
    if (own == m_model.FindSubDirective(key, m_scopeNo)) {
        written = m_model.UpdateDirective(key, params, m_scopeNo) >= 0;
    } else {
        // The scope's first line of that name belongs to a <Limit>: it
        // stays as it is, and the scope's own line is written (or added)
        // instead.
        RefuseControlCharacter(params);
        if (own)
            written = params.empty() ? m_model.DeleteDirective(own->DirectiveNo()) : own->SetParamList(params);
        else
            written = params.empty() || m_model.SaveAsNewDirective(key, params, m_scopeNo) == SaveNewDone;
    }
    return written ? Result::Done() : LineNotWritten(Trim(key));
}

std::optional<std::string> IniSectionValues::Read(const std::string& key) const
{
    return ReadIniValue(m_section, key, m_iniPath);
}

Result IniSectionValues::Write(const std::string& key, const std::string& value)
{
    return WriteIniValue(m_section, key, value, m_iniPath) != 0 ? Result::Done() : LineNotWritten(Trim(key));
}

}  // namespace corvale
