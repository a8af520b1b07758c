#include "support/ApacheReads.h"
#include "support/MessageScript.h"
#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"
#include "support/TypedValueRows.h"

#include "common/ServerPaths.h"
#include "model/ConfigFile.h"
#include "platform/TextUtil.h"
#include "snapin/SectionCommands.h"
#include "snapin/SectionEditing.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>

namespace corvale::section_commands_test {
namespace {

namespace fs = std::filesystem;
using test::kSnapshot;
using test::kWorkingCopy;
using test::MessageScript;
using test::TempProgramFolder;

// Line numbers after the read are the positions below.
const std::string kServer = test::Crlf({
    "Listen 80",                                 // 1
    "ServerName www.example.com",                // 2
    "<VirtualHost 10.0.0.1:80>",                 // 3
    "ServerName shop.example.com",               // 4
    "#CORVALE_VHOST_DESCRIPTION Shop front",     // 5
    "<Directory \"/srv/shop\">",                 // 6
    "Options None",                              // 7
    "</Directory>",                              // 8
    "</VirtualHost>",                            // 9
    "<Directory \"/var/www\">",                  // 10
    "AllowOverride None",                        // 11
    "<Files \"secret.txt\">",                    // 12
    "Deny from all",                             // 13
    "</Files>",                                  // 14
    "</Directory>",                              // 15
    "<Files ~ \"\\.bak$\">",                     // 16
    "Deny from all",                             // 17
    "</Files>",                                  // 18
    "<IfModule mod_ssl.c>",                      // 19
    "Listen 443",                                // 20
    "</IfModule>",                               // 21
    "<Location /status>",                        // 22
    "SetHandler server-status",                  // 23
    "</Location>",                               // 24
});
constexpr std::int32_t kVirtualHost = 3;
constexpr std::int32_t kShopDirectory = 6;
constexpr std::int32_t kWwwDirectory = 10;
constexpr std::int32_t kSecretFiles = 12;
constexpr std::int32_t kBakFiles = 16;
constexpr std::int32_t kIfModule = 19;
constexpr std::int32_t kLocation = 22;

using test::LineView;
using test::LinesOf;

bool Holds(const std::vector<LineView>& lines, const LineView& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A server as the shell holds it after loading: the working copy read, the
// snapshot written.
struct Server {
    TempProgramFolder home;
    ConfigFile shell;

    explicit Server(const std::string& workingCopy = kServer)
    {
        test::LoadModel(home, shell, workingCopy);
        EXPECT_TRUE(test::Serialize(shell));
    }

    std::string WorkingCopy() const { return home.Read(kWorkingCopy); }
    std::string Snapshot() const { return home.Read(kSnapshot); }

    // What a property page sees: a model of its own loaded from the snapshot.
    std::vector<LineView> SnapshotLines() const
    {
        ConfigFile page;
        page.SetFileName(home.PathOf(kWorkingCopy));
        EXPECT_TRUE(page.DeSerialize());
        return LinesOf(page);
    }

    // The working copy read back on its own.
    std::vector<std::string> WorkingCopyTexts() const
    {
        ConfigFile reread;
        reread.SetFileName(home.PathOf(kWorkingCopy));
        EXPECT_TRUE(reread.ReadFile());
        std::vector<std::string> texts;
        for (const auto& [number, parent, text] : LinesOf(reread))
            texts.push_back(text);
        return texts;
    }

    // A property page applies a change: reload, edit, write both files.
    void PageApplies(const std::string& name, const std::string& value, std::int32_t scope)
    {
        ConfigFile page;
        page.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(page.DeSerialize());
        ASSERT_EQ(page.UpdateDirective(name, value, scope), UpdateDone);
        ASSERT_TRUE(test::WriteFile(page));
        ASSERT_TRUE(test::Serialize(page));
    }
};

// A prompt that answers once and records what it was shown.
struct ScriptedPrompt {
    NamePromptAnswer answer;
    std::vector<std::pair<std::string, std::string>> shown;

    NamePrompt Callback()
    {
        return [this](const std::string& caption, const std::string& label) {
            shown.emplace_back(caption, label);
            return answer;
        };
    }
};

// A command's result said as the tree says it, once; the result answered.
template <typename Answer>
Answer Said(const ConfigFile* model, Answer result)
{
    SayCommandResult(model, result);
    return result;
}

// How a command ended, for a table to name.
enum class Ending { Done, Declined, Refused, Failed };
Ending EndingOf(const Result& result)
{
    return result.IsDone() ? Ending::Done
           : result.IsDeclined() ? Ending::Declined
           : result.IsRefused() ? Ending::Refused
                                : Ending::Failed;
}

// --- New ------------------------------------------------------------------

TEST(NewSection, EachKindIsWrittenUnderItsParentAsItsTagReadsIt)
{
    struct Case {
        const char* what;
        NewSectionKind kind;
        std::int32_t selected;
        const char* typed;
        const char* caption;
        const char* label;
        const char* opening;
        const char* closing;
        const char* display;
    };
    const Case cases[] = {
        {"directory at the server level, quotes and outer blanks dropped, inner blank kept", NewSectionKind::Directory,
         ServerLevelNo, "  \"/srv/new site\"  ", "New Directory", "Directory Name:", "<Directory \"/srv/new site\">",
         "</Directory>", "/srv/new site"},
        {"files inside a directory, a quote inside the name dropped", NewSectionKind::Files, kWwwDirectory,
         "secret\"s.txt", "New File", "File Name:", "<Files \"secrets.txt\">", "</Files>", "secrets.txt"},
        {"location at the server level", NewSectionKind::Location, ServerLevelNo, "/server-info", "New Location",
         "Location Name:", "<Location \"/server-info\">", "</Location>", "/server-info"},
        {"module section inside a virtual host, its name bare", NewSectionKind::IfModule, kVirtualHost, "mod_rewrite.c",
         "New IfModule", "Module Name:", "<IfModule mod_rewrite.c>", "</IfModule>", "mod_rewrite.c"},
        {"directory inside a module section", NewSectionKind::Directory, kIfModule, "/srv/ssl", "New Directory",
         "Directory Name:", "<Directory \"/srv/ssl\">", "</Directory>", "/srv/ssl"},
        {"virtual host: trimmed, quotes as typed, always at the server level", NewSectionKind::VirtualHost, kWwwDirectory,
         "  \"10.0.0.9\" ", "New Virtual Host", "Virtual Host Name:", "<VirtualHost \"10.0.0.9\">", "</VirtualHost>",
         "\"10.0.0.9\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server server;
        MessageScript messages;
        ScriptedPrompt prompt{{true, c.typed}, {}};
        const ResultOf<AddedSection> outcome =
            Said(&server.shell, RunNewSection(&server.shell, c.kind, c.selected, prompt.Callback()));

        EXPECT_TRUE(outcome.IsDone()) << outcome.Said();
        EXPECT_EQ(outcome.Made().number, 25) << "the highest number plus one";
        EXPECT_EQ(outcome.Made().displayName, c.display);
        EXPECT_EQ(prompt.shown, (std::vector<std::pair<std::string, std::string>>{{c.caption, c.label}}));
        EXPECT_TRUE(messages.Asked().empty());

        const std::int32_t parent = c.kind == NewSectionKind::VirtualHost ? ServerLevelNo : c.selected;
        const std::vector<LineView> snapshot = server.SnapshotLines();
        EXPECT_TRUE(Holds(snapshot, {25, parent, c.opening}));
        EXPECT_TRUE(Holds(snapshot, {26, 25, c.closing}));
        EXPECT_EQ(snapshot, LinesOf(server.shell));
        // The working copy holds the same section, read back the same way.
        const std::string working = server.WorkingCopy();
        EXPECT_NE(working.find(std::string(c.opening) + "\r\n" + c.closing + "\r\n"), std::string::npos) << working;
        ConfigFile reread;
        reread.SetFileName(server.home.PathOf(kWorkingCopy));
        ASSERT_TRUE(reread.ReadFile());
        EXPECT_EQ(reread.GetDirectiveCount(), 26);
    }
}

// The model frames every section with a line of four blanks on each side
// and keeps the lines that stood after a section there.
TEST(NewSection, ServerLevelSectionIsWrittenAtTheEndOfTheServerLevel)
{
    Server server(test::Crlf({"Listen 80", "<Directory /a>", "</Directory>", "ServerName www.example.com"}));
    MessageScript messages;
    ScriptedPrompt prompt{{true, "/var/www"}, {}};
    ASSERT_TRUE(RunNewSection(&server.shell, NewSectionKind::Directory, ServerLevelNo, prompt.Callback()).IsDone());
    EXPECT_EQ(server.WorkingCopy(), "Listen 80\r\n    \r\n<Directory /a>\r\n</Directory>\r\n    \r\n"
                                    "ServerName www.example.com\r\n    \r\n<Directory \"/var/www\">\r\n</Directory>\r\n    \r\n");
}

TEST(NewSection, VirtualHostOffersTheListenItsPortLacks)
{
    struct Case {
        const char* address;
        std::deque<MsgResult> answers;
        std::vector<std::string> asked;  // the ports asked about, in order
        std::vector<std::string> added;  // the Listen lines added
    };
    const std::vector<Case> cases = {
        {"10.0.0.2:81", {MsgResult::Yes}, {"81"}, {"81"}},
        {"10.0.0.2:81", {MsgResult::No}, {"81"}, {}},
        {"10.0.0.2:80", {}, {}, {}},
        {"10.0.0.2", {}, {}, {}},
        // Listen 443 stands inside an IfModule section, not at the server level.
        {"*:443", {MsgResult::Yes}, {"443"}, {"443"}},
        // A question per new port of the list.
        {"1.2.3.4:81 5.6.7.8:82", {MsgResult::No, MsgResult::Yes}, {"81", "82"}, {"82"}},
        {"1.2.3.4:81 5.6.7.8:80 [::1]:81", {MsgResult::Yes}, {"81"}, {"81"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Server server;
        MessageScript messages(c.answers);
        ScriptedPrompt prompt{{true, c.address}, {}};
        const ResultOf<AddedSection> outcome = Said(
            &server.shell, RunNewSection(&server.shell, NewSectionKind::VirtualHost, ServerLevelNo, prompt.Callback()));
        ASSERT_TRUE(outcome.IsDone()) << outcome.Said();
        EXPECT_EQ(outcome.Made().displayName, c.address);

        ASSERT_EQ(messages.Asked().size(), c.asked.size());
        for (std::size_t i = 0; i < c.asked.size(); ++i) {
            const MessageRequest& asked = messages.Asked()[i];
            EXPECT_EQ(asked.text, "Server is not listening on the port " + c.asked[i] +
                                      " !\r\nDo you want to add this port ?");
            EXPECT_EQ(asked.title, "Corvale");
            EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
        }
        const std::vector<LineView> snapshot = server.SnapshotLines();
        EXPECT_TRUE(Holds(snapshot, {25, ServerLevelNo, std::string("<VirtualHost ") + c.address + ">"}));
        EXPECT_TRUE(Holds(snapshot, {26, 25, "</VirtualHost>"}));
        for (std::size_t i = 0; i < c.added.size(); ++i)
            EXPECT_TRUE(Holds(snapshot, {static_cast<std::int32_t>(27 + i), ServerLevelNo, "Listen " + c.added[i]}));
        EXPECT_EQ(snapshot.size(), 26u + c.added.size());
        EXPECT_EQ(snapshot, LinesOf(server.shell));
    }
}

TEST(NewSection, NothingIsWrittenWithoutANameOrAParent)
{
    struct Case {
        const char* what;
        NewSectionKind kind;
        std::int32_t selected;
        NamePromptAnswer answer;
        Ending ending;
        bool prompted;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {"blanks only", NewSectionKind::Directory, ServerLevelNo, {true, "   "}, Ending::Refused, true,
         "Directory name cannot be empty"},
        {"quotes and blanks only", NewSectionKind::Location, kWwwDirectory, {true, " \"\" \" "},
         Ending::Refused, true, "Location name cannot be empty"},
        {"files, blanks only", NewSectionKind::Files, kWwwDirectory, {true, " "}, Ending::Refused, true,
         "Filename cannot be empty"},
        {"module, quotes only", NewSectionKind::IfModule, ServerLevelNo, {true, "\"\""}, Ending::Refused,
         true, "Module name cannot be empty"},
        {"virtual host, blanks only", NewSectionKind::VirtualHost, ServerLevelNo, {true, "  "},
         Ending::Refused, true, "Virtual host name cannot be empty"},
        {"cancelled with a name", NewSectionKind::Directory, ServerLevelNo, {false, "/srv/x"},
         Ending::Declined, true, nullptr},
        {"cancelled empty", NewSectionKind::VirtualHost, ServerLevelNo, {false, ""}, Ending::Declined, true,
         nullptr},
        {"a server node is selected", NewSectionKind::Directory, -2, {true, "/srv/x"}, Ending::Declined, false,
         nullptr},
        {"the parent section is gone", NewSectionKind::Files, 99, {true, "x.txt"}, Ending::Declined, true,
         nullptr},
        {"number 0 names no section", NewSectionKind::Location, 0, {true, "/x"},
         Ending::Declined, true, nullptr},
        {"a line break in the name", NewSectionKind::Directory, ServerLevelNo, {true, "/srv/x\nListen 8080"},
         Ending::Refused, true,
         "The name holds a line feed: no control character but the tab can be written into the configuration file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server server;
        const std::string working = server.WorkingCopy();
        const std::string snapshot = server.Snapshot();
        MessageScript messages;
        ScriptedPrompt prompt{c.answer, {}};
        const Result outcome = Said(&server.shell, RunNewSection(&server.shell, c.kind, c.selected, prompt.Callback()));
        EXPECT_EQ(EndingOf(outcome), c.ending);
        EXPECT_EQ(prompt.shown.size(), c.prompted ? 1u : 0u);
        if (c.message) {
            ASSERT_EQ(messages.Asked().size(), 1u);
            EXPECT_EQ(messages.Asked()[0].text, c.message);
            EXPECT_EQ(messages.Asked()[0].title, "Corvale");
        } else {
            EXPECT_TRUE(messages.Asked().empty());
        }
        EXPECT_EQ(server.WorkingCopy(), working);
        EXPECT_EQ(server.Snapshot(), snapshot);
    }
}

// A Listen line the model does not take (it holds as many lines as it can,
// the new section's two among them) fails New Virtual Host as any failed
// step does: nothing is written, the model is back to what the files hold,
// and one message says so, naming the server.
TEST(NewSection, AListenLineTheModelDoesNotTakeFailsTheCommand)
{
    std::vector<std::string> lines = {"Listen 80"};
    while (lines.size() < static_cast<std::size_t>(kMaxModelLines - 2))
        lines.push_back("# " + std::to_string(lines.size()));
    Server server(test::CrlfLines(lines));
    const std::string working = server.WorkingCopy();
    const std::string snapshot = server.Snapshot();
    MessageScript messages({MsgResult::Yes});
    ScriptedPrompt prompt{{true, "10.0.0.2:81"}, {}};

    const Result result =
        Said(&server.shell, RunNewSection(&server.shell, NewSectionKind::VirtualHost, ServerLevelNo, prompt.Callback()));
    EXPECT_TRUE(result.IsFailed()) << result.Said();
    ASSERT_EQ(messages.Asked().size(), 2u);
    EXPECT_EQ(messages.Asked()[0].text, "Server is not listening on the port 81 !\r\nDo you want to add this port ?");
    EXPECT_EQ(messages.Asked()[1].text, "A Listen line could not be written (server \"" +
                                            ServerNameFromConfigPath(server.shell.FileName()) + "\").");
    // Compared whole, not shown: the files are long.
    EXPECT_TRUE(server.WorkingCopy() == working);
    EXPECT_TRUE(server.Snapshot() == snapshot);
    EXPECT_EQ(server.shell.FindDirective(kMaxModelLines - 1), nullptr);
    EXPECT_EQ(server.shell.GetDirectiveCount(), kMaxModelLines - 2);
}

// A name typed with a control character other than the tab is refused in
// one message naming the character, and nothing is written; the tab, which
// Apache reads as a blank, is taken and written as typed. New and both
// renames alike.
TEST(SectionNames, AControlCharacterButTheTabIsRefusedNamingIt)
{
    struct Character {
        char c;
        const char* named;  // nullptr: taken
    };
    const Character characters[] = {
        {'\v', "a vertical tab"},
        {'\f', "a form feed"},
        {'\r', "a carriage return"},
        {'\x1b', "the control character 0x1B"},
        {'\t', nullptr},
    };
    struct Command {
        const char* what;
        Result (*run)(ConfigFile&, const std::string& typed);
        // What is typed before the character and after it.
        const char* before;
        const char* after;
    };
    const Command commands[] = {
        {"new directory",
         [](ConfigFile& m, const std::string& typed) -> Result {
             ScriptedPrompt prompt{{true, typed}, {}};
             return RunNewSection(&m, NewSectionKind::Directory, kWwwDirectory, prompt.Callback());
         },
         "/srv/a", "b"},
        {"new virtual host",
         [](ConfigFile& m, const std::string& typed) -> Result {
             ScriptedPrompt prompt{{true, typed}, {}};
             return RunNewSection(&m, NewSectionKind::VirtualHost, ServerLevelNo, prompt.Callback());
         },
         "10.0.0.8:80", "10.0.0.9:80"},
        {"rename directory node",
         [](ConfigFile& m, const std::string& typed) -> Result { return RenameSectionNode(&m, kWwwDirectory, typed); },
         "/srv/a", "b"},
        {"rename files item",
         [](ConfigFile& m, const std::string& typed) -> Result { return RenameFilesItem(&m, kSecretFiles, typed); },
         "a", "b.txt"},
    };
    for (const Command& command : commands) {
        for (const Character& character : characters) {
            const std::string typed = command.before + std::string(1, character.c) + command.after;
            SCOPED_TRACE(std::string(command.what) + ", " + (character.named ? character.named : "a tab"));
            Server server;
            const std::string working = server.WorkingCopy();
            const std::string snapshot = server.Snapshot();
            MessageScript messages;
            const Result result = Said(&server.shell, command.run(server.shell, typed));
            if (!character.named) {
                EXPECT_TRUE(result.IsDone()) << result.Said();
                EXPECT_TRUE(messages.Asked().empty());
                EXPECT_NE(server.WorkingCopy().find(typed), std::string::npos) << server.WorkingCopy();
                continue;
            }
            EXPECT_TRUE(result.IsRefused());
            ASSERT_EQ(messages.Asked().size(), 1u);
            EXPECT_EQ(messages.Asked()[0].text, "The name holds " + std::string(character.named) +
                                                    ": no control character but the tab can be written into the "
                                                    "configuration file");
            EXPECT_EQ(messages.Asked()[0].icon, MsgIcon::Warning);
            EXPECT_EQ(server.WorkingCopy(), working);
            EXPECT_EQ(server.Snapshot(), snapshot);
            EXPECT_EQ(LinesOf(server.shell), server.SnapshotLines());
        }
    }
}

// --- The reload that starts every command ---------------------------------

// A snapshot the shell cannot reload: whatever the command, neither file
// changes, the user is not asked for a name, and the failure is said once,
// naming the server.
TEST(SectionCommands, FailedReloadWritesNothing)
{
    struct Command {
        const char* what;
        Result (*run)(ConfigFile&, ScriptedPrompt&);
        bool asks;  // "Are you sure ..." before the reload
    };
    const Command commands[] = {
        {"new directory",
         [](ConfigFile& m, ScriptedPrompt& p) -> Result {
             return RunNewSection(&m, NewSectionKind::Directory, ServerLevelNo, p.Callback());
         },
         false},
        {"new virtual host",
         [](ConfigFile& m, ScriptedPrompt& p) -> Result {
             return RunNewSection(&m, NewSectionKind::VirtualHost, ServerLevelNo, p.Callback());
         },
         false},
        {"rename directory node",
         [](ConfigFile& m, ScriptedPrompt&) -> Result { return RenameSectionNode(&m, kWwwDirectory, "/srv/y"); },
         false},
        {"rename files item",
         [](ConfigFile& m, ScriptedPrompt&) -> Result { return RenameFilesItem(&m, kSecretFiles, "y.txt"); }, false},
        {"delete section node", [](ConfigFile& m, ScriptedPrompt&) { return DeleteSection(&m, kWwwDirectory, false); },
         true},
        {"delete files item", [](ConfigFile& m, ScriptedPrompt&) { return DeleteSection(&m, kBakFiles, true); }, true},
    };
    for (const auto& breakage : test::SnapshotDamages()) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(breakage.what) + ", " + command.what);
            Server server;
            breakage.apply(server.home.PathOf(kSnapshot));
            const std::string working = server.WorkingCopy();
            const bool hadSnapshot = fs::is_regular_file(server.home.PathOf(kSnapshot));
            const std::string snapshot = server.Snapshot();
            MessageScript messages({MsgResult::Yes});
            ScriptedPrompt prompt{{true, "10.0.0.5:8080"}, {}};

            EXPECT_TRUE(Said(&server.shell, command.run(server.shell, prompt)).IsFailed());
            EXPECT_TRUE(prompt.shown.empty());
            EXPECT_EQ(server.WorkingCopy(), working);
            EXPECT_EQ(fs::is_regular_file(server.home.PathOf(kSnapshot)), hadSnapshot);
            EXPECT_EQ(server.Snapshot(), snapshot);
            ASSERT_EQ(messages.Asked().size(), command.asks ? 2u : 1u);
            EXPECT_EQ(messages.Asked().back().text,
                      "The saved state of the server could not be read back: nothing was changed (server \"" +
                          ServerNameFromConfigPath(server.shell.FileName()) + "\").");
            EXPECT_EQ(messages.Asked().back().icon, MsgIcon::Error);
        }
    }
}

TEST(SectionCommands, NoCurrentModelDoesNothing)
{
    MessageScript messages({MsgResult::Yes});
    ScriptedPrompt prompt{{true, "/srv/x"}, {}};
    EXPECT_TRUE(RunNewSection(nullptr, NewSectionKind::Files, ServerLevelNo, prompt.Callback()).IsDeclined());
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(RenameSectionNode(nullptr, 1, "x").IsDeclined());
    EXPECT_TRUE(RenameFilesItem(nullptr, 1, "x").IsDeclined());
    EXPECT_TRUE(DeleteSection(nullptr, 1, false).IsDeclined());
}

// The four commands that write, each with a line of the working copy that
// shows it ran (present, or gone).
struct Command {
    const char* what;
    bool (*run)(ConfigFile&);
    const char* shows;
    bool present;
};

const Command kCommands[] = {
    {"new location",
     [](ConfigFile& m) {
         ScriptedPrompt prompt{{true, "/new"}, {}};
         return RunNewSection(&m, NewSectionKind::Location, ServerLevelNo, prompt.Callback()).IsDone();
     },
     "<Location \"/new\">", true},
    {"rename directory node", [](ConfigFile& m) { return RenameSectionNode(&m, kWwwDirectory, "/srv/y").IsDone(); },
     "<Directory \"/srv/y\">", true},
    {"rename files item", [](ConfigFile& m) { return RenameFilesItem(&m, kSecretFiles, "y.txt").IsDone(); },
     "<Files y.txt>", true},
    {"delete location", [](ConfigFile& m) { return DeleteSection(&m, kLocation, false).IsDone(); },
     "<Location /status>", false},
};

bool HoldsText(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The shell's model in memory lags behind the snapshot after a page applied
// without a notification; each command starts from the snapshot and keeps it.
TEST(SectionCommands, EveryCommandKeepsWhatAPageApplied)
{
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.what);
        Server server;
        server.PageApplies("ServerAdmin", "admin@example.com", ServerLevelNo);
        MessageScript messages({MsgResult::Yes});
        ASSERT_TRUE(command.run(server.shell));
        const auto texts = server.WorkingCopyTexts();
        EXPECT_TRUE(HoldsText(texts, "ServerAdmin admin@example.com"));
        EXPECT_EQ(HoldsText(texts, command.shows), command.present);
        EXPECT_EQ(server.SnapshotLines(), LinesOf(server.shell));
    }
}

// The working copy edited outside Corvale since the snapshot: each command
// works on what the file holds then, on the section the node stands for
// although lines came in above it.
TEST(SectionCommands, EveryCommandKeepsAnEditMadeOutsideCorvale)
{
    std::string outside = "Timeout 301\r\n" + kServer;
    outside.replace(outside.find("www.example.com"), 15, "www.example.org");
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.what);
        Server server;
        server.home.Write(kWorkingCopy, outside);
        MessageScript messages({MsgResult::Yes});
        ASSERT_TRUE(command.run(server.shell));
        const auto texts = server.WorkingCopyTexts();
        EXPECT_TRUE(HoldsText(texts, "Timeout 301"));
        EXPECT_TRUE(HoldsText(texts, "ServerName www.example.org"));
        EXPECT_EQ(HoldsText(texts, command.shows), command.present);
        EXPECT_EQ(server.SnapshotLines(), LinesOf(server.shell));
    }
}

// --- Rename ---------------------------------------------------------------

TEST(RenameSection, NodesAndFilesItemsGetTheirNewName)
{
    struct Case {
        const char* what;
        bool filesItem;
        std::int32_t number;
        const char* typed;
        const char* label;    // nullptr: nothing changes
        const char* opening;  // the tag afterwards
        // Refused as every field refuses a misquoted text, saying so in the
        // words for a name that must be given.
        bool misquoted = false;
        // Refused for the control character the message names.
        const char* control = nullptr;
    };
    const Case cases[] = {
        {"directory: quotes dropped, trimmed, quoted once", false, kWwwDirectory, " \"/srv/new www\" ",
         "/srv/new www", "<Directory \"/srv/new www\">"},
        {"nested directory", false, kShopDirectory, "/srv/shop2", "/srv/shop2", "<Directory \"/srv/shop2\">"},
        {"location", false, kLocation, "/state", "/state", "<Location \"/state\">"},
        {"module section: bare", false, kIfModule, "mod_tls.c", "mod_tls.c", "<IfModule mod_tls.c>"},
        // In quotes a last backslash would escape the closing quote: such a
        // name goes bare, or, holding a blank, is refused with a message.
        {"directory ending in a backslash", false, kWwwDirectory, "C:\\web\\", "C:\\web\\",
         "<Directory C:\\web\\\\>"},
        {"directory with a blank ending in a backslash", false, kWwwDirectory, "C:\\my web\\", nullptr, nullptr},
        {"directory to blanks and quotes only", false, kWwwDirectory, " \" \" ", nullptr, nullptr},
        {"directory to a line break", false, kWwwDirectory, "/a\r\n</Directory>", nullptr, nullptr, false,
         "a carriage return"},
        {"a virtual host keeps its address", false, kVirtualHost, "10.0.0.7:80", nullptr, nullptr},
        {"a files section is no node", false, kSecretFiles, "x.txt", nullptr, nullptr},
        {"no such line", false, 99, "x", nullptr, nullptr},
        {"files \"~\": the expression changes, the \"~\" stays", true, kBakFiles, "\\.old$", "\\.old$",
         "<Files ~ \\.old$>"},
        {"files: a blank gets quotes", true, kSecretFiles, "my file.txt", "my file.txt", "<Files \"my file.txt\">"},
        {"files: no blank, no quotes", true, kSecretFiles, "plain.txt", "plain.txt", "<Files plain.txt>"},
        {"files: typed in single quotes", true, kSecretFiles, "'my file.txt'", "'my file.txt'",
         "<Files 'my file.txt'>"},
        {"files: a backslash at the end", true, kSecretFiles, "C:\\x\\", "C:\\x\\", "<Files C:\\x\\\\>"},
        {"files: a blank and a backslash at the end", true, kSecretFiles, "C:\\my x\\", nullptr, nullptr},
        {"files: typed in double quotes", true, kSecretFiles, "\"my file.txt\"", "\"my file.txt\"",
         "<Files \"my file.txt\">"},
        {"files: a quote left open", true, kSecretFiles, "\"my file.txt", nullptr, nullptr, true},
        {"files: quotes around nothing", true, kSecretFiles, "\"\"", nullptr, nullptr, true},
        {"files: quotes around a blank", true, kSecretFiles, "\" \"", nullptr, nullptr, true},
        {"files: blanks only", true, kSecretFiles, "   ", nullptr, nullptr},
        {"files: empty", true, kSecretFiles, "", nullptr, nullptr},
        {"files: a directory is no files item", true, kWwwDirectory, "x", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server server;
        const std::string working = server.WorkingCopy();
        const std::string snapshot = server.Snapshot();
        MessageScript messages;
        const ResultOf<std::string> label =
            Said(&server.shell, c.filesItem ? RenameFilesItem(&server.shell, c.number, c.typed)
                                            : RenameSectionNode(&server.shell, c.number, c.typed));
        const bool unwritable = std::string(c.typed).ends_with('\\') && !c.label;
        ASSERT_EQ(messages.Asked().size(), unwritable || c.misquoted || c.control ? 1u : 0u);
        if (c.control) {
            EXPECT_NE(messages.Asked()[0].text.find(c.control), std::string::npos) << messages.Asked()[0].text;
        }
        if (unwritable) {
            EXPECT_NE(messages.Asked()[0].text.find("cannot be written as typed"), std::string::npos);
        }
        if (c.misquoted) {
            EXPECT_EQ(messages.Asked()[0].text, MisquotedValue(c.typed).InAnEntry());
        }
        if (!c.label) {
            EXPECT_FALSE(label.IsDone());
            EXPECT_EQ(server.WorkingCopy(), working);
            EXPECT_EQ(server.Snapshot(), snapshot);
            continue;
        }
        ASSERT_TRUE(label.IsDone()) << label.Said();
        EXPECT_EQ(label.Made(), c.label);
        // The tag changed in the working copy and the snapshot alike; its
        // closing line and contents did not.
        const std::vector<LineView> lines = server.SnapshotLines();
        EXPECT_EQ(lines, LinesOf(server.shell));
        const auto renamed = std::find_if(lines.begin(), lines.end(),
                                          [&](const LineView& line) { return std::get<0>(line) == c.number; });
        ASSERT_NE(renamed, lines.end());
        EXPECT_EQ(std::get<2>(*renamed), c.opening);
        EXPECT_EQ(lines.size(), 24u);
        const auto texts = server.WorkingCopyTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.opening), texts.end());
        EXPECT_EQ(texts.size(), 24u);
    }
}

