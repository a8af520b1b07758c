// A value stored last on its line reads as Apache 1.3 and 2.0 read it there,
// and an edit of another parameter of the line leaves them reading it so;
// lines that the servers read apart from how they stand (where the file
// ends, white space before a name) stay read so through edits of others:
// all asked of the real servers.

#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"

#include "model/ConfigFile.h"
#include "platform/TextUtil.h"
#include "support/ApacheReads.h"
#include "support/LineEndRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvale::line_ends_test {
namespace {

using test::kWorkingCopy;
using test::LineEndRows;

// The parameters after `prefix` of each line of the file that begins with
// it, as they stand written (the line end left out).
std::vector<std::string> WrittenAfter(const std::string& file, const std::string& prefix)
{
    std::vector<std::string> written;
    for (std::size_t at = 0; at < file.size();) {
        std::size_t end = file.find("\r\n", at);
        if (end == std::string::npos)
            end = file.size();
        if (file.compare(at, prefix.size(), prefix) == 0)
            written.push_back(file.substr(at + prefix.size(), end - at - prefix.size()));
        at = end + 2;
    }
    return written;
}

// Each header's value ends its line: the model shows it as the servers read
// it, and after the header's name is edited (as a parameter, and as a list
// row rewrites its line) they read the value as before and take the file.
TEST(LineEnds, AnEditOfAnotherParameterKeepsWhatApacheReadsOfTheLast)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::string conf;
    std::vector<std::string> stored;
    for (const auto& row : LineEndRows()) {
        conf += "Header set X-A " + row.value + row.end + "\n";
        stored.push_back(row.value + row.end);
    }
    std::map<std::string, std::vector<test::ApacheWord>> read;
    for (const std::string& version : test::kOldApacheVersions) {
        read[version] = test::ApacheReads(version, stored);
        ASSERT_EQ(read[version].size(), stored.size());
    }

