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
#include <deque>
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
    const bool closing = tag && Trim(tag->DirScopeString()).starts_with("</");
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

// Where a block of the working copy may end so that converting it alone
// gives what converting it with the rest would: after a line end that ends
// a line going on to no other (its last character no blank and no
// backslash, or an empty line). Zero when there is no such place.
std::size_t FreshStartIn(std::string_view bytes)
{
    for (std::size_t end = bytes.rfind('\n'); end != std::string_view::npos && end > 0;
         end = bytes.rfind('\n', end - 1)) {
        std::size_t last = end;
        if (bytes[last - 1] == '\r')
            --last;
        const char c = last > 0 ? bytes[last - 1] : '\n';
        if (c != '\\' && c != ' ' && c != '\t')
            return end + 1;
    }
    return 0;
}

// Calls `add` with each logical line of the working copy, converted as a
// whole read converts it, reading and converting a block at a time so that
// neither the file nor its conversion is ever held whole. False, with lines
// perhaps given, when the file cannot be read or a whole read would refuse
// it (not a regular file, too large before or after the conversion).
template <class AddLine>
bool ForEachLineOfFile(const std::string& path, AddLine&& add)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<std::uintmax_t>(info.st_size) <= kMaxConfigFileBytes;
    std::string pending;
    std::size_t bytesRead = 0;
    std::size_t convertedSize = 0;
    auto convert = [&](std::string_view bytes) {
        const std::string converted = detail::ConvertText(bytes);
        convertedSize += converted.size();
        if (convertedSize > kMaxConfigFileBytes)
            return false;
        detail::ForEachLogicalLine(converted, add);
        return true;
    };
    char block[65536];
    while (read) {
        const ssize_t count = ::read(fd, block, sizeof block);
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
        pending.append(block, static_cast<std::size_t>(count));
        if (const std::size_t end = FreshStartIn(pending); end > 0) {
            read = convert(std::string_view(pending).substr(0, end));
            pending.erase(0, end);
        }
    }
    ::close(fd);
    return read && (pending.empty() || convert(pending));
}

// The working copy holds the texts of these lines, line for line, as a model
// read from it would write them. The file is read a block and each line
// looked at on its own, so that the usual answer, yes, costs no copy and no
// model of the whole file. A file or a line the full read refuses counts as
// different, so that the full read says why.
bool FileHoldsLines(const std::string& path, const std::vector<const Directive*>& lines)
{
    std::size_t next = 0;
    bool same = true;
    bool read = false;
    try {
        read = ForEachLineOfFile(path, [&](std::string_view text, int) {
            if (!same)
                return;
            if (next == lines.size() || text.size() > kMaxLineLength) {
                same = false;
                return;
            }
            Directive line;
            line.SetDirectiveString(std::string(text));
            same = detail::WrittenText(line) == detail::WrittenText(*lines[next++]);
        });
    } catch (...) {
        return false;
    }
    return read && same && next == lines.size();
}

}  // namespace

bool ConfigFile::ReloadLatest()
{
    DeSerialize();
    if (!FileExists(m_fileName))
        return true;
    // A DeSerialize that returns leaves the lines as loaded from the
    // snapshot: IsAsLoaded would say so unless there are none or the server
    // level was renumbered, and looking at every line again is what it costs.
    const bool asLoaded = !m_Directives.empty() && m_ServerDirective->DirectiveNo() == ServerLevelNo;
    const std::shared_ptr<const std::string> rendered = Rendered(asLoaded);
    // Corvale wrote the working copy from this snapshot: the file, compared
    // block by block, holds exactly what the snapshot renders, so it needs
    // neither a copy read nor a conversion. Any other byte, whatever the
    // file's size or time stamp, goes on to the full comparison below.
    if (rendered->size() <= kMaxConfigFileBytes && detail::FileHolds(m_fileName, *rendered))
        return true;
    std::vector<const Directive*> before;
    {
        const std::vector<int> order = detail::LayoutOrder(m_Directives, m_ServerDirective.get());
        ResetFileWriteStatus();
        before.reserve(order.size());
        for (const int pos : order)
            before.push_back(m_Directives[static_cast<std::size_t>(pos)].get());
    }
    // The same lines as the snapshot's (a file read but not written since,
    // with its own blank lines): the snapshot stands.
    if (FileHoldsLines(m_fileName, before))
        return true;

    std::string bytes;
    std::string converted;
    try {
        ReadWorkingCopy(bytes, converted);
    } catch (...) {
        // What cannot be read cannot be kept: such a model is never written.
        m_complete = false;
        throw;
    }
    if (bytes == *rendered)
        return true;
    bytes = std::string();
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
    m_Directives.clear();
    m_blocks.clear();
    TakeLinesOf(merged);
    m_loadedFrom = std::move(merged);
    m_complete = true;
    return true;
}

}  // namespace corvale
