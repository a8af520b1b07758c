/*
 * Tests the editing side of ConfigFile: each case loads CRLF text into a fresh model inside a
 * temporary program folder, applies an edit, and checks the result code, the model's lines, or the
 * working copy written back. The order is always LoadModel, then the edit, then test::WriteFile,
 * then reading the working copy, because only the written bytes show where a new line landed and
 * how sections are framed. kServer and kEditedServer are shared inputs, but every case builds its
 * own folder and model, so no edit carries over into the next case. EveryValueEdit lists the
 * value-writing edits once, and two tests run each of them against line-break and length limits.
 */
#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"

#include "model/ConfigFile.h"
#include "model/ModelErrors.h"
#include "platform/TextUtil.h"
#include "support/WorkingCopyLines.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvale::config_file_edits_test {
namespace {

using test::kSnapshot;
using test::kWorkingCopy;
using test::TempProgramFolder;

// The lines are numbered 1 to 6 in order: two server-level ServerName lines, the VirtualHost
// opening at 3, its ServerName at 4, its closing at 5, and a comment at 6. The tests below address
// lines by these numbers.
const std::string kServer = test::Crlf({"ServerName www.example.com", "ServerName second.example.com",
                                        "<VirtualHost *:80>", "ServerName a.example.com", "</VirtualHost>",
                                        "#ServerAdmin nobody@example.com"});

// One UpdateDirective call, its expected result code, and optionally the exact working copy
// afterwards.
struct UpdateCase {
    const char* what;
    std::string name;
    std::string value;
    // Scope of the update: -1 is the server level (the cases use it alongside ServerLevelNo), and
    // any other value is the number of a section's opening line.
    std::int32_t parent;
    std::int16_t code;
    const char* written;  // the working copy afterwards; nullptr: not checked
    // Runs on the loaded model before the update, to put it in a state that the text alone cannot
    // produce.
    void (*prepare)(ConfigFile&) = nullptr;
};

TEST(ConfigFileEdits, UpdateDirectiveResultCodes)
{
    // The expected texts show the write framing: a line of four blanks goes before each section
    // opening and after each closing, so "</VirtualHost>" is followed by "    " and then the
    // comment line.
    const UpdateCase cases[] = {
        {"first line of the name, name ignoring case, value trimmed", "servername", "  new.example.com  ", -1,
         UpdateDone,
         "ServerName new.example.com\r\nServerName second.example.com\r\n    \r\n"
         "<VirtualHost *:80>\r\nServerName a.example.com\r\n</VirtualHost>\r\n    \r\n"
         "#ServerAdmin nobody@example.com\r\n"},
        {"an empty value deletes the first line", "ServerName", "", -1, UpdateDone,
         "ServerName second.example.com\r\n    \r\n"
         "<VirtualHost *:80>\r\nServerName a.example.com\r\n</VirtualHost>\r\n    \r\n"
         "#ServerAdmin nobody@example.com\r\n"},
        {"a missing line is added before the scope's first section", "ServerAdmin", "admin@example.com", -1,
         UpdateDone,
         "ServerName www.example.com\r\nServerName second.example.com\r\nServerAdmin admin@example.com\r\n    \r\n"
         "<VirtualHost *:80>\r\nServerName a.example.com\r\n</VirtualHost>\r\n    \r\n"
         "#ServerAdmin nobody@example.com\r\n"},
        {"an empty value for a missing line leaves no trace", "ServerAdmin", "", -1, UpdateDone,
         "ServerName www.example.com\r\nServerName second.example.com\r\n    \r\n"
         "<VirtualHost *:80>\r\nServerName a.example.com\r\n</VirtualHost>\r\n    \r\n"
         "#ServerAdmin nobody@example.com\r\n"},
        {"a section scope", "ServerName", "b.example.com", 3, UpdateDone,
         "ServerName www.example.com\r\nServerName second.example.com\r\n    \r\n"
         "<VirtualHost *:80>\r\nServerName b.example.com\r\n</VirtualHost>\r\n    \r\n"
         "#ServerAdmin nobody@example.com\r\n"},
        {"no live line has the parent number", "ServerName", "x", 99, UpdateParentMissing, nullptr},
        {"parent number 0", "ServerName", "x", 0, UpdateBadParent, nullptr},
        {"parent number -2", "ServerName", "x", -2, UpdateBadParent, nullptr},
        {"a line without a number", "ServerName", "x", -1, UpdateNoChange, nullptr,
         [](ConfigFile& model) { model.GetDirective(1)->SetDirectiveNo(0); }},
        {"an empty name adds a line that takes no value", "", "x", -1, UpdateSetFailed, nullptr},
        {"the line's number names a deleted line first", "ServerName", "", -1, UpdateDeleteFailed, nullptr,
         [](ConfigFile& model) {
             Directive* first = model.GetDirective(1);
             first->SetDirectiveNo(2);
             first->MarkDelete();
         }},
    };
    // A fresh folder and model per case keeps one case's edits and renumbering out of the next.
    for (const auto& c : cases) {
        TempProgramFolder home;
        ConfigFile model;
        test::LoadModel(home, model, kServer);
        if (c.prepare)
            c.prepare(model);
        // UpdateDirective takes the value by reference and trims it in place, so a copy is passed
        // and checked against Trim of the original.
        std::string value = c.value;
        EXPECT_EQ(model.UpdateDirective(c.name, value, c.parent), c.code) << c.what;
        EXPECT_EQ(value, Trim(c.value)) << c.what;
        // Cases that end in an error give no text, and nothing is written for them.
        if (c.written) {
            ASSERT_TRUE(test::WriteFile(model));
            EXPECT_EQ(home.Read(kWorkingCopy), c.written) << c.what;
        }
    }
}

// The model is filled to kMaxModelLines, so every path that would add a line must report failure
// through its result code rather than throw.
TEST(ConfigFileEdits, UpdateDirectiveOnAFullModelIsATrappedFailure)
{
    std::string text;
    for (int i = 0; i < kMaxModelLines; ++i)
        text += "A\r\n";
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, text);
    // No line is named ServerName, so this update would have to add one.
    EXPECT_EQ(model.UpdateDirective("ServerName", "x", ServerLevelNo), UpdateFailed);
    EXPECT_EQ(model.SaveAsNewDirective("ServerName", "x", ServerLevelNo), SaveNewFailed);
    EXPECT_EQ(model.UpdateVhostDescription("x", 1), VhostDescFailed);
    // The count is unchanged, which means none of the three refused calls left a partial line
    // behind.
    EXPECT_EQ(model.GetDirectiveCount(), kMaxModelLines);
}

