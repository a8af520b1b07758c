#pragma once

#include <QProcess>

#include <string>
#include <vector>

namespace corvale::test {

// Debian's pyftpdlib on 127.0.0.1, started by a test and stopped with it.
// Each user logs in with its password into its own home folder; the user
// "truncate" gets only half of every file it downloads.
class FtpTestServer {
public:
    struct User {
        std::string name;
        std::string password;
        std::string home;
    };

    explicit FtpTestServer(const std::vector<User>& users);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // 0 when the server did not start.
    int Port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

// A port on 127.0.0.1 that nothing listens on at the moment of the call.
int UnusedLocalPort();

}  // namespace corvale::test
