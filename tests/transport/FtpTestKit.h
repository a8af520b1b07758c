#pragma once

#include "TestKit.h"
#include "support/FtpTestServer.h"
#include "transport/FtpClient.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvale::test {

// A real FTP server on 127.0.0.1, pyftpdlib or vsftpd by name, stopped when
// the object ends. Tests change into "/work" after the login and work there;
// files made beside the server go through Write, MakeFolder and Link so that
// the server's sessions may change them.
class RealFtpServer {
public:
    static constexpr const char* kPassword = "s3cret-Pa55";
    static constexpr const char* kWorkFolder = "/work";

    // Why this kind of server cannot run here; "" when it can.
    static std::string Unavailable(const std::string& kind);

    explicit RealFtpServer(const std::string& kind);
    ~RealFtpServer();
    int Port() const { return m_port; }
    const std::string& User() const { return m_user; }
    // The local path of a file below the work folder.
    std::string PathOf(const std::string& relative) const { return m_work + "/" + relative; }
    void Write(const std::string& relative, const std::string& bytes) const;
    void MakeFolder(const std::string& relative) const;
    void Link(const std::string& target, const std::string& relative) const;

private:
    void GiveToSessions(const std::string& path) const;

    std::string m_user;
    std::string m_home;
    std::string m_work;
    int m_port = 0;
    std::unique_ptr<FtpTestServer> m_pyftpdlib;
    std::unique_ptr<VsftpdTestServer> m_vsftpd;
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
    explicit FtpEvents(FtpClient& client);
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
int LogIn(FtpClient& client, FtpEvents& events, int port, const std::string& user, const std::string& password);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace corvale::test
