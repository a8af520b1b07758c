/*
 * Checks two readers of configuration text: TokenizeParameters, which splits a directive's
 * parameter text into words, and DirectiveScope, which takes a section tag apart and can rebuild
 * it. Each tag case sets the text with SetDirScopeString, then reads back the name, the kind, the
 * subtype and the parameters, which are numbered from 1. The edit cases apply one parameter edit
 * and check the returned flag, the tag's text afterwards and the word list. Known names written
 * with "<" are rebuilt from their words. Other names, the root tag and tags written without "<"
 * keep their text while only their list changes.
 */
#include "model/DirectiveScope.h"
#include "model/ModelErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace corvale::directive_scope_test {
namespace {

using Tokens = std::vector<std::string>;

// A parameter text and the words expected from it; quotes and backslashes stay inside the words,
// so a word can be written back as it was read.
struct TokenCase {
    const char* text;
    Tokens tokens;
};

TEST(TokenizeParameters, QuoteRules)
{
    const TokenCase cases[] = {
        {R"("C:/Program Files/Apache Group/Apache2")", {R"("C:/Program Files/Apache Group/Apache2")"}},
        {R"(set X-Test "a \"b c\" d")", {"set", "X-Test", R"("a \"b c\" d")"}},
        // A closing quote ends its token; an opening quote does not start one.
        {R"(NAME "v"w)", {"NAME", R"("v")", "w"}},
        {R"(NAME x"y z")", {"NAME", R"(x"y)", R"(z")"}},
        {R"(A 'a b' 'x'y it's)", {"A", "'a b'", "'x'", "y", "it's"}},
        {R"(A 'it\'s' "a\'b")", {"A", R"('it\'s')", R"("a\'b")"}},
        // An unclosed quote runs to the end; a quote after a backslash does
        // not close.
        {R"("C:/web)", {R"("C:/web)"}},
        {R"("C:/my web)", {R"("C:/my web)"}},
        {R"("C:\web\")", {R"("C:\web\")"}},
        // A backslash before the quote escapes it even after another
        // backslash, as Apache 1.3 and 2.0 read it: the word runs on.
        {R"("C:\web\\" next)", {R"("C:\web\\" next)"}},
        {R"("%h \"%r\"" common)", {R"("%h \"%r\"")", "common"}},
        {R"("")", {R"("")"}},
        {"a   b", {"a", "b"}},
        // A tab separates words, as Apache reads them.
        {"a\tb c", {"a", "b", "c"}},
        {"\"a\tb\" c", {"\"a\tb\"", "c"}},
        {"", {}},
        // A ">" is part of its word: a tag's end is the tag reading's to find.
        {"*:80>", {"*:80>"}},
    };
    // Each text is split on its own, and a failing case prints the text that produced it.
    for (const auto& c : cases)
        EXPECT_EQ(TokenizeParameters(c.text), c.tokens) << c.text;
}

// 32,766 characters give one word; 32,767 throw std::length_error rather than being cut short, so
// a caller with longer text must handle the throw.
TEST(TokenizeParameters, LongestTextIsSixteenBit)
{
    EXPECT_EQ(TokenizeParameters(std::string(32766, 'x')).size(), 1u);
    EXPECT_THROW(TokenizeParameters(std::string(32767, 'x')), std::length_error);
}

// The tag text and what reading it should give: the name as written, with its case kept, the Scope
// kind, the subtype (open, close or other tag) and the words in order.
struct TagCase {
    std::string text;
    std::string name;
    std::int32_t kind;
    std::int32_t subType;
    Tokens params;
};

