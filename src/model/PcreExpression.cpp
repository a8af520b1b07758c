#include "model/PcreExpression.h"

#include <algorithm>
#include <array>

namespace corvale {

std::string PcreExpression::Refusal()
{
    if (Measure()) {
        std::size_t at = 0;
        int branches = 0;
        Alternatives(at, m_startOptions, -1, false, 0, branches);
        if (m_why.empty() && At(at) != 0)
            Fail("a ) has no ( to pair with");
        // PCRE compiles into the room its first reading measured, and
        // refuses what outgrows it.
        if (m_why.empty() && m_code + 1 > m_length)
            Fail("it outgrows the room PCRE measured for it (a fault of PCRE 3.9's)");
        if (m_why.empty() && m_backReference > m_groups)
            Fail("it refers back to a group ( ) it does not have");
    }
    return m_why.empty() ? std::string() : "Apache 2.0 cannot compile the regular expression: " + m_why;
}

// The escape whose backslash is at `at`, left on its last character: a
// character (0 and up), or the negative of what it stands for.
int PcreExpression::Escape(std::size_t& at, int groups, int options, bool inClass)
{
    const int c = At(++at);
    if (c == 0) {
        Fail("it ends in a backslash");
        return 0;
    }
    switch (c) {
    case 'A': return -kStartOfData;
    case 'B': return -kNotBoundary;
    case 'b': return -kBoundary;
    case 'D': return -kNotDigit;
    case 'd': return -kDigit;
    case 'S': return -kNotSpace;
    case 's': return -kSpace;
    case 'W': return -kNotWord;
    case 'w': return -kWord;
    case 'Z': return -kEndOrNewline;
    case 'z': return -kEnd;
    case 'a': return 7;
    case 'e': return 27;
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'x': {
        int value = 0;
        for (int digits = 0; digits < 2 && IsHex(At(at + 1)); ++digits) {
            const int hex = At(++at);
            value = value * 16 + (IsDigit(hex) ? hex - '0' : (hex | 0x20) - 'a' + 10);
        }
        return value;
    }
    case 'c': {
        const int next = At(++at);
        if (next == 0) {
            Fail("it ends in \\c, which needs a character after it");
            return 0;
        }
        return ((next >= 'a' && next <= 'z') ? next - 32 : next) ^ 0x40;
    }
    default:
        break;
    }
    if (IsDigit(c)) {
        // Outside a class, a number below 10, or no higher than the groups
        // opened so far, refers back to a group; anything else is octal, and
        // \8 or \9 there a zero byte before the digit.
        if (c != '0') {
            if (!inClass) {
                const std::size_t first = at;
                std::int32_t number = c - '0';
                while (IsDigit(At(at + 1)))
                    number = Wrapped(static_cast<long long>(number) * 10 + (At(++at) - '0'));
                if (number < 10 || number <= groups)
                    return Wrapped(-(static_cast<long long>(kReference) + number));
                at = first;
            }
            if (c >= '8') {
                --at;
                return 0;
            }
        }
        int value = c - '0';
        for (int digits = 0; digits < 2 && IsDigit(At(at + 1)) && At(at + 1) < '8'; ++digits)
            value = value * 8 + (At(++at) - '0');
        return value & 255;
    }
    if ((options & kExtra) && IsLetter(c))
        Fail("after (?X) a backslash before a letter that means nothing is refused");
    return c;
}

bool PcreExpression::PassedOver(std::size_t& at, int options) const
{
    if (!(options & kExtended) || (!IsSpace(At(at)) && At(at) != '#'))
        return false;
    if (At(at) == '#')
        while (At(++at) != 0 && At(at) != '\n') {
        }
    return true;
}

// {n}, {n,} or {n,m} from `at`, just after a {.
bool PcreExpression::IsCountedRepeat(std::size_t at) const
{
    if (!IsDigit(At(at++)))
        return false;
    while (IsDigit(At(at)))
        ++at;
    if (At(at) == '}')
        return true;
    if (At(at++) != ',')
        return false;
    if (At(at) == '}')
        return true;
    if (!IsDigit(At(at++)))
        return false;
    while (IsDigit(At(at)))
        ++at;
    return At(at) == '}';
}

// The counts of a repeat from its first digit, `at` left on its }; `most`
// is -1 for no limit.
bool PcreExpression::Counts(std::size_t& at, int& least, int& most)
{
    std::int32_t low = 0;
    while (IsDigit(At(at)))
        low = Wrapped(static_cast<long long>(low) * 10 + (At(at++) - '0'));
    if (low < 0 || low > 65535)
        return Fail("a count is a number from 0 to 65535");
    std::int32_t high = -1;
    if (At(at) == '}') {
        high = low;
    } else if (At(++at) != '}') {
        high = 0;
        while (IsDigit(At(at)))
            high = Wrapped(static_cast<long long>(high) * 10 + (At(at++) - '0'));
        if (high < 0 || high > 65535)
            return Fail("a count is a number from 0 to 65535");
        if (high < low)
            return Fail("a count {n,m} has n above m");
    }
    least = low;
    most = high;
    return true;
}

// The first reading: what PCRE refuses while it measures the compiled
// expression, and the options and back references the second needs.
bool PcreExpression::Measure()
{
    int options = 0;
    int branchExtra = 0;
    const auto repeatLength = [](int least, int most) {
        return (least == 0 && (most == 1 || most == -1)) || (least == 1 && most == -1) ? 1 : 5;
    };
    // A count right after a back reference or a class, read with it.
    const auto countedRepeat = [&](std::size_t& at) {
        if (At(at + 1) != '{' || !IsCountedRepeat(at + 2))
            return;
        at += 2;
        int least = 0;
        int most = 0;
        if (Counts(at, least, most))
            m_length += repeatLength(least, most);
        if (At(at + 1) == '?')
            ++at;
    };
    for (std::size_t at = 0; At(at) != 0 && m_why.empty(); ++at) {
        // The length only grows: past PCRE's limit it is refused whatever
        // follows.
        if (m_length > kLargestLength)
            break;
        if (PassedOver(at, options))
            continue;
        const int c = At(at);
        int least = 0;
        int most = 0;
        switch (c) {
        case '\\': {
            const std::size_t start = at;
            const int escape = Escape(at, m_measuredGroups, options, false);
            if (!m_why.empty())
                continue;
            if (escape >= 0) {
                at = start;
                break;
            }
            ++m_length;
            if (escape <= -kReference) {
                m_backReference =
                    std::max(m_backReference, Wrapped(-static_cast<long long>(escape) - kReference));
                m_length += 2;
                countedRepeat(at);
            }
            continue;
        }
        case '^':
        case '.':
        case '$':
        case '*':
        case '+':
        case '?':
            ++m_length;
            continue;
        case '{':
            if (!IsCountedRepeat(at + 1))
                break;
            ++at;
            if (!Counts(at, least, most))
                continue;
            if (repeatLength(least, most) == 1)
                ++m_length;
            else
                m_length += -1 + (least == 1 ? 1 : least > 0 ? 4 : 0) + (most > 0 ? 4 : 2);
            if (At(at + 1) == '?')
                ++at;
            continue;
        case '|':
            m_length += 3 + branchExtra;
            continue;
        case '[': {
            // To its first ] but an escaped one.
            int count = 0;
            if (At(++at) == '^')
                ++at;
            do {
                if (At(at) == '\\') {
                    const int escape = Escape(at, m_measuredGroups, options, true);
                    count = escape == -kBoundary ? count + 1 : 10;
                } else {
                    ++count;
                }
                ++at;
            } while (At(at) != 0 && At(at) != ']' && m_why.empty());
            if (count == 1) {
                m_length += 3;
            } else {
                m_length += 33;
                if (At(at) != 0)
                    countedRepeat(at);
            }
            continue;
        }
        case '(':
            MeasureGroup(at, options, branchExtra);
            continue;
        case ')': {
            m_length += 3;
            long long repeated = 0;
            if (!m_open.empty()) {
                repeated = m_length - m_open.back().first;
                branchExtra = m_open.back().second;
                m_open.pop_back();
            }
            least = 1;
            most = 1;
            const int next = At(at + 1);
            if (next == '{' && IsCountedRepeat(at + 2)) {
                at += 2;
                if (!Counts(at, least, most))
                    continue;
            } else if (next == '*' || next == '+' || next == '?') {
                ++at;
                least = next == '+' ? 1 : 0;
                most = next == '?' ? 1 : -1;
            }
            if (least == 0) {
                ++m_length;
                if (most > 0)
                    m_length += (most - 1) * (repeated + 7);
            } else {
                m_length += (least - 1) * repeated;
                if (most > least)
                    m_length += (most - least) * (repeated + 7) - 6;
            }
            continue;
        }
        default:
            break;
        }
        MeasureRun(at, options);
    }
    if (!m_why.empty())
        return false;
    m_length += 4;
    if (m_length > kLargestLength)
        return Fail("it is too large to compile");
    m_startOptions = options;
    return true;
}

// A group in the first reading, `at` on its (.
bool PcreExpression::MeasureGroup(std::size_t& at, int& options, int& branchExtra)
{
    int extra = 0;
    int length = 3;
    if (At(at + 1) != '?') {
        if (++m_measuredGroups > 150)
            length += 3;
    } else {
        switch (At(at + 2)) {
        case '#':
            at += 3;
            while (At(at) != 0 && At(at) != ')')
                ++at;
            return At(at) != 0 || Fail("a comment (?# is not closed by )");
        case ':':
        case '=':
        case '!':
        case '>':
            at += 2;
            break;
        case 'R':
            if (At(at + 3) != ')')
                return Fail("(?R is not closed by )");
            at += 3;
            ++m_length;
            break;
        case '<':
            if (At(at + 3) != '=' && At(at + 3) != '!')
                return Fail("(?< is followed by neither = nor !");
            at += 3;
            extra = 3;
            m_length += 3;
            break;
        case '(':
            if (IsDigit(At(at + 3))) {
                at += 4;
                m_length += 3;
                while (IsDigit(At(at)))
                    ++at;
                if (At(at) != ')')
                    return Fail("a condition (?( holds a number not closed by )");
            } else if (At(at + 3) != '?' || (At(at + 4) != '=' && At(at + 4) != '!' && At(at + 4) != '<')) {
                return Fail("a condition (?( is neither the number of a group nor an assertion");
            } else {
                ++at;
            }
            break;
        default: {
            int set = 0;
            int unset = 0;
            bool setting = true;
            int c = 0;
            for (at += 2;; ++at) {
                c = At(at);
                const int option = OptionBit(c);
                if (option == 0)
                    break;
                if (option < 0)
                    setting = false;
                else
                    (setting ? set : unset) |= option;
            }
            if (c != ')' && c != ':')
                return Fail("(? is followed by a letter that is no option (i, m, s, x, U or X) and begins no "
                            "group PCRE 3.9 knows");
            // Options set outside any group hold for the whole expression.
            if (c == ')' && m_open.empty()) {
                options = (options | set) & ~unset;
                set = 0;
                unset = 0;
            }
            if ((set | unset) & kCaseLineDot) {
                m_length += 4;
                extra = 2;
            }
            if (c == ')') {
                if (extra == 2 && (branchExtra == 0 || branchExtra == 3))
                    branchExtra += 2;
                return true;
            }
            break;
        }
        }
    }
    if (m_open.size() >= 200)
        return Fail("its parentheses are nested more than 200 deep");
    m_open.emplace_back(m_length, branchExtra);
    branchExtra = extra;
    m_length += length;
    return true;
}

// A run of characters in the first reading, `at` on its first, left one
// before where it ends, as PCRE leaves it.
void PcreExpression::MeasureRun(std::size_t& at, int options)
{
    m_length += 2;
    int run = 0;
    int c = At(at);
    do {
        if (PassedOver(at, options))
            continue;
        if (c == '\\') {
            const std::size_t start = at;
            c = Escape(at, m_measuredGroups, options, false);
            if (c < 0) {
                at = start;
                break;
            }
        }
        ++run;
    } while (run < kLongestRun && !IsMeta(c = At(++at)) && m_why.empty());
    --at;
    m_length += run;
}

// A group's alternatives up to its ) or the end, `at` left there: the
// length the group matches (kVariable unless all agree), m_code moved past
// what PCRE compiles for it. `changed` is the options i, m and s the
// group's alternatives begin with when they differ from the group's own,
// else -1; `header` what PCRE puts after its bracket (a condition's group
// number, a group's above 150).
long long PcreExpression::Alternatives(std::size_t& at, int options, int changed, bool lookbehind, int header,
                                       int& branches)
{
    long long group = kVariable;
    m_code += 3 + header;
    for (branches = 1;; ++branches) {
        if (changed >= 0) {
            m_code += 2;
            options = (options & ~kCaseLineDot) | changed;
        }
        if (lookbehind)
            m_code += 3;
        const long long branch = Branch(at, options, changed);
        if (!m_why.empty())
            return kVariable;
        if (lookbehind && branch == kVariable) {
            Fail("a lookbehind (?<= or (?<! has an alternative that matches no fixed length");
            return kVariable;
        }
        group = branches == 1 || group == branch ? branch : kVariable;
        m_code += 3;
        if (At(at) != '|') {
            if (changed >= 0)
                m_code += 2;
            return group;
        }
        ++at;
    }
}

// One alternative, `at` left on the |, ) or end that ends it; the length it
// matches, kVariable when any item's is not fixed, as PCRE counts it: an
// item repeated exactly n times counts n times, as does a group repeated
// at least n times; a [^x] of one character, a back reference and (?R)
// count as no fixed length. m_code follows what PCRE compiles, as it
// compiles it.
long long PcreExpression::Branch(std::size_t& at, int options, int& changed)
{
    // The item a repeat would repeat: where its code starts, its length,
    // and for characters how many the run holds (a repeat takes the last).
    Item previous = Item::None;
    long long previousStart = 0;
    long long previousLength = 0;
    int previousRun = 0;
    long long fixed = 0;
    int variable = 0;
    const auto add = [&](long long length) {
        if (length == kVariable)
            ++variable;
        else
            fixed += length;
    };
    const auto item = [&](Item kind, long long start, long long length, int run = 0) {
        previous = kind;
        previousStart = start;
        previousLength = length;
        previousRun = run;
        add(length);
    };
    // A repeat of one character, [^x] or \d: what PCRE compiles for it once
    // the item is taken back.
    const auto single = [&](int least, int most, long long restored) {
        if (most == 0)
            return;
        if (least == 0) {
            m_code += (most == -1 || most == 1 ? 1 : 3) + 1;
        } else if (least == 1 && most == -1) {
            m_code += 2;
        } else {
            m_code += least != 1 ? 3 : restored;
            m_code += (most < 0 ? 2 : most != least ? 4 : 0) + 1;
        }
    };
    const auto repeat = [&](int least, int most) {
        if (previous == Item::None)
            return Fail("a repeat has nothing before it that it can repeat");
        if (At(at + 1) == '?')
            ++at;
        if (previousLength == kVariable)
            --variable;
        else
            fixed -= previousLength;
        long long length = kVariable;
        if (most == 0)
            length = 0;
        else if (previous == Item::Group && least > 0 && (most == least || most == -1))
            length = previousLength == kVariable ? kVariable : least * previousLength;
        else if ((previous == Item::Character || previous == Item::Type || previous == Item::Class) && most == least)
            length = least;
        add(length);
        switch (previous) {
        case Item::Character:
            if (previousRun == 1)
                m_code = previousStart;
            else
                --m_code;
            single(least, most, previousRun == 1 ? 2 : 0);
            break;
        case Item::NotCharacter:
        case Item::Type:
            m_code = previousStart;
            single(least, most, previous == Item::NotCharacter ? 1 : 0);
            break;
        case Item::Class:
        case Item::Reference:
            if (most == 0)
                m_code = previousStart;
            else
                m_code += (least == 0 && most == -1) || (least == 1 && most == -1) || (least == 0 && most == 1) ? 1 : 5;
            break;
        case Item::Group: {
            const long long copy = m_code - previousStart;
            int more = most;
            if (least == 0) {
                if (most == 0) {
                    m_code = previousStart;
                } else if (most == 1 || most == -1) {
                    m_code += 1;
                } else {
                    m_code += 4 + 3;
                    more = most - 1;
                }
                more = most == 0 || most == 1 || most == -1 ? -1 : more;
            } else {
                m_code += (least - 1) * copy;
                more = most > 0 ? most - least : -1;
            }
            // Each further copy optional, nested in brackets of its own.
            if (more > 0)
                m_code += more * (1 + copy) + 6LL * (more - 1);
            break;
        }
        case Item::None:
            break;
        }
        previous = Item::None;
        return true;
    };
    for (;; ++at) {
        if (!m_why.empty())
            return kVariable;
        if (PassedOver(at, options))
            continue;
        int c = At(at);
        int least = 0;
        int most = 0;
        const long long start = m_code;
        switch (c) {
        case 0:
        case '|':
        case ')':
            return variable > 0 ? kVariable : fixed;
        case '^':
        case '$':
            previous = Item::None;
            m_code += 1;
            continue;
        case '.':
            m_code += 1;
            item(Item::Type, start, 1);
            continue;
        case '[': {
            bool negated = false;
            int last = -1;
            // A class of one character is that character, or all but it.
            if (Class(at, options, negated, last) == 1 && last >= 0) {
                m_code += negated ? 2 : 3;
                item(negated ? Item::NotCharacter : Item::Character, start, negated ? kVariable : 1, 1);
            } else {
                m_code += 33;
                item(Item::Class, start, 1);
            }
            continue;
        }
        case '*':
        case '+':
        case '?':
            repeat(c == '+' ? 1 : 0, c == '?' ? 1 : -1);
            continue;
        case '{':
            if (!IsCountedRepeat(at + 1))
                break;
            ++at;
            if (Counts(at, least, most))
                repeat(least, most);
            continue;
        case '(': {
            bool repeatable = true;
            bool lookbehind = false;
            bool condition = false;
            int header = 0;
            int inner = options;
            if (At(at + 1) != '?') {
                if (++m_groups > 150)
                    header = 3;
                ++at;
            } else {
                at += 2;
                switch (At(at)) {
                case '#':
                    // A comment, which leaves what a repeat would repeat.
                    while (At(at) != ')' && At(at) != 0)
                        ++at;
                    continue;
                case 'R':
                    ++at;
                    m_code += 1;
                    add(kVariable);
                    continue;
                case ':':
                case '>':
                    ++at;
                    break;
                case '=':
                case '!':
                    repeatable = false;
                    ++at;
                    break;
                case '<':
                    repeatable = false;
                    lookbehind = true;
                    if (At(++at) != '=' && At(at) != '!') {
                        Fail("(?< is followed by neither = nor !");
                        continue;
                    }
                    ++at;
                    break;
                case '(':
                    condition = true;
                    if (IsDigit(At(++at))) {
                        std::int32_t number = At(at) - '0';
                        while (At(++at) != ')' && At(at) != 0)
                            number = Wrapped(static_cast<long long>(number) * 10 + (At(at) - '0'));
                        if (number == 0) {
                            Fail("a condition (?(0) names no group");
                            continue;
                        }
                        header = 3;
                        ++at;
                    } else {
                        --at;
                    }
                    break;
                default: {
                    int set = 0;
                    int unset = 0;
                    bool setting = true;
                    while (At(at) != ')' && At(at) != ':') {
                        const int option = OptionBit(At(at++));
                        if (option == 0)
                            return Fail("(? is followed by a letter that is no option (i, m, s, x, U or X)"),
                                   kVariable;
                        if (option < 0)
                            setting = false;
                        else
                            (setting ? set : unset) |= option;
                    }
                    inner = (options | set) & ~unset;
                    if (At(at) == ')') {
                        // Inside a group PCRE compiles a change of i, m or s.
                        if ((options & kInGroup) && (options & kCaseLineDot) != (inner & kCaseLineDot)) {
                            m_code += 2;
                            changed = inner & kCaseLineDot;
                        }
                        options = inner;
                        previous = Item::None;
                        continue;
                    }
                    ++at;
                    break;
                }
                }
            }
            // A group (?x: or (?X: gets the options it had; PCRE passes on
            // a change of i, m or s only.
            const int changes = (options & kCaseLineDot) != (inner & kCaseLineDot) ? inner & kCaseLineDot : -1;
            int branches = 0;
            const long long length =
                Alternatives(at, options | kInGroup, changes, lookbehind, header, branches);
            if (!m_why.empty())
                return kVariable;
            if (condition && branches > 2)
                Fail("a conditional group has more than two alternatives");
            else if (At(at) != ')')
                Fail("a ( is not closed by )");
            // An assertion matches no length, and cannot be repeated.
            if (repeatable)
                item(Item::Group, start, length);
            else
                previous = Item::None;
            continue;
        }
        case '\\': {
            const std::size_t escapeStart = at;
            const int escape = Escape(at, m_groups, options, false);
            if (escape >= 0) {
                at = escapeStart;
                break;
            }
            const long long kind = -static_cast<long long>(escape);
            if (kind >= kReference) {
                m_code += 3;
                item(Item::Reference, start, kVariable);
            } else if (kind > kBoundary && kind < kEndOrNewline) {
                m_code += 1;
                item(Item::Type, start, 1);
            } else {
                m_code += 1;
                previous = Item::None;
            }
            continue;
        }
        default:
            break;
        }
        // A run of characters, each matching one; a repeat repeats the last.
        int run = 0;
        do {
            if (PassedOver(at, options)) {
                if (At(at) == 0)
                    break;
                continue;
            }
            if (c == '\\') {
                const std::size_t escapeStart = at;
                c = Escape(at, m_groups, options, false);
                if (c < 0) {
                    at = escapeStart;
                    break;
                }
            }
            ++run;
        } while (run < kLongestRun && !IsMeta(c = At(++at)));
        if (run < kLongestRun)
            --at;
        m_code += 2 + run;
        add(run - 1);
        item(Item::Character, start, 1, run);
    }
}

// A class in the second reading, `at` on its [ and left on its ]: how many
// characters it names (10 and up for a class such as [:alpha:] or \d),
// whether it names all but those, and the last one it named.
int PcreExpression::Class(std::size_t& at, int options, bool& negated, int& last)
{
    static constexpr std::array<std::string_view, 13> kClasses = {
        "alpha", "lower", "upper", "alnum", "ascii", "cntrl", "digit",
        "graph", "print", "punct", "space", "word",  "xdigit"};
    int c = At(++at);
    negated = c == '^';
    if (negated)
        c = At(++at);
    int count = 0;
    do {
        if (c == 0) {
            Fail("a [ is not closed by ]");
            return 0;
        }
        // [:name:], [.name.] or [=name=]: a name of letters, ^ first for
        // [:^name:]; anything else after [ is the character [.
        const int kind = At(at + 1);
        if (c == '[' && (kind == ':' || kind == '.' || kind == '=')) {
            std::size_t end = at + 2;
            if (At(end) == '^')
                ++end;
            const std::size_t name = end;
            while (IsLetter(At(end)))
                ++end;
            if (At(end) == kind && At(end + 1) == ']') {
                if (kind != ':') {
                    Fail("it holds a collating element [. .] or [= =], which PCRE does not support");
                    return 0;
                }
                if (std::find(kClasses.begin(), kClasses.end(), m_text.substr(name, end - name)) == kClasses.end()) {
                    Fail("it names the class " + std::string(m_text.substr(at, end + 2 - at)) +
                         ", which Apache 2.0's PCRE does not know (its classes are alnum, alpha, ascii, cntrl, "
                         "digit, graph, lower, print, punct, space, upper, word and xdigit, in lower case)");
                    return 0;
                }
                at = end + 1;
                count = 10;
                continue;
            }
        }
        if (c == '\\') {
            c = Escape(at, m_groups, options, true);
            if (!m_why.empty())
                return 0;
            if (c == -kBoundary) {
                c = '\b';
            } else if (c < 0) {
                count = 10;
                if (-c >= kNotDigit && -c <= kWord)
                    continue;
                Fail("a class [ ] holds \\A, \\B, \\Z or \\z, which stand for no character");
                return 0;
            }
        }
        // A range, unless its end is ], or an escape that stands for no one
        // character (then the - is a character).
        if (At(at + 1) == '-' && At(at + 2) != ']') {
            const std::size_t start = at;
            at += 2;
            int end = At(at);
            if (end == '\\') {
                end = Escape(at, m_groups, options, true);
                if (!m_why.empty())
                    return 0;
                if (end == -kBoundary)
                    end = '\b';
            } else if (end == 0) {
                Fail("a [ is not closed by ]");
                return 0;
            }
            if (end >= 0) {
                if (end < c) {
                    Fail("a range in [ ] ends before it starts");
                    return 0;
                }
                count += end - c + 1;
                last = end;
                continue;
            }
            at = start;
        }
        ++count;
        last = c;
    } while ((c = At(++at)) != ']');
    return count;
}

}  // namespace corvale
