// The reload before an edit is written: the snapshot, unless the working
// copy was edited outside Corvale since; then the working copy's lines, a
// line still there keeping the number pages and the tree know it by.

#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"

#include "model/ConfigFile.h"
#include "model/ModelErrors.h"
#include "support/WorkingCopyLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace corvale::config_file_reload_test {
namespace {

using test::kWorkingCopy;
using test::TempProgramFolder;

// Numbered 1..8 when read.
const std::vector<std::string> kLines = {"ServerRoot /srv",  "Timeout 300",      "<Directory /srv/a>",
                                         "Options None",     "</Directory>",     "<VirtualHost *:80>",
                                         "ServerName v",     "</VirtualHost>"};

// A line's number by its text.
std::map<std::string, std::int32_t> NumbersOf(const ConfigFile& model)
{
    std::map<std::string, std::int32_t> numbers;
    for (const auto& [number, parent, text] : test::LinesOf(model))
        numbers[text] = number;
    return numbers;
}

// The server as the shell leaves it (read, snapshot written), then as a page
// loads it; the working copy then edited outside to `outside`.
void LoadThenEditOutside(const TempProgramFolder& home, ConfigFile& model, const std::string& outside)
{
    ConfigFile shell;
    test::LoadModel(home, shell, test::CrlfLines(kLines));
    ASSERT_TRUE(test::Serialize(shell));
    model.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(model.DeSerialize());
    home.Write(kWorkingCopy, outside);
}

TEST(ConfigFileReload, AnOutsideEditIsKeptAndLinesStillThereKeepTheirNumbers)
{
    struct Case {
        const char* what;
        std::vector<std::string> outside;
        // Numbers expected of some lines after the reload.
        std::map<std::string, std::int32_t> numbers;
    };
    const Case cases[] = {
        {"nothing changed", kLines, {{"Timeout 300", 2}, {"<Directory /srv/a>", 3}}},
        {"a value changed in its place keeps the line's number",
         {"ServerRoot /srv", "Timeout 301", "<Directory /srv/a>", "Options None", "</Directory>",
          "<VirtualHost *:80>", "ServerName v", "</VirtualHost>"},
         {{"Timeout 301", 2}, {"<Directory /srv/a>", 3}, {"ServerName v", 7}}},
        {"lines added above the sections take numbers the snapshot never had",
         {"# added", "Listen 80", "ServerRoot /srv", "Timeout 300", "<Directory /srv/a>", "Options None",
          "</Directory>", "<VirtualHost *:80>", "ServerName v", "</VirtualHost>"},
         {{"# added", 9}, {"Listen 80", 10}, {"<Directory /srv/a>", 3}, {"<VirtualHost *:80>", 6}}},
        {"a section renamed keeps its number, a line gone takes its number along",
         {"Timeout 300", "<Directory /srv/b>", "Options None", "</Directory>", "<VirtualHost *:80>", "ServerName v",
          "</VirtualHost>"},
         {{"<Directory /srv/b>", 3}, {"Options None", 4}, {"ServerName v", 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder home;
        ConfigFile model;
        LoadThenEditOutside(home, model, test::CrlfLines(c.outside));
        ASSERT_TRUE(model.ReloadLatest());
        const std::map<std::string, std::int32_t> numbers = NumbersOf(model);
        for (const auto& [text, number] : c.numbers)
            EXPECT_EQ(numbers.count(text) ? numbers.at(text) : 0, number) << text;
        EXPECT_EQ(numbers.size(), c.outside.size());
        // An edit on top, written: the outside edit stays.
        ASSERT_EQ(model.UpdateDirective("ServerAdmin", "admin@example.com", ServerLevelNo), UpdateDone);
        ASSERT_TRUE(test::WriteFile(model));
        ASSERT_TRUE(test::Serialize(model));
        std::vector<std::string> written = test::FilledLines(home.Read(kWorkingCopy));
        std::erase(written, "ServerAdmin admin@example.com");
        EXPECT_EQ(written, c.outside);
        // The snapshot holds the same lines and numbers.
        ConfigFile again;
        again.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(again.DeSerialize());
        EXPECT_EQ(test::LinesOf(again), test::LinesOf(model));
    }
}

TEST(ConfigFileReload, WithNothingEditedTheWorkingCopyIsWrittenAsReadAndTheSnapshotFollowsIt)
{
    TempProgramFolder home;
    ConfigFile model;
    // Another editor's file: LF line ends and a blank line of its own.
    const std::string outside = "Listen 8080\nServerRoot /srv\n\nTimeout 301\n<Directory /srv/a>\nOptions None\n"
                                "</Directory>\n<VirtualHost *:80>\nServerName v\n</VirtualHost>\n";
    LoadThenEditOutside(home, model, outside);
    ASSERT_TRUE(model.ReloadLatest());
    ASSERT_TRUE(test::WriteFile(model));
    ASSERT_TRUE(test::Serialize(model));
    // As the shell's reading of the file leaves it: in CRLF, nothing else
    // changed.
    const std::string asRead = "Listen 8080\r\nServerRoot /srv\r\n\r\nTimeout 301\r\n<Directory /srv/a>\r\nOptions "
                               "None\r\n</Directory>\r\n<VirtualHost *:80>\r\nServerName v\r\n</VirtualHost>\r\n";
    EXPECT_EQ(home.Read(kWorkingCopy), asRead);
    // The next reload finds the snapshot and the working copy agreeing.
    ConfigFile next;
    next.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(next.ReloadLatest());
    EXPECT_EQ(test::LinesOf(next), test::LinesOf(model));
    EXPECT_EQ(NumbersOf(next).at("Listen 8080"), 9);
}

// A file without lines (blank lines only, or nothing) reloads as loaded, so
// an Apply with nothing edited has nothing to write over it; an edit is one.
TEST(ConfigFileReload, AFileWithoutLinesReloadsAsLoadedUntilEdited)
{
    for (const std::string& file : {std::string("   \r\n\r\n \t \r\n"), std::string()}) {
        SCOPED_TRACE(test::Visible(file));
        TempProgramFolder home;
        ConfigFile shell;
        test::LoadModel(home, shell, file);
        ASSERT_TRUE(test::Serialize(shell));
        ConfigFile page;
        page.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(page.ReloadLatest());
        EXPECT_TRUE(page.IsAsLoaded());
        ASSERT_EQ(page.UpdateDirective("Listen", "80", ServerLevelNo), UpdateDone);
        EXPECT_FALSE(page.IsAsLoaded());
    }
}

// Past the differences worth an edit script, lines of the same directive
// are taken as changed in their places.
TEST(ConfigFileReload, AWorkingCopyRewrittenWholeStillKeepsNumbersByDirective)
{
    std::vector<std::string> lines;
    std::vector<std::string> rewritten;
    for (int i = 1; i <= 2100; ++i) {
        lines.push_back("Alias /a" + std::to_string(i) + " /old");
        rewritten.push_back("Alias /a" + std::to_string(i) + " /new");
    }
    rewritten.push_back("Listen 80");
    TempProgramFolder home;
    ConfigFile shell;
    test::LoadModel(home, shell, test::CrlfLines(lines));
    ASSERT_TRUE(test::Serialize(shell));
    ConfigFile model;
    model.SetFileName(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(model.DeSerialize());
    home.Write(kWorkingCopy, test::CrlfLines(rewritten));
    ASSERT_TRUE(model.ReloadLatest());
    const std::map<std::string, std::int32_t> numbers = NumbersOf(model);
    EXPECT_EQ(numbers.at("Alias /a1 /new"), 1);
    EXPECT_EQ(numbers.at("Alias /a2100 /new"), 2100);
    EXPECT_EQ(numbers.at("Listen 80"), 2101);
}

// What the working copy was last found to hold is known by its bytes, not
// by the file's size or time stamp, whether Corvale wrote it or an editor
// left the same lines in a layout of its own (which an Apply with nothing
// edited keeps). Found so once, then changed: a file that still holds the
// same lines is kept as it is; an outside edit, even one of the same length
// written in place with the time stamp put back, is what the next Apply
// keeps, in the model that found the file and in any other.
TEST(ConfigFileReload, AWorkingCopyFoundBeforeIsKnownByItsBytesNotItsSizeOrTimeStamp)
{
    const std::string byHand = "ServerRoot /srv\n\nTimeout 300\n<Directory /srv/a>\n    Options None\n</Directory>\n\n"
                               "<VirtualHost *:80>\n\tServerName v\n</VirtualHost>\n";
    // Rewrites the file's bytes in place, its size and time stamp kept.
    auto inPlace = [](const std::string& path, const std::string& bytes) {
        const auto stamp = std::filesystem::last_write_time(path);
        const auto size = std::filesystem::file_size(path);
        {
            std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
            out << bytes;
        }
        std::filesystem::last_write_time(path, stamp);
        ASSERT_EQ(std::filesystem::file_size(path), size);
    };
    const struct {
        const char* what;
        // The working copy changed from what was found; "Timeout" then
        // reads this value (300 when null: the lines stay the same).
        std::function<void(const std::string& path, std::string found)> change;
        const char* timeout;
    } changes[] = {
        {"the same bytes saved again by another program",
         [](const std::string& path, std::string found) {
             std::filesystem::remove(path);
             std::ofstream(path, std::ios::binary) << found;
         },
         nullptr},
        {"a blank line added",
         [](const std::string& path, std::string found) { std::ofstream(path, std::ios::binary) << found + "\r\n"; },
         nullptr},
        {"a value edited in place, size and time stamp kept",
         [&](const std::string& path, std::string found) {
             found.replace(found.find("Timeout 300"), 11, "Timeout 301");
             inPlace(path, found);
         },
         "301"},
        {"another value, the file replaced",
         [](const std::string& path, std::string found) {
             found.replace(found.find("Timeout 300"), 11, "Timeout 3000");
             std::ofstream(path, std::ios::binary | std::ios::trunc) << found;
         },
         "3000"},
    };
    for (const bool written : {true, false}) {
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(written ? "found as Corvale writes it" : "found as laid out by hand") +
                         ", then " + change.what);
            TempProgramFolder home;
            ConfigFile model;
            LoadThenEditOutside(home, model, test::CrlfLines(kLines));
            ASSERT_TRUE(model.ReloadLatest());
            if (written) {
                ASSERT_TRUE(test::WriteFile(model));
            } else {
                home.Write(kWorkingCopy, byHand);
                ASSERT_TRUE(model.ReloadLatest());
            }
            ASSERT_TRUE(test::Serialize(model));
            // Found so again, as each Apply after finds it.
            ASSERT_TRUE(model.ReloadLatest());
            ASSERT_TRUE(model.IsAsLoaded());
            ASSERT_EQ(home.Read(kWorkingCopy) == byHand, !written);

            const std::string path = home.PathOf(kWorkingCopy);
            change.change(path, home.Read(kWorkingCopy));
            const std::string changed = home.Read(kWorkingCopy);
            ConfigFile page;
            page.SetFileName(path);
            for (ConfigFile* reloaded : {&model, &page}) {
                ASSERT_TRUE(reloaded->ReloadLatest());
                const std::map<std::string, std::int32_t> numbers = NumbersOf(*reloaded);
                const std::string timeout = std::string("Timeout ") + (change.timeout ? change.timeout : "300");
                EXPECT_EQ(numbers.count("Timeout 300"), change.timeout ? 0u : 1u);
                EXPECT_EQ(numbers.count(timeout) ? numbers.at(timeout) : 0, 2);
            }
            // An Apply with nothing edited keeps the file as it is now.
            for (ConfigFile* applied : {&model, &page}) {
                ASSERT_TRUE(applied->ReloadLatest());
                if (!applied->IsAsLoaded()) {
                    ASSERT_TRUE(test::WriteFile(*applied));
                }
                ASSERT_TRUE(test::Serialize(*applied));
                EXPECT_EQ(home.Read(kWorkingCopy), changed);
            }
        }
    }
}

// The working copy is looked at a block at a time: a continued line, with a
// tab in quotes that its continuation carries on, reads across a block's end
// as in one piece. Not written since it was read, the file holds the
// snapshot's lines and the snapshot stands, so the next write lays out its
// sections; edited past the first block, the edit is kept as read.
TEST(ConfigFileReload, AWorkingCopyLookedAtInBlocksReadsAsInOnePiece)
{
    std::string asRead = "<Directory /srv/a>\r\nOptions None\r\n</Directory>\r\n";
    for (int i = 0; asRead.size() < 65536 - 64; ++i)
        asRead += "Alias /a" + std::to_string(i) + " /srv\r\n";
    asRead += "#" + std::string(65536 - 10 - asRead.size() - 3, 'x') + "\r\n";
    // The first block ends within the continued line.
    asRead += "Header set X \"a \\\r\n\tb\"\r\nTimeout 300\r\nListen 80\r\n";
    std::string edited = asRead;
    edited.replace(edited.find("Timeout 300"), 11, "Timeout 301");
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edited past the first block" : "not written since it was read");
        const std::string& outside = edit ? edited : asRead;
        TempProgramFolder home;
        ConfigFile shell;
        test::LoadModel(home, shell, asRead);
        ASSERT_TRUE(test::Serialize(shell));
        ConfigFile model;
        model.SetFileName(home.PathOf(kWorkingCopy));
        ASSERT_TRUE(model.DeSerialize());
        home.Write(kWorkingCopy, outside);
        ASSERT_TRUE(model.ReloadLatest());
        ASSERT_TRUE(test::WriteFile(model));
        EXPECT_EQ(home.Read(kWorkingCopy) == ReadLayout(outside), edit);
        std::map<std::string, std::int32_t> expected = NumbersOf(shell);
        if (edit) {
            expected["Timeout 301"] = expected.at("Timeout 300");
            expected.erase("Timeout 300");
        }
        EXPECT_EQ(NumbersOf(model), expected);
    }
}

TEST(ConfigFileReload, AWorkingCopyThatCannotBeReadIsNeverWrittenOver)
{
    TempProgramFolder home;
    ConfigFile model;
    const std::string outside = "Timeout 300\r\nServerAdmin " + std::string(40000, 'a') + "\r\n";
    LoadThenEditOutside(home, model, outside);
    EXPECT_THROW(model.ReloadLatest(), ModelError);
    EXPECT_FALSE(model.IsComplete());
    EXPECT_THROW(test::WriteFile(model), ModelError);
    EXPECT_EQ(home.Read(kWorkingCopy), outside);

    // No working copy: nothing to keep, the snapshot stands.
    std::filesystem::remove(home.PathOf(kWorkingCopy));
    ASSERT_TRUE(model.ReloadLatest());
    EXPECT_EQ(NumbersOf(model).at("Timeout 300"), 2);
}

}  // namespace
}  // namespace corvale::config_file_reload_test
