/*
 * Keeps a list of control and directive pairs and moves text between them and one scope of a
 * ConfigFile. Load goes through Shown, Save goes through Saved.
 */
#include "frame/DirectiveBindings.h"

#include "frame/ControlTags.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "platform/TextUtil.h"

#include <algorithm>

namespace corvale {

void DirectiveBindings::Add(QWidget* control, const std::string& directive, Quoting quoting)
{
    m_bound.push_back(Bound{control, directive, quoting});
}

std::string DirectiveBindings::Shown(const std::string& params, Quoting quoting)
{
    // Only a value at least two long with a quote at each end loses them. Example: "\"C:/x y\""
    // shows as C:/x y, while a lone "\"" stays as is.
    if (quoting == Quoting::Quoted && params.size() >= 2 && params.front() == '"' && params.back() == '"')
        return params.substr(1, params.size() - 2);
    return params;
}

std::string DirectiveBindings::Saved(const std::string& text, Quoting quoting)
{
    std::string value = Trim(text);
    // An empty text stays empty rather than becoming a pair of quotes. Example: ` a"b ` saves as
    // "\"ab\"".
    if (quoting == Quoting::Quoted && !value.empty()) {
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        value = "\"" + value + "\"";
    }
    return value;
}

void DirectiveBindings::Load(const ConfigFile& model, std::int32_t scopeNo) const
{
    for (const Bound& bound : m_bound) {
        if (!bound.control)
            continue;
        const Directive* line = model.FindSubDirective(bound.directive, scopeNo);
        SetControlText(bound.control, line ? Shown(line->GetParamList(), bound.quoting) : std::string());
    }
}

bool DirectiveBindings::Save(ConfigFile& model, std::int32_t scopeNo) const
{
    for (const Bound& bound : m_bound) {
        // Destroyed or disabled controls are skipped and leave their lines as they are.
        if (!bound.control || !IsOwnEnabled(bound.control))
            continue;
        // A negative result from UpdateDirective ends the save; bindings already written stay
        // written.
        if (model.UpdateDirective(bound.directive, Saved(ControlText(bound.control), bound.quoting), scopeNo) < 0)
            return false;
    }
    return true;
}

}  // namespace corvale
