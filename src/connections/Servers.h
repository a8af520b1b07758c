#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvale {

// The configured servers: the sections of Corvale.ini, led by the built-in
// "Sample" server while its working copy exists. Every call reads or writes
// the file itself; nothing is cached but the list as last built. No member
// throws or shows a message.
class Servers {
public:
    // Points at the program's Corvale.ini; reads nothing yet.
    Servers();

    // The number of names in the list as last built (0 before the first build).
    std::int16_t ServerCount() const;

    // The name at position `index` (1 to ServerCount()), "" otherwise and
    // when `position` holds no whole number.
    std::string GetServer(const std::string& position) const;
    std::string GetServer(int index) const;

    // Writes ServerName = serverName into the section serverName and rebuilds the
    // list. False for a name that is not a safe server name.
    bool AddServer(const std::string& serverName);

    // Removes the server's section with all its keys and rebuilds the list.
    bool DeleteServer(const std::string& serverName);

    // Keeps a dated copy of the server's working copy in the program's
    // Backup folder ("<server>-dd-MM-yyyy-hh-mm-ss.conf"), then removes the
    // server's Backup and WorkArea folders and its own folder. Stops with
    // false at the first step that fails (a missing working copy fails the
    // first, so nothing is deleted). A folder holding anything but files is
    // left in place. No link is followed: a server folder, Backup, WorkArea
    // or file that is a link is removed itself, never what it points at.
    // Does not touch Corvale.ini.
    bool DeleteServerFolders(const std::string& serverName);

    bool WriteDataToIni(const std::string& section, const std::string& key, const std::string& value);

    // CONNECT_TYPE of the trimmed name, trimmed, is "1".
    bool IsRemoteServer(const std::string& serverName) const;

    // The key's value, "" when it, its section or the file is missing.
    std::string GetDataFromIni(const std::string& section, const std::string& key) const;

    // Rebuilds the list: "Sample" first when its working copy exists, then
    // the section names in file order. A section whose name is not a safe
    // server name is skipped, so no such name ever reaches a path.
    bool FillServerListFromIni();

    const std::string& IniFileName() const { return m_iniFileName; }
    void SetIniFileName(const std::string& path) { m_iniFileName = path; }

    // The list as last built.
    const std::vector<std::string>& Names() const { return m_names; }

private:
    bool DeleteIniSection(const std::string& section);

    std::vector<std::string> m_names;
    std::string m_iniFileName;
};

// The sample server's working copy exists beside the program.
bool SampleConfigExists();

// Corvale.ini holds at least one server section; a section that only gives
// a server yet to be added its FTP port (PreparedFtpPort) is none.
bool AnyServerConfigured();

// The local date and time as "dd-MM-yyyy-hh-mm-ss" (hours 00 to 23): the
// stamp of a removed server's dated copy.
std::string RemovalDateStamp();

}  // namespace corvale
