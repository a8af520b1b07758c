// The log formats Apache 1.3 and 2.0 refuse, in LogFormat and CustomLog
// lines, as the Apply judges them and as their real httpd -t does.
#include "support/RefusalTable.h"

#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvale::test::log_format_limits_test {
namespace {

// Each row of the table becomes two LogFormat and CustomLog lines plus six CustomLog condition
// lines, and the helper checks the rule's verdict on each of them against what the servers say.
TEST(LogFormatLimits, FormatsApacheRefuses)
{
    // refusedBy holds "", "1.3" or "both". For example, "%%" and "%D" are refused by 1.3 alone,
    // "%{x}}" by both, and "%{x}}h" by neither. named and unasked are left empty unless a row sets
    // them.
    struct Format {
        const char* format;
        const char* refusedBy;
        const char* named = "";
        const char* unasked = "";  // the shared 2.0 build lacks mod_logio and mod_ssl
    };
    const Format formats[] = {
        {"%h %l %u %t \"%r\" %>s %b", ""},
        {"%{User-agent}i", ""},
        {"%!200,304{Referer}i %400,501{X}o", ""},
        {"%<s %>s %<>s", ""},
        {"%{%d/%b/%Y}t", ""},
        {"%{a}{b}i", ""},
        {"%{x}}h %{y}}}}i", ""},
        {"%{x}}", "both", "%{x}}"},
        {"plain text, no specifier", ""},
        {"\\%h \\n", ""},
        {"%a %A %b %B %e %f %h %H %i %l %m %n %o %p %P %q %r %s %t %T %u %U %v %V %X", ""},
        {"%", "both", "%"},
        {"%h %", "both", "% cannot"},
        {"%{", "both", "%{"},
        {"%{User-agent", "both", "%{User-agent"},
        {"%>", "both", "%>"},
        {"%!200", "both", "%!200"},
        {"%{a}", "both", "%{a}"},
        {"%Z", "both", "%Z"},
        {"%h %{x}Z", "both", "%{x}Z"},
        {"%>%", "both", "%>%"},
        {"%%", "1.3", "%%"},
        {"%{Foobar}C", "1.3", "%{Foobar}C"},
        {"%D", "1.3", "%D"},
        {"%c", "", "", "2.0"},
        {"%{SSL_PROTOCOL}x", "1.3", "%{SSL_PROTOCOL}x", "2.0"},
        {"%I %O", "1.3", "%I", "2.0"},
    };
    // The 27 formats make 54 lines, and the six condition lines bring the total to 60 cases.
    std::vector<RefusalCase> cases;
    // LogFormat takes the format as its first parameter, with a nickname after it. CustomLog takes
    // a path first and the format second. So each format is judged in both places, quoted as one
    // parameter.
    for (const Format& format : formats)
        for (const std::string& line : {"LogFormat " + QuotedParameter(format.format) + " nick",
                                        "CustomLog logs/access " + QuotedParameter(format.format)})
            cases.push_back({line, format.refusedBy, format.named, format.unasked});
    // A CustomLog's third word is its condition.
    for (const RefusalCase& condition : std::vector<RefusalCase>{{"CustomLog logs/a common env=x", ""},
                                                                  {"CustomLog logs/a common ENV=!x", ""},
                                                                  {"CustomLog logs/a common env=", "both", "env="},
                                                                  {"CustomLog logs/a common env=!", "both", "env=!"},
                                                                  {"CustomLog logs/a common x=1", "both", "x=1"},
                                                                  {"CustomLog logs/a common \"\"", "both", "\"\""}})
        cases.push_back(condition);
    // The lambda captures cases by reference and gets an index into it, so RefusalOfLine judges
    // the same line text that the servers are run on.
    ExpectRuleAgreesWithOldApache(
        cases, [&](std::size_t i, ApacheLine line) { return RefusalOfLine(cases[i].line, line); });
}

}  // namespace
}  // namespace corvale::test::log_format_limits_test
