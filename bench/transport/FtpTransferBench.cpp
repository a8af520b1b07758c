// Transfer speed of the FTP client next to curl, against a local pyftpdlib
// and a local vsftpd, on the same files in the same run: downloads and
// uploads of a configuration-sized file, 3.5 MB and 16 MiB (the largest
// download the client takes), and uploads of 50 MB, in active and passive
// mode. Both sides are whole processes, as a user sees them: the
// client as the small ftp_session program, run in alternation with curl, pair
// by pair. Each run is a whole session: connect, log in, transfer, close.
// vsftpd is left out when it cannot run here (not installed, or not root).
//
// bench_transport [--pairs=N] [Google Benchmark flags]
#include "platform/AtomicFile.h"
#include "support/FtpTestServer.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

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

struct Case {
    const Server* server;
    bool upload;
    bool passive;
    std::string file;
};

std::string SessionProgram;
int Pairs = 11;

// Runs one process to its end, its output thrown away but for errors; its
// wall time in milliseconds, or a negative number when it failed.
double TimeProcess(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

std::vector<std::string> ClientCommand(const Case& c)
{
    const std::string remote = std::string(kWork) + "/" + (c.upload ? "up-" : "") + c.file;
    const std::string local = LocalHome + "/" + (c.upload ? "" : "down-") + c.file;
    return {SessionProgram, c.upload ? "put" : "get", c.passive ? "passive" : "active",
            std::to_string(c.server->port), c.server->user, kPassword, remote, local};
}

std::vector<std::string> CurlCommand(const Case& c)
{
    const std::string url = "ftp://127.0.0.1:" + std::to_string(c.server->port) + "/" + kWork + "/";
    std::vector<std::string> args{"curl", "-s", "-S", "--user", c.server->user + ":" + kPassword};
    if (!c.passive)
        args.insert(args.end(), {"-P", "127.0.0.1"});
    if (c.upload)
        args.insert(args.end(), {"-T", LocalHome + "/" + c.file, url + "curl-up-" + c.file});
    else
        args.insert(args.end(), {"-o", LocalHome + "/curl-down-" + c.file, url + c.file});
    return args;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each iteration is one pair: the client's session as a process, then curl's,
// so that a drift of the machine's speed touches both alike. The time the
// table shows is the client's; the counters carry both medians and the median
// of the pairs' ratios.
void Pair(benchmark::State& state, Case c)
{
    const auto client = ClientCommand(c);
    const auto curl = CurlCommand(c);
    std::vector<double> clientMs, curlMs, ratios;
    for (auto _ : state) {
        const double a = TimeProcess(client);
        const double b = TimeProcess(curl);
        if (a < 0 || b < 0) {
            state.SkipWithError(a < 0 ? "client session failed" : "curl session failed");
            break;
        }
        state.SetIterationTime(a / 1000.0);
        clientMs.push_back(a);
        curlMs.push_back(b);
        ratios.push_back(a / b);
    }
    state.counters["client_ms"] = Median(clientMs);
    state.counters["curl_ms"] = Median(curlMs);
    state.counters["ratio"] = Median(ratios);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(LocalHome + "/" + c.file)));
}

// Prints, after the usual table, each case's medians and its median ratio.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type == Run::RT_Aggregate)
                continue;
            m_rows.push_back({run.run_name.function_name, run.counters.at("client_ms").value,
                              run.counters.at("curl_ms").value, run.counters.at("ratio").value,
                              static_cast<long>(run.iterations)});
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nmedians of whole sessions, client and curl in alternation\n");
        std::printf("%-36s %6s %10s %10s %7s\n", "transfer", "pairs", "client ms", "curl ms", "ratio");
        for (const Row& row : m_rows)
            std::printf("%-36s %6ld %10.1f %10.1f %7.2f\n", row.name.c_str(), row.pairs, row.client, row.curl,
                        row.ratio);
    }

private:
    struct Row {
        std::string name;
        double client;
        double curl;
        double ratio;
        long pairs;
    };
    std::vector<Row> m_rows;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SessionProgram = QCoreApplication::applicationDirPath().toStdString() + "/ftp_session";
    // --pairs=N: how many client/curl pairs each case runs (default 11).
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pairs=", 8) == 0) {
            Pairs = std::max(1, std::atoi(argv[i] + 8));
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            break;
        }
    }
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
    // The client refuses to download more than the largest configuration
    // file: downloads stop at that size, uploads go on to 50 MB.
    const std::pair<const char*, std::size_t> files[] = {{"64KB.bin", 64u << 10},
                                                         {"3.5MB.bin", 3670016},
                                                         {"16MB.bin", corvale::kMaxConfigFileBytes},
                                                         {"50MB.bin", 50u << 20}};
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
                if (!upload && size > corvale::kMaxConfigFileBytes)
                    continue;
                for (const bool passive : {false, true}) {
                    const std::string key = server.name + (upload ? "/put/" : "/get/") + name +
                                            (passive ? "/passive" : "/active");
                    const Case c{&server, upload, passive, name};
                    benchmark::RegisterBenchmark(key.c_str(), Pair, c)
                        ->Unit(benchmark::kMillisecond)
                        ->UseManualTime()
                        ->Iterations(Pairs);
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
