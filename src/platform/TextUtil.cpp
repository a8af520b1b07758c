#include "platform/TextUtil.h"

#include <algorithm>
#include <optional>

namespace corvale {

std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

namespace {

// White space Apache reads between the words of a line, but for the line
// ends a box cannot hold.
bool IsSpaceInALine(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

}  // namespace

std::string TrimWhiteSpace(std::string_view text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), IsSpaceInALine);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsSpaceInALine).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string ToUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string ToLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

namespace {

std::vector<std::string> FilledWords(const std::vector<std::string>& words)
{
    std::vector<std::string> texts;
    for (const std::string& word : words)
        if (std::string trimmed = Trim(word); !trimmed.empty())
            texts.push_back(std::move(trimmed));
    return texts;
}

}  // namespace

std::string JoinWords(const std::vector<std::string>& words)
{
    std::vector<std::string> texts = FilledWords(words);
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
        texts[i] = ParameterBeforeAnother(texts[i]);
    return ListWords(texts);
}

std::string ListWords(const std::vector<std::string>& words)
{
    std::string listed;
    for (const std::string& text : FilledWords(words))
        listed += listed.empty() ? text : " " + text;
    return listed;
}

bool HoldsLineBreak(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool HoldsControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

bool IsConfigSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

std::size_t PastConfigSpace(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsConfigSpace(text[at]))
        ++at;
    return at;
}

std::size_t PastConfigWord(std::string_view text, std::size_t at)
{
    while (at < text.size() && !IsConfigSpace(text[at]))
        ++at;
    return at;
}

namespace {

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

// Inside quotes opened by `quote`, the backslash at `at` is passed over with
// the quote after it while Apache looks for the closing quote.
bool HidesQuote(std::string_view text, std::size_t at, char quote)
{
    return text[at] == '\\' && at + 1 < text.size() && text[at + 1] == quote;
}

// The characters of a word as Apache keeps them: \\ gives \, and inside
// quotes \" (or \') gives the quote; any other backslash stays.
std::string ReadEscapes(std::string_view text, char quote)
{
    std::string read;
    read.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || (quote && text[i + 1] == quote)))
            ++i;
        read += text[i];
    }
    return read;
}

// Must stand in quotes to be read as one word: white space in it, or a quote
// at its start.
bool NeedsQuotes(std::string_view value)
{
    return OpensQuote(value) || std::any_of(value.begin(), value.end(), IsConfigSpace);
}

// The value bare, each run of backslashes that Apache would halve doubled: a
// run of two or more, and the run that ends the value. A single backslash
// before another character is read as it is.
std::string BareWord(std::string_view value)
{
    std::string bare;
    bare.reserve(value.size() + 4);
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t run = value.find_first_not_of('\\', i);
        const std::size_t end = run == std::string_view::npos ? value.size() : run;
        if (end == i) {
            bare += value[i++];
            continue;
        }
        const std::size_t count = end - i;
        bare.append(count == 1 && end < value.size() ? 1 : 2 * count, '\\');
        i = end;
    }
    return bare;
}

// The value in double quotes, each double quote inside as \" and each
// backslash before a quote or a backslash doubled. The value does not end in
// a backslash: that one would escape the closing quote.
std::string DoubleQuoted(std::string_view value)
{
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    for (std::size_t i = 0; i < value.size(); ++i) {
        const bool escapes = value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == '"' || value[i + 1] == '\\');
        if (value[i] == '"' || escapes)
            quoted += '\\';
        quoted += value[i];
    }
    return quoted + '"';
}

// A value that ends in a backslash is written bare, or not at all.
std::string EndingInBackslash(std::string_view value)
{
    if (NeedsQuotes(value))
        throw UnwritableValue(value);
    return BareWord(value);
}

// Apache reads the whole text as one word.
bool IsOneWord(std::string_view text)
{
    const std::vector<std::string_view> words = ConfigWords(text);
    return words.size() == 1 && words.front().size() == text.size();
}

// The value a one-argument box's text means (see OneWordParameter); none for
// a text that opens a quote and does not close it with its last character.
std::optional<std::string> MeantValue(std::string_view text)
{
    if (!OpensQuote(text))
        return std::string(text);
    if (text.size() < 2 || text.back() != text.front())
        return std::nullopt;
    return std::string(text.substr(1, text.size() - 2));
}

