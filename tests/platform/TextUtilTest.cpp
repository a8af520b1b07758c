#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvale {
namespace {

// One rule for a typed parameter: a blank, tab or double quote puts it in
// double quotes with \" inside; anything else stays as typed. Shown for an
// edit without its quotes; left unchanged, it keeps its bytes.
TEST(Quoting, OneRuleForEveryTypedParameter)
{
    const struct {
        std::string typed;
        std::string quoted;
    } cases[] = {
        {"plain", "plain"},
        {"/cgi bin/odd.cgi", "\"/cgi bin/odd.cgi\""},
        {"a\tb", "\"a\tb\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"\"quoted\"", "\"\\\"quoted\\\"\""},
        {"access plus 1 month", "\"access plus 1 month\""},
        {"A3600", "A3600"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedParameter(c.typed), c.quoted) << c.typed;
        EXPECT_EQ(UnquotedParameter(c.quoted), c.typed) << c.quoted;
        EXPECT_EQ(EditedParameter(c.typed, ""), c.quoted) << c.typed;
    }
    const struct {
        std::string stored;
        std::string typed;
        std::string written;
    } edits[] = {
        {"\"/usr/share/icons/\"", "/usr/share/icons/", "\"/usr/share/icons/\""},
        {"'/srv/a'", "'/srv/a'", "'/srv/a'"},
        {"\"/usr/share/icons/\"", "/usr/share/img/", "/usr/share/img/"},
        {"\"a b\"", "a  b", "\"a  b\""},
    };
    for (const auto& e : edits)
        EXPECT_EQ(EditedParameter(e.typed, e.stored), e.written) << e.stored << " -> " << e.typed;
}

// The words of a form's columns and parts: each trimmed, the empty ones left
// out, one blank between; case compared in ASCII only, as the rest of the text
// rules.
TEST(Words, JoinedByOneBlankAndComparedInAsciiCase)
{
    const struct {
        std::vector<std::string> words;
        std::string joined;
    } joins[] = {
        {{"set", " X-Frame ", "DENY"}, "set X-Frame DENY"},
        {{"", "  ", "env=x", ""}, "env=x"},
        {{"\"a b\"", "c"}, "\"a b\" c"},
        {{}, ""},
    };
    for (const auto& j : joins)
        EXPECT_EQ(JoinWords(j.words), j.joined) << j.joined;
    EXPECT_TRUE(EqualsNoCase("Env=", "ENV="));
    EXPECT_FALSE(EqualsNoCase("env", "env="));
    EXPECT_FALSE(EqualsNoCase("\xC3\xA9", "\xC3\x89"));  // é and É: outside ASCII, as they are
}

}  // namespace
}  // namespace corvale
