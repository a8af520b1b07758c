/*
 * Decides whether Apache 1.3 or 2.0 would refuse a regular expression: RegularExpressionRefusal
 * hands Apache 1.3's lines to SpencerExpression and every other line to PcreExpression.
 * SpencerExpression reads the text once, top down: Alternatives calls Item for each item, Item
 * calls Bracket for a [ ], and Bracket's Term calls Symbol and Collating. These methods share the
 * cursor m_at and the first reason m_why. Once a reason is set, More turns false and every loop
 * ends, so the first refusal is the one reported, with the version named by Refusal.
 */
#include "model/RegularExpressionLimits.h"

#include "model/PcreExpression.h"

#include "platform/TextUtil.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace corvale {

namespace {

// The classes [: :] and the named characters [. .] Apache 1.3's library
// knows, each by its exact name.
constexpr std::array<std::string_view, 12> kSpencerClasses = {
    "alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower", "print", "punct", "space", "upper", "xdigit"};

// A name that [. .] or [= =] may give in place of the character it stands for.
struct NamedCharacter {
    std::string_view name;
    char value;
};
// Searched in order by exact, case-sensitive name; several names share one value.
constexpr NamedCharacter kSpencerNames[] = {
    {"NUL", '\0'}, {"SOH", '\001'}, {"STX", '\002'}, {"ETX", '\003'}, {"EOT", '\004'}, {"ENQ", '\005'},
    {"ACK", '\006'}, {"BEL", '\007'}, {"alert", '\007'}, {"BS", '\010'}, {"backspace", '\b'}, {"HT", '\011'},
    {"tab", '\t'}, {"LF", '\012'}, {"newline", '\n'}, {"VT", '\013'}, {"vertical-tab", '\v'}, {"FF", '\014'},
    {"form-feed", '\f'}, {"CR", '\015'}, {"carriage-return", '\r'}, {"SO", '\016'}, {"SI", '\017'},
    {"DLE", '\020'}, {"DC1", '\021'}, {"DC2", '\022'}, {"DC3", '\023'}, {"DC4", '\024'}, {"NAK", '\025'},
    {"SYN", '\026'}, {"ETB", '\027'}, {"CAN", '\030'}, {"EM", '\031'}, {"SUB", '\032'}, {"ESC", '\033'},
    {"IS4", '\034'}, {"FS", '\034'}, {"IS3", '\035'}, {"GS", '\035'}, {"IS2", '\036'}, {"RS", '\036'},
    {"IS1", '\037'}, {"US", '\037'}, {"space", ' '}, {"exclamation-mark", '!'}, {"quotation-mark", '"'},
    {"number-sign", '#'}, {"dollar-sign", '$'}, {"percent-sign", '%'}, {"ampersand", '&'}, {"apostrophe", '\''},
    {"left-parenthesis", '('}, {"right-parenthesis", ')'}, {"asterisk", '*'}, {"plus-sign", '+'}, {"comma", ','},
    {"hyphen", '-'}, {"hyphen-minus", '-'}, {"period", '.'}, {"full-stop", '.'}, {"slash", '/'},
    {"solidus", '/'}, {"zero", '0'}, {"one", '1'}, {"two", '2'}, {"three", '3'}, {"four", '4'}, {"five", '5'},
    {"six", '6'}, {"seven", '7'}, {"eight", '8'}, {"nine", '9'}, {"colon", ':'}, {"semicolon", ';'},
    {"less-than-sign", '<'}, {"equals-sign", '='}, {"greater-than-sign", '>'}, {"question-mark", '?'},
    {"commercial-at", '@'}, {"left-square-bracket", '['}, {"backslash", '\\'}, {"reverse-solidus", '\\'},
    {"right-square-bracket", ']'}, {"circumflex", '^'}, {"circumflex-accent", '^'}, {"underscore", '_'},
    {"low-line", '_'}, {"grave-accent", '`'}, {"left-brace", '{'}, {"left-curly-bracket", '{'},
    {"vertical-line", '|'}, {"right-brace", '}'}, {"right-curly-bracket", '}'}, {"tilde", '~'}, {"DEL", '\177'},
};

bool IsAsciiLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Apache 1.3 compiles an expression with the regular expression library it
// carries (Henry Spencer's, extended syntax), which refuses more than most:
// an empty alternative, a repeat of a repeat, a count past 255.
class SpencerExpression {
public:
    // The library reads the text as a C string, up to its first zero byte.
    explicit SpencerExpression(std::string_view text) : m_text(text.substr(0, text.find('\0'))) {}

