/*
 * Helpers behind the FTP tests. RealFtpServer puts vsftpd or a pyftpdlib FtpTestServer behind one
 * interface with a work folder under the server root, and hands every file it makes to vsftpd's
 * sessions. ScriptedPeer accepts one loopback connection on a background thread and runs a script
 * on a PeerConnection, which reads CRLF command lines and records them under a mutex for the test
 * thread. ParseHostPort and PasvReply convert between dotted addresses and the comma form of PORT
 * and PASV. FtpEvents records every FtpClient signal, so Wait can return each method's next
 * completion in turn.
 */
#include "FtpTestKit.h"

#include "TestKit.h"
#include "support/TempProgramFolder.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace corvale::test {

std::string RealFtpServer::Unavailable(const std::string& kind)
{
    // Only vsftpd can be unavailable; pyftpdlib is always reported as runnable.
    return kind == "vsftpd" ? VsftpdTestServer::Unavailable() : std::string();
}

RealFtpServer::RealFtpServer(const std::string& kind)
{
    // vsftpd brings its own user and root; the other branch makes a temporary root and a single
    // user for pyftpdlib.
    if (kind == "vsftpd") {
        m_vsftpd = std::make_unique<VsftpdTestServer>(kPassword);
        m_port = m_vsftpd->Port();
        m_user = VsftpdTestServer::kUser;
        m_home = m_vsftpd->Root();
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvale-ftp-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_home = pattern;
        m_user = "corvale";
        m_pyftpdlib = std::make_unique<FtpTestServer>(std::vector<FtpTestServer::User>{{m_user, kPassword, m_home}});
        m_port = m_pyftpdlib->Port();
    }
    // A port of zero or less means either server failed to start.
    if (m_port <= 0)
        throw std::runtime_error("the FTP server " + kind + " did not start");
    m_work = m_home + kWorkFolder;
    std::filesystem::create_directories(m_work);
    // Applied to the work folder, since sessions must be able to write in it.
    GiveToSessions(m_work);
}

RealFtpServer::~RealFtpServer()
{
    // Stops pyftpdlib before deleting its root; the vsftpd root is left to VsftpdTestServer.
    m_pyftpdlib.reset();
    if (!m_vsftpd) {
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
    }
    m_vsftpd.reset();
}

void RealFtpServer::GiveToSessions(const std::string& path) const
{
    // A no-op for pyftpdlib.
    if (m_vsftpd)
        m_vsftpd->GiveToSessions(path);
}

void RealFtpServer::Write(const std::string& relative, const std::string& bytes) const
{
    WriteFile(PathOf(relative), bytes);
    GiveToSessions(PathOf(relative));
}

void RealFtpServer::MakeFolder(const std::string& relative) const
{
    std::filesystem::path path = m_work;
    // Walks the path one component at a time, so each intermediate folder is handed over too:
    // "step/inner" gives work/step, then work/step/inner.
    for (const auto& part : std::filesystem::path(relative)) {
        path /= part;
        std::filesystem::create_directories(path);
        GiveToSessions(path.string());
    }
}

void RealFtpServer::Link(const std::string& target, const std::string& relative) const
{
    // The target is stored as given, so a relative target resolves beside the link.
    std::filesystem::create_symlink(target, PathOf(relative));
    GiveToSessions(PathOf(relative));
}

PeerConnection::~PeerConnection()
{
    Close();
}

void PeerConnection::Send(const std::string& text)
{
    SendAll(m_fd, text);
}

std::string PeerConnection::ReadCommand(std::chrono::milliseconds limit)
{
    // One deadline for the whole call, across as many reads as a line needs.
    QDeadlineTimer deadline(limit.count());
    for (;;) {
        // Lines already buffered are served first, since one recv can bring several commands or
        // part of one.
        const std::size_t end = m_pending.find("\r\n");
        if (end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 2);
            // Commands() may read the list from the test thread while the script thread appends.
            std::lock_guard lock(m_mutex);
            m_commands.push_back(line);
            return line;
        }
        pollfd wait{m_fd, POLLIN, 0};
        // Timeout, a closed descriptor and a peer close all return an empty string, which callers
        // cannot tell from an empty line.
        if (m_fd < 0 || ::poll(&wait, 1, static_cast<int>(std::max<qint64>(0, deadline.remainingTime()))) <= 0)
            return {};
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return {};
        m_pending.append(buffer, static_cast<std::size_t>(n));
    }
}

