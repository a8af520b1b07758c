#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvale::text_util_test {
namespace {

// One rule for a typed parameter: bare only when Apache reads the bare word
// back unchanged, otherwise in double quotes with \" and \\ inside. Shown
// for an edit as Apache reads it; left unchanged, it keeps its bytes. (What
// Apache 1.3 and 2.0 themselves read is asked in ApacheWordRulesTest.)
TEST(Quoting, OneRuleForEveryTypedParameter)
{
    const struct {
        std::string typed;
        std::string quoted;
    } cases[] = {
        {"plain", "plain"},
        {"/cgi bin/odd.cgi", "\"/cgi bin/odd.cgi\""},
        {"a\tb", "\"a\tb\""},
        {"a\vb", "\"a\vb\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"\"quoted\"", "\"\\\"quoted\\\"\""},
        {"\"", "\"\\\"\""},
        {"access plus 1 month", "\"access plus 1 month\""},
        {"A3600", "A3600"},
        // \\ reads as \; inside quotes a final backslash would escape the
        // closing quote, so a value ending in one goes bare.
        {"C:\\web\\", "C:\\web\\\\"},
        {"\\\\server\\share\\", "\\\\\\\\server\\share\\\\"},
        {"a\\\\b", "\"a\\\\\\b\""},
        {"C:\\web\\x", "C:\\web\\x"},
        // A quote opens one only at the start of a word.
        {"'single'", "\"'single'\""},
        {"'x'y", "\"'x'y\""},
        {"it's", "it's"},
        {"a\"b", "a\"b"},
        {"#$%{}", "#$%{}"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedParameter(c.typed), c.quoted) << c.typed;
        EXPECT_EQ(UnquotedParameter(c.quoted), c.typed) << c.quoted;
        EXPECT_EQ(EditedParameter(c.typed, ""), c.quoted) << c.typed;
    }
    const struct {
        std::string stored;
        std::string typed;
        std::string written;
    } edits[] = {
        {"\"/usr/share/icons/\"", "/usr/share/icons/", "\"/usr/share/icons/\""},
        {"'/srv/a'", "/srv/a", "'/srv/a'"},
        {"C:\\\\web", "C:\\web", "C:\\\\web"},
        {"\"/usr/share/icons/\"", "/usr/share/img/", "/usr/share/img/"},
        {"\"a b\"", "a  b", "\"a  b\""},
    };
    for (const auto& e : edits)
        EXPECT_EQ(EditedParameter(e.typed, e.stored), e.written) << e.stored << " -> " << e.typed;

    // In quotes, and ending in a backslash: no written form reads as typed.
    for (const char* typed : {"x \\", "C:\\Program Files\\", "'single\\", "\"\\"}) {
        EXPECT_THROW(QuotedParameter(typed), UnwritableValue) << typed;
        EXPECT_THROW(PathParameter(typed), UnwritableValue) << typed;
    }
    EXPECT_THROW(InQuotes("C:\\web\\"), UnwritableValue);
}

// A stored word reads as Apache reads it, with either quote character; text
// that is more than one word is shown as it stands.
TEST(Quoting, StoredWordsReadAsApacheReadsThem)
{
    const std::pair<std::string, std::string> cases[] = {
        {"'a\tb'", "a\tb"},
        {"'it\\'s'", "it's"},
        {"'a\\\"b'", "a\\\"b"},
        {"\"a\\'b\"", "a\\'b"},
        // Inside quotes a backslash before the quote escapes it, so the
        // word runs on; \\ then reads as \.
        {"\"C:\\web\\\\\"", "C:\\web\\\""},
        {"\"a\\\\b\"", "a\\b"},
        {"\"unclosed", "unclosed"},
        {"\"C:\\web\\\"", "C:\\web\""},
        {"a\\\\\\b", "a\\\\b"},
        {"C:\\web\\", "C:\\web\\"},
        {"\"v\"w", "\"v\"w"},
        {"a b", "a b"},
        {"\"\"", ""},
        {"", ""},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(UnquotedParameter(stored), shown) << stored;
}

// A list shows a value as Apache reads it, its escapes read; one read with
// white space at either end (blank alone included) or opening a quote in the
// file's quotes, so the one rule reads the text shown as that value.
TEST(Quoting, AListShowsWhiteSpaceAtAValuesEndsInItsQuotes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\"a b\"", "a b"},
        {"'tab\t'", "'tab\t'"},
        {"\"\vstart\"", "\"\vstart\""},
        {"\" \"", "\" \""},
        {"\"\"", ""},
        {"plain", "plain"},
        {"a b", "a b"},
        {R"("/srv/a\" and \"b")", R"(/srv/a" and "b)"},
        {R"("v\\\y")", R"(v\\y)"},
        {R"(w\\\\x)", R"(w\\x)"},
        {R"(" \"")", R"(" "")"},
        {R"('it\'s ')", "'it's '"},
        {R"("\"q\" x")", R"(""q" x")"},
        {R"('"x')", R"('"x')"},
    };
    for (const auto& [stored, listed] : cases) {
        EXPECT_EQ(ValueListed(stored), listed) << stored;
        if (!TrimWhiteSpace(UnquotedParameter(stored)).empty() && ConfigWords(stored).size() == 1) {
            EXPECT_EQ(OneWordMeant(listed), UnquotedParameter(stored)) << stored;
        }
    }
    // Names in one column: each as a box of several values shows it.
    const std::pair<std::string, std::string> names[] = {
        {R"(".a b" '.c\'d' .e)", R"(".a b" .c'd .e)"},
        {R"("end " '/a" b' "x\"y")", R"("end " '/a" b' x"y)"},
        {R"(a\\b  "")", R"(a\b "")"},
    };
    for (const auto& [stored, listed] : names)
        EXPECT_EQ(WordsListed(stored), listed) << stored;
}

