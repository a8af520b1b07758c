// The writer and the reader of parameters against the real Apache 1.3 and
// 2.0: every short text of the characters that matter to their word rules.

#include "platform/TextUtil.h"
#include "support/ApacheReads.h"
#include "support/TypedValueRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvale::apache_word_rules_test {
namespace {

// Every text of 1 to `longest` characters taken from `alphabet`.
std::vector<std::string> AllTexts(std::string_view alphabet, std::size_t longest)
{
    std::vector<std::string> texts;
    std::vector<std::string> previous = {""};
    for (std::size_t length = 1; length <= longest; ++length) {
        std::vector<std::string> longer;
        for (const std::string& text : previous)
            for (const char c : alphabet)
                longer.push_back(text + c);
        texts.insert(texts.end(), longer.begin(), longer.end());
        previous = std::move(longer);
    }
    return texts;
}

// Written into a line, a parameter that ends in a backslash is followed by
// a blank, or Apache would join the next line to it.
std::string AsInALine(const std::string& written)
{
    return written.ends_with('\\') ? written + " " : written;
}

constexpr std::string_view kWordCharacters = "a\\\"' ";

// What either writer writes, Apache 1.3 and 2.0 read back as typed, and
// the reader shows as typed; a value refused is one that no written form
// gives back: it must stand in quotes, where its final backslash would
// escape the closing quote.
TEST(ApacheWordRules, WhatTheWritersWriteApacheReadsAsTyped)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    const struct {
        const char* name;
        std::function<std::string(std::string_view)> write;
    } writers[] = {
        {"QuotedParameter", QuotedParameter},
        {"InQuotesWherePossible", InQuotesWherePossible},
    };
    std::vector<std::string> typedValues = AllTexts(kWordCharacters, 5);
    for (const char* more : {"a\tb", "\tC:\\x\\", "C:\\Program Files\\Apache Group\\", "\\\\server\\share\\",
                             "\xC3\xA9t\xC3\xA9\\", "a\\\\\\\\b\\\\"})
        typedValues.push_back(more);
    std::vector<test::WrittenValue> written;
    for (const auto& writer : writers) {
        for (const std::string& typed : typedValues) {
            SCOPED_TRACE(std::string(writer.name) + " [" + typed + "]");
            try {
                const std::string word = writer.write(typed);
                EXPECT_EQ(UnquotedParameter(word), typed) << word;
                written.push_back({typed, AsInALine(word), typed});
            } catch (const UnwritableValue&) {
                EXPECT_TRUE(test::UnwritableAsTyped(typed));
            }
        }
    }
    test::ExpectOldApacheReads(written);
}

// What a box of a directive that takes one argument writes, Apache 1.3 and
// 2.0 read as the value typed: the text inside a pair of quotes typed around
// it, else the text itself, backslashes included; written as typed where
// they read it so. White space alone is an empty box. It refuses only a text
// that opens a quote and does not close it with its last character, quotes
// around nothing or around white space alone, and a value that must stand in
// quotes and ends in a backslash.
TEST(ApacheWordRules, AOneArgumentBoxWritesOneWordApacheReadsAsMeant)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::set<std::string> typedValues;
    for (const std::string& text : AllTexts(kWordCharacters, 5))
        typedValues.insert(text);
    for (const char* more : {"a\tb", "\t", " \t\v\f ", "\t'a b'\v", "\"\t\"", "' \v\f'",
                             "C:\\Program Files\\Apache\\", "\"C:\\Program Files\\Apache\\\"",
                             "|/usr/bin/rotatelogs logs/x 86400", "\\\\fileserver\\web", "E:\\logs\\\\",
                             "\"a \\\"b\""})
        typedValues.insert(more);
    std::vector<test::WrittenValue> written;
    for (const std::string& typed : typedValues) {
        SCOPED_TRACE("[" + typed + "]");
        const std::string text = TrimWhiteSpace(typed);
        const bool inQuotes = text.size() >= 2 && OpensQuote(text) && text.back() == text.front();
        const std::string meant = inQuotes ? text.substr(1, text.size() - 2) : text;
        const std::vector<std::string_view> words = ConfigWords(text);
        const bool readAsTyped =
            words.size() == 1 && words.front().size() == text.size() && UnquotedParameter(text) == meant;
        try {
            const std::string word = OneWordParameter(typed);
            EXPECT_EQ(word.empty(), text.empty()) << word;
            if (word.empty())
                continue;
            EXPECT_TRUE(!readAsTyped || word == text) << word;
            written.push_back({typed, AsInALine(word), meant});
        } catch (const MisquotedValue&) {
            EXPECT_TRUE(OpensQuote(text) && (!inQuotes || TrimWhiteSpace(meant).empty()));
        } catch (const UnwritableValue&) {
            EXPECT_TRUE(test::UnwritableAsTyped(meant));
        }
        // The same text as the file holds it: what the box shows of it,
        // typed into it afresh, writes what Apache reads of the text (where
        // any form can, and it is more than white space).
        const std::string read = UnquotedParameter(text);
        if (words.size() != 1 || words.front().size() != text.size() || TrimWhiteSpace(read).empty() ||
            test::UnwritableAsTyped(read))
            continue;
        const std::string shown = OneWordShown(text);
        try {
            written.push_back({text, AsInALine(text), read});
            written.push_back({shown, AsInALine(OneWordParameter(shown)), read});
        } catch (const UnwritableValue& refused) {
            ADD_FAILURE() << "[" << shown << "] shown, refused: " << refused.what();
        }
    }
    test::ExpectOldApacheReads(written);
}

