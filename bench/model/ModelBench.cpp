// Reads, writes, snapshots and reloads a generated 30,000-line httpd.conf
// (hundreds of virtual hosts, each with Directory, Location and IfModule
// sections), and times Apache's own syntax check ("apache2 -t") on the same
// file in the same run. The goal: reading plus writing takes at most a fifth
// of Apache's check.

#include "support/ModelWrites.h"
#include "model/ConfigFile.h"
#include "platform/AtomicFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed to posix_spawn so that Apache runs with this process's environment.
extern char** environ;

namespace {

using corvale::ConfigFile;

// Fixed install paths: the syntax check and the LoadModule lines in the generated file depend on
// Apache and its modules being found here.
constexpr const char* kApache = "/usr/sbin/apache2";
constexpr const char* kModules = "/usr/lib/apache2/modules";
constexpr int kTargetLines = 30000;

// Filled by main before any benchmark runs. The benchmarks read workingCopy from it.
struct BenchEnv {
    std::string home;
    std::string workingCopy;
};

BenchEnv& Env()
{
    static BenchEnv env;
    return env;
}

// Yields 51 lines per host: sections nested up to two deep, indented with a mix of spaces and
// tabs, and a closing line with no trailing blank line.
std::string VirtualHost(int n, const std::string& root)
{
    const std::string site = "site" + std::to_string(n);
    std::string text;
    auto line = [&](const std::string& l) { text += l + "\n"; };
    line("# " + site);
    // Port 8080 matches the file's one Listen line.
    line("<VirtualHost *:8080>");
    line("    ServerName " + site + ".example.com");
    line("    ServerAlias www." + site + ".example.com " + site + ".example.org");
    line("    ServerAdmin webmaster@" + site + ".example.com");
    line("    DocumentRoot \"" + root + "/www\"");
    line("    DirectoryIndex index.html index.htm index.php");
    line("    ErrorDocument 404 /errors/404.html");
    line("    ErrorDocument 500 /errors/500.html");
    line("    Alias /static/ \"" + root + "/www/static/\"");
    line("    Redirect permanent /old http://" + site + ".example.com/new");
    line("    AddType application/font-woff .woff");
    line("    LogLevel warn");
    line("    <Directory \"" + root + "/www\">");
    line("\tOptions Indexes FollowSymLinks");
    line("\tAllowOverride None");
    line("\tRequire all granted");
    line("\t<Limit POST PUT>");
    line("\t    Require all denied");
    line("\t</Limit>");
    line("    </Directory>");
    line("    <Directory \"" + root + "/www/private\">");
    line("\tOptions None");
    line("\tAllowOverride AuthConfig");
    line("\tRequire all denied");
    line("    </Directory>");
    line("    <Location /status>");
    line("\tRequire all denied");
    line("    </Location>");
    line("    <Location /api>");
    line("\tRequire all granted");
    line("\tHeader set Cache-Control \"no-store\"");
    line("    </Location>");
    line("    <IfModule headers_module>");
    line("\tHeader set X-Site \"" + site + "\"");
    line("\tHeader always set X-Frame-Options DENY");
    line("\tHeader unset ETag");
    line("    </IfModule>");
    line("    <IfModule mime_module>");
    line("\tAddType text/plain .log");
    line("\tAddCharset UTF-8 .txt");
    line("    </IfModule>");
    line("    <IfModule dir_module>");
    line("\t<Location /docs>");
    line("\t    Options Indexes");
    line("\t</Location>");
    line("    </IfModule>");
    line("    <IfVersion >= 2.4>");
    line("\tHeader set X-Version \"2.4\"");
    line("    </IfVersion>");
    line("</VirtualHost>");
    return text;
}

std::string GenerateConfig(const std::string& root, int& lines)
{
    std::string text = "# Generated configuration\n"
                       "ServerRoot \"" + root + "\"\n"
                       "PidFile \"" + root + "/apache2.pid\"\n"
                       "ErrorLog \"" + root + "/error.log\"\n";
    for (const char* module : {"mpm_event", "authz_core", "dir", "mime", "alias", "headers"})
        text += std::string("LoadModule ") + module + "_module " + kModules + "/mod_" + module + ".so\n";
    text += "Listen 8080\n"
            "ServerName bench.example.com\n"
            "DocumentRoot \"" + root + "/www\"\n";
    // The preamble above is 13 lines: 4 header lines, 6 LoadModule lines and 3 more.
    lines = 13;
    // Hosts are added while the total is below the target. 587 hosts reach 13 + 587 * 51 = 29,950
    // lines, so a 588th is added and the file ends at 30,001 lines.
    for (int n = 1; lines < kTargetLines; ++n) {
        const std::string host = VirtualHost(n, root);
        text += host;
        // Counts the host's newline characters, so the total stays exact even if VirtualHost
        // changes length.
        lines += static_cast<int>(std::count(host.begin(), host.end(), '\n'));
    }
    return text;
}

// Runs "apache2 -t -f <file>" without a shell and returns its exit status;
// its output (standard output and error through one pipe) goes to `output`.
int RunApacheCheck(const std::string& config, std::string& output)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, both standard output and standard error become the pipe's write end; both
    // original descriptors are then closed there.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> args{kApache, "-t", "-f", config};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kApache, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    output.clear();
    char buffer[4096];
    // Reads until end-of-file or an error. If the spawn failed, the write end is already closed,
    // so this returns at once.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    // A failed spawn leaves no child to wait for, so it returns -1 before waitpid.
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that did not exit normally, for example one killed by a signal, also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Points the model at the working copy and returns the same model, so the name can be set and the
// file read in one expression.
ConfigFile& BoundModel(ConfigFile& model)
{
    model.SetFileName(Env().workingCopy);
    return model;
}

void BM_Read(benchmark::State& state)
{
    // A fresh model each iteration, so no state carries from one read into the next.
    for (auto _ : state) {
        ConfigFile model;
        benchmark::DoNotOptimize(BoundModel(model).ReadFile());
    }
}

void BM_Write(benchmark::State& state)
{
    // Read once, outside the loop; the timed loop writes the same model again and again.
    ConfigFile model;
    BoundModel(model).ReadFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(corvale::test::WriteFile(model));
}

// The pair that is compared with Apache's check, both here and in the alternating rounds in main.
void BM_ReadPlusWrite(benchmark::State& state)
{
    for (auto _ : state) {
        ConfigFile model;
        BoundModel(model).ReadFile();
        benchmark::DoNotOptimize(corvale::test::WriteFile(model));
    }
}

void BM_Serialize(benchmark::State& state)
{
    ConfigFile model;
    BoundModel(model).ReadFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(corvale::test::Serialize(model));
}

void BM_DeSerialize(benchmark::State& state)
{
    ConfigFile model;
    BoundModel(model).ReadFile();
    // DeSerialize needs a snapshot to load, so one is written before the timed loop.
    corvale::test::Serialize(model);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.DeSerialize());
}