// A section of ~ with no expression after it yet (which 1.3 refuses, and 2.0
// reads as one every path matches) is known by its ~; a rename gives it
// the expression, the ~ kept.
TEST(RenameSection, ATildeWithoutAnExpressionGetsOne)
{
    Server server(test::Crlf({"<Directory ~>", "</Directory>", "<Files '~'>", "</Files>"}));
    MessageScript messages;
    EXPECT_EQ(RenameSectionNode(&server.shell, 1, "^/srv/z").Made(), "^/srv/z");
    EXPECT_EQ(RenameFilesItem(&server.shell, 3, "\\.z$").Made(), "\\.z$");
    EXPECT_TRUE(messages.Asked().empty());
    EXPECT_EQ(server.WorkingCopyTexts(),
              (std::vector<std::string>{"<Directory ~ \"^/srv/z\">", "</Directory>", "<Files '~' \\.z$>", "</Files>"}));
}

// A name typed for a new or renamed section is written so that Apache 1.3
// and 2.0 read the section's name as typed (quotes dropped, as the commands
// clean names): the tag's parameter, between its name and its ">", is asked
// of the real servers. One they cannot read as typed is refused, says why
// and changes nothing.
TEST(SectionNames, ApacheReadsANewOrRenamedNameAsTyped)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::vector<test::WrittenValue> written;
    for (const std::string& typed : test::TypedValueRows()) {
        const std::string name = CleanSectionName(typed);
        if (name.empty())
            continue;
        for (const bool rename : {false, true}) {
            SCOPED_TRACE((rename ? "rename [" : "new [") + typed + "]");
            Server server;
            const std::string before = server.WorkingCopy();
            MessageScript messages;
            ScriptedPrompt prompt;
            prompt.answer = {true, typed};
            const Result result =
                Said(&server.shell, rename ? Result(RenameSectionNode(&server.shell, kWwwDirectory, typed))
                                           : Result(RunNewSection(&server.shell, NewSectionKind::Directory,
                                                                  ServerLevelNo, prompt.Callback())));
            const bool done = result.IsDone();
            const bool refused = test::UnwritableAsTyped(name);
            EXPECT_EQ(done, !refused);
            if (refused) {
                ASSERT_EQ(messages.Asked().size(), 1u);
                EXPECT_EQ(messages.Asked()[0].text, UnwritableValue(name).what());
                EXPECT_EQ(server.WorkingCopy(), before);
                continue;
            }
            EXPECT_TRUE(messages.Asked().empty());
            // The tag written: the one opening tag the file did not hold.
            std::string tag;
            for (const std::string& text : server.WorkingCopyTexts())
                if (text.starts_with("<Directory ") && before.find(text + "\r\n") == std::string::npos)
                    tag = text;
            ASSERT_FALSE(tag.empty()) << server.WorkingCopy();
            written.push_back({typed, tag.substr(11, tag.size() - 12), name});
        }
    }
    test::ExpectOldApacheReads(written);
}

