// The one gate of every write: what the edits since a load wrote is found by
// walking the model against the parse it was loaded from, however and
// wherever the edits were made; the lines written are judged as the server's
// Apache reads them, section tags as each version reads its tag; a refusal
// writes nothing and leaves the model as the files hold it. No code of the
// program writes a working copy around it.

#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"
#include "support/RefusalTable.h"

#include "model/ConfigFile.h"
#include "model/WriteGate.h"
#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace corvale::write_gate_test {
namespace {

using test::kSnapshot;
using test::kWorkingCopy;

const std::string kConf = test::Crlf({
    "ServerRoot /srv",
    "Timeout 300",
    "<Directory /srv/a>",
    "Options None",
    "</Directory>",
});

std::string TextOf(const Directive& line)
{
    const DirectiveScope* tag = line.ScopeTag();
    return tag ? tag->DirScopeString() : line.DirectiveString();
}

std::vector<std::string> TextsOf(const std::vector<const Directive*>& lines)
{
    std::vector<std::string> texts;
    for (const Directive* line : lines)
        texts.push_back(TextOf(*line));
    return texts;
}

// The texts the edits took the place of, each after the text of the
// section it stood in.
std::vector<std::string> TextsOf(const std::vector<ConfigFile::EditedLines::Replaced>& lines)
{
    std::vector<std::string> texts;
    for (const auto& [line, section] : lines)
        texts.push_back(TextOf(*section) + ": " + TextOf(*line));
    return texts;
}

std::int32_t NumberOf(const ConfigFile& model, const std::string& name)
{
    const Directive* line = model.FindSubDirective(name, ServerLevelNo);
    return line ? line->DirectiveNo() : 0;
}

std::int32_t DirectoryNo(const ConfigFile& model)
{
    for (int i = 1; i <= model.GetDirectiveCount(); ++i)
        if (const Directive* line = model.GetDirective(static_cast<std::int16_t>(i));
            line && line->DirectiveString().starts_with("<Directory"))
            return line->DirectiveNo();
    return 0;
}

// A server "Srv" whose snapshot the shell wrote from its working copy.
struct LoadedServer {
    test::TempProgramFolder home;

    explicit LoadedServer(const std::string& workingCopy = kConf)
    {
        ConfigFile shell;
        test::LoadModel(home, shell, workingCopy);
        EXPECT_TRUE(test::Serialize(shell));
    }

