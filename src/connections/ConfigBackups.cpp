#include "connections/ConfigBackups.h"

#include "common/FileChecks.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace corvale {

namespace {

void RemoveAll(std::string& text, const std::string& part)
{
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// The leading decimal number of the text after leading blanks; 0 when there
// is none, nothing when it is out of the 16-bit range.
std::optional<int> LeadingNumber(const std::string& text)
{
    std::size_t at = text.find_first_not_of(' ');
    long long number = 0;
    for (; at != std::string::npos && at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        number = number * 10 + (text[at] - '0');
        if (number > kMaxBackupNumber)
            return std::nullopt;
    }
    return static_cast<int>(number);
}

// Gives `path` the owner and group of the file it replaces, as far as this
// user may: a server's file often belongs to another group (its web
// server's), which the file that takes its place must keep. The mode is set
// again last, since a change of owner clears the set-id bits.
void KeepOwnership(const std::string& path, const struct stat& replaced, mode_t mode)
{
    if (::chown(path.c_str(), replaced.st_uid, replaced.st_gid) != 0)
        (void)::chown(path.c_str(), static_cast<uid_t>(-1), replaced.st_gid);
    (void)::chmod(path.c_str(), mode);
}

}  // namespace

std::vector<std::string> FilesInFolder(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    if (!FolderExists(folder))
        return names;
    std::string ext = extension;
    if (!ext.empty() && ext.front() == '*')
        ext.erase(0, 1);
    if (ext.empty() || ext.front() != '.')
        ext = "." + ext;
    const bool everything = ext == ".*";

    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (everything || (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ParentFolder(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

bool RenameInPlace(const std::string& path, const std::string& newName, bool& connectFailed)
{
    bool renamed = false;
    if (!newName.empty() && newName.find('/') == std::string::npos && FileExists(path))
        renamed = RenameNoReplace(path, ParentFolder(path) + "/" + newName);
    connectFailed = true;
    return renamed;
}

std::optional<int> HighestBackupNumber(const std::vector<std::string>& names)
{
    int highest = 0;
    for (const auto& name : names) {
        std::string rest = name;
        RemoveAll(rest, "httpd");
        RemoveAll(rest, ".conf");
        const auto number = LeadingNumber(rest);
        if (!number)
            return std::nullopt;
        if (*number > highest)
            highest = *number;
    }
    return highest;
}

std::optional<std::string> NextBackupName(const std::string& folder)
{
    const auto highest = HighestBackupNumber(FilesInFolder(folder, ".*"));
    if (!highest || *highest >= kMaxBackupNumber)
        return std::nullopt;
    return "httpd" + std::to_string(*highest + 1) + ".conf";
}

bool MakeNumberedBackup(const std::string& backupFile, bool& connectFailed)
{
    const auto name = NextBackupName(ParentFolder(backupFile));
    if (!name) {
        connectFailed = true;
        return false;
    }
    return RenameInPlace(backupFile, *name, connectFailed);
}

std::string DatedBackupName(std::time_t when)
{
    std::tm local {};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m%d%y-%H%M%S", &local);
    return std::string("httpd") + stamp + ".conf";
}

LocalUploadResult UploadLocalFile(const std::string& workingCopy, const std::string& liveFile,
                                  const std::string& datedName, bool& connectFailed)
{
    std::string bytes;
    if (!ReadWholeFile(workingCopy, bytes))
        return LocalUploadResult::NoWorkingCopy;

    // The server's file keeps its permissions. Only a file that is not there
    // at all goes without a backup: there is nothing to keep, and a server
    // whose file was deleted can be given it back. Anything else that stands
    // under its name (a dangling link, say) must be renamed first.
    struct stat live {};
    const bool liveExists = ::stat(liveFile.c_str(), &live) == 0;
    const bool nothingThere = !liveExists && ::lstat(liveFile.c_str(), &live) != 0 && errno == ENOENT;
    const mode_t mode = liveExists ? (live.st_mode & 07777) : 0644;

    const std::string folder = ParentFolder(liveFile);
    const std::string incoming = folder + "/." + liveFile.substr(folder.size() + 1) + ".corvale-new";
    if (folder == liveFile || !WriteFileAtomic(incoming, bytes, mode, true)) {
        ::unlink(incoming.c_str());
        return LocalUploadResult::WriteFailed;
    }
    if (liveExists)
        KeepOwnership(incoming, live, mode);
    if (!nothingThere && !RenameInPlace(liveFile, datedName, connectFailed)) {
        ::unlink(incoming.c_str());
        return LocalUploadResult::BackupRefused;
    }
    if (!RenameNoReplace(incoming, liveFile)) {
        ::unlink(incoming.c_str());
        if (!nothingThere && !RenameNoReplace(folder + "/" + datedName, liveFile))
            return LocalUploadResult::NotPutBack;
        return LocalUploadResult::PlaceFailed;
    }
    return LocalUploadResult::Done;
}

}  // namespace corvale