TEST(ConfigFileEdits, NameLookupsTrimOnlyWhereTheyShould)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, kServer);
    // FindSubDirective takes the name as given; comments never match.
    EXPECT_EQ(model.FindSubDirective(" ServerName", ServerLevelNo), nullptr);
    // The name is not trimmed but is matched ignoring case. Of the two server-level ServerName
    // lines, the first by number is returned.
    EXPECT_EQ(model.FindSubDirective("SERVERNAME", ServerLevelNo), model.GetDirective(1));
    EXPECT_EQ(model.FindSubDirective("ServerName", 3), model.GetDirective(4));
    EXPECT_EQ(model.FindSubDirective("#ServerAdmin", ServerLevelNo), nullptr);
    // A section's opening tag does not count as a directive named after the section.
    EXPECT_EQ(model.FindSubDirective("VirtualHost", ServerLevelNo), nullptr);

    // The list look-up and the list delete trim it first.
    const auto all = model.GetAllMatchingSubDirectives(" servername ", ServerLevelNo);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->DirectiveNo(), 1);
    EXPECT_EQ(all[1]->DirectiveNo(), 2);
    EXPECT_TRUE(model.DeleteAllMatchingSubDirectives(" servername ", ServerLevelNo));
    EXPECT_TRUE(model.GetAllMatchingSubDirectives("ServerName", ServerLevelNo).empty());
    // Deleting at the server level leaves the section's ServerName untouched.
    EXPECT_NE(model.FindDirective(4), nullptr);

    EXPECT_EQ(model.FindServerNameOfVirtualHost(3), "a.example.com");
    EXPECT_TRUE(model.DeleteAllMatchingSubDirectives("ServerName", 3));
    // With no ServerName left in the section, the look-up returns this marker text instead of an
    // empty string.
    EXPECT_EQ(model.FindServerNameOfVirtualHost(3), "#NOTFOUND#");

    // The root is not reachable by number through FindDirective; GetServerDirective is the way to
    // it.
    EXPECT_EQ(model.FindDirective(ServerLevelNo), nullptr);
    EXPECT_EQ(model.GetServerDirective()->DirectiveNo(), ServerLevelNo);
}

