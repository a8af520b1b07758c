/*
 * Finds a loopback port that is free at the moment of the call, and tells whether a given process
 * holds a listening TCP socket on a port. It does this by matching the socket inodes that
 * /proc/net/tcp and tcp6 list as listening against the process's fd links.
 */
#include "support/LoopbackPorts.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace corvale::test {

namespace fs = std::filesystem;

int UnusedLocalPort()
{
    // The zeroed sin_port asks the kernel to pick a free port; getsockname then reads back which
    // one it chose.
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Stays 0 when bind or getsockname fails, so the caller gets 0.
    int port = 0;
    if (::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(handle);
    return port;
}

bool ListensOnLoopback(pid_t process, int port)
{
    // A listening socket's inode, as /proc/net/tcp lists it.
    std::set<std::string> listening;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream sockets(table);
        std::string line;
        // Skips the table's header line.
        std::getline(sockets, line);
        while (std::getline(sockets, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            // The local field is hex "address:port", so "0100007F:1F90" is parsed as port 0x1F90 =
            // 8080.
            const std::size_t colon = local.rfind(':');
            constexpr const char* kListen = "0A";
            if (state == kListen && colon != std::string::npos &&
                std::strtol(local.c_str() + colon + 1, nullptr, 16) == port)
                listening.insert("socket:[" + inode + "]");
        }
    }
    // The error_code overloads make an unreadable fd folder or link yield no match instead of
    // throwing.
    std::error_code error;
    for (const fs::directory_entry& handle :
         fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        std::error_code unreadable;
        // A socket's fd link reads "socket:[inode]", the same form as the set's entries.
        if (listening.count(fs::read_symlink(handle.path(), unreadable).string()))
            return true;
    }
    return false;
}

}  // namespace corvale::test
