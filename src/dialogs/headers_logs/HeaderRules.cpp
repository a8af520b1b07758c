#include "dialogs/headers_logs/HeaderRules.h"

#include "model/Directive.h"
#include "platform/TextUtil.h"

#include <algorithm>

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

std::vector<std::string> HeaderActions(const std::string& directive, ApacheLine line)
{
    std::vector<std::string> actions = {"set", "append", "add", "unset"};
    if (line == ApacheLine::Apache20 && !EqualsNoCase(Trim(directive), "RequestHeader"))
        actions.push_back("echo");
    return actions;
}

namespace {

// The words of a text as Apache reads them.
std::vector<std::string> WordsRead(const std::string& text)
{
    std::vector<std::string> words;
    for (const std::string_view word : ConfigWords(text))
        words.push_back(UnquotedParameter(word));
    return words;
}

std::string JoinedFrom(const std::vector<std::string>& words, std::size_t from)
{
    std::string joined;
    for (std::size_t i = from; i < words.size(); ++i)
        joined += (joined.empty() ? "" : " ") + words[i];
    return joined;
}

bool BeginsWith(const std::string& word, std::string_view start)
{
    return word.size() >= start.size() && EqualsNoCase(std::string_view(word).substr(0, start.size()), start);
}

// Apache 2.0 reads a set, add or append rule's value as a format: each %
// begins %t, %D or %{NAME}e. The % it cannot read as one, as far as it
// read it; "" when there is none.
std::string UnreadPercent(const std::string& value)
{
    for (std::size_t at = value.find('%'); at != std::string::npos; at = value.find('%', at)) {
        std::size_t tag = at + 1;
        if (tag < value.size() && value[tag] == '{') {
            const std::size_t close = value.find('}', tag + 1);
            tag = close == std::string::npos ? value.size() : close + 1;
        }
        if (tag < value.size() && (value[tag] == 't' || value[tag] == 'D' || value[tag] == 'e')) {
            at = tag + 1;
            continue;
        }
        return value.substr(at, std::min(tag + 1, value.size()) - at);
    }
    return {};
}

}  // namespace

std::string HeaderLineRefusal(const std::string& directive, const std::string& parameters, ApacheLine line)
{
    const std::string apache = ApacheName(line);
    const bool request = EqualsNoCase(Trim(directive), "RequestHeader");
    if (request && line == ApacheLine::Apache13)
        return "RequestHeader " + Trim(parameters) +
               " cannot be written: Apache 1.3 has no RequestHeader directive, and would refuse the line";
    const std::vector<std::string> words = WordsRead(parameters);
    std::size_t at = 0;
    const auto next = [&]() -> std::optional<std::string> {
        return at < words.size() ? std::optional<std::string>(words[at++]) : std::nullopt;
    };
    std::string action = next().value_or("");
    if (line == ApacheLine::Apache20 && !request &&
        (EqualsNoCase(action, "always") || EqualsNoCase(action, "onsuccess")))
        action = next().value_or("");
    const std::string name = next().value_or("");
    const std::optional<std::string> value = next();
    const std::optional<std::string> condition = line == ApacheLine::Apache20 ? next() : std::nullopt;
    if (at < words.size()) {
        const std::string rest = JoinedFrom(words, at);
        if (line == ApacheLine::Apache20)
            return rest + " cannot be written after a header's value and condition: Apache 2.0 takes one of each, "
                          "and would refuse the line. Put the value in one pair of quotes";
        if (BeginsWith(rest, "env="))
            return rest + " cannot be written after a header's value: Apache 1.3 reads no condition, and would "
                          "refuse the line. Leave it out; only Apache 2.0 takes env=";
        return rest + " cannot be written after a header's value: Apache 1.3 takes one value, and would refuse the "
                      "line. Put the value in one pair of quotes";
    }
    if (line == ApacheLine::Apache13 && (action.empty() || name.empty()))
        return "A header rule cannot be written without its action and its header's name: Apache 1.3 would refuse "
               "the line";
    const bool echo = EqualsNoCase(action, "echo") && line == ApacheLine::Apache20;
    if (echo && request)
        return "echo cannot be written as a request header's action: Apache 2.0 takes echo for response headers "
               "only, and would refuse the line. Choose add, set, append or unset";
    const bool unset = EqualsNoCase(action, "unset");
    if (!echo && !unset && !EqualsNoCase(action, "set") && !EqualsNoCase(action, "add") &&
        !EqualsNoCase(action, "append")) {
        const char* taken = line == ApacheLine::Apache13 || request ? "add, set, append or unset"
                                                                    : "add, set, append, unset or echo";
        const std::string named = action.empty() ? "An empty action" : action;
        return named + " cannot be written as a header's action: " + apache + " takes " + taken +
               ", and would refuse the line. Choose one of them";
    }
    if ((echo || unset) && value) {
        const std::string verb = echo ? "echo" : "unset";
        return (value->empty() ? std::string("\"\"") : *value) + " cannot be written as the value of an " + verb +
               " rule: " + apache + " takes no value after " + verb +
               ", and would refuse the line. Leave the value empty";
    }
    if (!echo && !unset && !value)
        return "The " + ToLower(action) + " rule of " + name + " cannot be written without a value: " + apache +
               " would refuse the line. Type a value (\"\" for an empty one)";
    if (condition) {
        if (!BeginsWith(*condition, "env="))
            return *condition + " cannot be written after a header's value: Apache 2.0 reads it as the rule's "
                                "condition, which begins with env=, and would refuse the line. Write env=NAME, or put "
                                "the value in one pair of quotes";
        const std::string variable = condition->substr(4);
        if (variable.empty() || variable == "!")
            return *condition + " cannot be written: Apache 2.0 would refuse a condition that names no variable. "
                                "Write env=NAME or env=!NAME";
    }
    if (line == ApacheLine::Apache20 && value) {
        if (const std::string percent = UnreadPercent(*value); !percent.empty())
            return *value + " cannot be written as a header's value: Apache 2.0 reads each % in it as the start of "
                            "%t (the time), %D (the time taken) or %{NAME}e (a variable), and would refuse " +
                   percent + ". It sends no other %";
    }
    return {};
}

