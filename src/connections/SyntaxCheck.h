#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvale {

class CommandRunner;
struct WizardRecord;

// The syntax check before Synchronize: the Apache executable of the server's
// version, installed beside the program, is run on the server's working copy
// with "-f <working copy> -t".

inline constexpr const char* kChecker13 = "ApacheServer/1.3/httpd";
inline constexpr const char* kChecker20 = "ApacheServer/2.0/httpd";

// The checker for a version, relative to the program's folder, chosen by the
// first three characters of the trimmed version read as a number: 1.3 gives
// the 1.3 checker, 2 or more the 2.0 checker; anything else "" (no check).
std::string CheckerForVersion(std::string_view apacheVersion);

// "Syntax checking not supported with current Apache Server " + the version.
std::string NotSupportedText(std::string_view apacheVersion);

// The program's folder + "/" + server + "/WorkArea/httpd.conf".
std::string WorkingCopyOf(const std::string& serverName);

// The checker's arguments: the checker, "-f", the working copy, "-t".
std::vector<std::string> SyntaxCheckArguments(const std::string& checkerPath, const std::string& workingCopy);

// True when a line of the output, trimmed of blanks, tabs and carriage
// returns, is exactly "Syntax OK". Apache repeats the configuration's path in
// its messages, so the words anywhere else prove nothing.
bool SyntaxCheckPassed(std::string_view output);

// The welcome page's load for Synchronize: clears the failure flag, reads the
// server's APACHE_VERSION from Corvale.ini, chooses the checker and runs it
// on the working copy of record.syncServerName through `runner` (whose
// ReceiveOutputs reports each read). Returns the text the output box shows:
// the not-supported text when the version has no checker (nothing runs),
// otherwise the captured output ("" when the checker could not start, or
// when the server name is not a safe server name).
std::string RunUploadSyntaxCheck(WizardRecord& record, CommandRunner& runner);

// The welcome page's Next for Synchronize: true (go on to the upload) when
// the output passed, otherwise asks "Continue with Upload ?" and answers Yes.
bool ConfirmUploadAfterCheck(std::string_view output);

// Texts of the welcome page when it runs for Synchronize.
struct UploadWelcomeTexts {
    static constexpr const char* kCaption = "Config file transfer";
    static constexpr const char* kLabel2 = "This will transfer the updated config file to the Apache server.";
    static constexpr const char* kLabel1 = "Click Next to continue.";
    static constexpr const char* kLabel3 =
        "Updated config file will now be transferred to the server. Incorrect settings in the config file may "
        "prevent the Apache server from functioning properly.\n\nThe current config file on the server will be "
        "backed up before transferring the updated file. Please wait while the config file is being syntax "
        "checked";
    static constexpr const char* kContinueQuestion =
        "Uploading this conf file may render Apache Server Unstable\nContinue with Upload ?";
};

}  // namespace corvale
