// The line rules of the server pages that need no widgets: the ports of a
// virtual host's address list and the check of a typed Listen row.
#include "pages/server/PortConfigurationDialog.h"
#include "pages/server/VirtualHostIdentity.h"

#include <gtest/gtest.h>

namespace corvale::test {
namespace {

TEST(ServerLines, PortsOfAnAddressList)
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
        {"host:http 10.0.0.1: ::1", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortsOfAddressList(c.addresses), c.ports) << c.addresses;
}

// A port Apache can listen on, after an address or not.
TEST(ServerLines, OnlyAPortMayBeTypedWithOrWithoutAnAddress)
{
    for (const char* good : {"80", " 192.168.0.1:80 ", "0.0.0.0:65535", "1", ""})
        EXPECT_TRUE(IsValidListenText(good)) << good;
    for (const char* bad : {"8o", "1 80", "[::1]:80", "80/tcp", "New Port", ".:.:", "0", "65536", "10.0.0.1",
                            "10.0.0.1:", "1:2:80", "99999999999999999999"})
        EXPECT_FALSE(IsValidListenText(bad)) << bad;
}

}  // namespace
}  // namespace corvale::test
