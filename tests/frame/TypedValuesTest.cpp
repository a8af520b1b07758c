// What the user typed is what the server reads: values typed into an entry
// field and a path box, each read by the one rule of a box of one argument
// (OneWordRows.h), applied, and asked of the real Apache 1.3 and 2.0 (and of
// the machine's Apache, which reads the written forms alike).

#include "support/ModelWrites.h"
#include "support/PageDriver.h"
#include "TestForms.h"

#include "frame/ApplySequence.h"
#include "frame/EntryDialog.h"
#include "frame/TextBytes.h"
#include "frame/ValueStore.h"
#include "model/ConfigFile.h"
#include "model/ModelErrors.h"
#include "support/ApacheReads.h"
#include "support/ModelTestKit.h"
#include "support/TempProgramFolder.h"
#include "support/OneWordRows.h"
#include "support/TypedValueRows.h"

#include <QLineEdit>
#include <QProcess>

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace corvale::typed_values_test {
namespace {

namespace fs = std::filesystem;
using test::WrittenValue;

constexpr const char* kApache = "/usr/sbin/apache2";
constexpr const char* kPrefork = "/usr/lib/apache2/modules/mod_mpm_prefork.so";
using test::kWorkingCopy;

struct ApacheReading {
    bool ran = false;
    int exitCode = -1;
    std::string output;
};

// Asks the machine's Apache what it reads from the file: -D DUMP_RUN_CFG
// lists each Define with its value.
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

// The parameters of the file's line that begins with `prefix`, as they
// stand written, a blank after a final backslash included.
std::optional<std::string> WrittenAfter(const std::string& file, const std::string& prefix)
{
    const std::size_t at = file.find("\r\n" + prefix);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t start = at + 2 + prefix.size();
    return file.substr(start, file.find("\r\n", start) - start);
}

std::string WorkingCopyFor(const std::string& folder)
{
    return "ServerRoot \"" + folder + "\"\r\n" + "LoadModule mpm_prefork_module " + kPrefork + "\r\n" +
           "ServerName localhost\r\n" + "ErrorLog \"" + folder + "/error.log\"\r\n" + "PidFile \"" + folder +
           "/httpd.pid\"\r\n" + "Define A one\r\n" + "ServerAdmin admin@example.com\r\n";
}

// The message a row refused says, as the writer throws it.
std::string RefusedAs(const test::OneWordRow& row)
{
    const std::string typed = *row.word ? row.word : TrimWhiteSpace(row.typed);
    return row.end == test::OneWordEnd::Misquoted ? MisquotedValue(typed).what() : UnwritableValue(typed).what();
}

// The one rule's rows, and the typed values that open no quote, each meant
// as typed.
std::vector<test::OneWordRow> EntryRows()
{
    std::vector<test::OneWordRow> rows = test::OneWordRows();
    for (const std::string& typed : test::TypedValueRows())
        if (!OpensQuote(typed))
            rows.push_back({typed.c_str(), test::UnwritableAsTyped(typed) ? test::OneWordEnd::Unwritable
                                                                          : test::OneWordEnd::Read,
                            test::UnwritableAsTyped(typed) ? "" : typed.c_str()});
    return rows;
}

// Types each row into an entry field and applies it as a new Define line,
// just before another directive. A refused value changes nothing and says
// why; any other is shown again in a field so that, typed, it means the
// value read, and left alone it keeps the line's bytes while the next Apply
// edits another line. With `askMachinesApache`, the machine's Apache reads
// each value as meant too. White space alone fills no entry field.
std::vector<WrittenValue> ThroughAnEntryField(bool askMachinesApache)
{
    std::vector<WrittenValue> written;
    for (const test::OneWordRow& row : EntryRows()) {
        if (row.end == test::OneWordEnd::Emptied)
            continue;
        const std::string typed = row.typed;
        SCOPED_TRACE("entry field [" + typed + "]");
        test::TempProgramFolder home;
        const std::string conf = WorkingCopyFor(home.Path());
        ConfigFile model;
        test::LoadModel(home, model, conf);
        EXPECT_TRUE(test::Serialize(model));

        QLineEdit field;
        field.insert(QString::fromStdString(typed));
        EXPECT_EQ(ControlText(&field), typed);
        std::string failure;
        const ApplyOutcome outcome = ApplyConfigChanges(
            &model,
            [&] {
                return model.SaveAsNewDirective("Define", "V " + ParameterOf(&field), ServerLevelNo) == SaveNewDone
                           ? Result::Done()
                           : LineNotWritten("Define");
            },
            &failure);
        if (row.end != test::OneWordEnd::Read) {
            EXPECT_EQ(outcome, ApplyOutcome::SaveRefused);
            EXPECT_EQ(failure, RefusedAs(row));
            EXPECT_EQ(home.Read(kWorkingCopy), conf);
            continue;
        }
        EXPECT_EQ(outcome, ApplyOutcome::Written) << failure;
        const std::string file = home.Read(kWorkingCopy);
        EXPECT_NE(file.find("\r\nDefine A one\r\nDefine V "), std::string::npos) << file;
        EXPECT_NE(file.find("\r\nServerAdmin admin@example.com\r\n"), std::string::npos) << file;
        const std::optional<std::string> parameter = WrittenAfter(file, "Define V ");
        if (!parameter) {
            ADD_FAILURE() << "no Define V line in " << file;
            continue;
        }
        written.push_back({typed, *parameter, row.word});

        if (askMachinesApache) {
            const ApacheReading reading = ReadByApache(home.PathOf(kWorkingCopy));
            EXPECT_TRUE(reading.ran);
            EXPECT_EQ(reading.exitCode, 0) << reading.output;
            EXPECT_EQ(DefinedValue(reading.output, "A"), "one") << reading.output;
            EXPECT_EQ(DefinedValue(reading.output, "V"), row.word) << reading.output;
        }

        ConfigFile again;
        again.SetFileName(home.PathOf(kWorkingCopy));
        EXPECT_TRUE(again.ReadFile());
        EXPECT_TRUE(test::Serialize(again));
        const std::vector<Directive*> defines = again.GetAllMatchingSubDirectives("Define", ServerLevelNo);
        if (defines.size() != 2u) {
            ADD_FAILURE() << "the Define lines are not read back";
            continue;
        }
        const std::string stored = defines[1]->GetParam(2);
        QLineEdit shown;
        ShowParameter(&shown, stored);
        EXPECT_EQ(OneWordMeant(ControlText(&shown)), row.word) << ControlText(&shown);
        const auto saveAgain = [&] {
            const std::vector<Directive*> lines = again.GetAllMatchingSubDirectives("Define", ServerLevelNo);
            return lines.size() == 2 && lines[1]->SetParamList("V " + ParameterOf(&shown, stored)) &&
                           again.UpdateDirective("ServerName", "www.example.com", ServerLevelNo) == UpdateDone
                       ? Result::Done()
                       : LineNotWritten("Define");
        };
        EXPECT_EQ(ApplyConfigChanges(&again, saveAgain, &failure), ApplyOutcome::Written) << failure;
        std::string expected = file;
        expected.replace(expected.find("ServerName localhost"), 20, "ServerName www.example.com");
        EXPECT_EQ(home.Read(kWorkingCopy), expected);
    }
    return written;
}

class TypedValues : public test::FrameFixture {
protected:
    void SetUp() override
    {
        AddAlphaAndRemote(kConf);
        harness.Register<test::TestPage>("ppgTest", "Test");
    }

    // Types each row into a page's path box (DocumentRoot) and applies it.
    // The box reads its text by the one rule; a refused path changes
    // nothing and says why; white space alone removes the line.
    std::vector<WrittenValue> ThroughAPathBox()
    {
        std::vector<WrittenValue> written;
        for (const test::OneWordRow& row : EntryRows()) {
            const std::string typed = row.typed;
            SCOPED_TRACE("path box [" + typed + "]");
            home.InstallWorkingCopy("Alpha", kConf);
            messages.asked.clear();
            auto* page = OpenMainServerPage<test::TestPage>("Alpha");
            if (!page) {
                ADD_FAILURE() << "no page";
                return written;
            }
            page->txtDocumentRoot->setText(QString::fromStdString(typed));
            Apply();
            sheet->CancelSheet();
            test::Pump();
            if (row.end == test::OneWordEnd::Unwritable || row.end == test::OneWordEnd::Misquoted) {
                EXPECT_EQ(WorkingCopy(), kConf);
                EXPECT_EQ(messages.asked.size(), 1u);
                if (!messages.asked.empty()) {
                    EXPECT_EQ(messages.asked[0].text, test::RefusalOf(row, "Alpha"));
                }
                continue;
            }
            EXPECT_TRUE(messages.asked.empty());
            const std::optional<std::string> parameter = WrittenAfter("\r\n" + WorkingCopy(), "DocumentRoot ");
            if (row.end == test::OneWordEnd::Emptied) {
                EXPECT_EQ(parameter, std::nullopt) << WorkingCopy();
                continue;
            }
            if (!parameter) {
                ADD_FAILURE() << "no DocumentRoot line in " << WorkingCopy();
                continue;
            }
            written.push_back({typed, *parameter, row.word});
        }
        return written;
    }

    static inline const std::string kConf = test::Crlf({"DocumentRoot \"/srv/www\"", "ServerAdmin admin@example.com"});
};

// Typed into an entry field, a value is written so that the machine's Apache
// (2.4) reads it as typed: the forms Corvale writes read alike in 2.4.
TEST_F(TypedValues, TheMachinesApacheReadsWhatWasTyped)
{
    if (!fs::exists(kApache) || !fs::exists(kPrefork))
        GTEST_SKIP() << "apache2-bin is not installed: Apache cannot say what it reads";
    ThroughAnEntryField(true);
}

// Typed into an entry field or a path box, a value is written so that Apache
// 1.3 and 2.0, the servers Corvale administers, read it as typed.
TEST_F(TypedValues, Apache13And20ReadWhatWasTyped)
{
    if (const std::string why = test::SharedApacheMissing(); !why.empty())
        GTEST_SKIP() << why;
    std::vector<WrittenValue> written = ThroughAnEntryField(false);
    const std::vector<WrittenValue> paths = ThroughAPathBox();
    written.insert(written.end(), paths.begin(), paths.end());
    test::ExpectOldApacheReads(written);
}

// A stored parameter with white space inside its quotes at an end, which
// Apache 1.3 and 2.0 read as the value's own: the entry field shows it, and
// given back untouched it keeps its bytes; edited, the text is trimmed.
TEST_F(TypedValues, AStoredValueGivenBackAsShownKeepsItsBytes)
{
    const struct {
        const char* stored;
        const char* shown;
    } rows[] = {
        {"\" a\"", " a"},
        {"\"a\t\"", "a\t"},
        {"' a b '", " a b "},
        {"\" \"", " "},
        {"\"access plus 1 day \"", "access plus 1 day "},
    };
    std::vector<WrittenValue> read;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        QLineEdit field;
        ShowParameter(&field, row.stored);
        EXPECT_EQ(ControlText(&field), row.shown);
        EXPECT_EQ(ParameterOf(&field, row.stored), row.stored);
        read.push_back({row.stored, row.stored, row.shown});
        field.setText(field.text() + "x");
        EXPECT_EQ(ParameterOf(&field, row.stored), QuotedParameter(TrimWhiteSpace(ControlText(&field))));
    }
    if (test::SharedApacheMissing().empty())
        test::ExpectOldApacheReads(read);
}

// Apache 1.3 and 2.0 read 8,191 bytes of a line: a value that makes a line of
// 8,191 bytes is written and the servers take the file; one byte more is
// refused and says so, and the file stays as it was. A value the model's
// 16-bit bounds would take (a Define of 32,760 characters) is refused as
// well, so the file stays one Corvale reads again.
TEST_F(TypedValues, LinesFitWhatApacheReads)
{
    const struct {
        const char* what;
        std::string name;
        std::size_t valueLength;
        bool written;
    } cases[] = {
        {"a line of 8,191 bytes", "ServerAdmin", kMaxWrittenLineLength - 12, true},
        {"a line of 8,192 bytes", "ServerAdmin", kMaxWrittenLineLength - 11, false},
        {"a Define of 32,760 characters", "Define", 32760, false},
    };
    const std::string missing = test::SharedApacheMissing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempProgramFolder folder;
        const std::string conf =
            (missing.empty() ? test::OldApacheBaseLines("2.0", folder.Path()) : std::string()) + "ServerAdmin x@y\r\n";
        ConfigFile model;
        test::LoadModel(folder, model, conf);
        ASSERT_TRUE(test::Serialize(model));
        QLineEdit field;
        field.setText(QString::fromStdString(std::string(c.valueLength, 'a')));
        std::string failure;
        const ApplyOutcome outcome = ApplyConfigChanges(
            &model,
            [&] {
                return model.UpdateDirective(c.name, ParameterOf(&field), ServerLevelNo) >= 0
                           ? Result::Done()
                           : LineNotWritten(c.name);
            },
            &failure);
        const std::size_t length = c.name.size() + 1 + c.valueLength;
        if (!c.written) {
            EXPECT_EQ(outcome, ApplyOutcome::SaveRefused);
            EXPECT_EQ(failure, LineTooLongForApacheText(length));
            EXPECT_EQ(folder.Read(kWorkingCopy), conf);
            continue;
        }
        ASSERT_EQ(outcome, ApplyOutcome::Written) << failure;
        ASSERT_EQ(length, kMaxWrittenLineLength);
        ConfigFile again;
        again.SetFileName(folder.PathOf(kWorkingCopy));
        EXPECT_TRUE(again.ReadFile());
        if (!missing.empty())
            continue;
        for (const std::string& version : test::kOldApacheVersions) {
            const std::string path = folder.PathOf("httpd-" + version + ".conf");
            fs::copy_file(folder.PathOf(kWorkingCopy), path);
            if (version == "1.3") {
                std::string file = folder.Read("httpd-1.3.conf");
                const std::string base20 = test::OldApacheBaseLines("2.0", folder.Path());
                file.replace(0, base20.size(), test::OldApacheBaseLines("1.3", folder.Path()));
                folder.Write("httpd-1.3.conf", file);
            }
            const test::ApacheCheck check = test::CheckWithOldApache(version, path);
            EXPECT_TRUE(check.syntaxOk) << "Apache " << version << ": " << check.output;
        }
    }
}

}  // namespace
}  // namespace corvale::typed_values_test
