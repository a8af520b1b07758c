#include "model/ConfigFile.h"

#include "common/FileHelpers.h"
#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
#include "model/ParsedSnapshot.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace corvale {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kFrameLine = "    ";
constexpr const char* kRootText = "<#ENTIRESERVER#>";
constexpr const char* kErrorTagName = "#ERROR#";

bool IsTextLine(const Directive& line)
{
    return line.GetType() == DirTypeComment || line.GetType() == DirTypeDirective;
}

bool IsTagLine(const Directive& line)
{
    return line.GetType() == DirTypeSection;
}

bool IsClosingTag(const Directive& line)
{
    const DirectiveScope* tag = line.ScopeTag();
    return tag && tag->GetSubType() == ScopeCloseTag;
}

// A section line's text for the files is its tag's, which follows edits of
// the tag's parameters.
const std::string& TagText(const Directive& line)
{
    const DirectiveScope* tag = line.ScopeTag();
    return tag ? tag->DirScopeString() : line.DirectiveString();
}

// Tags of other names (Limit, LimitExcept, IfVersion, ...) open no scope in
// the model; their opening and closing lines are plain lines of the
// enclosing scope. True for the closing line of such a tag.
bool ClosesOtherNameTag(const Directive& line)
{
    const DirectiveScope* tag = line.ScopeTag();
    if (!tag || tag->GetType() != ScopeEntireServer)
        return false;
    const std::string& name = tag->GetDirScopeName();
    return !name.empty() && name != kErrorTagName && Trim(tag->DirScopeString()).starts_with("</");
}

