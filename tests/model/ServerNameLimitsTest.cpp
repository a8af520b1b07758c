// The ServerName values Apache 2.0 refuses for their port and 1.3 takes, as
// the Apply judges them and as their real httpd -t does.
#include "support/RefusalTable.h"

#include "model/AddressLimits.h"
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
        // 2.0 takes it, but reads its port otherwise than written.
        bool misread = false;
    };
    const Name names[] = {
        {"h10.example", ""},
        {"h10.example:1", ""},
        {"h10.example:65535", ""},
        {"h10.example:080", ""},
        {"h10.example:+80", ""},
        {"h10.example: 80", ""},
        {"h10.example:80x", "", "80x, as the port 80", true},
        {":80", ""},
        {"h10.example:80:90", "", "80:90, as the port 80", true},
        {"h10.example:0", "2.0", "from 1 to 65535"},
        {"h10.example:65536", "2.0", "from 1 to 65535"},
        {"h10.example:99999", "2.0", "from 1 to 65535"},
        // atoi reads 2^32 + 1 as 1, as the servers' 64-bit Linux does.
        {"h10.example:4294967297", "", "4294967297, as the port 1", true},
        {"h10.example:4294967376", "", "4294967376, as the port 80", true},
        {"1:2:3:4:5:6:7:8", "", "as the port 2, and reads no IPv6 address there", true},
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
                         std::string(name.name) + " cannot be written", {}, false, name.misread ? "2.0" : ""});
    ExpectRuleAgreesWithOldApache(cases, [&](std::size_t i, ApacheLine line) {
        const std::string why = RefusalOfLine(cases[i].line, line);
        if (!why.empty()) {
            EXPECT_NE(why.find(names[i].why), std::string::npos) << why;
        }
        return why;
    });
}

// The port 2.0 reads of a ServerName, as it names itself in a redirect: a
// port written with leading zeros where written, one past the int range
// where atoi's low 32 bits put it, which the rule refuses, saying so.
TEST(ServerNameLimits, TwoPointZeroNamesItselfWithThePortItReads)
{
    const struct {
        const char* name;
        const char* location;
        bool misread;
    } names[] = {
        {"h10.example:8081", "http://h10.example:8081/d/", false},
        {"h10.example:0008081", "http://h10.example:8081/d/", false},
        {"h10.example:4294975377", "http://h10.example:8081/d/", true},
        {"h10.example:8081x", "http://h10.example:8081/d/", true},
    };
    for (const auto& name : names)
        EXPECT_EQ(ServerNameRefusal(name.name, ApacheLine::Apache20).find("otherwise") != std::string::npos,
                  name.misread)
            << name.name;
    if (const std::string missing = SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    for (const auto& name : names) {
        const std::vector<ServedPage> pages = ServeWithOldApache(
            "2.0", "UseCanonicalName On\r\nServerName " + std::string(name.name) + "\r\n", {{"d/a.txt", "a"}}, {"/d"});
        ASSERT_EQ(pages.size(), 1u) << name.name;
        EXPECT_EQ(pages[0].location, name.location) << name.name;
    }
}

}  // namespace
}  // namespace corvale::test::server_name_limits_test
