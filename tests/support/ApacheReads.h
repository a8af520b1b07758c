#pragma once

// Asks the real Apache 1.3 and 2.0 that Corvale's servers run (built beside
// the checkout, in ../shared/apache) what they read:
//
//   if (const std::string why = SharedApacheMissing(); !why.empty())
//       GTEST_SKIP() << why;
//   const auto words = ApacheReads("2.0", {"\"C:\\web\\\\\"", "C:\\web\\\\ "});
//
// CORVALE_SHARED_APACHE names another folder holding the same builds.

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace corvale::test {

// The Apache versions Corvale administers, as the shared builds name them.
inline const std::vector<std::string> kOldApacheVersions = {"1.3", "2.0"};

// The folder of the shared builds.
std::string SharedApacheDir();
// Why the shared builds cannot be asked here (a clone on its own has none),
// or "" when they can.
std::string SharedApacheMissing();

// What Apache read from one parameter as it stands written after a
// directive's name.
struct ApacheWord {
    // Apache refused the line (more than one word, a line too long, ...).
    bool refused = false;
    // The one word read, or Apache's message when refused.
    std::string text;
};

// Asks `version` ("1.3" or "2.0") what it reads from each written
// parameter, in order. A parameter holds no line end. The tool failing to
// run fails the test and answers nothing.
std::vector<ApacheWord> ApacheReads(const std::string& version, const std::vector<std::string>& written);

// Why Apache 2.0 would refuse each host of an Allow or Deny line (as
// Apache reads it), so that the server would not start: the message of the
// address reader of its shared build (APR, in 2.0/lib), or "" when 2.0 takes
// the host. The shared build holds no access module; this reads a host as
// that module does: "all" and "env=" are no address; a host with a "/" is
// an address and a mask the reader must take; one without, an address it
// must take, or a word it does not take for an address at all (a name). A
// reader that cannot be loaded fails the test and answers nothing.
std::vector<std::string> HostsRefusedByApache20(const std::vector<std::string>& hosts);

// A value typed through one of Corvale's entry points, what Corvale wrote
// for it, and the word Apache must read.
struct WrittenValue {
    std::string typed;
    std::string written;
    std::string expected;
};

// Asks 1.3 and 2.0 for each written value; every one must be read as one
// word equal to its expected text.
void ExpectOldApacheReads(const std::vector<WrittenValue>& values);

// Runs `version`'s httpd -t on the file, in the folder /: its output, and
// whether it said "Syntax OK".
struct ApacheCheck {
    bool syntaxOk = false;
    std::string output;
};
ApacheCheck CheckWithOldApache(const std::string& version, const std::string& confPath);

// httpd -S of the file: the virtual hosts `version` reads from it, a line
// each that begins with the address and port it reads ("127.0.0.1:80 "),
// and its warnings (a host it cannot resolve, and so leaves out).
std::string OldApacheVirtualHosts(const std::string& version, const std::string& confPath);

// The directives `version`'s shared build holds (httpd -L), a section's by
// its tag without the "<".
std::set<std::string> OldApacheDirectives(const std::string& version);

// httpd -t of many whole files at once: one file of the lines `version`
// needs that includes each. The files it refuses, by their place in
// `confPaths`, each with Apache's message; every other one it takes.
// `excuse`, when given, hears each refusal first and answers true when it
// changed the files so that all are to be asked again (a line that another
// file answers for taken out).
std::map<std::size_t, std::string> FilesRefusedByOldApache(
    const std::string& version, const std::vector<std::string>& confPaths,
    const std::function<bool(std::size_t index, const std::string& output)>& excuse = {});

// httpd -t of each line (a directive and its parameters, as written), a
// file of its own: the lines `version` refuses, by their place in `lines`,
// each with Apache's message; every other one it takes.
std::map<std::size_t, std::string> LinesRefusedByOldApache(const std::string& version,
                                                           const std::vector<std::string>& lines);

// The lines a configuration needs to be checked by `version`'s shared build
// (its ServerRoot, a port, the files it writes in `folder`, the document
// root: `folder` unless named), CRLF-ended.
std::string OldApacheBaseLines(const std::string& version, const std::string& folder, int port = 8080,
                               const std::string& documentRoot = {});

// A file the served site holds: its path below the document root, and its
// bytes.
struct SiteFile {
    std::string path;
    std::string bytes;
};

// One answer of a served site.
struct ServedPage {
    int status = 0;  // 0: no answer
    std::string location;
    std::string body;
};

// Runs `version`'s shared build for a moment, one process (httpd -X) on a
// free loopback port, with `lines` (CRLF-ended) after the lines it needs and
// `files` in its document root; fetches each path (HTTP/1.0) and stops it by
// its process id. Each wait is bounded. A server that does not start fails
// the test and answers nothing.
std::vector<ServedPage> ServeWithOldApache(const std::string& version, const std::string& lines,
                                           const std::vector<SiteFile>& files, const std::vector<std::string>& paths);

// Runs `version`'s shared build for a moment, one process (httpd -X), with
// `lines` (CRLF-ended, its Listen among them) after the lines it needs:
// whether it listens on the loopback port `port` within a bounded wait. It
// is stopped by its process id. The port is found free by the caller a
// moment before: another program may take it first, and the server then
// does not start; the caller asks again on another.
bool OldApacheListensOn(const std::string& version, const std::string& lines, int port);

// One request to a served site: its path, sent from a loopback address
// (127.0.0.2 and so on stand for hosts other than 127.0.0.1).
struct SiteRequest {
    std::string path;
    std::string from = "127.0.0.1";
};
// The same, each request sent from its own address.
std::vector<ServedPage> ServeRequestsWithOldApache(const std::string& version, const std::string& lines,
                                                   const std::vector<SiteFile>& files,
                                                   const std::vector<SiteRequest>& requests);

}  // namespace corvale::test
