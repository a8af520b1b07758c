// The snapshot Serialize.srl: one record per live line, in list order, with
// no header or padding: directive number (signed 32-bit), parent number
// (signed 32-bit), text length (unsigned 16-bit), all little-endian, then the
// text's bytes.

#include "model/ConfigFile.h"

#include "model/ModelErrors.h"
#include "platform/AtomicFile.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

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
        // Records are at least their head long: this bounds the count.
        m_Directives.reserve(std::min(bytes.size() / kRecordHead, static_cast<std::size_t>(kMaxModelLines)));
        std::size_t at = 0;
        // A record cut short at the end is no record.
        while (bytes.size() - at >= kRecordHead) {
            const auto number = static_cast<std::int32_t>(GetLe(bytes, at, 4));
            const auto parent = static_cast<std::int32_t>(GetLe(bytes, at + 4, 4));
            const std::size_t length = GetLe(bytes, at + 8, 2);
            if (bytes.size() - at - kRecordHead < length)
                break;
            const std::string text = bytes.substr(at + kRecordHead, length);
            at += kRecordHead + length;
            if (Trim(text).empty() || number < 1 || parent < ServerLevelNo)
                continue;
            if (m_Directives.size() >= static_cast<std::size_t>(kMaxModelLines))
                RaiseSnapshot(kTextDeSerialize);
            auto line = std::make_unique<Directive>();
            line->SetDirectiveString(text);
            line->SetDirectiveNo(number);
            line->m_lParentDirNo = parent;
            m_Directives.push_back(std::move(line));
        }

        // The first line with a number is the one a look-up by number finds.
        std::unordered_map<std::int32_t, Directive*> byNumber;
        byNumber.reserve(m_Directives.size());
        for (const auto& line : m_Directives)
            byNumber.emplace(line->DirectiveNo(), line.get());
        for (const auto& line : m_Directives) {
            Directive* parent = m_ServerDirective.get();
            if (line->m_lParentDirNo != ServerLevelNo) {
                if (const auto it = byNumber.find(line->m_lParentDirNo); it != byNumber.end())
                    parent = it->second;
            }
            line->SetParentDirective(parent);
        }
    } catch (...) {
        RaiseSnapshot(kTextDeSerialize);
    }
    m_bComplete = true;
    return true;
}

}  // namespace corvale