// A path box writes the file's own text back where its text shows it, or
// means the path Apache reads from it; else the path typed, in quotes.
TEST(Quoting, APathBoxKeepsTheFilesPathWhereItsTextMeansIt)
{
    const struct {
        const char* typed;
        const char* held;
        const char* written;
    } cases[] = {
        {"/srv/www", "/srv/www", "/srv/www"},
        {"/srv/www", "\"/srv/www\"", "\"/srv/www\""},
        {"\"/srv/www\"", "'/srv/www'", "'/srv/www'"},
        {R"(/srv/a"b)", R"("/srv/a\"b")", R"("/srv/a\"b")"},
        {" /srv/www", "\" /srv/www\"", "\" /srv/www\""},
        {"/srv/www", "\" /srv/www\"", "\"/srv/www\""},
        {" ", "\" \"", "\" \""},
        {"/srv/new", "/srv/www", "\"/srv/new\""},
        {"/srv/www", "", "\"/srv/www\""},
        {"", "/srv/www", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathParameter(c.typed, c.held), c.written) << c.typed << " over " << c.held;
}

TEST(Quoting, WordsSplitAsApacheSplitsThem)
{
    using Words = std::vector<std::string_view>;
    const std::pair<std::string, Words> cases[] = {
        {"x a\"b c\"", {"x", "a\"b", "c\""}},
        {"NAME \"v\"w", {"NAME", "\"v\"", "w"}},
        {"'x'y", {"'x'", "y"}},
        {"\"a\"\"b\"", {"\"a\"", "\"b\""}},
        {"'a b' \"c d\"", {"'a b'", "\"c d\""}},
        {"'it\\'s here' x", {"'it\\'s here'", "x"}},
        {"\"C:\\web\\\\\" next", {"\"C:\\web\\\\\" next"}},
        {"\"C:\\web\\\" next", {"\"C:\\web\\\" next"}},
        {"a\tb\vc\fd", {"a", "b", "c", "d"}},
        {"  ", {}},
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(ConfigWords(text), words) << text;
    EXPECT_TRUE(IsQuotedWord("'a b'"));
    EXPECT_TRUE(IsQuotedWord("\"a\\\"\""));
    EXPECT_FALSE(IsQuotedWord("\"a\\\""));
    EXPECT_FALSE(IsQuotedWord("\"a\" \"b\""));
    EXPECT_FALSE(IsQuotedWord("a\"b\""));
}

// The named cases of the rule: a path box takes quotes typed around the
// whole path as quoting and quotes unless the path ends in a backslash; the
// model keeps a value handed to it as one quoted word.
TEST(Quoting, PathsAndModelParametersAreCasesOfTheOneRule)
{
    const std::pair<std::string, std::string> paths[] = {
        {"/var/www", "\"/var/www\""},
        {" \"C:/Program Files/Apache\" ", "\"C:/Program Files/Apache\""},
        {"\"C:\\web\\\"", "C:\\web\\\\"},
        {"/srv/say \"hi\"", "\"/srv/say \\\"hi\\\"\""},
        {"'C:/x y'", "\"C:/x y\""},
        {"  ", ""},
    };
    for (const auto& [typed, written] : paths)
        EXPECT_EQ(PathParameter(typed), written) << typed;
    // A quote left open, and quotes around nothing or white space alone, are
    // refused as a box of one argument refuses them, in its words; a field
    // that must hold a value is told to type one, not to leave it empty.
    const std::pair<const char*, const char*> refusals[] = {
        {"\"/srv/lex0 x", "its opening quote is not closed at its end"},
        {"\"", "an empty text in quotes"},
        {"\"\"", "an empty text in quotes"},
        {"\" \t\"", "white space alone, which Corvale does not write"},
        {" \" \" ", "white space alone, which Corvale does not write"},
    };
    for (const auto& [typed, why] : refusals) {
        try {
            PathParameter(typed);
            ADD_FAILURE() << typed << " not refused";
        } catch (const MisquotedValue& refused) {
            EXPECT_EQ(std::string(refused.what()), MisquotedValue(TrimWhiteSpace(typed)).what());
            EXPECT_NE(std::string(refused.what()).find(why), std::string::npos) << refused.what();
            EXPECT_EQ(refused.InAnEntry().find("box empty"), std::string::npos) << refused.InAnEntry();
        }
    }

    const std::pair<std::string, std::string> values[] = {
        {"\"C:/new dir\"", "\"C:/new dir\""},
        {"'C:/new dir'", "'C:/new dir'"},
        {"C:/new dir", "\"C:/new dir\""},
        {" x", "\" x\""},
        {"\"a\" \"b\"", "\"\\\"a\\\" \\\"b\\\"\""},
        {"C:\\web\\", "C:\\web\\\\"},
        {"plain", "plain"},
    };
    for (const auto& [value, written] : values)
        EXPECT_EQ(AsParameter(value), written) << value;
}

// Nothing but the tab among the control characters is written into a line.
TEST(Quoting, ControlCharactersOtherThanTheTab)
{
    for (const std::string& text : {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3),
                                   std::string("a\vb"), std::string("a\fb"), std::string("\x01"),
                                   std::string("\x1b[0m"), std::string("a\x7f")})
        EXPECT_TRUE(HoldsControlCharacter(text)) << text;
    for (const char* text : {"a\tb", "plain", "\xC3\xA9", "~!@#$%^&*()"})
        EXPECT_FALSE(HoldsControlCharacter(text)) << text;
}

// The words of a form's columns and parts: each trimmed, the empty ones left
// out, one blank between; case compared in ASCII only, as the rest of the text
// rules.
TEST(Words, JoinedByOneBlankAndComparedInAsciiCase)
{
    const struct {
        std::vector<std::string> words;
        std::string joined;
    } joins[] = {
        {{"set", " X-Frame ", "DENY"}, "set X-Frame DENY"},
        {{"", "  ", "env=x", ""}, "env=x"},
        {{"\"a b\"", "c"}, "\"a b\" c"},
        {{}, ""},
        // A word that ended its line in a quote never closed, given a word
        // after it, is written as the value Apache read of it.
        {{"gone.html", "\"open.html", "new.html"}, "gone.html open.html new.html"},
        {{"set \"a b", "", "c"}, "set \"a b\" c"},
        {{"a", "\"b"}, "a \"b"},
    };
    for (const auto& j : joins)
        EXPECT_EQ(JoinWords(j.words), j.joined) << j.joined;
    // Listed as they stand, for words no line writes one before another.
    EXPECT_EQ(ListWords({" gone.html ", "", "\"open.html", "new.html"}), "gone.html \"open.html new.html");
    EXPECT_TRUE(EqualsNoCase("Env=", "ENV="));
    EXPECT_FALSE(EqualsNoCase("env", "env="));
    EXPECT_FALSE(EqualsNoCase("\xC3\xA9", "\xC3\x89"));  // é and É: outside ASCII, as they are
}

}  // namespace
}  // namespace corvale::text_util_test
