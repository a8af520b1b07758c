#pragma once

#include <string>

namespace corvale {

// What the connection wizard collects, and what Get and Synchronize hand to
// the transfer page. One record per context (the shell holds one); the pages
// of a run share it and read it back from each other.
//
// Members are the record's field names without their "g" prefix and with a
// lower-case first letter: gWizardServerName is wizardServerName,
// gSyncServerName is syncServerName, gConnectFailed is connectFailed.
struct WizardRecord {
    // Empty after the wizard ends means it was cancelled.
    std::string wizardServerName;
    // Empty when no version was chosen.
    std::string wizardApacheVersion;
    // "Windows", "Linux / Unix" or empty.
    std::string wizardOSType;
    // The live httpd.conf is reached by FTP.
    bool wizardIsRemote = false;
    // The FTP fields as typed, untrimmed.
    std::string wizardRemoteHost;
    std::string wizardPortNumber;
    std::string wizardUserName;
    // Plain text only while the wizard and the transfer run; Corvale.ini holds
    // its scrambled form. Never logged or shown.
    std::string wizardPassword;
    std::string wizardRemoteFolder;
    // Full path of the live local httpd.conf.
    std::string wizardLocalConf;
    // The server whose working copy Synchronize checks and uploads.
    std::string syncServerName;
    // The welcome page runs for Synchronize.
    bool uploadMode = false;
    // The transfer page fetches a known server's file again (Get).
    bool refreshMode = false;
    // A transfer step failed (or a backup was renamed): Finish saves nothing.
    bool connectFailed = false;
    // Corvale.ini, set by the transfer page and the server commands before use.
    std::string iniPath;
};

}  // namespace corvale
