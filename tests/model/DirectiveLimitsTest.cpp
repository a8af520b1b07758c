// What Apache 1.3 and 2.0 refuse of the words of the directives Corvale's
// forms write, value by value at its limits: the rule says what the table
// says, and where the shared build holds the directive, its own httpd -t
// says the same. The table's other rows follow the module's documented
// syntax (docs/directive-limits.md).

#include "model/DirectiveLimits.h"
#include "platform/TextUtil.h"
#include "support/ApacheReads.h"
#include "support/LoopbackPorts.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace corvale::directive_limits_test {
namespace {

// Where a line stands: at the server level, in a <Directory>, or as a
// section's opening tag.
enum class Place { Server, Directory, Section };

// What a version makes of the line: takes it, refuses it, takes it but
// reads it otherwise than written (its rule refuses it, saying so), refuses
// it where Corvale leaves the refusal to Apache's own check (its rule takes
// it), or has no such directive (not asked).
constexpr char T = 'T';
constexpr char R = 'R';
constexpr char M = 'M';
constexpr char L = 'L';
constexpr char N = '-';

struct LimitCase {
    const char* directive;
    const char* parameters;  // as written after the name
    Place place;
    char apache13;
    char apache20;
    // What the rule's refusal says, by version, where it matters.
    const char* says13 = "";
    const char* says20 = "";
};

constexpr Place S = Place::Server;
constexpr Place D = Place::Directory;
constexpr Place V = Place::Section;

const LimitCase kCases[] = {
    // On or Off only.
    {"AuthAuthoritative", "off", D, T, T},
    {"AuthAuthoritative", "maybe", D, R, R},
    {"ExtendedStatus", "On", S, T, T},
    {"ExtendedStatus", "1", S, R, R},
    {"ISAPIFakeAsync", "Yes", D, N, R},
    {"ISAPILogNotSupported", "off", D, N, T},
    {"ISAPIAppendLogToQuery", "0", D, N, R},
    {"ISAPIAppendLogToErrors", "On", D, N, T},
    {"ModMimeUsePathInfo", "maybe", D, N, R},
    {"ModMimeUsePathInfo", "ON", D, N, T},
    {"CacheNegotiatedDocs", "", S, T, N},
    {"CacheNegotiatedDocs", "On", S, R, T},
    {"CacheNegotiatedDocs", "Sometimes", S, R, R},
    // Keywords.
    {"Order", "deny,allow", D, T, T},
    {"Order", "Mutual-failure", D, T, T},
    {"Order", "allow", D, R, R},
    {"Satisfy", "Any", D, T, T},
    {"Satisfy", "some", D, R, R},
    {"XBitHack", "full", D, T, T},
    {"XBitHack", "2", D, R, R},
    {"ServerType", "inetd", S, T, N},
    {"ServerType", "daemon", S, R, N},
    {"LogLevel", "debug", S, T, T},
    {"LogLevel", "verbose", S, R, R},
    {"IndexOrderDefault", "descending date", D, T, T},
    {"IndexOrderDefault", "Up Name", D, R, R},
    {"IndexOrderDefault", "Ascending Color", D, R, R},
    {"ForceLanguagePriority", "Prefer Fallback", D, N, T},
    {"ForceLanguagePriority", "None", D, N, T},
    {"ForceLanguagePriority", "None Prefer", D, N, R},
    {"ForceLanguagePriority", "Fallback None", D, N, R},
    {"ForceLanguagePriority", "Last", D, N, R},
    {"DeflateFilterNote", "ratio", S, N, T},
    {"DeflateFilterNote", "Input instream", S, N, T},
    {"DeflateFilterNote", "Inbound instream", S, N, R},
    {"Options", "Indexes +Includes -ExecCGI", D, T, T},
    {"Options", "FollowSymlInks", D, T, T},
    {"Options", "Everything", D, R, R},
    {"AllowOverride", "AuthConfig Limit", D, T, T},
    {"AllowOverride", "+Limit", D, R, R},
    // Index options, which 2.0 has more of.
    {"IndexOptions", "FancyIndexing IgnoreCase", D, T, T},
    {"IndexOptions", "XHTML", D, R, T},
    {"IndexOptions", "+VersionSort", D, R, T},
    {"IndexOptions", "SuppressIcon SuppressRules", D, R, T},
    {"IndexOptions", "HTMLTable", D, R, T},
    {"IndexOptions", "ShowForbidden", D, R, R},
    {"IndexOptions", "Bogus", D, R, R},
    {"IndexOptions", "None", D, T, T},
    {"IndexOptions", "+None", D, R, R},
    {"IndexOptions", "None FancyIndexing", D, R, R},
    {"IndexOptions", "FancyIndexing None", D, T, T},
    {"IndexOptions", "None +FancyIndexing", D, T, T},
    {"IndexOptions", "NameWidth=*", D, T, T},
    {"IndexOptions", "NameWidth=3", D, R, R},
    {"IndexOptions", "NameWidth=0", D, R, T},
    {"IndexOptions", "NameWidth=", D, R, T},
    {"IndexOptions", "-NameWidth", D, T, T},
    {"IndexOptions", "NameWidth", D, R, R},
    {"IndexOptions", "-NameWidth=10", D, R, R},
    {"IndexOptions", "DescriptionWidth=11", D, R, R},
    {"IndexOptions", "DescriptionWidth=12", D, T, T},
    {"IndexOptions", "IconWidth=abc IconHeight", D, T, T},
    {"IndexOptions", "-IconWidth=5", D, R, R},
    {"IndexOptions", "Type=text/plain Charset=UTF-8", D, R, T},
    // Words of their own.
    {"UserDir", "enabled", S, R, R},
    {"UserDir", "enabled alice", S, T, T},
    {"UserDir", "disabled", S, T, T},
    {"Script", "TRACE /cgi-bin/t.cgi", D, R, R},
    {"Script", "trace /cgi-bin/t.cgi", D, T, T},
    {"Script", "PUT /cgi-bin/put.cgi", D, T, T},
    // Numbers with limits of their own.
    {"DeflateBufferSize", "0", S, N, R},
    {"DeflateBufferSize", "-5", S, N, R},
    {"DeflateBufferSize", "1", S, N, T},
    {"DeflateCompressionLevel", "10", S, N, R},
    {"DeflateCompressionLevel", "9", S, N, T},
    {"DeflateMemLevel", "0", S, N, R},
    {"DeflateWindowSize", "16", S, N, R},
    {"DeflateWindowSize", "15", S, N, T},
    {"CacheMaxExpire", "abc", S, R, T},
    {"CacheMaxExpire", "1.5e3x", S, T, T},
    {"CacheSize", "5k", S, T, T},
    {"CacheSize", "k5", S, R, T},
    {"ISAPIReadAheadBuffer", "0", D, N, R},
    {"ISAPIReadAheadBuffer", "-1", D, N, R},
    {"ISAPIReadAheadBuffer", "49152", D, N, T},
    {"ISAPIReadAheadBuffer", "4k", D, N, R},
    // Addresses and ports.
    {"Listen", "8081", S, T, T},
    {"Listen", "0", S, R, R},
    {"Listen", "65536", S, R, R},
    {"Listen", "127.0.0.1:8081", S, T, T},
    {"Listen", ":8081", S, R, R},
    {"Listen", "127.0.0.1:", S, R, R},
    {"Listen", "80abc", S, R, R},
    {"Listen", "+8081", S, T, R},
    {"Listen", "999.1.1.1:8081", S, R, R},
    {"Listen", "1..2.3:8081", S, R, R},
    {"Listen", "08.0.0.1:8081", S, R, R},
    {"Listen", "127.0.0.256:8081", S, R, R},
    {"Listen", "1.2.3:8081", S, T, T},
    {"Listen", "4294967295:8081", S, T, T},
    {"Listen", "*:8081", S, T, T},
    {"Listen", "[::1]:8081", S, R, T},
    {"VirtualHost", "127.0.0.1:8081", V, T, T},
    {"VirtualHost", "127.0.0.1:0", V, R, R, "refuses the port 0: a port after the first colon is a number from 1 "
                                             "to 65535, or *", "a port is a number from 1 to 65535"},
    {"VirtualHost", "127.0.0.1:65536", V, M, R, "65536, as the port *, any port"},
    {"VirtualHost", "127.0.0.1:99999", V, M, R, "99999, as the port 34463"},
    {"VirtualHost", "127.0.0.1:4294967296", V, R, R, "reads the port 4294967296 as 0"},
    {"VirtualHost", "127.0.0.1:abc", V, R, M, "begins with no number", "reads 127.0.0.1:abc as the name of a host"},
    {"VirtualHost", "127.0.0.1:", V, R, M, "nothing follows it", "no host has a colon in its name"},
    {"VirtualHost", "127.0.0.1:-1", V, M, M, "as the port 65535", "reads 127.0.0.1:-1 as the name of a host"},
    {"VirtualHost", "h.example:00", V, R, R, "refuses the port 00"},
    {"VirtualHost", "h.example:12abc", V, M, M, "12abc, as the port 12", "leaves the virtual host out"},
    {"VirtualHost", "*:*", V, T, T},
    {"VirtualHost", "*:0", V, R, R, "from 1 to 65535, or *"},
    {"VirtualHost", "_default_:*", V, T, T},
    {"VirtualHost", "8080", V, T, R},
    {"VirtualHost", ":80", V, T, R},
    {"VirtualHost", "[::1]:80", V, R, T},
    {"VirtualHost", "[::1]", V, R, T},
    {"VirtualHost", "[zz]:80", V, T, R},
    {"VirtualHost", "999.1.1.1", V, T, T},
    {"VirtualHost", "127.0.0.1:8081 127.0.0.1:0", V, R, R},
    // Words as Apache counts them, by the kind of the directive's command.
    {"Timeout", "30 40", S, R, R},
    {"Timeout", "\"\"", S, R, R},
    {"ServerAdmin", "a@b.example c@d.example", S, R, R},
    {"ExpiresActive", "On junk", S, T, T},
    {"ExpiresActive", "junk On", S, R, R},
    {"ExpiresByType", "text/html", S, R, R},
    {"SetEnv", "a b c", S, R, R},
    {"SetEnv", "a \"\"", S, T, T},
    {"AddType", "text/x-a", S, R, R},
    {"AddType", "text/x-a \"\" .y", S, T, T},
    {"PassEnv", "", S, T, T},
    {"DirectoryIndex", "a.html \"\" b.html", S, T, T},
    {"LogFormat", "%h nick extra", S, R, R},
    {"CustomLog", "logs/a", S, R, R},
    {"Alias", "/a", S, R, R},
    {"Satisfy", "any all", D, R, R},
    {"LoadModule", "a_module", S, R, R},
    {"UserDir", "enable", S, R, R},
    {"Options", "Indexes \"\" Bogus", D, R, R},
    // Redirects: an optional status, the path, the URL a redirect needs.
    {"Redirect", "302 /a /b", S, R, R},
    {"Redirect", "302 /a http://x/", S, T, T},
    {"Redirect", "gone /a", S, T, T},
    {"Redirect", "gone /a http://x/", S, R, R},
    {"Redirect", "/a", S, R, R},
    {"Redirect", "/a b", S, R, R},
    {"Redirect", "/a http://x/ c", S, T, T},
    {"Redirect", "200 /a", S, T, T},
    {"Redirect", "301 /a", S, R, R},
    {"Redirect", "3xx /a http://x/", S, R, R},
    {"Redirect", "foo /a http://x/", S, R, R},
    // atoi keeps a number's low 32 bits: this status is 301.
    {"Redirect", "4294967597 /a http://x/", S, T, T},
    {"Redirect", "4294967597 /a", S, R, R},
    {"Redirect", "302 /a \"\"", S, R, R},
    {"RedirectMatch", "302 ^/a \"\"", S, T, T},
    {"RedirectMatch", "gone ^/a http://x/", S, R, R},
    {"RedirectMatch", "temp ^/a", S, R, R},
    {"RedirectMatch", "seeother ^/a(.*) /b$1", S, T, T},
    // Error documents: a status code each version knows.
    {"ErrorDocument", "404 /x.html", S, T, T},
    {"ErrorDocument", "404", S, T, R},
    {"ErrorDocument", "999 /x.html", S, R, R},
    {"ErrorDocument", "425 /x.html", S, R, T},
    {"ErrorDocument", "0404 /x.html", S, T, T},
    {"ErrorDocument", "4041 /x.html", S, R, R},
    {"ErrorDocument", "abc /x.html", S, R, R},
    {"ErrorDocument", "404 \"a b\"", S, T, T},
    {"ErrorDocument", "404 /a /b", S, T, R},
    {"MultiviewsMatch", "Any", D, N, T},
    {"MultiviewsMatch", "Filters Handlers", D, N, T},
    {"MultiviewsMatch", "Any Any", D, N, T},
    {"MultiviewsMatch", "Any Filters", D, N, R},
    {"MultiviewsMatch", "NegotiatedOnly Any", D, N, R},
    {"MultiviewsMatch", "Bogus", D, N, R},
    {"MultiviewsMatch", "Handlers \"\" Bogus", D, N, T},
    // Addresses: 2.0 looks a Listen address up as it reads the line, and
    // reads ports by atoi, as 1.3 reads a virtual host's.
    {"Listen", "::80", S, R, R},
    {"Listen", "::1:8082", S, R, T},
    {"Listen", "4294975378", S, R, M, "", "reads the port 4294975378 as 8082"},
    {"Listen", "-65535", S, R, R},
    {"Listen", "\" 8084\"", S, T, R},
    {"Listen", "[fe80::1%lo]:8085", S, R, R},
    {"Listen", "[1::2:]:8085", S, R, R},
    {"VirtualHost", "\"\"", V, T, T},
    {"VirtualHost", ":*", V, T, R},
    {"VirtualHost", "h.example:18446744073709551616", V, M, R, "as the port 65535"},
    {"VirtualHost", "h.example:4294967377", V, M, M, "as the port 81", "reads the port 4294967377 as 81"},
    {"VirtualHost", "[::1%lo]:80", V, R, R},
    {"VirtualHost", "[fe80::1%]:80", V, R, R},
    {"VirtualHost", "\"\" 127.0.0.1:0", V, R, R},
    // Ports read otherwise than written: 2.0 keeps the low 32 bits of what
    // atoi reads, 1.3 the low 16 of a virtual host's; an IPv6 address
    // without brackets loses its last group to 2.0's port, or its host to
    // 1.3's port after the first colon.
    {"Listen", "127.0.0.1:4294967376", S, R, M, "", "reads the port 4294967376 as 80"},
    {"Listen", "[::1]:4294975378", S, R, M},
    {"Listen", "127.0.0.1:4294967295", S, R, R},
    {"Listen", "18446744073709559698", S, R, R},
    {"Listen", "00000000000000008086", S, T, T},
    {"VirtualHost", "127.0.0.1:4294967376", V, M, M, "4294967376, as the port 80", "the port 4294967376 as 80"},
    {"VirtualHost", "*:4294967376", V, M, M},
    {"VirtualHost", "_default_:4294967376", V, M, M},
    {"VirtualHost", "[::1]:4294967376", V, R, M},
    {"VirtualHost", "127.0.0.1:65616", V, M, R, "65616, as the port 80"},
    {"VirtualHost", "127.0.0.1:0080", V, T, T},
    {"VirtualHost", "127.0.0.1:+80", V, T, M, "", "no host has a colon in its name"},
    {"VirtualHost", "::1", V, R, M, "reads no IPv6 address",
     "reads ::1 as the host : with the port 1, a host it cannot resolve, and leaves the virtual host out: write an "
     "IPv6 address in brackets, [::1])"},
    {"VirtualHost", "::1:*", V, R, M, "reads no IPv6 address", "in brackets, [::1]:*"},
    {"VirtualHost", "fe80::1", V, R, M, "", "the host fe80: with the port 1"},
    {"VirtualHost", "::1:8081", V, R, M, "",
     "reads ::1:8081 as the host ::1 with the port 8081: write an IPv6 address in brackets, [::1:8081], or "
     "[::1]:8081 for that host and port"},
    {"VirtualHost", "1:2:3:4:5:6:7:8:8081", V, M, T, "as the port 2"},
    {"VirtualHost", "a:b:8081", V, R, M, "", "reads a:b as the name of a host with the port 8081"},
    {"VirtualHost", "2001:db8::", V, R, T},
    {"VirtualHost", "fe80::abc", V, R, T},
    {"VirtualHost", "::ffff:127.0.0.1", V, R, T},
    {"VirtualHost", "fe80::1%lo", V, R, T},
    {"VirtualHost", "fe80::1%lo:8081", V, R, T},
    // Regular expressions: 1.3 compiles with the system's regcomp, 2.0 with
    // its own PCRE.
    {"RedirectMatch", "temp ^/a(.*) http://x/$1", S, T, T},
    {"RedirectMatch", "gone (a", S, R, R},
    {"RedirectMatch", "temp a) http://x/", S, T, R},
    {"RedirectMatch", "temp ((a) http://x/", S, R, R},
    {"RedirectMatch", "temp [a http://x/", S, R, R},
    {"RedirectMatch", "temp []a] http://x/", S, T, T},
    {"RedirectMatch", "temp [\\] http://x/", S, T, R},
    {"RedirectMatch", "temp [[:alpha:]] http://x/", S, T, T},
    {"RedirectMatch", "temp [[:alpha:] http://x/", S, R, R},
    {"RedirectMatch", "temp * http://x/", S, R, R},
    {"RedirectMatch", "temp ^* http://x/", S, R, R},
    {"RedirectMatch", "temp a|*b http://x/", S, R, R},
    {"RedirectMatch", "temp (|a) http://x/", S, R, T},
    {"RedirectMatch", "temp a** http://x/", S, R, R},
    {"RedirectMatch", "temp a*? http://x/", S, R, T},
    {"RedirectMatch", "temp a*+ http://x/", S, R, R},
    {"RedirectMatch", "temp a{2}? http://x/", S, R, T},
    {"RedirectMatch", "temp a{2}{3} http://x/", S, R, R},
    {"RedirectMatch", "temp {2}a http://x/", S, R, R},
    {"RedirectMatch", "temp a{2 http://x/", S, R, T},
    {"RedirectMatch", "temp x{2,1} http://x/", S, R, R},
    {"RedirectMatch", "temp a{65536} http://x/", S, R, R},
    {"RedirectMatch", "temp (?i)a http://x/", S, R, T},
    {"RedirectMatch", "temp a\\\\ http://x/", S, R, R},
    {"RedirectMatch", "temp a{0} http://x/", S, R, T},
    {"RedirectMatch", "temp b|a{0} http://x/", S, R, T},
    {"RedirectMatch", "temp ()x http://x/", S, T, T},
    {"RedirectMatch", "temp a||b http://x/", S, R, T},
    {"RedirectMatch", "temp a| http://x/", S, R, T},
    {"RedirectMatch", "temp a{256} http://x/", S, R, T},
    {"RedirectMatch", "temp a{,2} http://x/", S, T, T},
    {"RedirectMatch", "temp [[.a.]] http://x/", S, T, R},
    {"RedirectMatch", "temp [[:foo:]] http://x/", S, R, R},
    {"RedirectMatch", "temp [z-a] http://x/", S, R, R},
    {"RedirectMatch", "temp (?P<n>a) http://x/", S, R, R},
    {"RedirectMatch", "^/old http://x/", S, T, T},
    {"AliasMatch", "(a /tmp", S, R, R},
    {"AliasMatch", "^/x(.*) /tmp$1", S, T, T},
    {"ScriptAliasMatch", "^/cgi(.*)) /tmp$1", S, T, R},
    {"SetEnvIf", "User-Agent", S, R, R},
    {"SetEnvIf", "User-Agent ^a", S, R, R},
    {"SetEnvIf", "User-Agent ^a robot", S, T, T},
    {"SetEnvIf", "User-Agent (a robot", S, R, R},
    {"SetEnvIfNoCase", "User-Agent [A robot", S, R, R},
    {"BrowserMatch", "^a", S, R, R},
    {"BrowserMatch", "^a robot !old=1", S, T, T},
    {"BrowserMatchNoCase", "a) robot", S, T, R},
    // 2.0 compiles no pattern that spells a text, and compiles a header's
    // name of other characters as an expression.
    {"BrowserMatch", "\\ v=1", S, R, T},
    {"BrowserMatchNoCase", "a\\ v=1", S, R, T},
    {"BrowserMatch", "]\\ v=1", S, R, R},
    {"SetEnvIf", "x-( a v=1", S, T, R},
    {"SetEnvIf", "Remote_Addr \\ v=1", S, R, T},
    {"SetEnvIf", "a b \"\" v=1", S, R, R},
    {"SetEnvIf", "\"\" b v=1", S, R, R},
    {"SetEnvIf", "a \"\" v=1", S, R, R},
};

std::string LineOf(const LimitCase& limit)
{
    const std::string line = std::string(limit.directive) + " " + limit.parameters;
    switch (limit.place) {
    case Place::Server:
        return line + "\r\n";
    case Place::Directory:
        return "<Directory \"/tmp\">\r\n" + line + "\r\n</Directory>\r\n";
    case Place::Section:
        return "<" + line + ">\r\n</" + limit.directive + ">\r\n";
    }
    return {};
}

// Each row: the rule gives the table's verdict, and names the word.
TEST(DirectiveLimits, EachVersionRefusesWhatTheTableSays)
{
    for (const LimitCase& limit : kCases) {
        for (const ApacheLine line : {ApacheLine::Apache13, ApacheLine::Apache20}) {
            const char expected = line == ApacheLine::Apache13 ? limit.apache13 : limit.apache20;
            if (expected == N)
                continue;
            const std::string refusal = WordsRefusal(limit.directive, WordsRead(limit.parameters), line);
            EXPECT_EQ(!refusal.empty(), expected == R || expected == M)
                << ApacheName(line) << ": " << limit.directive << " " << limit.parameters << ": " << refusal;
            if (!refusal.empty()) {
                EXPECT_NE(refusal.find(ApacheName(line)), std::string::npos) << refusal;
                EXPECT_NE(refusal.find(std::string(" in ") + limit.directive + ":"), std::string::npos) << refusal;
                EXPECT_EQ(refusal.find("would read it otherwise than it is written") != std::string::npos,
                          expected == M)
                    << refusal;
                const char* says = line == ApacheLine::Apache13 ? limit.says13 : limit.says20;
                EXPECT_NE(refusal.find(says), std::string::npos) << refusal;
            }
        }
    }
}

// The table is true to the builds: each row of a directive the shared build
// holds is taken or refused by its httpd -t as the table says.
TEST(DirectiveLimits, TheSharedBuildsAgreeWithTheTable)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    test::TempProgramFolder folder;
    for (const std::string& version : test::kOldApacheVersions) {
        std::set<std::string> known;
        for (const std::string& name : test::OldApacheDirectives(version))
            known.insert(ToUpper(name));
        int asked = 0;
        for (const LimitCase& limit : kCases) {
            const char expected = version == "1.3" ? limit.apache13 : limit.apache20;
            if (expected == N || !known.count(ToUpper(limit.directive)))
                continue;
            folder.Write("httpd.conf", test::OldApacheBaseLines(version, folder.Path()) + LineOf(limit));
            const test::ApacheCheck check = test::CheckWithOldApache(version, folder.PathOf("httpd.conf"));
            EXPECT_EQ(check.syntaxOk, expected == T || expected == M)
                << "Apache " << version << ": " << limit.directive << " " << limit.parameters << ": " << check.output;
            // A virtual host read otherwise: none stands at the address as
            // written (it stands at another, or is left out).
            if (expected == M && limit.place == Place::Section) {
                const std::string hosts = test::OldApacheVirtualHosts(version, folder.PathOf("httpd.conf"));
                EXPECT_EQ(("\n" + hosts).find("\n" + std::string(limit.parameters) + " "), std::string::npos)
                    << "Apache " << version << ": " << limit.parameters << ":\n" << hosts;
            }
            ++asked;
        }
        EXPECT_GT(asked, 100) << "Apache " << version;
    }
}

