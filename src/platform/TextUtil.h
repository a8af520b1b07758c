#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace corvale {

// A std::string that dies at the end of the expression that made it, as one
// a function returns does. A function that answers views into its text
// refuses such a string at compile time, beside its own declaration:
//   std::string_view TrimView(std::string_view text);
//   std::string_view TrimView(TemporaryString auto&& text) = delete;
template <class Text>
concept TemporaryString = std::is_same_v<std::remove_cvref_t<Text>, std::string> && !std::is_lvalue_reference_v<Text>;

// Text rules of the system: a blank is the space character alone; case
// folding is ASCII only, so bytes outside ASCII compare as they are.
std::string Trim(std::string_view text);
// A box's text without the white space Apache reads between words at its
// ends: blanks, tabs, vertical tabs and form feeds. A text of nothing else
// is an empty box.
std::string TrimWhiteSpace(std::string_view text);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// The words trimmed, the empty ones left out, the rest joined by single
// blanks; each but the last written before another (ParameterBeforeAnother).
// Throws UnwritableValue.
std::string JoinWords(const std::vector<std::string>& words);
// The same, each word as it stands: for words each line writes on its own,
// or words shown, never one written before another.
std::string ListWords(const std::vector<std::string>& words);
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A CR, LF or NUL in text meant for one line of a file would end that line
// early, and what follows would be read back as lines of its own.
bool HoldsLineBreak(std::string_view text);
// A line break, a NUL or any other control character but the tab (DEL
// included): none is written into a configuration file. Apache reads some
// as blanks, and the rest are pasted by mistake rather than meant.
bool HoldsControlCharacter(std::string_view text);

// --- Words of a configuration line ----------------------------------------
// How Apache 1.3 and 2.0, the servers Corvale administers, read a line, and
// Corvale's one place for quoting and unquoting: words are separated by
// white space; a word opens a quote only at its start, with " or '; inside
// quotes only a backslash before the quote character is passed over while
// the closing quote is looked for, so a backslash just before the closing
// quote escapes it and the word runs on; the word read turns \\ into \ and,
// inside quotes, \" into "; a bare word runs to the next white space and
// reads \\ as \. (A line ending in one backslash continues on the next, one
// ending in two does not and drops one of them; the model's reader joins
// continued lines first.) Apache 2.4 also passes over \\ inside quotes: the
// writer below uses only forms that all three read alike.

// White space between words: blank, tab, vertical tab, form feed, CR, LF.
bool IsConfigSpace(char c);
// Where the run of white space, or of anything else (a word as Apache splits
// a line), that begins at `at` ends.
std::size_t PastConfigSpace(std::string_view text, std::size_t at = 0);
std::size_t PastConfigWord(std::string_view text, std::size_t at = 0);
// How much of a line that ends (one not continued on the next) Apache reads
// the words of: one backslash less when it ends in a run of two or more,
// else the line without its trailing white space.
std::size_t ReadLength(std::string_view line);

// Follows a line character by character to tell where the words and the
// quotes are.
class WordReader {
public:
    enum class Place { Between, Bare, Quoted };
    // Reads text[at]; answers how many characters that took: 2 for a
    // backslash before the quote character inside quotes, else 1.
    std::size_t Read(std::string_view text, std::size_t at);
    Place Where() const { return m_place; }
    // The next character stands inside quotes.
    bool InQuotes() const { return m_place == Place::Quoted; }

private:
    Place m_place = Place::Between;
    char m_quote = 0;
};

