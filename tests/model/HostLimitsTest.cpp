// The hosts of Allow and Deny as each version reads them: 1.3 by its real
// httpd -t, 2.0 by the address reader of its shared build (the build holds
// no access module). The server's own version judges a host, and a host it
// reads otherwise than it is written (1.3 an octal number or a short address
// before a mask, either a number past the int range) is refused with a
// message that says so.
#include "model/AddressLimits.h"
#include "model/DirectiveLimits.h"
#include "platform/TextUtil.h"
#include "support/ApacheReads.h"
#include "support/ModelTestKit.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace corvale::test::host_limits_test {
namespace {

// A host, and what each version makes of it: 'T' takes it, 'R' refuses it,
// 'M' takes it but reads it otherwise than it is written (1.3 an octal
// number or a short address before a mask, either a number past the int
// range); and what the message says where the rule refuses it.
struct HostCase {
    std::string host;
    char apache13;
    char apache20;
    const char* why13 = "";
    const char* why20 = "";
};

// 1.3's httpd -t of a <Directory> with `Allow from` each host, a file each:
// those it refuses, by their place, asked some at a time (the build is
// asked again after each refusal, a bounded number of times).
std::map<std::size_t, std::string> HostsRefusedByApache13(const std::vector<std::string>& hosts)
{
    TempProgramFolder folder;
    std::map<std::size_t, std::string> refused;
    for (std::size_t first = 0; first < hosts.size(); first += 60) {
        std::vector<std::string> files;
        for (std::size_t i = first; i < std::min(first + 60, hosts.size()); ++i) {
            const std::string name = "host" + std::to_string(i) + ".conf";
            folder.Write(name, CrlfLines({"<Directory /x>", "Allow from " + QuotedParameter(hosts[i]), "</Directory>"}));
            files.push_back(folder.PathOf(name));
        }
        for (const auto& [index, output] : FilesRefusedByOldApache("1.3", files))
            refused[first + index] = output;
    }
    return refused;
}

void ExpectJudgedAsEachVersionReadsThem(const std::vector<HostCase>& cases)
{
    for (const HostCase& c : cases) {
        for (const ApacheLine line : {ApacheLine::Apache13, ApacheLine::Apache20}) {
            const bool old = line == ApacheLine::Apache13;
            const char verdict = old ? c.apache13 : c.apache20;
            const std::string said = HostRefusal(c.host, line);
            EXPECT_EQ(said.empty(), verdict == 'T') << ApacheName(line) << ": " << c.host << ": " << said;
            if (said.empty())
                continue;
            EXPECT_NE(said.find(old ? c.why13 : c.why20), std::string::npos) << said;
            EXPECT_EQ(said.rfind(c.host + " cannot be written: " + ApacheName(line), 0), 0u) << said;
            EXPECT_EQ(said.find("otherwise") != std::string::npos, verdict == 'M') << said;
            // The Apply says the same of an Allow or Deny line.
            EXPECT_EQ(WordsRefusal("Deny", {"from", "all", c.host}, line), said);
        }
    }
    if (const std::string missing = SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    std::vector<std::string> hosts;
    for (const HostCase& c : cases)
        hosts.push_back(c.host);
    const std::map<std::size_t, std::string> refused13 = HostsRefusedByApache13(hosts);
    const std::vector<std::string> refused20 = HostsRefusedByApache20(hosts);
    ASSERT_EQ(refused20.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(refused13.count(i) == 1, cases[i].apache13 == 'R')
            << cases[i].host << (refused13.count(i) ? ": " + refused13.at(i) : ": taken by 1.3");
        EXPECT_EQ(!refused20[i].empty(), cases[i].apache20 == 'R')
            << cases[i].host << (refused20[i].empty() ? ": taken by 2.0" : ": " + refused20[i]);
    }
}

// Each host as both versions read it: one table, asked of 1.3's httpd -t and
// 2.0's reader at once.
TEST(HostLimits, HostsAreJudgedAsEachVersionReadsThem)
{
    ExpectJudgedAsEachVersionReadsThem({
        // Addresses, networks and masks.
        {"1.2.3.4", 'T', 'T'},
        {"255.255.255.255", 'T', 'T'},
        {"10", 'T', 'T'},
        {"10.1", 'T', 'T'},
        {"10.1.", 'T', 'T'},
        {"10.", 'T', 'T'},
        {"0001.2.3.4", 'T', 'T'},
        {"10.1.0.0/16", 'T', 'T'},
        {"10.0.0.0/08", 'T', 'T'},
        {"10.0.0.0/32", 'T', 'T'},
        {"10.1.0.0/255.255.0.0", 'T', 'T'},
        {"10.0.0.0/0.0.0.0", 'T', 'T'},
        {"example.test", 'T', 'T'},
        {"1.2.3.4a", 'T', 'T'},
        {"0x10.1.2.3", 'T', 'T'},
        {"ALL", 'T', 'T'},
        {"env=let_in", 'T', 'T'},
        {"ENV=a/b", 'T', 'T'},
        {"300.1.2.3", 'R', 'R', "from 0 to 255", "from 0 to 255"},
        {"256.0.0.0", 'R', 'R', "from 0 to 255", "from 0 to 255"},
        {"1.2.3.4.5", 'R', 'R', "at most four numbers", "at most four numbers"},
        {"1..2", 'R', 'R', "single dots", "single dots"},
        {"300.1.2.3/40", 'R', 'R', "from 0 to 255", "from 0 to 255"},
        {"10.0.0.0/33", 'R', 'R', "from 1 to 32", "from 1 to 32"},
        {"10.0.0.0/0", 'R', 'R', "from 1 to 32", "from 1 to 32"},
        {"10.0.0.0/", 'R', 'R', "from 1 to 32", "from 1 to 32"},
        {"10.0.0.0/-1", 'R', 'R', "from 1 to 32", "from 1 to 32"},
        {"10.0.0.0/8a", 'R', 'R', "from 1 to 32", "from 1 to 32"},
        {"10.0.0.0/+8", 'R', 'T', "from 1 to 32"},
        {"/8", 'R', 'R', "an address stands before", "an address stands before"},
        {"example.test/8", 'R', 'R', "a name is no address", "a name is no address"},
        {"1.2.3.4/8/9", 'R', 'R', "from 1 to 32", "from 1 to 32"},
        {"10.1./8", 'R', 'R', "up to four numbers", "in full"},
        {"08.0.0.0/8", 'R', 'T', "leading zero"},
        {"09.0.0.0/8", 'R', 'T', "leading zero"},
        {"255.255.255.255/8", 'R', 'T', "255.255.255.255"},
        {"10.0.0.0/255.255.255.255", 'R', 'T', "255.255.255.255"},
        {"10.0.0.0/255.255.255.256", 'R', 'R', "from 0 to 255", "four numbers"},
        {".1.2", 'T', 'R', "", "single dots"},
        {"10.1/8", 'M', 'R', "as 10.0.0.1", "in full"},
        {"10/8", 'M', 'R', "as 0.0.0.10", "in full"},
        {"10.0.0.0/255.0", 'M', 'R', "as 255.0.0.0", "four numbers"},
        {"010.0.0.0/8", 'M', 'T', "as 8.0.0.0"},
        {"1.2.3.4/0255.255.0.0", 'M', 'T', "as 173.255.0.0"},
        {"00000000000000010", 'T', 'R', "", "15 characters"},
        {"4294967306.1.1.1", 'M', 'R', "4294967306 of it as 10", "from 0 to 255"},
        {"10.0.0.0/4294967304", 'M', 'R', "as 8", "from 1 to 32"},
        // A number past the int range, which each reads by atoi as another:
        // 2.0 reads a network of it (of at most 15 characters, without a
        // mask), and refuses it where the number it reads is past 255.
        {"4294967296", 'M', 'M', "4294967296 of it as 0", "the network 0.0.0.0/8"},
        {"1.4294967296", 'M', 'M', "4294967296 of it as 0", "the network 1.0.0.0/16"},
        {"4294967296.1", 'M', 'M', "4294967296 of it as 0", "the network 0.1.0.0/16"},
        {"4294967551.", 'M', 'M', "as 255", "the network 255.0.0.0/8"},
        {"42949672960.1.1", 'M', 'M', "as 0", "the network 0.1.1.0/24"},
        {"4294967552", 'R', 'R', "from 0 to 255", "from 0 to 255"},
        {"4294967295", 'R', 'R', "from 0 to 255", "from 0 to 255"},
        {"429496729600.1.1", 'M', 'R', "as 0", "from 0 to 255"},
        {"4294967296/8", 'R', 'R', "from 0 to 255", "from 0 to 255"},
        // 1.3 reads a word with a colon (and no mask) as a name; 2.0 as an
        // IPv6 address, by a reader of its own, refuses one that stands for
        // an IPv4 address, and takes a prefix length after one.
        {"fe80::1", 'T', 'T'},
        {"fe80::1/64", 'R', 'T', "IPv6"},
        {"::1/128", 'R', 'T', "IPv6"},
        {"fe80::1/129", 'R', 'R', "IPv6", "from 1 to 128"},
        {"fe80::1/255.255.0.0", 'R', 'R', "IPv6", "from 1 to 128"},
        {"::ffff:10.11.0.1", 'T', 'R', "", "IPv4-mapped"},
        {"[::1]", 'T', 'R', "", "IPv6"},
        {"a:b", 'T', 'R', "", "IPv6"},
        {"10.11.0.1:80", 'T', 'R', "", "IPv6"},
        {"1:2", 'T', 'R', "", "IPv6"},
        {"::ffff:0:0", 'T', 'R', "", "IPv4-mapped"},
        {"::FFFF:a:1", 'T', 'R', "", "IPv4-mapped"},
        {"0:0:0:0:0:ffff:1.2.3.4", 'T', 'R', "", "IPv4-mapped"},
        {"0::ffff:1:2", 'T', 'R', "", "IPv4-mapped"},
        {"::ffff:0:0:0", 'T', 'T'},
        {"::fffe:0:0", 'T', 'T'},
        {"::1.2.3.4", 'T', 'T'},
        {"00001::", 'T', 'T'},
        {"1::2:", 'T', 'T'},
        {"::01.2.3.4", 'T', 'T'},
        {"fffff::", 'T', 'R', "", "IPv6"},
        {"1:2:3:4:5:6:7:8:9", 'T', 'R', "", "IPv6"},
        {"fe80::1%eth0", 'T', 'R', "", "IPv6"},
        {"::1.2.3", 'T', 'R', "", "IPv6"},
        {"1::2::3", 'T', 'R', "", "IPv6"},
        {":1::", 'T', 'R', "", "IPv6"},
        {"::ffff:1:2/96", 'R', 'R', "IPv6", "IPv4-mapped"},
        // Both read a full address of four numbers however long it is
        // written; 2.0's limit of 15 characters holds only for an address of
        // fewer numbers or one that ends in a dot. Before a mask and as one,
        // 1.3 reads a number with a leading zero as octal.
        {"01.0002.0003.0004", 'T', 'T'},
        {"0000000001.2.3.4", 'T', 'T'},
        {"1.2.3.00000000004", 'T', 'T'},
        {"000255.000255.000255.000255", 'T', 'T'},
        {"0000000000010.1", 'T', 'T'},
        {"01.0002.0003.0004.", 'T', 'R', "", "15 characters"},
        {"0000000000000001", 'T', 'R', "", "15 characters"},
        {"0001.0002.0003.0256", 'R', 'R', "from 0 to 255", "from 0 to 255"},
        {"01.2.3.4.5.6.7.8", 'R', 'R', "at most four numbers", "at most four numbers"},
        {"01.0002.0003.0004/8", 'T', 'T'},
        {"0000000001.2.3.4/255.255.255.0", 'T', 'T'},
        {"1.2.3.4/255.255.255.000", 'T', 'T'},
        {"01.0002.0003.0010/8", 'M', 'T', "as 1.2.3.8"},
    });
}

// The Apply refuses an Allow or Deny line whose second word is not from,
// and judges its hosts to the first empty word, as Apache reads them.
TEST(HostLimits, AnAllowLineIsReadAsApacheReadsIt)
{
    for (const ApacheLine line : {ApacheLine::Apache13, ApacheLine::Apache20}) {
        EXPECT_NE(WordsRefusal("Allow", {"to", "all"}, line).find("from"), std::string::npos);
        EXPECT_NE(WordsRefusal("Allow", {"from"}, line).find("two words or more"), std::string::npos);
        EXPECT_EQ(WordsRefusal("Allow", {"FROM", "all"}, line), "");
        EXPECT_EQ(WordsRefusal("Allow", {"from", "", "300.1.1.1"}, line), "");
        EXPECT_NE(WordsRefusal("Allow", {"from", "300.1.1.1", ""}, line), "");
    }
    if (const std::string missing = SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    TempProgramFolder folder;
    const std::vector<std::string> lines = {"Allow to all", "Allow from", "Allow FROM all",
                                            "Allow from \"\" 300.1.1.1", "Allow from 300.1.1.1 \"\""};
    std::vector<std::string> files;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        folder.Write("l" + std::to_string(i), CrlfLines({"<Directory /x>", lines[i], "</Directory>"}));
        files.push_back(folder.PathOf("l" + std::to_string(i)));
    }
    const std::map<std::size_t, std::string> refused = FilesRefusedByOldApache("1.3", files);
    for (const std::size_t i : {0u, 1u, 4u})
        EXPECT_EQ(refused.count(i), 1u) << lines[i];
    for (const std::size_t i : {2u, 3u})
        EXPECT_EQ(refused.count(i), 0u) << lines[i] << ": " << refused.at(i);
}

// Words made of the pieces addresses are written with (the same each run):
// 2.0's reader, and for some of them 1.3's httpd -t, are the judges.
TEST(HostLimits, HostsOfPiecesAreJudgedAsEachVersionJudgesThem)
{
    if (const std::string missing = SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::vector<std::vector<std::string>> pieces{
        {"", "::", "::ffff:", "0::ffff:", "0:0:0:0:0:ffff:", "::FFFF:", "::fffe:", ":", "1::"},
        {"0", "1", "ffff", "FFFF", "00001", "a", "0000", "", "fffff", "g"},
        {"", "1.2.3.4", "0.0.0.0", "01.2.3.4", "256.1.1.1", "1.2.3", "1.2.3.4.", ":", "::", "/64", "/129"},
        {"0", "1", "255", "256", "007", "010", "0000000000", "00255", ""},
        {"", "", "", "/", "/8", "/32", "/0", "/255.255.0.0", "/0255.0.0.0", "/1.", "/+8", "/08"},
    };
    std::mt19937 random(83);
    const auto any = [&random](const std::vector<std::string>& choices) { return choices[random() % choices.size()]; };
    std::vector<std::string> hosts;
    for (int i = 0; i < 4000; ++i) {
        std::string host;
        if (i % 2 == 0) {
            host = any(pieces[0]);
            // Each draw a statement of its own: the order of the operands of
            // a + is the compiler's, and the cases must not depend on it.
            for (std::size_t groups = random() % 7; groups > 0; --groups) {
                const char* colons = random() % 8 == 0 ? "::" : ":";
                host += any(pieces[1]) + colons;
            }
            host += any(pieces[2]);
        } else {
            const std::size_t more = random() % 4;
            for (std::size_t numbers = 1 + more + random() % 2; numbers > 0; --numbers) {
                const char* dot = numbers > 1 || random() % 4 == 0 ? "." : "";
                host += any(pieces[3]) + dot;
            }
            host += any(pieces[4]);
        }
        hosts.push_back(host);
    }
    const std::vector<std::string> refused20 = HostsRefusedByApache20(hosts);
    ASSERT_EQ(refused20.size(), hosts.size());
    std::size_t taken[2] = {};
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const std::string said = HostRefusal(hosts[i], ApacheLine::Apache20);
        taken[i % 2] += said.empty();
        EXPECT_EQ(said.empty(), refused20[i].empty()) << hosts[i] << ": " << said << refused20[i];
    }
    // Enough of each to tell, of either shape.
    const std::size_t some = hosts.size() / 100;
    for (const std::size_t count : taken) {
        EXPECT_GT(count, some);
        EXPECT_LT(count, hosts.size() / 2 - some);
    }
    // 1.3 refuses what its httpd -t refuses, and takes the rest but what it
    // would read otherwise.
    const std::vector<std::string> some13(hosts.begin(), hosts.begin() + 240);
    const std::map<std::size_t, std::string> refused13 = HostsRefusedByApache13(some13);
    for (std::size_t i = 0; i < some13.size(); ++i) {
        const std::string said = HostRefusal(some13[i], ApacheLine::Apache13);
        if (refused13.count(i))
            EXPECT_TRUE(!said.empty() && said.find("otherwise") == std::string::npos)
                << some13[i] << ": " << refused13.at(i) << " / " << said;
        else
            EXPECT_TRUE(said.empty() || said.find("otherwise") != std::string::npos) << some13[i] << ": " << said;
    }
}

}  // namespace
}  // namespace corvale::test::host_limits_test
