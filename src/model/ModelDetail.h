#pragma once

// Helpers shared by the model's own classes; not part of its interface.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvale::detail {

// The text without leading and trailing blanks, as a view into it.
std::string_view TrimView(std::string_view text);

// Parameters from position `from` (1-based; lower positions add nothing) to
// the last, joined with one blank and trimmed.
std::string JoinParams(const std::vector<std::string>& params, std::int16_t from);

// Wraps a value in double quotes when it is not empty, holds a blank and is
// not already quoted at both ends. Inner quotes are left as they are.
std::string QuoteIfBlank(std::string value);

// Parameter nIndx (1-based) trimmed; "" outside 1..count.
std::string ParamAt(const std::vector<std::string>& params, std::int16_t nIndx);

// The name, then each parameter whose trimmed value is not empty after one
// blank, right-trimmed.
std::string JoinNameAndParams(std::string_view name, const std::vector<std::string>& params);

// True when the text holds CR, LF or NUL: such a value would split a line of
// the file (or cut it short).
bool HoldsLineBreak(std::string_view text);
// Throws ModelError ErrValueLineBreak with `source` when the text holds one.
void RefuseLineBreak(std::string_view text, const char* source);

}  // namespace corvale::detail
