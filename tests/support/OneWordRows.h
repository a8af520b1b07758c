#pragma once

// The texts an administrator types into the box of a directive that takes
// one argument, what must come of each, and how the real Apache 1.3 and 2.0
// judge what was written (ApacheReads.h). Every form's test of such a box
// runs the whole table through the box a user types into.

#include "platform/TextUtil.h"
#include "support/ApacheReads.h"
#include "support/TempProgramFolder.h"
#include "support/WorkingCopyLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace corvale::test {

// How a row ends.
enum class OneWordEnd {
    Read,        // written; Apache 1.3 and 2.0 read `word` from it
    Unwritable,  // several words that end in a backslash: refused (UnwritableValue)
    Misquoted,   // a text in quotes they would not read as the text inside them: refused (MisquotedValue)
};

struct OneWordRow {
    const char* typed;
    OneWordEnd end;
    const char* word = "";
};

inline const std::vector<OneWordRow>& OneWordRows()
{
    static const std::vector<OneWordRow> rows = {
        // The everyday Windows folder: two words bare, and in quotes its
        // last backslash would escape the closing quote.
        {R"(C:\Program Files\Apache\)", OneWordEnd::Unwritable},
        {R"("C:\Program Files\Apache\")", OneWordEnd::Misquoted},
        {R"(C:\Program Files\Apache)", OneWordEnd::Read, R"(C:\Program Files\Apache)"},
        {R"("C:/x y/")", OneWordEnd::Read, "C:/x y/"},
        // A piped log is one argument only in quotes.
        {"|/usr/bin/rotatelogs logs/x 86400", OneWordEnd::Read, "|/usr/bin/rotatelogs logs/x 86400"},
        {"a\"b c", OneWordEnd::Read, "a\"b c"},
        // One word is the file's own text, written as typed: its quotes and
        // escapes are read as the file's.
        {"  /srv/www  ", OneWordEnd::Read, "/srv/www"},
        {"\"/srv/www\"", OneWordEnd::Read, "/srv/www"},
        {"'single quoted'", OneWordEnd::Read, "single quoted"},
        {R"(C:\web\)", OneWordEnd::Read, R"(C:\web\)"},
        {R"(C:\a\\b)", OneWordEnd::Read, R"(C:\a\b)"},
        // Quotes that do not hold the whole text, or hold nothing.
        {"\"a\" b", OneWordEnd::Misquoted},
        {"\"/srv/www", OneWordEnd::Misquoted},
        {"\"\"", OneWordEnd::Misquoted},
    };
    return rows;
}

// The message an Apply on server `server` shows for a row refused.
inline std::string RefusalOf(const OneWordRow& row, const std::string& server)
{
    const std::string typed = Trim(row.typed);
    const std::string why =
        row.end == OneWordEnd::Misquoted ? MisquotedValue(typed).what() : UnwritableValue(typed).what();
    return why + " (server \"" + server + "\").";
}

// The parameters of the working copy's first line of `directive`, as they
// stand written (a blank after a final backslash included); nothing when
// there is none.
inline std::optional<std::string> WrittenParameters(const std::string& file, const std::string& directive)
{
    for (const std::string& line : FilledLines(file)) {
        const std::string text = line.substr(line.find_first_not_of(" \t"));
        if (text.starts_with(directive + " "))
            return text.substr(directive.size() + 1);
    }
    return std::nullopt;
}

// A row written: the working copy after it, and what was written for it.
struct OneWordWritten {
    OneWordRow row;
    std::string file;
    std::string parameters;
};

// Apache 1.3 and 2.0 read each written parameter as its row's one word, and
// take each working copy (httpd -t, with the lines they need in front).
inline void ExpectOldApacheTakes(const std::vector<OneWordWritten>& written)
{
    std::vector<WrittenValue> values;
    for (const OneWordWritten& one : written)
        values.push_back({one.row.typed, one.parameters, one.row.word});
    ExpectOldApacheReads(values);
    TempProgramFolder folder;
    for (const OneWordWritten& one : written) {
        for (const std::string& version : kOldApacheVersions) {
            folder.Write("httpd.conf", OldApacheBaseLines(version, folder.Path()) + one.file);
            const ApacheCheck check = CheckWithOldApache(version, folder.PathOf("httpd.conf"));
            EXPECT_TRUE(check.syntaxOk) << "Apache " << version << " on [" << one.row.typed << "]: " << check.output
                                        << "\n" << one.file;
        }
    }
}

}  // namespace corvale::test