// --- What each version's server reads ---------------------------------------

// A value typed into a tree command, the lines the command writes for it as
// they stand in the file, and which version's Apache refuses them.
struct TreeValue {
    std::string typed;
    std::string written;
    // "", "1.3", "2.0" or "both".
    const char* refusedBy = "";
    // What the refusal names.
    std::string named = {};
    // Read otherwise than typed where Apache takes it: Corvale refuses it on
    // both versions, in words of its own.
    bool misread = false;
    // Read otherwise than typed by this version ("1.3", "2.0" or "both"),
    // which takes the line: refused there, in a message naming the version.
    std::string misreadBy = {};
};

// A server each shared build takes as it stands, with a section of each
// kind the tree shows.
std::string ApacheServer(const std::string& version, const std::string& folder)
{
    return test::OldApacheBaseLines(version, folder) + test::Crlf({
                                                           "Listen 8080",
                                                           "<Directory \"/srv/www\">",
                                                           "Options None",
                                                           "</Directory>",
                                                           "<Files ~ \"\\.x$\">",
                                                           "Options None",
                                                           "</Files>",
                                                           "<Files \"~\" \"^old$\">",
                                                           "Options None",
                                                           "</Files>",
                                                           "<Files \"old.txt\">",
                                                           "Options None",
                                                           "</Files>",
                                                           "<Directory ~ \"^/srv/old\">",
                                                           "Options None",
                                                           "</Directory>",
                                                           "<Location /status>",
                                                           "Options None",
                                                           "</Location>",
                                                           "<IfModule mod_x.c>",
                                                           "Options None",
                                                           "</IfModule>",
                                                           "<VirtualHost 127.0.0.1:8081>",
                                                           "ServerName shop.example.com",
                                                           "</VirtualHost>",
                                                       });
}

