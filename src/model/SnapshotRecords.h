#pragma once

// The snapshot Serialize.srl: one record per live line, in list order, with
// no header or padding: directive number (signed 32-bit), parent number
// (signed 32-bit), text length (unsigned 16-bit), all little-endian, then the
// text's bytes. Not part of the model's interface.

#include "model/ModelErrors.h"
#include "model/ParsedSnapshot.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvale::detail {

// A line's parent position in a parse when its parent is the server level.
inline constexpr int kServerLevelParent = -1;

[[noreturn]] inline void RaiseSnapshot(const char* text)
{
    throw ModelError(ErrConfigFileIo, kConfigFileSource, text);
}

// Anything but blanks, tabs and line ends.
inline bool HasText(std::string_view bytes)
{
    return bytes.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// Appends one record.
void AppendRecord(std::string& out, std::int32_t number, std::int32_t parent, std::string_view text);

// Checks the records whole before any line is made; throws on the first
// fault. `unedited[i]`, where given, is a line of an earlier parse whose text
// record i holds as that line was made from it: the line made for the record
// shares that line's text instead of taking the text apart again.
std::shared_ptr<const ParsedSnapshot> ParseSnapshot(std::string bytes,
                                                    const std::vector<const Directive*>& unedited = {});

// The last parse of the snapshot at `path` while the file still holds the
// bytes it was made from; null without. A parse is remembered once it loaded
// whole, so this is the snapshot as this program last found it whole.
std::shared_ptr<const ParsedSnapshot> LastParse(const std::string& path);
void RememberParse(const std::string& path, std::shared_ptr<const ParsedSnapshot> parsed);
// The snapshot at `path` is about to be written from other lines than
// `written`'s (null: from no parse): its last parse is no longer what it
// holds.
void ForgetParseOtherThan(const std::string& path, const ParsedSnapshot* written);

}  // namespace corvale::detail
