#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvale {

// Server names become folder names beside the program and section names of
// Corvale.ini, so only names that are safe as both are ever used.

inline constexpr std::size_t kMaxServerNameBytes = 64;

// A name usable as one folder name and as a section name: not empty, at most
// kMaxServerNameBytes bytes, no "/" or "\", no control character, no "]"
// (a section header cannot hold it), not "." or "..", no leading dot, no
// leading or trailing blank.
bool IsSafeServerName(std::string_view name);

enum class ServerNameCheck {
    Accepted,
    Reserved,  // "Sample" in any letter case: the built-in server's name
    Unusable,  // fails IsSafeServerName
    Taken,     // a section of Corvale.ini or an entry of the program's folder, compared without case
};

// The wizard's test of a new server's name, taken trimmed as the wizard
// stores it. Reserved is answered first, then Unusable, then Taken. A
// section that only gives the server its FTP port (PreparedFtpPort) does not
// take the name.
ServerNameCheck CheckNewServerName(std::string_view name, const std::string& iniPath);

// The wizard has no port box, so an administrator gives a server on another
// FTP port its port before adding it: a section of Corvale.ini named exactly
// as the server (letter case too) that holds PORT_NUMBER and no other key of
// a server. That PORT_NUMBER; nothing for any other section, or none.
std::optional<std::string> PreparedFtpPort(std::string_view name, const std::string& iniPath);

inline constexpr const char* kDefaultFtpPort = "21";

// The port the wizard reaches a new remote server on: its prepared port, or
// kDefaultFtpPort.
std::string NewServerFtpPort(std::string_view name, const std::string& iniPath);

}  // namespace corvale
