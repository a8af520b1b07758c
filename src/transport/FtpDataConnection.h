#pragma once

#include "transport/Socket.h"

#include <string>

namespace corvale {

// The data connection of the FTP client's transfers: in active mode a local
// port the server connects to, in passive mode a connection to the port the
// server names. Whatever is dropped is closed outright, so that nothing it
// raises later can be taken by a newer transfer for its own.
class FtpDataConnection {
public:
    // How many local ports active mode tries before the transfer fails.
    static constexpr int MaxActivePortAttempts = 64;

    // The socket, whose signals the client handles.
    Socket& Stream() { return m_socket; }
    const Socket& Stream() const { return m_socket; }

    // Active mode: listens on the next free port at the local address the
    // server already talks to and returns PORT's argument. Throws when no
    // port could be opened.
    std::string Listen(const std::string& localIP);
    // Passive mode: connects to the port a PASV reply names, at the address
    // of the server, not the one in the reply. A reply without a port, or a
    // connection that cannot start, leaves it unopened.
    void ConnectPassive(const std::string& reply, const std::string& serverAddress);
    // Takes the connection a peer opened to the listening port, but only one
    // and only from the server; anyone else is turned away and the port stays
    // open for the server. False when turned away; throws when the accept
    // fails.
    bool Accept(int requestID, const std::string& serverAddress);
    // Ends both directions and closes the handle.
    void Close();
    // Closes the handle without a shutdown first.
    void CloseAtOnce();

    // Whether the peer closed the connection of the running transfer.
    bool Closed() const { return m_closed; }
    void SetClosed(bool closed) { m_closed = closed; }

private:
    int NextActivePort();

    Socket m_socket;
    bool m_closed = false;
    long long m_activePort = 0;
};

}  // namespace corvale
