#include "model/SnapshotRecords.h"

#include "model/ConfigFile.h"
#include "model/ModelDetail.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace corvale::detail {

namespace {

constexpr std::size_t kRecordHead = 10;
void PutLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLe(const std::string& in, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

// One record of a snapshot, its text left in the bytes read.
struct Record {
    std::int32_t number;
    std::int32_t parent;
    std::size_t at;
    std::size_t length;
};

// Where each record's number stands among the records: a plain table while
// the numbers stay near their count (as they do), a hash beyond that.
class RecordIndex {
public:
    static constexpr int kNone = kServerLevelParent;

    explicit RecordIndex(const std::vector<Record>& records)
    {
        std::int32_t highest = 0;
        for (const Record& record : records)
            highest = std::max(highest, record.number);
        m_dense = static_cast<std::size_t>(highest) <= 4 * records.size() + 65536;
        if (m_dense)
            m_table.assign(static_cast<std::size_t>(highest) + 1, kNone);
        else
            m_hash.reserve(records.size());
    }

    // False when the number is taken already.
    bool Add(std::int32_t number, int position)
    {
        if (!m_dense)
            return m_hash.emplace(number, position).second;
        int& slot = m_table[static_cast<std::size_t>(number)];
        if (slot != kNone)
            return false;
        slot = position;
        return true;
    }

    int Find(std::int32_t number) const
    {
        if (m_dense) {
            if (number < 1 || static_cast<std::size_t>(number) >= m_table.size())
                return kNone;
            return m_table[static_cast<std::size_t>(number)];
        }
        const auto it = m_hash.find(number);
        return it == m_hash.end() ? kNone : it->second;
    }

private:
    bool m_dense = true;
    std::vector<int> m_table;
    std::unordered_map<std::int32_t, int> m_hash;
};

// Every chain of parents ends at the server level (kNone here): a cycle
// would send every walk up the tree round for ever. `parents` holds each
// record's parent position.
bool ParentsReachTheServerLevel(const std::vector<int>& parents)
{
    // A snapshot lists a section before its lines, and then no chain can
    // come round again.
    bool ordered = true;
    for (std::size_t i = 0; i < parents.size() && ordered; ++i)
        ordered = parents[i] < static_cast<int>(i);
    if (ordered)
        return true;
    enum Mark : unsigned char { Unseen, Walking, Reaches };
    std::vector<unsigned char> marks(parents.size(), Unseen);
    std::vector<int> walked;
    for (std::size_t start = 0; start < parents.size(); ++start) {
        walked.clear();
        int position = static_cast<int>(start);
        while (position != RecordIndex::kNone) {
            const unsigned char mark = marks[static_cast<std::size_t>(position)];
            if (mark == Walking)
                return false;
            if (mark == Reaches)
                break;
            marks[static_cast<std::size_t>(position)] = Walking;
            walked.push_back(position);
            position = parents[static_cast<std::size_t>(position)];
        }
        for (int reached : walked)
            marks[static_cast<std::size_t>(reached)] = Reaches;
    }
    return true;
}

}  // namespace

void AppendRecord(std::string& out, std::int32_t number, std::int32_t parent, std::string_view text)
{
    PutLe(out, static_cast<std::uint32_t>(number), 4);
    PutLe(out, static_cast<std::uint32_t>(parent), 4);
    PutLe(out, static_cast<std::uint32_t>(text.size()), 2);
    out += text;
}

std::shared_ptr<const ParsedSnapshot> ParseSnapshot(std::string bytes, const std::vector<const Directive*>& unedited)
{
    auto parsed = std::make_shared<ParsedSnapshot>();
    std::vector<Record> records;
    records.reserve(std::min(bytes.size() / kRecordHead, static_cast<std::size_t>(kMaxModelLines)));
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < kRecordHead)
            RaiseSnapshot(kTextDeSerialize);
        Record record{static_cast<std::int32_t>(GetLe(bytes, at, 4)), static_cast<std::int32_t>(GetLe(bytes, at + 4, 4)),
                      at + kRecordHead, GetLe(bytes, at + 8, 2)};
        if (bytes.size() - record.at < record.length)
            RaiseSnapshot(kTextDeSerialize);
        at = record.at + record.length;
        if (!HasText(std::string_view(bytes).substr(record.at, record.length)) || record.number < 1 ||
            (record.parent < 1 && record.parent != ServerLevelNo) ||
            records.size() >= static_cast<std::size_t>(kMaxModelLines))
            RaiseSnapshot(kTextDeSerialize);
        records.push_back(record);
    }
    RecordIndex index(records);
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!index.Add(records[i].number, static_cast<int>(i)))
            RaiseSnapshot(kTextDeSerialize);
    parsed->parents.assign(records.size(), RecordIndex::kNone);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].parent == ServerLevelNo)
            continue;
        parsed->parents[i] = index.Find(records[i].parent);
        if (parsed->parents[i] == RecordIndex::kNone)
            RaiseSnapshot(kTextDeSerialize);
    }
    if (!ParentsReachTheServerLevel(parsed->parents))
        RaiseSnapshot(kTextDeSerialize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        Directive& line = parsed->lines.emplace_back();
        if (i < unedited.size() && unedited[i])
            line.ShareTextOf(*unedited[i]);
        else
            line.SetDirectiveString(bytes.substr(records[i].at, records[i].length));
        line.SetDirectiveNo(records[i].number);
    }
    parsed->bytes = std::move(bytes);
    return parsed;
}

