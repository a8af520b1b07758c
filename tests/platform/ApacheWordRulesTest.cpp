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

namespace corvale {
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
// 2.0 read as one word: a text they read as one word as the file's own
// (written as typed), any other as typed. It refuses only a text that begins
// with a quote and is no word in quotes holding something, closed by its last
// character, and a text of several words that must end in a backslash.
TEST(ApacheWordRules, AOneArgumentBoxWritesOneWordApacheReadsAsMeant)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::set<std::string> typedValues;
    for (const std::string& text : AllTexts(kWordCharacters, 5))
        if (!Trim(text).empty())
            typedValues.insert(Trim(text));
    for (const char* more : {"a\tb", "C:\\Program Files\\Apache\\", "\"C:\\Program Files\\Apache\\\"",
                             "|/usr/bin/rotatelogs logs/x 86400"})
        typedValues.insert(more);
    std::vector<test::WrittenValue> written;
    for (const std::string& typed : typedValues) {
        SCOPED_TRACE("[" + typed + "]");
        const std::vector<std::string_view> words = ConfigWords(typed);
        const bool oneWord = words.size() == 1 && words.front().size() == typed.size();
        const bool inQuotes = oneWord && IsQuotedWord(typed) && typed.size() > 2;
        try {
            const std::string word = OneWordParameter(typed);
            EXPECT_TRUE(!OpensQuote(typed) || inQuotes) << word;
            EXPECT_TRUE(!oneWord || word == typed) << word;
            written.push_back({typed, AsInALine(word), oneWord ? UnquotedParameter(typed) : typed});
        } catch (const MisquotedValue&) {
            EXPECT_TRUE(OpensQuote(typed) && !inQuotes);
        } catch (const UnwritableValue&) {
            EXPECT_TRUE(!oneWord && test::UnwritableAsTyped(typed));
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

}  // namespace
}  // namespace corvale