    // A page's model: loaded from the snapshot.
    void Load(ConfigFile& model) const { test::LoadFromSnapshot(home, model); }
};

TEST(WriteGate, FindsWhatTheEditsWroteByWalkingTheModel)
{
    struct Case {
        const char* what;
        // `other` is a second model of the same server.
        std::function<void(ConfigFile& model, ConfigFile& other)> edit;
        std::vector<std::string> written;
        std::vector<std::string> replaced;
    };
    const Case cases[] = {
        {"nothing edited", [](ConfigFile&, ConfigFile&) {}, {}, {}},
        {"a value changed",
         [](ConfigFile& model, ConfigFile&) { EXPECT_EQ(model.UpdateDirective("Timeout", "60", ServerLevelNo), UpdateDone); },
         {"Timeout 60"}, {"<#ENTIRESERVER#>: Timeout 300"}},
        {"a line edited through itself, twice",
         [](ConfigFile& model, ConfigFile&) {
             Directive* line = model.FindSubDirective("Timeout", ServerLevelNo);
             line->SetParamList("60");
             line->SetParamList("90");
         },
         {"Timeout 90"}, {"<#ENTIRESERVER#>: Timeout 300"}},
        {"lines added, one deleted again, then a line edited: in the order they stand",
         [](ConfigFile& model, ConfigFile&) {
             EXPECT_EQ(model.SaveAsNewDirective("KeepAlive", "On", ServerLevelNo), SaveNewDone);
             EXPECT_EQ(model.SaveAsNewDirective("XBitHack", "Full", ServerLevelNo), SaveNewDone);
             EXPECT_TRUE(model.DeleteDirective(NumberOf(model, "XBitHack")));
             EXPECT_EQ(model.UpdateDirective("ServerRoot", "/opt", ServerLevelNo), UpdateDone);
         },
         {"ServerRoot /opt", "KeepAlive On"}, {"<#ENTIRESERVER#>: ServerRoot /srv"}},
        {"a section's tag edited",
         [](ConfigFile& model, ConfigFile&) {
             EXPECT_EQ(model.UpdateScopeDirectiveParameterList("/srv/b", DirectoryNo(model)), ScopeParamsDone);
         },
         {"<Directory /srv/b>"}, {"<#ENTIRESERVER#>: <Directory /srv/a>"}},
        {"a section deleted", [](ConfigFile& model, ConfigFile&) { EXPECT_TRUE(model.DeleteDirective(DirectoryNo(model))); }, {},
         {"<#ENTIRESERVER#>: <Directory /srv/a>", "<Directory /srv/a>: Options None",
          "<Directory /srv/a>: </Directory>"}},
        {"a text given again: written, beside the text it replaced",
         [](ConfigFile& model, ConfigFile&) {
             model.FindSubDirective("Timeout", ServerLevelNo)->SetDirectiveString("Timeout 300");
         },
         {"Timeout 300"}, {"<#ENTIRESERVER#>: Timeout 300"}},
        {"another model's lines edited",
         [](ConfigFile&, ConfigFile& other) { EXPECT_EQ(other.UpdateDirective("Timeout", "60", ServerLevelNo), UpdateDone); }, {}, {}},
        {"edits the model let go by a reload",
         [](ConfigFile& model, ConfigFile&) {
             EXPECT_EQ(model.UpdateDirective("Timeout", "60", ServerLevelNo), UpdateDone);
             EXPECT_EQ(model.SaveAsNewDirective("KeepAlive", "On", ServerLevelNo), SaveNewDone);
             ASSERT_TRUE(model.ReloadLatest());
             EXPECT_EQ(model.UpdateDirective("ServerRoot", "/opt", ServerLevelNo), UpdateDone);
         },
         {"ServerRoot /opt"}, {"<#ENTIRESERVER#>: ServerRoot /srv"}},
        {"edits made on another thread",
         [](ConfigFile& model, ConfigFile&) {
             std::thread editor([&model] {
                 EXPECT_EQ(model.UpdateDirective("Timeout", "60", ServerLevelNo), UpdateDone);
                 EXPECT_EQ(model.SaveAsNewDirective("KeepAlive", "On", ServerLevelNo), SaveNewDone);
             });
             editor.join();
         },
         {"Timeout 60", "KeepAlive On"}, {"<#ENTIRESERVER#>: Timeout 300"}},
        // Its text unchanged, a line that stands in another section is read
        // there anew.
        {"a line moved into another section",
         [](ConfigFile& model, ConfigFile&) {
             model.FindSubDirective("Options", DirectoryNo(model))->SetParentDirective(model.GetServerDirective());
         },
         {"Options None"}, {"<Directory /srv/a>: Options None"}},
        {"a line moved out of its section and back", [](ConfigFile& model, ConfigFile&) {
             Directive* options = model.FindSubDirective("Options", DirectoryNo(model));
             Directive* directory = options->ParentDirective();
             options->SetParentDirective(model.GetServerDirective());
             options->SetParentDirective(directory);
         }, {}, {}},
    };
    for (const Case& edited : cases) {
        SCOPED_TRACE(edited.what);
        const LoadedServer server;
        ConfigFile model;
        ConfigFile other;
        server.Load(model);
        server.Load(other);
        edited.edit(model, other);
        const ConfigFile::EditedLines lines = model.LinesEditedSinceLoad();
        EXPECT_EQ(TextsOf(lines.written), edited.written);
        EXPECT_EQ(TextsOf(lines.replaced), edited.replaced);
    }
}

// A model read from its working copy holds no parse to walk against: none of
// its lines is known to be as loaded, so each is judged.
TEST(WriteGate, EveryLineOfAModelReadFromItsWorkingCopyCounts)
{
    test::TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, kConf);
    const ConfigFile::EditedLines lines = model.LinesEditedSinceLoad();
    EXPECT_EQ(TextsOf(lines.written),
              (std::vector<std::string>{"ServerRoot /srv", "Timeout 300", "<Directory /srv/a>", "Options None",
                                        "</Directory>"}));
    EXPECT_TRUE(lines.replaced.empty());
}

