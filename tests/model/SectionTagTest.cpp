// A section's tag read as Apache 1.3 and 2.0 read it (ReadSectionTag): one
// table of tags and what is read of each, checked against the real servers
// wherever they show it. Each version's httpd -t takes or refuses a tag as
// its reading says; a Location answers at the path read and an IfModule's
// lines apply as the module read says, in a request served by each; httpd -S
// lists a virtual host at each address read.

#include "support/ApacheReads.h"
#include "support/RefusalTable.h"
#include "support/TempProgramFolder.h"

#include "model/DirectiveScope.h"
#include "model/SectionTag.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace corvale::section_tag_test {
namespace {

// What a reading says of a tag beside its name and words.
enum Mark : unsigned {
    None = 0,
    Closing = 1,     // "</" begins it
    AtGreater = 2,   // a ">" right after the name
    RunsOn = 4,      // and more than white space after that ">"
    Unclosed = 8,    // no ">" closes its words
    Expression = 16, // a regular expression names the section
};

struct Row {
    std::string text;
    std::string name;
    std::int32_t kind;
    unsigned marks;
    // As Apache reads them, quotes and escapes gone.
    std::vector<std::string> words;
    // The tree's label (NameShown).
    std::string shown;
    // Who refuses the tag followed by its closing tag: "", "1.3", "2.0" or
    // "both".
    std::string refusedBy;
    // A Location of a regular expression: a path it matches, where the
    // server answers from inside it. A Location of a path answers there.
    std::string served = {};
};

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = {
        // A quote runs to the closing quote, or unclosed to the words' end,
        // white space before the tag's ">" included.
        {R"(<Directory "/srv/a b >)", "Directory", ScopeDirectory, None, {"/srv/a b "}, "/srv/a b", ""},
        {R"(<Location "/a b >)", "Location", ScopeLocation, None, {"/a b "}, "/a b", ""},
        {R"(<Location "/c d>)", "Location", ScopeLocation, None, {"/c d"}, "/c d", ""},
        {R"(<Location '/e f'>)", "Location", ScopeLocation, None, {"/e f"}, "/e f", ""},
        // A closing quote ends its word.
        {R"(<Location "/ab"c>)", "Location", ScopeLocation, None, {"/ab", "c"}, "/ab", "both"},
        // \\ reads as \, and inside quotes \" as "; a backslash before the
        // closing quote escapes it, and the word runs on.
        {R"(<Location /g\\h>)", "Location", ScopeLocation, None, {R"(/g\h)"}, R"(/g\h)", ""},
        {R"(<Location "/i\"j">)", "Location", ScopeLocation, None, {R"(/i"j)"}, R"(/i"j)", ""},
        {R"(<Location "/k\\">)", "Location", ScopeLocation, None, {R"(/k\")"}, R"(/k\")", ""},
        {R"(<Location "/l\"m>)", "Location", ScopeLocation, None, {R"(/l"m)"}, R"(/l"m)", ""},
        // The words are those before the tag's last ">".
        {R"(<Location "/n>o">)", "Location", ScopeLocation, None, {"/n>o"}, "/n>o", ""},
        {"<Location /p>>", "Location", ScopeLocation, None, {"/p>"}, "/p>", ""},
        {"<Location >", "Location", ScopeLocation, None, {}, "", ""},
        // Any white space ends the name and parts the words; inside quotes
        // it is part of its word.
        {"<Location\t/q\t>", "Location", ScopeLocation, None, {"/q"}, "/q", ""},
        {"<Location\v/r\f>", "Location", ScopeLocation, None, {"/r"}, "/r", ""},
        {"<Location\r/s>", "Location", ScopeLocation, None, {"/s"}, "/s", ""},
        {"<Location \"/t\tu\">", "Location", ScopeLocation, None, {"/t\tu"}, "/t\tu", ""},
        {"<Location \"/v\vw\">", "Location", ScopeLocation, None, {"/v\vw"}, "/v\vw", ""},
        {"<Location \"/x\fy\">", "Location", ScopeLocation, None, {"/x\fy"}, "/x\fy", ""},
        {"<Location \"/z\rz\">", "Location", ScopeLocation, None, {"/z\rz"}, "/z\rz", ""},
        // ~, bare or quoted, signs a regular expression; a blank one shows
        // in quotes, a tab too.
        {R"(<Location "~" "^/ac d$">)", "Location", ScopeLocation, Expression, {"~", "^/ac d$"}, "^/ac d$", "", "/ac d"},
        {"<Location ~ ^/ae$>", "Location", ScopeLocation, Expression, {"~", "^/ae$"}, "^/ae$", "", "/ae"},
        {R"(<Directory "~" " ">)", "Directory", ScopeDirectory, Expression, {"~", " "}, R"(" ")", ""},
        {"<Files ~ \"\t\">", "Files", ScopeFiles, Expression, {"~", "\t"}, "\"\t\"", ""},
        {"<Files '~'>", "Files", ScopeFiles, Expression, {"~"}, "~", "1.3"},
        {R"(<Directory "~foo">)", "Directory", ScopeDirectory, None, {"~foo"}, "~foo", ""},
        {R"(<FilesMatch "\.x$">)", "FilesMatch", ScopeFilesMatch, Expression, {R"(\.x$)"}, R"(\.x$)", ""},
        // A ">" right after the name ends it: 1.3 reads it into the name,
        // 2.0 as the tag's end, and what runs on after it into the name.
        {"<Directory>", "Directory", ScopeDirectory, AtGreater, {}, "", "1.3"},
        {"<Directory>/srv", "Directory", ScopeDirectory, AtGreater | RunsOn | Unclosed, {"/srv"}, "/srv", "both"},
        {"<Directory /srv", "Directory", ScopeDirectory, Unclosed, {"/srv"}, "/srv", "both"},
        {"<Directory", "Directory", ScopeDirectory, Unclosed, {}, "", "1.3"},
        {"<directory /srv>", "directory", ScopeDirectory, None, {"/srv"}, "/srv", ""},
        {"</Directory>", "Directory", ScopeDirectory, Closing | AtGreater, {}, "", ""},
        {"\v</Limit>", "Limit", ScopeEntireServer, Closing | AtGreater, {}, "", ""},
        // IfModule and IfDefine read a "!" as part of their one word.
        {"<IfModule !mod_alias.c>", "IfModule", ScopeIfModule, None, {"!mod_alias.c"}, "!mod_alias.c", ""},
        {"<IfModule\tmod_alias.c>", "IfModule", ScopeIfModule, None, {"mod_alias.c"}, "mod_alias.c", ""},
        {"<IfModule !mod_ssl.c>", "IfModule", ScopeIfModule, None, {"!mod_ssl.c"}, "!mod_ssl.c", ""},
        {R"(<IfModule "mod_alias.c">)", "IfModule", ScopeIfModule, None, {"mod_alias.c"}, "mod_alias.c", "both"},
        {"<IfDefine !X>", "IfDefine", ScopeIfDefine, None, {"!X"}, "!X", ""},
        // A virtual host's addresses, each read as any word.
        {"<VirtualHost '127.0.0.1:8081' \"127.0.0.2:8082\"\t127.0.0.3:8083>", "VirtualHost", ScopeVirtualHost, None,
         {"127.0.0.1:8081", "127.0.0.2:8082", "127.0.0.3:8083"}, "127.0.0.1:8081", ""},
        {"<VirtualHost\v127.0.0.4:8084\f>", "VirtualHost", ScopeVirtualHost, None, {"127.0.0.4:8084"},
         "127.0.0.4:8084", ""},
        {R"(<VirtualHost "127.0.0.5:8085>)", "VirtualHost", ScopeVirtualHost, None, {"127.0.0.5:8085"},
         "127.0.0.5:8085", ""},
        {"<VirtualHost *:80   *:8080>", "VirtualHost", ScopeVirtualHost, None, {"*:80", "*:8080"}, "*:80", ""},
        // Limit and LimitExcept read their methods to the first ">", and to
        // the end where there is none: they look for no ">" that ends them.
        {"<Limit GET> POST>", "Limit", ScopeEntireServer, None, {"GET"}, "GET", ""},
        {"<Limit GET POST", "Limit", ScopeEntireServer, None, {"GET", "POST"}, "GET", ""},
        {R"(<LimitExcept "G>ET">)", "LimitExcept", ScopeEntireServer, None, {"G"}, "G", "1.3"},
    };
    return rows;
}

