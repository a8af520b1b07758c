#include "model/ParameterList.h"

#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
#include "platform/TextUtil.h"

#include <utility>

namespace corvale {

namespace {

bool InRange(const std::vector<std::string>& params, std::int16_t index)
{
    return index >= 1 && static_cast<std::size_t>(index) <= params.size();
}

}  // namespace

ParameterList::ParameterList(const Rules& rules, std::function<std::vector<std::string>&()> items,
                             std::function<bool()> rebuild)
    : m_rules(rules), m_items(std::move(items)), m_rebuild(std::move(rebuild))
{
}

bool ParameterList::ReplaceAll(const std::string& text) const
{
    if (HoldsControlCharacter(text))
        return false;
    try {
        std::string value = Trim(text);
        auto& params = m_items();
        params.clear();
        params.push_back(std::move(value));
        return m_rebuild();
    } catch (...) {
        return false;
    }
}

bool ParameterList::Set(const std::string& value, std::int16_t index) const
{
    detail::RefuseControlCharacter(value, m_rules.source);
    try {
        std::string written = Written(value, m_rules.setForm);
        auto& params = m_items();
        if (InRange(params, index))
            params[static_cast<std::size_t>(index) - 1] = std::move(written);
        return m_rebuild();
    } catch (...) {
        Raise(m_rules.set);
    }
}

bool ParameterList::Add(const std::string& value) const
{
    detail::RefuseControlCharacter(value, m_rules.source);
    try {
        std::string written = Written(value, m_rules.addForm);
        m_items().push_back(std::move(written));
        return m_rebuild();
    } catch (...) {
        Raise(m_rules.add);
    }
}

bool ParameterList::Delete(std::int16_t index) const
{
    try {
        auto& params = m_items();
        if (InRange(params, index))
            params.erase(params.begin() + (index - 1));
        return m_rebuild();
    } catch (...) {
        Raise(m_rules.remove);
    }
}

bool ParameterList::DeleteAll() const
{
    try {
        m_items().clear();
        return m_rebuild();
    } catch (...) {
        Raise(m_rules.remove);
    }
}

std::string ParameterList::At(const std::vector<std::string>& params, std::int16_t index)
{
    return InRange(params, index) ? Trim(params[static_cast<std::size_t>(index) - 1]) : std::string();
}

std::string ParameterList::JoinedFrom(const std::vector<std::string>& params, std::int16_t from)
{
    std::string joined;
    const std::size_t first = from < 1 ? 0 : static_cast<std::size_t>(from) - 1;
    for (std::size_t i = first; i < params.size(); ++i) {
        if (!joined.empty())
            joined += ' ';
        joined += params[i];
    }
    return Trim(joined);
}

std::string ParameterList::WithName(std::string_view name, const std::vector<std::string>& params)
{
    std::string text(name);
    for (const auto& param : params) {
        const std::string value = Trim(param);
        if (!value.empty()) {
            text += ' ';
            text += value;
        }
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string ParameterList::Written(const std::string& value, ValueForm form) const
{
    switch (form) {
    case ValueForm::Quoted:
        return AsParameter(value);
    case ValueForm::TrimmedQuoted:
        return AsParameter(Trim(value));
    case ValueForm::AsGiven:
        break;
    }
    return value;
}

void ParameterList::Raise(const Failure& failure) const
{
    throw ModelError(failure.number, m_rules.source, failure.text);
}

}  // namespace corvale