// A line the edits wrote is judged by the Apache asked for; a refusal writes
// neither file and leaves the model as the files hold it; a line the file
// holds, refused or not, and a text only moved between lines of its section
// (as many lines of it there as before) are the file's; moved into another
// section, it is judged there.
TEST(WriteGate, ARefusalWritesNothingAndLeavesTheModelAsTheFilesHoldIt)
{
    struct Case {
        const char* what;
        ApacheLine apache;
        std::function<void(ConfigFile& model)> edit;
        // The refusal names these ("": the directive without a word); none:
        // written.
        const char* word = nullptr;
        const char* directive = nullptr;
    };
    const auto bogusOrderWrittenAgain = [](int times, bool inTheDirectory) {
        return [=](ConfigFile& model) {
            EXPECT_TRUE(model.DeleteDirective(model.FindSubDirective("Order", ServerLevelNo)->DirectiveNo()));
            for (int i = 0; i < times; ++i)
                EXPECT_EQ(model.SaveAsNewDirective("Order", "bogus", inTheDirectory ? DirectoryNo(model) : ServerLevelNo),
                          SaveNewDone);
        };
    };
    const Case cases[] = {
        {"a port neither takes", ApacheLine::Apache13,
         [](ConfigFile& model) { EXPECT_EQ(model.SaveAsNewDirective("Listen", "65536", ServerLevelNo), SaveNewDone); }, "65536", "Listen"},
        {"a tag only 1.3 refuses, on 1.3", ApacheLine::Apache13,
         [](ConfigFile& model) { EXPECT_EQ(model.UpdateScopeDirectiveParameterList("\"~\"", DirectoryNo(model)), ScopeParamsDone); }, "~",
         "Directory"},
        {"the same tag on 2.0", ApacheLine::Apache20,
         [](ConfigFile& model) { EXPECT_EQ(model.UpdateScopeDirectiveParameterList("\"~\"", DirectoryNo(model)), ScopeParamsDone); }},
        {"a line the file holds, refused, beside an edit", ApacheLine::Apache20,
         [](ConfigFile& model) { EXPECT_EQ(model.UpdateDirective("Timeout", "60", ServerLevelNo), UpdateDone); }},
        {"texts moved between lines", ApacheLine::Apache20,
         [](ConfigFile& model) {
             Directive* order = model.FindSubDirective("Order", ServerLevelNo);
             Directive* timeout = model.FindSubDirective("Timeout", ServerLevelNo);
             order->SetDirectiveString("Timeout 300");
             timeout->SetDirectiveString("Order bogus");
         }},
        {"a refused line the file holds, moved into a section", ApacheLine::Apache20,
         [](ConfigFile& model) {
             model.FindSubDirective("Order", ServerLevelNo)->SetParentDirective(model.FindDirective(DirectoryNo(model)));
         },
         "bogus", "Order"},
        {"its text written again in its section", ApacheLine::Apache20, bogusOrderWrittenAgain(1, false)},
        {"its text written again twice: once more than the file holds", ApacheLine::Apache20,
         bogusOrderWrittenAgain(2, false), "bogus", "Order"},
        {"its text written again in another section", ApacheLine::Apache20, bogusOrderWrittenAgain(1, true), "bogus",
         "Order"},
        {"a tag's words emptied, on 1.3", ApacheLine::Apache13,
         [](ConfigFile& model) { EXPECT_EQ(model.UpdateScopeDirectiveParameterList("", DirectoryNo(model)), ScopeParamsDone); }, "", "Directory"},
        {"the same tag on 2.0", ApacheLine::Apache20,
         [](ConfigFile& model) { EXPECT_EQ(model.UpdateScopeDirectiveParameterList("", DirectoryNo(model)), ScopeParamsDone); }},
    };
    const std::string conf = kConf + "Order bogus\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedServer server(conf);
        const std::string working = server.home.Read(kWorkingCopy);
        const std::string snapshot = server.home.Read(kSnapshot);
        ConfigFile model;
        server.Load(model);
        c.edit(model);
        const Result result = WriteThroughGate(model, c.apache);
        if (!c.word) {
            EXPECT_TRUE(result.IsDone()) << result.Said();
            EXPECT_NE(server.home.Read(kSnapshot), snapshot);
            continue;
        }
        EXPECT_TRUE(result.IsRefused());
        const std::string written = *c.word ? "\"" + std::string(c.word) + "\" cannot be written in " + c.directive
                                            : std::string(c.directive) + " cannot be written without a word after it";
        EXPECT_EQ(result.Said().find(written + ": " + ApacheName(c.apache)), 0u) << result.Said();
        EXPECT_EQ(server.home.Read(kWorkingCopy), working);
        EXPECT_EQ(server.home.Read(kSnapshot), snapshot);
        EXPECT_TRUE(model.IsAsLoaded());
        EXPECT_TRUE(model.LinesEditedSinceLoad().written.empty());
    }
}

