#include "model/ConfigFile.h"

#include "common/FileHelpers.h"
#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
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
    const DirectiveScop* tag = line.GetCurrentScopeDirective();
    return tag && tag->GetSubType() == ScopeCloseTag;
}

// A section line's text for the files is its tag's, which follows edits of
// the tag's parameters.
const std::string& TagText(const Directive& line)
{
    const DirectiveScop* tag = line.GetCurrentScopeDirective();
    return tag ? tag->DirScopeString() : line.DirectiveString();
}

// Tags of other names (Limit, LimitExcept, IfVersion, ...) open no scope in
// the model; their opening and closing lines are plain lines of the
// enclosing scope. Tells such a tag's name and whether it opens or closes.
bool OtherNameTag(const Directive& line, bool& closing, std::string& upperName)
{
    const DirectiveScop* tag = line.GetCurrentScopeDirective();
    if (!tag || tag->GetType() != ScopeEntireServer)
        return false;
    const std::string& name = tag->GetDirScopeName();
    if (name.empty() || name == kErrorTagName)
        return false;
    const std::string text = Trim(tag->DirScopeString());
    closing = text.starts_with("</");
    if (!closing && !text.starts_with("<"))
        return false;
    upperName = ToUpper(name);
    return true;
}

// Turns line ends into CRLF: a physical line ends at CR or CRLF (a lone LF
// is part of the line and becomes a line end of its own afterwards); each
// line loses its outer blanks and its tabs become blanks.
std::string NormaliseLineEnds(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    auto addLine = [&](std::string_view raw) {
        const std::string_view line = detail::TrimView(raw);
        std::size_t from = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '\t' && line[i] != '\n')
                continue;
            out.append(line.substr(from, i - from));
            out += line[i] == '\t' ? std::string_view(" ") : kCrLf;
            from = i + 1;
        }
        out.append(line.substr(from));
        out += kCrLf;
    };
    std::size_t start = 0;
    for (std::size_t i = bytes.find('\r'); i != std::string_view::npos; i = bytes.find('\r', start)) {
        addLine(bytes.substr(start, i - start));
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        addLine(bytes.substr(start));
    return out;
}

// Writes the model in the working copy's layout. Lines are named by their
// position in the list. The walk keeps its own stack, so deeply nested
// sections cannot exhaust the call stack, and relies on the written marks,
// so that every line is written once whatever the parent links look like.
class LayoutWriter {
public:
    LayoutWriter(const std::vector<std::unique_ptr<Directive>>& lines, const Directive* root, std::string& out)
        : m_lines(lines), m_root(root), m_out(out), m_enclosing(lines.size(), kNone),
          m_blockSpan(lines.size(), {kNone, kNone})
    {
        IndexChildren();
        for (const Group& group : m_groups)
            FindBlocks(group);
    }

    void Run()
    {
        std::size_t size = 0;
        for (const auto& line : m_lines)
            size += line->DirectiveString().size() + 2 * (kCrLf.size() + kFrameLine.size());
        m_out.reserve(m_out.size() + size);

        // Server-level comments and directives first, except those that
        // stand between an other-name tag pair: they go with their pair.
        for (std::size_t pos = 0; pos < m_lines.size(); ++pos) {
            Directive& line = *m_lines[pos];
            if (!line.IsDeleted() && IsTextLine(line) && line.ParentDirective() == m_root && m_enclosing[pos] == kNone)
                Emit(line);
        }
        for (std::size_t pos = 0; pos < m_lines.size(); ++pos) {
            if (!m_lines[pos]->IsDeleted() && !m_lines[pos]->WrittenToFile())
                WriteDirectiveAndSub(static_cast<int>(pos));
        }
    }

private:
    static constexpr int kNone = -1;
    enum class Step { Sub, Close };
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