// Why a text that opens a quote is no value in quotes, by what Apache reads
// of it.
std::string MisquotedMessage(std::string_view value, MisquotedValue::Where where)
{
    using Where = MisquotedValue::Where;
    const auto advice = [where](const char* inABox) -> std::string {
        return where == Where::Box ? inABox : where == Where::Entry ? "Type a value" : "Remove it from the list";
    };
    const std::string text(value);
    if (!IsOneWord(value))
        return text +
               " cannot be written as typed: its quotes close before its end, so Apache 1.3 and 2.0 would read "
               "what follows as another word where the directive takes one. Put the whole text in one pair of "
               "quotes, or leave the quotes out";
    const std::string read = UnquotedParameter(value);
    if (read.empty())
        return text + " cannot be written: Apache 1.3 and 2.0 read an empty text in quotes as no value at all. " +
               advice("Leave the box empty to remove the line");
    if (TrimWhiteSpace(read).empty())
        return text + " cannot be written: the value inside its quotes would be white space alone, which Corvale "
                      "does not write. " +
               advice("Type a value, or leave the box empty");
    return text +
           " cannot be written as typed: its opening quote is not closed at its end, so Apache 1.3 and 2.0 would "
           "read it without that quote, as " +
           read +
           ". Close the quote at its end, or leave it out; a quote that is part of the value goes inside a pair of "
           "quotes around the whole text";
}

}  // namespace

UnwritableValue::UnwritableValue(std::string_view value)
    : std::runtime_error("\"" + std::string(value) +
                         "\" cannot be written as typed: Apache 1.3 and 2.0 can read it only in quotes (for a blank in "
                         "it, or a quote at its start), and there its final backslash would escape the closing quote. "
                         "End a folder with / instead (Apache on Windows reads it as \\), or leave out its last "
                         "backslash")
{
}

UnwritableValue::UnwritableValue(Told told) : std::runtime_error(told.message) {}

void ThrowRefusal(const std::string& why)
{
    if (!why.empty())
        throw RefusedWords(why);
}

MisquotedValue::MisquotedValue(std::string_view value, Where where)
    : UnwritableValue(Told{MisquotedMessage(value, where)}), m_value(value)
{
}

std::string MisquotedValue::InAnEntry() const
{
    return MisquotedMessage(m_value, Where::Entry);
}

std::size_t ReadLength(std::string_view line)
{
    if (line.ends_with("\\\\"))
        return line.size() - 1;
    std::size_t length = line.size();
    while (length > 0 && IsConfigSpace(line[length - 1]))
        --length;
    return length;
}

std::size_t WordReader::Read(std::string_view text, std::size_t at)
{
    const char c = text[at];
    switch (m_place) {
    case Place::Between:
        if (IsQuote(c)) {
            m_place = Place::Quoted;
            m_quote = c;
        } else if (!IsConfigSpace(c)) {
            m_place = Place::Bare;
        }
        return 1;
    case Place::Bare:
        if (IsConfigSpace(c))
            m_place = Place::Between;
        return 1;
    case Place::Quoted:
        if (HidesQuote(text, at, m_quote))
            return 2;
        // The closing quote ends the word, blank or not after it.
        if (c == m_quote)
            m_place = Place::Between;
        return 1;
    }
    return 1;
}

std::vector<std::string_view> ConfigWords(std::string_view text)
{
    std::vector<std::string_view> words;
    ForEachConfigWord(text, [&](std::string_view word) { words.push_back(word); });
    return words;
}

std::vector<std::string> WordsRead(std::string_view text)
{
    std::vector<std::string> words;
    ForEachConfigWord(text, [&](std::string_view word) { words.push_back(UnquotedParameter(word)); });
    return words;
}

bool OpensQuote(std::string_view text)
{
    return !text.empty() && IsQuote(text.front());
}

bool IsQuotedWord(std::string_view word)
{
    if (word.size() < 2 || !IsQuote(word.front()))
        return false;
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (HidesQuote(word, i, word.front()))
            ++i;
        else if (word[i] == word.front())
            return i + 1 == word.size();
    }
    return false;
}

std::string UnquotedParameter(std::string_view stored)
{
    const std::vector<std::string_view> words = ConfigWords(stored);
    if (words.size() != 1 || words.front().size() != Trim(stored).size())
        return std::string(stored);
    const std::string_view word = words.front();
    if (!IsQuote(word.front()))
        return ReadEscapes(word, 0);
    // An unclosed quote runs to the end, as Apache reads it.
    const bool closed = IsQuotedWord(word);
    return ReadEscapes(word.substr(1, word.size() - (closed ? 2 : 1)), word.front());
}

std::string QuotedParameter(std::string_view typed)
{
    if (typed.ends_with('\\'))
        return EndingInBackslash(typed);
    // Bare, a word must not open a quote, hold white space or a backslash
    // Apache reads as an escape.
    if (NeedsQuotes(typed) || typed.find("\\\\") != std::string_view::npos)
        return DoubleQuoted(typed);
    return std::string(typed);
}

std::string InQuotes(std::string_view typed)
{
    if (typed.ends_with('\\'))
        throw UnwritableValue(typed);
    return DoubleQuoted(typed);
}

std::string InQuotesWherePossible(std::string_view typed)
{
    return typed.ends_with('\\') ? EndingInBackslash(typed) : DoubleQuoted(typed);
}

std::string PathParameter(std::string_view typed, std::string_view held)
{
    const std::string kept = TrimWhiteSpace(held);
    // Compared before the text is trimmed: white space Apache reads inside
    // the quotes at an end is part of what was shown.
    if (!kept.empty() && typed == ValueShown(kept))
        return kept;
    const std::string path = OneWordMeant(typed);
    if (path.empty())
        return path;
    if (!kept.empty() && IsOneWord(kept) && UnquotedParameter(kept) == path)
        return kept;
    return InQuotesWherePossible(path);
}

