#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace corvale {

// Backups kept by the transfers.
//
// In a server's Backup folder, httpd.conf is the file as last fetched and
// "httpd" N ".conf" the earlier ones (N = 1, 2, ...). On the live side an
// upload keeps the replaced file as "httpd" mmddyy "-" hhmmss ".conf".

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

// Backup numbers are 16-bit: a larger one cannot be given.
inline constexpr int kMaxBackupNumber = 32767;

// The highest number among the names: each name without every "httpd" and
// ".conf", read as the leading decimal number of what is left (0 when there
// is none). Nothing when a number is out of the 16-bit range.
std::optional<int> HighestBackupNumber(const std::vector<std::string>& names);

// The name of the next numbered backup in `folder`: "httpd" + the number
// after the highest one found there + ".conf". Nothing when that number
// would be out of range.
std::optional<std::string> NextBackupName(const std::string& folder);

// Renames `backupFile` within its folder to the number after the highest one
// found there. Sets `connectFailed` (every rename does). False, and the file
// keeps its name, when the number would be out of range or the rename fails.
bool MakeNumberedBackup(const std::string& backupFile, bool& connectFailed);

// "httpd" + mmddyy + "-" + hhmmss + ".conf" in local time.
std::string DatedBackupName(std::time_t when);

enum class LocalUploadResult {
    Done,
    NoWorkingCopy,   // the working copy could not be read; nothing changed
    WriteFailed,     // the new file could not be written beside the live one; nothing changed
    BackupRefused,   // the live file exists and could not be renamed to its dated name; nothing changed
    PlaceFailed,     // the new file could not take the live file's name; the live file was put back
    NotPutBack,      // the same, and the live file could not be put back: it stays under its dated name
};

// Replaces the live file by the working copy, keeping the live file under
// `datedName` in its own folder. The new file is written completely beside
// the live one first, then the live file is renamed to its dated name, then
// the new file takes the live name: the live file is never half-written, and
// nothing is replaced without its backup. A live file that does not exist
// (deleted, say) has no backup: the working copy is put in its place. Sets
// `connectFailed` when it renames the live file. The new file keeps the live
// file's mode, and its owner and group as far as this user may give them.
LocalUploadResult UploadLocalFile(const std::string& workingCopy, const std::string& liveFile,
                                  const std::string& datedName, bool& connectFailed);

}  // namespace corvale
