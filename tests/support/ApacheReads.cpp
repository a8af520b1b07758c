#include "support/ApacheReads.h"

#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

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

}  // namespace

std::string SharedApacheDir()
{
    if (const char* dir = std::getenv("CORVALE_SHARED_APACHE"))
        return dir;
    return (fs::path(SourceDir()) / ".." / "shared" / "apache").lexically_normal().string();
}

std::string SharedApacheMissing()
{
    const std::string dir = SharedApacheDir();
    for (const char* file : {"apache-reads", "1.3/httpd", "2.0/httpd"})
        if (!fs::exists(fs::path(dir) / file))
            return "the Apache 1.3 and 2.0 builds are not beside this checkout (" + dir + "/" + file +
                   " is missing): they cannot say what they read";
    return {};
}

std::vector<ApacheWord> ApacheReads(const std::string& version, const std::vector<std::string>& written)
{
    TempProgramFolder folder;
    std::string input;
    for (const std::string& value : written) {
        EXPECT_EQ(value.find('\n'), std::string::npos) << "a parameter holds no line end";
        input += value + "\n";
    }
    folder.Write("written.txt", input);
    const Run run = RunCommand(Quoted(SharedApacheDir() + "/apache-reads") + " " + version + " --file " +
                               Quoted(folder.PathOf("written.txt")));
    std::vector<ApacheWord> words;
    for (std::size_t at = 0; at < run.output.size();) {
        std::size_t end = run.output.find('\n', at);
        if (end == std::string::npos)
            end = run.output.size();
        const std::string line = run.output.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("WORD "))
            words.push_back({false, line.substr(5) == "-" ? std::string() : BytesOfHex(line.substr(5))});
        else if (line.starts_with("REFUSED "))
            words.push_back({true, line.substr(8)});
    }
    if (run.status != 0 || words.size() != written.size()) {
        ADD_FAILURE() << "apache-reads " << version << " failed (status " << run.status << "): " << run.output;
        return {};
    }
    return words;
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
    const Run run = RunCommand(Quoted(SharedApacheDir() + "/" + version + "/httpd") + " -t -f " + Quoted(confPath));
    return {run.status == 0 && run.output.find("Syntax OK") != std::string::npos, run.output};
}

std::string OldApacheBaseLines(const std::string& version, const std::string& folder)
{
    const std::string home = SharedApacheDir() + "/" + version;
    std::string lines = "ServerRoot \"" + home + "\"\r\n";
    if (version == "1.3")
        lines += "Port 8080\r\n";
    for (const std::string& line :
         {std::string("ServerName localhost"), "PidFile \"" + folder + "/httpd.pid\"", "LockFile \"" + folder + "/lock\"",
          "ErrorLog \"" + folder + "/error_log\"", "TypesConfig \"" + home + "/mime.types\"",
          "DocumentRoot \"" + folder + "\""})
        lines += line + "\r\n";
    return lines;
}

}  // namespace corvale::test
