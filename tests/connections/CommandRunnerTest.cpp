/*
 * Exercises CommandRunner: splitting a line into arguments with no shell and joining them back,
 * and running a command with empty input whose merged output arrives as ReceiveOutputs pieces. It
 * also covers reporting a command that cannot start in one error box and stopping a command that
 * outlasts its time limit. Events gathers one runner's pieces, StillRuns polls /proc for a
 * process, and MessageScript answers and records the boxes.
 */
#include "connections/CommandRunner.h"
#include "support/MessageScript.h"
#include "support/TempProgramFolder.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace corvale::command_runner_test {
namespace {

using Args = std::vector<std::string>;

// Records every ReceiveOutputs of one object.
struct Events {
    explicit Events(CommandRunner& runner)
    {
        QObject::connect(&runner, &CommandRunner::ReceiveOutputs, [this](const std::string& text) { texts.push_back(text); });
    }
    std::string Joined() const
    {
        std::string all;
        for (const auto& t : texts)
            all += t;
        return all;
    }
    std::vector<std::string> texts;
};

// A process that is gone or a zombie waiting for its reaper no longer runs.
// A killed process takes a moment to go, so this waits a little for it.
bool StillRuns(pid_t pid)
{
    // Polls every 10 ms for at most five seconds, and reports the process as running only if it
    // has not gone by then.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pidText, name, state;
        // A failed read means the /proc entry is gone; the third field of stat is the state
        // letter, where Z is a zombie and X a dead process.
        if (!(stat >> pidText >> name >> state) || state == "Z" || state == "X")
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(CommandRunner, SplitCommandLine)
{
    // Blanks and tabs separate arguments, and double quotes group text and are dropped. A quoted
    // part joins the text touching it, an unclosed quote runs to the end, and shell signs such as
    // ;, $( ) and | stay plain text.
    const std::pair<const char*, Args> cases[] = {
        {R"("/opt/corvale/ApacheServer/2.0/httpd" -f "/opt/corvale/My Server/WorkArea/httpd.conf" -t)",
         {"/opt/corvale/ApacheServer/2.0/httpd", "-f", "/opt/corvale/My Server/WorkArea/httpd.conf", "-t"}},
        {"  a \t b  ", {"a", "b"}},
        {R"(a "" b)", {"a", "", "b"}},
        {R"(pre"quoted part"post)", {"prequoted partpost"}},
        {R"(x "; rm -rf ~" $(id) `id` | y)", {"x", "; rm -rf ~", "$(id)", "`id`", "|", "y"}},
        {R"("unterminated quote)", {"unterminated quote"}},
        {"", {}},
    };
    for (const auto& [line, args] : cases)
        EXPECT_EQ(SplitCommandLine(line), args) << line;
    const Args args{"/bin/x", "-f", "/a b/c", "", "-t"};
    // The round trip holds only if JoinCommandLine quotes the argument with a space and the empty
    // one.
    EXPECT_EQ(SplitCommandLine(JoinCommandLine(args)), args);
}

TEST(CommandRunner, ReadsBothOutputsInPiecesAndEndsWithAnEmptyEvent)
{
    CommandRunner runner;
    Events events(runner);
    runner.SetArguments({"/bin/sh", "-c", "head -c 1000 /dev/zero | tr '\\0' x; echo; echo to-stderr >&2"});
    const std::string output = runner.ExecuteCommand();
    EXPECT_EQ(output, std::string(1000, 'x').append("\nto-stderr\n"));
    EXPECT_EQ(runner.Outputs(), output);
    // The 1011 bytes (1000 x, a newline, to-stderr and its newline) come as at least four
    // non-empty pieces of at most kReadSize each, then one empty event marks the end.
    ASSERT_GE(events.texts.size(), 5u);
    for (std::size_t i = 0; i + 1 < events.texts.size(); ++i) {
        EXPECT_FALSE(events.texts[i].empty());
        EXPECT_LE(events.texts[i].size(), CommandRunner::kReadSize);
    }
    EXPECT_EQ(events.texts.back(), "");
    EXPECT_EQ(events.Joined(), output);
}

TEST(CommandRunner, RunsWithoutAShellAndWithoutInput)
{
    CommandRunner runner;
    // printf reuses its format for each argument. With no shell, ; and $(id) reach it as they are,
    // and single quotes are not quote marks to SplitCommandLine, so '$HOME' keeps them.
    EXPECT_EQ(runner.ExecuteCommand(R"(printf "[%s]" "a b" ; '$HOME' $(id) "x|y")"), "[a b][;]['$HOME'][$(id)][x|y]");
    EXPECT_EQ(runner.CommandLine(), R"(printf "[%s]" "a b" ; '$HOME' $(id) "x|y")");
    // Standard input is empty, so a reader of it ends at once.
    EXPECT_EQ(runner.ExecuteCommand("/bin/sh -c \"cat; echo done\""), "done\n");
}

TEST(CommandRunner, CommandsThatCannotStartAreReported)
{
    test::TempProgramFolder home;
    home.Write("plain.txt", "echo not a program\n");
    struct Case {
        const char* label;
        std::function<void(CommandRunner&)> set;
        const char* message;
    };
    const Case cases[] = {
        {"empty", [](CommandRunner& d) { d.SetCommandLine("   "); }, "Command Line empty"},
        {"missing", [](CommandRunner& d) { d.SetArguments({"/nonexistent/httpd", "-t"}); }, "File or command not found"},
        {"not executable", [&](CommandRunner& d) { d.SetArguments({home.PathOf("plain.txt")}); },
         "File or command not found"},
        {"not on PATH", [](CommandRunner& d) { d.SetCommandLine("corvale-no-such-command -t"); },
         "File or command not found"},
    };
    for (const auto& c : cases) {
        test::MessageScript messages;
        CommandRunner runner;
        Events events(runner);
        // The echo succeeds first, so the check can show that a failed start leaves Outputs and
        // the emitted text as they were; exactly one box is asked per case, so the echo raised
        // none.
        runner.ExecuteCommand("echo earlier");
        c.set(runner);
        EXPECT_EQ(runner.ExecuteCommand(), "") << c.label;
        EXPECT_EQ(runner.Outputs(), "earlier\n") << c.label;
        ASSERT_EQ(messages.Asked().size(), 1u) << c.label;
        EXPECT_EQ(messages.Asked()[0].text, c.message);
        EXPECT_EQ(messages.Asked()[0].title, "Corvale");
        EXPECT_EQ(messages.Asked()[0].icon, MsgIcon::Error);
        EXPECT_EQ(events.Joined(), "earlier\n") << c.label;
    }
}

TEST(CommandRunner, TheTimeLimitStopsAHungChildAndSaysSo)
{
    struct Case {
        const char* label;
        const char* script;
    };
    const Case cases[] = {
        // The grandchild holds the output open.
        {"output stays open", "sleep 60 & echo $!; wait"},
        // The output ends but the child goes on.
        {"child outlives its output", "sleep 60 & echo $!; exec >/dev/null 2>&1; wait"},
    };
    for (const auto& c : cases) {
        CommandRunner runner;
        Events events(runner);
        runner.SetTimeLimit(std::chrono::milliseconds(300));
        runner.SetArguments({"/bin/sh", "-c", c.script});
        const std::string output = runner.ExecuteCommand();
        EXPECT_NE(output.find("The command did not finish within 0.3 seconds and was stopped."), std::string::npos)
            << c.label << ": " << output;
        // The stop notice is part of the returned text and of the events, and an empty event still
        // ends the run.
        EXPECT_EQ(events.texts.back(), "") << c.label;
        EXPECT_EQ(events.Joined(), output) << c.label;
        // Each script echoes the sleeper's pid first, so stoi reads it from the start of the
        // output; the sleeper must be gone too, not just the shell.
        const pid_t sleeper = std::stoi(output);
        EXPECT_FALSE(StillRuns(sleeper)) << c.label;
    }
}

}  // namespace
}  // namespace corvale::command_runner_test
