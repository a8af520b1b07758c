// Transfer speed of the FTP client next to curl, against a local pyftpdlib
// and a local vsftpd, on the same files in the same run: downloads and
// uploads of 3.5 MB and 50 MB, in active and passive mode. Each iteration is a
// whole session: connect, log in, transfer, close. vsftpd is left out when it
// cannot run here (not installed, or not root).
#include "support/FtpTestServer.h"
#include "transport/CFtpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using corvale::CFtpClient;
using corvale::test::FtpTestServer;
using corvale::test::VsftpdTestServer;

constexpr const char* kPassword = "bench-pass";
// Every transfer happens in this folder below the server's login folder.
constexpr const char* kWork = "work";

struct Server {
    std::string name;
    std::string user;
    int port = 0;
    std::string work;  // local path of the work folder
};

std::string LocalHome;

void WriteSized(const std::string& path, std::size_t size)
{
    std::string chunk(1 << 20, '\0');
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<char>((i * 131) ^ (i >> 7));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t written = 0; written < size;) {
        const std::size_t n = std::min(chunk.size(), size - written);
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        written += n;
    }
}

std::string MakeTemp(const char* name)
{
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Runs the event loop until the flag is set.
void WaitFor(const bool& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(1);
    if (!done)
        loop.exec();
}

struct Case {
    const Server* server;
    bool upload;
    bool passive;
    std::string file;
};

// One whole session with the client; false when any step failed.
bool ClientSession(const Case& c)
{
    CFtpClient client;
    client.SetFtpServer("127.0.0.1");
    client.SetRemotePort(c.server->port);
    client.SetUserName(c.server->user);
    client.SetPassword(kPassword);
    client.SetPassiveMode(c.passive);
    bool done = false;
    int status = -1;
    const auto finish = [&](int s) {
        status = s;
        done = true;
    };
    QObject::connect(&client, &CFtpClient::OnConnect, finish);
    QObject::connect(&client, &CFtpClient::OnDownloadFile, finish);
    QObject::connect(&client, &CFtpClient::OnUploadFile, finish);
    client.Connect();
    WaitFor(done);
    if (status != 0) {
        std::fprintf(stderr, "login failed: status %d, error %d %s\n", status, client.LastFtpError().Number(),
                     client.LastFtpError().Description().c_str());
        return false;
    }
    done = false;
    const std::string remote = std::string(kWork) + "/" + c.file;
    if (c.upload) {
        client.UploadFile(LocalHome + "/" + c.file, std::string(kWork) + "/up-" + c.file, 0);
    } else if (!client.DownloadFile(remote, LocalHome + "/down-" + c.file, true)) {
        return false;
    }
    WaitFor(done);
    client.CloseControlConnection();
    if (status != 0)
        std::fprintf(stderr, "%s failed: status %d, error %d %s (%s)\n", c.upload ? "upload" : "download", status,
                     client.LastFtpError().Number(), client.LastFtpError().Description().c_str(),
                     client.LastFtpError().Source().c_str());
    return status == 0;
}

bool CurlSession(const Case& c)
{
    const QString url = QString("ftp://127.0.0.1:%1/%2/").arg(c.server->port).arg(kWork);
    const QString file = QString::fromStdString(c.file);
    const QString local = QString::fromStdString(LocalHome + "/");
    QStringList args{"-s", "-S", "--user", QString::fromStdString(c.server->user) + ":" + kPassword};
    if (!c.passive)
        args << "-P" << "127.0.0.1";
    if (c.upload)
        args << "-T" << local + file << url + "curl-up-" + file;
    else
        args << "-o" << local + "curl-down-" + file << url + file;
    QProcess curl;
    curl.setProcessChannelMode(QProcess::ForwardedChannels);
    curl.start("curl", args);
    return curl.waitForFinished(120000) && curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
}

void Transfer(benchmark::State& state, bool useCurl, Case c)
{
    for (auto _ : state) {
        const bool ok = useCurl ? CurlSession(c) : ClientSession(c);
        if (!ok) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(LocalHome + "/" + c.file)));
}

// Prints, after the usual table, each client time next to curl's.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for the case.
        for (const Run& run : runs) {
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            m_times.emplace_back(run.run_name.str(), run.GetAdjustedRealTime());
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::map<std::string, double> byName(m_times.begin(), m_times.end());
        std::printf("\n%-40s %10s %10s %7s\n", "transfer", "client ms", "curl ms", "ratio");
        for (const auto& [name, ms] : m_times) {
            if (name.rfind("Client/", 0) != 0)
                continue;
            const std::string key = name.substr(7, name.size() - 7 - std::string("/real_time").size());
            const auto curl = byName.find("Curl/" + key + "/real_time");
            if (curl != byName.end())
                std::printf("%-40s %10.1f %10.1f %7.2f\n", key.c_str(), ms, curl->second, ms / curl->second);
        }
    }

private:
    std::vector<std::pair<std::string, double>> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LocalHome = MakeTemp("corvale-bench-local");
    const std::string pyHome = MakeTemp("corvale-bench-server");
    FtpTestServer pyftpdlib({{"bench", kPassword, pyHome}});
    std::unique_ptr<VsftpdTestServer> vsftpd;
    std::vector<Server> servers;
    if (pyftpdlib.Port() > 0)
        servers.push_back({"pyftpdlib", "bench", pyftpdlib.Port(), pyHome + "/" + kWork});
    if (const std::string why = VsftpdTestServer::Unavailable(); why.empty()) {
        vsftpd = std::make_unique<VsftpdTestServer>(kPassword);
        if (vsftpd->Port() > 0)
            servers.push_back({"vsftpd", VsftpdTestServer::kUser, vsftpd->Port(), vsftpd->Root() + "/" + kWork});
    } else {
        std::fprintf(stderr, "vsftpd left out: %s\n", why.c_str());
    }
    const std::pair<const char*, std::size_t> files[] = {{"3.5MB.bin", 3670016}, {"50MB.bin", 50u << 20}};
    for (const auto& [name, size] : files)
        WriteSized(LocalHome + "/" + name, size);
    for (const Server& server : servers) {
        std::filesystem::create_directories(server.work);
        if (vsftpd && server.name == "vsftpd")
            vsftpd->GiveToSessions(server.work);
        for (const auto& [name, size] : files)
            std::filesystem::copy_file(LocalHome + "/" + name, server.work + "/" + name);
    }
    for (const Server& server : servers) {
        for (const auto& [name, size] : files) {
            for (const bool upload : {false, true}) {
                for (const bool passive : {false, true}) {
                    const std::string key = server.name + (upload ? "/put/" : "/get/") + name +
                                            (passive ? "/passive" : "/active");
                    const Case c{&server, upload, passive, name};
                    for (const bool curl : {false, true})
                        benchmark::RegisterBenchmark(((curl ? "Curl/" : "Client/") + key).c_str(), Transfer, curl, c)
                            ->Unit(benchmark::kMillisecond)
                            ->UseRealTime();
                }
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(pyHome, ec);
    std::filesystem::remove_all(LocalHome, ec);
    return 0;
}