bool PeerConnection::WaitForClose(std::chrono::milliseconds limit)
{
    QDeadlineTimer deadline(limit.count());
    // Returns true on close or read error, false when the deadline passes first; bytes that arrive
    // meanwhile are kept in m_pending.
    while (m_fd >= 0) {
        pollfd wait{m_fd, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(std::max<qint64>(0, deadline.remainingTime()))) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return true;
        m_pending.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

void PeerConnection::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Setting -1 makes a second Close, as from the destructor, a no-op.
    m_fd = -1;
}

std::vector<std::string> PeerConnection::Commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

ScriptedPeer::ScriptedPeer(std::function<void(PeerConnection&)> script)
{
    m_listener = ListenOn("127.0.0.1");
    // The port is known before any client connects, so the test can point the client at it at
    // once.
    m_port = BoundPort(m_listener);
    m_thread = std::thread([this, script] {
        // Waits up to 10 s for one client; with none, the thread ends and Commands stays empty.
        const int fd = AcceptWithin(m_listener, std::chrono::seconds(10));
        if (fd < 0)
            return;
        PeerConnection* connection = nullptr;
        {
            // Commands() reads m_connection from the test thread.
            std::lock_guard lock(m_mutex);
            m_connection = std::make_unique<PeerConnection>(fd);
            connection = m_connection.get();
        }
        // An exception escaping a thread would terminate the process, so script failures are
        // swallowed and show up only in the test's checks.
        try {
            script(*connection);
        } catch (...) {
        }
    });
}

ScriptedPeer::~ScriptedPeer()
{
    // Joins before closing the listener; with no client this can wait out the 10 s accept limit.
    Join();
    ::close(m_listener);
}

void ScriptedPeer::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<std::string> ScriptedPeer::Commands() const
{
    std::lock_guard lock(m_mutex);
    return m_connection ? m_connection->Commands() : std::vector<std::string>{};
}

bool ParseHostPort(const std::string& text, std::string& address, int& port)
{
    std::vector<int> parts;
    std::stringstream in(text);
    std::string field;
    while (std::getline(in, field, ','))
        parts.push_back(std::atoi(field.c_str()));
    if (parts.size() != 6)
        return false;
    address = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
              std::to_string(parts[3]);
    port = parts[4] * 256 + parts[5];
    return true;
}

std::string PasvReply(const std::string& shownAddress, int port)
{
    std::string hosts = shownAddress;
    for (char& c : hosts) {
        if (c == '.')
            c = ',';
    }
    // The inverse of ParseHostPort: port 1025 is written as ",4,1".
    return "227 Entering Passive Mode (" + hosts + "," + std::to_string(port / 256) + "," +
           std::to_string(port % 256) + ").\r\n";
}

FtpEvents::FtpEvents(FtpClient& client)
{
    // The name is a string literal, so capturing the pointer outlives the connection.
    const auto record = [this](const char* name) {
        return [this, name](int status) { completions.emplace_back(name, status); };
    };
    QObject::connect(&client, &FtpClient::OnConnect, record("OnConnect"));
    QObject::connect(&client, &FtpClient::OnCreateDirectory, record("OnCreateDirectory"));
    QObject::connect(&client, &FtpClient::OnDeleteFile, record("OnDeleteFile"));
    QObject::connect(&client, &FtpClient::OnGetCurrentDirectory, record("OnGetCurrentDirectory"));
    QObject::connect(&client, &FtpClient::OnSetCurrentDirectory, record("OnSetCurrentDirectory"));
    QObject::connect(&client, &FtpClient::OnRemoveDirectory, record("OnRemoveDirectory"));
    QObject::connect(&client, &FtpClient::OnRenameFile, record("OnRenameFile"));
    QObject::connect(&client, &FtpClient::OnDownloadFile, record("OnDownloadFile"));
    QObject::connect(&client, &FtpClient::OnUploadFile, record("OnUploadFile"));
    QObject::connect(&client, &FtpClient::OnEnumFiles, record("OnEnumFiles"));
    QObject::connect(&client, &FtpClient::OnQuitSession, record("OnQuitSession"));
    QObject::connect(&client, &FtpClient::OnStateChange, [this](int state) { states.push_back(state); });
    QObject::connect(&client, &FtpClient::SessionProtocolMessage,
                     [this](const std::string& text, int type) { messages.push_back(std::to_string(type) + " " + text); });
    QObject::connect(&client, &FtpClient::OnDataTransferProgress, [this](qint64 bytes) { progress.push_back(bytes); });
}

int FtpEvents::Count(const std::string& event) const
{
    int count = 0;
    for (const auto& [name, status] : completions)
        count += name == event ? 1 : 0;
    return count;
}

int FtpEvents::Wait(const std::string& event, std::chrono::milliseconds limit)
{
    // consumed counts the completions of this event already returned, so successive Waits for one
    // event get the first, second and later completions in order.
    const std::size_t wanted = consumed[event];
    // On timeout it returns -1 and consumes nothing.
    if (!WaitUntil([&] { return static_cast<std::size_t>(Count(event)) > wanted; }, limit))
        return -1;
    std::size_t seen = 0;
    for (const auto& [name, status] : completions) {
        if (name != event)
            continue;
        if (seen++ == wanted) {
            consumed[event] = wanted + 1;
            return status;
        }
    }
    return -1;
}

int LogIn(FtpClient& client, FtpEvents& events, int port, const std::string& user, const std::string& password)
{
    client.SetFtpServer("127.0.0.1");
    client.SetRemotePort(port);
    client.SetUserName(user);
    client.SetPassword(password);
    client.Connect();
    // Returns the OnConnect status, or -1 if none arrives in time.
    return events.Wait("OnConnect");
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps CR LF as is; a missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // Truncates, so a shorter write leaves no old tail behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace corvale::test
