#pragma once

#include <array>
#include <string_view>

namespace corvale {

// The Apache versions a server can be declared as, in the order the
// connection wizard and the Connection page offer them. The catalogue's
// version lists use the same names (tools/make_catalogue.py reads this list).
inline constexpr std::array<const char*, 37> kApacheVersions = {
    "1.1.1",  "1.2",    "1.2.4",  "1.2.6",  "1.3",    "1.3.2",  "1.3.3",  "1.3.4",  "1.3.6",  "1.3.9",
    "1.3.10", "1.3.13", "1.3.14", "1.3.17", "1.3.19", "1.3.20", "1.3.22", "1.3.24", "1.3.26", "1.3.27",
    "1.3.28", "1.3.29", "2.0.24", "2.0.26", "2.0.30", "2.0.33", "2.0.34", "2.0.39", "2.0.40", "2.0.41",
    "2.0.43", "2.0.44", "2.0.45", "2.0.46", "2.0.47", "2.0.48", "2.0.49",
};

// The two ways Corvale's servers read a configuration, where a value one
// takes the other refuses.
enum class ApacheLine { Apache13, Apache20 };

// A server declared 1.x reads as 1.3 does; any other as 2.0 does.
constexpr ApacheLine LineOfVersion(std::string_view version)
{
    while (!version.empty() && version.front() == ' ')
        version.remove_prefix(1);
    return version.starts_with("1.") ? ApacheLine::Apache13 : ApacheLine::Apache20;
}

// How a message names the server's Apache.
constexpr const char* ApacheName(ApacheLine line)
{
    return line == ApacheLine::Apache13 ? "Apache 1.3" : "Apache 2.0";
}

}  // namespace corvale