std::string ExpiryCodeRefusal(const std::string& code)
{
    // The oldest form, A or M and a number of seconds, is taken unread, and
    // its seconds are read later by atoi: "Access plus 1 month" would start
    // the server, counting no second at all.
    if (!code.empty() && (code.front() == 'A' || code.front() == 'M')) {
        const std::string seconds = code.substr(1);
        if (!seconds.empty() && std::all_of(seconds.begin(), seconds.end(), IsAsciiDigit))
            return {};
        return code + " cannot be written: Apache 1.3 and 2.0 read a time that begins with a capital " +
               code.front() + " as " + code.front() +
               " and a number of seconds, as in A3600, so they would not read this one as typed. Write access "
               "or modification in lower case, as in access plus 1 month";
    }
    const std::vector<std::string> words = WordsRead(code);
    std::size_t at = 0;
    // Apache reads to the first empty word, the end of the time among them.
    const auto next = [&] { return at < words.size() ? words[at++] : std::string(); };
    const std::string units = "Give each number one of years, months, weeks, days, hours, minutes or seconds";
    const std::string lead = code + " cannot be written: Apache 1.3 and 2.0 ";
    std::string word = next();
    if (!BeginsWith(word, "a") && !BeginsWith(word, "n") && !BeginsWith(word, "m"))
        return lead + "read its first word" + (word.empty() ? std::string() : ", " + word + ",") +
               " as the time it counts from, and know only access (or now) and modification. Begin with one of "
               "them, as in access plus 1 month";
    word = next();
    if (BeginsWith(word, "p"))
        word = next();
    while (!word.empty()) {
        if (!IsAsciiDigit(word.front()))
            return lead + "want a number where it has " + word +
                   ", and would refuse it. A time is access, now or modification, then plus, then numbers each "
                   "with its unit, as in access plus 1 month 2 days";
        const std::string number = word;
        word = next();
        if (word.empty())
            return lead + "want a unit after its number " + number + ", and would refuse it. " + units;
        const bool unit = BeginsWith(word, "y") || BeginsWith(word, "mo") || BeginsWith(word, "w") ||
                          BeginsWith(word, "d") || BeginsWith(word, "h") || BeginsWith(word, "mi") ||
                          BeginsWith(word, "s");
        if (!unit)
            return lead + "know no unit " + word + ", and would refuse it. " + units;
        word = next();
    }
    return {};
}

std::string CheckedExpiryTime(const std::string& written)
{
    if (!written.empty())
        ThrowRefusal(ExpiryCodeRefusal(UnquotedParameter(written)));
    return written;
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
