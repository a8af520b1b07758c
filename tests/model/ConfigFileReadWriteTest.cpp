#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"

#include "common/FileChecks.h"
#include "model/ConfigFile.h"
#include "support/FileSizeLimit.h"
#include "model/ModelErrors.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace corvale::config_file_read_write_test {
namespace {

namespace fs = std::filesystem;
using test::kWorkingCopy;
using test::TempProgramFolder;

std::string FixtureRoot()
{
    return test::SourceDir() + "/tests/model/configs";
}

std::vector<std::string> FixtureCases()
{
    std::vector<std::string> cases;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(FixtureRoot(), ec))
        if (entry.is_directory())
            cases.push_back(entry.path().filename().string());
    std::sort(cases.begin(), cases.end());
    return cases;
}

std::string Bytes(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// The atomic writer replaces a file by a new one: a changed inode number
// tells a rewrite even when the bytes came out the same.
ino_t InodeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// Each case folder holds input.conf and the working copy expected after the
// model read it and wrote it back (expected.conf), or, for an input the
// model refuses, the working copy left on disk and the error raised
// (expected.error: number, source and text, one a line; "{path}" in the
// text stands for the working copy's path).
class WorkingCopyCase : public testing::TestWithParam<std::string> {};

TEST_P(WorkingCopyCase, ReadThenWriteGivesTheExpectedWorkingCopy)
{
    const std::string dir = FixtureRoot() + "/" + GetParam();
    const std::string expected = Bytes(dir + "/expected.conf");
    TempProgramFolder home;
    home.Write(kWorkingCopy, Bytes(dir + "/input.conf"));
    ConfigFile model;
    model.SetFileName(home.PathOf(kWorkingCopy));

    if (std::ifstream errorFile(dir + "/expected.error"); errorFile) {
        std::string number, source, text;
        std::getline(errorFile, number);
        std::getline(errorFile, source);
        std::getline(errorFile, text);
        if (const auto at = text.find("{path}"); at != std::string::npos)
            text.replace(at, 6, home.PathOf(kWorkingCopy));
        test::ExpectModelError([&] { model.ReadFile(); }, std::stoul(number, nullptr, 16), source, text);
        EXPECT_FALSE(model.IsComplete());
        EXPECT_THROW(test::WriteFile(model), ModelError);
        EXPECT_EQ(home.Read(kWorkingCopy), expected);
        return;
    }

    // A file already in the model's shape is not even rewritten by a read.
    const bool inShape = Bytes(dir + "/input.conf") == expected;
    const auto before = InodeOf(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(model.ReadFile());
    if (inShape) {
        EXPECT_EQ(InodeOf(home.PathOf(kWorkingCopy)), before);
        EXPECT_EQ(home.Read(kWorkingCopy), expected);
    }
    ASSERT_TRUE(test::WriteFile(model));
    const std::string written = home.Read(kWorkingCopy);
    EXPECT_EQ(written, expected);

    // Reading what was written leaves the file alone, and writing again
    // changes nothing.
    const auto writtenInode = InodeOf(home.PathOf(kWorkingCopy));
    ConfigFile again;
    again.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(again.ReadFile());
    EXPECT_EQ(InodeOf(home.PathOf(kWorkingCopy)), writtenInode);
    EXPECT_EQ(home.Read(kWorkingCopy), written);
    ASSERT_TRUE(test::WriteFile(again));
    EXPECT_EQ(home.Read(kWorkingCopy), written);

    // Nor does the road through the snapshot that pages take.
    ASSERT_TRUE(test::Serialize(again));
    ConfigFile page;
    page.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(page.DeSerialize());
    ASSERT_TRUE(test::WriteFile(page));
    EXPECT_EQ(home.Read(kWorkingCopy), written);
}

INSTANTIATE_TEST_SUITE_P(Configs, WorkingCopyCase, testing::ValuesIn(FixtureCases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ConfigFile, FixtureFolderIsThere)
{
    EXPECT_GE(FixtureCases().size(), 23u);
}

TEST(ConfigFile, LimitCasesCountTheirLines)
{
    TempProgramFolder home;
    home.Write(kWorkingCopy, Bytes(FixtureRoot() + "/lines_32767/input.conf"));
    ConfigFile model;
    model.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(model.ReadFile());
    EXPECT_EQ(model.GetDirectiveCount(), 32767);
    EXPECT_EQ(model.GetDirective(32767)->DirectiveNo(), 32767);
    // A full model takes no further line.
    EXPECT_EQ(model.SaveAsNewDirective("Listen", "80", ServerLevelNo), SaveNewFailed);
    auto line = std::make_unique<Directive>();
    line->SetDirectiveString("Listen 80");
    line->SetParentDirective(model.GetServerDirective());
    test::ExpectModelError([&] { model.AddDirective(std::move(line)); }, 0x80040003, "Vadivoz.ConfigFile",
                           "Error while adding a new directive to the configuration file");
    EXPECT_EQ(model.GetDirectiveCount(), 32767);
}

// Comment lines of about 1000 bytes ended by `lineEnd`, then `sections`
// empty sections, the whole exactly `size` bytes.
std::string LinesFilling(std::size_t size, const std::string& lineEnd, int sections)
{
    std::string sectionLines;
    for (int i = 0; i < sections; ++i)
        sectionLines += "<Directory /d" + std::to_string(i) + ">" + lineEnd + "</Directory>" + lineEnd;
    std::string bytes;
    bytes.reserve(size);
    const std::string line = "# " + std::string(996, 'x') + lineEnd;
    while (bytes.size() + sectionLines.size() + line.size() * 2 <= size)
        bytes += line;
    const std::size_t rest = size - bytes.size() - sectionLines.size();
    bytes += "# " + std::string(rest - 2 - lineEnd.size(), 'y') + lineEnd;
    return bytes + sectionLines;
}

// What the model cannot hold is refused with a text that says why, and the
// working copy is left as it was; nothing that is no regular file is opened
// for reading, so none of them hangs or fills memory.
TEST(ConfigFile, ReadRefusesWhatTheModelCannotHoldAndSaysWhy)
{
    const std::string longLine(kMaxLineLength + 1, 'x');
    const struct {
        const char* name;
        // Puts the working copy in place; "" when it is no regular file.
        std::function<std::string(const std::string& path)> make;
        std::string text;  // "{path}" stands for the working copy's path
    } cases[] = {
        {"a FIFO",
         [](const std::string& path) {
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             return std::string();
         },
         "\"{path}\" is not a regular file"},
        {"/dev/zero through a link",
         [](const std::string& path) {
             fs::create_symlink("/dev/zero", path);
             return std::string();
         },
         "\"{path}\" is not a regular file"},
        {"a file above the size bound",
         [](const std::string& path) {
             std::ofstream(path) << "Listen 80\r\n";
             fs::resize_file(path, kMaxConfigFileBytes + 1);
             return std::string();
         },
         kTextConfigTooLarge},
        // The bound holds for the file as it would be stored.
        {"LF line ends carrying it past the bound once stored",
         [](const std::string& path) {
             const std::string bytes = LinesFilling(kMaxConfigFileBytes, "\n", 0);
             std::ofstream(path, std::ios::binary) << bytes;
             return bytes;
         },
         kTextConfigTooLarge},
        {"section frames carrying it past the bound once written",
         [](const std::string& path) {
             const std::string bytes = LinesFilling(kMaxConfigFileBytes - 100, "\r\n", 1000);
             std::ofstream(path, std::ios::binary) << bytes;
             return bytes;
         },
         kTextConfigTooLarge},
        {"a line too long",
         [&](const std::string& path) {
             const std::string bytes = "Listen 80\r\n\r\n# " + longLine + "\r\nListen 81\r\n";
             std::ofstream(path, std::ios::binary) << bytes;
             return bytes;
         },
         "Line 3 is too long."},
        {"a line made too long by continuations",
         [&](const std::string& path) {
             const std::string bytes = "Listen 80\nAlias /a \\\n  " + longLine.substr(0, 20000) + "\\\n" +
                                       longLine.substr(0, 20000) + "\nListen 81\n";
             std::ofstream(path, std::ios::binary) << bytes;
             return bytes;
         },
         "Line 2 is too long."},
    };
    for (const auto& c : cases) {
        TempProgramFolder home;
        ConfigFile model;
        test::LoadModel(home, model, "Listen 79\r\n");
        const std::string path = home.PathOf(kWorkingCopy);
        fs::remove(path);
        const std::string bytes = c.make(path);
        std::string text = c.text;
        if (const auto at = text.find("{path}"); at != std::string::npos)
            text.replace(at, 6, path);
        test::ExpectModelError([&] { model.ReadFile(); }, 0x80040001, "Vadivoz.ConfigFile", text);
        if (!bytes.empty()) {
            EXPECT_EQ(home.Read(kWorkingCopy), bytes) << c.name;
        }
    }

    // A line at the bound is taken, and so is a file that is the bound as
    // stored.
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, "# " + longLine.substr(0, kMaxLineLength - 2) + "\r\n");
    EXPECT_EQ(model.GetDirective(1)->DirectiveString().size(), kMaxLineLength);
    test::LoadModel(home, model, LinesFilling(kMaxConfigFileBytes, "\r\n", 0));
}

// What the model would write past the bound it cannot read again: the write
// is refused, saying why, and the file stays as it was.
TEST(ConfigFile, WriteRefusesAFileItCouldNotReadAgain)
{
    TempProgramFolder home;
    ConfigFile model;
    const std::string bytes = LinesFilling(kMaxConfigFileBytes - 10, "\r\n", 0);
    test::LoadModel(home, model, bytes);
    ASSERT_EQ(model.SaveAsNewDirective("ServerAdmin", "admin@example.com", ServerLevelNo), SaveNewDone);
    test::ExpectModelError([&] { test::WriteFile(model); }, 0x80040004, "Vadivoz.ConfigFile", kTextConfigTooLarge);
    EXPECT_EQ(home.Read(kWorkingCopy), bytes);
}

TEST(ConfigFile, MissingWorkingCopyKeepsTheModel)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, "Listen 80\r\n");
    fs::remove(home.PathOf(kWorkingCopy));
    EXPECT_FALSE(test::ConvertFile(model));
    EXPECT_FALSE(model.ReadFile());
    EXPECT_FALSE(fs::exists(home.PathOf(kWorkingCopy)));
    ASSERT_EQ(model.GetDirectiveCount(), 1);
    EXPECT_EQ(model.GetDirective(1)->DirectiveString(), "Listen 80");
    EXPECT_TRUE(model.IsComplete());
}