// The number of the server's live line that begins with `start`.
std::int32_t NumberOfLine(const ConfigFile& model, const std::string& start)
{
    for (const auto& [number, parent, text] : LinesOf(model))
        if (text.starts_with(start))
            return number;
    return 0;
}

// Runs a tree command with each value on a server declared 1.3 and on one
// declared 2.0 (`run` answers whether it wrote), answering each question
// from `answers`. A value taken is written, and that version's httpd -t
// takes the file; a value refused changes neither file nor the model, is
// said in one message naming the word and the version, with no question
// before it, and httpd -t refuses the lines the command would have
// written, or, where the version reads them otherwise, takes them and
// shows no virtual host at the address typed.
void ExpectTreeCommandAgreesWithApache(const std::vector<TreeValue>& rows,
                                       const std::function<bool(ConfigFile& shell, const TreeValue& row)>& run,
                                       const std::deque<MsgResult>& answers = {})
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    for (const std::string& version : test::kOldApacheVersions) {
        const ApacheLine apache = LineOfVersion(version);
        for (const TreeValue& row : rows) {
            SCOPED_TRACE("Apache " + version + ": [" + row.typed + "]");
            TempProgramFolder home;
            home.Write("Corvale.ini", "[Srv]\r\nAPACHE_VERSION=" + version + "\r\n");
            ConfigFile shell;
            test::LoadModel(home, shell, ApacheServer(version, home.Path()));
            ASSERT_TRUE(test::Serialize(shell));
            ASSERT_TRUE(test::CheckWithOldApache(version, home.PathOf(kWorkingCopy)).syntaxOk);
            const std::string working = home.Read(kWorkingCopy);
            const std::string snapshot = home.Read(kSnapshot);
            MessageScript messages(answers, MsgResult::No);
            const bool wrote = run(shell, row);
            const bool refusedByApache = std::string(row.refusedBy) == "both" || row.refusedBy == version;
            const bool misread = row.misreadBy == "both" || row.misreadBy == version;
            const bool refused = row.misread || misread || refusedByApache;
            EXPECT_EQ(wrote, !refused);
            if (!refused) {
                EXPECT_NE(home.Read(kWorkingCopy).find(row.written + "\r\n"), std::string::npos)
                    << home.Read(kWorkingCopy);
                const test::ApacheCheck check = test::CheckWithOldApache(version, home.PathOf(kWorkingCopy));
                EXPECT_TRUE(check.syntaxOk) << check.output;
                continue;
            }
            EXPECT_EQ(home.Read(kWorkingCopy), working);
            EXPECT_EQ(home.Read(kSnapshot), snapshot);
            ConfigFile again;
            test::LoadFromSnapshot(home, again);
            EXPECT_EQ(LinesOf(shell), LinesOf(again));
            ASSERT_EQ(messages.Asked().size(), 1u) << (messages.Asked().empty() ? "" : messages.Asked()[0].text);
            const std::string& said = messages.Asked().back().text;
            EXPECT_NE(said.find(row.named), std::string::npos) << said;
            EXPECT_NE(said.find(ApacheName(apache)), std::string::npos) << said;
            if (row.misread)
                continue;
            // A section's opening tag closed, so that Apache judges the tag.
            const std::string closing =
                row.written.starts_with("<") ? "</" + row.written.substr(1, row.written.find_first_of(" >") - 1) + ">\r\n"
                                             : std::string();
            home.Write("probe.conf", working + row.written + "\r\n" + closing);
            const test::ApacheCheck probe = test::CheckWithOldApache(version, home.PathOf("probe.conf"));
            EXPECT_EQ(probe.syntaxOk, !refusedByApache) << row.written << ": " << probe.output;
            if (refusedByApache)
                continue;
            EXPECT_NE(said.find("otherwise"), std::string::npos) << said;
            const std::string hosts = test::OldApacheVirtualHosts(version, home.PathOf("probe.conf"));
            EXPECT_EQ(("\n" + hosts).find("\n" + row.named + " "), std::string::npos) << hosts;
        }
    }
}

