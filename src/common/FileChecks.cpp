/*
 * Looks at paths without opening them and without throwing. A configuration file is checked with
 * stat alone, so a refusal message can be given before any read. The existence checks use
 * std::filesystem with error codes. Each public function first passes the path through Examinable,
 * so an empty path, or one holding a NUL, counts as absent.
 */
#include "common/FileChecks.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace corvale {

namespace {

bool Examinable(const std::string& path)
{
    // A NUL would cut the path short at c_str(), and stat would then look at another file.
    return !path.empty() && path.find('\0') == std::string::npos;
}

bool IsHiddenName(const fs::path& path)
{
    const std::string name = path.filename().string();
    // "." and ".." are not hidden; ".git" is.
    return name.size() > 1 && name.front() == '.' && name != "..";
}

std::string NotRegularFileText(const std::string& path)
{
    return "\"" + path + "\" is not a regular file";
}

}  // namespace

std::string ReadRefusalText(ReadOutcome outcome, const std::string& path)
{
    switch (outcome) {
    case ReadOutcome::NotRegularFile: return NotRegularFileText(path);
    case ReadOutcome::TooLarge: return kTextConfigTooLarge;
    default: return {};
    }
}

std::string ConfigFileRefusal(const std::string& path)
{
    struct stat info {};
    // A missing or unreadable path gives no refusal message here.
    if (!Examinable(path) || ::stat(path.c_str(), &info) != 0)
        return {};
    if (!S_ISREG(info.st_mode))
        return NotRegularFileText(path);
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxConfigFileBytes)
        return kTextConfigTooLarge;
    return {};
}

bool FolderExists(const std::string& path)
{
    if (!Examinable(path))
        return false;
    std::error_code ec;
    fs::path p(path);
    // "folder/" names the folder itself.
    while (p.has_relative_path() && p.filename().empty())
        p = p.parent_path();
    if (!fs::exists(p, ec) || ec)
        return false;
    return !IsHiddenName(p);
}

bool FileExists(const std::string& path)
{
    if (!Examinable(path))
        return false;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

}  // namespace corvale
