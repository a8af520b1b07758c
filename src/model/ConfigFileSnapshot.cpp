// The snapshot Serialize.srl: one record per live line, in list order, with
// no header or padding: directive number (signed 32-bit), parent number
// (signed 32-bit), text length (unsigned 16-bit), all little-endian, then the
// text's bytes.

#include "model/ConfigFile.h"

#include "model/ModelErrors.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace corvale {

namespace {

constexpr std::size_t kRecordHead = 10;

[[noreturn]] void RaiseSnapshot(const char* text)
{
    throw ModelError(ErrConfigFileIo, kConfigFileSource, text);
}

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

// Anything but blanks, tabs and line ends.
bool HasText(std::string_view bytes)
{
    return bytes.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// Every chain of parents ends at the server level: a cycle would send every
// walk up the tree round for ever.
bool ParentsReachTheServerLevel(const std::unordered_map<std::int32_t, Directive*>& byNumber)
{
    enum class Mark { Walking, Reaches };
    std::unordered_map<std::int32_t, Mark> marks;
    marks.reserve(byNumber.size());
    for (const auto& [start, startLine] : byNumber) {
        std::vector<std::int32_t> walked;
        std::int32_t number = start;
        while (number != ServerLevelNo) {
            const auto mark = marks.find(number);
            if (mark != marks.end()) {
                if (mark->second == Mark::Walking)
                    return false;
                break;
            }
            marks.emplace(number, Mark::Walking);
            walked.push_back(number);
            number = byNumber.at(number)->ParentDirective()->DirectiveNo();
        }
        for (std::int32_t reached : walked)
            marks[reached] = Mark::Reaches;
    }
    return true;
}

}  // namespace

bool ConfigFile::Serialize()
{
    if (!m_bComplete)
        RaiseSnapshot(kTextSerialize);
    std::string out;
    try {
        for (int i = 1; i <= GetDirectiveCount(); ++i) {
            const Directive* line = GetDirective(static_cast<std::int16_t>(i));
            if (!line)
                continue;
            std::string_view text;
            if (line->GetType() == DirTypeComment || line->GetType() == DirTypeDirective) {
                text = line->DirectiveString();
            } else if (line->GetType() == DirTypeSection) {
                const DirectiveScop* tag = line->GetCurrentScopeDirective();
                text = tag ? tag->DirScopeString() : line->DirectiveString();
            }
            if (text.empty())
                continue;
            // A record that cannot hold the whole text would lose data.
            if (!line->ParentDirective() || text.size() > std::numeric_limits<std::uint16_t>::max())
                RaiseSnapshot(kTextSerialize);
            PutLe(out, static_cast<std::uint32_t>(line->DirectiveNo()), 4);
            PutLe(out, static_cast<std::uint32_t>(line->ParentDirective()->DirectiveNo()), 4);
            PutLe(out, static_cast<std::uint32_t>(text.size()), 2);
            out += text;
        }
    } catch (...) {
        RaiseSnapshot(kTextSerialize);
    }
    if (!WriteFileAtomic(m_sSerializeFile, out))
        RaiseSnapshot(kTextSerialize);
    return true;
}

bool ConfigFile::DeSerialize()
{
    m_Directives.clear();
    m_bComplete = false;
    std::string bytes;
    if (!ReadWholeFile(m_sSerializeFile, bytes))
        RaiseSnapshot(kTextDeSerialize);
    try {
        // Only a whole snapshot is loaded: a model missing one line would
        // write a working copy without it.
        m_Directives.reserve(std::min(bytes.size() / kRecordHead, static_cast<std::size_t>(kMaxModelLines)));
        std::unordered_map<std::int32_t, Directive*> byNumber;
        std::size_t at = 0;
        while (at < bytes.size()) {
            if (bytes.size() - at < kRecordHead)
                RaiseSnapshot(kTextDeSerialize);
            const auto number = static_cast<std::int32_t>(GetLe(bytes, at, 4));
            const auto parent = static_cast<std::int32_t>(GetLe(bytes, at + 4, 4));
            const std::size_t length = GetLe(bytes, at + 8, 2);
            if (bytes.size() - at - kRecordHead < length)
                RaiseSnapshot(kTextDeSerialize);
            const std::string text = bytes.substr(at + kRecordHead, length);
            at += kRecordHead + length;
            if (!HasText(text) || number < 1 || (parent < 1 && parent != ServerLevelNo) ||
                m_Directives.size() >= static_cast<std::size_t>(kMaxModelLines))
                RaiseSnapshot(kTextDeSerialize);
            auto line = std::make_unique<Directive>();
            line->SetDirectiveString(text);
            line->SetDirectiveNo(number);
            line->m_lParentDirNo = parent;
            if (!byNumber.emplace(number, line.get()).second)
                RaiseSnapshot(kTextDeSerialize);
            m_Directives.push_back(std::move(line));
        }
        for (const auto& line : m_Directives) {
            Directive* parent = m_ServerDirective.get();
            if (line->m_lParentDirNo != ServerLevelNo) {
                const auto it = byNumber.find(line->m_lParentDirNo);
                if (it == byNumber.end())
                    RaiseSnapshot(kTextDeSerialize);
                parent = it->second;
            }
            line->SetParentDirective(parent);
        }
        if (!ParentsReachTheServerLevel(byNumber))
            RaiseSnapshot(kTextDeSerialize);
        // An empty snapshot stands for an empty configuration only.
        std::string workingCopy;
        if (m_Directives.empty() && ReadWholeFile(m_sFileName, workingCopy) && HasText(workingCopy))
            RaiseSnapshot(kTextDeSerialize);
    } catch (...) {
        m_Directives.clear();
        RaiseSnapshot(kTextDeSerialize);
    }
    m_bComplete = true;
    return true;
}

}  // namespace corvale
