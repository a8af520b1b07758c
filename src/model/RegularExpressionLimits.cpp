#include "model/RegularExpressionLimits.h"

#include "platform/TextUtil.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace corvale {

namespace {

// A class [: :] Apache 1.3's library knows.
bool IsSpencerClass(std::string_view name)
{
    static constexpr std::array<std::string_view, 12> kClasses = {
        "alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower", "print", "punct", "space", "upper", "xdigit"};
    return std::any_of(kClasses.begin(), kClasses.end(),
                       [name](std::string_view known) { return EqualsNoCase(name, known); });
}

bool IsCount(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

// A count's digits, held at `limit` when larger.
long long CountValue(std::string_view digits, long long limit)
{
    long long value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > limit)
            return limit;
    }
    return value;
}

// Apache 1.3 compiles an expression with the regular expression library it
// carries (Henry Spencer's, extended syntax), which refuses more than most:
// an empty alternative, a repeat of a repeat, a count past 255.
class SpencerExpression {
public:
    explicit SpencerExpression(std::string_view text) : m_text(text) {}

    std::string Refusal()
    {
        Alternatives('\0');
        if (m_why.empty() && m_at < m_text.size())
            m_why = "it cannot be read to its end";
        return m_why.empty() ? std::string() : "Apache 1.3 cannot compile the regular expression: " + m_why;
    }

private:
    bool More() const { return m_why.empty() && m_at < m_text.size(); }
    char Peek(std::size_t ahead = 0) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0'; }
    void Fail(const char* why)
    {
        if (m_why.empty())
            m_why = why;
    }
    bool Eat(char c)
    {
        if (Peek() != c || !More())
            return false;
        ++m_at;
        return true;
    }
    bool IsRepeat(std::size_t ahead) const
    {
        const char c = Peek(ahead);
        return c == '*' || c == '+' || c == '?' || (c == '{' && IsAsciiDigit(Peek(ahead + 1)));
    }

    // Branches separated by |, each holding something, up to `stop`.
    void Alternatives(char stop)
    {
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
        const char c = m_text[m_at++];
        bool caret = false;
        switch (c) {
        case '(':
            if (!More())
                Fail("a ( is not closed");
            if (Peek() != ')')
                Alternatives(')');
            if (!Eat(')'))
                Fail("a ( is not closed");
            break;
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
        case '\\':
            if (m_at >= m_text.size())
                Fail("it ends in a backslash");
            else
                ++m_at;
            break;
        case '{':
            if (IsAsciiDigit(Peek()))
                Fail("a repeat has nothing before it to repeat");
            break;
        default:
            break;
        }
        if (!More() || !IsRepeat(0))
            return true;
        if (caret)
            Fail("a repeat has nothing before it to repeat");
        bool held = true;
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
        if (More() && IsRepeat(0))
            Fail("a repeat follows a repeat");
        return held;
    }

    // A number of a count, 0 to 255.
    int Count()
    {
        int count = 0;
        int digits = 0;
        while (More() && IsAsciiDigit(Peek()) && count <= 255) {
            count = count * 10 + (m_text[m_at++] - '0');
            ++digits;
        }
        if (digits == 0 || count > 255)
            Fail("a count is a number from 0 to 255");
        return count;
    }

    // After [: a list of characters, ranges and classes closed by ].
    void Bracket()
    {
        Eat('^');
        if (!Eat(']'))
            Eat('-');
        while (More() && Peek() != ']' && !(Peek() == '-' && Peek(1) == ']'))
            Term();
        Eat('-');
        if (!Eat(']'))
            Fail("a [ is not closed by ]");
    }

    void Term()
    {
        if (Peek() == '-') {
            Fail("a range in [ ] has no start");
            return;
        }
        if (Peek() == '[' && (Peek(1) == ':' || Peek(1) == '=')) {
            const char kind = Peek(1);
            m_at += 2;
            const std::size_t close = m_text.find(std::string{kind, ']'}, m_at);
            if (!More() || Peek() == '-' || Peek() == ']' || close == std::string_view::npos) {
                Fail(kind == ':' ? "a class [: :] is not closed" : "an equivalence [= =] is not closed");
                return;
            }
            const std::string_view name = m_text.substr(m_at, close - m_at);
            if (kind == ':' && !IsSpencerClass(name))
                Fail("it names a class [: :] that Apache 1.3 does not know");
            if (kind == '=' && name.size() != 1)
                Fail("an equivalence [= =] holds one character");
            m_at = close + 2;
            return;
        }
        const int start = Symbol();
        int finish = start;
        if (Peek() == '-' && m_at + 1 < m_text.size() && Peek(1) != ']') {
            ++m_at;
            finish = Eat('-') ? '-' : Symbol();
        }
        if (start > finish)
            Fail("a range in [ ] ends before it starts");
    }

