#include "pages/server/ServerSettingsRules.h"

#include "platform/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace corvale {

namespace {

// The port Apache 2.0 reads after ServerName's colon: the number its
// leading digits make, past white space and one sign. A number beyond a
// port's range counts as no port (2.0 on 32-bit longs reads it so).
std::int64_t PortRead(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && IsConfigSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    std::int64_t port = 0;
    for (; at < text.size() && IsAsciiDigit(text[at]); ++at) {
        port = port * 10 + (text[at] - '0');
        if (port > 65535)
            return 0;
    }
    return negative ? -port : port;
}

}  // namespace

std::string ServerNameRefusal(const std::string& name, ApacheLine line)
{
    if (line == ApacheLine::Apache13)
        return {};
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos)
        return {};
    const std::int64_t port = PortRead(std::string_view(name).substr(colon + 1));
    if (port >= 1 && port <= 65535)
        return {};
    // An IPv6 address: in brackets, or hexadecimal groups, one of them
    // empty maybe, before colons.
    const bool address =
        name.starts_with('[') || (name.find(':', colon + 1) != std::string::npos &&
                                  std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(colon),
                                              [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }));
    return name + " cannot be written: Apache 2.0 reads what follows the first colon of a ServerName as its port, " +
           (address ? std::string("so it cannot read an IPv6 address there, ")
                    : "and takes only a port from 1 to 65535, ") +
           "and would refuse it. Give a host name, or one followed by :port";
}

}  // namespace corvale
