#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvale::profile {

// The profile (INI) service: "[section]" headers and "key=value" lines.
// Sections and keys match without regard to case; blanks and tabs around
// names and values are not part of them.

// Reads one key through a 255-character buffer, as callers expect: a longer
// value comes back as its first 254 characters. `fallback` when the file,
// section or key is missing.
std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback,
                       const std::string& path);
// ReadString told from a file that is there but could not be read (or
// looked at): nothing then, its keys not known, where ReadString answers
// `fallback`.
std::optional<std::string> ReadKnownString(const std::string& section, const std::string& key,
                                           const std::string& fallback, const std::string& path);

// Writes one key, creating the file, the section and the key as needed and
// keeping every other line. Refuses names and values that would break the
// line structure (line ends, "]" in a section name, "=" in a key), and a
// file that is there but could not be read: its lines are not known, and
// are never written over. The file is private to its owner: it holds the
// servers' stored passwords.
bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& path);

// WriteString for several keys of one section, in one write of the file:
// all of them are written, or none (one key refused refuses them all).
bool WriteStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values,
                  const std::string& path);

// Removes a section header and all of its lines; true when the file is in the
// wanted state afterwards (a missing section counts), false too for a file
// that is there but could not be read.
bool DeleteSection(const std::string& section, const std::string& path);

// All section names in file order.
std::vector<std::string> SectionNames(const std::string& path);

}  // namespace corvale::profile