// Where the shared builds listen for a Listen port: 2.0 on the port atoi
// keeps of a number past the int range (which the rule refuses, saying
// so), and both where a port is written with leading zeros (which it
// takes).
TEST(DirectiveLimits, TheSharedBuildsListenWhereTheyReadAPort)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    const struct {
        const char* version;
        std::string (*written)(int port);
        bool misread;
    } cases[] = {
        {"2.0", [](int port) { return "127.0.0.1:" + std::to_string(4294967296LL + port); }, true},
        {"2.0", [](int port) { return "127.0.0.1:000" + std::to_string(port); }, false},
        {"1.3", [](int port) { return "127.0.0.1:000" + std::to_string(port); }, false},
    };
    for (const auto& c : cases) {
        const ApacheLine line = LineOfVersion(c.version);
        // The port is free only at the moment it is found: asked again on
        // another, a bounded number of times, when the server did not start.
        bool listened = false;
        for (int asked = 0; asked < 5 && !listened; ++asked) {
            const int port = test::UnusedLocalPort();
            const std::string written = c.written(port);
            const std::string refusal = WordsRefusal("Listen", {written}, line);
            EXPECT_EQ(refusal.find("otherwise") != std::string::npos, c.misread) << written << ": " << refusal;
            EXPECT_EQ(refusal.empty(), !c.misread) << written;
            listened = test::OldApacheListensOn(c.version, "Listen " + written + "\r\n", port);
        }
        EXPECT_TRUE(listened) << "Apache " << c.version;
    }
}

TEST(DirectiveLimits, AtoiReadsAsTheServersDo)
{
    const struct {
        const char* text;
        int read;
    } numbers[] = {
        {"80", 80},         {"  +7x", 7},         {"-12", -12},       {"abc", 0},      {"", 0},
        {"2147483647", 2147483647}, {"2147483648", -2147483647 - 1}, {"4294967297", 1},
        {"99999999999999999999", -1}, {"-99999999999999999999", 0}, {"08081", 8081},
        {"18446744073709551620", -1}, {"-18446744073709551620", 0}, {"9223372036854775807", -1},
        {"9223372036854775808", -1}, {"-9223372036854775808", 0}, {"+0000000000000000000000012", 12},
    };
    for (const auto& number : numbers)
        EXPECT_EQ(AtoiOf(number.text), number.read) << number.text;
}

}  // namespace
}  // namespace corvale::directive_limits_test
