#pragma once

#include "platform/AtomicFile.h"

#include <string>

namespace corvale {

// Whether a path names a file or a folder, and whether a configuration file
// would be refused before it is read. None of them throws.

// The messages of a configuration file refused before it is read. The bound
// holds for the file as Corvale stores it, so that what it accepts and
// writes it can always read again.
inline constexpr const char* kTextConfigTooLarge =
    "The configuration file is too large. As Corvale stores it (every line ended by CRLF, each section framed by "
    "lines of blanks), it must not exceed 16 MiB (16,777,216 bytes).";
static_assert(kMaxConfigFileBytes == 16777216, "kTextConfigTooLarge names the bound");

// The message for what the reader refused (ReadOutcome::NotRegularFile or
// TooLarge); "" for any other outcome.
std::string ReadRefusalText(ReadOutcome outcome, const std::string& path);

// The message a configuration file would be refused with, looked at without
// opening it (not a regular file, above kMaxConfigFileBytes); "" otherwise.
std::string ConfigFileRefusal(const std::string& path);

// An existing folder or file whose name is not hidden.
bool FolderExists(const std::string& path);

// An existing file (not a folder), hidden ones included.
bool FileExists(const std::string& path);

}  // namespace corvale