// Calls `take` with each word of the text as it is stored, quotes and
// escapes kept, in order.
template <class Take>
void ForEachConfigWord(std::string_view text, Take&& take)
{
    using Place = WordReader::Place;
    WordReader reader;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Place before = reader.Where();
        const std::size_t taken = reader.Read(text, i);
        const Place after = reader.Where();
        if (before == Place::Between && after != Place::Between)
            start = i;
        else if (before == Place::Bare && after == Place::Between)
            take(text.substr(start, i - start));
        else if (before == Place::Quoted && after == Place::Between)
            take(text.substr(start, i + 1 - start));
        i += taken;
    }
    if (reader.Where() != Place::Between)
        take(text.substr(start));
}
// The same words as a list, pointing into `text`.
std::vector<std::string_view> ConfigWords(std::string_view text);
std::vector<std::string_view> ConfigWords(TemporaryString auto&& text) = delete;
// The words of a text as Apache reads them: each as UnquotedParameter reads
// it, quotes and escapes gone.
std::vector<std::string> WordsRead(std::string_view text);
// The text begins with a quote character, " or '.
bool OpensQuote(std::string_view text);
// A word that opens a quote and closes it with its last character.
bool IsQuotedWord(std::string_view word);

// Thrown by the writers below for a value Apache 1.3 and 2.0 cannot read
// back as typed in any written form: one that must stand in quotes (it holds
// white space or begins with a quote) and ends in a backslash, which inside
// quotes would escape the closing quote. what() says so to the user.
class UnwritableValue : public std::runtime_error {
public:
    explicit UnwritableValue(std::string_view value);

protected:
    // A refusal of another kind, told in its own words.
    struct Told {
        std::string message;
    };
    explicit UnwritableValue(Told told);
};

// A value refused for a reason of its own, which what() tells: one the
// server's Apache would refuse, so that the server would not start.
class RefusedWords : public UnwritableValue {
public:
    explicit RefusedWords(std::string message) : UnwritableValue(Told{std::move(message)}) {}
};
// Throws RefusedWords saying `why`; nothing when `why` is empty (the value
// is taken).
void ThrowRefusal(const std::string& why);

// One stored parameter as Apache reads it, which is how a field shows it
// for editing: the quotes around it gone and its escapes read. A text that
// is not exactly one word is shown as stored.
std::string UnquotedParameter(std::string_view stored);
// The one writer of a parameter the user typed: bare when Apache reads the
// bare word back unchanged, with the backslashes of a value that ends in one
// doubled where Apache halves them; otherwise in double quotes, with \" for
// each double quote and \\ for each backslash Apache would read as an
// escape. Throws UnwritableValue.
std::string QuotedParameter(std::string_view typed);
// The value always in double quotes, where a bare word would be read as
// something else. Throws UnwritableValue for one ending in a backslash.
std::string InQuotes(std::string_view typed);
// The value in double quotes (a path, a section's name), except one that
// ends in a backslash: that is written bare as QuotedParameter writes it.
// Throws UnwritableValue.
std::string InQuotesWherePossible(std::string_view typed);
// A path box's case of the one-argument rule (OneWordParameter): a pair of
// quotes typed around the whole path is quoting, not part of the path; the
// path is trimmed and written by InQuotesWherePossible; "" for a box of
// white space alone. A text that shows what the file holds (`held`, the
// stored parameter, as ValueShown shows it), or means the path Apache reads
// from it, gives `held` back: writing it would change nothing. Throws
// MisquotedValue for a quote left open and for quotes around nothing or
// white space alone, and UnwritableValue as InQuotesWherePossible does.
std::string PathParameter(std::string_view typed, std::string_view held = {});
// What a field that shows a stored parameter as Apache reads it shows (an
// entry's field, a path box): the value read, in double quotes where it
// opens a quote itself, so that the one rule reads the text shown as that
// value.
std::string ValueShown(std::string_view stored);
// What a list shows of a stored parameter: the value as Apache reads it, as
// its field shows it (ValueShown); but a value Apache reads with white space
// at either end, or that opens a quote, in the file's quotes, so that the
// text shown, read by the one rule of a box of one argument (OneWordMeant),
// is the value Apache reads and cannot pass for one without that white
// space. A text that is not exactly one word shows as stored.
std::string ValueListed(std::string_view stored);
// What a list shows of several stored parameters in one column (the names
// a line gives a value to): each as Apache reads it, as a box of several
// values shows it (WordsTyped), joined by single blanks; a word that no
// typed word stands for shows as stored.
std::string WordsListed(std::string_view stored);
// A value handed to the model as one parameter: one already written as a
// quoted word stays as it is; any other is written by the one writer.
std::string AsParameter(std::string_view value);
// What a field that showed `stored` (as UnquotedParameter gives it) writes:
// `stored` itself while the text is unchanged, so a value left alone keeps
// its bytes; else the text quoted.
std::string EditedParameter(std::string_view typed, std::string_view stored);
// A stored parameter (or the parameters of a text) written with another
// after it: as stored, unless its last word opens a quote it never closes.
// Such a word ended its line, where Apache read it to that end, and would
// read the next word into it; it is written anew, as the value Apache read
// of it, by the one writer. Throws UnwritableValue where no word with
// another after it reads so.
std::string ParameterBeforeAnother(std::string_view stored);