bool IsBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view TrimStart(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

// Blanks at the end of a line go, unless they follow a backslash: there
// they keep the line from being read as continued on the next.
std::string_view TrimEnd(std::string_view line)
{
    const std::size_t last = line.find_last_not_of(' ');
    if (last == std::string_view::npos)
        return {};
    return line[last] == '\\' ? line : line.substr(0, last + 1);
}

// A line ending in a backslash is joined with the next one, whose leading
// blanks then separate the two parts. Two backslashes end a value that ends
// in one (a Windows folder), as Apache reads them: no continuation.
bool IsContinued(std::string_view line)
{
    return line.ends_with('\\') && !line.ends_with("\\\\");
}

// Turns line ends into CRLF: a physical line ends at CR, CRLF or LF. A line
// loses its outer blanks, except the leading ones of a continued line and
// the trailing ones after a backslash, and its tabs outside double quotes
// become blanks (a quoted value keeps its tabs; a quote may span a
// continued line). A line of blanks only is left as it is: the writer
// frames sections with such lines, and its own file must convert to itself.
std::string ConvertText(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    bool continued = false;
    bool quoted = false;
    auto addLine = [&](std::string_view line) {
        if (IsBlankLine(line)) {
            out.append(line.size(), ' ');
            out += kCrLf;
            continued = quoted = false;
            return;
        }
        if (!continued) {
            line = TrimStart(line);
            quoted = false;
        }
        line = TrimEnd(line);
        std::size_t from = 0;
        for (std::size_t i = line.find_first_of("\t\"\\"); i != std::string_view::npos;
             i = line.find_first_of("\t\"\\", i + 1)) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else if (line[i] == '\\') {
                // An escaped quote or backslash inside quotes closes nothing.
                if (quoted && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
            } else if (!quoted) {
                out.append(line.substr(from, i - from));
                out += ' ';
                from = i + 1;
            }
        }
        out.append(line.substr(from));
        out += kCrLf;
        continued = IsContinued(line);
    };
    std::size_t start = 0;
    for (std::size_t i = bytes.find_first_of("\r\n"); i != std::string_view::npos;
         i = bytes.find_first_of("\r\n", start)) {
        addLine(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        addLine(bytes.substr(start));
    return out;
}

// Calls `add` with each logical line of converted text (every line ended by
// CRLF), without its outer blanks, empty ones left out: a continued line is
// joined with the next, and an empty line ends the joining.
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
    if (joining)
        endJoin({});
}

// Writes the model in the working copy's layout: every scope's lines in
// list order, which is file order followed by the lines edits added, each
// section in its place. Lines are named by their position in the list. The
// walk keeps its own stack, so deeply nested sections cannot exhaust the
// call stack, and relies on the written marks, so that every line is
// written once whatever the parent links look like.
class LayoutWriter {
public:
    LayoutWriter(const std::vector<detail::ModelLine>& lines, const Directive* root, std::string& out)
        : m_lines(lines), m_root(root), m_out(out)
    {
        IndexChildren();
    }

    void Run()
    {
        std::size_t size = 0;
        for (const auto& line : m_lines)
            size += line->DirectiveString().size() + 2 * (kCrLf.size() + kFrameLine.size());
        m_out.reserve(m_out.size() + size);

        m_stack.clear();
        PushContent(*m_root);
        Drain();
        // Lines no walk from the root reaches (a snapshot's odd links).
        for (std::size_t pos = 0; pos < m_lines.size(); ++pos) {
            if (!m_lines[pos]->IsDeleted() && !m_lines[pos]->WrittenToFile()) {
                m_stack.assign(1, {Step::Line, static_cast<int>(pos)});
                Drain();
            }
        }
    }

private:
    static constexpr int kNone = -1;
    enum class Step { Line, Close };
    struct Task {
        Step step;
        int pos;
    };
    // The live lines whose parent has one number: m_kids[begin, end).
    struct Group {
        std::int32_t parentNo;
        int begin;
        int end;
    };

    void EmitRaw(std::string_view text)
    {
        m_out += text;
        m_out += kCrLf;
    }

    void Emit(Directive& line)
    {
        EmitRaw(IsTagLine(line) ? TagText(line) : line.DirectiveString());
        line.SetWrittenToFile(true);
    }

    // Children are found by their parent's number, as the snapshot links
    // them; within a group they keep list order.
    void IndexChildren()
    {
        std::vector<std::pair<std::int32_t, int>> byParent;
        byParent.reserve(m_lines.size());
        for (std::size_t pos = 0; pos < m_lines.size(); ++pos) {
            const Directive& line = *m_lines[pos];
            if (!line.IsDeleted() && line.ParentDirective())
                byParent.emplace_back(line.ParentDirective()->DirectiveNo(), static_cast<int>(pos));
        }
        std::stable_sort(byParent.begin(), byParent.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        m_kids.reserve(byParent.size());
        for (std::size_t i = 0; i < byParent.size(); ++i) {
            if (i == 0 || byParent[i].first != byParent[i - 1].first)
                m_groups.push_back({byParent[i].first, static_cast<int>(i), static_cast<int>(i)});
            m_kids.push_back(byParent[i].second);
            m_groups.back().end = static_cast<int>(i) + 1;
        }
    }

    const Group* GroupOf(std::int32_t parentNo) const
    {
        const auto it = std::lower_bound(m_groups.begin(), m_groups.end(), parentNo,
                                         [](const Group& group, std::int32_t no) { return group.parentNo < no; });
        return it != m_groups.end() && it->parentNo == parentNo ? &*it : nullptr;
    }

    // Schedules a scope's lines in list order. A section's closing tag
    // comes last, so lines added to the section go before it; the last one
    // found wins.
    void PushContent(const Directive& scope)
    {
        const Group* group = GroupOf(scope.DirectiveNo());
        if (!group)
            return;
        m_steps.clear();
        int closing = kNone;
        for (int k = group->begin; k < group->end; ++k) {
            const int kid = m_kids[k];
            if (&scope != m_root && IsClosingTag(*m_lines[static_cast<std::size_t>(kid)]))
                closing = kid;
            else
                m_steps.push_back({Step::Line, kid});
        }
        if (closing != kNone)
            m_steps.push_back({Step::Close, closing});
        m_stack.insert(m_stack.end(), m_steps.rbegin(), m_steps.rend());
    }

    // Writes what the stack holds: a line, or a section with everything it
    // holds, framed by lines of four blanks.
    void Drain()
    {
        while (!m_stack.empty()) {
            const Task task = m_stack.back();
            m_stack.pop_back();
            Directive& line = *m_lines[static_cast<std::size_t>(task.pos)];
            if (line.IsDeleted() || line.WrittenToFile())
                continue;
            if (task.step == Step::Close || ClosesOtherNameTag(line)) {
                Emit(line);
                EmitRaw(kFrameLine);
            } else if (IsTextLine(line)) {
                Emit(line);
            } else if (IsTagLine(line)) {
                EmitRaw(kFrameLine);
                Emit(line);
                PushContent(line);
            }
        }
    }

    const std::vector<detail::ModelLine>& m_lines;
    const Directive* m_root;
    std::string& m_out;
    std::vector<int> m_kids;
    std::vector<Group> m_groups;
    // Work lists of the walk, kept to spare allocations.
    std::vector<Task> m_stack;
    std::vector<Task> m_steps;
};

}  // namespace

ConfigFile::ConfigFile() : m_ServerDirective(std::make_unique<Directive>())
{
    m_ServerDirective->SetDirectiveString(kRootText);
    m_ServerDirective->SetDirectiveNo(ServerLevelNo);
    m_ServerDirective->SetParentDirective(nullptr);
}

ConfigFile::~ConfigFile() = default;

void ConfigFile::SetFileName(const std::string& path)
{
    m_fileName = path;
    m_serializeFile = ProgramPath(ServerNameFromConfigPath(path) + "/WorkArea/Serialize.srl");
}

std::int16_t ConfigFile::GetDirectiveCount() const
{
    return static_cast<std::int16_t>(m_Directives.size());
}

Directive* ConfigFile::GetDirective(std::int16_t index) const
{
    if (index < 1 || static_cast<std::size_t>(index) > m_Directives.size())
        return nullptr;
    Directive* line = m_Directives[static_cast<std::size_t>(index) - 1].get();
    return line->IsDeleted() ? nullptr : line;
}

bool ConfigFile::ConvertFile()
{
    if (!FileExists(m_fileName))
        return false;
    try {
        std::string bytes;
        std::string converted;
        std::string refusal;
        if (!ReadConverted(bytes, converted, refusal) || !StoreConverted(bytes, converted))
            RaiseConfigFileError(ErrConfigConvert, kTextConfigConvert);
    } catch (...) {
        RaiseConfigFileError(ErrConfigConvert, kTextConfigConvert);
    }
    return true;
}

bool ConfigFile::ReadConverted(std::string& bytes, std::string& converted, std::string& refusal) const
{
    const ReadOutcome outcome = ReadRegularFile(m_fileName, bytes, kMaxConfigFileBytes);
    if (outcome != ReadOutcome::Read) {
        refusal = ReadRefusalText(outcome, m_fileName);
        return false;
    }
    converted = ConvertText(bytes);
    return true;
}

bool ConfigFile::StoreConverted(const std::string& bytes, const std::string& converted) const
{
    // A file already in shape is left alone: same bytes, no rewrite.
    return converted == bytes || WriteFileAtomic(m_fileName, converted);
}

std::vector<std::string> ReadLogicalLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    ForEachLogicalLine(ConvertText(bytes), [&](std::string_view text, int) { lines.emplace_back(text); });
    return lines;
}

bool ConfigFile::ReadFile()
{
    m_linesRead = 0;
    m_loadedFrom.reset();
    if (!FileExists(m_fileName))
        return false;
    std::string bytes;
    std::string converted;
    // The text of a failure that says more than the generic one.
    std::string failure;
    bool read = false;
    try {
        read = ReadConverted(bytes, converted, failure);
    } catch (...) {
    }
    if (!read)
        RaiseConfigFileError(ErrConfigRead, failure.empty() ? kTextConfigRead : failure);

    // The lines are parsed into a list of their own, and the converted file
    // stored only once they all parsed: a failed read changes no file. A
    // failed parse leaves the model incomplete with the lines read so far; a
    // failed store keeps the previous lines.
    std::vector<detail::ModelLine> lines;
    try {
        // Every line ends with CRLF by now: this bounds the count.
        lines.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::count(converted.begin(), converted.end(), '\n')),
                                            static_cast<std::size_t>(kMaxModelLines)));
        Directive* scope = m_ServerDirective.get();
        ForEachLogicalLine(converted, [&](std::string_view text, int firstLine) {
            if (m_linesRead == kMaxModelLines) {
                failure = TooManyLinesText(m_fileName);
                RaiseConfigFileError(ErrConfigRead, failure);
            }
            if (text.size() > kMaxLineLength) {
                failure = LineTooLongText(firstLine);
                RaiseConfigFileError(ErrConfigRead, failure);
            }
            ++m_linesRead;
            detail::ModelLine line(new Directive);
            line->SetDirectiveString(std::string(text));
            line->SetDirectiveNo(m_linesRead);
            line->SetParentDirective(scope);
            if (const DirectiveScope* tag = line->ScopeTag()) {
                if (tag->GetSubType() == ScopeOpenTag)
                    scope = line.get();
                else if (tag->GetSubType() == ScopeCloseTag && scope != m_ServerDirective.get())
                    scope = scope->ParentDirective() ? scope->ParentDirective() : m_ServerDirective.get();
            }
            lines.push_back(std::move(line));
        });
    } catch (...) {
        m_Directives = std::move(lines);
        m_blocks.clear();
        m_complete = false;
        RaiseConfigFileError(ErrConfigRead, failure.empty() ? kTextConfigRead : failure);
    }

    try {
        if (!StoreConverted(bytes, converted))
            RaiseConfigFileError(ErrConfigRead, kTextConfigRead);
    } catch (...) {
        RaiseConfigFileError(ErrConfigRead, kTextConfigRead);
    }
    m_Directives = std::move(lines);
    m_blocks.clear();
    m_complete = true;
    return true;
}

