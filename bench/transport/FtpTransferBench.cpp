// Transfer speed of the FTP client against a local pyftpdlib server, next to
// curl in active mode (-P 127.0.0.1) on the same files in the same run. Each
// iteration is a whole session: connect, log in, transfer, close.
#include "transport/CFtpClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace {

using corvale::CFtpClient;

constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-pass";

struct Setup {
    QProcess server;
    std::string serverHome;
    std::string localHome;
    int port = 0;
};
Setup* gSetup = nullptr;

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

void StartServer(Setup& setup)
{
    setup.serverHome = MakeTemp("corvale-bench-server");
    setup.localHome = MakeTemp("corvale-bench-local");
    setup.server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    setup.server.start("/usr/bin/python3",
                       {CORVALE_SOURCE_DIR "/tests/support/ftp_server.py",
                        QString::fromStdString(std::string(kUser) + ":" + kPassword + ":" + setup.serverHome)});
    QDeadlineTimer deadline(15000);
    while (!setup.server.canReadLine() && !deadline.hasExpired())
        setup.server.waitForReadyRead(500);
    setup.port = setup.server.readLine().trimmed().toInt();
    if (setup.port <= 0)
        throw std::runtime_error("the FTP server did not start");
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

// One whole session with the client; false when any step failed.
bool ClientSession(bool upload, const std::string& name, std::int16_t chunk)
{
    CFtpClient client;
    client.SetFtpServer("127.0.0.1");
    client.SetRemotePort(gSetup->port);
    client.SetUserName(kUser);
    client.SetPassword(kPassword);
    client.SetSendBufferLength(chunk);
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
    if (upload) {
        client.UploadFile(gSetup->localHome + "/" + name, "up-" + name, 0);
    } else if (!client.DownloadFile(name, gSetup->localHome + "/down-" + name, true)) {
        return false;
    }
    WaitFor(done);
    client.CloseControlConnection();
    if (status != 0)
        std::fprintf(stderr, "%s failed: status %d, error %d %s (%s)\n", upload ? "upload" : "download", status,
                     client.LastFtpError().Number(), client.LastFtpError().Description().c_str(),
                     client.LastFtpError().Source().c_str());
    return status == 0;
}

bool CurlSession(bool upload, const std::string& name)
{
    const QString url = QString("ftp://127.0.0.1:%1/").arg(gSetup->port);
    QStringList args{"-s", "-S", "-P", "127.0.0.1", "--user", QString(kUser) + ":" + kPassword};
    if (upload)
        args << "-T" << QString::fromStdString(gSetup->localHome + "/" + name) << url + "curl-up-" + QString::fromStdString(name);
    else
        args << "-o" << QString::fromStdString(gSetup->localHome + "/curl-down-" + name) << url + QString::fromStdString(name);
    QProcess curl;
    curl.setProcessChannelMode(QProcess::ForwardedChannels);
    curl.start("curl", args);
    return curl.waitForFinished(120000) && curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
}

void Transfer(benchmark::State& state, bool useCurl, bool upload, std::string name, std::int16_t chunk)
{
    for (auto _ : state) {
        const bool ok = useCurl ? CurlSession(upload, name) : ClientSession(upload, name, chunk);
        if (!ok) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(gSetup->localHome + "/" + name)));
}

// Prints, after the usual table, each client time next to curl's.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred)
                m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %12s %12s %8s\n", "transfer", "client ms", "curl -P ms", "ratio");
        for (const auto& [name, ms] : m_seconds) {
            if (name.rfind("Client/", 0) != 0)
                continue;
            std::string key = name.substr(7, name.size() - 7 - std::string("/real_time").size());
            const std::size_t chunk = key.find("/chunk");
            const std::string curlName = "Curl/" + key.substr(0, chunk) + "/real_time";
            auto curl = m_seconds.find(curlName);
            if (curl == m_seconds.end())
                continue;
            std::printf("%-28s %12.1f %12.1f %8.2f\n", key.c_str(), ms, curl->second, ms / curl->second);
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Setup setup;
    gSetup = &setup;
    StartServer(setup);
    const std::pair<const char*, std::size_t> files[] = {{"3.5MB.bin", 3670016}, {"50MB.bin", 50u << 20}};
    for (const auto& [name, size] : files) {
        WriteSized(setup.serverHome + "/" + name, size);
        WriteSized(setup.localHome + "/" + name, size);
        for (const char* direction : {"Download", "Upload"}) {
            const bool upload = std::string(direction) == "Upload";
            const std::string key = std::string(direction) + "/" + name;
            for (std::int16_t chunk : {std::int16_t(1460), std::int16_t(8192)}) {
                if (!upload && chunk != 1460)
                    continue;
                const std::string label = upload ? "/chunk" + std::to_string(chunk) : std::string();
                benchmark::RegisterBenchmark(("Client/" + key + label).c_str(), Transfer, false, upload, name, chunk)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
            benchmark::RegisterBenchmark(("Curl/" + key).c_str(), Transfer, true, upload, name, std::int16_t(1460))
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    ComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    setup.server.closeWriteChannel();
    setup.server.waitForFinished(5000);
    std::error_code ec;
    std::filesystem::remove_all(setup.serverHome, ec);
    std::filesystem::remove_all(setup.localHome, ec);
    return 0;
}
