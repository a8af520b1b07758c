#pragma once

// The values an administrator types that test how a written parameter is
// read: every entry point's typed-value test runs them all, and asks the real
// Apache 1.3 and 2.0 what they read from what was written (ApacheReads.h).

#include <string>
#include <vector>

namespace corvale::test {

inline const std::vector<std::string>& TypedValueRows()
{
    static const std::vector<std::string> rows = {
        // A Windows folder with its closing backslash, and a share.
        R"(C:\web\)",
        R"(\\server\share\)",
        R"(C:\web\x)",
        R"(a\\b)",
        R"(a\"b)",
        // A quote opens a word's quoting only at its start.
        "'single'",
        "'x'y",
        "it's",
        "a\"b",
        "\"",
        "a b",
        "a\tb",
        "#$%{}",
        "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC",
        "C:/Program Files/Apache Group/",
        // In quotes for a blank (or a leading quote), a final backslash would
        // escape the closing quote: these are refused, and say why.
        R"(x \)",
        R"(C:\Program Files\Apache Group\)",
        R"('C:\web\)",
    };
    return rows;
}

// What the writers refuse: a value that must stand in quotes (for white
// space, or a quote at its start) and ends in a backslash.
inline bool UnwritableAsTyped(const std::string& value)
{
    const bool opensQuote = !value.empty() && (value.front() == '"' || value.front() == '\'');
    const bool mustBeQuoted = opensQuote || value.find_first_of(" \t") != std::string::npos;
    return value.ends_with('\\') && mustBeQuoted;
}

}  // namespace corvale::test
