// The reload before an edit is written: the snapshot, or the working copy
// when it was edited outside Corvale since the snapshot was made.

#include "model/ConfigFile.h"

#include "common/FileChecks.h"
#include "model/ConfigText.h"
#include "model/LayoutWriter.h"
#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
#include "model/ParsedSnapshot.h"
#include "model/SnapshotRecords.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvale {

namespace {

// Beyond this many differing lines the working copy counts as rewritten:
// its lines are then matched by kind and name alone.
constexpr int kMaxEdits = 2000;

// For each line of `after`, the line of `before` it stands for unchanged, or
// -1: the lines the two share in a shortest edit script (Myers).
std::vector<int> UnchangedLines(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after)
{
    std::vector<int> match(after.size(), -1);
    const int sizeA = static_cast<int>(before.size());
    const int sizeB = static_cast<int>(after.size());
    int lo = 0;
    while (lo < sizeA && lo < sizeB && before[lo] == after[lo]) {
        match[lo] = lo;
        ++lo;
    }
    int endA = sizeA;
    int endB = sizeB;
    while (endA > lo && endB > lo && before[endA - 1] == after[endB - 1])
        match[--endB] = --endA;
    const int n = endA - lo;
    const int m = endB - lo;
    auto same = [&](int x, int y) { return before[lo + x] == after[lo + y]; };

    // trace[d][k + d]: how far diagonal k reaches with d edits.
    std::vector<std::vector<int>> trace;
    const int maxEdits = std::min(n + m, kMaxEdits);
    auto reaches = [&](int d, int k) { return trace[d][k + d]; };
    auto comesDown = [&](int d, int k) {
        return k == -d || (k != d && reaches(d - 1, k - 1) < reaches(d - 1, k + 1));
    };
    bool found = false;
    for (int d = 0; d <= maxEdits && !found; ++d) {
        std::vector<int> reach(static_cast<std::size_t>(2 * d + 1));
        trace.push_back({});
        for (int k = -d; k <= d && !found; k += 2) {
            int x = 0;
            if (d > 0)
                x = comesDown(d, k) ? reaches(d - 1, k + 1) : reaches(d - 1, k - 1) + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) {
                ++x;
                ++y;
            }
            reach[static_cast<std::size_t>(k + d)] = x;
            found = x >= n && y >= m;
        }
        trace.back() = std::move(reach);
    }
    if (!found)
        return match;
    int x = n;
    int y = m;
    for (int d = static_cast<int>(trace.size()) - 1; d >= 0; --d) {
        const int k = x - y;
        int fromX = 0;
        int fromY = 0;
        int startX = 0;
        if (d > 0) {
            const bool down = comesDown(d, k);
            const int fromK = down ? k + 1 : k - 1;
            fromX = reaches(d - 1, fromK);
            fromY = fromX - fromK;
            startX = down ? fromX : fromX + 1;
        }
        for (const int startY = startX - k; x > startX && y > startY;) {
            --x;
            --y;
            match[static_cast<std::size_t>(lo + y)] = lo + x;
        }
        x = fromX;
        y = fromY;
    }
    return match;
}

// A line edited in its place is one of the same kind: a directive of the
// same name, a section tag of the same kind, a comment with the same first
// word.
std::string KindOf(const Directive& line)
{
    const DirectiveScope* tag = line.ScopeTag();
    const bool closing = tag && tag->IsClosing();
    return std::to_string(line.GetType()) + (closing ? "/" : " ") + ToUpper(line.GetDirectiveName());
}

// Between the lines kept unchanged, a line of `after` takes the first line
// of `before` of the same kind that was not kept.
void PairChangedLines(const std::vector<const Directive*>& before, const std::vector<const Directive*>& after,
                      std::vector<int>& match)
{
    const int sizeB = static_cast<int>(after.size());
    int startA = 0;
    int startB = 0;
    for (int j = 0; j <= sizeB; ++j) {
        if (j < sizeB && match[static_cast<std::size_t>(j)] < 0)
            continue;
        const int endA = j < sizeB ? match[static_cast<std::size_t>(j)] : static_cast<int>(before.size());
        if (startB < j && startA < endA) {
            std::unordered_map<std::string, std::deque<int>> removed;
            for (int a = startA; a < endA; ++a)
                removed[KindOf(*before[static_cast<std::size_t>(a)])].push_back(a);
            for (int b = startB; b < j; ++b) {
                const auto same = removed.find(KindOf(*after[static_cast<std::size_t>(b)]));
                if (same == removed.end() || same->second.empty())
                    continue;
                match[static_cast<std::size_t>(b)] = same->second.front();
                same->second.pop_front();
            }
        }
        startA = endA + 1;
        startB = j + 1;
    }
}

