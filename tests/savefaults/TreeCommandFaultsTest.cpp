// The tree's New, Rename and Delete under file calls that fail on cue
// (FileCallFaults.h), each run on the shell's model and said as the tree
// says it (SayCommandResult): whichever call of the command fails, and
// wherever the disk fills, the working copy and the snapshot are both as
// they were or both as the command writes them, the command is done only
// for the second, no temporary file is left beside them, the shell's model
// holds what the files hold (so the tree shows nothing that was not
// written), a command not done says so in one message, and the next one
// writes both.

#include "savefaults/FileCallFaults.h"
#include "savefaults/ServerFiles.h"

#include "frame/ApplySequence.h"
#include "model/ConfigFile.h"
#include "model/Result.h"
#include "platform/MessageBox.h"
#include "snapin/SectionCommands.h"
#include "snapin/SectionEditing.h"
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace corvale::tree_command_faults_test {
namespace {

using test::Before;
using test::FileCall;
using test::FileCallFaults;
using test::Files;
using test::kSweeps;
using test::LinesOf;
using test::LineView;
using test::NameOf;
using test::ScriptedMessageBoxes;
using test::SweepCase;
using test::WithoutHardLinks;

// Line numbers after the read are the positions below.
const std::string kConf = test::Crlf({
    "Listen 80",                      // 1
    "ServerAdmin admin@example.com",  // 2
    "<VirtualHost 10.0.0.1:80>",      // 3
    "ServerName shop.example.com",    // 4
    "</VirtualHost>",                 // 5
    "<Directory \"/var/www\">",       // 6
    "AllowOverride None",             // 7
    "<Files \"secret.txt\">",         // 8
    "Deny from all",                  // 9
    "</Files>",                       // 10
    "</Directory>",                   // 11
    "<Location /status>",             // 12
    "SetHandler server-status",       // 13
    "</Location>",                    // 14
});
constexpr std::int32_t kVirtualHost = 3;
constexpr std::int32_t kDirectory = 6;
constexpr std::int32_t kSecretFiles = 8;
constexpr std::int32_t kLocation = 12;

constexpr const char* kSure = "Are you sure you want to delete the selected item ?";
constexpr const char* kListenOffer = "Server is not listening on the port 8080 !\r\nDo you want to add this port ?";

NamePrompt Typed(const char* name)
{
    return [name](const std::string&, const std::string&) { return NamePromptAnswer{true, name}; };
}

// A command of the tree as it runs on the shell's model, and the questions
// it asks: one before anything else (Delete's), or one once it got so far
// (the Listen offer of a port no Listen line has).
struct Command {
    const char* name;  // of its test
    const char* what;
    Result (*run)(ConfigFile& shell);
    const char* asksFirst;
    const char* mayAsk;
};

const Command kCommands[] = {
    {"NewFile", "New File in a Directory",
     [](ConfigFile& m) -> Result {
         return RunNewSection(&m, NewSectionKind::Files, kDirectory, Typed("index.html"));
     },
     nullptr, nullptr},
    {"NewDirectory", "New Directory at the server level",
     [](ConfigFile& m) -> Result {
         return RunNewSection(&m, NewSectionKind::Directory, ServerLevelNo, Typed("/srv/new"));
     },
     nullptr, nullptr},
    {"NewLocation", "New Location in a Virtual Host",
     [](ConfigFile& m) -> Result {
         return RunNewSection(&m, NewSectionKind::Location, kVirtualHost, Typed("/new"));
     },
     nullptr, nullptr},
    {"NewIfModule", "New IfModule at the server level",
     [](ConfigFile& m) -> Result {
         return RunNewSection(&m, NewSectionKind::IfModule, ServerLevelNo, Typed("mod_ssl.c"));
     },
     nullptr, nullptr},
    {"NewVirtualHost", "New Virtual Host, its Listen line added",
     [](ConfigFile& m) -> Result {
         return RunNewSection(&m, NewSectionKind::VirtualHost, ServerLevelNo, Typed("10.0.0.2:8080"));
     },
     nullptr, kListenOffer},
    {"RenameDirectory", "Rename of a Directory node",
     [](ConfigFile& m) -> Result { return RenameSectionNode(&m, kDirectory, "/srv/www"); }, nullptr, nullptr},
    {"RenameLocation", "Rename of a Location node",
     [](ConfigFile& m) -> Result { return RenameSectionNode(&m, kLocation, "/state"); }, nullptr, nullptr},
    {"RenameFilesItem", "Rename of a Files item",
     [](ConfigFile& m) -> Result { return RenameFilesItem(&m, kSecretFiles, "public.txt"); }, nullptr, nullptr},
    {"DeleteVirtualHost", "Delete of a Virtual Host node",
     [](ConfigFile& m) -> Result { return DeleteSection(&m, kVirtualHost, false); }, kSure, nullptr},
    {"DeleteFilesItem", "Delete of a Files item", [](ConfigFile& m) -> Result { return DeleteSection(&m, kSecretFiles, true); }, kSure,
     nullptr},
};

void PrintTo(const Command& command, std::ostream* out)
{
    *out << command.what;
}

// The shell's model of the server, as its load left it: from the snapshot.
struct Shell {
    explicit Shell(const test::Server& server)
    {
        model.SetFileName(server.workingCopy);
        EXPECT_TRUE(model.DeSerialize());
    }

    // The command run and its result said as the tree says it; what it
    // asked and said is in `messages`.
    Result Run(const Command& command)
    {
        messages.asked.clear();
        Result result = command.run(model);
        SayCommandResult(&model, result);
        return result;
    }

    ConfigFile model;
    // Every question answered Yes.
    ScriptedMessageBoxes messages{{}, MsgResult::Yes};
};

// The lines a model loaded from the files now holds, as the tree would be
// built from them.
std::vector<LineView> LinesInTheFiles(const test::Server& server)
{
    ConfigFile loaded;
    loaded.SetFileName(server.workingCopy);
    EXPECT_NO_THROW(loaded.ReloadLatest());
    return LinesOf(loaded);
}

// What one run asked and said, against what the command may ask, and
// whether it was done: the question asked first by every run, the one asked
// once it got so far at most once, nothing else asked; one message said,
// naming the server, when it was not done, and none when it was.
void ExpectMessages(const Command& command, const Shell& shell, const Result& result, const std::string& said)
{
    std::vector<MessageRequest> told;
    std::vector<std::string> asked;
    for (const MessageRequest& request : shell.messages.asked) {
        if (request.buttons == MsgButtons::Ok)
            told.push_back(request);
        else
            asked.push_back(request.text);
    }
    if (command.asksFirst) {
        ASSERT_FALSE(asked.empty()) << said;
        EXPECT_EQ(asked.front(), command.asksFirst) << said;
        asked.erase(asked.begin());
    }
    if (command.mayAsk && !asked.empty() && asked.front() == command.mayAsk)
        asked.erase(asked.begin());
    EXPECT_TRUE(asked.empty()) << said << "; asked: " << asked.front();
    if (result.IsDone()) {
        EXPECT_TRUE(told.empty()) << said << "; said: " << told.front().text;
        return;
    }
    EXPECT_TRUE(result.IsFailed()) << said;
    ASSERT_EQ(told.size(), 1u) << said;
    EXPECT_EQ(told.front().text, NotWrittenText(shell.model, result.Said())) << said;
    EXPECT_EQ(told.front().icon, MsgIcon::Error) << said;
}

// What the command writes, from a run where nothing fails, and the size of
// each write it makes; the files are then put back.
struct CleanRun {
    Files written;
    std::vector<std::size_t> writes;
};

CleanRun Written(const test::Server& server, const Command& command, bool hardLinks)
{
    Shell shell(server);
    CleanRun run;
    {
        FileCallFaults faults;
        if (!hardLinks)
            WithoutHardLinks(faults);
        const Result result = shell.Run(command);
        EXPECT_TRUE(result.IsDone()) << command.what << ": " << result.Said();
        run.writes = faults.Writes();
    }
    run.written = server.Now();
    EXPECT_NE(run.written, server.Old()) << command.what;
    EXPECT_TRUE(server.Litter().empty());
    server.Reset();
    return run;
}

// One command with `arm` setting its faults, then what must hold (see the
// top of the file), and the next command (of the same shell, nothing
// failing) writing both. False once no fault was hit, and once any of that
// did not hold.
bool RunUnder(const test::Server& server, const Command& command, const Files& written, bool hardLinks,
              const std::function<void(FileCallFaults&)>& arm, const std::string& what)
{
    const auto failures = [] { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); };
    const int failedBefore = failures();
    Shell shell(server);
    std::optional<FileCallFaults> faults(std::in_place);
    if (!hardLinks)
        WithoutHardLinks(*faults);
    arm(*faults);
    const Result result = shell.Run(command);
    const bool hit = faults->Hit();
    const std::string said = what + ": " + faults->Said() + "; the command said \"" + result.Said() + "\"";
    const bool removalFailed = hit && faults->FailedCall() == FileCall::Unlink;
    const std::string notRemoved = faults->FailedPath();
    faults.reset();

    const Files now = server.Now();
    EXPECT_TRUE(now == server.Old() || now == written) << said;
    EXPECT_EQ(result.IsDone(), now == written) << said;
    std::set<std::string> litter = server.Litter();
    if (removalFailed)
        litter.erase(notRemoved);
    EXPECT_TRUE(litter.empty()) << said << "; left: " << *litter.begin();
    ExpectMessages(command, shell, result, said);
    // A model that could not be read whole is never shown or written; any
    // other holds what the files hold.
    if (shell.model.IsComplete())
        EXPECT_EQ(LinesOf(shell.model), LinesInTheFiles(server)) << said;
    else
        EXPECT_TRUE(result.IsFailed()) << said;

    if (!result.IsDone()) {
        if (!hardLinks)
            WithoutHardLinks(faults.emplace());
        const Result next = shell.Run(command);
        faults.reset();
        EXPECT_TRUE(next.IsDone()) << said << "; then " << next.Said();
        EXPECT_EQ(server.Now(), written) << said;
        EXPECT_EQ(LinesOf(shell.model), LinesInTheFiles(server)) << said;
    }
    server.Reset();
    for (const std::string& left : server.Litter())
        std::filesystem::remove(left);
    return hit && failures() == failedBefore;
}

// Each command is swept on its own: a test of each, for the run's length.
class TreeCommandFaults : public ::testing::TestWithParam<Command> {};

TEST_P(TreeCommandFaults, AnyCallFailingLeavesBothFilesOldOrBothNew)
{
    const Command& command = GetParam();
    for (const SweepCase& sweep : kSweeps) {
        const test::Server server(kConf, sweep.before);
        const Files written = Written(server, command, sweep.hardLinks).written;
        const std::string what = std::string(command.what) + ", " + NameOf(sweep);
        int n = 1;
        while (RunUnder(server, command, written, sweep.hardLinks,
                        [n](FileCallFaults& faults) { faults.FailCall(n, EIO); },
                        what + ", call " + std::to_string(n) + " failing"))
            ++n;
        EXPECT_GT(n, 20) << what << ": the command's calls reach the shims";
    }
}

// A full disk is tried at the start, one byte in and one byte short of the
// end of every write of the command, and after the last.
TEST_P(TreeCommandFaults, ADiskThatFillsAnywhereLeavesBothFilesOldOrBothNew)
{
    const Command& command = GetParam();
    for (const SweepCase& sweep : kSweeps) {
        const test::Server server(kConf, sweep.before);
        const CleanRun clean = Written(server, command, sweep.hardLinks);
        const std::string what = std::string(command.what) + ", " + NameOf(sweep);
        std::set<std::size_t> points;
        std::size_t at = 0;
        for (const std::size_t size : clean.writes) {
            points.insert({at, at + 1, at + size - 1});
            at += size;
        }
        for (const std::size_t room : points) {
            EXPECT_TRUE(RunUnder(server, command, clean.written, sweep.hardLinks,
                                 [room](FileCallFaults& faults) { faults.FillAfter(room); },
                                 what + ", disk full after " + std::to_string(room) + " bytes"))
                << what << ", " << room << " bytes";
        }
        EXPECT_FALSE(RunUnder(server, command, clean.written, sweep.hardLinks,
                              [at](FileCallFaults& faults) { faults.FillAfter(at); }, what + ", room for all"));
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, TreeCommandFaults, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<Command>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvale::tree_command_faults_test