    // Pairs the other-name tags among one scope's lines. A pair never spans
    // a section's closing tag; an opening tag without its closing one stays
    // a lone tag, so lines added to the scope later are never drawn into it.
    void FindBlocks(const Group& group)
    {
        struct Open {
            int at;
            std::string name;
        };
        std::vector<Open> open;
        bool any = false;
        for (int k = group.begin; k < group.end; ++k) {
            const Directive& line = *m_lines[static_cast<std::size_t>(m_kids[k])];
            if (!IsTagLine(line))
                continue;
            if (IsClosingTag(line)) {
                open.clear();
                continue;
            }
            bool closing = false;
            std::string name;
            if (!OtherNameTag(line, closing, name))
                continue;
            if (!closing) {
                open.push_back({k, std::move(name)});
                continue;
            }
            for (std::size_t p = open.size(); p-- > 0;) {
                if (open[p].name == name) {
                    m_blockSpan[static_cast<std::size_t>(m_kids[open[p].at])] = {open[p].at, k};
                    open.resize(p);
                    any = true;
                    break;
                }
            }
        }
        if (!any)
            return;

        // Pairs nest properly; record for each line the innermost pair that
        // holds it.
        std::vector<std::pair<int, int>> active;
        for (int k = group.begin; k < group.end; ++k) {
            while (!active.empty() && active.back().second < k)
                active.pop_back();
            const auto pos = static_cast<std::size_t>(m_kids[k]);
            if (!active.empty())
                m_enclosing[pos] = m_kids[active.back().first];
            if (m_blockSpan[pos].first != kNone)
                active.push_back(m_blockSpan[pos]);
        }
    }

    // One line, or one section (or other-name pair) with everything it holds.
    void WriteDirectiveAndSub(int start)
    {
        std::vector<Task>& stack = m_stack;
        std::vector<Task>& steps = m_steps;
        stack.assign(1, {Step::Sub, start});
        while (!stack.empty()) {
            const Task task = stack.back();
            stack.pop_back();
            const auto pos = static_cast<std::size_t>(task.pos);
            Directive& line = *m_lines[pos];
            if (line.IsDeleted() || line.WrittenToFile())
                continue;
            if (task.step == Step::Close) {
                Emit(line);
                EmitRaw(kFrameLine);
                continue;
            }
            if (IsTextLine(line)) {
                Emit(line);
                continue;
            }
            if (!IsTagLine(line))
                continue;

            EmitRaw(kFrameLine);
            Emit(line);
            steps.clear();
            const auto [blockOpen, blockClose] = m_blockSpan[pos];
            // The lines between an other-name pair keep their order.
            for (int k = blockOpen + 1; blockOpen != kNone && k < blockClose; ++k) {
                if (m_enclosing[static_cast<std::size_t>(m_kids[k])] == task.pos)
                    steps.push_back({Step::Sub, m_kids[k]});
            }
            int closing = kNone;
            if (const Group* group = GroupOf(line.DirectiveNo())) {
                for (int k = group->begin; k < group->end; ++k) {
                    const int kid = m_kids[k];
                    if (IsTextLine(*m_lines[static_cast<std::size_t>(kid)]) &&
                        m_enclosing[static_cast<std::size_t>(kid)] == kNone)
                        steps.push_back({Step::Sub, kid});
                }
                for (int k = group->begin; k < group->end; ++k) {
                    const int kid = m_kids[k];
                    const Directive& kidLine = *m_lines[static_cast<std::size_t>(kid)];
                    if (!IsTagLine(kidLine) || kidLine.WrittenToFile())
                        continue;
                    if (IsClosingTag(kidLine))
                        closing = kid;  // the last one found wins
                    else
                        steps.push_back({Step::Sub, kid});
                }
            }
            if (closing != kNone)
                steps.push_back({Step::Close, closing});
            if (blockOpen != kNone)
                steps.push_back({Step::Close, m_kids[blockClose]});
            stack.insert(stack.end(), steps.rbegin(), steps.rend());
        }
    }

