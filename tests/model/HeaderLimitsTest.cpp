// The Header, RequestHeader, ExpiresDefault and ExpiresByType lines Apache
// 1.3 and 2.0 refuse, as the Apply judges them and as their real httpd -t
// does.
#include "support/RefusalTable.h"

#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvale::test::header_limits_test {
namespace {

// What each version takes of a Header or RequestHeader line: the action,
// a value where the action needs one and none where it takes none, 2.0's
// condition and the % its values read as a format.
TEST(HeaderLimits, LinesApacheRefuses)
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
        // A run of } ends a variable's name.
        {"Header set X-A %{x}}e", ""},
        {"Header set X-A \"%{x}}}e %{y}}\"", "2.0", "%{x}}}e %{y}}"},
        // 2.0 compiles the headers an echo rule names as an expression.
        {"Header echo ^X-(", "both", "echo"},
        {"Header always echo a[", "both"},
        {"Header echo (?i)x-.*", "1.3", "echo"},
        {"Header echo \"\"", "1.3"},
        {"RequestHeader set X-A v", "1.3", "RequestHeader set X-A v"},
        {"RequestHeader unset X-A", "1.3", "RequestHeader unset X-A"},
        {"RequestHeader echo X-A", "both", "echo"},
        {"RequestHeader always set X-A v", "both", "always"},
        {"RequestHeader set X-A %s", "both", "%s"},
    };
    ExpectRuleAgreesWithOldApache(
        cases, [&](std::size_t i, ApacheLine line) { return RefusalOfLine(cases[i].line, line); });
}

// An expiry time as ExpiresDefault and ExpiresByType write it: a base, an
// optional plus, then numbers each with its unit, every word judged by its
// first letter or two; one that begins with a capital A or M is the oldest
// form, which neither judges: its seconds are read by atoi, so a word after
// the letter is read as no time at all.
TEST(HeaderLimits, ExpiryTimesApacheRefuses)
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
    cases.push_back({"ExpiresByType text/* A3600", ""});
    ExpectRuleAgreesWithOldApache(
        cases, [&](std::size_t i, ApacheLine line) { return RefusalOfLine(cases[i].line, line); });
}

// 2.0 stops on a type without a / before it starts (its httpd -t ends
// without a word, so the line is asked alone).
TEST(HeaderLimits, AnExpiryTypeWithoutASubtypeStopsApache20)
{
    ExpectRuleAgreesWithOldApache({{"ExpiresByType text A3600", "2.0", "text"}},
                                  [](std::size_t, ApacheLine line) {
                                      return RefusalOfLine("ExpiresByType text A3600", line);
                                  });
}

}  // namespace
}  // namespace corvale::test::header_limits_test
