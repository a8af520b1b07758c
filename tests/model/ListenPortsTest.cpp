#include "model/ListenPorts.h"

#include <gtest/gtest.h>

namespace corvale {
namespace {

TEST(ListenPorts, PortFromAddress)
{
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.0.1:8080", "8080"}, {" *:80 ", "80"}, {"8080", ""}, {"a:b:c", "b:c"}, {"host: 81 ", "81"}, {"", ""},
    };
    for (const auto& [address, port] : cases)
        EXPECT_EQ(PortFromAddress(address), port) << address;
}

}  // namespace
}  // namespace corvale