void BM_ApacheSyntaxCheck(benchmark::State& state)
{
    std::string output;
    for (auto _ : state) {
        // Stops at the first non-zero status and puts Apache's output in the error, so a run that
        // failed is never reported as a timing.
        if (RunApacheCheck(Env().workingCopy, output) != 0) {
            state.SkipWithError(("apache2 -t failed: " + output).c_str());
            break;
        }
    }
}

// All six use wall-clock time, because Apache's work happens in a child process whose CPU time the
// benchmark's timer would not count.
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPlusWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeSerialize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApacheSyntaxCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's real time per iteration for the closing summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Passes the runs on to the console first, then records each successful run's real time in the
    // benchmark's unit, here milliseconds. Because of UseRealTime, the names carry a "/real_time"
    // suffix.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (!run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    // mkdtemp fills in the XXXXXX in place and creates the folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "corvale-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string home = pattern;
    ::setenv("CORVALE_HOME", home.c_str(), 1);
    std::filesystem::create_directories(home + "/Bench/WorkArea");
    // Creates the directories that the generated DocumentRoot and Alias lines name.
    std::filesystem::create_directories(home + "/www/static");
    std::filesystem::create_directories(home + "/www/private");
    Env().home = home;
    Env().workingCopy = home + "/Bench/WorkArea/httpd.conf";

    int lines = 0;
    const std::string config = GenerateConfig(home, lines);
    corvale::WriteFileAtomic(Env().workingCopy, config);
    // Bring the file into the layout the model writes, so every run reads
    // and Apache checks the same bytes.
    {
        ConfigFile model;
        BoundModel(model).ReadFile();
        corvale::test::WriteFile(model);
        // Shows the generated line count beside the count the model holds, so a difference between
        // them is visible before timing starts.
        std::cout << "Generated " << lines << " lines (" << config.size() << " bytes); the model holds "
                  << model.GetDirectiveCount() << " lines\n";
    }
    std::string output;
    const int status = RunApacheCheck(Env().workingCopy, output);
    std::cout << "apache2 -t: exit " << status << ", " << output;
    // Apache must both exit with 0 and print "Syntax OK"; otherwise no benchmark runs.
    if (status != 0 || output.find("Syntax OK") == std::string::npos) {
        std::cerr << "Apache does not accept the generated file\n";
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The keys include the "/real_time" suffix that the reporter recorded.
    const auto readWrite = reporter.times.find("BM_ReadPlusWrite/real_time");
    const auto apache = reporter.times.find("BM_ApacheSyntaxCheck/real_time");
    // Prints only when both benchmarks ran without error, for example when a filter given on the
    // command line did not exclude one of them.
    if (readWrite != reporter.times.end() && apache != reporter.times.end()) {
        std::printf("\nMeans above: read + write %.2f ms, apache2 -t %.2f ms, ratio %.3f\n", readWrite->second,
                    apache->second, readWrite->second / apache->second);
    }

    // The machine's load drifts while the benchmarks run one after the
    // other; alternating the two in rounds compares them under the same load.
    constexpr int kRounds = 15;
    // Each round times one read and write, then one Apache check, so both sides see the same
    // machine load.
    std::vector<double> ours, theirs;
    for (int round = 0; round < kRounds; ++round) {
        auto begin = std::chrono::steady_clock::now();
        {
            ConfigFile model;
            BoundModel(model).ReadFile();
            corvale::test::WriteFile(model);
        }
        auto end = std::chrono::steady_clock::now();
        ours.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        begin = std::chrono::steady_clock::now();
        RunApacheCheck(Env().workingCopy, output);
        end = std::chrono::steady_clock::now();
        theirs.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    // Index 7 of the 15 sorted times is the median.
    const double ourMedian = ours[kRounds / 2];
    const double theirMedian = theirs[kRounds / 2];
    // The goal is met when our median is at most a fifth of Apache's. For example, 20 ms against
    // 100 ms gives 20 <= 20, which is met.
    std::printf("Alternating rounds (%d, medians): read + write %.2f ms, apache2 -t %.2f ms, ratio %.3f "
                "(goal: at most 0.200) -> %s\n",
                kRounds, ourMedian, theirMedian, ourMedian / theirMedian,
                ourMedian <= theirMedian / 5 ? "met" : "NOT met");
    // Removes the temporary folder and everything in it, the working copy included.
    std::filesystem::remove_all(home);
    return 0;
}
