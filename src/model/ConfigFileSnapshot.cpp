#include "model/ConfigFile.h"

#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
#include "model/ParsedSnapshot.h"
#include "model/SnapshotRecords.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace corvale {

namespace {

// Lines of a reload allocated at once.
constexpr std::size_t kBlockLines = 256;

}  // namespace

bool ConfigFile::IsAsLoaded() const
{
    if (!m_loadedFrom || !m_complete || m_ServerDirective->DirectiveNo() != ServerLevelNo)
        return false;
    const auto& loaded = m_loadedFrom->lines;
    // A file of no lines (empty, or blank lines only) is as loaded too: a
    // write would empty it.
    if (loaded.size() != m_Directives.size())
        return false;
    // Only a line in a block can be as loaded, and no such line anywhere was
    // edited since these were last found so.
    const std::uint64_t edits = Directive::BlockLineEdits();
    if (m_asLoadedAtEdit == edits)
        return true;
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const Directive& line = *m_Directives[i];
        const int parent = m_loadedFrom->parents[i];
        const Directive* expected = parent == detail::kServerLevelParent
                                        ? m_ServerDirective.get()
                                        : m_Directives[static_cast<std::size_t>(parent)].get();
        if (line.IsDeleted() || !line.SharesTextWith(loaded[i]) || line.DirectiveNo() != loaded[i].DirectiveNo() ||
            line.ParentDirective() != expected)
            return false;
    }
    m_asLoadedAtEdit = edits;
    return true;
}

ConfigFile::EditedLines ConfigFile::LinesEditedSinceLoad() const
{
    EditedLines lines;
    const std::deque<Directive>* loaded = m_loadedFrom ? &m_loadedFrom->lines : nullptr;
    // No line in a block anywhere was edited since these were found as
    // loaded, and none was added: nothing was written.
    if (loaded && loaded->size() == m_Directives.size() && m_asLoadedAtEdit == Directive::BlockLineEdits())
        return lines;
    // The section a line of the parse stood in: the line in a block at its
    // parent's place, which a reload made of that parse line.
    const auto sectionAsLoaded = [&](std::size_t at) -> const Directive* {
        const int parent = m_loadedFrom->parents[at];
        if (parent == detail::kServerLevelParent)
            return m_ServerDirective.get();
        const auto place = static_cast<std::size_t>(parent);
        return &m_blocks[place / kBlockLines][place % kBlockLines];
    };
    auto was = loaded ? loaded->begin() : std::deque<Directive>::const_iterator();
    std::size_t at = 0;
    for (const auto& entry : m_Directives) {
        const Directive* line = entry.get();
        // The lines in blocks are the parse's, in its order; any other line
        // was added since.
        if (line->InBlock() && loaded && was != loaded->end()) {
            const Directive& before = *was++;
            const Directive* section = sectionAsLoaded(at++);
            if (line->IsDeleted()) {
                lines.replaced.push_back({&before, section});
            } else if (!line->SharesTextWith(before) || line->ParentDirective() != section) {
                // A text edited, or moved to another section: either is
                // judged where it stands now.
                lines.written.push_back(line);
                lines.replaced.push_back({&before, section});
            }
        } else if (!line->IsDeleted()) {
            lines.written.push_back(line);
        }
    }
    return lines;
}

bool ConfigFile::Serialize()
{
    return Serialize(nullptr);
}

bool ConfigFile::Serialize(std::shared_ptr<const std::string> workingCopy)
{
    if (!m_complete)
        detail::RaiseSnapshot(kTextSerialize);
    // Lines as loaded give back the snapshot they came from, byte for byte.
    if (IsAsLoaded()) {
        detail::ForgetParseOtherThan(m_serializeFile, m_loadedFrom.get());
        if (!detail::StoreFile(m_serializeFile, m_loadedFrom->bytes))
            detail::RaiseSnapshot(kTextSerialize);
        return true;
    }
    StoreSnapshot(MakeSnapshot(), std::move(workingCopy));
    return true;
}

ConfigFile::SnapshotMade ConfigFile::MakeSnapshot() const
{
    SnapshotMade made;
    std::string& out = made.records;
    std::vector<const Directive*>& unedited = made.unedited;
    // For each record, the line of the parse the lines were loaded from that
    // the record's line still shares its text with (edited or added: none).
    // The models that load the snapshot next take apart only the others.
    try {
        auto loaded = m_loadedFrom ? m_loadedFrom->lines.begin() : std::deque<Directive>::const_iterator();
        for (const auto& entry : m_Directives) {
            // The lines in blocks are the parse's, in its order.
            const Directive* was = nullptr;
            if (entry->InBlock() && m_loadedFrom && loaded != m_loadedFrom->lines.end()) {
                was = entry->SharesTextWith(*loaded) ? &*loaded : nullptr;
                ++loaded;
            }
            const Directive* line = entry.get();
            if (line->IsDeleted())
                continue;
            std::string_view text;
            if (line->GetType() == DirTypeComment || line->GetType() == DirTypeDirective ||
                line->GetType() == DirTypeUnread) {
                text = line->DirectiveString();
            } else if (line->GetType() == DirTypeSection) {
                const DirectiveScope* tag = line->ScopeTag();
                text = tag ? tag->DirScopeString() : line->DirectiveString();
            }
            if (text.empty())
                continue;
            // A record that cannot hold the whole text would lose data.
            if (!line->ParentDirective() || text.size() > std::numeric_limits<std::uint16_t>::max())
                detail::RaiseSnapshot(kTextSerialize);
            detail::AppendRecord(out, line->DirectiveNo(), line->ParentDirective()->DirectiveNo(), text);
            unedited.push_back(was);
        }
    } catch (...) {
        detail::RaiseSnapshot(kTextSerialize);
    }
    return made;
}