TEST(TreeCommandsOnApache, NewVirtualHost)
{
    const std::vector<TreeValue> rows = {
        {"10.12.0.1:8081", "<VirtualHost 10.12.0.1:8081>"},
        {"*:8082", "<VirtualHost *:8082>"},
        {" \"10.0.0.9\" ", "<VirtualHost \"10.0.0.9\">"},
        {":*", "<VirtualHost :*>", "2.0", ":*"},
        {":80", "<VirtualHost :80>", "2.0", ":80"},
        {"[zz]:80", "<VirtualHost [zz]:80>", "2.0", "[zz]:80"},
        {"10.12.0.1:65536", "<VirtualHost 10.12.0.1:65536>", "2.0", "10.12.0.1:65536", false, "1.3"},
        {"[fe80::1%lo]:80", "<VirtualHost [fe80::1%lo]:80>", "both", "[fe80::1%lo]:80"},
        {"10.12.0.11:80 :*", "<VirtualHost 10.12.0.11:80 :*>", "2.0", ":*"},
        {"8080", "<VirtualHost 8080>", "2.0", "8080"},
        {"[::1]:80", "<VirtualHost [::1]:80>", "1.3", "[::1]:80"},
        {"10.12.0.1:0", "<VirtualHost 10.12.0.1:0>", "both", "10.12.0.1:0"},
        {"*:0", "<VirtualHost *:0>", "both", "*:0"},
        // 2.0 reads the host ":" with the port 1, and leaves the virtual
        // host out; 1.3 refuses it.
        {"::1", "<VirtualHost ::1>", "1.3", "::1", false, "2.0"},
        {"10.12.0.1:4294967376", "<VirtualHost 10.12.0.1:4294967376>", "", "10.12.0.1:4294967376", false, "both"},
        {"10.12.0.1:65616", "<VirtualHost 10.12.0.1:65616>", "2.0", "10.12.0.1:65616", false, "1.3"},
        // 1.3 reads the port 8; 2.0 looks the whole up as a name, and leaves
        // the virtual host out.
        {"10.12.0.1:8x", "<VirtualHost 10.12.0.1:8x>", "", "10.12.0.1:8x", false, "both"},
    };
    // Every offer of a Listen line answered No: the tag alone is judged.
    ExpectTreeCommandAgreesWithApache(rows, [](ConfigFile& shell, const TreeValue& row) {
        ScriptedPrompt prompt{{true, row.typed}, {}};
        return Said(&shell, RunNewSection(&shell, NewSectionKind::VirtualHost, ServerLevelNo, prompt.Callback()))
            .IsDone();
    });
}

