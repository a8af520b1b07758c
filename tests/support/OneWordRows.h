#pragma once

// The texts an administrator types into the box of a directive that takes
// one argument, what must come of each, and how the real Apache 1.3 and 2.0
// judge what was written (ApacheReads.h). Every form's test of such a box
// runs the whole table through the box a user types into. Below, the same
// for every field that feeds a written parameter, by its kind: the texts the
// field sweep types into each.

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
    Emptied,     // white space alone: an empty box, the line removed
    Unwritable,  // a value that must stand in quotes and ends in a backslash: refused (UnwritableValue)
    Misquoted,   // a quote left open, or quotes around nothing: refused (MisquotedValue)
};

struct OneWordRow {
    const char* typed;
    OneWordEnd end;
    // The word Apache reads; for a value refused, the value its message
    // names when that is not the text typed.
    const char* word = "";
};

inline const std::vector<OneWordRow>& OneWordRows()
{
    static const std::vector<OneWordRow> rows = {
        // The everyday Windows folder: two words bare, and in quotes its
        // last backslash would escape the closing quote, typed in quotes or
        // not.
        {R"(C:\Program Files\Apache\)", OneWordEnd::Unwritable},
        {R"("C:\Program Files\Apache\")", OneWordEnd::Unwritable, R"(C:\Program Files\Apache\)"},
        {R"(C:\Program Files\Apache)", OneWordEnd::Read, R"(C:\Program Files\Apache)"},
        {R"("C:/x y/")", OneWordEnd::Read, "C:/x y/"},
        // A piped log is one argument only in quotes.
        {"|/usr/bin/rotatelogs logs/x 86400", OneWordEnd::Read, "|/usr/bin/rotatelogs logs/x 86400"},
        {"a\"b c", OneWordEnd::Read, "a\"b c"},
        // A text Apache reads as typed is written so, its quotes kept.
        {"  /srv/www  ", OneWordEnd::Read, "/srv/www"},
        {"\t/srv/www\v\f", OneWordEnd::Read, "/srv/www"},
        {"\"/srv/www\"", OneWordEnd::Read, "/srv/www"},
        {"'single quoted'", OneWordEnd::Read, "single quoted"},
        {R"(C:\web\)", OneWordEnd::Read, R"(C:\web\)"},
        // Backslashes and quotes inside are the value's own, where Apache
        // would read a pair as one.
        {R"(C:\a\\b)", OneWordEnd::Read, R"(C:\a\\b)"},
        {R"(\\fileserver\web)", OneWordEnd::Read, R"(\\fileserver\web)"},
        {R"(E:\logs\\)", OneWordEnd::Read, R"(E:\logs\\)"},
        {R"("a \"b")", OneWordEnd::Read, R"(a \"b)"},
        {R"("\\fileserver\web site")", OneWordEnd::Read, R"(\\fileserver\web site)"},
        {R"("C:\web\")", OneWordEnd::Read, R"(C:\web\)"},
        {R"(""q"")", OneWordEnd::Read, R"("q")"},
        // White space alone, as Apache reads it, is no value.
        {"\t", OneWordEnd::Emptied},
        {" \t ", OneWordEnd::Emptied},
        {"\v\f \t", OneWordEnd::Emptied},
        // A quote left open, quotes that close before the end, or hold
        // nothing, or white space alone.
        {"\"a\" b", OneWordEnd::Misquoted},
        {"\"/srv/www", OneWordEnd::Misquoted},
        {"\"\"", OneWordEnd::Misquoted},
        {"\"", OneWordEnd::Misquoted},
        {"\" \"", OneWordEnd::Misquoted},
        {"\v\"\t\" ", OneWordEnd::Misquoted},
        {"' \f'", OneWordEnd::Misquoted},
    };
    return rows;
}

// A parameter the file holds, what the box of a directive that takes one
// argument shows of it, and the word Apache 1.3 and 2.0 read from it.
struct StoredWordRow {
    const char* stored;
    const char* shown;
    const char* read;
};

inline const std::vector<StoredWordRow>& StoredWordRows()
{
    static const std::vector<StoredWordRow> rows = {
        // The file's own text, where that reads as what Apache reads.
        {"/srv/www", "/srv/www", "/srv/www"},
        {"\"/srv/www\"", "\"/srv/www\"", "/srv/www"},
        {"'C:/x y'", "'C:/x y'", "C:/x y"},
        {R"(C:\web\x)", R"(C:\web\x)", R"(C:\web\x)"},
        // Else what Apache reads, in the file's quotes: an edit of it neither
        // adds nor loses a backslash.
        {R"(\\fileserver\web)", R"(\fileserver\web)", R"(\fileserver\web)"},
        {R"("\\\\fileserver\web")", R"("\\fileserver\web")", R"(\\fileserver\web)"},
        {R"("a \"b")", R"("a "b")", R"(a "b)"},
        {R"("C:\Program Files\Apache\")", R"(C:\Program Files\Apache")", R"(C:\Program Files\Apache")"},
        {"\"/srv/www", "/srv/www", "/srv/www"},
        {R"("\"q\"")", R"(""q"")", R"("q")"},
        {R"('\'x')", R"(''x')", "'x"},
    };
    return rows;
}