// --- The one argument of a directive that takes one -------------------------
// A box of such a directive holds the value as the user means it: a pair of
// quotes, double or single, around the whole text is quoting and the text
// inside it is the value; any other text is the value itself, backslashes
// and quotes within included. What is written for it Apache 1.3 and 2.0 read
// as that value. The box shows a stored parameter as the file has it where
// that, so read, is the value Apache reads (a path in quotes shows its
// quotes); otherwise it shows the value Apache reads (in the file's quotes),
// so that an edit of it edits that value and grows no escapes.

// Thrown for a text that opens a quote and does not close it with its last
// character, or whose quotes hold nothing or white space alone: what() says
// what Apache 1.3 and 2.0 would read of it, or that a value of white space
// alone is not written, and what works.
class MisquotedValue : public UnwritableValue {
public:
    // Where the text stands, for what() to say what works: a box, which
    // emptied removes its line; an entry's field, which must hold a value;
    // a row of a list, stored so.
    enum class Where { Box, Entry, Row };
    explicit MisquotedValue(std::string_view value, Where where = Where::Box);
    // The same refusal in the words for an entry's field.
    std::string InAnEntry() const;

private:
    std::string m_value;
};

// How such a box shows the value `value`: as it is, or in double quotes where
// it would be taken otherwise (it opens a quote, or has white space at an
// end).
std::string OneWordTyped(std::string_view value);
// What such a box shows for a parameter the file holds (`stored`): the
// file's text where it means what Apache reads, else that reading, in the
// file's quotes where it stands in quotes, else as OneWordTyped shows it. A
// text Apache does not read as one word, or reads as an empty one, shows as
// the file has it.
std::string OneWordShown(std::string_view stored);
// The value such a box's text means, trimmed (TrimWhiteSpace): "" for none;
// the text inside a pair of quotes typed around the whole of it; else the
// text itself. Throws MisquotedValue for a quote left open and for quotes
// around nothing or white space alone.
std::string OneWordMeant(std::string_view typed);
// What such a box writes for the text typed, trimmed (TrimWhiteSpace): ""
// for none; the text as typed where Apache reads it as the value it means
// (the user's own quotes kept); else that value by the one writer
// (QuotedParameter). A text showing what the file holds (`held`, the stored
// parameter, as OneWordShown shows it) gives `held` back: writing it would
// change nothing. Throws MisquotedValue, and UnwritableValue as
// QuotedParameter does.
std::string OneWordParameter(std::string_view typed, std::string_view held = {});

// A box that holds several such values (extensions, names, hosts, users)
// shows them as the file has them and is read as Apache reads a line: split
// at white space outside quotes, each word meant as a box of one argument
// means its text. What it writes is each word by OneWordParameter, joined by
// single blanks, or the text as typed where every word stands so; a word as
// it stands among `held` (the stored parameters) keeps its bytes. "" for
// none. Throws as OneWordParameter does.
std::string WordsParameter(std::string_view typed, std::string_view held = {});
// How such a box shows the value `value` as one of its words: as it is
// where it is one word that means itself, else in double quotes, else in
// single quotes. Throws UnwritableValue for a value no word can stand for.
std::string WordsTyped(std::string_view value);

}  // namespace corvale
