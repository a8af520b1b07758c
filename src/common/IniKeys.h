#pragma once

// The keys of a server's section of Corvale.ini (the section is named after
// the server): one table of key, what a missing key reads as, and meaning.
// Code names a key through this table, never by a literal of its own.

#include <array>

namespace corvale {

struct IniKey {
    const char* key;
    const char* missingReadsAs;
    const char* meaning;
};

namespace ini {

inline constexpr IniKey ServerSection{"ServerName", "", "The server's name, written as its section is made"};
inline constexpr IniKey ServerName{"SERVER_NAME", "", "The server's name as the connection wizard recorded it"};
inline constexpr IniKey ApacheVersion{"APACHE_VERSION", "",
                                      "The Apache version the controls are gated by (one of kApacheVersions)"};
inline constexpr IniKey OsType{"OS_TYPE", "", "\"Windows\" or \"Linux / Unix\""};
inline constexpr IniKey ConnectType{"CONNECT_TYPE", "", "\"1\" for a server reached by FTP; anything else is local"};
inline constexpr IniKey LocalConf{"LOCAL_CONF", "", "A local server's live httpd.conf"};
inline constexpr IniKey RemoteHost{"REMOTE_HOST", "", "A remote server's FTP host"};
inline constexpr IniKey PortNumber{"PORT_NUMBER", "", "A remote server's FTP port"};
inline constexpr IniKey UserName{"USERNAME", "", "A remote server's FTP user"};
inline constexpr IniKey Password{"PASSWORD", "", "A remote server's FTP password, scrambled, never in clear"};
inline constexpr IniKey RemoteFolder{"REMOTE_FOLDER", "", "The remote folder holding httpd.conf"};

inline constexpr std::array kServerKeys = {ServerSection, ServerName, ApacheVersion, OsType,   ConnectType, LocalConf,
                                           RemoteHost,    PortNumber, UserName,      Password, RemoteFolder};

}  // namespace ini

}  // namespace corvale
