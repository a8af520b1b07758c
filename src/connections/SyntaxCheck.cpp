/*
 * Picks the Apache executable that checks a server's working copy, runs it through a
 * CommandRunner, and decides from its output whether the upload goes on without asking.
 * RunUploadSyntaxCheck reads the version from the INI file, maps it through CheckerForVersion,
 * builds the argument list and returns the runner's text. ConfirmUploadAfterCheck is later handed
 * that same text; the output string is the only link between the two.
 */
#include "connections/SyntaxCheck.h"
#include "common/IniKeys.h"

#include "common/IniValues.h"
#include "common/ServerPaths.h"
#include "connections/CommandRunner.h"
#include "connections/ServerName.h"
#include "connections/WizardRecord.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <charconv>

namespace corvale {

std::string CheckerForVersion(std::string_view apacheVersion)
{
    // Only the first three characters count: "2.4.41" gives "2.4", "1.3.29" gives "1.3", and
    // "10.1" gives "10.", which reads as 10. A shorter version is kept whole.
    const std::string head = Trim(apacheVersion).substr(0, 3);
    double number = 0;
    const auto [end, error] = std::from_chars(head.data(), head.data() + head.size(), number,
                                              std::chars_format::fixed);
    // An empty version, or one that does not start with a digit such as "v2", parses nothing and
    // gets no checker.
    if (error != std::errc() || end == head.data())
        return {};
    // "1.3" parses to the same double as the literal, so the exact comparison holds; 1.0 to 1.9
    // other than 1.3 fall through to "".
    if (number == 1.3)
        return kChecker13;
    if (number >= 2)
        return kChecker20;
    return {};
}

std::string NotSupportedText(std::string_view apacheVersion)
{
    return "Syntax checking not supported with current Apache Server " + std::string(apacheVersion);
}

std::string WorkingCopyOf(const std::string& serverName)
{
    return ProgramPath(serverName + kWorkingCopySuffix);
}

std::vector<std::string> SyntaxCheckArguments(const std::string& checkerPath, const std::string& workingCopy)
{
    return {checkerPath, "-f", workingCopy, "-t"};
}

bool SyntaxCheckPassed(std::string_view output)
{
    std::size_t start = 0;
    // Using <= visits the empty piece after a final newline; the loop ends once start passes the
    // end.
    while (start <= output.size()) {
        auto end = output.find('\n', start);
        if (end == std::string_view::npos)
            end = output.size();
        std::string_view line = output.substr(start, end - start);
        const auto first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos) {
            // For "  Syntax OK\r", first is 2 and the last kept character is at 10, so the length
            // is 9 and the line is "Syntax OK".
            line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
            if (line == "Syntax OK")
                return true;
        }
        start = end + 1;
    }
    return false;
}

std::string RunUploadSyntaxCheck(WizardRecord& record, CommandRunner& runner)
{
    // Cleared before any early return, so each run starts with the flag false.
    record.connectFailed = false;
    // The name becomes a path; one that cannot be a server's folder name
    // checks nothing, and the page then asks before uploading.
    if (!IsSafeServerName(record.syncServerName))
        return {};
    const std::string version = ReadIniValue(record.syncServerName, ini::ApacheVersion.key, IniPath());
    const std::string checker = CheckerForVersion(version);
    // Nothing runs here; the raw version is shown, even when it is empty.
    if (checker.empty())
        return NotSupportedText(version);
    // Both the checker and the working copy resolve under the program's folder.
    runner.SetArguments(SyntaxCheckArguments(ProgramPath(checker), WorkingCopyOf(record.syncServerName)));
    return runner.ExecuteCommand();
}

bool ConfirmUploadAfterCheck(std::string_view output)
{
    // A passing output needs no question.
    if (SyntaxCheckPassed(output))
        return true;
    // Enter must not upload a file that failed its check: No is the default.
    return ShowMessage(UploadWelcomeTexts::kContinueQuestion, "Corvale", MsgButtons::YesNo, MsgIcon::Error,
                       MsgResult::No) == MsgResult::Yes;
}

}  // namespace corvale
