#include "model/LayoutWriter.h"

#include "model/ConfigText.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace corvale::detail {

namespace {

constexpr std::string_view kFrameLine = "    ";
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

// Tags of other names (Limit, LimitExcept, IfVersion, ...) open no scope in
// the model; their opening and closing lines are plain lines of the
// enclosing scope. True for the closing line of such a tag.
bool ClosesOtherNameTag(const Directive& line)
{
    const DirectiveScope* tag = line.ScopeTag();
    if (!tag || tag->GetType() != ScopeEntireServer)
        return false;
    const std::string& name = tag->GetDirScopeName();
    return !name.empty() && name != kErrorTagName && tag->IsClosing();
}

// Writes the model in the working copy's layout: every scope's lines in
// list order, which is file order followed by the lines edits added, each
// section in its place, and the line Apache never reads, if any, last.
// Lines are named by their position in the list. The walk keeps its own
// stack, so deeply nested sections cannot exhaust the call stack, and
// relies on the written marks, so that every line is written once whatever
// the parent links look like.
class LayoutWriter {
public:
    // Writes to `out`, and takes the order written in `order`; either may
    // be null.
    LayoutWriter(const std::vector<ModelLine>& lines, const Directive* root, std::string* out, std::vector<int>* order)
        : m_lines(lines), m_root(root), m_out(out), m_order(order)
    {
        IndexChildren();
    }

    void Run()
    {
        if (m_out) {
            std::size_t size = 0;
            for (const auto& line : m_lines)
                size += line->DirectiveString().size() + 2 * (kCrLf.size() + kFrameLine.size());
            m_out->reserve(m_out->size() + size);
        }
        if (m_order)
            m_order->reserve(m_order->size() + m_lines.size());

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
        // A line Apache never reads stays so only last: it would join the
        // line after it.
        for (std::size_t pos = 0; pos < m_lines.size(); ++pos) {
            Directive& line = *m_lines[pos];
            if (!line.IsDeleted() && !line.WrittenToFile() && line.GetType() == DirTypeUnread)
                Emit(line, static_cast<int>(pos));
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
        if (!m_out)
            return;
        *m_out += text;
        *m_out += kCrLf;
    }

    void Emit(Directive& line, int pos)
    {
        EmitRaw(WrittenText(line));
        line.SetWrittenToFile(true);
        if (m_order)
            m_order->push_back(pos);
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
                Emit(line, task.pos);
                EmitRaw(kFrameLine);
            } else if (IsTextLine(line)) {
                Emit(line, task.pos);
            } else if (IsTagLine(line)) {
                EmitRaw(kFrameLine);
                Emit(line, task.pos);
                PushContent(line);
            }
        }
    }

    const std::vector<ModelLine>& m_lines;
    const Directive* m_root;
    std::string* m_out;
    std::vector<int>* m_order;
    std::vector<int> m_kids;
    std::vector<Group> m_groups;
    // Work lists of the walk, kept to spare allocations.
    std::vector<Task> m_stack;
    std::vector<Task> m_steps;
};

}  // namespace

const std::string& WrittenText(const Directive& line)
{
    // A section line's text is its tag's, which follows edits of the tag's
    // parameters.
    const DirectiveScope* tag = line.ScopeTag();
    return tag ? tag->DirScopeString() : line.DirectiveString();
}

void WriteLayout(const std::vector<ModelLine>& lines, const Directive* root, std::string& out)
{
    LayoutWriter writer(lines, root, &out, nullptr);
    writer.Run();
}

std::vector<int> LayoutOrder(const std::vector<ModelLine>& lines, const Directive* root)
{
    std::vector<int> order;
    LayoutWriter writer(lines, root, nullptr, &order);
    writer.Run();
    return order;
}

}  // namespace corvale::detail