// The same for a path box (every box of one file or folder, a log's target
// among them): it shows what Apache reads without the file's quotes, in
// double quotes only where that opens a quote itself.
inline const std::vector<StoredWordRow>& StoredPathRows()
{
    static const std::vector<StoredWordRow> rows = {
        {"/srv/www", "/srv/www", "/srv/www"},
        {"\"/srv/www\"", "/srv/www", "/srv/www"},
        {"'C:/x y'", "C:/x y", "C:/x y"},
        {R"(C:\web\x)", R"(C:\web\x)", R"(C:\web\x)"},
        {R"(\\fileserver\web)", R"(\fileserver\web)", R"(\fileserver\web)"},
        {R"("\\\\fileserver\web")", R"(\\fileserver\web)", R"(\\fileserver\web)"},
        {R"("a \"b")", R"(a "b)", R"(a "b)"},
        {R"("C:\Program Files\Apache\")", R"(C:\Program Files\Apache")", R"(C:\Program Files\Apache")"},
        {"\"/srv/www", "/srv/www", "/srv/www"},
        {R"("\"q\"")", R"(""q"")", R"("q")"},
        {R"('\'x')", R"("'x")", "'x"},
        // A piped log: one word only in its quotes, shown as the command.
        {"\"|/usr/bin/rotatelogs /var/log/x 86400\"", "|/usr/bin/rotatelogs /var/log/x 86400",
         "|/usr/bin/rotatelogs /var/log/x 86400"},
    };
    return rows;
}

// The text a box shows with a letter added to the value it stands for:
// before its closing quote when it stands in quotes.
inline std::string WithLetterAdded(const std::string& shown)
{
    const bool quoted = shown.size() >= 2 && OpensQuote(shown) && shown.back() == shown.front();
    return quoted ? shown.substr(0, shown.size() - 1) + "x" + shown.back() : shown + "x";
}

// The message an Apply on server `server` shows for a row refused.
inline std::string RefusalOf(const OneWordRow& row, const std::string& server)
{
    const std::string typed = *row.word ? row.word : TrimWhiteSpace(row.typed);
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
// take each working copy (httpd -t of them all at once, each refusal named).
inline void ExpectOldApacheTakes(const std::vector<OneWordWritten>& written)
{
    std::vector<WrittenValue> values;
    for (const OneWordWritten& one : written)
        values.push_back({one.row.typed, one.parameters, one.row.word});
    ExpectOldApacheReads(values);
    TempProgramFolder folder;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::string name = "written-" + std::to_string(i) + ".conf";
        folder.Write(name, written[i].file);
        paths.push_back(folder.PathOf(name));
    }
    for (const std::string& version : kOldApacheVersions)
        for (const auto& [i, output] : FilesRefusedByOldApache(version, paths))
            ADD_FAILURE() << "Apache " << version << " on [" << written[i].row.typed << "]: " << output << "\n"
                          << written[i].file;
}

// --- Every field that feeds a written parameter -----------------------------
// What "read as typed" means depends on what a field shows of a stored value:
// the user types what the field would show. Every field that writes one
// value reads typed quotes by the one rule of a box of one argument; the
// kinds differ in what they show. One table keeps the kinds.
enum class FieldKind {
    // One value, shown as the file has it where that reads as the value (a
    // one-argument box, a row's parameter shown so), or one its directive
    // reads again as words (an expiry time): a pair of quotes, double or
    // single, around the whole text is quoting; a quote left open, quotes
    // that close before the end and quotes around nothing or white space
    // alone are refused, as Apache would read the text otherwise than it
    // stands.
    Word,
    // A path, shown without the double quotes the file puts around it: typed
    // quotes as a Word reads them.
    Path,
    // One value shown as Apache reads it, its quotes and escapes gone (an
    // entry dialog's path, script, header or variable value): typed quotes
    // as a Word reads them.
    Literal,
    // A list (hosts, names, extensions, users, addresses) shown as the file
    // has it: split into words where Apache splits a line, each word meant as
    // a Word field means its text.
    Words,
    // A log format: a Word, except that quotes closing before its end are
    // the format's own, as a format quotes its fields ("%r" %>s).
    Format,
};

// What a field's text must come to.
struct FieldReading {
    enum class End {
        Read,     // Apache reads `words` where the field's words stand
        Refused,  // a message, and nothing written
        Empty,    // the field holds nothing: its words are gone, or a message
                  // asks for them and nothing is written
    };
    End end = End::Read;
    std::vector<std::string> words = {};
};

inline FieldReading Reads(std::vector<std::string> words) { return {FieldReading::End::Read, std::move(words)}; }
inline const FieldReading kFieldRefused{FieldReading::End::Refused};
inline const FieldReading kFieldEmpty{FieldReading::End::Empty};

// A text typed into a field, and what it must come to in a field of one
// value (of any kind but a list) and in a list.
struct FieldText {
    std::string typed;
    FieldReading word;
    FieldReading words;
    // Where a format reads otherwise than a Word.
    std::optional<FieldReading> format = std::nullopt;

    const FieldReading& For(FieldKind kind) const
    {
        switch (kind) {
        case FieldKind::Format:
            return format ? *format : word;
        case FieldKind::Word:
        case FieldKind::Path:
        case FieldKind::Literal:
            return word;
        case FieldKind::Words:
            break;
        }
        return words;
    }
};

// White space, quotes, backslash pairs and runs and blanks inside, for a
// field that takes any text: among them a quote left open, quotes around
// nothing and around white space alone, white space alone and nothing. No
// two texts in a row mean the same, so each one written changes its line.
inline const std::vector<FieldText>& FieldTexts()
{
    const auto same = [](const std::string& typed, std::vector<std::string> words, std::vector<std::string> listed) {
        return FieldText{typed, Reads(std::move(words)), Reads(std::move(listed))};
    };
    static const std::vector<FieldText> texts = {
        same("a b", {"a b"}, {"a", "b"}),
        // Quotes around white space alone would make a value of white space
        // alone, which is not written.
        {"\" \t\"", kFieldRefused, kFieldRefused},
        same(" \tc\td\v\f ", {"c\td"}, {"c", "d"}),
        {"\" \"", kFieldRefused, kFieldRefused},
        {"\"a b\"", Reads({"a b"}), Reads({"a b"})},
        {"\"\t\"", kFieldRefused, kFieldRefused},
        {"'e f'", Reads({"e f"}), Reads({"e f"})},
        {"", kFieldEmpty, kFieldEmpty},
        same("a\"b c", {"a\"b c"}, {"a\"b", "c"}),
        {"\"g\" h", kFieldRefused, Reads({"g", "h"}), Reads({"\"g\" h"})},
        {"\"i", kFieldRefused, kFieldRefused},
        {"\"\"", kFieldRefused, kFieldRefused},
        same(R"(a\\b)", {R"(a\\b)"}, {R"(a\\b)"}),
        {"\"o p", kFieldRefused, kFieldRefused},
        same(R"(\\srv\x y)", {R"(\\srv\x y)"}, {R"(\\srv\x)", "y"}),
        same(R"(C:\x\)", {R"(C:\x\)"}, {R"(C:\x\)"}),
        same(R"(k\\\\)", {R"(k\\\\)"}, {R"(k\\\\)"}),
        {R"(C:\x y\)", kFieldRefused, Reads({R"(C:\x)", R"(y\)"})},
        {R"("C:\x y\")", kFieldRefused, kFieldRefused},
        same(R"(a\"b)", {R"(a\"b)"}, {R"(a\"b)"}),
        {" \t\v\f ", kFieldEmpty, kFieldEmpty},
        same("plain", {"plain"}, {"plain"}),
    };
    return texts;
}

// For a field whose value Apache judges by its meaning (a keyword, an
// address, a time): white space and quotes around one of two values it
// takes, `value` and `other`, in turn, so each text changes its line; and
// the texts every field is typed with that write no value.
inline std::vector<FieldText> SampleTexts(const std::string& value, const std::string& other)
{
    const auto same = [](const std::string& typed, const std::string& meant) {
        return FieldText{typed, Reads({meant}), Reads({meant})};
    };
    return {
        same(value, value),
        same(" \t" + other + "\v\f", other),
        same("\"" + value + "\"", value),
        same("'" + other + "'", other),
        {"\"" + value, kFieldRefused, kFieldRefused},
        {"\"\"", kFieldRefused, kFieldRefused},
        {"\" \"", kFieldRefused, kFieldRefused},
        {" \t ", kFieldEmpty, kFieldEmpty},
        same(value, value),
        {"", kFieldEmpty, kFieldEmpty},
    };
}

}  // namespace corvale::test