TEST(ConfigFileEdits, NumbersOfNewLinesAfterDeletions)
{
    TempProgramFolder home;
    ConfigFile empty;
    test::LoadModel(home, empty, "");
    // An empty model hands out 1 as its first number.
    EXPECT_EQ(empty.GetNextDirectiveNo(), 1);
    ASSERT_EQ(empty.SaveAsNewDirective("Listen", "80", ServerLevelNo), SaveNewDone);
    EXPECT_EQ(empty.GetDirective(1)->DirectiveNo(), 1);

    ConfigFile model;
    test::LoadModel(home, model, kServer);
    // Deleting the line with the highest number does not free its number.
    ASSERT_TRUE(model.DeleteDirective(6));
    ASSERT_EQ(model.SaveAsNewDirective("Listen", "80", ServerLevelNo), SaveNewDone);
    EXPECT_NE(model.FindDirective(7), nullptr);
    // Deleting a section deletes its lines and its closing tag.
    ASSERT_TRUE(model.DeleteDirective(3));
    EXPECT_EQ(model.FindDirective(4), nullptr);
    EXPECT_EQ(model.FindDirective(5), nullptr);
    // A second delete of the same number fails, and so does any attempt to delete the server root.
    EXPECT_FALSE(model.DeleteDirective(3));
    EXPECT_FALSE(model.DeleteDirective(ServerLevelNo));
    EXPECT_NE(model.FindDirective(1), nullptr);
    ASSERT_TRUE(test::WriteFile(model));
    // No section is left, so the written file has no frame lines, and the new Listen follows the
    // remaining ServerName lines.
    EXPECT_EQ(home.Read(kWorkingCopy), "ServerName www.example.com\r\nServerName second.example.com\r\nListen 80\r\n");
}

TEST(ConfigFileEdits, NewLinesGoToTheirScopeWhenWritten)
{
    TempProgramFolder home;
    ConfigFile model;
    // Numbers: 1 Listen, 2 VirtualHost, 3 ServerName, 4 Directory /a, 5 Options, 6 its closing, 7
    // VirtualHost closing, 8 Directory /b, 9 its closing.
    test::LoadModel(home, model,
                    test::Crlf({"Listen 80", "<VirtualHost *:80>", "ServerName a", "<Directory /a>", "Options None",
                                "</Directory>", "</VirtualHost>", "<Directory /b>", "</Directory>"}));
    // The parameters are trimmed in place, just as UpdateDirective trims its value.
    std::string params = "  b c  ";
    EXPECT_EQ(model.SaveAsNewDirective("ServerAlias", params, 2), SaveNewDone);
    EXPECT_EQ(params, "b c");
    // New lines take numbers after 9, in call order: 10 here, 11 for the Listen, 12 for the
    // Options.
    EXPECT_EQ(model.FindDirective(10)->DirectiveString(), "ServerAlias b c");
    // The name is trimmed too, so the line is written as "Listen 443" right after "Listen 80".
    EXPECT_EQ(model.SaveAsNewDirective(" Listen ", "443", ServerLevelNo), SaveNewDone);
    EXPECT_EQ(model.SaveAsNewDirective("Options", "", 4), SaveNewDone);
    // Empty parameters leave no trailing blank after the name.
    EXPECT_EQ(model.FindDirective(12)->DirectiveString(), "Options");
    // Parent 0 is rejected as a bad number; 99 is a well-formed number with no live line behind
    // it.
    EXPECT_EQ(model.SaveAsNewDirective("Options", "x", 0), SaveNewBadParent);
    EXPECT_EQ(model.SaveAsNewDirective("Options", "x", 99), SaveNewParentMissing);

    // A new top-level section, as the shell adds one.
    auto open = std::make_unique<Directive>();
    open->SetDirectiveString("<Directory /c>");
    open->SetParentDirective(model.GetServerDirective());
    Directive* section = open.get();
    ASSERT_TRUE(model.AddDirective(std::move(open)));
    auto close = std::make_unique<Directive>();
    close->SetDirectiveString("</Directory>");
    close->SetParentDirective(section);
    ASSERT_TRUE(model.AddDirective(std::move(close)));
    // The opening tag gets the next free number after 12. AddDirective numbers lines on insertion.
    EXPECT_EQ(section->DirectiveNo(), 13);

    ASSERT_TRUE(test::WriteFile(model));
    // Framing stacks up across nesting. Between "</VirtualHost>" and "<Directory /b>" there are
    // two blank lines: one after the closing and one before the next opening.
    EXPECT_EQ(home.Read(kWorkingCopy),
              test::Crlf({"Listen 80", "Listen 443", "    ", "<VirtualHost *:80>", "ServerName a", "ServerAlias b c",
                          "    ", "<Directory /a>", "Options None", "Options", "</Directory>", "    ", "</VirtualHost>",
                          "    ", "    ", "<Directory /b>", "</Directory>", "    ", "    ", "<Directory /c>",
                          "</Directory>", "    "}));
}