TEST(TreeCommandsOnApache, ListenOfferAnsweredYes)
{
    const std::vector<TreeValue> rows = {
        {"10.12.0.1:8083", "Listen 8083"},
        {"10.12.0.1:8084 10.12.0.2:8085", "Listen 8085"},
        // 1.3 reads the address's port as any port, and refuses the Listen
        // line for it; 2.0 refuses the address. Neither is asked about.
        {"10.12.0.1:65536", "Listen 65536", "both", "65536"},
        // An address read otherwise is said with no question about its port
        // before it.
        {"::1", "<VirtualHost ::1>", "1.3", "::1", false, "2.0"},
    };
    ExpectTreeCommandAgreesWithApache(
        rows,
        [](ConfigFile& shell, const TreeValue& row) {
            ScriptedPrompt prompt{{true, row.typed}, {}};
            return Said(&shell,
                        RunNewSection(&shell, NewSectionKind::VirtualHost, ServerLevelNo, prompt.Callback()))
                .IsDone();
        },
        {MsgResult::Yes, MsgResult::Yes});
}

// New Directory, File and Location: the name in quotes, which those tags
// read; ~ alone would be read as the sign of a regular expression. 2.0
// makes a Directory's or a Files section's path absolute in room for 4,092
// bytes, a relative Directory path after the folder it runs in (/ for a
// server in the background, and for httpd -t here).
TEST(TreeCommandsOnApache, NewPathSection)
{
    const std::string letters(4091, 'a');
    const auto path = [](NewSectionKind kind, const std::string& name, bool refused) {
        const std::string tag = kind == NewSectionKind::Files ? "Files" : "Directory";
        return std::pair{kind, TreeValue{name, "<" + tag + " \"" + name + "\">", refused ? "2.0" : "", name.substr(0, 40)}};
    };
    const std::vector<std::pair<NewSectionKind, TreeValue>> rows = {
        path(NewSectionKind::Directory, "/" + letters, false),
        path(NewSectionKind::Directory, "/a" + letters, true),
        path(NewSectionKind::Directory, letters, false),
        path(NewSectionKind::Directory, "a" + letters, true),
        path(NewSectionKind::Files, "a" + letters, false),
        path(NewSectionKind::Files, "aa" + letters, true),
        {NewSectionKind::Location, {"/" + letters + "a", "<Location \"/" + letters + "a\">"}},
        {NewSectionKind::Directory, {"/srv/new site", "<Directory \"/srv/new site\">"}},
        {NewSectionKind::Directory, {"C:\\web\\", "<Directory C:\\web\\\\>"}},
        {NewSectionKind::Directory, {"~foo", "<Directory \"~foo\">"}},
        {NewSectionKind::Directory, {"~", "<Directory \"~\">", "1.3", "~ cannot be written", true}},
        {NewSectionKind::Location, {"/new status", "<Location \"/new status\">"}},
        {NewSectionKind::Location, {"~", "<Location \"~\">", "1.3", "~ cannot be written", true}},
        {NewSectionKind::Files, {"*.txt", "<Files \"*.txt\">"}},
        {NewSectionKind::Files, {"\"~\"", "<Files \"~\">", "1.3", "~ cannot be written", true}},
    };
    std::vector<TreeValue> values;
    for (const auto& [kind, value] : rows)
        values.push_back(value);
    ExpectTreeCommandAgreesWithApache(values, [&](ConfigFile& shell, const TreeValue& row) {
        const std::size_t at = static_cast<std::size_t>(&row - values.data());
        ScriptedPrompt prompt{{true, row.typed}, {}};
        // A file section goes into the server's directory; the others at the
        // server level, the one place a Directory or Location is taken.
        const NewSectionKind kind = rows[at].first;
        const std::int32_t parent =
            kind == NewSectionKind::Files ? NumberOfLine(shell, "<Directory \"/srv/www\">") : ServerLevelNo;
        return Said(&shell, RunNewSection(&shell, kind, parent, prompt.Callback())).IsDone();
    });
}