TEST(ConfigFile, ReadNumbersAndNestsLines)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model,
                    test::Crlf({"Listen 80", "<Directory /a>", "<Limit GET>", "Require all denied", "</Limit>",
                                "</Directory>", "<#ENTIRESERVER#>"}));
    ASSERT_EQ(model.GetDirectiveCount(), 7);
    const std::int32_t parents[] = {-1, -1, 2, 2, 2, 2, -1};
    for (std::int16_t i = 1; i <= 7; ++i) {
        EXPECT_EQ(model.GetDirective(i)->DirectiveNo(), i);
        EXPECT_EQ(model.GetDirective(i)->ParentDirective()->DirectiveNo(), parents[i - 1]) << i;
    }
    EXPECT_EQ(model.GetDirective(0), nullptr);
    EXPECT_EQ(model.GetDirective(8), nullptr);
    const Directive* root = model.GetServerDirective();
    EXPECT_EQ(root->DirectiveNo(), -1);
    EXPECT_EQ(root->ParentDirective(), nullptr);
    EXPECT_EQ(root->GetCurrentScopeDirective()->GetDirScopeName(), "#ENTIRESERVER#");
}

using test::FileSizeLimit;

std::size_t FilesIn(const std::string& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(ConfigFile, FailedWritesLeaveThePreviousFilesWhole)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, "Listen 80\r\n");
    ASSERT_TRUE(test::Serialize(model));
    const std::string snapshot = home.Read(test::kSnapshot);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(model.SaveAsNewDirective("Alias", "/icons" + std::to_string(i) + "/ /usr/share/icons/", ServerLevelNo),
                  SaveNewDone);
    {
        FileSizeLimit limit(1024);
        test::ExpectModelError([&] { test::WriteFile(model); }, 0x80040004, "Vadivoz.ConfigFile",
                               "Error while writing to the configuration file");
        test::ExpectModelError([&] { test::Serialize(model); }, 0x80040004, "Vadivoz.ConfigFile",
                               "Error while serializing configuration file object");
    }
    EXPECT_EQ(home.Read(kWorkingCopy), "Listen 80\r\n");
    EXPECT_EQ(home.Read(test::kSnapshot), snapshot);
    EXPECT_EQ(FilesIn(home.PathOf("Srv/WorkArea")), 2u);

    // The written marks are cleared on the failing path too.
    ASSERT_TRUE(test::WriteFile(model));
    const std::string written = home.Read(kWorkingCopy);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 501);
}

