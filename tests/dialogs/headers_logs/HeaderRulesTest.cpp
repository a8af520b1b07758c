// The header and expiry editors' rules that need no widgets: the value an
// entry writes, the MIME types offered for a scope, and the lines Apache 1.3
// and 2.0 refuse, judged by their real httpd -t.
#include "support/ModelTestKit.h"
#include "support/RefusalTable.h"

#include "dialogs/headers_logs/HeaderRules.h"
#include "model/Directive.h"
#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace corvale::test {
namespace {

using Texts = std::vector<std::string>;

TEST(HeaderRules, ValueOfTheEntry)
{
    struct Case {
        const char* action;
        const char* typed;
        std::optional<std::string> shown;
        const char* value;
    };
    const Case cases[] = {
        {"set", "a b", std::nullopt, "\"a b\""},
        {"set", "", std::nullopt, "\"\""},
        // Quotes around the whole value are quoting, as in every box.
        {"set", "\"x\" and \"y\"", std::nullopt, "\"x\\\" and \\\"y\""},
        {"set", "'a b' env=c", std::nullopt, "'a b' env=c"},
        {"set", "x y env=!local", std::nullopt, "\"x y\" env=!local"},
        {"add", "v ENV=flag", std::nullopt, "v ENV=flag"},
        // A lone env= word is the value itself.
        {"set", "env=x", std::nullopt, "\"env=x\""},
        {"unset", "", std::nullopt, ""},
        {" Echo ", "", std::nullopt, ""},
        {"unset", "env=x", std::nullopt, "env=x"},
        // Left as shown: the bytes stay, whatever they are.
        {"set", "a env=b", std::string("\"a\"  env=b"), "\"a\"  env=b"},
        {"set", "", std::string(""), ""},
        {"set", "plain", std::string("\"plain\""), "\"plain\""},
        // Shown as Apache reads it, single quotes too.
        {"set", "a b env=c", std::string("'a b' env=c"), "'a b' env=c"},
        {"set", "it's", std::string("'it\\'s'"), "'it\\'s'"},
        {"set", "C:\\dir\\", std::nullopt, "C:\\dir\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderValueOfEntry(c.action, c.typed, c.shown), c.value) << c.action << " [" << c.typed << "]";
    // Quotes around nothing are the empty value, as Apache reads "".
    for (const char* typed : {"\"\"", "''", " \"\" "})
        EXPECT_EQ(HeaderValueOfEntry("set", typed, std::nullopt), "\"\"") << typed;
    EXPECT_EQ(HeaderValueOfEntry("set", "\"\" env=x", std::nullopt), "\"\" env=x");
    // In quotes, for a blank or to stay the value, it cannot end in a
    // backslash.
    EXPECT_THROW(HeaderValueOfEntry("set", "C:\\my dir\\", std::nullopt), UnwritableValue);
    EXPECT_THROW(HeaderValueOfEntry("set", "env=x\\", std::nullopt), UnwritableValue);
    // A quote left open, quotes around nothing or white space alone.
    for (const char* typed : {"\"wv3g9 iykkj", "\"wv3g9 iykkj env=x", "\" \"", "\"\t\" env=x"})
        EXPECT_THROW(HeaderValueOfEntry("set", typed, std::nullopt), MisquotedValue) << typed;
}

// The rule's answer for a whole line, directive first.
std::string RefusalOf(const std::string& text, ApacheLine line)
{
    const std::size_t blank = text.find(' ');
    return HeaderLineRefusal(text.substr(0, blank), blank == std::string::npos ? "" : text.substr(blank + 1), line);
}

// What each version takes of a Header or RequestHeader line: the action,
// a value where the action needs one and none where it takes none, 2.0's
// condition and the % its values read as a format.
TEST(HeaderRules, LinesApacheRefuses)
{
    const std::vector<RefusalCase> cases = {
        {"Header set X-A v", ""},
        {"Header SET X-A v", ""},
        {"Header append X-A \"a b\"", ""},
        {"Header add X-A v", ""},
        {"Header unset X-A", ""},
        {"Header set X-A \"\"", ""},
        {"Header merge X-L10 v", "both", "merge"},
        {"Header edit X-L10 v", "both", "edit"},
        {"Header setifempty X-L10 v", "both", "setifempty"},
        {"Header replace X-L10 v", "both", "replace"},
        {"Header unset X-U10 v10", "both", "v10"},
        {"Header unset X-U10 \"\"", "both", "\"\""},
        {"Header unset X-U10 env=a", "both", "env=a"},
        {"Header echo X-E", "1.3", "echo"},
        {"Header ECHO ^X-", "1.3", "ECHO"},
        {"Header echo X-E v", "both", "echo"},
        {"Header set X-A", "both", "X-A"},
        {"Header set X-A v env=A", "1.3", "env=A"},
        {"Header set X-A \"a b\" ENV=!A", "1.3", "ENV=!A"},
        {"Header set X-A v env=", "both", "env="},
        {"Header set X-A v env=!", "both", "env=!"},
        {"Header set X-A v notenv", "both", "notenv"},
        {"Header set X-A v env=A more", "both", "more"},
        {"Header always set X-A v", "1.3", "v"},
        {"Header onsuccess unset X-A", "1.3", "onsuccess"},
        {"Header always echo X-E", "1.3", "always"},
        {"Header always", "both"},
        {"Header set X-A \"%{A}e %t %D\"", ""},
        {"Header set X-A 50%", "2.0", "50%"},
        {"Header set X-A %Z", "2.0", "%Z"},
        {"Header add X-A \"%{A\"", "2.0", "%{A"},
        {"Header set X-A %%", "2.0", "%%"},
        {"Header append X-A \"%{A}{B}e\"", "2.0", "%{A}{"},
        {"RequestHeader set X-A v", "1.3", "RequestHeader set X-A v"},
        {"RequestHeader unset X-A", "1.3", "RequestHeader unset X-A"},
        {"RequestHeader echo X-A", "both", "echo"},
        {"RequestHeader always set X-A v", "both", "always"},
        {"RequestHeader set X-A %s", "both", "%s"},
    };
    ExpectRuleAgreesWithOldApache(
        cases, [&](std::size_t i, ApacheLine line) { return RefusalOf(cases[i].line, line); });
}

// The entry offers every action its version takes and no other: each
// written as the entry writes it (a value for those that need one) is
// taken; echo on 1.3 and for request headers is refused (above).
TEST(HeaderRules, ActionsOfferedAreTaken)
{
    EXPECT_EQ(HeaderActions("Header", ApacheLine::Apache13), (Texts{"set", "append", "add", "unset"}));
    EXPECT_EQ(HeaderActions("Header", ApacheLine::Apache20), (Texts{"set", "append", "add", "unset", "echo"}));
    EXPECT_EQ(HeaderActions("RequestHeader", ApacheLine::Apache20), (Texts{"set", "append", "add", "unset"}));
    std::vector<RefusalCase> cases;
    for (const std::string& version : kOldApacheVersions)
        for (const char* directive : {"Header", "RequestHeader"}) {
            if (version == "1.3" && std::string(directive) == "RequestHeader")
                continue;
            for (const std::string& action : HeaderActions(directive, LineOfVersion(version))) {
                const bool valueless = action == "unset" || action == "echo";
                const std::string value = HeaderValueOfEntry(action, valueless ? "" : "v 1", std::nullopt);
                const std::string line =
                    std::string(directive) + " " + HeaderParamsOfRow(ListViewRow{"X-A", {action, value}});
                // 1.3 has neither echo nor RequestHeader.
                cases.push_back({line, action == "echo" || std::string(directive) == "RequestHeader" ? "1.3" : ""});
            }
        }
    ExpectRuleAgreesWithOldApache(
        cases, [&](std::size_t i, ApacheLine line) { return RefusalOf(cases[i].line, line); });
}

// An expiry time as ExpiresDefault and ExpiresByType write it: a base, an
// optional plus, then numbers each with its unit, every word judged by its
// first letter or two; one that begins with a capital A or M is the oldest
// form, which neither judges: its seconds are read by atoi, so a word after
// the letter is read as no time at all.
TEST(HeaderRules, ExpiryTimesApacheRefuses)
{
    struct Time {
        const char* code;
        const char* named;  // empty: taken
        bool misread = false;
    };
    const Time times[] = {
        {"access plus 1 day", ""},
        {"now plus 2 weeks 3 days", ""},
        {"modification 1 year", ""},
        {"Now Plus 1 Month", ""},
        {"a p 1 d", ""},
        {"access", ""},
        {"access plus", ""},
        {"modification plus 2 mo 3 mi 4 s 5 h", ""},
        {"access plus 1 'day'", ""},
        {"access plus 1 dayz", ""},
        {"access plus 1x day", ""},
        {"access plus 99999999999 years", ""},
        {"access plus 1 day '' 2", ""},
        {"A3600", ""},
        {"M86400", ""},
        {"Access plus 1 fortnight", "Access plus 1 fortnight", true},
        {"Modification plus 1 day", "capital M", true},
        {"A", "capital A", true},
        {"access plus 1 fortnight", "fortnight"},
        {"access plus one day", "one"},
        {"access plus 1", "number 1"},
        {"access minus 1 day", "minus"},
        {"access plus 1 day 2", "number 2"},
        {"x plus 1 day", "x,"},
        {"access plus -1 day", "-1"},
        {"access plus +1 day", "+1"},
        {"access plus plus 1 day", "has plus"},
        {"modification plus 2 m", " m,"},
        {"now plus 3 mx", "mx"},
        {"'' plus 1 day", "first word"},
    };
    std::vector<RefusalCase> cases;
    for (const Time& time : times)
        for (const std::string directive : {"ExpiresDefault ", "ExpiresByType text/html "})
            cases.push_back({directive + QuotedParameter(time.code), *time.named && !time.misread ? "both" : "",
                             time.named, {}, time.misread});
    ExpectRuleAgreesWithOldApache(
        cases, [&](std::size_t i, ApacheLine) { return ExpiryCodeRefusal(times[i / 2].code); });
}

TEST(HeaderRules, OfferedTypesOfAScopeThenOfTheServer)
{
    TempProgramFolder folder;
    ConfigFile model;
    LoadModel(folder, model, Crlf({"AddType text/a .a", "AddType TEXT/B .b", "AddType text/a .a2", "AddType",
                                   "<VirtualHost *:80>", "AddType text/b .bb", "AddType text/c .c",
                                   "AddType text/c .c2", "</VirtualHost>"}));
    EXPECT_EQ(OfferedMimeTypes(model, ServerLevelNo), (Texts{"text/a", "TEXT/B", "text/a"}));
    std::int32_t host = 0;
    for (int i = 1; i <= model.GetDirectiveCount(); ++i)
        if (const Directive* line = model.GetDirective(static_cast<std::int16_t>(i)))
            if (line->DirectiveString().rfind("<VirtualHost", 0) == 0)
                host = line->DirectiveNo();
    EXPECT_EQ(OfferedMimeTypes(model, host), (Texts{"text/b", "text/c", "text/c", "text/a"}));
}

}  // namespace
}  // namespace corvale::test
