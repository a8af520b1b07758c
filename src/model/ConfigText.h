#pragma once

// The text of a working copy as the model reads it: its physical lines
// normalised, then taken together into logical lines. Not part of the
// model's interface.

#include "platform/TextUtil.h"

#include <string>
#include <string_view>

namespace corvale::detail {

inline constexpr std::string_view kCrLf = "\r\n";
// The white space Apache skips at the start of a line, and a line of which
// is blank to it: blank, tab, vertical tab, form feed, and a CR that ends no
// line (converted text has none other).
inline constexpr std::string_view kLineSpace = " \t\v\f\r";
// The white space inside a line that becomes a blank outside quotes: a tab,
// and a CR that ends no line. Tested plainly: find_first_of with a set calls
// memchr for every character, which every line of a large file pays.
constexpr bool IsBlankedSpace(char c) { return c == '\t' || c == '\r'; }
constexpr bool HoldsBlankedSpace(std::string_view text)
{
    for (const char c : text)
        if (IsBlankedSpace(c))
            return true;
    return false;
}

// Apache 1.3 and 2.0 end a line at LF only, a CR right before it belonging
// to the line end; any other CR is white space within its line. A file with
// no LF at all (an old Mac's, which those versions read as one line) has its
// lines end at CR for Corvale, so that it can be taken at all.
inline bool LineFeedsEndLines(std::string_view bytes)
{
    return bytes.find('\n') != std::string_view::npos;
}

bool IsBlankLine(std::string_view line);
// The white space at the start of a line goes (kLineSpace).
std::string_view TrimStart(std::string_view line);
std::string_view TrimStart(TemporaryString auto&& line) = delete;
// Blanks, tabs and CRs at the end of a line go, unless they follow a
// backslash: there they keep the line from being read as continued on the
// next, and keep all its backslashes (see below).
std::string_view TrimEnd(std::string_view line);
std::string_view TrimEnd(TemporaryString auto&& line) = delete;

// How Apache 1.3 and 2.0 end a line, the one rule the model reads and writes
// lines by. Apache looks at a line's last character only when a line feed
// follows it (a CR between the two belongs to the line end). A backslash
// there continues the line on the next one, the backslash removed, unless
// another backslash stands before it: then one backslash of the run is
// removed and the line ends. Only then does the white space at the line's
// ends (blank, tab, VT, FF, CR) go, and the words are read from what is left.
//
// The line (without its line end) goes on to the next one, whose leading
// blanks then separate the two parts.
bool IsContinued(std::string_view line);
// How much of a line that ends Apache reads the words of: ReadLength
// (platform/TextUtil.h). The rest is the line's tail: Apache reads nothing
// of it, and a rebuilt line keeps it after the same last word.

// For readers that take a file a physical line at a time without converting
// it whole. `line` is the text before a line feed, without the CR of a CR LF.
//
// No line after it is read as part of it, as its last character tells: no
// backslash, which may continue it, and no blank or tab, which may follow
// one; an empty line ends any continuation. CRs there (two or more before the
// line feed) are white space at its end, a backslash before them kept. What
// follows its line feed converts on its own as it does within the file (a
// file with a line feed has its lines end at line feeds only).
inline bool GoesOnToNoOther(std::string_view line)
{
    if (line.empty())
        return true;
    const char last = line.back();
    return last != '\\' && last != ' ' && last != '\t';
}
// Such a line, starting a logical line, converts to its own text after its
// indentation, as far as its last character tells: it ends in no CR either,
// which leaves a final backslash with a blank after it. Its other characters
// are the caller's to look at: a tab or a CR outside quotes becomes a blank.
inline bool EndsAsItStands(std::string_view line)
{
    return GoesOnToNoOther(line) && !line.empty() && line.back() != '\r';
}

// Turns line ends into CRLF: a physical line ends at LF (LineFeedsEndLines),
// or at CR in a text without a LF. A line loses its leading white space
// (kLineSpace) and its trailing blanks, tabs and CRs, except the leading
// ones of a continued line and the trailing ones after a backslash, and its
// tabs and CRs outside quotes become blanks (a value in double or single
// quotes keeps them, and a quote may span a continued line; quotes are found
// by Apache's word rules, ConfigWords). The file's last line, when no line
// feed follows it (CRs there are white space at its end), keeps its final
// backslashes as Apache reads them there: it goes on to no other line, and a
// blank follows them once the line is ended. Two or more CRs before a LF end
// one line, Apache reading all but the last as white space at its end: a
// blank after a backslash, else nothing. A line of white space only is left
// as blanks of its length: the writer frames sections with such lines.
// Converting the result again changes nothing.
std::string ConvertText(std::string_view bytes);
// The same for a stretch of a file whose line ends are known: `lineFeeds`
// as LineFeedsEndLines answers for the whole file.
std::string ConvertText(std::string_view bytes, bool lineFeeds);

// Calls `add` with each logical line of converted text (every line ended by
// CRLF), without its outer blanks, empty ones left out: a continued line is
// joined with the next, and an empty line ends the joining. Lines that go on
// into the text's end, which Apache looks for the rest of there and never
// reads, are joined with their last backslash after them: such a line ends
// in one backslash (IsContinued), as no other does, and Apache reads nothing
// of it as long as it stays last. When it holds nothing but white space it
// is left out.
template <class AddLine>
void ForEachLogicalLine(std::string_view converted, AddLine&& add)
{
    // Lines of the file, numbered as an editor shows them: the conversion
    // keeps one line of the file per line. A joined line is known by its first.
    int fileLine = 0;
    int firstLine = 0;
    auto addLogical = [&](std::string_view logical) {
        const std::string_view text = TrimEnd(TrimStart(logical));
        if (!text.empty())
            add(text, firstLine);
    };
    // The lines joined so far by continuations.
    std::string pending;
    bool joining = false;
    auto endJoin = [&](std::string_view last) {
        pending += last;
        addLogical(pending);
        pending.clear();
        joining = false;
    };
    std::size_t start = 0;
    while (start < converted.size()) {
        std::size_t end = converted.find(kCrLf, start);
        if (end == std::string_view::npos)
            end = converted.size();
        const std::string_view line = converted.substr(start, end - start);
        start = end + kCrLf.size();
        ++fileLine;
        if (!joining)
            firstLine = fileLine;
        if (IsContinued(line)) {
            pending.append(line.substr(0, line.size() - 1));
            joining = true;
        } else if (joining) {
            // An empty line ends a continuation without joining.
            endJoin(IsBlankLine(line) ? std::string_view() : line);
        } else if (!IsBlankLine(line)) {
            addLogical(line);
        }
    }
    if (joining && !IsBlankLine(pending)) {
        pending += '\\';
        addLogical(pending);
    }
}

}  // namespace corvale::detail