// A new line goes after the scope's last line of its directive; else before
// the scope's first section, above the comments that belong to it, but
// never before a line that loads modules: Apache 1.3 reads a file in order
// and knows a module's directives only after the lines that load it.
TEST(ConfigFileEdits, NewLinesGoWhereApacheCanUseThem)
{
    // As Apache's own Windows default: a section before the modules load.
    const std::vector<std::string> windows = {
        "ServerRoot \"C:/Apache2\"", "Timeout 300", "# WinNT MPM", "<IfModule mpm_winnt.c>", "ThreadsPerChild 250",
        "</IfModule>", "Listen 80", "LoadModule access_module modules/mod_access.so",
        "LoadModule headers_module modules/mod_headers.so", "#LoadModule ssl_module modules/mod_ssl.so",
        "<Directory />", "Options None", "</Directory>"};
    // As Apache's own Unix default: no module line, a comment over the first
    // section.
    const std::vector<std::string> unix = {
        "ServerRoot \"/usr/local/apache2\"", "#", "# The accept serialization lock file MUST BE STORED ON A LOCAL DISK.",
        "#", "<IfModule !mpm_winnt.c>", "LockFile logs/accept.lock", "</IfModule>", "Timeout 300"};
    // Apache 1.3's module list rebuilt after a section.
    const std::vector<std::string> rebuilt = {"<IfModule mod_dir.c>", "DirectoryIndex index.html", "</IfModule>",
                                              "ClearModuleList", "AddModule mod_dir.c", "AddModule mod_headers.c",
                                              "Port 80"};
    // The VirtualHost has a comment over its own nested Directory section, so a new line for the
    // VirtualHost goes above that comment.
    const std::vector<std::string> host = {"Listen 80", "<VirtualHost *:80>", "ServerName v.example.com",
                                           "# The documents", "<Directory /v>", "Options None", "</Directory>",
                                           "</VirtualHost>"};
    // The first line at the server level is already a section, so a new line goes at the very top.
    const std::vector<std::string> sectionFirst = {"<IfModule mod_log_config.c>", "TransferLog nested.log",
                                                   "</IfModule>"};
    // lines refers to one of the vectors above, and those outlive the cases array.
    struct Case {
        const char* what;
        const std::vector<std::string>& lines;
        std::string scope;  // the opening line of the scope; "" for the server level
        std::string name;
        std::string params;
        // The new line comes right after this one ("": first).
        std::string after;
    };
    // after names the input line the new line must follow; the expected file is the input with
    // "name params" inserted there.
    const Case cases[] = {
        {"after the last module line that follows the first section", windows, "", "Header",
         "set X-Frame-Options SAMEORIGIN", "LoadModule headers_module modules/mod_headers.so"},
        {"after the last line of its directive", windows, "", "Listen", "8080", "Listen 80"},
        {"a module line after the last module line", windows, "", "LoadModule",
         "expires_module modules/mod_expires.so", "LoadModule headers_module modules/mod_headers.so"},
        {"above the comment lines over the first section", unix, "", "Header", "set X-Frame-Options SAMEORIGIN",
         "ServerRoot \"/usr/local/apache2\""},
        {"after a module list rebuilt after the first section", rebuilt, "", "Header", "set X-A a",
         "AddModule mod_headers.c"},
        {"in a section, above the comment over its own first section", host, "<VirtualHost", "ServerAdmin",
         "admin@example.com", "ServerName v.example.com"},
        {"a section without sections: at its end", host, "<Directory", "AllowOverride", "None", "Options None"},
        {"a scope that begins with a section", sectionFirst, "", "TransferLog", "own.log", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder home;
        ConfigFile model;
        test::LoadModel(home, model, test::CrlfLines(c.lines));
        // The scope is the number of the first line that starts with the scope text. With an empty
        // scope text it stays at the server level.
        std::int32_t scope = ServerLevelNo;
        for (const auto& [number, parent, text] : test::LinesOf(model))
            if (!c.scope.empty() && text.starts_with(c.scope) && scope == ServerLevelNo)
                scope = number;
        ASSERT_EQ(model.SaveAsNewDirective(c.name, c.params, scope), SaveNewDone);
        ASSERT_TRUE(test::WriteFile(model));
        // The expected list is built from the input lines, so it holds no frame lines.
        std::vector<std::string> expected = c.lines;
        expected.insert(c.after.empty() ? expected.begin() : std::find(expected.begin(), expected.end(), c.after) + 1,
                        c.name + " " + c.params);
        // The written text goes through test::FilledLines before comparing, since the expected
        // list carries no frame lines.
        EXPECT_EQ(test::FilledLines(home.Read(kWorkingCopy)), expected);
    }
}

// Every edit that writes a value, each of which refuses what it cannot
// write before anything changes, run on kEditedServer.
const std::string kEditedServer = test::Crlf({"ServerName www.example.com", "<VirtualHost *:80>",
                                              "ServerName a.example.com", "</VirtualHost>"});
using Edit = void (*)(ConfigFile&, const std::string&);
// One edit that writes a caller's value into the model; source is the error source the edit is
// expected to report.
struct ValueEdit {
    const char* what;
    Edit edit;
    const char* source;
};

// A function-local static, built on first use and shared by the line-break test and the length
// test.
const std::vector<ValueEdit>& EveryValueEdit()
{
    // The value lands in different places: a directive's value, part of a name, a parameter after
    // fixed text, a section's parameters, a description, and a whole added line.
    static const std::vector<ValueEdit> edits = {
        {"UpdateDirective, a line of that name", [](ConfigFile& m, const std::string& v) { EXPECT_EQ(m.UpdateDirective("ServerName", v, -1), UpdateDone); },
         kConfigFileSource},
        {"UpdateDirective, a new line", [](ConfigFile& m, const std::string& v) { EXPECT_EQ(m.UpdateDirective("ServerAdmin", v, 2), UpdateDone); },
         kConfigFileSource},
        {"UpdateDirective, the name", [](ConfigFile& m, const std::string& v) { EXPECT_EQ(m.UpdateDirective("Server" + v, "x", -1), UpdateDone); },
         kConfigFileSource},
        {"SaveAsNewDirective", [](ConfigFile& m, const std::string& v) { EXPECT_EQ(m.SaveAsNewDirective("Alias", "/a " + v, -1), SaveNewDone); },
         kConfigFileSource},
        {"UpdateScopeDirectiveParameterList",
         [](ConfigFile& m, const std::string& v) { EXPECT_EQ(m.UpdateScopeDirectiveParameterList("*:80 " + v, 2), ScopeParamsDone); },
         kConfigFileSource},
        {"UpdateVhostDescription", [](ConfigFile& m, const std::string& v) { EXPECT_EQ(m.UpdateVhostDescription(v, 2), VhostDescDone); },
         kConfigFileSource},
        {"AddDirective",
         [](ConfigFile& m, const std::string& v) {
             // AddDirective's result is not checked here. A refused value must show up as a thrown
             // model error.
             auto line = std::make_unique<Directive>();
             line->SetDirectiveString("Listen " + v);
             line->SetParentDirective(m.GetServerDirective());
             m.AddDirective(std::move(line));
         },
         kConfigFileSource},
        {"Directive::SetParam", [](ConfigFile& m, const std::string& v) { m.FindDirective(1)->SetParam(v, 1); },
         kDirectiveSource},
        {"Directive::AddParam", [](ConfigFile& m, const std::string& v) { m.FindDirective(1)->AddParam(v); },
         kDirectiveSource},
        {"DirectiveScope::SetParam",
         [](ConfigFile& m, const std::string& v) { m.FindDirective(2)->GetCurrentScopeDirective()->SetParam(v, 1); },
         kScopeSource},
        {"DirectiveScope::AddParam",
         [](ConfigFile& m, const std::string& v) { m.FindDirective(2)->GetCurrentScopeDirective()->AddParam(v); },
         kScopeSource},
    };
    // The same vector object is returned on every call.
    return edits;
}

// No edit can split a line of the file: a value holding CR, LF, NUL or
// another control character but the tab is refused with a model error before
// anything changes, and the same edit with a clean value goes through.
TEST(ConfigFileEdits, EveryEditRefusesALineBreakOrNul)
{
    const std::string& server = kEditedServer;
    const std::vector<ValueEdit>& edits = EveryValueEdit();
    // The NUL case is built with an explicit length of 3, since a plain literal would stop at the
    // NUL. The rest cover CR, LF, CRLF, a trailing LF, a lone CR, VT, FF, ESC and DEL.
    const std::string refused[] = {"a\rb", "a\nb", std::string("a\0b", 3), "a\r\nb", "ab\n", "\r",
                                   "a\vb", "a\fb", "\x1b[0m", "a\x7f"};
    for (const auto& e : edits) {
        for (const std::string& value : refused) {
            SCOPED_TRACE(std::string(e.what) + " with " + test::Visible(value));
            TempProgramFolder home;
            ConfigFile model;
            test::LoadModel(home, model, server);
            // A snapshot of every line is taken before the edit, so any partial change shows up in
            // the comparison after the refusal.
            const auto before = test::LinesOf(model);
            // The error must carry the edit's own source and the line-break text, whatever the
            // refused character.
            test::ExpectModelError([&] { e.edit(model, value); }, ErrValueRefused, e.source, kTextValueLineBreak);
            EXPECT_EQ(test::LinesOf(model), before);
        }
        SCOPED_TRACE(std::string(e.what) + " with a clean value");
        TempProgramFolder home;
        ConfigFile model;
        test::LoadModel(home, model, server);
        const auto before = test::LinesOf(model);
        // A clean value must pass and change the model, which proves the refusal above was not
        // just an edit that did nothing.
        EXPECT_NO_THROW(e.edit(model, "ab"));
        EXPECT_NE(test::LinesOf(model), before);
    }

    // The members that never throw refuse by their result.
    TempProgramFolder home;
    // SetParamList refuses by returning false, and the model is still compared afterwards.
    ConfigFile model;
    test::LoadModel(home, model, server);
    const auto before = test::LinesOf(model);
    EXPECT_FALSE(model.FindDirective(1)->SetParamList("a\nb"));
    EXPECT_FALSE(model.FindDirective(2)->GetCurrentScopeDirective()->SetParamList("*:80\r"));
    EXPECT_FALSE(model.FindDirective(1)->SetParamList("a\vb"));
    EXPECT_EQ(test::LinesOf(model), before);
}

// Apache 1.3 and 2.0 read 8,191 bytes of a line and take the rest for a line
// of its own: every edit writes a line of 8,191 bytes, and refuses one byte
// more before anything changes. (The model reads lines four times as long,
// so a file Corvale wrote is one it reads again.)
TEST(ConfigFileEdits, EveryEditRefusesALineLongerThanApacheReads)
{
    // The length of the line the edit wrote: the one not there before.
    const auto editedLength = [](const std::vector<test::LineView>& before, const ConfigFile& model) {
        // Returns the length of the first line absent from the snapshot, or 0 if the edit added or
        // changed nothing.
        for (const auto& line : test::LinesOf(model))
            if (std::find(before.begin(), before.end(), line) == before.end())
                return std::get<2>(line).size();
        return std::size_t{0};
    };
    for (const auto& e : EveryValueEdit()) {
        SCOPED_TRACE(e.what);
        TempProgramFolder home;
        ConfigFile probe;
        test::LoadModel(home, probe, kEditedServer);
        const auto before = test::LinesOf(probe);
        // A probe with a one-byte value measures how many bytes the edit adds around the value.
        e.edit(probe, "x");
        // Worked example: if "x" gives a 20-byte line, the overhead is 19, so fitting is
        // kMaxWrittenLineLength - 19. A value of that length yields a line of exactly
        // kMaxWrittenLineLength bytes.
        const std::size_t fitting = kMaxWrittenLineLength - editedLength(before, probe) + 1;

        ConfigFile model;
        test::LoadModel(home, model, kEditedServer);
        // One byte more than fitting must be refused, with the text naming a length of one over
        // the bound.
        test::ExpectModelError([&] { e.edit(model, std::string(fitting + 1, 'x')); }, ErrValueRefused, e.source,
                               LineTooLongForApacheText(kMaxWrittenLineLength + 1));
        // The refused edit must leave every line exactly as it was before.
        EXPECT_TRUE(test::LinesOf(model) == before) << "the refused edit changed the model";
        // The same model then takes the fitting value, and the written line is exactly at the
        // bound.
        EXPECT_NO_THROW(e.edit(model, std::string(fitting, 'x')));
        EXPECT_EQ(editedLength(before, model), kMaxWrittenLineLength);
    }
}

// A value ending in a backslash must not join the next line of the file to
// its own, as Apache and the reader would: the edits end such a line with a
// blank, which Apache drops, and every line reads back as it was meant.
TEST(ConfigFileEdits, ALineEndingInABackslashKeepsTheNextLineApart)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model,
                    test::Crlf({"Define A one", "ServerAdmin admin@example.com", "<VirtualHost *:80>",
                                "ServerName v", "</VirtualHost>"}));
    // Each of these three values ends in a backslash, and each is placed next to a following line
    // that must stay separate.
    ASSERT_EQ(model.SaveAsNewDirective("Define", R"(V C:\web\)", ServerLevelNo), SaveNewDone);
    ASSERT_EQ(model.UpdateDirective("TransferLog", R"(C:\logs\)", ServerLevelNo), UpdateDone);
    ASSERT_EQ(model.UpdateVhostDescription(R"(Shop\)", 3), VhostDescDone);
    ASSERT_TRUE(test::WriteFile(model));

    // A second model reads the written file from disk, so the checks see what the reader makes of
    // the bytes.
    ConfigFile again;
    again.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(again.ReadFile());
    const auto valueOf = [&](const std::string& name, std::int32_t scope) {
        const Directive* line = again.FindSubDirective(name, scope);
        return line ? line->GetParamList() : std::string("(no line)");
    };
    // The added Define comes after the existing one, and it reads back without the blank that was
    // written after its backslash.
    const auto defines = again.GetAllMatchingSubDirectives("Define", ServerLevelNo);
    ASSERT_EQ(defines.size(), 2u);
    EXPECT_EQ(defines[1]->GetParamList(), R"(V C:\web\)");
    EXPECT_EQ(valueOf("TransferLog", ServerLevelNo), R"(C:\logs\)");
    // The line after the new TransferLog is still its own line and keeps its value.
    EXPECT_EQ(valueOf("ServerAdmin", ServerLevelNo), "admin@example.com");
    // New server-level lines were added above the VirtualHost, so its number in the reread file is
    // found by scanning instead of being assumed.
    std::int32_t vhost = 0;
    for (int i = 1; i <= again.GetDirectiveCount(); ++i) {
        const Directive* line = again.GetDirective(static_cast<std::int16_t>(i));
        const DirectiveScope* tag = line ? line->ScopeTag() : nullptr;
        if (tag && tag->GetType() == ScopeVirtualHost && tag->GetSubType() == ScopeOpenTag)
            vhost = line->DirectiveNo();
    }
    const Directive* description = again.GetVHostDescriptionDirective(vhost);
    ASSERT_NE(description, nullptr);
    // The stored comment carries the upper-case tag, and a blank follows the trailing backslash.
    EXPECT_EQ(description->DirectiveString(), "#CORVALE_VHOST_DESCRIPTION Shop\\ ");
    EXPECT_EQ(valueOf("ServerName", vhost), "v");
}

