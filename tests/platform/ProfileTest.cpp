/*
 * Tests the profile routines that read and write an INI-style file of bracketed sections and
 * KEY=value lines: ReadString, WriteString, WriteStrings, DeleteSection and SectionNames. Each
 * test writes its file into a TempProgramFolder, runs the routines on it and checks the whole
 * resulting text. Lookups ignore case and surrounding blanks. Writes keep other lines byte for
 * byte and add missing keys and sections in set places. Text that would break a line or a name is
 * refused, and a path that cannot be read is never written over.
 */
#include "platform/Profile.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace corvale::profile_test {
namespace {

using test::TempProgramFolder;

// The text mixes a comment line, CR LF endings, blanks around a key and its value, a blank line, a
// value containing '=' and an empty value, so each lookup rule has a line to meet.
constexpr const char* kIni =
    "; servers\r\n"
    "[Web One]\r\n"
    "SERVER_NAME=Web One\r\n"
    "  Apache_Version  =  2.0.49  \r\n"
    "\r\n"
    "[second]\r\n"
    "KEY=value=with=equals\r\n"
    "EMPTY=\r\n";

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

TEST(Profile, ReadMatchesSectionsAndKeysWithoutCase)
{
    TempProgramFolder home;
    home.Write("Corvale.ini", kIni);
    // " web one " finding "Web One" shows section names trimmed and matched without case; "2.0.49"
    // shows key and value trimmed; "value=with=equals" shows the split at the first '='; EMPTY
    // gives "" rather than the default; the comment line is no key.
    const ReadCase cases[] = {
        {"Web One", "SERVER_NAME", "Web One"},
        {"WEB ONE", "server_name", "Web One"},
        {" web one ", "APACHE_VERSION", "2.0.49"},
        {"Second", "key", "value=with=equals"},
        {"second", "EMPTY", ""},
        {"second", "MISSING", "<none>"},
        {"missing", "KEY", "<none>"},
        {"Web One", "; servers", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile::ReadString(c.section, c.key, "<none>", home.PathOf("Corvale.ini")), c.expected)
            << c.section << "/" << c.key;
    // A file that does not exist yields the default, not an error.
    EXPECT_EQ(profile::ReadString("Web One", "SERVER_NAME", "<none>", home.PathOf("absent.ini")), "<none>");
}

// A line loses all its CRs at the end, not one: a CR left over would become
// part of a section's name, and the next write would add the section anew.
TEST(Profile, EveryCarriageReturnAtALineEndGoes)
{
    // Each text ends its lines with extra CRs in another way: one header lacks its closing bracket
    // yet must still name Web, one file ends without a newline, and one mixes CR CR LF with a bare
    // LF.
    const char* files[] = {
        "[Web]\r\r\nK=v\r\r\n",
        "[Web\r\r\nK=v\r\r\r\n",
        "[Web]\r\r\r\nK=v\r\r",
        "[Web]\r\r\nK=v\n",
    };
    for (const char* bytes : files) {
        TempProgramFolder home;
        home.Write("Corvale.ini", bytes);
        const std::string path = home.PathOf("Corvale.ini");
        EXPECT_EQ(profile::SectionNames(path), std::vector<std::string>{"Web"}) << bytes;
        EXPECT_EQ(profile::ReadString("Web", "K", "", path), "v") << bytes;
        // After the write the list still holds Web once, so the write found the existing section
        // instead of appending a second one.
        ASSERT_TRUE(profile::WriteString("Web", "P", "1", path)) << bytes;
        EXPECT_EQ(profile::SectionNames(path), std::vector<std::string>{"Web"}) << bytes;
        EXPECT_EQ(profile::ReadString("Web", "K", "", path), "v") << bytes;
        EXPECT_EQ(profile::ReadString("Web", "P", "", path), "1") << bytes;
    }
}

TEST(Profile, LongValueComesBackCutTo254Characters)
{
    TempProgramFolder home;
    const std::string path = home.PathOf("Corvale.ini");
    const std::string value(300, 'x');
    ASSERT_TRUE(profile::WriteString("S", "K", value, path));
    // A value of 300 characters reads back as 254, and one of exactly 254 keeps its full length.
    EXPECT_EQ(profile::ReadString("S", "K", "", path), std::string(254, 'x'));
    ASSERT_TRUE(profile::WriteString("S", "K", std::string(254, 'y'), path));
    EXPECT_EQ(profile::ReadString("S", "K", "", path).size(), 254u);
}

TEST(Profile, WriteKeepsForeignLinesAndCreatesWhatIsMissing)
{
    TempProgramFolder home;
    home.Write("Corvale.ini", kIni);
    const std::string path = home.PathOf("Corvale.ini");

    // The key matches the padded "  Apache_Version  =" line without case; the expected text shows
    // that line rewritten in place as the key was passed, with no blanks.
    ASSERT_TRUE(profile::WriteString("web one", "apache_version", "1.3.29", path));
    // A new key goes after the last key of its section, before the blank line that ends it.
    ASSERT_TRUE(profile::WriteString("Web One", "OS_TYPE", "Linux / Unix", path));
    // A new section is appended at the end, and, like the other added lines, takes the CR LF of
    // the existing file.
    ASSERT_TRUE(profile::WriteString("Third", "A", "1", path));

    EXPECT_EQ(home.Read("Corvale.ini"),
              "; servers\r\n"
              "[Web One]\r\n"
              "SERVER_NAME=Web One\r\n"
              "apache_version=1.3.29\r\n"
              "OS_TYPE=Linux / Unix\r\n"
              "\r\n"
              "[second]\r\n"
              "KEY=value=with=equals\r\n"
              "EMPTY=\r\n"
              "[Third]\r\n"
              "A=1\r\n");

    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the server list holds passwords";
}

TEST(Profile, WriteCreatesFileAndRefusesLineBreakingText)
{
    TempProgramFolder home;
    const std::string path = home.PathOf("new.ini");
    ASSERT_TRUE(profile::WriteString("S", "K", "v", path));
    // A file the write creates gets bare LF endings, unlike lines added to the CR LF file above.
    EXPECT_EQ(home.Read("new.ini"), "[S]\nK=v\n");

    const struct {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"S", "K", "v\r\n[Evil]"}, {"S", "K", "v\nX=1"}, {"S\n", "K", "v"}, {"A]B", "K", "v"},
        {"S", "K=X", "v"},         {"S", "", "v"},       {"", "K", "v"},
    };
    // Refused are values holding CR or LF, a section holding a newline or ']', a key holding '=',
    // and an empty key or section; the file text afterwards is unchanged.
    for (const auto& r : refused)
        EXPECT_FALSE(profile::WriteString(r.section, r.key, r.value, path)) << r.section << "/" << r.key;
    EXPECT_EQ(home.Read("new.ini"), "[S]\nK=v\n");
}

// Several keys go into the file in one write, or none does: one refused
// refuses them all.
TEST(Profile, SeveralKeysAreWrittenAllOrNone)
{
    TempProgramFolder home;
    home.Write("Corvale.ini", kIni);
    const std::string path = home.PathOf("Corvale.ini");
    // Existing keys keep their places in file order (KEY before empty) and take the names as
    // passed, while NEW is appended after them.
    ASSERT_TRUE(profile::WriteStrings("second", {{"empty", "full"}, {"NEW", "1"}, {"KEY", "v"}}, path));
    const std::string written = "; servers\r\n"
                                "[Web One]\r\n"
                                "SERVER_NAME=Web One\r\n"
                                "  Apache_Version  =  2.0.49  \r\n"
                                "\r\n"
                                "[second]\r\n"
                                "KEY=v\r\n"
                                "empty=full\r\n"
                                "NEW=1\r\n";
    EXPECT_EQ(home.Read("Corvale.ini"), written);
    // One bad pair refuses the whole batch: KEY is not changed to w by either call.
    EXPECT_FALSE(profile::WriteStrings("second", {{"KEY", "w"}, {"BAD", "x\ny=1"}}, path));
    EXPECT_FALSE(profile::WriteStrings("second", {{"KEY", "w"}, {"A=B", "x"}}, path));
    EXPECT_EQ(home.Read("Corvale.ini"), written);
}

// A file that is there but cannot be read holds lines nobody knows: no
// write takes it for a missing one and replaces it with the one section it
// writes. Behind a link that loops (the look fails, even for root) or as
// a folder.
TEST(Profile, AFileThatCannotBeReadIsNeverWrittenOver)
{
    const struct {
        const char* what;
        void (*make)(const std::string& path);
    } unreadable[] = {
        {"a link that loops", [](const std::string& path) { std::filesystem::create_symlink(path, path); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    for (const auto& file : unreadable) {
        SCOPED_TRACE(file.what);
        TempProgramFolder home;
        const std::string path = home.PathOf("Corvale.ini");
        file.make(path);
        // The type is taken before the writes and compared after, showing the link or folder was
        // not replaced by a written file.
        const auto status = std::filesystem::symlink_status(path).type();
        EXPECT_FALSE(profile::WriteString("S", "K", "v", path));
        EXPECT_FALSE(profile::WriteStrings("S", {{"K", "v"}, {"L", "w"}}, path));
        EXPECT_FALSE(profile::DeleteSection("S", path));
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), status);
    }
}

TEST(Profile, DeleteAndListSections)
{
    TempProgramFolder home;
    home.Write("Corvale.ini", kIni);
    const std::string path = home.PathOf("Corvale.ini");
    EXPECT_EQ(profile::SectionNames(path), (std::vector<std::string>{"Web One", "second"}));

    // Deletion matches the name without case and removes the header, its keys and the blank line
    // after them, keeping the comment line above.
    ASSERT_TRUE(profile::DeleteSection("WEB ONE", path));
    EXPECT_EQ(profile::SectionNames(path), (std::vector<std::string>{"second"}));
    EXPECT_EQ(home.Read("Corvale.ini"), "; servers\r\n[second]\r\nKEY=value=with=equals\r\nEMPTY=\r\n");
    // Deleting a section that is not there reports success, and listing a missing file gives no
    // names.
    EXPECT_TRUE(profile::DeleteSection("absent", path));
    EXPECT_TRUE(profile::SectionNames(home.PathOf("absent.ini")).empty());
}

TEST(Profile, ListsManySectionsWithoutLimit)
{
    TempProgramFolder home;
    std::string text;
    // 2000 sections are written; the count and the last name show every one listed, in file order.
    for (int i = 0; i < 2000; ++i)
        text += "[Server number " + std::to_string(i) + "]\nSERVER_NAME=x\n";
    home.Write("Corvale.ini", text);
    const auto names = profile::SectionNames(home.PathOf("Corvale.ini"));
    ASSERT_EQ(names.size(), 2000u);
    EXPECT_EQ(names.back(), "Server number 1999");
}

}  // namespace
}  // namespace corvale::profile_test