// A box of several values (extensions, hosts, names) writes each word of
// the text as a box of one argument writes it, Apache 1.3 and 2.0 reading
// each as meant, and refuses the text where it would refuse a word. A value
// handed to such a box as one word (WordsTyped) comes back as that value.
TEST(ApacheWordRules, ABoxOfSeveralValuesWritesEachWordAsABoxOfOneArgument)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::vector<test::WrittenValue> written;
    for (const std::string& typed : AllTexts(kWordCharacters, 4)) {
        SCOPED_TRACE("[" + typed + "]");
        std::vector<std::string> meant;
        bool refusedWord = false;
        const std::string text = TrimWhiteSpace(typed);
        for (const std::string_view word : ConfigWords(text)) {
            const bool inQuotes = word.size() >= 2 && OpensQuote(word) && word.back() == word.front();
            meant.emplace_back(inQuotes ? word.substr(1, word.size() - 2) : word);
            try {
                OneWordParameter(word);
            } catch (const UnwritableValue&) {
                refusedWord = true;
            }
        }
        try {
            const std::string line = WordsParameter(typed);
            EXPECT_FALSE(refusedWord) << line;
            const std::vector<std::string_view> words = ConfigWords(line);
            ASSERT_EQ(words.size(), meant.size()) << line;
            for (std::size_t i = 0; i < words.size(); ++i)
                written.push_back({typed, AsInALine(std::string(words[i])), meant[i]});
        } catch (const UnwritableValue&) {
            EXPECT_TRUE(refusedWord);
        }
        try {
            const std::string word = WordsTyped(typed);
            const std::string line = WordsParameter(word);
            EXPECT_EQ(ConfigWords(line).size(), 1u) << word << " wrote " << line;
            written.push_back({"WordsTyped " + typed, AsInALine(line), typed});
        } catch (const UnwritableValue&) {
            // Only a value that must stand in quotes.
            EXPECT_TRUE(OpensQuote(typed) || typed.find_first_of(" \t") != std::string::npos);
        }
    }
    test::ExpectOldApacheReads(written);
}

// A stored word shows as Apache 1.3 and 2.0 read it, and a text they read as
// more than one word is more than one word to the reader too.
TEST(ApacheWordRules, TheReaderReadsAStoredTextAsApacheDoes)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    // Stored parameters lose their outer blanks. Apache takes a while to
    // find each text it refuses among the rest: the longer texts asked are
    // those the reader takes for one word.
    std::vector<std::string> stored;
    for (const std::string& text : AllTexts(kWordCharacters, 5))
        if (!text.starts_with(' ') && !text.ends_with(' ') && (text.size() <= 3 || ConfigWords(text).size() == 1))
            stored.push_back(text);
    for (const char* more : {"\"C:\\web\\\\\"", "\"C:\\web\\\\\" next", "'it\\'s here' x", "\"a\tb\" c"})
        stored.push_back(more);
    std::vector<std::string> asked;
    for (const std::string& text : stored)
        asked.push_back(AsInALine(text));
    for (const std::string& version : test::kOldApacheVersions) {
        const std::vector<test::ApacheWord> words = test::ApacheReads(version, asked);
        for (std::size_t i = 0; i < words.size(); ++i) {
            SCOPED_TRACE("Apache " + version + " [" + stored[i] + "]");
            const std::size_t count = ConfigWords(stored[i]).size();
            if (words[i].refused) {
                EXPECT_NE(count, 1u) << words[i].text;
                continue;
            }
            EXPECT_EQ(count, 1u);
            EXPECT_EQ(UnquotedParameter(stored[i]), words[i].text);
        }
    }
}

// What a list shows of a stored word, typed back by the one rule of a box of
// one argument, is the word Apache 1.3 and 2.0 read from the file, and it
// stands in quotes only where the rule would read it otherwise; a column of
// names shows each the same way, read as a box of several values reads it.
TEST(ApacheWordRules, AListShowsAStoredWordSoThatTypedBackItMeansWhatApacheReads)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::vector<test::WrittenValue> written;
    for (const std::string& stored : AllTexts(kWordCharacters, 5)) {
        if (stored.starts_with(' ') || stored.ends_with(' ') || ConfigWords(stored).size() != 1)
            continue;
        SCOPED_TRACE("[" + stored + "]");
        const std::string read = UnquotedParameter(stored);
        if (TrimWhiteSpace(read).empty())
            continue;
        const std::string listed = ValueListed(stored);
        if (!OpensQuote(read) && TrimWhiteSpace(read) == read) {
            EXPECT_EQ(listed, read);
        }
        written.push_back({listed, AsInALine(stored), OneWordMeant(listed)});
        // A value no word typed into such a box stands for (white space
        // beside both quotes, or beside a final backslash) shows as stored.
        const std::string name = WordsListed(stored);
        bool typable = true;
        try {
            WordsTyped(read);
        } catch (const UnwritableValue&) {
            typable = false;
        }
        if (!typable) {
            EXPECT_EQ(name, stored);
            continue;
        }
        EXPECT_EQ(ConfigWords(name).size(), 1u) << name;
        written.push_back({name, AsInALine(stored), OneWordMeant(name)});
    }
    test::ExpectOldApacheReads(written);
}

}  // namespace
}  // namespace corvale::apache_word_rules_test
