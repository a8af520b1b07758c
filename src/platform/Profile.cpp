/*
 * Serves the INI calls by loading the whole file into a list of lines, editing that list in memory
 * and writing it back whole through WriteFileAtomic. Load keeps the file's line-end style and
 * flags a file that is there but could not be read, and every writer checks that flag first.
 * FindSection finds a header and the body up to the next header, and SetKey and the readers search
 * only inside that range.
 */
#include "platform/Profile.h"

#include "platform/AtomicFile.h"
#include "platform/TextUtil.h"

#include <optional>
#include <sys/stat.h>

namespace corvale::profile {

namespace {

// Values come back cut to kReadBuffer - 1 characters, which leaves room for a terminator: 254.
constexpr std::size_t kReadBuffer = 255;


struct ParsedFile {
    std::vector<std::string> lines;
    std::string eol = "\n";
    bool exists = false;
    // The file is there but could not be read (or looked at): it holds
    // lines not known, and is never written over.
    bool unread = false;
};

ParsedFile Load(const std::string& path)
{
    ParsedFile file;
    std::string bytes;
    if (const ReadOutcome outcome = ReadRegularFile(path, bytes); outcome != ReadOutcome::Read) {
        // Only an absent file counts as empty and writable; any other failed outcome marks its
        // lines as unknown.
        file.unread = outcome != ReadOutcome::Absent;
        return file;
    }
    file.exists = true;
    // A single CRLF anywhere makes Store end every line with CRLF, so a file with mixed line ends
    // is written back as all CRLF.
    if (bytes.find("\r\n") != std::string::npos)
        file.eol = "\r\n";
    std::size_t start = 0;
    // A final newline adds no empty last line: for "a\nb\n", start reaches 4, the size, after "b",
    // which gives two lines.
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // Every CR at the end goes: one left behind would stay part of a
        // section's name or a value.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        file.lines.push_back(std::move(line));
        start = end + 1;
    }
    return file;
}

// Every line, the last included, gets the file's line end; mode 0600 keeps the file readable by
// its owner alone.
bool Store(const std::string& path, const ParsedFile& file)
{
    std::string bytes;
    for (const auto& line : file.lines) {
        bytes += line;
        bytes += file.eol;
    }
    return WriteFileAtomic(path, bytes, 0600, true);
}

std::string TrimBlanksTabs(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The section name of a header line, or nothing for any other line.
std::optional<std::string> SectionOf(const std::string& line)
{
    const std::string trimmed = TrimBlanksTabs(line);
    if (trimmed.empty() || trimmed.front() != '[')
        return std::nullopt;
    const auto close = trimmed.find(']');
    if (close == std::string::npos)
        return TrimBlanksTabs(trimmed.substr(1));
    return TrimBlanksTabs(trimmed.substr(1, close - 1));
}

bool IsComment(const std::string& line)
{
    const std::string trimmed = TrimBlanksTabs(line);
    return !trimmed.empty() && trimmed.front() == ';';
}

// Key and value of a "key=value" line.
std::optional<std::pair<std::string, std::string>> KeyValueOf(const std::string& line)
{
    // A ';' line is dropped before '=' is looked for, so "; a=b" is not read as a key.
    if (IsComment(line))
        return std::nullopt;
    // Only the first '=' splits the line: "k = a=b" gives key "k" and value "a=b".
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    return std::make_pair(TrimBlanksTabs(line.substr(0, eq)), TrimBlanksTabs(line.substr(eq + 1)));
}

// [first, last) line range of a section's body; header index in `header`.
struct SectionRange {
    std::size_t header;
    std::size_t bodyEnd;
};

std::optional<SectionRange> FindSection(const ParsedFile& file, const std::string& section)
{
    const std::string wanted = TrimBlanksTabs(section);
    // Only the first header with a matching name is found, and its range ends at the next header
    // of any name.
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const auto name = SectionOf(file.lines[i]);
        if (!name || !EqualsNoCase(*name, wanted))
            continue;
        std::size_t end = i + 1;
        while (end < file.lines.size() && !SectionOf(file.lines[end]))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

// Sets one key of the section `name` in the lines, adding the section or
// the key as needed.
void SetKey(ParsedFile& file, const std::string& name, const std::string& keyName, const std::string& value)
{
    const std::string newLine = keyName + "=" + value;
    if (const auto range = FindSection(file, name)) {
        // insertAt follows the last non-blank body line, so a new key goes before the body's
        // trailing blank lines: with the header at 0, "a=1" at 1, a blank at 2 and the next header
        // at 3, the key is inserted at 2.
        std::size_t insertAt = range->header + 1;
        for (std::size_t i = range->header + 1; i < range->bodyEnd; ++i) {
            if (const auto kv = KeyValueOf(file.lines[i])) {
                // Only the first matching key is replaced; a later duplicate in the section stays,
                // and readers, which stop at the first match, see the new value.
                if (EqualsNoCase(kv->first, keyName)) {
                    file.lines[i] = newLine;
                    return;
                }
            }
            if (!TrimBlanksTabs(file.lines[i]).empty())
                insertAt = i + 1;
        }
        file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), newLine);
        return;
    }
    file.lines.push_back("[" + name + "]");
    file.lines.push_back(newLine);
}

}  // namespace