// Nothing edited: nothing judged, and a working copy in a layout of its own
// (an editor's) keeps every byte; the snapshot stays as it was.
TEST(WriteGate, NothingEditedChangesNoByte)
{
    const std::string editorLayout = "ServerRoot /srv\n\n\tTimeout   300\n<Directory /srv/a>\n  Options None\n</Directory>\n";
    const LoadedServer server(editorLayout);
    server.home.Write(kWorkingCopy, editorLayout);
    const std::string snapshot = server.home.Read(kSnapshot);
    ConfigFile model;
    server.Load(model);
    ASSERT_TRUE(model.ReloadLatest());
    EXPECT_TRUE(WriteThroughGate(model, ApacheLine::Apache20).IsDone());
    EXPECT_EQ(server.home.Read(kWorkingCopy), editorLayout);
    EXPECT_EQ(server.home.Read(kSnapshot), snapshot);
}

// A snapshot that cannot be stored after the working copy was written puts
// the working copy back as it was: both files or neither. A retry, once the
// snapshot can be stored, writes the edit.
TEST(WriteGate, ASnapshotThatCannotBeStoredLeavesTheWorkingCopyAsItWas)
{
    const LoadedServer server;
    const std::string working = server.home.Read(kWorkingCopy);
    ConfigFile model;
    server.Load(model);
    ASSERT_TRUE(model.UpdateDirective("Timeout", "90", ServerLevelNo));
    // A folder where the snapshot stands: the atomic writer cannot put a
    // file in its place.
    const std::string snapshot = server.home.PathOf(kSnapshot);
    std::filesystem::remove(snapshot);
    std::filesystem::create_directory(snapshot);

    const Result failed = WriteThroughGate(model, ApacheLine::Apache20);
    EXPECT_TRUE(failed.IsFailed());
    EXPECT_FALSE(failed.Said().empty());
    EXPECT_EQ(server.home.Read(kWorkingCopy), working);

    std::filesystem::remove(snapshot);
    const Result retried = WriteThroughGate(model, ApacheLine::Apache20);
    EXPECT_TRUE(retried.IsDone()) << retried.Said();
    EXPECT_NE(server.home.Read(kWorkingCopy).find("Timeout 90\r\n"), std::string::npos);
    ConfigFile reloaded;
    server.Load(reloaded);
    EXPECT_EQ(reloaded.FindSubDirective("Timeout", ServerLevelNo)->DirectiveString(), "Timeout 90");
}

