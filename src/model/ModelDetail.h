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
std::string_view TrimView(TemporaryString auto&& text) = delete;

// The text begins with `start`, ignoring ASCII case: how Apache matches
// the first letters of a keyword.
bool StartsNoCase(std::string_view text, std::string_view start);

// The value of a whole number of decimal digits, held at `limit` when it
// is larger.
long long DigitsValue(std::string_view digits, long long limit);

// Throws ModelError ErrValueRefused with `source` when the text holds a
// control character (HoldsControlCharacter).
void RefuseControlCharacter(std::string_view text, const char* source);

// A line an edit writes, kept from joining the next one: Apache (and the
// model's reader) would continue a line that ends in a backslash, so a blank
// follows one; Apache drops it and keeps the backslash, and reads the last
// word as it reads it with a blank after it, as the model keeps words.
std::string NotContinued(std::string text);
// The text of a line an edit writes: NotContinued, and refused (ModelError
// ErrValueRefused from `source`) when longer than Apache 1.3 and 2.0 read.
std::string EditedLine(std::string text, const char* source);
// The same for a line rebuilt from the words of `before` after an edit:
// when its last word is still the one that ended `before`, the tail Apache
// read nothing of there (ReadLength) follows it again, so that the word
// keeps its bytes and Apache reads it as before.
std::string RebuiltLine(std::string text, std::string_view before, const char* source);

// Whether a file stands at the path to be read (anything but a folder,
// which is read as no file): false when nothing does. A path that cannot be
// looked at is no missing file: ModelError `error` (source
// kConfigFileSource, NotExaminedText) is thrown.
bool FileToRead(const std::string& path, std::uint32_t error);

// Puts the bytes in the file through the atomic writer, unless the file
// holds exactly these bytes already (FileHolds): a model written again unchanged (an OK
// with nothing edited, each page of a sheet in turn) leaves its files be.
bool StoreFile(const std::string& path, std::string_view bytes);

}  // namespace corvale::detail