    std::string Refusal()
    {
        // The '\0' stop never matches, since the text holds no zero byte, so the top level reads
        // to the end.
        Alternatives('\0');
        if (m_why.empty() && m_at < m_text.size())
            m_why = "it cannot be read to its end";
        return m_why.empty() ? std::string() : "Apache 1.3 cannot compile the regular expression: " + m_why;
    }

private:
    // False once a reason is set, which ends every reading loop at the first refusal.
    bool More() const { return m_why.empty() && m_at < m_text.size(); }
    // Past the end this gives '\0', which no character of the text equals.
    char Peek(std::size_t ahead = 0) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0'; }
    void Fail(const char* why)
    {
        if (m_why.empty())
            m_why = why;
    }
    // Consumes nothing once a reason is set, even if the character matches.
    bool Eat(char c)
    {
        if (Peek() != c || !More())
            return false;
        ++m_at;
        return true;
    }
    // Consumes only when both characters are there.
    bool EatTwo(char first, char second)
    {
        if (!More() || m_at + 1 >= m_text.size() || Peek() != first || Peek(1) != second)
            return false;
        m_at += 2;
        return true;
    }
    // A { is a repeat only when a digit follows: in "a{x" the { is a plain character.
    bool IsRepeat(std::size_t ahead) const
    {
        const char c = Peek(ahead);
        return c == '*' || c == '+' || c == '?' || (c == '{' && IsAsciiDigit(Peek(ahead + 1)));
    }

    // Branches separated by |, each holding something, up to `stop`.
    void Alternatives(char stop)
    {
        // Each pass reads one branch; it must hold an item that holds something. "a|" fails on its
        // second branch, and so does "a{0}", whose only item holds nothing.
        for (;;) {
            bool held = false;
            while (More() && Peek() != '|' && Peek() != stop)
                held = Item() || held;
            if (!held)
                Fail("an alternative of it is empty");
            if (!Eat('|'))
                return;
        }
    }

    // One item and its repeat; false when it holds nothing (repeated {0}).
    bool Item()
    {
        // Callers call this only while More holds, so a character is there.
        const char c = m_text[m_at++];
        bool caret = false;
        switch (c) {
        case '(':
            if (!More())
                Fail("a ( is not closed");
            // "()" skips Alternatives and is accepted, while "(|a)" is refused for its empty first
            // branch.
            if (Peek() != ')')
                Alternatives(')');
            if (!Eat(')'))
                Fail("a ( is not closed");
            break;
        // Noted so that a repeat after it is refused: "^*" fails.
        case '^':
            caret = true;
            break;
        case '|':
            Fail("an alternative of it is empty");
            break;
        case '*':
        case '+':
        case '?':
            Fail("a repeat has nothing before it to repeat");
            break;
        case '[':
            Bracket();
            break;
        // The backslash takes the next character, whatever it is, as the item.
        case '\\':
            if (m_at >= m_text.size())
                Fail("it ends in a backslash");
            else
                ++m_at;
            break;
        // Reached only where no item precedes, so "{2" here has nothing to repeat.
        case '{':
            if (IsAsciiDigit(Peek()))
                Fail("a repeat has nothing before it to repeat");
            break;
        default:
            break;
        }
        // With no repeat after it, the item holds something.
        if (!More() || !IsRepeat(0))
            return true;
        if (caret)
            Fail("a repeat has nothing before it to repeat");
        bool held = true;
        // *, + and ? leave held true. A count holds something only when its most is above 0:
        // "a{0}" holds nothing, "a{0,}" does.
        if (m_text[m_at++] == '{') {
            const int least = Count();
            int most = least;
            if (Eat(','))
                most = IsAsciiDigit(Peek()) ? Count() : 256;
            if (least > most)
                Fail("a count {n,m} has n above m");
            if (!Eat('}'))
                Fail("a count {n,m} is not closed by } or holds more than numbers");
            held = most > 0;
        }
        // A second repeat is refused: "a**", "a{2}?".
        if (More() && IsRepeat(0))
            Fail("a repeat follows a repeat");
        return held;
    }

    // A number of a count, 0 to 255.
    int Count()
    {
        int count = 0;
        int digits = 0;
        // The loop stops once the count passes 255, so a long number cannot overflow. "300" reads
        // 3, 30, 300 and then is refused.
        while (More() && IsAsciiDigit(Peek()) && count <= 255) {
            count = count * 10 + (m_text[m_at++] - '0');
            ++digits;
        }
        if (digits == 0 || count > 255)
            Fail("a count is a number from 0 to 255");
        return count;
    }

    // After [: a list of characters, ranges and classes closed by ]. The
    // library reads [[:<:]] and [[:>:]] as the start and end of a word.
    void Bracket()
    {
        // m_at is just past the first [ of "[[:<:]]", so six characters close the whole item.
        const std::string_view rest = m_text.substr(m_at);
        if (rest.size() > 5 && (rest.starts_with("[:<:]]") || rest.starts_with("[:>:]]"))) {
            m_at += 6;
            return;
        }
        // After an optional ^, a ] that comes first is a literal; otherwise a leading - is.
        Eat('^');
        if (!Eat(']'))
            Eat('-');
        while (More() && Peek() != ']' && !(Peek() == '-' && Peek(1) == ']' && m_at + 1 < m_text.size()))
            Term();
        Eat('-');
        if (!Eat(']'))
            Fail("a [ is not closed by ]");
    }

