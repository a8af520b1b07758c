// The ServerName values Apache 2.0 refuses for their port and 1.3 takes, as
// the Apply judges them and as their real httpd -t does.
#include "support/RefusalTable.h"

#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvale::test::server_name_limits_test {
namespace {

TEST(ServerNameLimits, NamesApacheRefuses)
{
    struct Name {
        const char* name;
        const char* refusedBy;
        const char* why;
    };
    const Name names[] = {
        {"h10.example", ""},
        {"h10.example:1", ""},
        {"h10.example:65535", ""},
        {"h10.example:080", ""},
        {"h10.example:+80", ""},
        {"h10.example: 80", ""},
        {"h10.example:80x", ""},
        {":80", ""},
        {"h10.example:80:90", ""},
        {"h10.example:0", "2.0", "from 1 to 65535"},
        {"h10.example:65536", "2.0", "from 1 to 65535"},
        {"h10.example:99999", "2.0", "from 1 to 65535"},
        // atoi reads 2^32 + 1 as 1, as the servers' 64-bit Linux does.
        {"h10.example:4294967297", ""},
        {"h10.example:123456789012", "2.0", "from 1 to 65535"},
        {"h10.example:", "2.0", "from 1 to 65535"},
        {"h10.example:abc", "2.0", "from 1 to 65535"},
        {"h10.example:-1", "2.0", "from 1 to 65535"},
        {"http://h10.example:80", "2.0", "from 1 to 65535"},
        {"[::1]:80", "2.0", "IPv6"},
        {"[::1]", "2.0", "IPv6"},
        {"::1", "2.0", "IPv6"},
        {"", "both", "one word"},
    };
    std::vector<RefusalCase> cases;
    for (const Name& name : names)
        cases.push_back({"ServerName " + QuotedParameter(name.name), name.refusedBy,
                         std::string(name.name) + " cannot be written"});
    ExpectRuleAgreesWithOldApache(cases, [&](std::size_t i, ApacheLine line) {
        const std::string why = RefusalOfLine(cases[i].line, line);
        if (!why.empty()) {
            EXPECT_NE(why.find(names[i].why), std::string::npos) << why;
        }
        return why;
    });
}

}  // namespace
}  // namespace corvale::test::server_name_limits_test
