#pragma once

#include "support/LoopbackPorts.h"

#include <QProcess>

#include <string>
#include <vector>

namespace corvale::test {

// Debian's pyftpdlib on 127.0.0.1 (tests/support/ftp_server.py), started by a
// test and stopped with it. Each user logs in with its password into its own
// home folder. Some user names behave apart: "truncate" gets only half of
// every file it downloads, "reader" may only list and download, "quota" has
// an upload refused midway ("552 Quota exceeded" just after the data
// connection drops), "hangup" loses the control connection under any
// upload, listing or deletion, and "mute" + a verb + an optional count N
// ("muteCWD", "muteRNTO2") has its N-th command of that verb carried out
// but never answered. Other faults of one command ("refuse", "close",
// "late", "slow"), alone or joined by "-", are scripted the same way; the
// server's script says what each does.
class FtpTestServer {
public:
    struct User {
        std::string name;
        std::string password;
        std::string home;
    };

    // Waits up to 15 seconds for the server to listen; Port() is 0 when it
    // did not.
    explicit FtpTestServer(const std::vector<User>& users);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    int Port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

// vsftpd on 127.0.0.1 as a server box runs it (a listener as root, sessions
// apart and chrooted), with a configuration of its own in a temporary folder:
// no system service and no system account is touched. Its one login is the
// anonymous one, with the password given here as the only one accepted.
// Sessions run as the "ftp" account and vsftpd refuses a login folder that
// account may write to, so what the sessions should change is handed to
// them with GiveToSessions.
class VsftpdTestServer {
public:
    static constexpr const char* kUser = "anonymous";

    // Why vsftpd cannot run here ("" when it can): it is not installed, this
    // process is not root, or there is no "ftp" account.
    static std::string Unavailable();

    // Waits up to 15 seconds for the server to listen; Port() is 0 when it
    // did not.
    explicit VsftpdTestServer(const std::string& password);
    ~VsftpdTestServer();
    VsftpdTestServer(const VsftpdTestServer&) = delete;
    VsftpdTestServer& operator=(const VsftpdTestServer&) = delete;

    int Port() const { return m_port; }
    // The folder the login lands in, "/" on the server.
    const std::string& Root() const { return m_root; }
    // Makes a file or folder below Root() (not what a link points at) the
    // sessions' own.
    void GiveToSessions(const std::string& path) const;

private:
    std::string m_folder;
    std::string m_root;
    QProcess m_process;
    int m_port = 0;
};

}  // namespace corvale::test
