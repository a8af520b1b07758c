#pragma once

// How Apache 2.0 reads a regular expression: with the PCRE it carries,
// release 3.9. RegularExpressionRefusal (RegularExpressionLimits.h) asks it
// for 2.0's verdict. Plain C++, no widgets.

#include "platform/TextUtil.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvale {

// Apache 2.0 compiles an expression with the PCRE it carries (3.9), which
// reads it twice: once to measure what it compiles to, refusing some faults
// there, then to compile it. Where the two readings part (the first ends a
// class at its first ], the second reads [:alpha:] inside it) a refusal of
// either refuses the expression, so both are followed here as PCRE reads,
// its numbers wrapping at 32 bits as its own do.
class PcreExpression {
public:
    // PCRE reads the text as C's string, to its first zero byte.
    explicit PcreExpression(std::string_view text) : m_text(text.substr(0, text.find('\0'))) {}
    explicit PcreExpression(TemporaryString auto&& text) = delete;

    // Why PCRE refuses the expression, in words that name Apache 2.0; ""
    // when it compiles it.
    std::string Refusal();

private:
    // The options PCRE reads: (?x) and (?X) change what it refuses, i, m
    // and s what it compiles inside a group.
    static constexpr int kExtended = 1;
    static constexpr int kExtra = 2;
    static constexpr int kCaseLineDot = 4 | 8 | 16;
    static constexpr int kUngreedy = 32;
    static constexpr int kInGroup = 64;
    // An option's letter as its bit, -1 for the - before those it unsets, 0
    // for no option.
    static int OptionBit(int c)
    {
        switch (c) {
        case 'x': return kExtended;
        case 'X': return kExtra;
        case 'i': return 4;
        case 'm': return 8;
        case 's': return 16;
        case 'U': return kUngreedy;
        case '-': return -1;
        default: return 0;
        }
    }
    // What an escape stands for, as the negative of: \A, \B, \b, \D, \d, \S,
    // \s, \W, \w, \Z, \z, then \1 and up from kReference + 1.
    enum : int {
        kStartOfData = 1,
        kNotBoundary,
        kBoundary,
        kNotDigit,
        kDigit,
        kNotSpace,
        kSpace,
        kNotWord,
        kWord,
        kEndOrNewline,
        kEnd,
        kReference
    };

    // PCRE 3.9's longest run of characters compiled as one item (its first
    // reading reads the last character of a run this long again), and the
    // largest length it measures an expression to compile to.
    static constexpr int kLongestRun = 255;
    static constexpr long long kLargestLength = 65539;

    // The length of what matches no fixed length.
    static constexpr long long kVariable = -1;
    // What a repeat would repeat.
    enum class Item { None, Character, NotCharacter, Type, Class, Reference, Group };

    static std::int32_t Wrapped(long long value)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    static bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(int c) { return c >= '0' && c <= '9'; }
    static bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool IsHex(int c) { return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
    static bool IsMeta(int c)
    {
        return c == 0 || std::string_view("*+?{^.$|()[").find(static_cast<char>(c)) != std::string_view::npos;
    }

    // The character at `at`, 0 at the end and past it, as PCRE reads its
    // string.
    int At(std::size_t at) const { return at < m_text.size() ? static_cast<unsigned char>(m_text[at]) : 0; }
    bool Fail(const char* why)
    {
        if (m_why.empty())
            m_why = why;
        return false;
    }
    bool Fail(const std::string& why) { return Fail(why.c_str()); }

    // Under (?x) white space, and a # comment to the line's end, are passed
    // over: true where one begins at `at`, `at` left on the last character
    // passed over.
    bool PassedOver(std::size_t& at, int options) const;
    int Escape(std::size_t& at, int groups, int options, bool inClass);
    bool IsCountedRepeat(std::size_t at) const;
    bool Counts(std::size_t& at, int& least, int& most);

    bool Measure();
    bool MeasureGroup(std::size_t& at, int& options, int& branchExtra);
    void MeasureRun(std::size_t& at, int options);

    long long Alternatives(std::size_t& at, int options, int changed, bool lookbehind, int header, int& branches);
    long long Branch(std::size_t& at, int options, int& changed);
    int Class(std::size_t& at, int options, bool& negated, int& last);

    std::string_view m_text;
    std::string m_why;
    // The first reading's: the compiled length it counts, the groups it
    // has seen, those open (the length at each start and the extra each
    // alternative outside it takes), the options (?x) and (?X) set outside
    // any group, which hold for the whole second reading, and the highest
    // group referred back to.
    long long m_length = 3;
    int m_measuredGroups = 0;
    std::vector<std::pair<long long, int>> m_open;
    int m_startOptions = 0;
    std::int32_t m_backReference = 0;
    // The second reading's groups, and the length of what it compiles so
    // far.
    int m_groups = 0;
    long long m_code = 0;
};

}  // namespace corvale