    const struct {
        const char* what;
        std::function<bool(Directive&)> edit;
    } edits[] = {
        {"the name set", [](Directive& line) { return line.SetParam("X-B", 2); }},
        {"the line's parameters set",
         [](Directive& line) { return line.SetParamList("set X-B " + line.GetParamListFrom(3)); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        test::TempProgramFolder home;
        ConfigFile model;
        test::LoadModel(home, model, conf);
        const std::vector<Directive*> lines = model.GetAllMatchingSubDirectives("Header", ServerLevelNo);
        ASSERT_EQ(lines.size(), stored.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(test::Visible(stored[i]));
            for (const std::string& version : test::kOldApacheVersions) {
                EXPECT_FALSE(read[version][i].refused) << read[version][i].text;
                EXPECT_EQ(UnquotedParameter(lines[i]->GetParam(3)), read[version][i].text) << "Apache " << version;
            }
            EXPECT_TRUE(edit.edit(*lines[i]));
        }
        ASSERT_TRUE(test::WriteFile(model));
        const std::string file = home.Read(kWorkingCopy);
        const std::vector<std::string> written = WrittenAfter(file, "Header set X-B ");
        ASSERT_EQ(written.size(), stored.size()) << file;
        for (const std::string& version : test::kOldApacheVersions) {
            const std::vector<test::ApacheWord> words = test::ApacheReads(version, written);
            ASSERT_EQ(words.size(), written.size());
            for (std::size_t i = 0; i < words.size(); ++i) {
                EXPECT_FALSE(words[i].refused) << words[i].text;
                EXPECT_EQ(words[i].text, read[version][i].text)
                    << "Apache " << version << " read [" << test::Visible(written[i]) << "], stored as ["
                    << test::Visible(stored[i]) << "]";
            }
            const std::string checked = "httpd-" + version + ".conf";
            home.Write(checked, test::OldApacheBaseLines(version, home.Path()) + file);
            const test::ApacheCheck check = test::CheckWithOldApache(version, home.PathOf(checked));
            EXPECT_TRUE(check.syntaxOk) << "Apache " << version << ": " << check.output;
        }
    }
}

// One page a served site answers, as the real server answered it.
struct Served {
    std::string path;
    int status;
    // Where it redirects; "" for none.
    std::string location;
};

std::vector<std::string> PathsOf(const std::vector<Served>& pages)
{
    std::vector<std::string> paths;
    for (const Served& page : pages)
        paths.push_back(page.path);
    return paths;
}

// The servers check the file (after the lines they need) and serve the
// pages as `pages` says.
void ExpectServed(const test::TempProgramFolder& home, const std::string& file, const std::vector<Served>& pages)
{
    const std::vector<test::SiteFile> site = {{"home.html", "home"}};
    for (const std::string& version : test::kOldApacheVersions) {
        SCOPED_TRACE("Apache " + version + ", file [" + test::Visible(file) + "]");
        const std::string checked = "httpd-" + version + ".conf";
        home.Write(checked, test::OldApacheBaseLines(version, home.Path()) + file);
        const test::ApacheCheck check = test::CheckWithOldApache(version, home.PathOf(checked));
        EXPECT_TRUE(check.syntaxOk) << check.output;
        const std::vector<test::ServedPage> served = test::ServeWithOldApache(version, file, site, PathsOf(pages));
        ASSERT_EQ(served.size(), pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(served[i].status, pages[i].status) << pages[i].path;
            EXPECT_EQ(served[i].location, pages[i].location) << pages[i].path;
        }
    }
}

// The model holds the redirects the servers serve, no other, and no line
// that begins with what they read as white space.
void ExpectReadAsServed(const ConfigFile& model, const std::vector<Served>& pages)
{
    std::map<std::string, std::string> redirects;
    for (const Directive* line : model.GetAllMatchingSubDirectives("Redirect", ServerLevelNo))
        redirects[line->GetParam(1)] = UnquotedParameter(line->GetParam(2));
    std::map<std::string, std::string> served;
    for (const Served& page : pages)
        if (!page.location.empty())
            served[page.path] = page.location;
    EXPECT_EQ(redirects, served);
    for (const auto& line : test::LinesOf(model)) {
        const std::string& text = std::get<2>(line);
        EXPECT_FALSE(text.empty() || IsConfigSpace(text.front())) << "[" << test::Visible(text) << "]";
    }
}

// Each file as it may come from an editor (or a tool that left CRs in it).
// The model reads what the servers serve of it; then ServerAdmin is set (the file's own line, or a new one at
// the end), a redirect is added at the end, and every DirectoryIndex line
// gets a word after its last: the servers still take the file, serve every
// page as before and the new redirect, and the file read again holds one
// ServerAdmin.
TEST(LineEnds, LinesApacheReadsApartStayApartThroughEditsOfOthers)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    const Served a{"/a", 302, "http://example.com/a"};
    const struct {
        const char* what;
        std::string file;
        std::vector<Served> pages;
    } cases[] = {
        // The servers go on into the file's end looking for the rest of the
        // line and never read it.
        {"a last line going on into the file's end", "Redirect /a http://example.com/a\nNoSuchDirective x\\\n",
         {a}},
        {"a last line going on over two lines into the file's end, CR LF",
         "Redirect /a http://example.com/a\r\nRedirect /t \\\r\n  http://example.com/t\\\r\n",
         {a, {"/t", 404, ""}}},
        {"a last line of a backslash only", "Redirect /a http://example.com/a\n\\\n", {a}},
        {"a final backslash with no line end stays in the value", "Redirect /e http://example.com/e\\",
         {{"/e", 302, "http://example.com/e\\"}}},
        {"a final backslash with CRs and no line feed after it", "Redirect /e http://example.com/e\\\r\r",
         {{"/e", 302, "http://example.com/e\\"}}},
        {"a line of blanks ends the last one going on", "Redirect /c http://example.com/c\\\n \n",
         {{"/c", 302, "http://example.com/c"}}},
        // Vertical tabs and form feeds are white space to the servers.
        {"VT and FF before names", "\vRedirect /v http://example.com/v\n\f\vServerAdmin a@example.com\n \f# c\n",
         {{"/v", 302, "http://example.com/v"}}},
        {"lines only of VT and FF are blank",
         "Redirect /c http://example.com/c\\\n\v\f\nRedirect /d http://example.com/d\n\v\n",
         {{"/c", 302, "http://example.com/c"}, {"/d", 302, "http://example.com/d"}}},
        // A lone quote is an empty word, at which the servers stop looking
        // for an index: a word added after it changes nothing served.
        {"a lone quote last", "DirectoryIndex nothere.html \"\n", {{"/", 404, ""}}},
        // The servers end lines at LF only: a CR elsewhere is white space
        // within its line, whatever ends the other lines.
        {"a CR alone between words, LF lines", "Alias /x/\r/srv/htdocs/\nRedirect /a\rhttp://example.com/a\n", {a}},
        {"a CR alone between words, CR LF lines", "Redirect /a \r\rhttp://example.com/a\r\nAlias /x/\r/srv/\r\n", {a}},
        {"a CR alone in a comment, text after it", "Redirect /a http://example.com/a\n# old\rRedirect /o http://example.com/o\n",
         {a, {"/o", 404, ""}}},
        {"a CR alone before a name, another after the last word", "\rRedirect /a http://example.com/a\r \r\n", {a}},
        {"a CR alone in the last line, no LF after it",
         "Redirect /a http://example.com/a\nDirectoryIndex nothere.html\rhome.html\r", {a, {"/", 200, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempProgramFolder home;
        ExpectServed(home, c.file, c.pages);
        ConfigFile model;
        test::LoadModel(home, model, c.file);
        ExpectReadAsServed(model, c.pages);

        ASSERT_EQ(model.UpdateDirective("ServerAdmin", "b@example.com", ServerLevelNo), UpdateDone);
        ASSERT_EQ(model.SaveAsNewDirective("Redirect", "/n http://example.com/n", ServerLevelNo), SaveNewDone);
        for (Directive* line : model.GetAllMatchingSubDirectives("DirectoryIndex", ServerLevelNo))
            ASSERT_TRUE(line->AddParam("home.html"));
        ASSERT_TRUE(test::WriteFile(model));
        const std::string written = home.Read(kWorkingCopy);
        std::vector<Served> pages = c.pages;
        pages.push_back({"/n", 302, "http://example.com/n"});
        ExpectServed(home, written, pages);
        ConfigFile again;
        test::LoadModel(home, again, written);
        ExpectReadAsServed(again, pages);
        EXPECT_EQ(again.GetAllMatchingSubDirectives("ServerAdmin", ServerLevelNo).size(), 1u);
    }
}

}  // namespace
}  // namespace corvale::line_ends_test
