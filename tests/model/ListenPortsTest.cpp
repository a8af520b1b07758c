// The ports a virtual host's addresses name, as the Listen lines see them.
#include "support/ApacheReads.h"
#include "support/LoopbackPorts.h"
#include "support/ModelTestKit.h"

#include "model/ConfigFile.h"
#include "model/ListenPorts.h"

#include <gtest/gtest.h>

#include <string>

namespace corvale::listen_ports_test {
namespace {

TEST(ListenPorts, PortsOfAnAddressList)
{
    const struct {
        const char* addresses;
        std::vector<std::string> ports;
    } cases[] = {
        {"10.0.0.1:8080", {"8080"}},
        {" *:80  10.0.0.2:8443 ", {"80", "8443"}},
        {"a:80 b:80", {"80"}},
        {"[::1]:8080 [fe80::1]", {"8080"}},
        {"* 10.0.0.1 _default_", {}},
        {"host:http 10.0.0.1:", {}},
        // Without brackets, the port after the last colon, as 2.0 reads it.
        {"1:2:3:4:5:6:7:8:8080 fe80::1%lo:81", {"8080", "81"}},
        // The words as Apache reads them: quotes and escapes gone, a blank
        // in quotes no end of a word.
        {"\"10.0.0.1:81\" '10.0.0.2:82'\t\"[::1]:8443\"", {"81", "82", "8443"}},
        {"\"h\\\"q:84\"", {"84"}},
        {"\"10.0.0.1:85 x\"", {}},
        // Each port once as the number the servers read.
        {"*:80 *:080 10.0.0.1:0080", {"80"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortsOfAddressList(c.addresses), c.ports) << c.addresses;
}

// A server-level Listen line covers a port it names alone or after an
// address, read as an address's port is read everywhere: after "]:" in
// brackets, after the last colon without.
TEST(ListenPorts, ServerListensOnlyOnItsServerLevelListenPorts)
{
    test::TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model,
                    test::Crlf({"Listen 80", "listen 10.0.0.1:8080", "Listen [::1]:8443", "Listen fe80::1:8444",
                                "#Listen 7070", "<VirtualHost *:80>", "Listen 9090", "</VirtualHost>",
                                // Each read as Apache reads its word.
                                "Listen \"8081\"", "Listen '10.0.0.1:8082'", "Listen \"[::1]:8445\"",
                                "Listen 08083", "Listen \"80 84\""}));
    const std::pair<const char*, bool> cases[] = {
        {"80", true},    {"8080", true},  {"8443", true},  {"8444", true},  {"8081", true},
        {"8082", true},  {"8445", true},  {"8083", true},  {"08081", true}, {"9090", false},
        {"7070", false}, {"443", false},  {"84", false},
    };
    for (const auto& [port, listens] : cases)
        EXPECT_EQ(ServerListensOn(model, port), listens) << port;
}

// What the table claims of quoted words is what the shared builds read: each
// listens on the port of a Listen line in double or single quotes, and
// httpd -S lists a virtual host at the quoted addresses of its tag.
TEST(ListenPorts, TheSharedBuildsReadQuotedListenPortsAndAddressesSo)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    const auto listenLines = [](int port) {
        return std::vector<std::string>{"Listen \"" + std::to_string(port) + "\"",
                                        "Listen '127.0.0.1:" + std::to_string(port) + "'"};
    };
    for (const std::string& version : test::kOldApacheVersions) {
        SCOPED_TRACE("Apache " + version);
        for (std::size_t which = 0; which < 2; ++which) {
            // The port is free only at the moment it is found: asked again on
            // another, a bounded number of times, when the server did not start.
            bool listened = false;
            for (int asked = 0; asked < 5 && !listened; ++asked) {
                const int port = test::UnusedLocalPort();
                const std::string line = listenLines(port)[which];
                test::TempProgramFolder home;
                ConfigFile model;
                test::LoadModel(home, model, line + "\r\n");
                EXPECT_TRUE(ServerListensOn(model, std::to_string(port))) << line;
                listened = test::OldApacheListensOn(version, line + "\r\n", port);
            }
            EXPECT_TRUE(listened) << listenLines(0)[which];
        }
        test::TempProgramFolder folder;
        const std::string addresses = "\"127.0.0.1:8181\" '127.0.0.2:8182'";
        folder.Write("httpd.conf", test::OldApacheBaseLines(version, folder.Path()) + "<VirtualHost " + addresses +
                                       ">\r\nServerName quoted\r\n</VirtualHost>\r\n");
        const std::string hosts = test::OldApacheVirtualHosts(version, folder.PathOf("httpd.conf"));
        for (const std::string& port : PortsOfAddressList(addresses))
            EXPECT_NE(hosts.find(":" + port + " "), std::string::npos) << port << "\n" << hosts;
        EXPECT_EQ(PortsOfAddressList(addresses), (std::vector<std::string>{"8181", "8182"}));
    }
}

}  // namespace
}  // namespace corvale::listen_ports_test