// New IfModule: the name bare, as the tag reads it; a blank or a quote in it
// parts it into two words, which the tag refuses.
TEST(TreeCommandsOnApache, NewIfModule)
{
    const std::vector<TreeValue> rows = {
        {"mod_x12.c", "<IfModule mod_x12.c>"},
        {"\"mod_x12.c\"", "<IfModule mod_x12.c>"},
        {"!mod_x12.c", "<IfModule !mod_x12.c>"},
        {"mod x.c", "<IfModule mod x.c>", "both", "mod x.c"},
        {"'mod_x.c'", "<IfModule 'mod_x.c'>", "both", "mod_x.c"},
    };
    ExpectTreeCommandAgreesWithApache(rows, [](ConfigFile& shell, const TreeValue& row) {
        ScriptedPrompt prompt{{true, row.typed}, {}};
        return Said(&shell, RunNewSection(&shell, NewSectionKind::IfModule, ServerLevelNo, prompt.Callback()))
            .IsDone();
    });
}

// A rename (`rename`) of the section whose tag begins with each row's text,
// to the row's value, as ExpectTreeCommandAgreesWithApache runs it.
void ExpectRenameAgreesWithApache(
    const std::vector<std::pair<std::string, TreeValue>>& rows,
    const std::function<ResultOf<std::string>(ConfigFile*, std::int32_t, const std::string&)>& rename)
{
    std::vector<TreeValue> values;
    for (const auto& [tag, value] : rows)
        values.push_back(value);
    ExpectTreeCommandAgreesWithApache(values, [&](ConfigFile& shell, const TreeValue& row) {
        const std::size_t at = static_cast<std::size_t>(&row - values.data());
        return Said(&shell, rename(&shell, NumberOfLine(shell, rows[at].first), row.typed)).IsDone();
    });
}

// Rename of a Directory, Location or IfModule node: of a section of ~ and
// an expression, its expression.
TEST(TreeCommandsOnApache, RenameNode)
{
    const std::vector<std::pair<std::string, TreeValue>> rows = {
        {"<Directory", {"/srv/y", "<Directory \"/srv/y\">"}},
        {"<Directory", {"~", "<Directory \"~\">", "1.3", "~ cannot be written", true}},
        {"<Directory ~", {"^/srv/new", "<Directory ~ \"^/srv/new\">"}},
        {"<Directory ~", {"(", "<Directory ~ \"(\">", "both", "\"(\""}},
        {"<Directory ~", {"~", "<Directory ~ \"~\">"}},
        {"<Location", {"/st atus", "<Location \"/st atus\">"}},
        {"<IfModule", {"mod_x12.c", "<IfModule mod_x12.c>"}},
        {"<IfModule", {"!mod_x12.c", "<IfModule !mod_x12.c>"}},
        {"<IfModule", {"mod x.c", "<IfModule mod x.c>", "both", "mod x.c"}},
    };
    ExpectRenameAgreesWithApache(rows, RenameSectionNode);
}

// Rename of a Files item: of a section whose first word Apache reads as ~
// (in quotes or not), the regular expression after it, as each version
// compiles it; of any other, its name, which ~ alone cannot be.
TEST(TreeCommandsOnApache, RenameFilesItem)
{
    const std::vector<std::pair<std::string, TreeValue>> rows = {
        {"<Files ~", {"\\.y$", "<Files ~ \\.y$>"}},
        {"<Files ~", {"^a b$", "<Files ~ \"^a b$\">"}},
        {"<Files ~", {"(", "<Files ~ (>", "both", "\"(\""}},
        {"<Files ~", {"[z-a]", "<Files ~ [z-a]>", "both", "[z-a]"}},
        {"<Files ~", {"a**", "<Files ~ a**>", "both", "a**"}},
        {"<Files ~", {"(?P<n>a)", "<Files ~ (?P<n>a)>", "both", "(?P<n>a)"}},
        {"<Files ~", {"\\", "<Files ~ \\\\>", "both", "\"\\\""}},
        {"<Files ~", {"x(?<=a+)", "<Files ~ x(?<=a+)>", "both", "x(?<=a+)"}},
        {"<Files \"~\"", {"\\.new$", "<Files \"~\" \\.new$>"}},
        {"<Files \"~\"", {"(", "<Files \"~\" (>", "both", "\"(\""}},
        {"<Files \"old", {"new.txt", "<Files new.txt>"}},
        {"<Files \"old", {"~", "<Files ~>", "1.3", "~ cannot be written", true}},
        {"<Files \"old", {"'~'", "<Files '~'>", "1.3", "~ cannot be written", true}},
    };
    ExpectRenameAgreesWithApache(rows, RenameFilesItem);
}

// Delete writes no line: every section goes, and the server still starts.
TEST(TreeCommandsOnApache, Delete)
{
    const std::vector<TreeValue> rows = {
        {"<Directory \"/srv/www\">", "Listen 8080"},
        {"<Files ~", "Listen 8080"},
        {"<Files \"~\"", "Listen 8080"},
        {"<Directory ~", "Listen 8080"},
        {"<Location /status>", "Listen 8080"},
        {"<IfModule mod_x.c>", "Listen 8080"},
        {"<VirtualHost 127.0.0.1:8081>", "Listen 8080"},
    };
    ExpectTreeCommandAgreesWithApache(
        rows,
        [](ConfigFile& shell, const TreeValue& row) {
            const std::int32_t number = NumberOfLine(shell, row.typed);
            const bool filesItem = row.typed.starts_with("<Files");
            return Said(&shell, DeleteSection(&shell, number, filesItem)).IsDone() &&
                   NumberOfLine(shell, row.typed) == 0;
        },
        {MsgResult::Yes});
}

