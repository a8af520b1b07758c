#include "connections/Servers.h"
#include "common/IniKeys.h"

#include "common/FileHelpers.h"
#include "common/IniValues.h"
#include "connections/ServerName.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace corvale {

namespace {

// Removes every file of the folder (hidden ones included); a missing or
// empty folder has nothing to remove. False when a file stays.
bool DeleteFilesOf(const fs::path& folder)
{
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return !ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError))
            files.push_back(it->path());
    }
    if (ec)
        return false;
    for (const auto& file : files) {
        if (!fs::remove(file, ec) || ec)
            return false;
    }
    return true;
}

// Removes an empty folder; a missing one counts as removed.
bool RemoveEmptyFolder(const fs::path& folder)
{
    std::error_code ec;
    const auto status = fs::symlink_status(folder, ec);
    if (status.type() == fs::file_type::not_found)
        return true;
    return !ec && fs::remove(folder, ec) && !ec;
}

}  // namespace

Servers::Servers() : m_iniFileName(IniPath()) {}

std::int16_t Servers::ServerCount() const
{
    return static_cast<std::int16_t>(m_names.size());
}

std::string Servers::GetServer(const std::string& nIndx) const
{
    const std::string text = Trim(nIndx);
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return {};
    return GetServer(index);
}

std::string Servers::GetServer(int nIndx) const
{
    if (nIndx < 1 || static_cast<std::size_t>(nIndx) > m_names.size())
        return {};
    return m_names[static_cast<std::size_t>(nIndx) - 1];
}

bool Servers::AddServer(const std::string& sServer)
{
    if (!IsSafeServerName(sServer) || !WriteDataToIni(sServer, ini::ServerSection.key, sServer))
        return false;
    return FillServerListFromIni();
}

bool Servers::DeleteServer(const std::string& sServer)
{
    if (!DeleteIniSection(sServer))
        return false;
    return FillServerListFromIni();
}

bool Servers::DeleteServerFolders(const std::string& sServer)
{
    if (!IsSafeServerName(sServer))
        return false;
    const fs::path program = ProgramFolder();
    const fs::path backups = program / "Backup";
    const fs::path server = program / sServer;

    std::error_code ec;
    if (!FolderExists(backups.string()) && !fs::create_directory(backups, ec))
        return false;

    std::string workingCopy;
    if (!ReadWholeFile((server / "WorkArea" / "httpd.conf").string(), workingCopy))
        return false;
    const fs::path dated = backups / (sServer + "-" + RemovalDateStamp() + ".conf");
    if (!WriteFileAtomic(dated.string(), workingCopy))
        return false;

    return DeleteFilesOf(server / "Backup") && DeleteFilesOf(server / "WorkArea") &&
           RemoveEmptyFolder(server / "Backup") && RemoveEmptyFolder(server / "WorkArea") &&
           RemoveEmptyFolder(server);
}

bool Servers::WriteDataToIni(const std::string& sSection, const std::string& sKey, const std::string& sKeyValue)
{
    if (m_iniFileName.empty())
        return false;
    return profile::WriteString(sSection, sKey, sKeyValue, m_iniFileName);
}

bool Servers::IsRemoteServer(const std::string& sServer) const
{
    return Trim(GetDataFromIni(Trim(sServer), ini::ConnectType.key)) == "1";
}

std::string Servers::GetDataFromIni(const std::string& sSectionHeader, const std::string& sKey) const
{
    if (m_iniFileName.empty())
        return {};
    return profile::ReadString(sSectionHeader, sKey, "", m_iniFileName);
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