TEST(ConfigFileEdits, SectionParametersAndVirtualHostDescription)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model,
                    test::Crlf({"Listen 80", "<VirtualHost *:80>", "#corvale_vhost_description old text",
                                "</VirtualHost>", "<Directory /a>", "<Limit GET>", "</Limit>", "</Directory>"}));
    // The parameters are trimmed and then replace the whole parameter list of the opening tag.
    EXPECT_EQ(model.UpdateScopeDirectiveParameterList("  *:80 *:443 ", 2), ScopeParamsDone);
    EXPECT_EQ(model.FindDirective(2)->GetCurrentScopeDirective()->DirScopeString(), "<VirtualHost *:80 *:443>");
    EXPECT_EQ(model.UpdateScopeDirectiveParameterList("x", 99), ScopeParamsNotFound);
    EXPECT_EQ(model.UpdateScopeDirectiveParameterList("x", 1), ScopeParamsNotSection);
    EXPECT_EQ(model.UpdateScopeDirectiveParameterList("POST", 6), ScopeParamsSetFailed);

    // The description comment is found ignoring case and replaced in place.
    EXPECT_EQ(model.GetVHostDescriptionDirective(2), model.FindDirective(3));
    EXPECT_EQ(model.UpdateVhostDescription(" first ", 2), VhostDescDone);
    EXPECT_EQ(model.UpdateVhostDescription("second", 2), VhostDescDone);
    EXPECT_EQ(model.FindDirective(3)->DirectiveString(), "#CORVALE_VHOST_DESCRIPTION second");
    EXPECT_EQ(model.GetDirectiveCount(), 8);

    // Elsewhere no description is found, so every call adds a comment.
    EXPECT_EQ(model.UpdateVhostDescription("d1", 5), VhostDescDone);
    EXPECT_EQ(model.UpdateVhostDescription("d2", 5), VhostDescDone);
    EXPECT_EQ(model.GetVHostDescriptionDirective(5), nullptr);
    EXPECT_EQ(model.GetDirectiveCount(), 10);
    EXPECT_EQ(model.UpdateVhostDescription("x", 0), VhostDescBadNo);
    EXPECT_EQ(model.UpdateVhostDescription("x", 99), VhostDescNoSection);

    // The write is followed by a serialize and deserialize round trip, to show the edited section
    // parameters and description survive the snapshot too.
    ASSERT_TRUE(test::WriteFile(model));
    ASSERT_TRUE(test::Serialize(model));
    ConfigFile page;
    page.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(page.DeSerialize());
    EXPECT_EQ(page.FindDirective(2)->GetCurrentScopeDirective()->GetParamCount(), 2);
    EXPECT_EQ(page.GetVHostDescriptionDirective(2)->DirectiveString(), "#CORVALE_VHOST_DESCRIPTION second");
    // Both added descriptions sit just before the Directory's closing tag, after the framed Limit
    // section.
    EXPECT_EQ(home.Read(kWorkingCopy),
              test::Crlf({"Listen 80", "    ", "<VirtualHost *:80 *:443>", "#CORVALE_VHOST_DESCRIPTION second",
                          "</VirtualHost>", "    ", "    ", "<Directory /a>", "    ", "<Limit GET>", "</Limit>",
                          "    ", "#CORVALE_VHOST_DESCRIPTION d1", "#CORVALE_VHOST_DESCRIPTION d2",
                          "</Directory>", "    "}));
}

