#include "dialogs/headers_logs/HeaderRules.h"

#include "model/Directive.h"
#include "platform/TextUtil.h"

namespace corvale {

namespace {

// Where the last word begins, as Apache reads the words; npos when the text
// is one word.
std::size_t LastWordStart(const std::string& text)
{
    const std::vector<std::string_view> words = ConfigWords(text);
    return words.size() < 2 ? std::string::npos : static_cast<std::size_t>(words.back().data() - text.data());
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
    return JoinWords({sub(0), row.text, sub(1)});
}

namespace {

// A value column split into the value and a trailing env= condition.
std::pair<std::string, std::string> ValueAndCondition(const std::string& text)
{
    const std::string trimmed = TrimWhiteSpace(text);
    const std::size_t last = LastWordStart(trimmed);
    if (last != std::string::npos && EqualsNoCase(trimmed.substr(last, 4), "env="))
        return {TrimWhiteSpace(trimmed.substr(0, last)), trimmed.substr(last)};
    return {trimmed, {}};
}

std::string WithCondition(std::string value, const std::string& condition)
{
    return condition.empty() ? value : value + " " + condition;
}

}  // namespace

std::string HeaderValueShown(const std::string& stored)
{
    const auto [value, condition] = ValueAndCondition(stored);
    return WithCondition(ValueShown(value), condition);
}

std::string HeaderValueListed(const std::string& stored)
{
    const auto [value, condition] = ValueAndCondition(stored);
    return WithCondition(ValueListed(value), condition);
}

std::string HeaderValueOfEntry(const std::string& action, const std::string& typed,
                               const std::optional<std::string>& stored)
{
    if (stored && typed == HeaderValueShown(*stored))
        return *stored;
    const std::string verb = ToLower(Trim(action));
    if (verb == "unset" || verb == "echo")
        return TrimWhiteSpace(typed);
    const auto [typedValue, condition] = ValueAndCondition(typed);
    // Nothing, or quotes around nothing, is the empty value: Apache reads
    // "" so.
    if (typedValue.empty() || typedValue == "\"\"" || typedValue == "''")
        return WithCondition(InQuotes(""), condition);
    // The value typed by the one rule of a box of one argument.
    const std::string written = OneWordParameter(typedValue);
    const std::string value = UnquotedParameter(written);
    // A value that reads as a condition is quoted, so it stays the value.
    if (EqualsNoCase(value.substr(0, 4), "env="))
        return WithCondition(InQuotes(value), condition);
    return WithCondition(written, condition);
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
    return JoinWords({row.text, row.subItems.empty() ? std::string() : row.subItems[0]});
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
            known = known || EqualsNoCase(Trim(offered), type);
        if (!known)
            types.push_back(type);
    }
    return types;
}

}  // namespace corvale
