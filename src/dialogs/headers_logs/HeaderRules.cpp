#include "dialogs/headers_logs/HeaderRules.h"

#include "model/Directive.h"
#include "platform/TextUtil.h"

namespace corvale {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return ToLower(a) == ToLower(b);
}

std::string JoinNonEmpty(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts) {
        const std::string trimmed = Trim(part);
        if (trimmed.empty())
            continue;
        if (!joined.empty())
            joined += ' ';
        joined += trimmed;
    }
    return joined;
}

// Where the last blank-separated word outside double quotes begins; npos when
// the text is one word.
std::size_t LastWordStart(const std::string& text)
{
    bool quoted = false;
    std::size_t start = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ' ' && !quoted && i + 1 < text.size() && text[i + 1] != ' ')
            start = i + 1;
    }
    return start;
}

}  // namespace

std::optional<ListViewRow> HeaderRowOfLine(const Directive& line)
{
    const std::string name = line.GetParam(2);
    if (name.empty())
        return std::nullopt;
    return ListViewRow{name, {line.GetParam(1), line.GetParamListFrom(3)}};
}

std::string HeaderParamsOfRow(const ListViewRow& row)
{
    auto sub = [&](std::size_t i) { return i < row.subItems.size() ? row.subItems[i] : std::string(); };
    return JoinNonEmpty({sub(0), row.text, sub(1)});
}

std::string HeaderValueOfEntry(const std::string& action, const std::string& typed,
                               const std::optional<std::string>& shown)
{
    if (shown && typed == *shown)
        return *shown;
    const std::string verb = ToLower(Trim(action));
    if (verb == "unset" || verb == "echo")
        return Trim(typed);
    std::string value = typed;
    std::string condition;
    const std::string trimmed = Trim(typed);
    const std::size_t last = LastWordStart(trimmed);
    if (last != std::string::npos && EqualsIgnoringCase(trimmed.substr(last, 4), "env=")) {
        condition = trimmed.substr(last);
        value = Trim(trimmed.substr(0, last));
    }
    std::string bare;
    for (char c : value)
        if (c != '"')
            bare += c;
    std::string result = "\"" + bare + "\"";
    if (!condition.empty())
        result += " " + condition;
    return result;
}

std::optional<ListViewRow> ExpiryRowOfLine(const Directive& line)
{
    const std::string type = line.GetParam(1);
    if (type.empty())
        return std::nullopt;
    return ListViewRow{type, {line.GetParamListFrom(2)}};
}

std::string ExpiryParamsOfRow(const ListViewRow& row)
{
    return JoinNonEmpty({row.text, row.subItems.empty() ? std::string() : row.subItems[0]});
}

std::string QuotedExpiryTime(const std::string& typed)
{
    const std::string trimmed = Trim(typed);
    if (trimmed.find(' ') == std::string::npos || trimmed.find('"') != std::string::npos)
        return typed;
    return "\"" + trimmed + "\"";
}

std::vector<std::string> OfferedMimeTypes(const ConfigFile& model, std::int32_t scopeNo)
{
    std::vector<std::string> types;
    for (const Directive* line : model.GetAllMatchingSubDirectives("AddType", scopeNo)) {
        const std::string type = line->GetParam(1);
        if (!type.empty())
            types.push_back(type);
    }
    if (scopeNo == ServerLevelNo)
        return types;
    for (const Directive* line : model.GetAllMatchingSubDirectives("AddType", ServerLevelNo)) {
        const std::string type = Trim(line->GetParam(1));
        if (type.empty())
            continue;
        bool known = false;
        for (const std::string& offered : types)
            known = known || EqualsIgnoringCase(Trim(offered), type);
        if (!known)
            types.push_back(type);
    }
    return types;
}

}  // namespace corvale