// The text of a physical line before its line feed, without the carriage
// return of a CRLF.
inline std::string_view BeforeLineEnd(std::string_view bytes, std::size_t lineFeed)
{
    std::string_view line = bytes.substr(0, lineFeed);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}
std::string_view BeforeLineEnd(TemporaryString auto&& bytes, std::size_t lineFeed) = delete;

// The line without its indentation, the white space the conversion takes
// off its start. Blanks come four at a time as often as not.
std::string_view AfterIndentation(std::string_view line)
{
    constexpr std::string_view kFourBlanks = "    ";
    std::size_t indent = 0;
    while (line.substr(indent, kFourBlanks.size()) == kFourBlanks)
        indent += kFourBlanks.size();
    while (indent < line.size() && detail::kLineSpace.find(line[indent]) != std::string_view::npos)
        ++indent;
    return line.substr(indent);
}
std::string_view AfterIndentation(TemporaryString auto&& line) = delete;

// Where the last line of `bytes` that goes on to no other ends (just after
// its line feed), looking at line feeds at `from` or later only; zero when
// there is none.
std::size_t LastFreshStart(std::string_view bytes, std::size_t from)
{
    const std::string_view looked = bytes.substr(from);
    for (std::size_t feed = looked.rfind('\n'); feed != std::string_view::npos;
         feed = feed > 0 ? looked.rfind('\n', feed - 1) : std::string_view::npos) {
        if (detail::GoesOnToNoOther(BeforeLineEnd(bytes, from + feed)))
            return from + feed + 1;
    }
    return 0;
}

// Where the first line of `bytes` that goes on to no other ends (just after
// its line feed); the size of `bytes` when none does.
std::size_t FirstFreshStart(std::string_view bytes)
{
    for (std::size_t feed = bytes.find('\n'); feed != std::string_view::npos; feed = bytes.find('\n', feed + 1)) {
        if (detail::GoesOnToNoOther(BeforeLineEnd(bytes, feed)))
            return feed + 1;
    }
    return bytes.size();
}

// Hands `take` the working copy a stretch at a time, each starting where a
// line goes on to no other (or at the file's start) and ending just after
// such a line, the last one at the file's end, so that neither the file nor
// its conversion is ever held whole. `take(stretch)` answers whether to go
// on. False when the file cannot be read or a whole read would refuse it
// (not a regular file, too large), or `take` stopped.
template <class Take>
bool ForEachStretchOfFile(const std::string& path, Take&& take)
{
    constexpr std::size_t kBlock = 65536;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Closed however the reading ends, a throwing `take` included.
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<std::uintmax_t>(info.st_size) <= kMaxConfigFileBytes;
    // What was read and not yet handed on: the bytes after the last fresh
    // start, then a block read after them.
    std::string buffer;
    std::size_t held = 0;
    std::size_t bytesRead = 0;
    while (read) {
        if (buffer.size() < held + kBlock)
            buffer.resize(held + kBlock);
        const ssize_t count = ::read(fd, buffer.data() + held, kBlock);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            read = count == 0;
            break;
        }
        bytesRead += static_cast<std::size_t>(count);
        if (bytesRead > kMaxConfigFileBytes) {
            read = false;
            break;
        }
        // The line ends held before this block go on to other lines.
        const std::size_t from = held;
        held += static_cast<std::size_t>(count);
        const std::string_view bytes(buffer.data(), held);
        if (const std::size_t end = LastFreshStart(bytes, from); end > 0) {
            read = take(bytes.substr(0, end));
            held -= end;
            std::memmove(buffer.data(), buffer.data() + end, held);
        }
    }
    return read && (held == 0 || take(std::string_view(buffer.data(), held)));
}

// The lines a model writes, in the order it writes them (LayoutOrder),
// taken one by one: looked at in place, they need no rendering of the file.
class WrittenLines {
public:
    WrittenLines(const std::vector<detail::ModelLine>& lines, const std::vector<int>& order)
        : m_lines(lines), m_order(order)
    {
    }

    // The next line is the text: it is taken. Nothing is taken when the next
    // line is another.
    bool Take(std::string_view text)
    {
        SkipBlankLines();
        if (m_next == m_order.size() || Next() != text)
            return false;
        ++m_next;
        return true;
    }

