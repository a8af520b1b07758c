// The typical request end to end: the wizard's mode written by the page is
// the access a real Apache gives. Apache serves the page's working copy on a
// loopback port from a temporary folder; requests come from 127.0.0.1 and
// from 127.0.0.2.

#include "DirectoryPagesKit.h"

#include "support/LoopbackPorts.h"

#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace corvale::test::directory_security_apache_test {
namespace {

namespace fs = std::filesystem;

// Absolute paths of the system Apache and its modules; SetUp skips the tests when either is
// missing.
constexpr const char* kApache = "/usr/sbin/apache2";
constexpr const char* kModules = "/usr/lib/apache2/modules";

// The status code of GET / sent from `source` to 127.0.0.1:port; 0 when no
// answer came.
int StatusFrom(const char* source, int port)
{
    // SOCK_CLOEXEC keeps this socket from being inherited by the Apache process QProcess starts.
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return 0;
    // Five-second send and receive timeouts make a silent server end the read with an error, so
    // the function returns 0 instead of hanging.
    timeval timeout{5, 0};
    ::setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(handle, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    std::string reply;
    if (::bind(handle, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
        ::connect(handle, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        const std::string request = "GET /index.html HTTP/1.0\r\nHost: localhost\r\n\r\n";
        // MSG_NOSIGNAL makes a peer that already closed return an error from send instead of
        // raising SIGPIPE in the test process.
        if (::send(handle, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[256];
            ssize_t got = 0;
            // Only the status line is needed, so reading stops once a CRLF has arrived, or when
            // the peer closes or the timeout ends recv.
            while (reply.find("\r\n") == std::string::npos && (got = ::recv(handle, buffer, sizeof buffer, 0)) > 0)
                reply.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(handle);
    // "HTTP/1.1 200 OK"
    const std::size_t blank = reply.find(' ');
    // The number after the first blank: "HTTP/1.1 403 Forbidden" gives 403; an empty reply, or one
    // without a blank, gives 0.
    return blank == std::string::npos ? 0 : std::atoi(reply.c_str() + blank + 1);
}

// Apache in the foreground (-X) on one working copy, stopped when this ends.
class ApacheServing {
public:
    ApacheServing(const std::string& conf, int port) : m_port(port)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // -X keeps Apache to one process in the foreground, so terminating the QProcess stops the
        // whole server.
        m_process.start(kApache, {"-X", "-f", QString::fromStdString(conf)});
        // The result is not checked here; Ready returns false at once for a process that is not
        // running.
        m_process.waitForStarted(5000);
    }
    ~ApacheServing()
    {
        m_process.terminate();
        // SIGTERM first, then a kill if Apache has not exited within five seconds.
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Not copyable, since each object owns one running server.
    ApacheServing(const ApacheServing&) = delete;
    ApacheServing& operator=(const ApacheServing&) = delete;

    // Waits (at most ten seconds) until Apache listens on its port, so that
    // no other program's server answers there.
    bool Ready()
    {
        // 100 rounds of 100 ms give the ten seconds. An Apache that exited, for example on a bad
        // configuration, ends the wait at once.
        for (int i = 0; i < 100; ++i) {
            if (m_process.state() != QProcess::Running)
                return false;
            // The listener must belong to this process id, not merely exist on the port.
            if (ListensOnLoopback(static_cast<pid_t>(m_process.processId()), m_port))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    std::string Output() { return m_process.readAll().toStdString(); }

private:
    QProcess m_process;
    int m_port;
};

class DirectorySecurityApacheTest : public SecurityPageFixture {
protected:
    void SetUp() override
    {
        if (!fs::exists(kApache) || !fs::exists(std::string(kModules) + "/mod_access_compat.so"))
            GTEST_SKIP() << "apache2-bin is needed (scripts/deps.sh installs it)";
        // A free loopback port for each test, written into the Listen line below.
        port = UnusedLocalPort();
        ASSERT_GT(port, 0);
        const std::string root = home.Folder().Path();
        home.Write("htdocs/index.html", "hello\n");
        // Apache started as root serves as www-data, which must read these.
        for (const fs::path& path : {fs::path(root), fs::path(root) / "htdocs"})
            ::chmod(path.c_str(), 0755);
        ::chmod((fs::path(root) / "htdocs" / "index.html").c_str(), 0644);
        const std::string modules = kModules;
        std::vector<std::string> lines = {
            "ServerRoot \"" + root + "\"",
            "ServerName localhost",
            "Listen 127.0.0.1:" + std::to_string(port),
            "LoadModule mpm_prefork_module " + modules + "/mod_mpm_prefork.so",
            "LoadModule authz_core_module " + modules + "/mod_authz_core.so",
            "LoadModule access_compat_module " + modules + "/mod_access_compat.so",
            "PidFile \"" + root + "/httpd.pid\"",
            "DefaultRuntimeDir \"" + root + "\"",
            "ErrorLog \"" + root + "/error.log\"",
            "DocumentRoot \"" + root + "/htdocs\"",
        };
        // Only an Apache started as root switches to www-data; otherwise it runs as the test's
        // user, who owns the folder.
        if (::geteuid() == 0) {
            lines.push_back("User www-data");
            lines.push_back("Group www-data");
        }
        // The section starts with the opposite of what each test asks for.
        lines.push_back("<Directory \"" + root + "/htdocs\">");
        lines.push_back("Order Allow,Deny");
        lines.push_back("Allow from all");
        lines.push_back("Deny from 127.0.0.1");
        lines.push_back("</Directory>");
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        Install(text);
    }

    // The page, its wizard in `mode` with 127.0.0.1 listed, and Apply.
    void ApplyWizard(security::HostMode mode)
    {
        DirectorySecurityPage* page = OpenOn("<Directory");
        ASSERT_NE(page, nullptr);
        modals.Then(SetWizard(mode, {"127.0.0.1"}));
        Click(*page, "CmdWizard");
        Apply();
    }

    std::string SyntaxCheck() { return SyntaxCheckOf(home.WorkingCopyPath("Alpha")); }

    int port = 0;
};

TEST_F(DirectorySecurityApacheTest, OnlyTheListedHostIsServed)
{
    ApplyWizard(security::HostMode::OnlyListed);
    EXPECT_NE(SyntaxCheck().find("Syntax OK"), std::string::npos) << WorkingCopy();
    ApacheServing apache(home.WorkingCopyPath("Alpha"), port);
    // When Apache does not come up, its output and error log are printed to show why.
    ASSERT_TRUE(apache.Ready()) << apache.Output() << home.Read("error.log");
    EXPECT_EQ(StatusFrom("127.0.0.1", port), 200) << WorkingCopy();
    EXPECT_EQ(StatusFrom("127.0.0.2", port), 403) << WorkingCopy();
}

TEST_F(DirectorySecurityApacheTest, AllButTheListedHostAreServed)
{
    ApplyWizard(security::HostMode::AllExceptListed);
    EXPECT_NE(SyntaxCheck().find("Syntax OK"), std::string::npos) << WorkingCopy();
    ApacheServing apache(home.WorkingCopyPath("Alpha"), port);
    ASSERT_TRUE(apache.Ready()) << apache.Output() << home.Read("error.log");
    EXPECT_EQ(StatusFrom("127.0.0.1", port), 403) << WorkingCopy();
    EXPECT_EQ(StatusFrom("127.0.0.2", port), 200) << WorkingCopy();
}

}  // namespace
}  // namespace corvale::test::directory_security_apache_test
