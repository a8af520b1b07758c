#pragma once

#include <string>
#include <string_view>

namespace corvale {

// Text rules of the system: a blank is the space character alone; case
// folding is ASCII only, so bytes outside ASCII compare as they are.
std::string Trim(std::string_view text);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace corvale