// --- Delete ---------------------------------------------------------------

TEST(DeleteSection, TheSectionGoesWithEverythingInside)
{
    struct Case {
        const char* what;
        bool filesItem;
        std::int32_t number;
        std::vector<std::int32_t> gone;
    };
    const Case cases[] = {
        {"virtual host: its ServerName, description and nested directory", false, kVirtualHost,
         {3, 4, 5, 6, 7, 8, 9}},
        {"directory with a files section inside", false, kWwwDirectory, {10, 11, 12, 13, 14, 15}},
        {"nested directory only", false, kShopDirectory, {6, 7, 8}},
        {"module section", false, kIfModule, {19, 20, 21}},
        {"location", false, kLocation, {22, 23, 24}},
        {"files item inside a directory", true, kSecretFiles, {12, 13, 14}},
        {"files item \"~\" at the server level", true, kBakFiles, {16, 17, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server server;
        const std::vector<LineView> before = LinesOf(server.shell);
        MessageScript messages({MsgResult::Yes});
        EXPECT_TRUE(DeleteSection(&server.shell, c.number, c.filesItem).IsDone());

        ASSERT_EQ(messages.Asked().size(), 1u);
        EXPECT_EQ(messages.Asked()[0].text, "Are you sure you want to delete the selected item ?");
        EXPECT_EQ(messages.Asked()[0].title, "Corvale");
        EXPECT_EQ(messages.Asked()[0].buttons, MsgButtons::YesNo);

        std::vector<LineView> expected;
        std::vector<std::string> expectedTexts;
        for (const LineView& line : before) {
            if (std::find(c.gone.begin(), c.gone.end(), std::get<0>(line)) == c.gone.end()) {
                expected.push_back(line);
                expectedTexts.push_back(std::get<2>(line));
            }
        }
        EXPECT_EQ(server.SnapshotLines(), expected);
        auto texts = server.WorkingCopyTexts();
        std::sort(texts.begin(), texts.end());
        std::sort(expectedTexts.begin(), expectedTexts.end());
        EXPECT_EQ(texts, expectedTexts);
    }
}

TEST(DeleteSection, NoOrAnotherKindChangesNothing)
{
    struct Case {
        const char* what;
        MsgResult answer;
        bool filesItem;
        std::int32_t number;
        Ending ending;
    };
    const Case cases[] = {
        {"answered No", MsgResult::No, false, kWwwDirectory, Ending::Declined},
        {"a files section is no node", MsgResult::Yes, false, kSecretFiles, Ending::Declined},
        {"a directory is no files item", MsgResult::Yes, true, kWwwDirectory, Ending::Declined},
        {"a plain directive", MsgResult::Yes, false, 1, Ending::Declined},
        {"the Main Server", MsgResult::Yes, false, ServerLevelNo, Ending::Declined},
        {"a server node", MsgResult::Yes, false, -2, Ending::Declined},
        {"no such line", MsgResult::Yes, true, 99, Ending::Declined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server server;
        const std::string working = server.WorkingCopy();
        const std::string snapshot = server.Snapshot();
        const std::vector<LineView> model = LinesOf(server.shell);
        MessageScript messages({c.answer});
        EXPECT_EQ(EndingOf(Said(&server.shell, DeleteSection(&server.shell, c.number, c.filesItem))), c.ending);
        EXPECT_EQ(messages.Asked().size(), 1u);
        EXPECT_EQ(LinesOf(server.shell), model);
        EXPECT_EQ(server.WorkingCopy(), working);
        EXPECT_EQ(server.Snapshot(), snapshot);
    }
}

// --- Builders -------------------------------------------------------------

TEST(SectionBuilders, NamesParentsAndNumbers)
{
    Server server;
    ConfigFile& model = server.shell;
    // A virtual host's address is not trimmed: its blanks stay in the tag.
    EXPECT_EQ(AddVirtualHostSection(model, " *:8080 "), 25);
    EXPECT_EQ(model.FindDirective(25)->DirectiveString(), "<VirtualHost  *:8080 >");
    // The others trim the name they are given, and nothing else.
    EXPECT_EQ(AddDirectorySection(model, "  /srv/a  ", kVirtualHost), 27);
    EXPECT_EQ(AddLocationSection(model, " \"/b\" ", ServerLevelNo), 29);
    EXPECT_EQ(AddIfModuleSection(model, "mod_x.c", 27), 31);
    EXPECT_EQ(AddFilesSection(model, "*.txt", 31), 33);
    const std::vector<LineView> all = LinesOf(model);
    const std::vector<LineView> added(all.end() - 10, all.end());
    EXPECT_EQ(added, (std::vector<LineView>{
                         {25, -1, "<VirtualHost  *:8080 >"},
                         {26, 25, "</VirtualHost>"},
                         {27, kVirtualHost, "<Directory /srv/a>"},
                         {28, 27, "</Directory>"},
                         {29, -1, "<Location \"/b\">"},
                         {30, 29, "</Location>"},
                         {31, 27, "<IfModule mod_x.c>"},
                         {32, 31, "</IfModule>"},
                         {33, 31, "<Files *.txt>"},
                         {34, 33, "</Files>"},
                     }));
    // A parent that is gone, or a number that names no scope, adds nothing.
    ASSERT_TRUE(model.DeleteDirective(kLocation));
    EXPECT_EQ(AddDirectorySection(model, "/c", kLocation), -1);
    EXPECT_EQ(AddFilesSection(model, "c", 0), -1);
    EXPECT_EQ(AddLocationSection(model, "/c", -2), -1);
    EXPECT_EQ(model.GetDirectiveCount(), 34);
}

// When the model fills up between the two tag lines, the opening line must
// not reach the working copy alone.
TEST(SectionBuilders, NoOpeningTagWithoutItsClosingTag)
{
    std::string lines;
    for (int i = 1; i < kMaxModelLines; ++i)
        lines += "Header set X-" + std::to_string(i) + " 1\r\n";
    for (const int room : {1, 0}) {
        SCOPED_TRACE(room);
        Server server(room ? lines : lines + "Listen 80\r\n");
        ASSERT_EQ(server.shell.GetDirectiveCount(), kMaxModelLines - room);
        EXPECT_EQ(AddDirectorySection(server.shell, "/full", ServerLevelNo), -1);
        ASSERT_TRUE(test::WriteFile(server.shell));
        EXPECT_EQ(server.WorkingCopy().find("<Directory"), std::string::npos);
    }
}

TEST(SectionNames, CleaningForNewAndRename)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/var/www", "/var/www"},           {"  /var/www  ", "/var/www"},   {"\"/var/www\"", "/var/www"},
        {" \" /var/www \" ", "/var/www"},   {"a\"b\"c", "abc"},           {"/my site", "/my site"},
        {"   ", ""},                        {"\"\" \"", ""},                {"", ""},
    };
    for (const auto& [typed, clean] : cases)
        EXPECT_EQ(CleanSectionName(typed), clean) << typed;
}

}  // namespace
}  // namespace corvale::section_commands_test
