// The line rules of the server pages that need no widgets: the check of a
// typed Listen row.
#include "pages/server/PortConfigurationDialog.h"

#include <gtest/gtest.h>

namespace corvale::test::server_lines_test {
namespace {

// A port of digits, after an address or not; its range is the server's
// rule, which says what each version makes of it.
TEST(ServerLines, OnlyAPortMayBeTypedWithOrWithoutAnAddress)
{
    for (const char* good : {"80", " 192.168.0.1:80 ", "0.0.0.0:65535", "1", "", "0", "65536",
                             "127.0.0.1:4294967376", "99999999999999999999"})
        EXPECT_TRUE(IsValidListenText(good)) << good;
    for (const char* bad : {"8o", "1 80", "[::1]:80", "80/tcp", "New Port", ".:.:", "10.0.0.1", "10.0.0.1:",
                            "1:2:80", "+80", "-1"})
        EXPECT_FALSE(IsValidListenText(bad)) << bad;
}

}  // namespace
}  // namespace corvale::test::server_lines_test
