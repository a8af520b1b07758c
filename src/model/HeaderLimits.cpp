/*
 * Judges the words of header-rule and expiry-time lines against what Apache 1.3 and 2.0 accept.
 * Each check returns a sentence that names the refused word and what to type instead, or "" when
 * the line is taken. HeaderLineRefusal reads the words in Apache's order with one cursor: an
 * optional always or onsuccess, then the action, name, value and 2.0 condition. It checks them in
 * a fixed sequence, so only the first problem found is reported. It takes the allowed actions from
 * HeaderActions and uses UnreadPercent for 2.0's value format. ExpiryCodeRefusal tries the oldest
 * A/M-and-seconds form first, then walks base, optional plus and number-unit pairs.
 */
#include "model/HeaderLimits.h"

#include "model/DirectiveLimits.h"
#include "model/ModelDetail.h"
#include "model/RegularExpressionLimits.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <optional>

namespace corvale {

using detail::StartsNoCase;

// The directive is trimmed and compared without case, so " requestheader " counts as
// RequestHeader. Header on 2.0 gets five actions; every other case gets the four.
std::vector<std::string> HeaderActions(std::string_view directive, ApacheLine line)
{
    std::vector<std::string> actions = {"set", "append", "add", "unset"};
    if (line == ApacheLine::Apache20 && !EqualsNoCase(Trim(directive), "RequestHeader"))
        actions.push_back("echo");
    return actions;
}

namespace {

// Apache 2.0 reads a set, add or append rule's value as a format: each %
// begins %t, %D or %{NAME}e. The % it cannot read as one, as far as it
// read it; "" when there is none.
std::string UnreadPercent(const std::string& value)
{
    // Each pass starts at the next %. After a tag it can read, the search resumes just past that
    // tag's letter, so "%t%D" is read whole.
    for (std::size_t at = value.find('%'); at != std::string::npos; at = value.find('%', at)) {
        std::size_t tag = at + 1;
        if (tag < value.size() && value[tag] == '{') {
            // Its name runs to the first }, and a run of them ends it.
            tag = value.find('}', tag + 1);
            while (tag < value.size() && value[tag] == '}')
                ++tag;
            // With no }, find answers npos, so tag is clamped to the end and the letter check
            // below fails.
            tag = std::min(tag, value.size());
        }
        if (tag < value.size() && (value[tag] == 't' || value[tag] == 'D' || value[tag] == 'e')) {
            at = tag + 1;
            continue;
        }
        // The refused piece runs from the % through the character read as its letter, or to the
        // end when none is left. "%x" gives "%x", a trailing "%" gives "%", and "%{FOO" gives
        // "%{FOO".
        return value.substr(at, std::min(tag + 1, value.size()) - at);
    }
    return {};
}

}  // namespace

std::string HeaderLineRefusal(std::string_view directive, const std::vector<std::string>& words, ApacheLine line)
{
    const std::string apache = ApacheName(line);
    const bool request = EqualsNoCase(Trim(directive), "RequestHeader");
    // 1.3 refuses any RequestHeader line before its words are looked at.
    if (request && line == ApacheLine::Apache13)
        return "RequestHeader " + WordsShown(words) +
               " cannot be written: Apache 1.3 has no RequestHeader directive, and would refuse the line";
    std::size_t at = 0;
    // Hands out the words in order. A missing word reads as nullopt, so a word that is present but
    // empty still counts as a value.
    const auto next = [&]() -> std::optional<std::string> {
        return at < words.size() ? std::optional<std::string>(words[at++]) : std::nullopt;
    };
    std::string action = next().value_or("");
    // Only 2.0's Header takes a leading always or onsuccess; elsewhere that word is read as the
    // action and refused there. For example, {"always","set","X-A","v"} on 2.0 gives action set,
    // name X-A and value v.
    if (line == ApacheLine::Apache20 && !request &&
        (EqualsNoCase(action, "always") || EqualsNoCase(action, "onsuccess")))
        action = next().value_or("");
    const std::string name = next().value_or("");
    const std::optional<std::string> value = next();
    // Only 2.0 reads a fourth word, as the condition; on 1.3 that word is left over and reported
    // below.
    const std::optional<std::string> condition = line == ApacheLine::Apache20 ? next() : std::nullopt;
    // Any word after the last one Apache reads is reported, shown from that word on. On 1.3 an
    // env= word gets its own message, since 1.3 reads no condition.
    if (at < words.size()) {
        const std::string rest = WordsShown(words, at);
        if (line == ApacheLine::Apache20)
            return rest + " cannot be written after a header's value and condition: Apache 2.0 takes one of each, "
                          "and would refuse the line. Put the value in one pair of quotes";
        if (StartsNoCase(words[at], "env="))
            return rest + " cannot be written after a header's value: Apache 1.3 reads no condition, and would "
                          "refuse the line. Leave it out; only Apache 2.0 takes env=";
        return rest + " cannot be written after a header's value: Apache 1.3 takes one value, and would refuse the "
                      "line. Put the value in one pair of quotes";
    }
    // On 2.0 an empty action is left to the action check below, which names it "An empty action".
    if (line == ApacheLine::Apache13 && (action.empty() || name.empty()))
        return "A header rule cannot be written without its action and its header's name: Apache 1.3 would refuse "
               "the line";
    const bool echo = EqualsNoCase(action, "echo") && line == ApacheLine::Apache20;
    if (echo && request)
        return "echo cannot be written as a request header's action: Apache 2.0 takes echo for response headers "
               "only, and would refuse the line. Choose add, set, append or unset";
    const std::vector<std::string> actions = HeaderActions(directive, line);
    if (std::none_of(actions.begin(), actions.end(),
                     [&](const std::string& taken) { return EqualsNoCase(action, taken); })) {
        const char* taken = line == ApacheLine::Apache13 || request ? "add, set, append or unset"
                                                                    : "add, set, append, unset or echo";
        const std::string named = action.empty() ? "An empty action" : action;
        return named + " cannot be written as a header's action: " + apache + " takes " + taken +
               ", and would refuse the line. Choose one of them";
    }
    const bool unset = EqualsNoCase(action, "unset");
    // A present but empty value is shown as "" so the message can name it.
    if ((echo || unset) && value) {
        const std::string verb = echo ? "echo" : "unset";
        return (value->empty() ? std::string("\"\"") : *value) + " cannot be written as the value of an " + verb +
               " rule: " + apache + " takes no value after " + verb +
               ", and would refuse the line. Leave the value empty";
    }
    // 2.0 compiles the name an echo rule gives as a regular expression of
    // the headers it sends back.
    if (echo) {
        if (const std::string why = RegularExpressionRefusal(name, line); !why.empty())
            return name + " cannot be written as the headers an echo rule sends back: " + why +
                   ", and Apache 2.0 would refuse the line";
    }
    // Rules other than echo and unset need a value word; an empty word counts as one.
    if (!echo && !unset && !value)
        return "The " + ToLower(action) + " rule of " + name + " cannot be written without a value: " + apache +
               " would refuse the line. Type a value (\"\" for an empty one)";
    if (condition) {
        if (!StartsNoCase(*condition, "env="))
            return *condition + " cannot be written after a header's value: Apache 2.0 reads it as the rule's "
                                "condition, which begins with env=, and would refuse the line. Write env=NAME, or put "
                                "the value in one pair of quotes";
        // The variable is everything after env=. "env=" and "env=!" name no variable and are
        // refused, while "env=!FOO" is taken.
        const std::string variable = condition->substr(4);
        if (variable.empty() || variable == "!")
            return *condition + " cannot be written: Apache 2.0 would refuse a condition that names no variable. "
                                "Write env=NAME or env=!NAME";
    }
    // The % check comes last, so a value is judged for it only once every earlier check has
    // passed.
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
        // A3600 gives seconds "3600" and is taken. "A" alone, or "Access plus 1 month", fails the
        // digit test and is refused.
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
    // Only the first letter is tested, without case, so any word beginning with a, n or m passes.
    // An empty code has an empty first word and is refused without a word shown.
    if (!StartsNoCase(word, "a") && !StartsNoCase(word, "n") && !StartsNoCase(word, "m"))
        return lead + "read its first word" + (word.empty() ? std::string() : ", " + word + ",") +
               " as the time it counts from, and know only access (or now) and modification. Begin with one of "
               "them, as in access plus 1 month";
    word = next();
    // The plus is optional: "access 1 month" reads like "access plus 1 month". A base alone, such
    // as "access", leaves no pair and is taken.
    if (StartsNoCase(word, "p"))
        word = next();
    // For "access plus 1 month 2 days" the loop reads the pairs (1, month) and (2, days), then
    // stops at "".
    while (!word.empty()) {
        if (!IsAsciiDigit(word.front()))
            return lead + "want a number where it has " + word +
                   ", and would refuse it. A time is access, now or modification, then plus, then numbers each "
                   "with its unit, as in access plus 1 month 2 days";
        const std::string number = word;
        word = next();
        if (word.empty())
            return lead + "want a unit after its number " + number + ", and would refuse it. " + units;
        // Months and minutes need two letters, so "1 m" is refused while "1 mo" and "1 mi" are
        // taken.
        const bool unit = StartsNoCase(word, "y") || StartsNoCase(word, "mo") || StartsNoCase(word, "w") ||
                          StartsNoCase(word, "d") || StartsNoCase(word, "h") || StartsNoCase(word, "mi") ||
                          StartsNoCase(word, "s");
        if (!unit)
            return lead + "know no unit " + word + ", and would refuse it. " + units;
        word = next();
    }
    return {};
}

}  // namespace corvale