void ConfigFile::StoreSnapshot(SnapshotMade made, std::shared_ptr<const std::string> workingCopy)
{
    detail::ForgetParseOtherThan(m_serializeFile, nullptr);
    if (!detail::StoreFile(m_serializeFile, made.records))
        detail::RaiseSnapshot(kTextSerialize);
    RememberSnapshot(std::move(made), std::move(workingCopy));
}

void ConfigFile::RememberSnapshot(SnapshotMade made, std::shared_ptr<const std::string> workingCopy)
{
    // Parsed as a model loading it would parse it, so the next ones take
    // its lines. An empty one is left to be read: whether it loads depends
    // on the working copy beside it.
    try {
        if (!made.unedited.empty()) {
            auto parsed = detail::ParseSnapshot(std::move(made.records), made.unedited);
            // Not shared yet: no lock needed.
            parsed->rendered = std::move(workingCopy);
            detail::RememberParse(m_serializeFile, std::move(parsed));
        }
    } catch (...) {
    }
}

void ConfigFile::TakeLinesOf(const std::shared_ptr<const detail::ParsedSnapshot>& parsed)
{
    m_asLoadedAtEdit.reset();
    // Every page of a sheet takes every line as it opens: walked in order,
    // block by block, not looked up by position in the parse's deque.
    const std::size_t count = parsed->lines.size();
    const std::shared_ptr<const void> keeper = parsed;
    m_Directives.reserve(count);
    auto loaded = parsed->lines.begin();
    for (std::size_t first = 0; first < count; first += kBlockLines) {
        const std::size_t size = std::min(kBlockLines, count - first);
        Directive* block = m_blocks.emplace_back(new Directive[size]).get();
        for (Directive* line = block; line != block + size; ++line, ++loaded) {
            line->ShareTextOf(*loaded, keeper);
            line->SetDirectiveNo(loaded->DirectiveNo());
            m_Directives.emplace_back(line);
        }
    }
    Directive* const root = m_ServerDirective.get();
    for (std::size_t i = 0; i < count; ++i) {
        const int parent = parsed->parents[i];
        Directive& line = *m_Directives[i];
        line.SetParentDirective(parent == detail::kServerLevelParent
                                    ? root
                                    : m_Directives[static_cast<std::size_t>(parent)].get());
        // Set last: making the line is no edit of a loaded line.
        line.SetInBlock();
    }
    // The lines are those of the parse, as IsAsLoaded would find them.
    m_asLoadedAtEdit = Directive::BlockLineEdits();
}

bool ConfigFile::DeSerialize()
{
    std::shared_ptr<const detail::ParsedSnapshot> parsed = detail::LastParse(m_serializeFile);
    // Lines still as loaded from the snapshot as it stands are what a reload
    // would give.
    if (parsed && parsed == m_loadedFrom && IsAsLoaded())
        return true;
    m_loadedFrom.reset();
    ReleaseLines();
    m_complete = false;
    std::string bytes;
    if (!parsed && !ReadWholeFile(m_serializeFile, bytes))
        detail::RaiseSnapshot(kTextDeSerialize);
    // The text of a failure that says more than the generic one.
    std::string failure;
    try {
        if (!parsed) {
            auto read = detail::ParseSnapshot(std::move(bytes));
            // An empty snapshot read afresh stands for an empty configuration
            // only: beside a working copy with lines it was emptied, cut short
            // (blank lines, and backslashes that continue lines into nothing,
            // are no lines). Once loaded whole it stays whole while it holds
            // the same bytes, whatever the working copy holds since: a server
            // read empty, then filled in an editor, whose lines the reload
            // before an Apply takes. A working copy that cannot be read tells
            // neither.
            if (read->lines.empty()) {
                std::string workingCopy;
                const ReadOutcome outcome = ReadRegularFile(m_fileName, workingCopy);
                if (outcome == ReadOutcome::Failed)
                    failure = NotExaminedText(m_fileName, errno);
                if (!failure.empty() || (outcome == ReadOutcome::Read && !ReadLogicalLines(workingCopy).empty()))
                    detail::RaiseSnapshot(kTextDeSerialize);
            }
            detail::RememberParse(m_serializeFile, read);
            parsed = std::move(read);
        }
        TakeLinesOf(parsed);
    } catch (...) {
        ReleaseLines();
        if (!failure.empty())
            RaiseConfigFileError(ErrConfigFileIo, failure);
        detail::RaiseSnapshot(kTextDeSerialize);
    }
    m_complete = true;
    m_loadedFrom = std::move(parsed);
    return true;
}

}  // namespace corvale
