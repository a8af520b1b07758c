#pragma once

#include "platform/AtomicFile.h"

#include <string>
#include <vector>

namespace corvale {

// File, folder and list helpers shared by the model, the server list, the
// wizard, the snap-in and the pages. None of them throws.

inline constexpr const char* kWorkingCopySuffix = "/WorkArea/httpd.conf";

// The messages of a configuration file refused before it is read. The bound
// holds for the file as Corvale stores it, so that what it accepts and
// writes it can always read again.
inline constexpr const char* kTextConfigTooLarge =
    "The configuration file is too large. As Corvale stores it (every line ended by CRLF, each section framed by "
    "lines of blanks), it must not exceed 16 MiB (16,777,216 bytes).";
static_assert(kMaxConfigFileBytes == 16777216, "kTextConfigTooLarge names the bound");
std::string NotRegularFileText(const std::string& path);

// The message for what the reader refused (ReadOutcome::NotRegularFile or
// TooLarge); "" for any other outcome.
std::string ReadRefusalText(ReadOutcome outcome, const std::string& path);

// The message a configuration file would be refused with, looked at without
// opening it (not a regular file, above kMaxConfigFileBytes); "" otherwise.
std::string ConfigFileRefusal(const std::string& path);

// The sample server's working copy exists beside the program.
bool SampleConfigExists();

// An existing folder or file whose name is not hidden.
bool FolderExists(const std::string& path);

// An existing file (not a folder), hidden ones included.
bool FileExists(const std::string& path);

// Names of the files in `folder` whose names end in `extension` ("conf",
// "*.conf", ".conf"); ".*" or "*.*" lists every file. Sorted by name.
std::vector<std::string> FilesInFolder(const std::string& folder, const std::string& extension);

// The path without its last "/" and what follows; unchanged without a "/".
std::string ParentFolder(const std::string& path);

// Renames the file to `newName` in its own folder, never replacing an
// existing file. Whatever happens, `connectFailed` (the wizard record's
// failure flag) becomes true: a transfer that renamed a backup must not save
// the server's section at Finish. Returns whether the rename happened.
bool RenameInPlace(const std::string& path, const std::string& newName, bool& connectFailed);

void AppendToArray(std::vector<std::string>& list, const std::string& item);

// One row of a list box as the joins see it.
struct ListRow {
    std::string text;
    bool selected = false;
};

// The rows' texts, each followed by one blank, the whole trimmed: the
// parameter text of one directive built from a list.
std::string JoinListBoxItems(const std::vector<ListRow>& rows, bool selectedOnly);
std::string JoinListViewItems(const std::vector<std::string>& mainTexts);

// The server name inside a working-copy path, taken by position: what lies
// between the program's folder and "/WorkArea/httpd.conf", trimmed.
std::string ServerNameFromConfigPath(const std::string& path);

// The text after the first ":" of a trimmed address, trimmed; "" without one.
std::string PortFromAddress(const std::string& address);

// Corvale.ini holds at least one server section.
bool AnyServerConfigured();

}  // namespace corvale