namespace {

// The last snapshot parsed for each path. The pages of a sheet and the tree
// reload the same snapshot one after another; a copy of parsed lines, which
// shares their texts, costs far less than taking the text apart again.
std::mutex g_parsesMutex;
std::map<std::string, std::shared_ptr<const ParsedSnapshot>> g_parses;

}  // namespace

std::shared_ptr<const ParsedSnapshot> LastParse(const std::string& path)
{
    std::shared_ptr<const ParsedSnapshot> last;
    {
        const std::lock_guard lock(g_parsesMutex);
        const auto found = g_parses.find(path);
        if (found != g_parses.end())
            last = found->second;
    }
    return last && FileHolds(path, last->bytes) ? last : nullptr;
}

void RememberParse(const std::string& path, std::shared_ptr<const ParsedSnapshot> parsed)
{
    const std::lock_guard lock(g_parsesMutex);
    // The program has a few servers; only tests go through many. Empty
    // parses cost nothing and are kept: one tells an empty snapshot found
    // whole from one emptied since.
    if (g_parses.size() >= 8 && !g_parses.contains(path))
        std::erase_if(g_parses, [](const auto& entry) { return !entry.second->lines.empty(); });
    g_parses[path] = std::move(parsed);
}

void ForgetParseOtherThan(const std::string& path, const ParsedSnapshot* written)
{
    const std::lock_guard lock(g_parsesMutex);
    const auto found = g_parses.find(path);
    if (found != g_parses.end() && found->second.get() != written)
        g_parses.erase(found);
}

bool FileHoldsLayoutFound(const ParsedSnapshot& parse, const std::string& path)
{
    std::shared_ptr<const std::string> found;
    std::shared_ptr<const std::string> rendered;
    {
        const std::lock_guard lock(parse.renderedMutex);
        found = parse.layoutFound;
        rendered = parse.rendered;
    }
    // A file past the bound is refused by a read, whatever it holds.
    return (found && FileHolds(path, *found)) ||
           (rendered && rendered->size() <= kMaxConfigFileBytes && FileHolds(path, *rendered));
}

void KeepLayoutFound(const ParsedSnapshot& parse, std::shared_ptr<const std::string> bytes)
{
    const std::lock_guard lock(parse.renderedMutex);
    parse.rendered.reset();
    parse.layoutFound = std::move(bytes);
}

}  // namespace corvale::detail
