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
