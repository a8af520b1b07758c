#pragma once

#include <QProcess>

#include <string>
#include <vector>

namespace corvale::test {

// Debian's pyftpdlib on 127.0.0.1 (tests/support/ftp_server.py), started by a
// test and stopped with it. Each user logs in with its password into its own
// home folder. Two user names behave apart: "truncate" gets only half of
// every file it downloads, and "reader" may only list and download.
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

// A port on 127.0.0.1 that nothing listens on at the moment of the call.
int UnusedLocalPort();

}  // namespace corvale::test
