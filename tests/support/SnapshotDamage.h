#pragma once

// Every way a snapshot can be damaged so that it may not be reloaded: the
// one table the model's, the frame's and the shell's tests run, so each
// reader of a snapshot refuses the same damage. Headers only.
//
//   for (const SnapshotDamage& damage : SnapshotDamages()) {
//       SCOPED_TRACE(damage.what);
//       damage.apply(snapshotPath);   // a whole snapshot of 2 or more records
//       ... reload, expect a refusal and both files unchanged ...
//   }

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace corvale::test {

// One record as a snapshot holds it: number and parent (signed 32-bit),
// text length (unsigned 16-bit), all little-endian, then the text.
inline std::string SnapshotRecord(std::int32_t number, std::int32_t parent, const std::string& text)
{
    std::string bytes;
    for (std::uint32_t value : {static_cast<std::uint32_t>(number), static_cast<std::uint32_t>(parent)})
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    bytes += static_cast<char>(text.size() & 0xFF);
    bytes += static_cast<char>((text.size() >> 8) & 0xFF);
    return bytes + text;
}

struct SnapshotDamage {
    const char* what;
    // Damages the whole snapshot at the path.
    std::function<void(const std::string& path)> apply;
};

namespace detail {

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Where each record of a whole snapshot starts.
inline std::vector<std::size_t> RecordStarts(const std::string& bytes)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 10 <= bytes.size();) {
        starts.push_back(at);
        at += 10 + (static_cast<unsigned char>(bytes[at + 8]) | static_cast<unsigned char>(bytes[at + 9]) << 8);
    }
    return starts;
}

inline void PutInt(std::string& bytes, std::size_t at, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

// A damage made from the snapshot's bytes.
inline std::function<void(const std::string&)> Rewrite(std::function<std::string(std::string)> damage)
{
    return [damage = std::move(damage)](const std::string& path) { WriteBytes(path, damage(ReadBytes(path))); };
}

}  // namespace detail

inline std::vector<SnapshotDamage> SnapshotDamages()
{
    using detail::PutInt;
    using detail::RecordStarts;
    using detail::Rewrite;
    return {
        {"missing", [](const std::string& path) { std::filesystem::remove(path); }},
        {"unreadable (a folder)",
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         }},
        {"cut inside the last record's text", Rewrite([](std::string b) { return b.substr(0, b.size() - 3); })},
        {"cut inside the last record's head",
         Rewrite([](std::string b) { return b.substr(0, RecordStarts(b).back() + 5); })},
        {"bytes after the last record", Rewrite([](std::string b) { return b + std::string("\x01\x00", 2); })},
        {"number repeated",
         Rewrite([](std::string b) {
             PutInt(b, RecordStarts(b).at(1), static_cast<std::int32_t>(
                                                   static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8));
             return b;
         })},
        {"number zero", Rewrite([](std::string b) { PutInt(b, RecordStarts(b).back(), 0); return b; })},
        {"number negative", Rewrite([](std::string b) { PutInt(b, RecordStarts(b).back(), -7); return b; })},
        {"parent missing", Rewrite([](std::string b) { PutInt(b, RecordStarts(b).back() + 4, 30000); return b; })},
        {"parent zero", Rewrite([](std::string b) { PutInt(b, RecordStarts(b).back() + 4, 0); return b; })},
        {"parent below the server level",
         Rewrite([](std::string b) { PutInt(b, RecordStarts(b).back() + 4, -2); return b; })},
        {"parents in a cycle",
         Rewrite([](std::string b) {
             return b + SnapshotRecord(30001, 30002, "<Directory /a>") + SnapshotRecord(30002, 30001, "<Directory /b>");
         })},
        {"blank text", Rewrite([](std::string b) { return b + SnapshotRecord(30003, -1, "  \t "); })},
        {"more records than a model holds",
         Rewrite([](std::string b) {
             for (std::int32_t number = 40000; number < 40000 + 32767; ++number)
                 b += SnapshotRecord(number, -1, "#");
             return b;
         })},
        {"a line too long to read",
         Rewrite([](std::string b) { return b + SnapshotRecord(30004, -1, std::string(32767, 'A').append(" x")); })},
        {"overwritten", Rewrite([](std::string b) { return std::string(b.size(), '\x7f'); })},
        {"emptied while the working copy holds lines", Rewrite([](std::string) { return std::string(); })},
    };
}

}  // namespace corvale::test
