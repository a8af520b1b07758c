// The ports a virtual host's addresses name, as the Listen lines see them.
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

TEST(ListenPorts, PortFromAddress)
{
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.0.1:8080", "8080"}, {" *:80 ", "80"}, {"8080", ""}, {"a:b:c", "b:c"}, {"host: 81 ", "81"}, {"", ""},
    };
    for (const auto& [address, port] : cases)
        EXPECT_EQ(PortFromAddress(address), port) << address;
}

}  // namespace
}  // namespace corvale::listen_ports_test
