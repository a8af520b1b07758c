#pragma once

#include <QObject>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace corvale {

// Runs one command as a child process, without a shell, and captures what it
// writes to its standard output and standard error through one pipe.
//
// The command is an argument list: either given as such (SetArguments), or
// taken from a command line split at its blanks, where a part in double
// quotes is one argument whatever it holds (SetCommandLine). No character of
// an argument can change which program runs or what else it is given.
class CommandRunner : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kReadSize = 256;
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{30000};

    explicit CommandRunner(QObject* parent = nullptr);

    // Sets the command line; the arguments become its split form.
    void SetCommandLine(const std::string& commandLine);
    const std::string& CommandLine() const { return m_commandLine; }

    // Sets the arguments exactly; the command line becomes their quoted form.
    void SetArguments(std::vector<std::string> arguments);
    const std::vector<std::string>& Arguments() const { return m_arguments; }

    // Everything the last run that started captured (bytes as written).
    const std::string& Outputs() const { return m_outputs; }

    // A child still running this long after its start is stopped, and the
    // output says so.
    void SetTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    std::chrono::milliseconds TimeLimit() const { return m_timeLimit; }

    // Runs the command (a non-empty `commandLine` replaces it first) and
    // returns all captured output. The first argument is the program; a name
    // without "/" is looked up in PATH. Every read of up to kReadSize bytes
    // raises ReceiveOutputs with its bytes, and the end of the output raises
    // it once more with an empty text. Blocks until the output has ended and
    // the child has exited, or until the time limit stops the child's whole
    // process group. A command that cannot start is reported by a message
    // box and gives "", leaving Outputs() as it was.
    std::string ExecuteCommand(const std::string& commandLine = {});

signals:
    void ReceiveOutputs(const std::string& commandOutputs);

private:
    void Emit(const std::string& text);

    std::string m_commandLine;
    std::vector<std::string> m_arguments;
    std::string m_outputs;
    std::chrono::milliseconds m_timeLimit = kDefaultTimeLimit;
};

// The arguments of a command line: blanks separate them outside double
// quotes; quotes group and are removed. No other character is special.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The command line of an argument list, each argument in double quotes when
// it is empty or holds a blank: the form shown for SetArguments(), which
// runs the arguments themselves.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

}  // namespace corvale