// A write that would change nothing leaves the files alone; any change to
// the bytes is written.
TEST(ConfigFile, UnchangedFilesAreNotWrittenAgain)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, "Listen 80\r\n");
    ASSERT_TRUE(test::WriteFile(model));
    ASSERT_TRUE(test::Serialize(model));
    auto inodeOf = [&](const std::string& name) {
        struct stat info {};
        return ::stat(home.PathOf(name).c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    const auto workingCopy = inodeOf(kWorkingCopy);
    const auto snapshot = inodeOf(test::kSnapshot);
    ASSERT_TRUE(test::WriteFile(model));
    ASSERT_TRUE(test::Serialize(model));
    EXPECT_EQ(inodeOf(kWorkingCopy), workingCopy);
    EXPECT_EQ(inodeOf(test::kSnapshot), snapshot);

    home.Write(kWorkingCopy, "Listen 81\r\n");
    ASSERT_TRUE(test::WriteFile(model));
    EXPECT_EQ(home.Read(kWorkingCopy), "Listen 80\r\n") << "the same length, other bytes";
    ASSERT_EQ(model.UpdateDirective("Listen", "8080", ServerLevelNo), UpdateDone);
    ASSERT_TRUE(test::Serialize(model));
    EXPECT_NE(inodeOf(test::kSnapshot), snapshot);
}

TEST(ConfigFile, FailedConversionKeepsFileAndModel)
{
    TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, "Listen 80\r\n");
    std::string lf;
    for (int i = 0; i < 300; ++i)
        lf += "Alias /a" + std::to_string(i) + " /b\n";
    home.Write(kWorkingCopy, lf);
    {
        FileSizeLimit limit(1024);
        test::ExpectModelError([&] { model.ReadFile(); }, 0x80040001, "Vadivoz.ConfigFile",
                               "Error while reading configuration file contents");
        test::ExpectModelError([&] { test::ConvertFile(model); }, 0x80040006, "Vadivoz.ConfigFile",
                               "Error while converting file");
    }
    EXPECT_EQ(home.Read(kWorkingCopy), lf);
    ASSERT_EQ(model.GetDirectiveCount(), 1);
    EXPECT_TRUE(model.IsComplete());
}

