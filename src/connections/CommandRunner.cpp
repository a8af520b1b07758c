#include "connections/CommandRunner.h"

#include "platform/MessageBox.h"

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace corvale {

namespace {

using Clock = std::chrono::steady_clock;

// How long a child stopped with SIGTERM gets to tidy up before SIGKILL.
constexpr std::chrono::milliseconds kTermGrace{1000};

int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Owns the spawn attributes and file actions for one start.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Starts the child in a process group of its own, so that a stop reaches
// whatever it started too; its input is empty, both outputs go to `writeEnd`.
pid_t Spawn(const std::vector<std::string>& arguments, int writeEnd)
{
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, writeEnd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, writeEnd, STDERR_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Sockets and files of the console are none of the child's business.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
#endif
    sigset_t defaults;
    sigset_t none;
    sigfillset(&defaults);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Whether the child has exited by the deadline. It is not reaped: while it
// waits to be, its id cannot name another process or process group.
bool ExitedBy(pid_t pid, Clock::time_point deadline)
{
    while (true) {
        siginfo_t info{};
        const int done = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if ((done == 0 && info.si_pid == pid) || (done < 0 && errno != EINTR))
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Stops the child's whole process group: a polite SIGTERM first, then
// SIGKILL for whatever is left once the child has gone or the grace is over.
void StopGroup(pid_t pid)
{
    kill(-pid, SIGTERM);
    ExitedBy(pid, Clock::now() + kTermGrace);
    kill(-pid, SIGKILL);
}

}  // namespace

CommandRunner::CommandRunner(QObject* parent) : QObject(parent) {}

void CommandRunner::SetCommandLine(const std::string& commandLine)
{
    m_commandLine = commandLine;
    m_arguments = SplitCommandLine(commandLine);
}

void CommandRunner::SetArguments(std::vector<std::string> arguments)
{
    m_arguments = std::move(arguments);
    m_commandLine = JoinCommandLine(m_arguments);
}

void CommandRunner::Emit(const std::string& text)
{
    emit ReceiveOutputs(text);
}

std::string CommandRunner::ExecuteCommand(const std::string& commandLine)
{
    if (!commandLine.empty())
        SetCommandLine(commandLine);
    if (m_arguments.empty() || m_arguments.front().empty()) {
        ShowMessage("Command Line empty", "Corvale", MsgButtons::Ok, MsgIcon::Error);
        return {};
    }

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        ShowMessage("CreatePipe failed. Error: " + std::to_string(errno), "Corvale", MsgButtons::Ok, MsgIcon::Error);
        return {};
    }
    const pid_t pid = Spawn(m_arguments, ends[1]);
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        ShowMessage("File or command not found", "Corvale", MsgButtons::Ok, MsgIcon::Error);
        return {};
    }

    m_outputs.clear();
    const auto deadline = Clock::now() + m_timeLimit;
    bool timedOut = false;
    char buffer[kReadSize];
    while (true) {
        pollfd ready{ends[0], POLLIN, 0};
        const int polled = poll(&ready, 1, MillisecondsUntil(deadline));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled == 0) {
            timedOut = true;
            break;
        }
        const ssize_t got = polled < 0 ? -1 : read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        const std::string text(buffer, static_cast<std::size_t>(got));
        m_outputs += text;
        Emit(text);
    }
    close(ends[0]);

    // The output has ended; a child that goes on without it still counts
    // against the time limit.
    if (!timedOut && !ExitedBy(pid, deadline))
        timedOut = true;
    if (timedOut)
        StopGroup(pid);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(m_timeLimit).count();
        char note[128];
        std::snprintf(note, sizeof note, "%sThe command did not finish within %g seconds and was stopped.\n",
                      m_outputs.empty() || m_outputs.back() == '\n' ? "" : "\n", seconds);
        m_outputs += note;
        Emit(note);
    }
    Emit({});
    return m_outputs;
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (IsBlank(c) && !quoted) {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

std::string JoinCommandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const auto& argument : arguments) {
        if (!line.empty())
            line += ' ';
        const bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
        line += quote ? "\"" + argument + "\"" : argument;
    }
    return line;
}

}  // namespace corvale