// The name keeps its written case ("</ifmodule>" gives "ifmodule") while its kind is still
// ScopeIfModule, so the kind is found without regard to case.
TEST(DirectiveScope, NameKindSubtypeAndParameters)
{
    const TagCase cases[] = {
        {R"(<Directory "C:/Program Files/Apache Group/Apache2/htdocs">)", "Directory", ScopeDirectory,
         ScopeOpenTag, {R"("C:/Program Files/Apache Group/Apache2/htdocs")"}},
        {"</Directory>", "Directory", ScopeDirectory, ScopeCloseTag, {}},
        {"<directory C:/web>", "directory", ScopeDirectory, ScopeOpenTag, {"C:/web"}},
        {"<DirectoryMatch ^/www>", "DirectoryMatch", ScopeDirectoryMatch, ScopeOpenTag, {"^/www"}},
        {R"(<Files ~ "\.(gif|jpe?g)$">)", "Files", ScopeFiles, ScopeOpenTag, {"~", R"("\.(gif|jpe?g)$")"}},
        {"<FilesMatch \\.php$>", "FilesMatch", ScopeFilesMatch, ScopeOpenTag, {"\\.php$"}},
        {"<Location />", "Location", ScopeLocation, ScopeOpenTag, {"/"}},
        {"<LocationMatch /x>", "LocationMatch", ScopeLocationMatch, ScopeOpenTag, {"/x"}},
        {"<VirtualHost *:80   *:8080>", "VirtualHost", ScopeVirtualHost, ScopeOpenTag, {"*:80", "*:8080"}},
        {"<IfDefine SSL>", "IfDefine", ScopeIfDefine, ScopeOpenTag, {"SSL"}},
        {"<IfModule !mod_ssl.c>", "IfModule", ScopeIfModule, ScopeOpenTag, {"!mod_ssl.c"}},
        {"</ifmodule>", "ifmodule", ScopeIfModule, ScopeCloseTag, {}},
        {"<Directory>", "Directory", ScopeDirectory, ScopeOpenTag, {}},
        {"<Directory >", "Directory", ScopeDirectory, ScopeOpenTag, {}},
        {"  <Directory /a>  ", "Directory", ScopeDirectory, ScopeOpenTag, {"/a"}},
        // Any white space ends the name; the words are those before the
        // tag's last ">", as Apache reads them.
        {"\t<IfModule\ta b>", "IfModule", ScopeIfModule, ScopeOpenTag, {"a", "b"}},
        {"<Directory /a> junk", "Directory", ScopeDirectory, ScopeOpenTag, {"/a"}},
        {"<Directory> /a>", "Directory", ScopeDirectory, ScopeOpenTag, {"/a"}},
        // Other names are server-level tags that open nothing.
        {"<Limit GET POST>", "Limit", ScopeEntireServer, ScopeOtherTag, {"GET", "POST"}},
        {"</Limit>", "Limit", ScopeEntireServer, ScopeOtherTag, {}},
        {"<IfVersion >= 2.4>", "IfVersion", ScopeEntireServer, ScopeOtherTag, {">=", "2.4"}},
        {"<#ENTIRESERVER#>", "#ENTIRESERVER#", ScopeEntireServer, ScopeOtherTag, {}},
        // Neither blank nor ">": no name.
        {"<Directory", "#ERROR#", ScopeEntireServer, ScopeOtherTag, {}},
        // A known name without "<" is neither opening nor closing.
        {"Directory x>", "Directory", ScopeDirectory, ScopeOtherTag, {"x"}},
    };
    for (const auto& c : cases) {
        DirectiveScope tag;
        tag.SetDirScopeString(c.text);
        EXPECT_EQ(tag.GetDirScopeName(), c.name) << c.text;
        EXPECT_EQ(tag.GetType(), c.kind) << c.text;
        EXPECT_EQ(tag.GetSubType(), c.subType) << c.text;
        Tokens params;
        // Parameters run from 1 to GetParamCount, the numbering GetParam uses, so a loop from 0
        // would read an extra empty word.
        for (std::int16_t i = 1; i <= tag.GetParamCount(); ++i)
            params.push_back(tag.GetParam(i));
        EXPECT_EQ(params, c.params) << c.text;
        // Reading never alters the text: DirScopeString gives back the input exactly, including
        // runs of blanks and anything after the ">" such as " junk".
        EXPECT_EQ(tag.DirScopeString(), c.text);
    }
}