void ConfigFile::ResetFileWriteStatus()
{
    for (const auto& line : m_Directives) {
        if (!line->IsDeleted())
            line->SetWrittenToFile(false);
    }
}

void ConfigFile::WriteDirectives(std::string& out)
{
    LayoutWriter writer(m_Directives, m_ServerDirective.get(), out);
    writer.Run();
}

bool ConfigFile::WriteFile()
{
    if (!m_complete)
        RaiseConfigFileError(ErrConfigFileIo, kTextConfigWrite);
    // Lines as loaded write what the first such model wrote: each page of a
    // sheet confirmed with nothing edited compares, and lays out nothing.
    const bool asLoaded = IsAsLoaded();
    std::shared_ptr<const std::string> out;
    if (asLoaded) {
        const std::lock_guard lock(m_loadedFrom->renderedMutex);
        out = m_loadedFrom->rendered;
    }
    if (!out) {
        auto written = std::make_shared<std::string>();
        try {
            WriteDirectives(*written);
        } catch (...) {
            ResetFileWriteStatus();
            RaiseConfigFileError(ErrConfigFileIo, kTextConfigWrite);
        }
        ResetFileWriteStatus();
        out = std::move(written);
        if (asLoaded) {
            const std::lock_guard lock(m_loadedFrom->renderedMutex);
            m_loadedFrom->rendered = out;
        }
    }
    if (!detail::StoreFile(m_fileName, *out))
        RaiseConfigFileError(ErrConfigFileIo, kTextConfigWrite);
    return true;
}

}  // namespace corvale
