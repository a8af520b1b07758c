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
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A CR, LF or NUL in text meant for one line of a file would end that line
// early, and what follows would be read back as lines of its own.
bool HoldsLineBreak(std::string_view text);

}  // namespace corvale