TEST(ConfigFile, WriteIntoAMissingFolderFails)
{
    TempProgramFolder home;
    ConfigFile model;
    model.SetFileName(home.PathOf(kWorkingCopy));
    test::ExpectModelError([&] { test::WriteFile(model); }, 0x80040004, "Vadivoz.ConfigFile",
                           "Error while writing to the configuration file");
    test::ExpectModelError([&] { test::Serialize(model); }, 0x80040004, "Vadivoz.ConfigFile",
                           "Error while serializing configuration file object");
}

TEST(ConfigFile, FileNameBindsTheSnapshotInTheServersWorkArea)
{
    TempProgramFolder home;
    ConfigFile model;
    model.SetFileName(home.PathOf("My Server/WorkArea/httpd.conf"));
    EXPECT_EQ(model.FileName(), home.PathOf("My Server/WorkArea/httpd.conf"));
    EXPECT_EQ(model.SerializeFile(), home.PathOf("My Server/WorkArea/Serialize.srl"));
}

TEST(ConfigFile, ConvertFileNormalisesInPlace)
{
    const struct {
        const char* what;
        const char* input;
        const char* converted;
    } cases[] = {
        {"line ends, outer blanks, tabs", "  A\t1  \r\n\tB 2\t\nC 3\rD 4", "A 1\r\nB 2\r\nC 3 D 4\r\n"},
        // Apache ends a line at LF only: a CR elsewhere is white space, a
        // blank outside quotes as a tab is.
        {"a CR alone in a file of LF lines", "\rA\r1 \"b\rc\" \r\n\t\rB\r\r2\r \r\n\r \r\n",
         "A 1 \"b\rc\"\r\nB  2\r\n  \r\n"},
        {"a CR alone after a backslash", "Define V C:\\web\\\r \nDefine W a\\\rb\n",
         "Define V C:\\web\\  \r\nDefine W a\\ b\r\n"},
        {"a file without a LF has its lines end at CR", "A 1\r \tB 2\r\r", "A 1\r\nB 2\r\n"},
        {"a continued line keeps its leading blanks", "Alias /a\\\n  \t/b  \n", "Alias /a\\\r\n   /b\r\n"},
        {"blanks after a backslash stay", "# x \\  \nListen 80\n", "# x \\  \r\nListen 80\r\n"},
        {"lines of blanks only stay", "A\r\n    \r\n\r\n \t\r\n", "A\r\n    \r\n\r\n  \r\n"},
        // Vertical tabs and form feeds are white space to Apache as well.
        {"VT and FF before a line's text go", "\vA 1\n \f\t# c\n\f<Directory x>\n", "A 1\r\n# c\r\n<Directory x>\r\n"},
        {"a line of VT and FF only is blank", "A\\\n\v\f\nB\n\v\n", "A\\\r\n  \r\nB\r\n \r\n"},
        {"tabs inside double quotes stay, across a continuation",
         "H\t\"a\tb\\\"\tc\\\n\td\" \te\n", "H \"a\tb\\\"\tc\\\r\n\td\"  e\r\n"},
        // The backslash that continues a line is no part of the joined line.
        {"a quote opened on the line after a continuation keeps its tabs", "H a \\\n\"b\tc\"\t\"d\"\n",
         "H a \\\r\n\"b\tc\" \"d\"\r\n"},
        // Quotes are found as Apache finds them.
        {"tabs inside single quotes stay", "Define A 'a\tb'\t'c\\'\td'\n", "Define A 'a\tb' 'c\\'\td'\r\n"},
        {"a quote inside a word opens none", "H a\"b\tc\" 'd\te'\n", "H a\"b c\" 'd\te'\r\n"},
        {"a closing quote ends its word", "H \"a\"\t'b\tc'\n", "H \"a\" 'b\tc'\r\n"},
        // Apache joins a backslash to the next line only over a line end.
        {"a backslash ending the file stays in its value", "Define V C:\\web\\", "Define V C:\\web\\ \r\n"},
        {"a backslash ending the file after a continuation", "Define V a\\\n  b\\",
         "Define V a\\\r\n  b\\ \r\n"},
        {"backslashes ending the file stay, each of them", "Define V C:\\web\\\\\\",
         "Define V C:\\web\\\\\\ \r\n"},
        // CRs before a CR LF are white space at the end of one line.
        {"CRs before the line end", "Define A C:\\a\\\\\\\r\r\nDefine B b\\\r\r\r\nC c\r\r\n",
         "Define A C:\\a\\\\\\ \r\nDefine B b\\ \r\nC c\r\n"},
        {"CRs ending the file are white space at its end", "Define V C:\\web\\\r\r", "Define V C:\\web\\ \r\n"},
    };
    for (const auto& c : cases) {
        TempProgramFolder home;
        home.Write(kWorkingCopy, c.input);
        ConfigFile model;
        model.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(test::ConvertFile(model)) << c.what;
        EXPECT_EQ(home.Read(kWorkingCopy), c.converted) << c.what;
        // Converting again changes nothing.
        ASSERT_TRUE(test::ConvertFile(model)) << c.what;
        EXPECT_EQ(home.Read(kWorkingCopy), c.converted) << c.what;
    }
}

}  // namespace
}  // namespace corvale::config_file_read_write_test

