// The ports a virtual host's addresses name, as the Listen lines see them.
#include "support/ModelTestKit.h"

#include "model/ConfigFile.h"
#include "model/ListenPorts.h"

#include <gtest/gtest.h>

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
                                "#Listen 7070", "<VirtualHost *:80>", "Listen 9090", "</VirtualHost>"}));
    const std::pair<const char*, bool> cases[] = {
        {"80", true},    {"8080", true},  {"8443", true},  {"8444", true},
        {"9090", false}, {"7070", false}, {"443", false},
    };
    for (const auto& [port, listens] : cases)
        EXPECT_EQ(ServerListensOn(model, port), listens) << port;
}

}  // namespace
}  // namespace corvale::listen_ports_test
