// The line rules of the server pages that need no widgets: the check of a
// typed Listen row.
#include "pages/server/PortConfigurationDialog.h"

#include <gtest/gtest.h>

namespace corvale::test::server_lines_test {
namespace {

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
}  // namespace corvale::test::server_lines_test