    void Term()
    {
        // A - that starts a term follows a range or a literal -. "[a-c-e]" is refused at its
        // second -.
        if (Peek() == '-') {
            Fail("a range in [ ] has no start");
            return;
        }
        const char kind = Peek() == '[' ? Peek(1) : '\0';
        if (kind == ':' || kind == '=') {
            m_at += 2;
            if (!More()) {
                Fail("a [ is not closed by ]");
                return;
            }
            // "[[:]]" or "[[=-" names nothing and is refused.
            if (Peek() == '-' || Peek() == ']') {
                Fail(kind == ':' ? "a class [: :] names no class" : "an equivalence [= =] names no character");
                return;
            }
            if (kind == ':') {
                const std::size_t start = m_at;
                // The name runs over letters only and is compared exactly, so "ALPHA" is unknown.
                while (More() && IsAsciiLetter(Peek()))
                    ++m_at;
                const std::string_view name = m_text.substr(start, m_at - start);
                if (std::find(kSpencerClasses.begin(), kSpencerClasses.end(), name) == kSpencerClasses.end())
                    UnknownClass(start);
            } else {
                Collating('=');
            }
            if (!More())
                Fail("a [ is not closed by ]");
            else if (!EatTwo(kind, ']'))
                Fail(kind == ':' ? "a class [: :] is not closed by :]" : "an equivalence [= =] is not closed by =]");
            return;
        }
        // Characters compare as the library's signed chars: a byte above 127
        // sorts before the ASCII ones.
        const auto start = static_cast<signed char>(Symbol());
        auto finish = start;
        // A - followed by ] stays literal. In "[a--]" the range ends at '-' (45), below 'a' (97),
        // so it is refused.
        if (Peek() == '-' && m_at + 1 < m_text.size() && Peek(1) != ']') {
            ++m_at;
            finish = static_cast<signed char>(Eat('-') ? '-' : Symbol());
        }
        if (start > finish)
            Fail("a range in [ ] ends before it starts");
    }

    // The class named from `start` (after its [:) is none the library
    // knows: it is named as written, to its :] where one closes it before
    // the bracket's ].
    void UnknownClass(std::size_t start)
    {
        // The reason quotes the name through its :] when that comes before the next ]. For
        // "[[:foo:]]" it quotes "[:foo:]".
        const std::size_t close = m_text.find(":]", start);
        const std::size_t end = close < m_text.find(']', start) ? close + 2 : m_at;
        if (m_why.empty())
            m_why = "it names the class [:" + std::string(m_text.substr(start, end - start)) +
                    ", which Apache 1.3 does not know (its classes are alnum, alpha, blank, cntrl, digit, graph, "
                    "lower, print, punct, space, upper and xdigit, in lower case)";
    }

    // A character of a bracket, or a collating element [. .].
    char Symbol()
    {
        if (!More()) {
            Fail("a [ is not closed by ]");
            return 0;
        }
        // A plain character unless "[." opens a collating element.
        if (!EatTwo('[', '.'))
            return m_text[m_at++];
        const char value = Collating('.');
        if (!EatTwo('.', ']'))
            Fail("a collating element [. .] is not closed by .]");
        return value;
    }

    // The name of a collating element up to `end` and ]: one character, or
    // the name of one (space, tab, hyphen and the like).
    char Collating(char end)
    {
        const std::size_t start = m_at;
        // Scans to `end` followed by ]; "[.space.]" gives ' '.
        while (More() && !(Peek() == end && Peek(1) == ']' && m_at + 1 < m_text.size()))
            ++m_at;
        if (!More()) {
            Fail("a [ is not closed by ]");
            return 0;
        }
        const std::string_view name = m_text.substr(start, m_at - start);
        for (const NamedCharacter& named : kSpencerNames)
            if (named.name == name)
                return named.value;
        // One character stands for itself; any other unknown name is refused.
        if (name.size() == 1)
            return name.front();
        Fail("a collating element [. .] or [= =] holds one character or the name of one");
        return 0;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::string m_why;
};

}  // namespace

// Any line other than Apache13 is judged by PCRE as Apache 2.0 reads it.
std::string RegularExpressionRefusal(const std::string& expression, ApacheLine line)
{
    return line == ApacheLine::Apache13 ? SpencerExpression(expression).Refusal()
                                        : PcreExpression(expression).Refusal();
}

}  // namespace corvale
