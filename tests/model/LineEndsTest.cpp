// A value stored last on its line reads as Apache 1.3 and 2.0 read it there,
// and an edit of another parameter of the line leaves them reading it so:
// both asked of the real servers.

#include "support/ModelTestKit.h"

#include "model/ConfigFile.h"
#include "platform/TextUtil.h"
#include "support/ApacheReads.h"
#include "support/LineEndRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvale {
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
        ASSERT_TRUE(model.WriteFile());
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

}  // namespace
}  // namespace corvale