    // A character of a bracket, or a collating element [. .] of one.
    int Symbol()
    {
        if (!More()) {
            Fail("a [ is not closed by ]");
            return 0;
        }
        if (Peek() != '[' || Peek(1) != '.')
            return static_cast<unsigned char>(m_text[m_at++]);
        m_at += 2;
        const std::size_t close = m_text.find(".]", m_at);
        if (close == std::string_view::npos || close != m_at + 1) {
            Fail("a collating element [. .] holds one character and is closed by .]");
            return 0;
        }
        const int symbol = static_cast<unsigned char>(m_text[m_at]);
        m_at = close + 2;
        return symbol;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::string m_why;
};

// Apache 2.0 compiles an expression with its own PCRE. What it refuses for
// sure: a backslash at the end, a [ never closed, parentheses that do not
// pair, a repeat with nothing before it, a repeat of a repeat (but for the
// ? that makes it lazy), {n,m} with n above m or past 65535. Its other
// refusals (a range such as [z-a], a class it does not know, a named group)
// are left to its own check.
std::string PcreRefusal(const std::string& expression)
{
    const std::string_view text = expression;
    int depth = 0;
    // The next character starts an item: a repeat there has nothing to repeat.
    bool atStart = true;
    // What the item before was: no repeat, a repeat, or a repeat made lazy
    // by the ? after it.
    enum class Repeat { None, Done, Modified } repeat = Repeat::None;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            if (i + 1 == text.size())
                return "the regular expression ends in a backslash";
            ++i;
            atStart = false;
            repeat = Repeat::None;
        } else if (c == '[') {
            std::size_t at = i + 1;
            if (at < text.size() && text[at] == '^')
                ++at;
            if (at < text.size() && text[at] == ']')
                ++at;
            bool closed = false;
            for (; at < text.size(); ++at) {
                if (text[at] == '\\') {
                    ++at;
                } else if (text[at] == '[' && at + 1 < text.size() && text[at + 1] == ':' &&
                           text.find(":]", at + 2) != std::string_view::npos) {
                    at = text.find(":]", at + 2) + 1;
                } else if (text[at] == ']') {
                    closed = true;
                    break;
                }
            }
            if (!closed)
                return "a [ in the regular expression is never closed by ]";
            i = at;
            atStart = false;
            repeat = Repeat::None;
        } else if (c == '(') {
            ++depth;
            // (?:, (?i) and the like: the ? belongs to the group.
            if (i + 1 < text.size() && text[i + 1] == '?')
                ++i;
            atStart = true;
            repeat = Repeat::None;
        } else if (c == ')') {
            if (--depth < 0)
                return "a ) in the regular expression has no ( to pair with";
            atStart = false;
            repeat = Repeat::None;
        } else if (c == '|' || c == '^') {
            atStart = true;
            repeat = Repeat::None;
        } else if (c == '*' || c == '+' || c == '?') {
            if (atStart)
                return std::string("the ") + c + " in the regular expression repeats nothing";
            // After a repeat, ? makes it lazy; nothing more.
            if (repeat == Repeat::Modified || (repeat == Repeat::Done && c != '?'))
                return std::string("the ") + c + " in the regular expression repeats a repeat";
            repeat = repeat == Repeat::Done ? Repeat::Modified : Repeat::Done;
            atStart = false;
        } else if (c == '{') {
            // A repeat only when it reads {n}, {n,} or {n,m}; else a brace.
            const std::size_t close = text.find('}', i);
            const std::string_view inside =
                close == std::string_view::npos ? std::string_view() : text.substr(i + 1, close - i - 1);
            const std::size_t comma = inside.find(',');
            const std::string_view low = inside.substr(0, comma);
            const std::string_view high = comma == std::string_view::npos ? low : inside.substr(comma + 1);
            if (!IsCount(low) || (!high.empty() && !IsCount(high))) {
                atStart = false;
            repeat = Repeat::None;
                continue;
            }
            if (atStart || repeat != Repeat::None)
                return "the repeat " + std::string(text.substr(i, close - i + 1)) +
                       " in the regular expression repeats nothing";
            const long long least = CountValue(low, 65536);
            const long long most = high.empty() ? least : CountValue(high, 65536);
            if (least > 65535 || most > 65535 || least > most)
                return "the repeat " + std::string(text.substr(i, close - i + 1)) +
                       " in the regular expression is no count from 0 to 65535, its least first";
            i = close;
            atStart = false;
            repeat = Repeat::Done;
        } else {
            atStart = false;
            repeat = Repeat::None;
        }
    }
    if (depth > 0)
        return "a ( in the regular expression has no ) to pair with";
    return {};
}

}  // namespace

std::string RegularExpressionRefusal(const std::string& expression, ApacheLine line)
{
    return line == ApacheLine::Apache13 ? SpencerExpression(expression).Refusal() : PcreRefusal(expression);
}

}  // namespace corvale
