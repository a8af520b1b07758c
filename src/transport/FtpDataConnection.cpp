/*
 * Opens and drops the FTP data socket. Listen binds a listener at the control connection's local
 * address and returns the PORT argument. It tries ports from a counter that is kept from one
 * transfer to the next. ConnectPassive reads a port from a PASV reply and connects to the server's
 * own address. Accept checks that an incoming connection comes from the server, then takes it in
 * place of the listener. m_closed is cleared whenever Listen or ConnectPassive starts a
 * connection.
 */
#include "transport/FtpDataConnection.h"

#include "platform/ModelError.h"
#include "platform/TextUtil.h"
#include "transport/FtpSupport.h"

#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace corvale {
namespace {

// The peer of a connected handle as dotted IPv4 text, read through getpeername; empty when
// getpeername fails, which Accept treats as a stranger.
std::string PeerOf(int handle)
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (::getpeername(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
    return text;
}

}  // namespace

void FtpDataConnection::CloseAtOnce()
{
    // A connection in use needs two steps: its sending side, then the handle.
    for (int step = 0; step < 2 && m_socket.SocketHandle() != -1; ++step)
        m_socket.CloseSocket();
}

void FtpDataConnection::Close()
{
    if (m_socket.SocketHandle() != -1)
        ::shutdown(m_socket.SocketHandle(), SHUT_RDWR);
    CloseAtOnce();
}

int FtpDataConnection::NextActivePort()
{
    if (m_activePort == 0) {
        std::mt19937 generator(static_cast<std::uint32_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count()));
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        // The first port is drawn at random from about 20000 to 40001, and each later call takes
        // the next one, so successive transfers follow on from each other.
        m_activePort = std::lrint(unit(generator) * 20001.0f + 20000.0f);
    } else {
        ++m_activePort;
    }
    // The counter runs on; the port it names stays within 20000 to 65535.
    if (m_activePort > 65535)
        return static_cast<int>(20000 + (m_activePort - 20000) % 45536);
    // Up to 65535 the counter is the port itself; past it, 65536 wraps to 20000 + 45536 % 45536 =
    // 20000 and 65537 to 20001.
    return static_cast<int>(m_activePort);
}

std::string FtpDataConnection::Listen(const std::string& localIP)
{
    if (localIP.empty())
        throw ModelError(16000 + 425, "CFtpClient.OpenActiveDataPort", ftp::ReplyText(425));
    bool listening = false;
    std::optional<ModelError> failure;
    int port = 0;
    // Each attempt drops the previous socket first; a bind or listen that throws moves on to the
    // next port, and only the last such error is kept.
    for (int attempt = 0; attempt < MaxActivePortAttempts && !listening; ++attempt) {
        port = NextActivePort();
        CloseAtOnce();
        m_socket.SetLocalPort(port);
        try {
            m_socket.Bind(port, localIP);
            m_socket.Listen();
            listening = m_socket.State() == Socket::SocketStateListening;
        } catch (const ModelError& e) {
            failure = e;
        }
    }
    if (!listening) {
        CloseAtOnce();
        if (failure)
            throw ModelError(failure->Number(), "CFtpClient.OpenActiveDataPort", failure->Description());
        throw ModelError(16000 + 425, "CFtpClient.OpenActiveDataPort", ftp::ReplyText(425));
    }
    m_closed = false;
    return ftp::ReplaceAll(localIP, ".", ",") + "," + std::to_string(port / 256) + "," + std::to_string(port % 256);
}

void FtpDataConnection::ConnectPassive(const std::string& reply, const std::string& serverAddress)
{
    try {
        const std::size_t open = reply.find('(');
        const std::size_t close = reply.find(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            return;
        const std::string inside = reply.substr(open + 1, close - open - 1);
        int fields[6] = {};
        std::size_t start = 0;
        for (int i = 0; i < 6; ++i) {
            const std::size_t comma = inside.find(',', start);
            // Each of six comma-separated fields must parse as a number; a bad field or fewer than
            // six returns with nothing opened, and a seventh field is ignored.
            if (!ftp::ParseNumber(
                    Trim(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start)),
                    fields[i]))
                return;
            if (comma == std::string::npos && i < 5)
                return;
            start = comma + 1;
        }
        // The four address fields are parsed but not used. Example: (10,0,0,7,195,80) gives 195 *
        // 256 + 80 = 50000.
        const int port = fields[4] * 256 + fields[5];
        if (serverAddress.empty() || port < 1 || port > 65535)
            return;
        CloseAtOnce();
        m_socket.SetLocalPort(0);
        m_closed = false;
        m_socket.Connect(serverAddress, port);
    } catch (const ModelError&) {
    }
}

bool FtpDataConnection::Accept(int requestID, const std::string& serverAddress)
{
    const std::string peer = PeerOf(requestID);
    // A refused handle is closed while the listener stays. An accepted one first closes the
    // listener, so any later request finds no listening socket and is refused.
    if (serverAddress.empty() || m_socket.State() != Socket::SocketStateListening || peer.empty() ||
        peer != serverAddress) {
        ::close(requestID);
        return false;
    }
    CloseAtOnce();
    m_socket.Accept(requestID);
    return true;
}

}  // namespace corvale