unsigned MarksOf(const SectionTagReading& tag)
{
    return (tag.closing ? Closing : None) | (tag.nameAtGreater ? AtGreater : None) |
           (tag.nameRunsOn ? RunsOn : None) | (tag.unclosed ? Unclosed : None) |
           (tag.expression ? Expression : None);
}

// The text with its control characters shown, for a failure's message.
std::string Visible(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown;
}

bool RefusedBy(const Row& row, const std::string& version)
{
    return row.refusedBy == "both" || row.refusedBy == version;
}

// The tag with its closing tag after it, as a file holds a section.
std::string Section(const Row& row, const std::string& inside = {})
{
    return row.text + "\r\n" + inside + "</" + row.name + ">\r\n";
}

TEST(SectionTags, EachTagIsReadAsApacheReadsIt)
{
    for (const Row& row : Rows()) {
        SCOPED_TRACE(Visible(row.text));
        const SectionTagReading tag = ReadSectionTag(row.text);
        EXPECT_EQ(tag.name, row.name);
        EXPECT_EQ(tag.kind, row.kind);
        EXPECT_EQ(MarksOf(tag), row.marks);
        EXPECT_EQ(tag.words, row.words);
        EXPECT_EQ(tag.NameShown(), row.shown);
    }
}

TEST(SectionTags, EachVersionTakesOrRefusesATagAsItsReadingSays)
{
    std::vector<const Row*> opening;
    std::vector<test::RefusalCase> cases;
    for (const Row& row : Rows())
        if (!(row.marks & Closing)) {
            opening.push_back(&row);
            cases.push_back({Section(row), row.refusedBy});
        }
    test::ExpectRuleAgreesWithOldApache(
        cases, [&](std::size_t index, ApacheLine line) { return SectionTagRefusal(opening[index]->text, line); });
}

