#pragma once

#include <string>

namespace corvale {

// Where a server's working copy lies: the program's folder, the server's
// name, then this.
inline constexpr const char* kWorkingCopySuffix = "/WorkArea/httpd.conf";

// The server name inside a working-copy path, taken by position: what lies
// between the program's folder and "/WorkArea/httpd.conf", trimmed.
std::string ServerNameFromConfigPath(const std::string& path);

}  // namespace corvale
