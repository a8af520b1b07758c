/*
 * Shared helpers for the transport tests: a gtest environment that gives the process one
 * QCoreApplication, waits that spin nested Qt event loops in short slices, and blocking POSIX
 * socket calls for the far ends. WaitUntil and RunEventsFor need the application made in SetUp,
 * and sockets made by these calls belong to the caller, who must close them.
 */
#include "TestKit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvale::test {
namespace {

// The transport runs on Qt's event loop: every test process gets one
// QCoreApplication before the first test and keeps it to the end.
class CoreApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // An application made elsewhere is kept; TearDown then deletes a null pointer, which does
        // nothing.
        if (!QCoreApplication::instance())
            m_app = new QCoreApplication(m_argc, m_argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    int m_argc = 1;
    // The argument storage lives in the object because QCoreApplication requires argc and argv to
    // stay valid while it exists.
    char m_name[16] = "test_transport";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication* m_app = nullptr;
};

// Registering during static initialisation hands the environment to gtest, which owns it and runs
// SetUp before the first test.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    QDeadlineTimer deadline(limit.count());
    // The condition is checked before each slice, so one already true returns without running the
    // loop.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        // Each slice runs a fresh nested loop for about 5 ms, so the limit may be overrun by one
        // slice plus the handlers it runs.
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void RunEventsFor(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(span.count()), &loop, &QEventLoop::quit);
    loop.exec();
}

// Binds port 0 on loopback, reads the port the kernel chose and closes; the port may be taken
// again once the call returns.
int UnusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    const int port = BoundPort(fd);
    ::close(fd);
    return port;
}

int BoundPort(int handle)
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

int ListenOn(const char* address)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &local.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    ::listen(fd, 8);
    return fd;
}

int AcceptWithin(int listener, std::chrono::milliseconds limit)
{
    pollfd wait{listener, POLLIN, 0};
    // Returns -1 both on timeout (0) and on a poll failure (negative).
    if (::poll(&wait, 1, static_cast<int>(limit.count())) <= 0)
        return -1;
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

int ConnectTo(const char* address, int port, const char* from)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (from) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        // Binding to `from` chooses the source address; the port stays one the kernel picks.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
            ::close(fd);
            return -1;
        }
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, address, &target.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void SendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // A failure or zero write ends the loop without a report, so part of the bytes may be
        // unsent.
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace corvale::test
