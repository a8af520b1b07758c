/*
 * Starts and stops local FTP servers for tests. FtpTestServer runs the Python script with one
 * "name:password:home" argument per user, reads the first line it prints as its port, and stops it
 * by closing its standard input. VsftpdTestServer first checks Unavailable, then builds a
 * temporary folder holding a chroot helper folder, the login root and a password list. It writes a
 * configuration for a free loopback port and retries up to five times until the process is seen
 * listening. Its destructor terminates the process and removes the folder.
 */
#include "support/FtpTestServer.h"

#include "support/TempProgramFolder.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace corvale::test {

FtpTestServer::FtpTestServer(const std::vector<User>& users)
{
    QStringList arguments {QString::fromStdString(SourceDir() + "/tests/support/ftp_server.py")};
    for (const auto& user : users)
        arguments << QString::fromStdString(user.name + ":" + user.password + ":" + user.home);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    QDeadlineTimer deadline(15000);
    // Waits until a whole line is readable, the process exits, or 15 seconds pass; the wait is at
    // least 1 ms so a non-positive remaining time never reaches waitForReadyRead.
    while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_process.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    // With no line, or one that is not a number, the port stays 0.
    if (m_process.canReadLine())
        m_port = m_process.readLine().trimmed().toInt();
}

FtpTestServer::~FtpTestServer()
{
    // A server that never started or already exited has nothing to stop.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The server ends when its standard input closes.
    m_process.closeWriteChannel();
    // Closing the input gets 5 seconds to end the server before it is killed.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

namespace {

constexpr const char* kVsftpd = "/usr/sbin/vsftpd";
constexpr const char* kSessionAccount = "ftp";

std::string VsftpdConfig(const std::string& folder, const std::string& root, int port)
{
    // Anonymous is the only login that needs no system account or PAM set-up;
    // the password list turns it into a login with a password. Sandboxing
    // that containers refuse is left off; it changes nothing on the wire.
    return "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" + std::to_string(port) +
           "\nbackground=NO\n"
           "secure_chroot_dir=" + folder + "/empty\n"
           "anonymous_enable=YES\nlocal_enable=NO\nanon_root=" + root + "\nftp_username=" + kSessionAccount +
           "\nsecure_email_list_enable=YES\nemail_password_file=" + folder + "/passwords\n"
           "write_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\nanon_other_write_enable=YES\n"
           "anon_world_readable_only=NO\nanon_umask=022\n"
           "connect_from_port_20=NO\nport_enable=YES\npasv_enable=YES\n"
           "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
           "xferlog_enable=NO\nsyslog_enable=NO\nvsftpd_log_file=/dev/null\n"
           "ftpd_banner=ready\ndelay_failed_login=0\n";
}

}  // namespace

std::string VsftpdTestServer::Unavailable()
{
    // The checks run in order and the first failing one gives the reason.
    if (::access(kVsftpd, X_OK) != 0)
        return "vsftpd is not installed";
    if (::geteuid() != 0)
        return "vsftpd runs its sessions apart only when started as root";
    if (!::getpwnam(kSessionAccount))
        return "there is no \"ftp\" account for vsftpd's sessions";
    return {};
}

VsftpdTestServer::VsftpdTestServer(const std::string& password)
{
    // Without vsftpd no folder is made and the port stays 0; the destructor then removes nothing.
    if (!Unavailable().empty())
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "corvale-vsftpd-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the pattern in place, which is why a writable copy is passed.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_folder = pattern;
    m_root = m_folder + "/root";
    namespace fs = std::filesystem;
    // The sessions' chroot helper folder and the login folder: both exist
    // and neither may be written to by the sessions' account.
    fs::create_directories(m_folder + "/empty");
    fs::create_directories(m_root);
    // Each folder gets mode 0755, which the sessions' account cannot write to.
    for (const auto& folder : {m_folder, m_folder + "/empty", m_root})
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    std::ofstream(m_folder + "/passwords") << password << "\n";
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    // A server left behind by a test process that died would hold its port.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // A fresh port is picked on each attempt, since another process may take one between picking
    // and binding.
    for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
        const int port = UnusedLocalPort();
        const std::string config = m_folder + "/vsftpd.conf";
        std::ofstream(config, std::ios::trunc) << VsftpdConfig(m_folder, m_root, port);
        m_process.start(QString::fromLatin1(kVsftpd), {QString::fromStdString(config)});
        QDeadlineTimer deadline(15000);
        while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            // Success is judged by this process listening on the port, not by anything it prints.
            if (ListensOnLoopback(static_cast<pid_t>(m_process.processId()), port)) {
                m_port = port;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Lets QProcess notice an exit, so the loop stops as soon as vsftpd dies.
            m_process.waitForFinished(0);
        }
        // A failed attempt is killed before the next one starts.
        if (m_port == 0) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
}

VsftpdTestServer::~VsftpdTestServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Terminate is tried first, with kill after 5 seconds.
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    // m_folder is empty when vsftpd was unavailable, so there is nothing to remove; errors from
    // the removal are ignored.
    if (!m_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
}

void VsftpdTestServer::GiveToSessions(const std::string& path) const
{
    // lchown changes a link itself rather than its target; without the account nothing changes,
    // and a failing call goes unreported.
    if (const passwd* account = ::getpwnam(kSessionAccount))
        ::lchown(path.c_str(), account->pw_uid, account->pw_gid);
}

}  // namespace corvale::test
