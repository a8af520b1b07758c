// The header and expiry editors' rules that need no widgets: the value an
// entry writes, the actions it offers (each taken by the version it is
// offered for, judged by the real httpd -t) and the MIME types offered for a
// scope.
#include "support/ModelTestKit.h"
#include "support/RefusalTable.h"

#include "dialogs/headers_logs/HeaderRules.h"
#include "model/Directive.h"
#include "model/HeaderLimits.h"
#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace corvale::test::header_rules_test {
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

// The entry offers every action its version takes and no other: each
// written as the entry writes it (a value for those that need one) is
// taken; echo on 1.3 and for request headers is refused
// (HeaderLimits.LinesApacheRefuses).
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
        cases, [&](std::size_t i, ApacheLine line) { return RefusalOfLine(cases[i].line, line); });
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
}  // namespace corvale::test::header_rules_test
