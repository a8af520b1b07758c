#include "frame/ApplySequence.h"
#include "frame/EntryDialog.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "model/ModelErrors.h"
#include "support/TempProgramFolder.h"

#include <QLineEdit>
#include <QProcess>

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace corvale {
namespace {

namespace fs = std::filesystem;

constexpr const char* kApache = "/usr/sbin/apache2";
constexpr const char* kPrefork = "/usr/lib/apache2/modules/mod_mpm_prefork.so";
constexpr const char* kWorkingCopy = "Srv/WorkArea/httpd.conf";

struct ApacheReading {
    bool ran = false;
    int exitCode = -1;
    std::string output;
};

// Asks Apache what it reads from the file: -D DUMP_RUN_CFG lists each
// Define with its value.
ApacheReading ReadByApache(const std::string& path)
{
    QProcess apache;
    apache.setProcessChannelMode(QProcess::MergedChannels);
    apache.start(kApache, {"-t", "-D", "DUMP_RUN_CFG", "-f", QString::fromStdString(path)});
    ApacheReading reading;
    reading.ran = apache.waitForFinished(60000);
    if (!reading.ran)
        apache.kill();
    reading.exitCode = apache.exitCode();
    reading.output = apache.readAll().toStdString();
    return reading;
}

// The value Apache gave the variable; nothing when it defined none.
std::optional<std::string> DefinedValue(const std::string& output, const std::string& name)
{
    const std::string prefix = "Define: " + name + "=";
    for (std::size_t at = 0; at < output.size();) {
        std::size_t end = output.find('\n', at);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(at, end - at);
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
        at = end + 1;
    }
    return std::nullopt;
}

// Types the value into an entry field, applies it as a new Define line and
// checks what the file holds, what Apache reads and what the field shows
// once the file is read back. `expectedWritten` is "" for a refused value.
void CheckTypedValue(const std::string& typed, const std::string& expectedWritten)
{
    test::TempProgramFolder home;
    const std::string conf = "ServerRoot \"" + home.Path() + "\"\r\n" + "LoadModule mpm_prefork_module " +
                             kPrefork + "\r\n" + "ServerName localhost\r\n" + "ErrorLog \"" + home.Path() +
                             "/error.log\"\r\n" + "PidFile \"" + home.Path() + "/httpd.pid\"\r\n" +
                             "Define A one\r\n" + "ServerAdmin admin@example.com\r\n";
    home.Write(kWorkingCopy, conf);
    ConfigFile model;
    model.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(model.ReadFile());
    ASSERT_TRUE(model.Serialize());

    QLineEdit field;
    field.insert(QString::fromStdString(typed));
    ASSERT_EQ(ControlText(&field), typed);
    std::string failure;
    const ApplyOutcome outcome = ApplyConfigChanges(
        &model,
        [&] { return model.SaveAsNewDirective("Define", "V " + ParameterOf(&field), ServerLevelNo) == SaveNewDone; },
        &failure);
    if (expectedWritten.empty()) {
        EXPECT_EQ(outcome, ApplyOutcome::SaveRefused);
        EXPECT_EQ(failure, kTextValueLineBreak);
        EXPECT_EQ(home.Read(kWorkingCopy), conf);
        return;
    }
    ASSERT_EQ(outcome, ApplyOutcome::Written) << failure;
    const std::string written = home.Read(kWorkingCopy);
    const std::string around =
        "\r\nDefine A one\r\nDefine V " + expectedWritten + "\r\nServerAdmin admin@example.com\r\n";
    EXPECT_NE(written.find(around), std::string::npos) << written;

    const ApacheReading reading = ReadByApache(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(reading.ran);
    EXPECT_EQ(reading.exitCode, 0) << reading.output;
    EXPECT_EQ(DefinedValue(reading.output, "A"), "one") << reading.output;
    EXPECT_EQ(DefinedValue(reading.output, "V"), typed) << reading.output;

    // Read back, the field shows what was typed; left alone, the next
    // Apply of another edit keeps every line.
    ConfigFile again;
    again.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(again.ReadFile());
    ASSERT_TRUE(again.Serialize());
    const std::vector<Directive*> defines = again.GetAllMatchingSubDirectives("Define", ServerLevelNo);
    ASSERT_EQ(defines.size(), 2u);
    ASSERT_EQ(defines[1]->GetParamCount(), 2);
    const std::string stored = defines[1]->GetParam(2);
    EXPECT_EQ(stored, expectedWritten);
    QLineEdit shown;
    ShowParameter(&shown, stored);
    EXPECT_EQ(ControlText(&shown), typed);
    const auto saveAgain = [&] {
        const std::vector<Directive*> lines = again.GetAllMatchingSubDirectives("Define", ServerLevelNo);
        return lines.size() == 2 && lines[1]->SetParamList("V " + ParameterOf(&shown, stored)) &&
               again.UpdateDirective("ServerName", "www.example.com", ServerLevelNo) == UpdateDone;
    };
    ASSERT_EQ(ApplyConfigChanges(&again, saveAgain, &failure), ApplyOutcome::Written) << failure;
    std::string expected = written;
    expected.replace(expected.find("ServerName localhost"), 20, "ServerName www.example.com");
    EXPECT_EQ(home.Read(kWorkingCopy), expected);
}

// A value typed into an entry field is written by the one writer into a new
// Define line just before another directive, and Apache reads exactly what
// was typed. Read back, the field shows it again, and left alone it keeps
// the line's bytes while the next Apply edits another line.
TEST(TypedValues, ApacheReadsWhatWasTyped)
{
    if (!fs::exists(kApache) || !fs::exists(kPrefork))
        GTEST_SKIP() << "apache2-bin is not installed: Apache cannot say what it reads";

    const struct {
        std::string typed;
        // The parameter written; "" when the value is refused.
        std::string written;
    } cases[] = {
        {R"(C:\web\)", R"("C:\web\\")"},
        {R"(a\\b)", R"("a\\\b")"},
        {"'single'", R"("'single'")"},
        {"'x'y", R"("'x'y")"},
        {"it's", "it's"},
        {R"(x \)", R"("x \\")"},
        {"\"", R"("\"")"},
        {"a b", "\"a b\""},
        {"a\tb", "\"a\tb\""},
        {"a\"b", "a\"b"},
        {"#$%{}", "#$%{}"},
        {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "\"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\""},
        {R"(C:\Program Files\Apache Group\)", R"("C:\Program Files\Apache Group\\")"},
        {R"(\\server\share\)", R"("\\\server\share\\")"},
        // Pasted control characters are refused; nothing is written.
        {"a\vb", ""},
        {"a\x01" "b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CheckTypedValue(c.typed, c.written);
    }
}

}  // namespace
}  // namespace corvale
