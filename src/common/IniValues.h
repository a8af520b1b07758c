#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvale {

// Single values of Corvale.ini.

// "" when the file, section or key is missing; at most 254 characters.
std::string ReadIniValue(const std::string& section, const std::string& key, const std::string& iniPath);

// Nonzero on success; the file, section and key are created as needed.
std::int16_t WriteIniValue(const std::string& section, const std::string& key, const std::string& value,
                           const std::string& iniPath);

std::string ReadIniValueTrimmed(const std::string& serverName, const std::string& iniPath, const std::string& key);

// The sample server has no section and counts as Apache "2.0.49".
std::string GetServerVersion(const std::string& serverName, const std::string& iniPath, const std::string& key);
// GetServerVersion told from an INI file that is there but could not be
// read: nothing then, the version not known.
std::optional<std::string> KnownServerVersion(const std::string& serverName, const std::string& iniPath,
                                              const std::string& key);

// "Windows" or "Linux / Unix" for a configured server, "" otherwise.
std::string GetServerOsType(const std::string& serverName);
// The server's OS_TYPE, trimmed, is "windows" ignoring case.
bool IsWindowsServer(const std::string& serverName);

inline constexpr const char* kSampleServerName = "Sample";
inline constexpr const char* kSampleServerVersion = "2.0.49";

}  // namespace corvale
