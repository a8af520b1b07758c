/*
 * Tests the file helpers and ProgramFolder against a temporary program folder that each test
 * creates. The cases cover path splitting, renaming without overwrite, extension filters,
 * existence checks, server names cut from config paths by position, ports from addresses, list
 * joining, server detection from the ini file, and the program folder's choice between
 * CORVALE_HOME and the executable's folder.
 */
#include "common/FileHelpers.h"
#include "platform/ProgramFolder.h"
#include "support/TempProgramFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace corvale {
namespace {

using test::TempProgramFolder;

TEST(FileHelpers, ParentFolder)
{
    // A name without a slash comes back unchanged, and a file directly under the root gives an
    // empty parent.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/prog/srv/Backup/httpd.conf", "/opt/prog/srv/Backup"},
        {"/conf/conf", "/conf"},
        {"httpd.conf", "httpd.conf"},
        {"/httpd.conf", ""},
    };
    for (const auto& [path, parent] : cases)
        EXPECT_EQ(ParentFolder(path), parent) << path;
}

TEST(FileHelpers, RenameInPlaceNeverOverwritesAndAlwaysSetsTheFailureFlag)
{
    TempProgramFolder home;
    home.Write("srv/Backup/httpd.conf", "current");
    home.Write("srv/Backup/httpd2.conf", "older");

    bool failed = false;
    // The failure flag is set even when the rename succeeds.
    EXPECT_TRUE(RenameInPlace(home.PathOf("srv/Backup/httpd.conf"), "httpd3.conf", failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(home.Read("srv/Backup/httpd3.conf"), "current");

    failed = false;
    // Renaming onto an existing name fails and leaves both files' contents untouched.
    EXPECT_FALSE(RenameInPlace(home.PathOf("srv/Backup/httpd3.conf"), "httpd2.conf", failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(home.Read("srv/Backup/httpd2.conf"), "older");
    EXPECT_EQ(home.Read("srv/Backup/httpd3.conf"), "current");

    failed = false;
    EXPECT_FALSE(RenameInPlace(home.PathOf("srv/Backup/missing.conf"), "x.conf", failed));
    EXPECT_TRUE(failed);
    // A new name that climbs out of the folder is refused, and nothing appears in the parent.
    EXPECT_FALSE(RenameInPlace(home.PathOf("srv/Backup/httpd3.conf"), "../escaped.conf", failed));
    EXPECT_FALSE(std::filesystem::exists(home.PathOf("srv/escaped.conf")));
}

TEST(FileHelpers, FilesInFolderPatterns)
{
    TempProgramFolder home;
    for (const char* name : {"httpd.conf", "httpd1.conf", "notes.txt", ".hidden.conf", "conf"})
        home.Write(std::string("f/") + name, "x");
    home.Write("f/sub.conf/inner", "x");

    using Names = std::vector<std::string>;
    const Names all{".hidden.conf", "conf", "httpd.conf", "httpd1.conf", "notes.txt"};
    const Names conf{".hidden.conf", "httpd.conf", "httpd1.conf"};
    // A leading dot or "*." is optional; "conf" matches only the extension, so the file named
    // "conf" and the folder "sub.conf" are left out, and results come back sorted.
    const std::pair<const char*, Names> cases[] = {
        {".*", all}, {"*.*", all}, {"conf", conf}, {"*.conf", conf}, {".conf", conf}, {"txt", {"notes.txt"}},
        {"ini", {}},
    };
    for (const auto& [ext, expected] : cases)
        EXPECT_EQ(FilesInFolder(home.PathOf("f"), ext), expected) << ext;
    // A missing folder yields an empty list instead of an error.
    EXPECT_TRUE(FilesInFolder(home.PathOf("missing"), ".*").empty());
}

TEST(FileHelpers, FileAndFolderExistence)
{
    TempProgramFolder home;
    home.Write("dir/file.conf", "x");
    home.Write(".hidden/file", "x");
    EXPECT_TRUE(FileExists(home.PathOf("dir/file.conf")));
    EXPECT_FALSE(FileExists(home.PathOf("dir")));
    EXPECT_FALSE(FileExists(home.PathOf("dir/none")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FolderExists(home.PathOf("dir")));
    EXPECT_TRUE(FolderExists(home.PathOf("dir/")));
    EXPECT_TRUE(FolderExists(home.PathOf("dir/file.conf")));
    EXPECT_FALSE(FolderExists(home.PathOf(".hidden")));
    EXPECT_FALSE(FolderExists(home.PathOf("none")));
    EXPECT_FALSE(FolderExists(std::string("bad\0path", 8)));
}

TEST(FileHelpers, ServerNameFromConfigPathIsTakenByPosition)
{
    TempProgramFolder home;
    const std::string folder = ProgramFolder();
    // The name is the component right after the program folder, trimmed; an empty component or a
    // config directly under the folder gives "".
    const std::pair<std::string, std::string> cases[] = {
        {folder + "/My Server/WorkArea/httpd.conf", "My Server"},
        {folder + "/ Padded /WorkArea/httpd.conf", "Padded"},
        {folder + "//WorkArea/httpd.conf", ""},
        {folder + "/WorkArea/httpd.conf", ""},
        {"/x", ""},
        {"", ""},
        // Only positions count, not the characters themselves.
        {std::string(folder.size() + 1, 'z') + "Srv" + std::string(20, 'q'), "Srv"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(ServerNameFromConfigPath(path), name) << path;
}

TEST(FileHelpers, PortFromAddress)
{
    // The port is the trimmed text after the first colon, so "a:b:c" gives "b:c", and no colon
    // gives "".
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.0.1:8080", "8080"}, {" *:80 ", "80"}, {"8080", ""}, {"a:b:c", "b:c"}, {"host: 81 ", "81"}, {"", ""},
    };
    for (const auto& [address, port] : cases)
        EXPECT_EQ(PortFromAddress(address), port) << address;
}

TEST(FileHelpers, JoinLists)
{
    const std::vector<ListRow> rows{{"index.html", false}, {"index.htm", true}, {" default.htm ", true}};
    // An item's leading space shows as a double space, and its trailing space is absent from the
    // result.
    EXPECT_EQ(JoinListBoxItems(rows, false), "index.html index.htm  default.htm");
    // With the flag set, only rows marked true are joined; none marked gives "".
    EXPECT_EQ(JoinListBoxItems(rows, true), "index.htm  default.htm");
    EXPECT_EQ(JoinListBoxItems({{"a", false}}, true), "");
    EXPECT_EQ(JoinListViewItems({"index.html", "index.htm"}), "index.html index.htm");
    EXPECT_EQ(JoinListViewItems({}), "");
}

TEST(FileHelpers, SampleAndConfiguredServers)
{
    TempProgramFolder home;
    EXPECT_FALSE(SampleConfigExists());
    EXPECT_FALSE(AnyServerConfigured());
    home.Write("Sample/WorkArea/httpd.conf", "ServerRoot /\r\n");
    EXPECT_TRUE(SampleConfigExists());
    // A sample config alone does not count as a configured server; the ini file needs a section.
    EXPECT_FALSE(AnyServerConfigured()) << "the sample has no section";
    home.Write("Corvale.ini", "\n");
    EXPECT_FALSE(AnyServerConfigured());
    home.Write("Corvale.ini", "[web]\nSERVER_NAME=web\n");
    EXPECT_TRUE(AnyServerConfigured());
}

TEST(ProgramFolder, FollowsCorvaleHome)
{
    {
        TempProgramFolder home;
        EXPECT_EQ(ProgramFolder(), home.Path());
        EXPECT_EQ(IniPath(), home.Path() + "/Corvale.ini");
    }
    ::setenv("CORVALE_HOME", "/tmp/some/place/", 1);
    EXPECT_EQ(ProgramFolder(), "/tmp/some/place");
    ::unsetenv("CORVALE_HOME");
    // Without the variable, the folder of the running executable is used.
    EXPECT_EQ(ProgramFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

}  // namespace
}  // namespace corvale
