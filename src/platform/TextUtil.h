#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvale {

// Text rules of the system: a blank is the space character alone; case
// folding is ASCII only, so bytes outside ASCII compare as they are.
std::string Trim(std::string_view text);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// The words trimmed, the empty ones left out, the rest joined by single
// blanks.
std::string JoinWords(const std::vector<std::string>& words);
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A CR, LF or NUL in text meant for one line of a file would end that line
// early, and what follows would be read back as lines of its own.
bool HoldsLineBreak(std::string_view text);

// The one quoting rule for a parameter the user typed: one holding a blank,
// a tab or a double quote is written in double quotes, each double quote
// inside as \" (and a backslash Apache would read as an escape as \\);
// anything else as typed.
std::string QuotedParameter(std::string_view typed);
// A parameter as a field shows it for editing: without the double quotes
// around the whole, \" and \\ inside as " and \.
std::string UnquotedParameter(std::string_view stored);
// What a field that showed `stored` (as UnquotedParameter gives it) writes:
// `stored` itself while the text is unchanged, so a value left alone keeps
// its bytes; else the text quoted.
std::string EditedParameter(std::string_view typed, std::string_view stored);

}  // namespace corvale