namespace corvale::config_file_read_write_test {
namespace {

// Nesting as deep as the line limit allows must neither exhaust the stack
// nor lose lines.
TEST(ConfigFile, DeepNestingIsWrittenAndDeletedWhole)
{
    constexpr int kDepth = 16000;
    std::string text;
    for (int i = 0; i < kDepth; ++i)
        text += "<Directory /d" + std::to_string(i) + ">\r\n";
    text += "Options None\r\n";
    for (int i = 0; i < kDepth; ++i)
        text += "</Directory>\r\n";

    test::TempProgramFolder home;
    ConfigFile model;
    test::LoadModel(home, model, text);
    ASSERT_TRUE(test::WriteFile(model));
    ConfigFile again;
    again.SetFileName(home.PathOf(test::kWorkingCopy));
    ASSERT_TRUE(again.ReadFile());
    EXPECT_EQ(again.GetDirectiveCount(), 2 * kDepth + 1);
    EXPECT_EQ(again.FindSubDirective("options", kDepth)->DirectiveString(), "Options None");

    ASSERT_TRUE(again.DeleteDirective(1));
    for (int i = 1; i <= again.GetDirectiveCount(); ++i)
        ASSERT_EQ(again.GetDirective(static_cast<std::int16_t>(i)), nullptr) << i;
    ASSERT_TRUE(test::WriteFile(again));
    EXPECT_EQ(home.Read(test::kWorkingCopy), "");
}

}  // namespace
}  // namespace corvale::config_file_read_write_test