// The server's declared Apache is Corvale.ini's; one declared of no version
// is judged as 2.0, as every check reads it.
TEST(WriteGate, JudgesByTheServersDeclaredVersion)
{
    for (const auto& [declared, refused] : {std::pair{"1.3.29", true}, {"2.0.49", false}, {"", false}}) {
        SCOPED_TRACE(declared);
        const LoadedServer server;
        if (*declared)
            server.home.Write("Corvale.ini", std::string("[Srv]\r\nAPACHE_VERSION=") + declared + "\r\n");
        ConfigFile model;
        server.Load(model);
        EXPECT_EQ(DeclaredApache(model), refused ? ApacheLine::Apache13 : ApacheLine::Apache20);
        ASSERT_EQ(model.UpdateScopeDirectiveParameterList("\"~\"", DirectoryNo(model)), ScopeParamsDone);
        const Result result = WriteThroughGate(model);
        EXPECT_EQ(result.IsRefused(), refused);
        EXPECT_EQ(result.IsDone(), !refused);
    }
}

// A section's opening tag, as the gate reads it when an edit wrote it,
// judged as each version reads that tag: agreed with each shared build's
// httpd -t. The name ends at any white space, or at a ">" that 1.3 reads as
// part of a name it does not know; the words are those before the tag's
// last ">". IfModule reads its name with the tag's ">" as one word, so a
// quoted or blank name is refused there; the path sections read quotes, and
// a ~ (in quotes or not) before a regular expression, which each version
// compiles its own way; 2.0 makes a Directory's or a Files section's path
// absolute in room for 4,092 bytes, a relative Directory path after the
// folder it runs in (/ for a server in the background, and for httpd -t
// here); 1.3 knows its own methods alone in a Limit.
TEST(WriteGate, SectionTagsAreJudgedAsEachVersionReadsThem)
{
    const std::string letters(4091, 'a');
    std::vector<test::RefusalCase> cases = {
        {"<Directory>\r\n</Directory>", "1.3", "<Directory>"},
        {"<Location>\r\n</Location>", "1.3", "<Location>"},
        {"<Files>\r\n</Files>", "1.3", "<Files>"},
        {"<IfModule>\r\n</IfModule>", "1.3", "<IfModule>"},
        {"<VirtualHost>\r\n</VirtualHost>", "1.3", "<VirtualHost>"},
        {"<Directory >\r\n</Directory>", ""},
        {"<Directory> /srv>\r\n</Directory>", "1.3", "<Directory>"},
        {"<Directory>/srv\r\n</Directory>", "both", "<Directory>/srv"},
        {"<Directory /srv\r\n</Directory>", "both", "/srv"},
        {"<Directory\r\n</Directory>", "1.3", "no > closes the tag"},
        {"<Directory /srv> junk\r\n</Directory>", ""},
        {"<Directory\t~>\r\n</Directory>", "1.3", "~"},
        {"<Directory\t/srv>\r\n</Directory>", ""},
        {"<IfModule\tmod_x.c\t>\r\n</IfModule>", "both", "mod_x.c"},
        {"<IfModule\ta b>\r\n</IfModule>", "both", "a b"},
        {"<IfModule !>\r\n</IfModule>", ""},
        {"<IfModule \"mod_x.c>\r\n</IfModule>", ""},
        // 2.0 reads the quoted words as one host, blanks and colon included,
        // finds no port after its last colon and leaves the virtual host out.
        {"<VirtualHost \" _default_ \t1.2.3.4:* >\r\n</VirtualHost>", "1.3", "_default_", "", false, "2.0"},
        {"<Files \"~\" \"^old$\">\r\n</Files>", ""},
        {"<Files \"~\" (>\r\n</Files>", "both", "\"(\""},
        {"<Files '~'>\r\n</Files>", "1.3", "~"},
        {"<IfModule mod_x12.c>\r\n</IfModule>", ""},
        {"<IfModule !mod_x12.c>\r\n</IfModule>", ""},
        {"<IfModule \"mod_x12.c\">\r\n</IfModule>", "both", "mod_x12.c"},
        {"<IfModule mod x.c>\r\n</IfModule>", "both", "mod x.c"},
        {"<IfModule 'mod_x.c'>\r\n</IfModule>", "both", "mod_x.c"},
        {"<Directory \"/srv/new site\">\r\n</Directory>", ""},
        {"<Directory \"~foo\">\r\n</Directory>", ""},
        {"<Directory C:\\web\\\\>\r\n</Directory>", ""},
        {"<Directory \"~\">\r\n</Directory>", "1.3", "\"~\""},
        {"<Directory ~ \"\">\r\n</Directory>", "1.3", "\"~\""},
        {"<Location \"~\">\r\n</Location>", "1.3", "\"~\""},
        {"<Files ~>\r\n</Files>", "1.3", "\"~\""},
        {"<Directory /a /b>\r\n</Directory>", "both", "/a /b"},
        {"<Location ~ ^/a b>\r\n</Location>", "both", "~ ^/a b"},
        {"<Files ~ \"\\.x$\">\r\n</Files>", ""},
        {"<Files ~ \"^a b$\">\r\n</Files>", ""},
        {"<Files ~ (>\r\n</Files>", "both", "\"(\""},
        {"<Files ~ [z-a]>\r\n</Files>", "both", "[z-a]"},
        {"<Files ~ a**>\r\n</Files>", "both", "a**"},
        {"<Files ~ (?P<n>a)>\r\n</Files>", "both", "(?P<n>a)"},
        {"<Files ~ \\>\r\n</Files>", "both", "\"\\\""},
        {"<Files ~ x(?<=a+)>\r\n</Files>", "both", "x(?<=a+)"},
        {"<FilesMatch (>\r\n</FilesMatch>", "both", "\"(\""},
        {"<DirectoryMatch ^/a$>\r\n</DirectoryMatch>", ""},
        {"<LocationMatch a b>\r\n</LocationMatch>", "both", "a b"},
        {"<VirtualHost 10.12.0.1:65536>\r\n</VirtualHost>", "2.0", "10.12.0.1:65536", {}, false, "1.3"},
        {"<VirtualHost [::1]:80>\r\n</VirtualHost>", "1.3", "[::1]:80"},
        {"<Limit get>\r\n</Limit>", "1.3", "get"},
    };
    // At 2.0's room for a path, and past it; a Location has none.
    const struct {
        const char* tag;
        std::string path;
        bool refused;
    } paths[] = {
        {"Directory", "/" + letters, false}, {"Directory", "/a" + letters, true},
        {"Directory", letters, false},       {"Directory", "a" + letters, true},
        {"Files", "/" + letters, false},     {"Files", "/a" + letters, true},
        {"Files", "a" + letters, false},     {"Files", "aa" + letters, true},
    };
    for (const auto& [tag, path, refused] : paths)
        cases.push_back({"<" + std::string(tag) + " \"" + path + "\">\r\n</" + tag + ">", refused ? "2.0" : "",
                         path.substr(0, 40)});
    cases.push_back({"<Location \"/" + std::string(5000, 'a') + "\">\r\n</Location>", ""});
    // The section added to a loaded model, as an edit adds it.
    const auto judged = [&](std::size_t index, ApacheLine apache) {
        const std::string& lines = cases[index].line;
        const LoadedServer server;
        ConfigFile model;
        server.Load(model);
        auto opening = std::make_unique<Directive>();
        opening->SetDirectiveString(lines.substr(0, lines.find("\r\n")));
        opening->SetParentDirective(model.GetServerDirective());
        Directive* tag = opening.get();
        model.AddDirective(std::move(opening));
        auto closing = std::make_unique<Directive>();
        closing->SetDirectiveString(lines.substr(lines.find("\r\n") + 2));
        closing->SetParentDirective(tag);
        model.AddDirective(std::move(closing));
        return RefusalOfEdits(model, apache);
    };
    test::ExpectRuleAgreesWithOldApache(cases, judged);
}

