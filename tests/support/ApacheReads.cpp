#include "support/ApacheReads.h"

#include "support/LoopbackPorts.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <sstream>
#include <strings.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

namespace corvale::test {

namespace {

namespace fs = std::filesystem;

std::string HexOf(const std::string& text)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string BytesOfHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Runs a command of the test's own making (its paths come from the test's
// temporary folder and the shared builds' folder) and answers its output.
struct Run {
    int status = -1;
    std::string output;
};

// Calls `take` with each line of a command's output, without its line end.
template <class Take>
void ForEachOutputLine(const std::string& output, Take&& take)
{
    for (std::size_t at = 0; at < output.size();) {
        std::size_t end = output.find('\n', at);
        if (end == std::string::npos)
            end = output.size();
        take(output.substr(at, end - at));
        at = end + 1;
    }
}

Run RunCommand(const std::string& command)
{
    Run run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> block{};
    while (const std::size_t count = std::fread(block.data(), 1, block.size(), pipe))
        run.output.append(block.data(), count);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The path in single quotes for the shell; the paths here hold none.
std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// A connection to the loopback port from the loopback address `from`, its
// reads and writes bounded; -1 when nothing answers.
int ConnectLoopback(int port, const std::string& from = "127.0.0.1")
{
    const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
    if (connection < 0)
        return -1;
    timeval limit{10, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
        ::bind(connection, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
        ::close(connection);
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(connection);
        return -1;
    }
    return connection;
}

ServedPage Fetch(int port, const SiteRequest& request)
{
    const std::string& path = request.path;
    ServedPage page;
    const int connection = ConnectLoopback(port, request.from);
    if (connection < 0)
        return page;
    const std::string sent = "GET " + path + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
    std::string response;
    if (::send(connection, sent.data(), sent.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(sent.size())) {
        std::array<char, 4096> block{};
        ssize_t count = 0;
        while ((count = ::recv(connection, block.data(), block.size(), 0)) > 0)
            response.append(block.data(), static_cast<std::size_t>(count));
    }
    ::close(connection);
    const std::size_t headEnd = response.find("\r\n\r\n");
    if (response.rfind("HTTP/", 0) != 0 || headEnd == std::string::npos)
        return page;
    page.status = std::atoi(response.c_str() + response.find(' ') + 1);
    page.body = response.substr(headEnd + 4);
    const std::string head = response.substr(0, headEnd + 2);
    if (const std::size_t at = head.find("\r\nLocation: "); at != std::string::npos)
        page.location = head.substr(at + 12, head.find("\r\n", at + 2) - at - 12);
    return page;
}

// Waits until `ready` holds (when given) or the server ends (`ended`), at
// most `limit`: woken by the server's end and by each file it writes in
// `folder` (when given), never by a clock. True when `ready` held.
bool AwaitServer(pid_t server, const std::string& folder, std::chrono::seconds limit,
                 const std::function<bool()>& ready, bool& ended)
{
    ended = false;
    const int end = static_cast<int>(::syscall(SYS_pidfd_open, server, 0));
    if (end < 0)
        ADD_FAILURE() << "no descriptor for the end of process " << server << ": " << std::strerror(errno);
    const int files = folder.empty() ? -1 : ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (files >= 0)
        ::inotify_add_watch(files, folder.c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool held = false;
    while (end >= 0) {
        // Asked once the watch is set, so that no write after which it
        // holds goes unseen.
        if (ready && ready()) {
            held = true;
            break;
        }
        if (::waitpid(server, nullptr, WNOHANG) == server) {
            ended = true;
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        std::array<pollfd, 2> woken{{{end, POLLIN, 0}, {files, POLLIN, 0}}};
        ::poll(woken.data(), woken.size(), static_cast<int>(left.count()));
        for (std::array<char, 4096> events{}; files >= 0 && ::read(files, events.data(), events.size()) > 0;) {
        }
    }
    if (files >= 0)
        ::close(files);
    if (end >= 0)
        ::close(end);
    return held;
}

// Stops the server by its process id, waiting a bounded time for it to end.
void Stop(pid_t server)
{
    ::kill(server, SIGTERM);
    bool ended = false;
    AwaitServer(server, {}, std::chrono::seconds(10), {}, ended);
    if (ended)
        return;
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
}

// The calls of 2.0's address reader (APR 0.9) that HostsRefusedByApache20
// makes, declared here after its public documentation: the library is
// loaded at run time, nothing of it linked or copied.
struct AprReader {
    using Status = int;  // apr_status_t
    struct Pool;
    struct Subnet;
    Status (*initialize)();
    Status (*createPool)(Pool** pool, Pool* parent, void* abortFunction, void* allocator);
    void (*destroyPool)(Pool* pool);
    Status (*createSubnet)(Subnet** subnet, const char* address, const char* maskOrBits, Pool* pool);
    char* (*message)(Status status, char* buffer, std::size_t size);
};

// Loaded once and kept: what the library allocated stays reachable from it.
const AprReader* LoadedAprReader(std::string& why)
{
    static std::string failure;
    static const std::optional<AprReader> reader = []() -> std::optional<AprReader> {
        const std::string path = SharedApacheDir() + "/2.0/lib/libapr-0.so.0";
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            failure = ::dlerror();
            return std::nullopt;
        }
        AprReader apr{};
        const auto find = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(::dlsym(library, name));
            return call != nullptr;
        };
        if (!find(apr.initialize, "apr_initialize") || !find(apr.createPool, "apr_pool_create_ex") ||
            !find(apr.destroyPool, "apr_pool_destroy") || !find(apr.createSubnet, "apr_ipsubnet_create") ||
            !find(apr.message, "apr_strerror")) {
            failure = path + " lacks a call of APR 0.9";
            return std::nullopt;
        }
        if (apr.initialize() != 0) {
            failure = "apr_initialize failed";
            return std::nullopt;
        }
        return apr;
    }();
    why = failure;
    return reader ? &*reader : nullptr;
}

}  // namespace

std::vector<std::string> HostsRefusedByApache20(const std::vector<std::string>& hosts)
{
    std::string why;
    const AprReader* apr = LoadedAprReader(why);
    AprReader::Pool* pool = nullptr;
    if (!apr || apr->createPool(&pool, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "2.0's address reader cannot be asked: " << why;
        return {};
    }
    const auto refusal = [apr](AprReader::Status status) {
        std::array<char, 256> text{};
        return std::string(apr->message(status, text.data(), text.size()));
    };
    std::vector<std::string> refused;
    for (const std::string& host : hosts) {
        AprReader::Subnet* subnet = nullptr;
        if (::strncasecmp(host.c_str(), "env=", 4) == 0 || ::strcasecmp(host.c_str(), "all") == 0) {
            refused.emplace_back();
        } else if (const std::size_t slash = host.find('/'); slash != std::string::npos) {
            const AprReader::Status status = apr->createSubnet(&subnet, host.substr(0, slash).c_str(),
                                                               host.c_str() + slash + 1, pool);
            refused.push_back(status == EINVAL ? "An IP address was expected" : status ? refusal(status) : "");
        } else {
            const AprReader::Status status = apr->createSubnet(&subnet, host.c_str(), nullptr, pool);
            refused.push_back(status == EINVAL || status == 0 ? "" : refusal(status));
        }
    }
    apr->destroyPool(pool);
    return refused;
}

std::string SharedApacheDir()
{
    if (const char* dir = std::getenv("CORVALE_SHARED_APACHE"))
        return dir;
    return (fs::path(SourceDir()) / ".." / "shared" / "apache").lexically_normal().string();
}

std::string SharedApacheMissing()
{
    const std::string dir = SharedApacheDir();
    for (const char* file : {"apache-reads", "1.3/httpd", "2.0/httpd", "2.0/lib/libapr-0.so.0"})
        if (!fs::exists(fs::path(dir) / file))
            return "the Apache 1.3 and 2.0 builds are not beside this checkout (" + dir + "/" + file +
                   " is missing): they cannot say what they read";
    return {};
}

std::vector<ApacheWord> ApacheReads(const std::string& version, const std::vector<std::string>& written)
{
    // apache-reads starts a server for each 200 values in turn, on a
    // loopback port it finds free a moment before the server takes it.
    // Another program may take that port in the meantime (on a loaded
    // machine a long moment): the server then does not start, and
    // apache-reads ends with 2; or the requests reach the other program's
    // server, another run of apache-reads, and the words read are that
    // run's. So each server is asked first for a word of this run's own,
    // which no other server reads, and the whole is asked again, a bounded
    // number of times, until every server gave that word back.
    constexpr std::size_t kValuesPerServer = 200;
    static std::mt19937_64 random{std::random_device{}()};
    for (const std::string& value : written)
        EXPECT_EQ(value.find('\n'), std::string::npos) << "a parameter holds no line end";
    TempProgramFolder folder;
    Run run;
    for (int asked = 0; asked < 5; ++asked) {
        const std::string own = "corvale-" + std::to_string(::getpid()) + "-" + std::to_string(random());
        std::string input;
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (i % (kValuesPerServer - 1) == 0)
                input += own + "\n";
            input += written[i] + "\n";
        }
        folder.Write("written.txt", input);
        run = RunCommand(Quoted(SharedApacheDir() + "/apache-reads") + " " + version + " --file " +
                         Quoted(folder.PathOf("written.txt")));
        std::vector<ApacheWord> read;
        ForEachOutputLine(run.output, [&](const std::string& line) {
            if (line.starts_with("WORD "))
                read.push_back({false, line.substr(5) == "-" ? std::string() : BytesOfHex(line.substr(5))});
            else if (line.starts_with("REFUSED "))
                read.push_back({true, line.substr(8)});
        });
        if (run.status != 0)
            continue;
        std::vector<ApacheWord> words;
        bool ownServers = true;
        for (std::size_t at = 0; at < read.size(); ++at) {
            if (at % kValuesPerServer == 0)
                ownServers = ownServers && !read[at].refused && read[at].text == own;
            else
                words.push_back(read[at]);
        }
        if (ownServers && words.size() == written.size())
            return words;
    }
    ADD_FAILURE() << "apache-reads " << version << " failed (status " << run.status << "): " << run.output;
    return {};
}

void ExpectOldApacheReads(const std::vector<WrittenValue>& values)
{
    std::vector<std::string> written;
    for (const WrittenValue& value : values)
        written.push_back(value.written);
    for (const std::string& version : kOldApacheVersions) {
        const std::vector<ApacheWord> words = ApacheReads(version, written);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const WrittenValue& value = values[i];
            EXPECT_FALSE(words[i].refused) << "Apache " << version << " refused " << value.written << " (typed "
                                           << value.typed << "): " << words[i].text;
            EXPECT_EQ(HexOf(words[i].text), HexOf(value.expected))
                << "Apache " << version << " read [" << words[i].text << "] from [" << value.written << "], typed ["
                << value.typed << "]";
        }
    }
}

ApacheCheck CheckWithOldApache(const std::string& version, const std::string& confPath)
{
    // Run in /, as a server running in the background reads its
    // configuration (2.0 puts the folder it runs in before a relative path),
    // wherever the tests run.
    const std::string httpd = fs::absolute(SharedApacheDir() + "/" + version + "/httpd").string();
    const Run run = RunCommand("cd / && " + Quoted(httpd) + " -t -f " + Quoted(fs::absolute(confPath).string()));
    return {run.status == 0 && run.output.find("Syntax OK") != std::string::npos, run.output};
}

std::set<std::string> OldApacheDirectives(const std::string& version)
{
    const Run run = RunCommand(Quoted(SharedApacheDir() + "/" + version + "/httpd") + " -L");
    std::set<std::string> names;
    ForEachOutputLine(run.output, [&](const std::string& line) {
        // Each directive's own line, its description indented below it.
        if (line.empty() || line[0] == ' ' || line[0] == '\t' || line.find(" (") == std::string::npos)
            return;
        const std::string name = line.substr(0, line.find(" ("));
        if (!name.starts_with("</"))
            names.insert(name.starts_with("<") ? name.substr(1) : name);
    });
    if (names.empty())
        ADD_FAILURE() << "httpd -L of Apache " << version << " listed nothing: " << run.output;
    return names;
}

std::map<std::size_t, std::string> FilesRefusedByOldApache(
    const std::string& version, const std::vector<std::string>& confPaths,
    const std::function<bool(std::size_t index, const std::string& output)>& excuse)
{
    std::map<std::size_t, std::string> refused;
    std::vector<std::size_t> left(confPaths.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = i;
    TempProgramFolder folder;
    // Apache names the file it stops at: that one is refused, and the rest
    // are asked again without it, a bounded number of times.
    for (int asked = 0; !left.empty(); ++asked) {
        if (asked == 100) {
            for (const std::size_t i : left)
                refused[i] = "not asked: Apache refused 100 files before";
            break;
        }
        std::string lines = OldApacheBaseLines(version, folder.Path());
        for (const std::size_t i : left)
            lines += "Include " + confPaths[i] + "\r\n";
        folder.Write("all.conf", lines);
        const ApacheCheck check = CheckWithOldApache(version, folder.PathOf("all.conf"));
        if (check.syntaxOk)
            break;
        const auto named = std::find_if(left.begin(), left.end(), [&](std::size_t i) {
            return check.output.find(confPaths[i] + ":") != std::string::npos;
        });
        if (named == left.end()) {
            for (const std::size_t i : left)
                refused[i] = check.output;
            break;
        }
        if (excuse && excuse(*named, check.output))
            continue;
        refused[*named] = check.output;
        left.erase(named);
    }
    return refused;
}

std::map<std::size_t, std::string> LinesRefusedByOldApache(const std::string& version,
                                                           const std::vector<std::string>& lines)
{
    TempProgramFolder folder;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string name = "line" + std::to_string(i) + ".conf";
        folder.Write(name, lines[i] + "\r\n");
        paths.push_back(folder.PathOf(name));
    }
    return FilesRefusedByOldApache(version, paths);
}

std::string OldApacheBaseLines(const std::string& version, const std::string& folder, int port,
                               const std::string& documentRoot)
{
    const std::string home = SharedApacheDir() + "/" + version;
    std::string lines = "ServerRoot \"" + home + "\"\r\n";
    if (version == "1.3")
        lines += "Port " + std::to_string(port) + "\r\n";
    for (const std::string& line :
         {std::string("ServerName localhost"), "PidFile \"" + folder + "/httpd.pid\"", "LockFile \"" + folder + "/lock\"",
          "ErrorLog \"" + folder + "/error_log\"", "TypesConfig \"" + home + "/mime.types\"",
          "DocumentRoot \"" + (documentRoot.empty() ? folder : documentRoot) + "\""})
        lines += line + "\r\n";
    return lines;
}

namespace {

// What a server started here runs with after the lines it needs: one
// process's settings, and the account it serves as when run as root.
std::string RunLines(const std::string& version)
{
    std::string lines = version != "1.3" ? "AcceptMutex fcntl\r\n" : "";
    lines += "StartServers 1\r\nMinSpareServers 1\r\nMaxSpareServers 2\r\n";
    if (::geteuid() == 0)
        lines += "User nobody\r\nGroup nogroup\r\n";
    return lines;
}

// Starts `version`'s shared build on the file, one process in the
// foreground, its output dropped; its process id, or -1.
pid_t StartOldApache(const std::string& version, const std::string& confPath)
{
    const std::string binary = SharedApacheDir() + "/" + version + "/httpd";
    const pid_t server = ::fork();
    if (server == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execl(binary.c_str(), binary.c_str(), "-X", "-f", confPath.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return server;
}

// Waits, a bounded time, until the server listens on the loopback port
// (true) or ends (`ended`). Apache writes its pid file into `folder` once
// its listeners are open, and its log there as it goes on.
bool AwaitListening(pid_t server, int port, const std::string& folder, bool& ended)
{
    ended = server <= 0;
    if (ended)
        return false;
    return AwaitServer(server, folder, std::chrono::seconds(60), [&] { return ListensOnLoopback(server, port); },
                       ended);
}

}  // namespace

std::vector<ServedPage> ServeWithOldApache(const std::string& version, const std::string& lines,
                                           const std::vector<SiteFile>& files, const std::vector<std::string>& paths)
{
    std::vector<SiteRequest> requests;
    for (const std::string& path : paths)
        requests.push_back({path});
    return ServeRequestsWithOldApache(version, lines, files, requests);
}

std::vector<ServedPage> ServeRequestsWithOldApache(const std::string& version, const std::string& lines,
                                                   const std::vector<SiteFile>& files,
                                                   const std::vector<SiteRequest>& requests)
{
    std::string pattern = (fs::temp_directory_path() / "corvale-serve.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "no folder for the server";
        return {};
    }
    const fs::path folder = pattern;
    // Run as root, the server reads its site as nobody.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const fs::path site = folder / "htdocs";
    for (const SiteFile& file : files) {
        fs::create_directories((site / file.path).parent_path());
        std::ofstream(site / file.path, std::ios::binary) << file.bytes;
    }
    fs::create_directories(site);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site))
        if (entry.is_directory())
            fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(site, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);

    // The port is found free a moment before the server takes it; another
    // program may take it first, and the server then ends: it is started
    // again on another port, a bounded number of times. Only once it
    // listens there itself is it asked, so that no other server answers.
    const std::string confPath = (folder / "httpd.conf").string();
    std::string conf;
    std::vector<ServedPage> pages;
    bool up = false;
    for (int started = 0; started < 5 && !up; ++started) {
        const int port = UnusedLocalPort();
        conf = OldApacheBaseLines(version, folder.string(), port, site.string()) + "Listen 127.0.0.1:" +
               std::to_string(port) + "\r\n" + RunLines(version) + lines;
        std::ofstream(confPath, std::ios::binary | std::ios::trunc) << conf;
        const pid_t server = StartOldApache(version, confPath);
        bool ended = false;
        up = AwaitListening(server, port, folder.string(), ended);
        if (up)
            for (const SiteRequest& request : requests)
                pages.push_back(Fetch(port, request));
        if (!ended)
            Stop(server);
    }
    if (!up) {
        std::ifstream log(folder / "error_log");
        ADD_FAILURE() << "Apache " << version << " did not serve:\n"
                      << std::string(std::istreambuf_iterator<char>(log), {}) << "\n" << conf;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return pages;
}

bool OldApacheListensOn(const std::string& version, const std::string& lines, int port)
{
    TempProgramFolder folder;
    const std::string conf = OldApacheBaseLines(version, folder.Path(), port) + RunLines(version) + lines;
    folder.Write("httpd.conf", conf);
    const pid_t server = StartOldApache(version, folder.PathOf("httpd.conf"));
    bool ended = false;
    const bool listens = AwaitListening(server, port, folder.Path(), ended);
    if (!ended)
        Stop(server);
    return listens;
}

std::string OldApacheVirtualHosts(const std::string& version, const std::string& confPath)
{
    return RunCommand(Quoted(SharedApacheDir() + "/" + version + "/httpd") + " -S -f " + Quoted(confPath)).output;
}

}  // namespace corvale::test