std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback,
                       const std::string& path)
{
    // A file that could not be read gives nullopt here, so the answer is fallback, cut like any
    // other value.
    std::string result = ReadKnownString(section, key, fallback, path).value_or(fallback);
    if (result.size() > kReadBuffer - 1)
        result.resize(kReadBuffer - 1);
    return result;
}

std::optional<std::string> ReadKnownString(const std::string& section, const std::string& key,
                                           const std::string& fallback, const std::string& path)
{
    const ParsedFile file = Load(path);
    if (file.unread)
        return std::nullopt;
    std::string result = fallback;
    if (const auto range = FindSection(file, section)) {
        const std::string wanted = TrimBlanksTabs(key);
        for (std::size_t i = range->header + 1; i < range->bodyEnd; ++i) {
            const auto kv = KeyValueOf(file.lines[i]);
            if (kv && EqualsNoCase(kv->first, wanted)) {
                result = kv->second;
                break;
            }
        }
    }
    if (result.size() > kReadBuffer - 1)
        result.resize(kReadBuffer - 1);
    return result;
}

bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& path)
{
    return WriteStrings(section, {{key, value}}, path);
}

bool WriteStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values,
                  const std::string& path)
{
    const std::string name = TrimBlanksTabs(section);
    // Every name is checked before the file is loaded, so one refused key leaves the file
    // untouched; a key opening with '[' or ';' would read back as a header or a comment.
    if (name.empty() || HoldsLineBreak(section) || name.find(']') != std::string::npos)
        return false;
    for (const auto& [key, value] : values) {
        const std::string keyName = TrimBlanksTabs(key);
        if (keyName.empty() || HoldsLineBreak(key) || HoldsLineBreak(value) || keyName.find('=') != std::string::npos ||
            keyName.front() == '[' || keyName.front() == ';')
            return false;
    }

    ParsedFile file = Load(path);
    if (file.unread)
        return false;
    for (const auto& [key, value] : values)
        SetKey(file, name, TrimBlanksTabs(key), value);
    return Store(path, file);
}

bool DeleteSection(const std::string& section, const std::string& path)
{
    ParsedFile file = Load(path);
    if (file.unread)
        return false;
    if (!file.exists)
        return true;
    bool changed = false;
    // Every header with that name is removed, and each search starts over because the erase shifts
    // the indices.
    while (const auto range = FindSection(file, section)) {
        file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                         file.lines.begin() + static_cast<std::ptrdiff_t>(range->bodyEnd));
        changed = true;
    }
    return !changed || Store(path, file);
}

std::vector<std::string> SectionNames(const std::string& path)
{
    std::vector<std::string> names;
    // The unread flag is not checked, so a file that could not be read lists no sections, just
    // like a missing one; repeated names are all listed.
    const ParsedFile file = Load(path);
    for (const auto& line : file.lines) {
        if (const auto name = SectionOf(line))
            names.push_back(*name);
    }
    return names;
}

}  // namespace corvale::profile
