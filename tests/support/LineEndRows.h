#pragma once

// Values as they stand stored last on a line, with what follows them there:
// what Apache 1.3 and 2.0 read of such a value depends on the line's end (a
// final run of backslashes, white space after it, a quote never closed).
// The tests that read and edit such lines run them all and ask the real
// servers (ApacheReads.h) what they read.

#include <string>
#include <vector>

namespace corvale::test {

struct LineEndRow {
    // The value as stored.
    std::string value;
    // What follows it on its line, up to the line feed: a CR alone is the
    // usual CR LF line end.
    std::string end;
};

inline const std::vector<LineEndRow>& LineEndRows()
{
    static const std::vector<LineEndRow> rows = [] {
        std::vector<LineEndRow> made;
        for (int run = 1; run <= 5; ++run) {
            const std::string backslashes(static_cast<std::size_t>(run), '\\');
            // Bare, and in a quote that the backslash keeps open.
            for (const std::string& value : {"C:\\web" + backslashes, "\"C:\\my web" + backslashes}) {
                for (const char* end : {"\r", " \r", "\t\r", "\r\r"}) {
                    // One backslash right before the line end continues the
                    // line: no value of its own.
                    if (run == 1 && std::string(end) == "\r")
                        continue;
                    made.push_back({value, end});
                }
            }
        }
        // White space at the end of a quote never closed is no part of it.
        for (const char* value : {"\"C:\\my web\\", "\"a b"})
            for (const char* end : {"\t\r", "\v\r", "\f\r", "\t\v \f\r"})
                made.push_back({value, end});
        return made;
    }();
    return rows;
}

}  // namespace corvale::test
