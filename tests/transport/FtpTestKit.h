#pragma once

#include "TestKit.h"
#include "support/FtpTestServer.h"
#include "transport/CFtpClient.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvale::test {

// A real FTP server (pyftpdlib) on 127.0.0.1 with one user and a home folder
// of its own; stopped when the object ends.
class PyFtpServer {
public:
    static constexpr const char* kUser = "corvale";
    static constexpr const char* kPassword = "s3cret-Pa55";

    PyFtpServer();
    ~PyFtpServer();
    int Port() const { return m_server->Port(); }
    const std::string& Home() const { return m_home; }
    std::string PathOf(const std::string& relative) const { return m_home + "/" + relative; }

private:
    std::string m_home;
    std::unique_ptr<FtpTestServer> m_server;
};

// The far end of one control connection, driven by a test script on a thread
// of its own; every wait is bounded.
class PeerConnection {
public:
    explicit PeerConnection(int fd) : m_fd(fd) {}
    ~PeerConnection();
    void Send(const std::string& text);
    // The next command line without its line end; "" on a timeout or EOF.
    std::string ReadCommand(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Reads until the client closes (true) or the time is up.
    bool WaitForClose(std::chrono::milliseconds limit = std::chrono::seconds(5));
    void Close();
    std::vector<std::string> Commands() const;

private:
    int m_fd;
    std::string m_pending;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_commands;
};

class ScriptedPeer {
public:
    explicit ScriptedPeer(std::function<void(PeerConnection&)> script);
    ~ScriptedPeer();
    int Port() const { return m_port; }
    // Waits for the script to end.
    void Join();
    std::vector<std::string> Commands() const;

private:
    int m_listener = -1;
    int m_port = 0;
    std::unique_ptr<PeerConnection> m_connection;
    std::thread m_thread;
    mutable std::mutex m_mutex;
};

// "h1,h2,h3,h4,p1,p2" into its address and port.
bool ParseHostPort(const std::string& text, std::string& address, int& port);
std::string PasvReply(const std::string& shownAddress, int port);

// What one client raised: completions by event name, states, protocol lines.
struct FtpEvents {
    explicit FtpEvents(CFtpClient& client);
    // Waits for the next completion of the named event and returns its status
    // (-1 when none came in time).
    int Wait(const std::string& event, std::chrono::milliseconds limit = std::chrono::seconds(15));
    int Count(const std::string& event) const;

    std::vector<std::pair<std::string, int>> completions;
    std::map<std::string, std::size_t> consumed;
    std::vector<int> states;
    std::vector<std::string> messages;
    std::vector<qint64> progress;
};

// Logs the client in (status of OnConnect).
int LogIn(CFtpClient& client, FtpEvents& events, int port, const std::string& user, const std::string& password);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace corvale::test
