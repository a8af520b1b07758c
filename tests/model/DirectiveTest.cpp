#include "support/ModelTestKit.h"

#include "model/Directive.h"
#include "model/ModelErrors.h"
#include "platform/TextUtil.h"

#include <gtest/gtest.h>


#include <string>
#include <vector>

namespace corvale::directive_test {
namespace {

using Tokens = std::vector<std::string>;

Tokens ParamsOf(const Directive& line)
{
    Tokens params;
    for (std::int16_t i = 1; i <= line.GetParamCount(); ++i)
        params.push_back(line.GetParam(i));
    return params;
}

struct LineCase {
    std::string text;
    std::string name;
    std::int32_t type;
    Tokens params;
};

TEST(Directive, NameTypeAndParametersFromText)
{
    const LineCase cases[] = {
        {R"(ServerRoot "C:/Program Files/Apache Group/Apache2")", "ServerRoot", DirTypeDirective,
         {R"("C:/Program Files/Apache Group/Apache2")"}},
        {"Listen   8080", "Listen", DirTypeDirective, {"8080"}},
        {"Options Indexes FollowSymLinks", "Options", DirTypeDirective, {"Indexes", "FollowSymLinks"}},
        {R"(Header set X-Test "a \"b c\" d")", "Header", DirTypeDirective, {"set", "X-Test", R"("a \"b c\" d")"}},
        {R"(SetEnv NAME "v"w)", "SetEnv", DirTypeDirective, {"NAME", R"("v")", "w"}},
        // A quote opens one only at the start of a word, " or ' alike.
        {R"(SetEnv NAME x"y z")", "SetEnv", DirTypeDirective, {"NAME", R"(x"y)", R"(z")"}},
        {R"(Define A 'a b' c)", "Define", DirTypeDirective, {"A", "'a b'", "c"}},
        {R"(Define A 'x'y it's)", "Define", DirTypeDirective, {"A", "'x'", "y", "it's"}},
        {R"(DocumentRoot "C:/web)", "DocumentRoot", DirTypeDirective, {R"("C:/web)"}},
        {R"(DocumentRoot "C:\web\")", "DocumentRoot", DirTypeDirective, {R"("C:\web\")"}},
        // The last word as Apache reads it where the line ends, in a form
        // that reads the same with a blank after it: of a final run of two
        // or more backslashes one goes, and so does white space at the end
        // of a quote never closed.
        {R"(Alias /x C:\web\\\)", "Alias", DirTypeDirective, {"/x", R"(C:\web\\)"}},
        {R"(Alias /x C:\web\\\ )", "Alias", DirTypeDirective, {"/x", R"(C:\web\\\)"}},
        {"Alias /x \"C:\\my web\\\t", "Alias", DirTypeDirective, {"/x", R"("C:\my web\)"}},
        {"Alias /x \"a b\v\f", "Alias", DirTypeDirective, {"/x", R"("a b)"}},
        // Any white space ends the name, as Apache reads a line, and none
        // before it is part of it.
        {"Listen\t80", "Listen", DirTypeDirective, {"80"}},
        {"\tListen\v80", "Listen", DirTypeDirective, {"80"}},
        {"\t<Directory\t~>", "Directory", DirTypeSection, {"~>"}},
        // Comments are named by their first word, "#" included, and never
        // have parameters.
        {"#Listen 80", "#Listen", DirTypeComment, {}},
        {"# text here", "#", DirTypeComment, {}},
        {"#", "#", DirTypeComment, {}},
        {"", "", DirTypeEmpty, {}},
        {"   ", "", DirTypeEmpty, {}},
        // A line that ends in one backslash goes on into the file's end (the
        // reader joins any other with the next): Apache never reads it.
        {R"(NoSuchDirective x\)", "NoSuchDirective", DirTypeUnread, {}},
        {R"(<Directory /x>\)", "Directory", DirTypeUnread, {}},
        {R"(# a \)", "#", DirTypeUnread, {}},
        // Section lines take their own parameters apart without tag mode;
        // the section's own are the tag's.
        {"<Directory C:/web>", "Directory", DirTypeSection, {"C:/web>"}},
        {R"(<Directory "C:/web">)", "Directory", DirTypeSection, {R"("C:/web")", ">"}},
        {"</Directory>", "Directory", DirTypeSection, {}},
    };
    for (const auto& c : cases) {
        Directive line;
        line.SetDirectiveString(c.text);
        EXPECT_EQ(line.DirectiveString(), c.text);
        EXPECT_EQ(line.GetDirectiveName(), c.name) << c.text;
        EXPECT_EQ(line.GetType(), c.type) << c.text;
        EXPECT_EQ(ParamsOf(line), c.params) << c.text;
    }
}

TEST(Directive, SectionLinesOwnAFreshTag)
{
    Directive line;
    line.SetDirectiveString(R"(<Directory "C:/web">)");
    DirectiveScope* tag = line.GetCurrentScopeDirective();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetType(), ScopeDirectory);
    EXPECT_EQ(tag->GetSubType(), ScopeOpenTag);
    EXPECT_EQ(tag->GetParamCount(), 1);
    EXPECT_EQ(tag->GetParam(1), R"("C:/web")");

    line.SetDirectiveString("</Directory>");
    ASSERT_NE(line.GetCurrentScopeDirective(), nullptr);
    EXPECT_EQ(line.GetCurrentScopeDirective()->GetSubType(), ScopeCloseTag);

    // A tag edit changes the tag's text, not the line's.
    line.SetDirectiveString("<VirtualHost *:80>");
    ASSERT_TRUE(line.GetCurrentScopeDirective()->SetParam("*:81", 1));
    EXPECT_EQ(line.GetCurrentScopeDirective()->DirScopeString(), "<VirtualHost *:81>");
    EXPECT_EQ(line.DirectiveString(), "<VirtualHost *:80>");
    // Section lines are edited through their tag only.
    EXPECT_FALSE(line.SetParam("x", 1));
    EXPECT_EQ(line.DirectiveString(), "<VirtualHost *:80>");

    Directive plain;
    plain.SetDirectiveString("ServerName www.example.com");
    EXPECT_EQ(plain.GetCurrentScopeDirective(), nullptr);
    plain.SetDirectiveString("<Location />");
    plain.SetDirectiveString("# now a comment");
    EXPECT_EQ(plain.GetCurrentScopeDirective(), nullptr);
}

enum class LineOp { SetParam, AddParam, DeleteParam, DeleteAllParams, SetParamList };

struct LineEditCase {
    const char* text;
    LineOp op;
    std::string value;
    std::int16_t index;
    bool result;
    const char* after;
    Tokens params;
};

TEST(Directive, ParameterEditsRebuildWithSingleBlanks)
{
    const LineEditCase cases[] = {
        {"Listen   8080", LineOp::SetParam, "8081", 1, true, "Listen 8081", {"8081"}},
        {"DocumentRoot C:/web", LineOp::SetParam, "C:/my docs", 1, true, R"(DocumentRoot "C:/my docs")",
         {R"("C:/my docs")"}},
        // The value is trimmed before it is quoted; quoted values stay as
        // they are.
        {"DocumentRoot C:/web", LineOp::SetParam, "  /srv/a b  ", 1, true, R"(DocumentRoot "/srv/a b")",
         {R"("/srv/a b")"}},
        {"DocumentRoot C:/web", LineOp::SetParam, R"("/srv/a b")", 1, true, R"(DocumentRoot "/srv/a b")",
         {R"("/srv/a b")"}},
        // Out-of-range indexes change nothing but still rebuild.
        {"Options  Indexes   FollowSymLinks", LineOp::SetParam, "x", 0, true, "Options Indexes FollowSymLinks",
         {"Indexes", "FollowSymLinks"}},
        {"Options Indexes FollowSymLinks", LineOp::SetParam, "x", 3, true, "Options Indexes FollowSymLinks",
         {"Indexes", "FollowSymLinks"}},
        {"Options Indexes FollowSymLinks", LineOp::SetParam, "x", -32768, true, "Options Indexes FollowSymLinks",
         {"Indexes", "FollowSymLinks"}},
        {"Options Indexes FollowSymLinks", LineOp::DeleteParam, "", 1, true, "Options FollowSymLinks",
         {"FollowSymLinks"}},
        {"Options Indexes FollowSymLinks", LineOp::DeleteParam, "", 5, true, "Options Indexes FollowSymLinks",
         {"Indexes", "FollowSymLinks"}},
        {"Listen   80", LineOp::AddParam, "", 0, true, "Listen 80", {"80"}},
        {"Name a", LineOp::AddParam, "b c", 0, true, R"(Name a "b c")", {"a", R"("b c")"}},
        {"Options Indexes FollowSymLinks", LineOp::DeleteAllParams, "", 0, true, "Options", {}},
        // SetParamList takes the text apart again.
        {"Name x", LineOp::SetParamList, "a b c", 0, true, "Name a b c", {"a", "b", "c"}},
        {"Name x", LineOp::SetParamList, "", 0, true, "Name", {}},
        // The value goes in as one text, inner blanks and all, and is taken
        // apart again.
        {"Name x", LineOp::SetParamList, "  \"a b\"  c ", 0, true, R"(Name "a b"  c)", {R"("a b")", "c"}},
        {"Name x", LineOp::SetParamList, "a  b", 0, true, "Name a  b", {"a", "b"}},
        {"Name x", LineOp::SetParamList, "a\tb", 0, true, "Name a\tb", {"a", "b"}},
        // A line never ends in a backslash, which would join the next line
        // to it: a blank follows one, which Apache drops.
        {"Name x", LineOp::SetParamList, R"(C:\web\)", 0, true, R"(Name C:\web\ )", {R"(C:\web\)"}},
        {"Name x", LineOp::SetParam, R"(C:\web\)", 1, true, R"(Name C:\web\\ )", {R"(C:\web\\)"}},
        {"Name x", LineOp::SetParam, R"(say "hi")", 1, true, R"(Name "say \"hi\"")", {R"("say \"hi\"")"}},
        // What Apache read nothing of at the line's end follows the same
        // last word again, so that it keeps its bytes; a word no longer last
        // reads the same with a blank after it.
        {R"(Alias /x C:\web\\\)", LineOp::SetParam, "/y", 1, true, R"(Alias /y C:\web\\\)", {"/y", R"(C:\web\\)"}},
        {"Alias /x \"C:\\my web\\\t", LineOp::SetParam, "/y", 1, true, "Alias /y \"C:\\my web\\\t",
         {"/y", R"("C:\my web\)"}},
        {R"(Name C:\web\\\)", LineOp::AddParam, "b", 0, true, R"(Name C:\web\\ b)", {R"(C:\web\\)", "b"}},
        // A quote never closed reads to the line's end: with a word after
        // it, it is written closed.
        {R"(Name "a b)", LineOp::AddParam, "c", 0, true, R"(Name "a b" c)", {R"("a b")", "c"}},
        // A lone quote is an empty word, which stays one.
        {R"(DirectoryIndex index.html ")", LineOp::AddParam, "home.html", 0, true,
         R"(DirectoryIndex index.html "" home.html)", {"index.html", R"("")", "home.html"}},
        {"Name a '", LineOp::AddParam, "c", 0, true, R"(Name a "" c)", {"a", R"("")", "c"}},
        // A control character is refused, unless it stands inside a word
        // the line holds, written back as it stands: the file's own bytes.
        {"Name \"c\rq\" a", LineOp::SetParamList, "\"c\rq\" b", 0, true, "Name \"c\rq\" b", {"\"c\rq\"", "b"}},
        {"Name \"c\rq\" a", LineOp::SetParamList, "a \"c\rq\"", 0, true, "Name a \"c\rq\"", {"a", "\"c\rq\""}},
        {"Name \"c\rq\" a", LineOp::SetParamList, "\"c\rq2\" a", 0, false, "Name \"c\rq\" a", {"\"c\rq\"", "a"}},
        {"Name \"c\rq\" a", LineOp::SetParamList, "\"c\rq\"\na", 0, false, "Name \"c\rq\" a", {"\"c\rq\"", "a"}},
        {"Name x", LineOp::SetParamList, "\"c\rq\"", 0, false, "Name x", {"x"}},
        // Comments never change their text.
        {"#Listen 80", LineOp::SetParam, "81", 1, false, "#Listen 80", {}},
        {"#Listen 80", LineOp::SetParamList, "81", 0, false, "#Listen 80", {"81"}},
        // Nor does a line Apache never reads.
        {R"(Name x\)", LineOp::SetParam, "y", 1, false, R"(Name x\)", {}},
    };
    for (const auto& c : cases) {
        Directive line;
        line.SetDirectiveString(c.text);
        bool result = false;
        switch (c.op) {
        case LineOp::SetParam: result = line.SetParam(c.value, c.index); break;
        case LineOp::AddParam: result = line.AddParam(c.value); break;
        case LineOp::DeleteParam: result = line.DeleteParam(c.index); break;
        case LineOp::DeleteAllParams: result = line.DeleteAllParams(); break;
        case LineOp::SetParamList: result = line.SetParamList(c.value); break;
        }
        EXPECT_EQ(result, c.result) << c.text << " / " << c.value;
        EXPECT_EQ(line.DirectiveString(), c.after) << c.text << " / " << c.value;
        EXPECT_EQ(ParamsOf(line), c.params) << c.text << " / " << c.value;
    }
}

TEST(Directive, ParamListReadsAndOutOfRange)
{
    Directive line;
    line.SetDirectiveString(R"(ServerRoot "C:/Program Files/Apache Group/Apache2")");
    EXPECT_EQ(line.GetParamList(), R"("C:/Program Files/Apache Group/Apache2")");
    line.SetDirectiveString("AddType  text/html   .html .htm");
    EXPECT_EQ(line.GetParamList(), "text/html .html .htm");
    EXPECT_EQ(line.GetParamListFrom(2), ".html .htm");
    EXPECT_EQ(line.GetParamListFrom(0), "text/html .html .htm");
    EXPECT_EQ(line.GetParamListFrom(9), "");
    EXPECT_EQ(line.GetParam(0), "");
    EXPECT_EQ(line.GetParam(4), "");
    EXPECT_EQ(line.GetParam(-1), "");
}

TEST(Directive, NewLineAndPlainValues)
{
    Directive line;
    EXPECT_EQ(line.DirectiveNo(), 0);
    EXPECT_EQ(line.ParentDirective(), nullptr);
    EXPECT_FALSE(line.IsDeleted());
    EXPECT_FALSE(line.WrittenToFile());
    EXPECT_EQ(line.GetParamCount(), 0);
    line.MarkDelete();
    EXPECT_TRUE(line.IsDeleted());
    line.SetDirectiveString("Listen 80");
    EXPECT_TRUE(line.IsDeleted());
}

TEST(Directive, TextsPastTheSixteenBitLimitRaise)
{
    // First blank at position 32,767 is fine; at 32,768 the name cannot be
    // found.
    Directive fits;
    fits.SetDirectiveString(std::string(32766, 'A').append(" x"));
    EXPECT_EQ(fits.GetDirectiveName().size(), 32766u);
    test::ExpectModelError([] { Directive d; d.SetDirectiveString(std::string(32767, 'A').append(" x")); }, 0x80040007,
                "Vadivoz Directive", "Error while finding Directive Name");

    // A parameter text of 32,766 characters is taken apart; one more fails.
    Directive params;
    params.SetDirectiveString("A " + std::string(32766, 'b'));
    EXPECT_EQ(params.GetParamCount(), 1);
    test::ExpectModelError([] { Directive d; d.SetDirectiveString("A " + std::string(32767, 'b')); }, 0x80040008,
                "Vadivoz Directive", "Error while extracting parameters of directive");

    // A text without blanks is a name of any length.
    Directive longName;
    longName.SetDirectiveString(std::string(40000, 'A'));
    EXPECT_EQ(longName.GetType(), DirTypeDirective);

    // An edit whose rebuilt line would be longer than Apache reads is
    // refused, long before the limit, and the line stays as it was.
    Directive edited;
    edited.SetDirectiveString("A x");
    test::ExpectModelError([&] { edited.SetParam(std::string(32767, 'y'), 1); }, ErrValueRefused, "Vadivoz Directive",
                           LineTooLongForApacheText(32769));
    EXPECT_EQ(edited.DirectiveString(), "A x");
    EXPECT_EQ(edited.GetParam(1), "x");
}

// A quote never closed whose value ends in a backslash reads as meant only
// at the end of its line (a blank after it there, as the reader keeps such a
// line apart from the next): a word added after it is refused, and says why.
TEST(Directive, AWordAfterAQuoteThatCannotBeClosedIsRefused)
{
    Directive line;
    line.SetDirectiveString(R"(Name "a b\ )");
    test::ExpectModelError([&] { line.AddParam("c"); }, ErrValueRefused, "Vadivoz Directive",
                           UnwritableValue(R"(a b\)").what());
    EXPECT_EQ(line.DirectiveString(), R"(Name "a b\ )");
    EXPECT_EQ(line.GetParamCount(), 1);
}

}  // namespace
}  // namespace corvale::directive_test
