#pragma once

#include "platform/ModelError.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvale::ftp {

// What the FTP client's parts share: the fixed reply texts, the errors of
// local files, the checks of arguments and the reading of numbers.

// The fixed text of a refused reply's code; empty for a code without one.
std::string ReplyText(int code);
// A line break or NUL in an argument would end the command early and let the
// rest be read as a command of its own.
bool HasUnsafe(const std::string& argument);
// The error of a local file operation from its errno.
ModelError FileError(int error, bool creating);
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with);
// A whole number written in digits that fits 64 bits: file sizes above
// 2 GiB are ordinary.
bool ParseSize(std::string_view text, std::int64_t& value);
// A whole number of 0 to 2147483647 written in digits.
bool ParseNumber(const std::string& text, int& value);

}  // namespace corvale::ftp