// One edit per case, each mapped to a single DirectiveScope method in the switch below.
enum class TagOp { SetParam, AddParam, DeleteParam, DeleteAllParams, SetParamList, Rebuild };

// value is the edit's text for SetParam, AddParam and SetParamList, and index is the 1-based
// position for SetParam and DeleteParam; result is the flag the edit should return, after is the
// expected tag text and params the expected words.
struct TagEditCase {
    const char* text;
    TagOp op;
    std::string value;
    std::int16_t index;
    bool result;
    const char* after;
    Tokens params;
};

// The flag says whether the text was rebuilt, not whether a word changed: an out-of-range SetParam
// still returns true and normalises the blanks, while "<Limit GET POST>" returns false even though
// its list changes. For example, SetParam "*:81" at index 1 turns "<VirtualHost *:80   *:8080>"
// into "<VirtualHost *:81 *:8080>".
TEST(DirectiveScope, ParameterEditsRebuildKnownTagsOnly)
{
    const TagEditCase cases[] = {
        {"<VirtualHost *:80   *:8080>", TagOp::SetParam, "*:81", 1, true, "<VirtualHost *:81 *:8080>",
         {"*:81", "*:8080"}},
        {R"(<Directory "C:/old">)", TagOp::SetParam, "C:/new dir", 1, true, R"(<Directory "C:/new dir">)",
         {R"("C:/new dir")"}},
        {"<Directory /old>", TagOp::SetParam, R"("C:/a b")", 1, true, R"(<Directory "C:/a b">)", {R"("C:/a b")"}},
        // The tag does not trim: a leading blank is quoted with the value.
        {"<Directory /old>", TagOp::SetParam, " x", 1, true, R"(<Directory " x">)", {R"(" x")"}},
        // Out-of-range indexes change no parameter but still rebuild.
        {"<VirtualHost  *:80   *:8080 >", TagOp::SetParam, "z", 0, true, "<VirtualHost *:80 *:8080>",
         {"*:80", "*:8080"}},
        {"<VirtualHost  *:80   *:8080 >", TagOp::SetParam, "z", 3, true, "<VirtualHost *:80 *:8080>",
         {"*:80", "*:8080"}},
        {"<VirtualHost *:80>", TagOp::SetParam, "z", -1, true, "<VirtualHost *:80>", {"*:80"}},
        {"</Directory>", TagOp::SetParam, "z", 1, true, "</Directory>", {}},
        // AddParam neither trims nor quotes: the blank splits on rebuild.
        {"<Directory /x>", TagOp::AddParam, "a b", 0, true, "<Directory /x a b>", {"/x", "a", "b"}},
        {R"(<Files ~ "x">)", TagOp::DeleteParam, "", 1, true, R"(<Files "x">)", {R"("x")"}},
        {R"(<Files ~ "x">)", TagOp::DeleteParam, "", 9, true, R"(<Files ~ "x">)", {"~", R"("x")"}},
        {"<Location /a /b>", TagOp::DeleteAllParams, "", 0, true, "<Location>", {}},
        {"<VirtualHost *:80>", TagOp::SetParamList, "  *:80 *:443  ", 0, true, "<VirtualHost *:80 *:443>",
         {"*:80", "*:443"}},
        {"<VirtualHost *:80>", TagOp::SetParamList, "", 0, true, "<VirtualHost>", {}},
        {"<directory C:/web>", TagOp::Rebuild, "", 0, true, "<directory C:/web>", {"C:/web"}},
        // Other-name tags and the root keep their text; their list may change.
        {"<Limit GET POST>", TagOp::SetParam, "PUT", 1, false, "<Limit GET POST>", {"PUT", "POST"}},
        {"<Limit GET POST>", TagOp::DeleteParam, "", 1, false, "<Limit GET POST>", {"POST"}},
        {"<Limit GET POST>", TagOp::Rebuild, "", 0, false, "<Limit GET POST>", {"GET", "POST"}},
        {"<Limit GET POST>", TagOp::SetParamList, "A B", 0, false, "<Limit GET POST>", {"A B"}},
        {"<#ENTIRESERVER#>", TagOp::AddParam, "x", 0, false, "<#ENTIRESERVER#>", {"x"}},
        // Known name without "<": no rebuild either.
        {"Directory x>", TagOp::SetParam, "y", 1, false, "Directory x>", {"y"}},
    };
    // Each case starts from a fresh tag, so no edit carries over into the next case.
    for (const auto& c : cases) {
        DirectiveScope tag;
        tag.SetDirScopeString(c.text);
        bool result = false;
        switch (c.op) {
        case TagOp::SetParam: result = tag.SetParam(c.value, c.index); break;
        case TagOp::AddParam: result = tag.AddParam(c.value); break;
        case TagOp::DeleteParam: result = tag.DeleteParam(c.index); break;
        case TagOp::DeleteAllParams: result = tag.DeleteAllParams(); break;
        case TagOp::SetParamList: result = tag.SetParamList(c.value); break;
        case TagOp::Rebuild: result = tag.RebuildDirScopeString(); break;
        }
        EXPECT_EQ(result, c.result) << c.text << " / " << c.value;
        EXPECT_EQ(tag.DirScopeString(), c.after) << c.text << " / " << c.value;
        // The words are read back after the edit, so a rebuild that splits the text again shows up
        // here: AddParam "a b" ends up as two words, "a" and "b".
        Tokens params;
        for (std::int16_t i = 1; i <= tag.GetParamCount(); ++i)
            params.push_back(tag.GetParam(i));
        EXPECT_EQ(params, c.params) << c.text << " / " << c.value;
    }
}

