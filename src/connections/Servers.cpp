#include "connections/Servers.h"
#include "common/IniKeys.h"

#include "common/FileChecks.h"
#include "common/IniValues.h"
#include "common/ServerPaths.h"
#include "connections/ServerName.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace corvale {

namespace {

// The deletes below work on open folders and never follow a link: a link
// found where a folder or a file is expected is removed itself, so a Backup
// disk or a shared folder linked into the program folder keeps its files.

// An open handle of a folder, closed with the object.
class FolderHandle {
public:
    // Opens `name` inside the folder `parent` (AT_FDCWD: a path), only when it
    // is a real folder and not a link to one, unless `followLink`.
    FolderHandle(int parent, const char* name, bool followLink = false)
        : m_fd(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)))
    {
    }
    ~FolderHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// Removes every entry of the folder `name` inside `parent` that is not a
// folder itself (hidden ones and links included); a missing or empty folder
// has nothing to remove, and a link in the folder's place is left to
// RemoveEntry. False when an entry stays.
bool DeleteFilesOf(int parent, const char* name)
{
    FolderHandle folder(parent, name);
    if (!folder.IsOpen())
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR;
    const int listFd = ::dup(folder.Fd());
    DIR* list = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!list) {
        if (listFd >= 0)
            ::close(listFd);
        return false;
    }
    std::vector<std::string> files;
    while (const dirent* entry = ::readdir(list)) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..")
            continue;
        struct stat info {};
        if (::fstatat(folder.Fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode))
            files.push_back(entryName);
    }
    ::closedir(list);
    for (const auto& file : files) {
        if (::unlinkat(folder.Fd(), file.c_str(), 0) != 0 && errno != ENOENT)
            return false;
    }
    return true;
}

// Removes `name` inside `parent`: an empty folder, or a link or a file in a
// folder's place (the link itself); a missing one counts as removed.
bool RemoveEntry(int parent, const char* name)
{
    struct stat info {};
    if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return ::unlinkat(parent, name, S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) == 0;
}

}  // namespace

Servers::Servers() : m_iniFileName(IniPath()) {}

std::int16_t Servers::ServerCount() const
{
    return static_cast<std::int16_t>(m_names.size());
}

std::string Servers::GetServer(const std::string& position) const
{
    const std::string text = Trim(position);
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return {};
    return GetServer(index);
}

std::string Servers::GetServer(int index) const
{
    if (index < 1 || static_cast<std::size_t>(index) > m_names.size())
        return {};
    return m_names[static_cast<std::size_t>(index) - 1];
}

bool Servers::AddServer(const std::string& serverName)
{
    if (!IsSafeServerName(serverName) || !WriteDataToIni(serverName, ini::ServerSection.key, serverName))
        return false;
    return FillServerListFromIni();
}

bool Servers::DeleteServer(const std::string& serverName)
{
    if (!DeleteIniSection(serverName))
        return false;
    return FillServerListFromIni();
}

bool Servers::DeleteServerFolders(const std::string& serverName)
{
    if (!IsSafeServerName(serverName))
        return false;
    const fs::path program = ProgramFolder();
    const fs::path backups = program / "Backup";
    const fs::path server = program / serverName;

    std::error_code ec;
    if (!FolderExists(backups.string()) && !fs::create_directory(backups, ec))
        return false;

    std::string workingCopy;
    if (!ReadWholeFile(server.string() + kWorkingCopySuffix, workingCopy))
        return false;
    const fs::path dated = backups / (serverName + "-" + RemovalDateStamp() + ".conf");
    if (!WriteFileAtomic(dated.string(), workingCopy))
        return false;

    // The program folder itself may well be a link (an installation linked
    // into place); what lies inside it is not followed.
    const FolderHandle programFolder(AT_FDCWD, program.c_str(), true);
    if (!programFolder.IsOpen())
        return false;
    // A server folder that is a link is removed as a link, with nothing
    // deleted behind it.
    const FolderHandle serverFolder(programFolder.Fd(), serverName.c_str());
    if (serverFolder.IsOpen()) {
        const int at = serverFolder.Fd();
        if (!DeleteFilesOf(at, "Backup") || !DeleteFilesOf(at, "WorkArea") || !RemoveEntry(at, "Backup") ||
            !RemoveEntry(at, "WorkArea"))
            return false;
    }
    return RemoveEntry(programFolder.Fd(), serverName.c_str());
}

bool Servers::WriteDataToIni(const std::string& section, const std::string& key, const std::string& value)
{
    if (m_iniFileName.empty())
        return false;
    return profile::WriteString(section, key, value, m_iniFileName);
}

bool Servers::IsRemoteServer(const std::string& serverName) const
{
    return Trim(GetDataFromIni(Trim(serverName), ini::ConnectType.key)) == "1";
}

std::string Servers::GetDataFromIni(const std::string& section, const std::string& key) const
{
    if (m_iniFileName.empty())
        return {};
    return profile::ReadString(section, key, "", m_iniFileName);
}

bool Servers::FillServerListFromIni()
{
    const bool sample = SampleConfigExists();
    if (m_iniFileName.empty() && !sample)
        return false;
    m_names.clear();
    if (sample)
        m_names.emplace_back(kSampleServerName);
    if (!m_iniFileName.empty()) {
        for (auto& name : profile::SectionNames(m_iniFileName)) {
            if (m_names.size() == static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
                break;
            if (IsSafeServerName(name))
                m_names.push_back(std::move(name));
        }
    }
    return true;
}

bool Servers::DeleteIniSection(const std::string& section)
{
    if (m_iniFileName.empty())
        return false;
    return profile::DeleteSection(section, m_iniFileName);
}

bool SampleConfigExists()
{
    // Appended rather than "std::string(...) + suffix", on which GCC 12
    // warns of a bound it cannot exceed (-Warray-bounds).
    std::string sample = kSampleServerName;
    sample += kWorkingCopySuffix;
    return FileExists(ProgramPath(sample));
}

bool AnyServerConfigured()
{
    const std::string iniPath = IniPath();
    const auto sections = profile::SectionNames(iniPath);
    return std::any_of(sections.begin(), sections.end(),
                       [&](const std::string& section) { return !PreparedFtpPort(section, iniPath); });
}

std::string RemovalDateStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d-%m-%Y-%H-%M-%S", &local);
    return stamp;
}

}  // namespace corvale
