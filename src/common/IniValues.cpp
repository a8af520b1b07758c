/*
 * Reads and writes single values of Corvale.ini through the profile layer, trimming server names
 * and INI paths before each lookup. The sample server's version is answered without touching the
 * file, and the OS-type helpers read the file at IniPath().
 */
#include "common/IniValues.h"
#include "common/IniKeys.h"

#include "platform/ProgramFolder.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"

namespace corvale {

std::string ReadIniValue(const std::string& section, const std::string& key, const std::string& iniPath)
{
    return profile::ReadString(section, key, "", iniPath);
}

std::int16_t WriteIniValue(const std::string& section, const std::string& key, const std::string& value,
                           const std::string& iniPath)
{
    // Turns the profile layer's success flag into the 1 or 0 status that callers test.
    return profile::WriteString(section, key, value, iniPath) ? 1 : 0;
}

std::string ReadIniValueTrimmed(const std::string& serverName, const std::string& iniPath, const std::string& key)
{
    return ReadIniValue(Trim(serverName), key, Trim(iniPath));
}

std::string GetServerVersion(const std::string& serverName, const std::string& iniPath, const std::string& key)
{
    return KnownServerVersion(serverName, iniPath, key).value_or("");
}

std::optional<std::string> KnownServerVersion(const std::string& serverName, const std::string& iniPath,
                                              const std::string& key)
{
    // The name is trimmed first, so " Sample " also gets "2.0.49", even though no section for it
    // exists.
    if (Trim(serverName) == kSampleServerName)
        return kSampleServerVersion;
    return profile::ReadKnownString(Trim(serverName), key, "", Trim(iniPath));
}

std::string GetServerOsType(const std::string& serverName)
{
    return ReadIniValue(Trim(serverName), ini::OsType.key, IniPath());
}

bool IsWindowsServer(const std::string& serverName)
{
    // Case and surrounding blanks are ignored, so " WINDOWS " counts; "Linux / Unix" or a missing
    // key gives false.
    return Trim(ToLower(GetServerOsType(serverName))) == "windows";
}

}  // namespace corvale