// A request path for the path Apache reads: each byte but a letter, a digit
// and "/" escaped.
std::string RequestPath(const std::string& path)
{
    std::string escaped;
    for (const char c : path) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/') {
            escaped += c;
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            escaped += code;
        }
    }
    return escaped;
}

// Each Location a version takes answers at the path read (its regular
// expression's, at a path it matches) with a page of its own; each IfModule
// applies its lines where the module read (mod_alias.c, which both builds
// hold; mod_ssl.c, which neither does) is there, "!" before it where it is
// not.
TEST(SectionTags, EachVersionServesTheNamesRead)
{
    if (const std::string missing = test::SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    for (const std::string& version : test::kOldApacheVersions) {
        SCOPED_TRACE("Apache " + version);
        std::string lines;
        std::vector<test::SiteRequest> requests;
        std::vector<std::pair<const Row*, bool>> asked;  // the row, and whether its page answers
        for (std::size_t i = 0; i < Rows().size(); ++i) {
            const Row& row = Rows()[i];
            if (RefusedBy(row, version) || (row.marks & Closing))
                continue;
            const std::string page = "row" + std::to_string(i);
            const std::string errorPage = "ErrorDocument 404 \"" + page + "\r\n";
            if (row.kind == ScopeLocation && !row.words.empty()) {
                lines += Section(row, errorPage);
                requests.push_back({RequestPath(row.served.empty() ? row.words[0] : row.served)});
                asked.push_back({&row, true});
            } else if (row.kind == ScopeIfModule) {
                const std::string module = row.words[0];
                const bool negated = module.starts_with('!');
                const std::string name = negated ? module.substr(1) : module;
                ASSERT_TRUE(name == "mod_alias.c" || name == "mod_ssl.c") << name;
                lines += Section(row, "<Location /" + page + ">\r\n" + errorPage + "</Location>\r\n");
                requests.push_back({"/" + page});
                asked.push_back({&row, (name == "mod_alias.c") != negated});
            }
        }
        const std::vector<test::ServedPage> pages = test::ServeRequestsWithOldApache(version, lines, {}, requests);
        ASSERT_EQ(pages.size(), asked.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const auto& [row, answers] = asked[i];
            const std::string page = "row" + std::to_string(row - Rows().data());
            EXPECT_EQ(pages[i].status, 404) << Visible(row->text);
            EXPECT_EQ(pages[i].body == page, answers)
                << Visible(row->text) << " at " << requests[i].path << ": " << pages[i].body;
        }
    }
}

// httpd -S lists each virtual host a version takes at every address read,
// and at no other.
TEST(SectionTags, EachVersionListsAVirtualHostAtTheAddressesRead)
{
    if (const std::string missing = test::SharedApacheMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    for (const std::string& version : test::kOldApacheVersions) {
        SCOPED_TRACE("Apache " + version);
        test::TempProgramFolder folder;
        std::string conf = test::OldApacheBaseLines(version, folder.Path());
        std::vector<std::size_t> hosts;
        for (std::size_t i = 0; i < Rows().size(); ++i)
            if (Rows()[i].kind == ScopeVirtualHost && !RefusedBy(Rows()[i], version)) {
                conf += Section(Rows()[i], "ServerName row" + std::to_string(i) + "\r\n");
                hosts.push_back(i);
            }
        folder.Write("httpd.conf", conf);
        const std::string listed = test::OldApacheVirtualHosts(version, folder.PathOf("httpd.conf"));
        for (const std::size_t i : hosts) {
            const std::string name = "row" + std::to_string(i);
            std::set<std::string> addresses;
            std::istringstream lines(listed);
            for (std::string line; std::getline(lines, line);) {
                std::istringstream words(line);
                std::string address;
                std::string server;
                if (words >> address >> server && server == name)
                    addresses.insert(address);
            }
            EXPECT_EQ(addresses, std::set<std::string>(Rows()[i].words.begin(), Rows()[i].words.end()))
                << Visible(Rows()[i].text) << "\n" << listed;
        }
    }
}

// Limit's and LimitExcept's methods, as each version reads them: 1.3 knows
// its own methods alone, in capitals, and says "unknown method" of any
// other; 2.0 takes any word as a method of the server's own; neither lets a
// Limit name TRACE; 1.3 reads the closing tag of a LimitExcept that names no
// method as unexpected.
TEST(SectionTags, LimitMethodsAreJudgedAsEachVersionReadsThem)
{
    const std::vector<test::RefusalCase> cases = {
        {"<Limit GET POST PUT DELETE CONNECT OPTIONS PATCH PROPFIND PROPPATCH MKCOL COPY MOVE LOCK UNLOCK HEAD>\r\n"
         "</Limit>",
         ""},
        {"<Limit get>\r\n</Limit>", "1.3", "\"get\""},
        {"<limit Get>\r\n</limit>", "1.3", "\"Get\""},
        {"<LimitExcept GET REPORT>\r\n</LimitExcept>", "1.3", "\"REPORT\""},
        {"<Limit GET,POST>\r\n</Limit>", "1.3", "\"GET,POST\""},
        {"<Limit \"GET POST\">\r\n</Limit>", "1.3", "\"GET POST\""},
        {"<Limit \"GET >\r\n</Limit>", "1.3", "\"GET \""},
        {"<Limit GET \"\">\r\n</Limit>", "1.3", "\"\" cannot"},
        {"<Limit 'GET'>\r\n</Limit>", ""},
        {"<Limit GET\tPOST\vHEAD\fPUT>\r\n</Limit>", ""},
        {"<Limit GET> FOO>\r\n</Limit>", ""},
        {"<Limit \"G>ET\">\r\n</Limit>", "1.3", "\"G\""},
        {"<Limit GET POST\r\n</Limit>", ""},
        {"<Limit TRACE>\r\n</Limit>", "both", "\"TRACE\""},
        {"<Limit HEAD \"TRACE\">\r\n</Limit>", "both", "\"TRACE\""},
        {"<Limit trace>\r\n</Limit>", "1.3", "\"trace\""},
        {"<LimitExcept TRACE GET>\r\n</LimitExcept>", ""},
        {"<LimitExcept >\r\n</LimitExcept>", "1.3", "LimitExcept cannot be written without a word"},
        {"<Limit >\r\n</Limit>", ""},
        {"<Limit>\r\n</Limit>", "1.3"},
    };
    test::ExpectRuleAgreesWithOldApache(cases, [&](std::size_t index, ApacheLine line) {
        const std::string& lines = cases[index].line;
        return SectionTagRefusal(lines.substr(0, lines.find("\r\n")), line);
    });
}

// A closing tag is one whose text begins with "</" after any white space,
// whatever its name, as Apache reads a line's first word.
TEST(SectionTags, AClosingTagIsReadAfterAnyWhiteSpace)
{
    const std::pair<const char*, bool> cases[] = {
        {"</Directory>", true}, {"\v</Limit>", true},     {" \f</limit >", true},  {"\t</LimitExcept", true},
        {"<Limit GET>", false}, {"< /Limit>", false},     {"<#ENTIRESERVER#>", false}, {"Directory x>", false},
    };
    for (const auto& [text, closing] : cases) {
        DirectiveScope tag;
        tag.SetDirScopeString(text);
        EXPECT_EQ(tag.IsClosing(), closing) << Visible(text);
        EXPECT_EQ(ReadSectionTag(text).closing, closing) << Visible(text);
    }
}

}  // namespace
}  // namespace corvale::section_tag_test