// A line handed to the model's own functions is named and judged as Apache
// reads it, its name ending at any white space (a tab as a blank): what the
// gate takes is written so that Apache reads the same words, and each
// version's httpd -t takes the line handed; what it refuses, httpd -t
// refuses.
TEST(WriteGate, LinesHandedToTheModelAreNamedAsApacheReadsThem)
{
    const auto timeoutNo = [](const ConfigFile& model) { return NumberOf(model, "Timeout"); };
    const std::vector<std::pair<test::RefusalCase, std::function<void(ConfigFile& model)>>> handed = {
        {{"Listen\t99999", "both", "99999"},
         [](ConfigFile& model) { EXPECT_EQ(model.SaveAsNewDirective("Listen\t99999", "", ServerLevelNo), SaveNewDone); }},
        {{"Listen\t 8090", ""}, [](ConfigFile& model) { EXPECT_EQ(model.SaveAsNewDirective("Listen\t", "8090", ServerLevelNo), SaveNewDone); }},
        {{"Listen\t0", "both", "0"},
         [&](ConfigFile& model) { EXPECT_GT(model.AddDirectiveNextTo("Listen\t0", "", ServerLevelNo, timeoutNo(model), false), 0); }},
        {{"Timeout\t30 40", "both", "30 40"},
         [](ConfigFile& model) { EXPECT_EQ(model.UpdateDirective("Timeout\t30", "40", ServerLevelNo), UpdateDone); }},
        {{"\tKeepAlive On", ""}, [](ConfigFile& model) { EXPECT_EQ(model.UpdateDirective("\tKeepAlive", "On", ServerLevelNo), UpdateDone); }},
        {{"Timeout\t300\t5", "both", "300 5"},
         [](ConfigFile& model) { model.FindSubDirective("Timeout", ServerLevelNo)->SetDirectiveString("Timeout\t300\t5"); }},
    };
    std::vector<test::RefusalCase> cases;
    for (const auto& [line, edit] : handed)
        cases.push_back(line);
    test::ExpectRuleAgreesWithOldApache(cases, [&](std::size_t index, ApacheLine apache) {
        const LoadedServer server;
        ConfigFile model;
        server.Load(model);
        handed[index].second(model);
        const Result result = WriteThroughGate(model, apache);
        if (result.IsDone()) {
            std::vector<std::vector<std::string>> written;
            for (const std::string& line : ReadLogicalLines(server.home.Read(kWorkingCopy)))
                written.push_back(WordsRead(line));
            EXPECT_NE(std::find(written.begin(), written.end(), WordsRead(cases[index].line)), written.end())
                << server.home.Read(kWorkingCopy);
        }
        return result.Said();
    });
}