    bool AtEnd()
    {
        SkipBlankLines();
        return m_next == m_order.size();
    }

    // Some line holds a tab or a CR (inside quotes, where they stay).
    bool HoldBlankedSpace() const
    {
        return std::any_of(m_order.begin(), m_order.end(), [&](int pos) {
            return detail::HoldsBlankedSpace(Text(pos));
        });
    }

private:
    std::string_view Text(int pos) const { return detail::WrittenText(*m_lines[static_cast<std::size_t>(pos)]); }
    std::string_view Next() const { return Text(m_order[m_next]); }

    // A line of blanks is written, and read, as no line.
    void SkipBlankLines()
    {
        while (m_next < m_order.size() && detail::IsBlankLine(Next()))
            ++m_next;
    }

    const std::vector<detail::ModelLine>& m_lines;
    const std::vector<int>& m_order;
    std::size_t m_next = 0;
};

// The working copy holds, line for line, the lines `expected` gives (the
// model's lines as it writes them): read and converted as a whole read
// would, it would give a model that writes the same texts in the same order.
// The file is looked at a stretch at a time; `looked`, when given, gets
// every byte looked at, in order (the whole file when the answer is yes). A
// line that neither continues nor is continued converts to its text after
// its indentation unless it holds a tab or a CR there or ends in CRs
// (detail::EndsAsItStands), so such a line is compared as it stands: the
// usual answer, yes, costs no copy, no conversion and no line object. Any
// other line is converted as a whole read converts it. A file or a line the
// full read refuses counts as different, so that the full read says why.
bool FileHoldsWrittenLines(const std::string& path, WrittenLines& expected, std::string* looked)
{
    // Without a tab or a CR in the written lines, a text found the same as
    // one holds none either.
    const bool blankedWritten = expected.HoldBlankedSpace();
    bool same = true;
    // Whether the file's lines end at line feeds (detail::LineFeedsEndLines):
    // every stretch but the last ends in one, so the first tells.
    bool lineFeeds = false;
    // The size of the file once converted, which a whole read bounds.
    std::size_t convertedSize = 0;
    auto convert = [&](std::string_view bytes) {
        const std::string converted = detail::ConvertText(bytes, lineFeeds);
        convertedSize += converted.size();
        detail::ForEachLogicalLine(converted, [&](std::string_view text, int) {
            same = same && text.size() <= kMaxLineLength && expected.Take(text);
        });
    };
    // Takes the line at the start of `bytes` as it stands when it converts
    // to itself and is the next written line; the size of what it took, line
    // end included, or zero.
    auto takeAsItStands = [&](std::string_view bytes) -> std::size_t {
        const std::size_t feed = bytes.find('\n');
        if (feed == std::string_view::npos)
            return 0;
        const std::string_view text = AfterIndentation(BeforeLineEnd(bytes, feed));
        if (!detail::EndsAsItStands(text) || text.size() > kMaxLineLength ||
            (blankedWritten && detail::HoldsBlankedSpace(text)) ||
            !expected.Take(text))
            return 0;
        convertedSize += text.size() + detail::kCrLf.size();
        return feed + 1;
    };
    bool read = false;
    try {
        read = ForEachStretchOfFile(path, [&](std::string_view bytes) {
            if (looked)
                looked->append(bytes);
            lineFeeds = lineFeeds || detail::LineFeedsEndLines(bytes);
            while (same && !bytes.empty()) {
                std::size_t taken = 0;
                if (bytes.front() == '\n' || bytes.starts_with(detail::kCrLf)) {
                    // An empty line stays one.
                    convertedSize += detail::kCrLf.size();
                    taken = bytes.front() == '\n' ? 1 : 2;
                } else {
                    taken = takeAsItStands(bytes);
                }
                if (taken == 0) {
                    taken = FirstFreshStart(bytes);
                    convert(bytes.substr(0, taken));
                }
                bytes.remove_prefix(taken);
            }
            return same && convertedSize <= kMaxConfigFileBytes;
        });
    } catch (...) {
        return false;
    }
    return read && same && expected.AtEnd();
}

}  // namespace

