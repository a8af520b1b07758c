/*
 * Path, folder and list helpers that never throw. Existence checks and the folder listing use
 * std::filesystem with error codes. The configuration refusal looks at the file with stat alone.
 * The other functions build strings from paths, addresses and list rows. Server names and the
 * sample's working copy are found by joining or cutting ProgramFolder and kWorkingCopySuffix. Each
 * check passes the path through Examinable first.
 */
#include "common/FileHelpers.h"

#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace corvale {

namespace {

bool Examinable(const std::string& path)
{
    return !path.empty() && path.find('\0') == std::string::npos;
}

bool IsHiddenName(const fs::path& path)
{
    const std::string name = path.filename().string();
    return name.size() > 1 && name.front() == '.' && name != "..";
}

}  // namespace

std::string NotRegularFileText(const std::string& path)
{
    return "\"" + path + "\" is not a regular file";
}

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
    if (!Examinable(path) || ::stat(path.c_str(), &info) != 0)
        return {};
    if (!S_ISREG(info.st_mode))
        return NotRegularFileText(path);
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxConfigFileBytes)
        return kTextConfigTooLarge;
    return {};
}

bool SampleConfigExists()
{
    // Appended rather than "std::string(...) + suffix", on which GCC 12
    // warns of a bound it cannot exceed (-Warray-bounds).
    std::string sample = "Sample";
    sample += kWorkingCopySuffix;
    return FileExists(ProgramPath(sample));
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
    // "/srv/.git/" is trimmed to "/srv/.git", which is hidden, so it is reported as absent.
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

std::vector<std::string> FilesInFolder(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    if (!FolderExists(folder))
        return names;
    // "*.conf", ".conf" and "conf" all become ".conf". "*.*" becomes ".*", the case that lists
    // every file. An empty extension becomes ".".
    std::string ext = extension;
    if (!ext.empty() && ext.front() == '*')
        ext.erase(0, 1);
    if (ext.empty() || ext.front() != '.')
        ext = "." + ext;
    const bool everything = ext == ".*";

    std::error_code ec;
    // An error opening or advancing the folder ends the loop, and the names gathered so far are
    // returned sorted.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read is kept as a file.
        if (it->is_directory(typeError))
            continue;
        const std::string name = it->path().filename().string();
        // The suffix test is case-sensitive: "A.CONF" does not match ".conf".
        if (everything || (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0))
            AppendToArray(names, name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ParentFolder(const std::string& path)
{
    const auto slash = path.rfind('/');
    // "a/b/c" gives "a/b"; "/c" gives "".
    return slash == std::string::npos ? path : path.substr(0, slash);
}

bool RenameInPlace(const std::string& path, const std::string& newName, bool& connectFailed)
{
    bool renamed = false;
    // A name holding "/" would move the file out of its folder, so it is refused.
    if (!newName.empty() && newName.find('/') == std::string::npos && FileExists(path))
        renamed = RenameNoReplace(path, ParentFolder(path) + "/" + newName);
    connectFailed = true;
    return renamed;
}

void AppendToArray(std::vector<std::string>& list, const std::string& item)
{
    list.push_back(item);
}

std::string JoinListBoxItems(const std::vector<ListRow>& rows, bool selectedOnly)
{
    std::string joined;
    for (const auto& row : rows) {
        if (selectedOnly && !row.selected)
            continue;
        joined += row.text;
        joined += ' ';
    }
    return Trim(joined);
}

std::string JoinListViewItems(const std::vector<std::string>& mainTexts)
{
    std::string joined;
    for (const auto& text : mainTexts) {
        joined += text;
        joined += ' ';
    }
    return Trim(joined);
}

std::string ServerNameFromConfigPath(const std::string& path)
{
    // With the program folder "/opt/corvale", the path "/opt/corvale/web1/WorkArea/httpd.conf"
    // gives a head of 13 and a tail of 20. That leaves "web1".
    const std::size_t head = ProgramFolder().size() + 1;
    const std::size_t tail = std::strlen(kWorkingCopySuffix);
    // A path no longer than the folder, its slash and the suffix leaves no name, and gives "".
    if (path.size() <= head + tail)
        return {};
    return Trim(std::string_view(path).substr(head, path.size() - head - tail));
}

std::string PortFromAddress(const std::string& address)
{
    const std::string trimmed = Trim(address);
    const auto colon = trimmed.find(':');
    // Only the first colon counts: "www:8080" gives "8080", and "a:b:c" gives "b:c".
    return colon == std::string::npos ? std::string() : Trim(std::string_view(trimmed).substr(colon + 1));
}

bool AnyServerConfigured()
{
    return !profile::SectionNames(IniPath()).empty();
}

}  // namespace corvale