// GetParamList joins the words with single blanks. GetParamListFrom(n) starts at word n, treats an
// index below 1 as 1 and gives "" past the last word. GetParam outside 1 to GetParamCount gives
// "".
TEST(DirectiveScope, ParamListJoinsAndOutOfRangeReadsEmpty)
{
    DirectiveScope tag;
    tag.SetDirScopeString(R"(<Files ~ "\.(gif|jpe?g)$" x>)");
    EXPECT_EQ(tag.GetParamList(), R"(~ "\.(gif|jpe?g)$" x)");
    EXPECT_EQ(tag.GetParamListFrom(2), R"("\.(gif|jpe?g)$" x)");
    EXPECT_EQ(tag.GetParamListFrom(-3), tag.GetParamList());
    EXPECT_EQ(tag.GetParamListFrom(4), "");
    EXPECT_EQ(tag.GetParam(0), "");
    EXPECT_EQ(tag.GetParam(4), "");
}

TEST(DirectiveScope, TextsPastTheSixteenBitLimit)
{
    // A trimmed tag text of 32,767 characters is taken apart; one more and
    // no name is found.
    DirectiveScope fits;
    // "<Directory " is 11 characters, plus 32,755 x's, plus ">", which makes 32,767, the longest
    // tag that is still taken apart.
    fits.SetDirScopeString("<Directory " + std::string(32755, 'x') + ">");
    EXPECT_EQ(fits.GetDirScopeName(), "Directory");
    ASSERT_EQ(fits.GetParamCount(), 1);
    EXPECT_EQ(fits.GetParam(1).size(), 32755u);

    DirectiveScope tooLong;
    // One more x makes 32,768 characters. No name is found, so the tag reads as "#ERROR#", an
    // other tag at the server level with no words.
    tooLong.SetDirScopeString("<Directory " + std::string(32756, 'x') + ">");
    EXPECT_EQ(tooLong.GetDirScopeName(), "#ERROR#");
    EXPECT_EQ(tooLong.GetType(), ScopeEntireServer);
    EXPECT_EQ(tooLong.GetSubType(), ScopeOtherTag);
    EXPECT_EQ(tooLong.GetParamCount(), 0);
}

}  // namespace
}  // namespace corvale::directive_scope_test
