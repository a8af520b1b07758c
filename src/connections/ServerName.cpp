/*
 * Checks server names before they become folder and section names, and reads a port set up for a
 * server not yet added. CheckNewServerName trims the name, then rejects the sample's name, then
 * unsafe names, then names that match an INI section or a program-folder entry in any letter case.
 * A same-named section that only holds PORT_NUMBER is exempt, and PreparedFtpPort returns that
 * port.
 */
#include "connections/ServerName.h"

#include "common/IniKeys.h"
#include "common/IniValues.h"
#include "platform/ProgramFolder.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace corvale {

bool IsSafeServerName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxServerNameBytes)
        return false;
    // Rejecting a leading dot also rules out "." and "..".
    if (name.front() == '.' || name.front() == ' ' || name.back() == ' ')
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ']')
            return false;
    }
    return true;
}

ServerNameCheck CheckNewServerName(std::string_view name, const std::string& iniPath)
{
    const std::string trimmed = Trim(name);
    if (ToUpper(trimmed) == ToUpper(kSampleServerName))
        return ServerNameCheck::Reserved;
    if (!IsSafeServerName(trimmed))
        return ServerNameCheck::Unusable;
    for (const auto& section : profile::SectionNames(iniPath)) {
        // Only a section of exactly this case that just prepares a port is the new server's own;
        // "web" against a section "Web" is Taken.
        if (EqualsNoCase(section, trimmed) && !(section == trimmed && PreparedFtpPort(trimmed, iniPath)))
            return ServerNameCheck::Taken;
    }
    // Any entry counts, files included: "Corvale.ini" or "Backup" cannot
    // become a server's folder either.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ProgramFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualsNoCase(it->path().filename().string(), trimmed))
            return ServerNameCheck::Taken;
    }
    // A folder that cannot be listed answers Taken, so no name is accepted unchecked.
    return ec ? ServerNameCheck::Taken : ServerNameCheck::Accepted;
}

std::optional<std::string> PreparedFtpPort(std::string_view name, const std::string& iniPath)
{
    const std::string section(name);
    const auto sections = profile::SectionNames(iniPath);
    // Keys are read without regard to case: only a section of exactly this
    // name will be the server's, so only that one gives the port.
    if (std::find(sections.begin(), sections.end(), section) == sections.end())
        return std::nullopt;
    for (const IniKey& key : ini::kServerKeys) {
        // Any other server key with a value marks a real server, not a prepared port.
        if (std::string_view(key.key) != ini::PortNumber.key && !ReadIniValue(section, key.key, iniPath).empty())
            return std::nullopt;
    }
    std::string port = ReadIniValue(section, ini::PortNumber.key, iniPath);
    if (port.empty())
        return std::nullopt;
    return port;
}

std::string NewServerFtpPort(std::string_view name, const std::string& iniPath)
{
    // Trimmed as CheckNewServerName trims, so " Web " finds the section "Web".
    return PreparedFtpPort(Trim(name), iniPath).value_or(kDefaultFtpPort);
}

}  // namespace corvale