bool ConfigFile::ReloadLatest()
{
    DeSerialize();
    try {
        if (!detail::FileToRead(m_fileName, ErrConfigRead))
            return true;
    } catch (...) {
        // Lines another program may have written are not known: such a
        // model is never written.
        m_complete = false;
        throw;
    }
    // A DeSerialize that returns leaves the lines as loaded from the
    // snapshot, unless there are none or the server level was renumbered.
    const bool asLoaded = IsAsLoaded();
    // A working copy left in a layout of its own is found so again by each
    // Apply after (an OK with nothing edited does not write it): the same
    // bytes, compared block by block, hold the same lines. So is one holding
    // what these lines write (as the Apply that wrote the snapshot wrote
    // it), which the comparisons below would keep too. Any other byte,
    // whatever the file's size or time stamp, goes on to them.
    if (asLoaded && detail::FileHoldsLayoutFound(*m_loadedFrom, m_fileName))
        return true;
    const std::vector<int> order = detail::LayoutOrder(m_Directives, m_ServerDirective.get());
    ResetFileWriteStatus();
    // The same lines as the model's, in the layout Corvale writes or in one
    // of the file's own (a file read but not written since, with its own
    // line ends, indentation and blank lines): the snapshot stands, and the
    // bytes looked at are the layout found.
    {
        auto looked = std::make_shared<std::string>();
        // Room for the whole file at once: grown as it is read, the bytes
        // would be held twice for a moment.
        std::error_code unknown;
        if (const std::uintmax_t size = std::filesystem::file_size(m_fileName, unknown);
            asLoaded && !unknown && size <= kMaxConfigFileBytes)
            looked->reserve(static_cast<std::size_t>(size));
        WrittenLines expected(m_Directives, order);
        if (FileHoldsWrittenLines(m_fileName, expected, asLoaded ? looked.get() : nullptr)) {
            if (asLoaded)
                detail::KeepLayoutFound(*m_loadedFrom, std::move(looked));
            return true;
        }
    }

    std::string bytes;
    std::string converted;
    try {
        ReadWorkingCopy(bytes, converted);
    } catch (...) {
        // What cannot be read cannot be kept: such a model is never written.
        m_complete = false;
        throw;
    }
    if (bytes == *Rendered(asLoaded))
        return true;
    bytes = std::string();
    std::vector<const Directive*> before;
    before.reserve(order.size());
    for (const int pos : order)
        before.push_back(m_Directives[static_cast<std::size_t>(pos)].get());
    std::vector<detail::ModelLine> lines;
    std::string failure;
    try {
        ParseConverted(converted, lines, failure);
    } catch (...) {
        m_complete = false;
        RaiseConfigFileError(ErrConfigRead, failure.empty() ? kTextConfigRead : failure);
    }
    std::vector<std::string_view> beforeTexts;
    for (const Directive* line : before)
        beforeTexts.push_back(detail::WrittenText(*line));
    std::vector<const Directive*> after;
    std::vector<std::string_view> afterTexts;
    for (const auto& line : lines) {
        after.push_back(line.get());
        afterTexts.push_back(detail::WrittenText(*line));
    }

    std::vector<int> match = UnchangedLines(beforeTexts, afterTexts);
    PairChangedLines(before, after, match);
    // Pages and the tree name lines by number: a line still there keeps its
    // own, and a new one takes a number no line of the snapshot had.
    std::int32_t next = GetNextDirectiveNo();
    std::unordered_map<const Directive*, std::size_t> positionOf;
    std::vector<std::int32_t> numbers;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        positionOf[lines[j].get()] = j;
        numbers.push_back(match[j] >= 0 ? before[static_cast<std::size_t>(match[j])]->DirectiveNo() : next++);
    }
    // The lines stand as a parse of their own, as the shell's reading of the
    // file leaves them: until something is edited, the model writes the
    // working copy as read and a snapshot of these lines.
    auto merged = std::make_shared<detail::ParsedSnapshot>();
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const Directive& line = *lines[j];
        Directive& kept = merged->lines.emplace_back();
        kept.ShareTextOf(line);
        kept.SetDirectiveNo(numbers[j]);
        const Directive* parent = line.ParentDirective();
        const bool top = parent == m_ServerDirective.get();
        const std::size_t parentAt = top ? 0 : positionOf.at(parent);
        merged->parents.push_back(top ? detail::kServerLevelParent : static_cast<int>(parentAt));
        detail::AppendRecord(merged->bytes, numbers[j], top ? ServerLevelNo : numbers[parentAt],
                             detail::WrittenText(line));
    }
    merged->rendered = std::make_shared<const std::string>(std::move(converted));
    ReleaseLines();
    TakeLinesOf(merged);
    m_loadedFrom = std::move(merged);
    m_complete = true;
    return true;
}

}  // namespace corvale
