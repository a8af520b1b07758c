#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace corvale