// The program's code writes a working copy only through the gate: the
// model's writers are its own and the gate's, and the one other way to them,
// the tests' own, is named by no source of the program but the model's
// declaration of it.
TEST(OneGate, NoProgramCodeWritesAroundTheGate)
{
    namespace fs = std::filesystem;
    const fs::path sources = fs::path(test::SourceDir()) / "src";
    ASSERT_TRUE(fs::is_directory(sources)) << sources;
    std::vector<std::string> naming;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (text.find("ModelWritesForTests") != std::string::npos)
            naming.push_back(fs::relative(entry.path(), sources).string());
    }
    EXPECT_EQ(naming, std::vector<std::string>{"model/ConfigFile.h"});
}

// The model answers how an edit or a write went and never says it: the
// Apply or the command that asked says it once. No source of the model
// shows a message box.
TEST(OneWayToSayAFailure, TheModelShowsNoMessageBox)
{
    namespace fs = std::filesystem;
    const fs::path model = fs::path(test::SourceDir()) / "src" / "model";
    ASSERT_TRUE(fs::is_directory(model)) << model;
    std::vector<std::string> showing;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(model)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (const char* call : {"ShowMessage(", "SetMessageHandler("})
            if (text.find(call) != std::string::npos)
                showing.push_back(fs::relative(entry.path(), model).string() + ": " + call);
    }
    EXPECT_EQ(showing, std::vector<std::string>{});
}

}  // namespace
}  // namespace corvale::write_gate_test