    const std::vector<std::unique_ptr<Directive>>& m_lines;
    const Directive* m_root;
    std::string& m_out;
    std::vector<int> m_kids;
    std::vector<Group> m_groups;
    // Per position: the innermost other-name pair's opening line holding the
    // line, and for an opening line the indexes in m_kids of its pair.
    std::vector<int> m_enclosing;
    std::vector<std::pair<int, int>> m_blockSpan;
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

void ConfigFile::SetFileName(const std::string& vNewValue)
{
    m_sFileName = vNewValue;
    m_sSerializeFile = ProgramPath(ServerNameFromConfigPath(vNewValue) + "/WorkArea/Serialize.srl");
}

std::int16_t ConfigFile::GetDirectiveCount() const
{
    return static_cast<std::int16_t>(m_Directives.size());
}

Directive* ConfigFile::GetDirective(std::int16_t nIndx) const
{
    if (nIndx < 1 || static_cast<std::size_t>(nIndx) > m_Directives.size())
        return nullptr;
    Directive* line = m_Directives[static_cast<std::size_t>(nIndx) - 1].get();
    return line->IsDeleted() ? nullptr : line;
}

bool ConfigFile::ConvertFile()
{
    std::string converted;
    return ConvertFileInto(converted);
}

bool ConfigFile::ConvertFileInto(std::string& converted)
{
    if (!FileExists(m_sFileName))
        return false;
    try {
        std::string bytes;
        if (!ReadWholeFile(m_sFileName, bytes))
            RaiseConfigFileError(ErrConfigConvert, kTextConfigConvert);
        converted = NormaliseLineEnds(bytes);
        // A file already in shape is left alone: same bytes, no rewrite.
        if (converted != bytes && !WriteFileAtomic(m_sFileName, converted))
            RaiseConfigFileError(ErrConfigConvert, kTextConfigConvert);
    } catch (...) {
        RaiseConfigFileError(ErrConfigConvert, kTextConfigConvert);
    }
    return true;
}

bool ConfigFile::ReadFile()
{
    m_nLinesRead = 0;
    if (!FileExists(m_sFileName))
        return false;
    // The lines are parsed from the bytes just written back to disk.
    std::string bytes;
    try {
        if (!ConvertFileInto(bytes))
            RaiseConfigFileError(ErrConfigRead, kTextConfigRead);
    } catch (...) {
        RaiseConfigFileError(ErrConfigRead, kTextConfigRead);
    }

    // From here on the old lines are gone: only a full read makes the model
    // whole again.
    m_Directives.clear();
    m_bComplete = false;
    try {
        // Every logical line ends with CRLF by now: this bounds the count.
        m_Directives.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')),
                                                   static_cast<std::size_t>(kMaxModelLines)));
        Directive* scope = m_ServerDirective.get();
        std::string pending;
        auto addLogicalLine = [&]() {
            if (m_nLinesRead == kMaxModelLines)
                RaiseConfigFileError(ErrConfigRead, kTextConfigRead);
            ++m_nLinesRead;
            auto line = std::make_unique<Directive>();
            line->SetDirectiveString(pending);
            line->SetDirectiveNo(m_nLinesRead);
            line->SetParentDirective(scope);
            if (const DirectiveScop* tag = line->GetCurrentScopeDirective()) {
                if (tag->GetSubType() == ScopeOpenTag)
                    scope = line.get();
                else if (tag->GetSubType() == ScopeCloseTag && scope != m_ServerDirective.get())
                    scope = scope->ParentDirective() ? scope->ParentDirective() : m_ServerDirective.get();
            }
            m_Directives.push_back(std::move(line));
            pending.clear();
        };

        const std::string_view text(bytes);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(kCrLf, start);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view line = detail::TrimView(text.substr(start, end - start));
            start = end + kCrLf.size();
            // An empty line, even inside a continuation, is no line.
            if (line.empty())
                continue;
            if (line.back() == '\\') {
                pending.append(line.substr(0, line.size() - 1));
                continue;
            }
            pending += line;
            addLogicalLine();
        }
        if (!pending.empty())
            addLogicalLine();
    } catch (...) {
        RaiseConfigFileError(ErrConfigRead, kTextConfigRead);
    }
    m_bComplete = true;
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
    if (!m_bComplete)
        RaiseConfigFileError(ErrConfigFileIo, kTextConfigWrite);
    std::string out;
    try {
        WriteDirectives(out);
    } catch (...) {
        ResetFileWriteStatus();
        RaiseConfigFileError(ErrConfigFileIo, kTextConfigWrite);
    }
    ResetFileWriteStatus();
    if (!WriteFileAtomic(m_sFileName, out))
        RaiseConfigFileError(ErrConfigFileIo, kTextConfigWrite);
    return true;
}

}  // namespace corvale
