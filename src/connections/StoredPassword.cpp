#include "connections/StoredPassword.h"

#include <array>

namespace corvale {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastPrintable = 0x7E;
constexpr unsigned char kDelete = 0x7F;
// Introduces a control character or DEL in the stored form; no printable
// character is ever stored as it.
constexpr unsigned char kEscape = 0x1F;

// What each printable character, from " " to "~", is stored as: every
// character from "!" to DEL exactly once.
constexpr char kTable[] =
    "UknE=0`;S8@YqaV|Rlfw'*[]e\x7f"
    "7DA%KQoLgc4b)!h?XFs.r{~Hx2vT3/}yP#j>uzpM_i\"N<ZI&O9JG(+6Ct\\B-1^:dWm$,5";
static_assert(sizeof(kTable) - 1 == kLastPrintable - kFirstPrintable + 1);

struct Tables {
    std::array<unsigned char, 256> scramble{};
    std::array<unsigned char, 256> unscramble{};
    std::array<bool, 256> isImage{};
};

constexpr Tables MakeTables()
{
    Tables t;
    for (unsigned c = kFirstPrintable; c <= kLastPrintable; ++c) {
        const auto image = static_cast<unsigned char>(kTable[c - kFirstPrintable]);
        t.scramble[c] = image;
        t.unscramble[image] = static_cast<unsigned char>(c);
        t.isImage[image] = true;
    }
    return t;
}

constexpr Tables kTables = MakeTables();

// Every printable character but the blank is an image, DEL too, and none twice.
constexpr bool TableIsComplete()
{
    for (unsigned c = kFirstPrintable + 1; c <= kDelete; ++c) {
        if (!kTables.isImage[c])
            return false;
    }
    return !kTables.isImage[kFirstPrintable];
}
static_assert(TableIsComplete());

bool IsControl(unsigned char c)
{
    return c < kFirstPrintable || c == kDelete;
}

}  // namespace

std::string ScramblePassword(std::string_view password)
{
    std::string stored;
    stored.reserve(password.size());
    for (const char ch : password) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= kFirstPrintable && c <= kLastPrintable) {
            stored += static_cast<char>(kTables.scramble[c]);
        } else if (IsControl(c)) {
            // "@" to "_" for 0x00 to 0x1F, "?" for DEL.
            stored += static_cast<char>(kEscape);
            stored += static_cast<char>(c == kDelete ? '?' : c + 0x40);
        } else {
            stored += ch;
        }
    }
    return stored;
}

std::string UnscramblePassword(std::string_view stored)
{
    std::string password;
    password.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto c = static_cast<unsigned char>(stored[i]);
        if (c == kEscape && i + 1 < stored.size()) {
            const auto next = static_cast<unsigned char>(stored[++i]);
            password += static_cast<char>(next == '?' ? kDelete : next - 0x40);
        } else if (kTables.isImage[c]) {
            password += static_cast<char>(kTables.unscramble[c]);
        } else {
            password += static_cast<char>(c);
        }
    }
    return password;
}

}  // namespace corvale
