#pragma once

// Helpers shared by the model's own classes; not part of its interface.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextUtil.h"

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

using corvale::HoldsLineBreak;
// Throws ModelError ErrValueLineBreak with `source` when the text holds one.
void RefuseLineBreak(std::string_view text, const char* source);

// The path is a regular file holding exactly these bytes. Compared block by
// block, so that asking costs no copy of the file.
bool FileHolds(const std::string& path, std::string_view bytes);

// Puts the bytes in the file through the atomic writer, unless the file
// holds exactly these bytes already: a model written again unchanged (an OK
// with nothing edited, each page of a sheet in turn) leaves its files be.
bool StoreFile(const std::string& path, std::string_view bytes);

}  // namespace corvale::detail
