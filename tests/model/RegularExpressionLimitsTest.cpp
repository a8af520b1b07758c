// The regular expressions Apache 1.3 (Henry Spencer's library) and 2.0
// (PCRE 3.9) refuse, as the Apply judges them and as their real httpd -t
// does: a table of the constructs each refuses or takes, and expressions
// made of those pieces at random, where the rule must give each build's own
// verdict.
#include "support/RefusalTable.h"

#include "model/RegularExpressionLimits.h"
#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace corvale::test::regular_expression_limits_test {
namespace {

std::string AliasMatchLine(const std::string& expression)
{
    return "AliasMatch " + QuotedParameter(expression) + " /tmp";
}

TEST(RegularExpressionLimits, ConstructsEachVersionRefuses)
{
    struct Expression {
        std::string text;
        const char* refusedBy;
        // What every refusal says, beside the expression itself.
        const char* says = "";
    };
    const auto run = [](std::size_t length, char c = 'a') { return std::string(length, c); };
    const Expression expressions[] = {
        // Classes: ranges, names, collating elements.
        {"[z-a]", "both"},
        {"[!-[:x:]", ""},
        {"[a-\\]", "both"},
        {"[[:foo:]]", "both", "the class [:foo:], which"},
        {"[[:ALPHA:]]", "both", "the class [:ALPHA:], which"},
        {"[[:blank:]]", "2.0", "the class [:blank:], which"},
        {"[[:blank:]]x", "2.0", "the class [:blank:], which"},
        {"[[:^blank:]]", "both", "the class [:^blank:], which"},
        {"[[:word:]]", "1.3", "the class [:word:], which"},
        {"[[:^alpha:]]", "1.3", "the class [:^alpha:], which"},
        {"[[:alpha]]", "1.3", "not closed by :]"},
        {"[a[:foo]:]]", "1.3", "the class [:foo, which"},
        {"[[.a.]]", "2.0"},
        {"[[.space.]]", "2.0"},
        {"[[.ab.]]", "both"},
        {"[[=a=]]", "2.0"},
        {"[[=tab=]]", "2.0"},
        {"[[:ascii:]]", "1.3", "the class [:ascii:], which"},
        {"[[:<:]]a", ""},
        {"[[:alpha:]{3,2}]", "2.0"},
        {"[\\d-z]", ""},
        {"[a\\B]", "2.0"},
        // Groups PCRE 3.9 does not know, or that are not closed.
        {"(?P<n>a)", "both"},
        {"(?<n>a)", "both"},
        {"(?#c", "both"},
        {"(?R", "both"},
        {"(?(1)a|b|c)", "both"},
        {"(?(0)a)", "both"},
        {"(?(x)a)", "both"},
        {"(a)(?(1)b|c)", "1.3"},
        // Lookbehinds of no fixed length, as PCRE 3.9 counts it.
        {"(?<=a+)", "both"},
        {"(?<=a|bc)", "1.3"},
        {"(?<=(a|bc))", "both"},
        {"(?<=[^a])", "both"},
        {"(?<=(a)+)", "1.3"},
        {"(?<=(a)*)", "both"},
        {"(?<=\\d{2})", "1.3"},
        {"(?<=.{2,3})", "both"},
        // Escapes and back references.
        {"\\c", "2.0"},
        {"(a)\\2", "2.0"},
        {"\\8", "2.0"},
        {"\\81", ""},
        {"(?X)\\q", "both"},
        {"(?X:\\q)", "1.3"},
        // Repeats of what cannot be repeated.
        {"$*", "2.0"},
        {"\\b+", "2.0"},
        {"(?i)+", "both"},
        {"(?#c)*", "both"},
        {"a(?#c)*", "1.3"},
        {"(?=a)*", "both"},
        {"(?x)^ *", "both"},
        {"^ *", ""},
        {"a{4294967301}", "1.3"},
        // Counts PCRE 3.9 outgrows the room it measured for, or that are
        // too large for it.
        {"(?i:a){1,3}", "both"},
        {"(?i:a)*", "1.3"},
        {"(a){65535}", "both"},
        {"a{65535}", "1.3"},
        // PCRE 3.9 compiles a run of at most 255 characters as one item, and
        // its first reading measures each run of 255 with its last character
        // read again: what it measures for 509 and 510 characters leaves
        // room for a group it outgrows, (?i:b){2}; for 508 or 511 it does
        // not.
        {run(508) + "(?i:b){2}", "both"},
        {run(509) + "(?i:b){2}", "1.3"},
        {run(510) + "(?i:b){2}", "1.3"},
        {run(511) + "(?i:b){2}", "both"},
        // The largest length PCRE 3.9 measures an expression to, 65539 (a
        // group of a run of 254, 255 or 256 characters repeated, then a run),
        // and one more.
        {"(" + run(254) + "){250}" + run(30, 'b'), ""},
        {"(" + run(254) + "){250}" + run(31, 'b'), "2.0"},
        {"(" + run(255) + "){246}" + run(94, 'b'), ""},
        {"(" + run(255) + "){246}" + run(95, 'b'), "2.0"},
        {"(" + run(256) + "){245}" + run(115, 'b'), ""},
        {"(" + run(256) + "){245}" + run(116, 'b'), "2.0"},
    };
    std::vector<RefusalCase> cases;
    for (const Expression& expression : expressions)
        cases.push_back({AliasMatchLine(expression.text), expression.refusedBy, expression.text});
    // Each class POSIX names: 1.3 knows them all, 2.0's PCRE all but blank.
    for (const char* name : {"alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower", "print", "punct", "space",
                             "upper", "xdigit"}) {
        const std::string text = std::string("[[:") + name + ":]]x";
        cases.push_back({AliasMatchLine(text), std::string_view(name) == "blank" ? "2.0" : "", text});
    }
    ExpectRuleAgreesWithOldApache(cases, [&](std::size_t i, ApacheLine line) {
        const std::string why = RefusalOfLine(cases[i].line, line);
        if (!why.empty()) {
            EXPECT_NE(why.find(std::string(ApacheName(line)) + " cannot compile the regular expression"),
                      std::string::npos)
                << why;
            const char* says = i < std::size(expressions) ? expressions[i].says : "the class [:blank:], which";
            EXPECT_NE(why.find(says), std::string::npos) << why;
        }
        return why;
    });
}

// Expressions of the pieces either library reads, put together at random
// (the same each run): each build's httpd -t is the judge of every one.
TEST(RegularExpressionLimits, ExpressionsOfPiecesAreJudgedAsEachBuildJudgesThem)
{
    if (const std::string missing = SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::vector<std::string> pieces = {
        "a", "b", "(", ")", "(?:", "(?=", "(?<=", "(?<!", "(?>", "(?#x)", "(?i)", "(?x)", "(?-x)", "(?i:", "(?R)",
        "(?(1)", "(?(?=a)", "[", "]", "[^", "-", "^", "$", ".", "*", "+", "?", "*?", "{", "}", "{2}", "{0}",
        "{2,}", "{2,1}", "{1,3}", "|", "\\", "\\b", "\\d", "\\1", "\\10", "\\c", "\\x41", "[:alpha:]", "[:foo:]",
        "[.a.]", "[=a=]", " ", "#", "[ab]", "[^a]", "(a|bc)", "\\d{2}",
    };
    std::mt19937 random(92);
    std::vector<std::string> expressions;
    std::vector<std::string> lines;
    while (expressions.size() < 100) {
        std::string expression;
        for (std::size_t count = 1 + random() % 7; count > 0; --count)
            expression += pieces[random() % pieces.size()];
        try {
            lines.push_back(AliasMatchLine(expression));
        } catch (const UnwritableValue&) {
            continue;
        }
        expressions.push_back(expression);
    }
    for (const std::string& version : kOldApacheVersions) {
        // Asked some at a time: the builds are asked again after each
        // refusal, a bounded number of times.
        std::map<std::size_t, std::string> refused;
        for (std::size_t first = 0; first < lines.size(); first += 40) {
            const std::vector<std::string> some(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                                lines.begin() + static_cast<std::ptrdiff_t>(std::min(first + 40, lines.size())));
            for (const auto& [index, output] : LinesRefusedByOldApache(version, some))
                refused[first + index] = output;
        }
        std::size_t refusals = 0;
        for (std::size_t i = 0; i < expressions.size(); ++i) {
            const std::string why = RegularExpressionRefusal(expressions[i], LineOfVersion(version));
            refusals += !why.empty();
            EXPECT_EQ(!why.empty(), refused.count(i) == 1)
                << "Apache " << version << ": " << expressions[i] << ": "
                << (refused.count(i) ? refused.at(i) : "taken") << " / " << (why.empty() ? "taken" : why);
        }
        // Enough of each verdict to tell.
        EXPECT_GT(refusals, expressions.size() / 10) << version;
        EXPECT_LT(refusals, expressions.size() - expressions.size() / 10) << version;
    }
}

}  // namespace
}  // namespace corvale::test::regular_expression_limits_test