std::string ValueShown(std::string_view stored)
{
    const std::string read = UnquotedParameter(stored);
    // Shown bare, a value that opens a quote would be read by the rule as
    // quoting of its own.
    return OpensQuote(read) && IsOneWord(Trim(stored)) ? "\"" + read + "\"" : read;
}

std::string ValueListed(std::string_view stored)
{
    const std::string read = UnquotedParameter(stored);
    const std::string word = Trim(stored);
    // Only a word in quotes reads so: shown bare, the rule would take its
    // opening quote for quoting and trim its white space.
    const bool quoted = OpensQuote(read) || TrimWhiteSpace(read).size() != read.size();
    if (quoted && !read.empty() && OpensQuote(word) && IsOneWord(word))
        return word.front() + read + word.front();
    return ValueShown(stored);
}

std::string WordsListed(std::string_view stored)
{
    std::vector<std::string> shown;
    for (const std::string_view word : ConfigWords(stored)) {
        try {
            shown.push_back(WordsTyped(UnquotedParameter(word)));
        } catch (const UnwritableValue&) {
            shown.emplace_back(word);
        }
    }
    return ListWords(shown);
}

std::string AsParameter(std::string_view value)
{
    return IsQuotedWord(value) ? std::string(value) : QuotedParameter(value);
}

std::string EditedParameter(std::string_view typed, std::string_view stored)
{
    if (!stored.empty() && typed == UnquotedParameter(stored))
        return std::string(stored);
    return QuotedParameter(typed);
}

std::string ParameterBeforeAnother(std::string_view stored)
{
    const std::vector<std::string_view> words = ConfigWords(stored);
    if (words.empty() || !OpensQuote(words.back()) || IsQuotedWord(words.back()))
        return std::string(stored);
    const std::string_view last = words.back();
    const std::string read = UnquotedParameter(last);
    if (read.empty())
        throw MisquotedValue(last, MisquotedValue::Where::Row);
    return std::string(stored.substr(0, static_cast<std::size_t>(last.data() - stored.data()))) +
           QuotedParameter(read);
}

std::string OneWordTyped(std::string_view value)
{
    const bool quoted = OpensQuote(value) || (!value.empty() && (IsSpaceInALine(value.front()) ||
                                                                 IsSpaceInALine(value.back())));
    return quoted ? "\"" + std::string(value) + "\"" : std::string(value);
}

std::string OneWordShown(std::string_view stored)
{
    const std::string text = TrimWhiteSpace(stored);
    if (!IsOneWord(text))
        return text;
    const std::string read = UnquotedParameter(text);
    if (read.empty() || MeantValue(text) == read)
        return text;
    // A word the file has in quotes keeps them.
    return IsQuotedWord(text) ? text.front() + read + text.back() : OneWordTyped(read);
}

std::string OneWordMeant(std::string_view typed)
{
    const std::string text = TrimWhiteSpace(typed);
    if (text.empty())
        return text;
    // Quotes around white space alone would make a value of white space
    // alone: not written, as the box's own white space is no value.
    const std::optional<std::string> meant = MeantValue(text);
    if (!meant || TrimWhiteSpace(*meant).empty())
        throw MisquotedValue(text);
    return *meant;
}

std::string OneWordParameter(std::string_view typed, std::string_view held)
{
    const std::string text = TrimWhiteSpace(typed);
    if (text.empty())
        return text;
    if (!held.empty() && text == OneWordShown(held))
        return TrimWhiteSpace(held);
    const std::string meant = OneWordMeant(text);
    if (IsOneWord(text) && UnquotedParameter(text) == meant)
        return text;
    return QuotedParameter(meant);
}

std::string WordsParameter(std::string_view typed, std::string_view held)
{
    const std::string text = TrimWhiteSpace(typed);
    const std::vector<std::string_view> kept = ConfigWords(held);
    std::vector<std::string> words;
    bool asTyped = true;
    for (const std::string_view word : ConfigWords(text)) {
        words.push_back(std::find(kept.begin(), kept.end(), word) != kept.end() ? std::string(word)
                                                                                : OneWordParameter(word));
        asTyped = asTyped && words.back() == word;
    }
    // Every word stands as typed: so does the text, its spacing included.
    return asTyped ? text : JoinWords(words);
}

std::string WordsTyped(std::string_view value)
{
    const std::string text(value);
    const auto standsFor = [&text](const std::string& typed) {
        if (!IsOneWord(typed))
            return false;
        try {
            return UnquotedParameter(OneWordParameter(typed)) == text;
        } catch (const UnwritableValue&) {
            return false;
        }
    };
    for (const std::string& typed : {text, "\"" + text + "\"", "'" + text + "'"})
        if (!text.empty() && standsFor(typed))
            return typed;
    throw UnwritableValue(value);
}

}  // namespace corvale