// The lines of a <Limit> are not its scope's own; the Limit ends at its
// closing tag, read after any white space as Apache reads it (the model's
// own functions take a line so, as they read it): the scope's own lines
// after it are found, a new one of theirs goes after them, and the closing
// tag is framed as a section's end.
TEST(ConfigFileEdits, ALimitEndsAtItsClosingTagAfterAnyWhiteSpace)
{
    for (const std::string closing : {"</Limit>", "\t</Limit>", "\v</LIMIT>"}) {
        SCOPED_TRACE(testing::PrintToString(closing));
        TempProgramFolder home;
        ConfigFile model;
        test::LoadModel(home, model,
                        test::Crlf({"<Directory /a>", "<Limit GET>", "Order deny,allow", "</Limit>", "Order allow,deny",
                                    "Options None", "</Directory>"}));
        model.GetDirective(4)->SetDirectiveString(closing);
        const std::int32_t directory = model.GetDirective(1)->DirectiveNo();
        // The Order inside the Limit is left out; only the Directory's own Order after the Limit
        // is returned.
        const std::vector<Directive*> own = model.GetOwnSubDirectives("Order", directory);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0]->DirectiveString(), "Order allow,deny");
        // The new Order goes right after the Directory's own Order, not after the one inside the
        // Limit.
        ASSERT_EQ(model.SaveAsNewDirective("Order", "mutual-failure", directory), SaveNewDone);
        ASSERT_TRUE(test::WriteFile(model));
        EXPECT_EQ(home.Read(kWorkingCopy),
                  test::Crlf({"    ", "<Directory /a>", "    ", "<Limit GET>", "Order deny,allow", closing.c_str(),
                              "    ", "Order allow,deny", "Order mutual-failure", "Options None", "</Directory>",
                              "    "}));
    }
}

TEST(ConfigFileEdits, ValidateIP)
{
    // The table pins ValidateIP's result for each input as it stands, including several that are
    // not four dotted numbers.
    const std::pair<const char*, bool> cases[] = {
        {"10.0.0.1", true},    {"192.168.0.255", true}, {"0.1.2.3", false}, {"256.1.1.1", false},
        {"1.2.3.300", false},  {"1.2.3", false},        {"", false},        {"1.-1.2.3", false},
        {"a.b.c.d", false},    {"1.2.3.4.5", true},     {"1..2.3", true},   {"1x.2y.3z.4", true},
    };
    // ValidateIP is static and needs no loaded model.
    for (const auto& [ip, valid] : cases)
        EXPECT_EQ(ConfigFile::ValidateIP(ip), valid) << ip;
}

}  // namespace
}  // namespace corvale::config_file_edits_test
