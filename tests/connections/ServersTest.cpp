/*
 * Checks the Servers list and the free functions beside it against real files in a throwaway
 * program folder. Each test first lays out the files it needs (Corvale.ini sections, a server's
 * WorkArea and Backup folders) in a TempProgramFolder, then builds a Servers, which here reads and
 * writes the Corvale.ini found in that folder. The list is filled from the INI file and then read
 * by name or by a 1-based position given as text; key reads and writes go to single sections. The
 * folder tests compare the disk before and after DeleteServerFolders, including a dated copy of
 * the working httpd.conf left in the program's Backup folder and links that point outside the
 * program folder.
 */
#include "connections/Servers.h"
#include "platform/Profile.h"
#include "support/TempProgramFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

namespace corvale::servers_test {
namespace {

using test::TempProgramFolder;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// The list begins with "Sample" only when Sample/WorkArea/httpd.conf exists, and then follows the
// section order of Corvale.ini; a section counts even when it holds no keys.
TEST(Servers, ListFromIniWithSampleFirst)
{
    // The label tags every failure message, a null ini leaves no Corvale.ini at all, and sample
    // writes the sample's working copy.
    struct Case {
        const char* label;
        const char* ini;  // nullptr: no Corvale.ini
        bool sample;
        Names expected;
    };
    const Case cases[] = {
        {"nothing", nullptr, false, {}},
        {"only the sample", nullptr, true, {"Sample"}},
        {"sections without the sample", "[A]\nSERVER_NAME=A\n[B]\n", false, {"A", "B"}},
        {"sample and sections", "[A]\n[B]\n", true, {"Sample", "A", "B"}},
        {"sample without its working copy", "[A]\n", false, {"A"}},
    };
    // Each case gets a fresh folder that is removed at the end of its pass, so no file from one
    // case is seen by the next.
    for (const auto& c : cases) {
        TempProgramFolder home;
        if (c.ini)
            home.Write("Corvale.ini", c.ini);
        if (c.sample)
            home.Write("Sample/WorkArea/httpd.conf", "ServerName sample\n");
        Servers servers;
        // A new Servers holds no names until it is filled.
        EXPECT_EQ(servers.ServerCount(), 0) << c.label;
        // Filling succeeds even when there is no Corvale.ini and no sample, as in the "nothing"
        // case.
        EXPECT_TRUE(servers.FillServerListFromIni()) << c.label;
        EXPECT_EQ(servers.Names(), c.expected) << c.label;
        EXPECT_EQ(servers.ServerCount(), static_cast<std::int16_t>(c.expected.size())) << c.label;
        // Positions are 1-based text: for "sample and sections", "1" gives "Sample" and "3" gives
        // "B".
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(servers.GetServer(std::to_string(i + 1)), c.expected[i]) << c.label;
        // Zero, a negative, a position past the end (no case has more than three names), letters,
        // empty text, a fraction and a number too large for 32 bits all give an empty name rather
        // than an error.
        for (const char* outside : {"0", "-1", "4", "x", "", "1.5", "99999999999"})
            EXPECT_EQ(servers.GetServer(outside), "") << c.label << " " << outside;
    }
}

// Once the INI path is empty, filling fails but keeps the list from before, and every read, write
// and delete refuses without touching the file on disk.
TEST(Servers, EmptyIniPathWithoutSampleKeepsTheListAndTouchesNothing)
{
    TempProgramFolder home;
    home.Write("Corvale.ini", "[A]\nCONNECT_TYPE=1\n");
    Servers servers;
    ASSERT_TRUE(servers.FillServerListFromIni());
    // From here on, every INI call of this Servers uses the empty path and not the Corvale.ini
    // written above.
    servers.SetIniFileName("");
    EXPECT_FALSE(servers.FillServerListFromIni());
    EXPECT_EQ(servers.Names(), Names{"A"});
    EXPECT_EQ(servers.GetDataFromIni("A", "CONNECT_TYPE"), "");
    EXPECT_FALSE(servers.WriteDataToIni("A", "CONNECT_TYPE", "0"));
    EXPECT_FALSE(servers.DeleteServer("A"));
    // The file written at the start is unchanged byte for byte.
    EXPECT_EQ(home.Read("Corvale.ini"), "[A]\nCONNECT_TYPE=1\n");
}

// Names that climb out of the folder, start with a dot, hold a backslash or a tab, or run to 65
// characters are left out. A name of exactly 64 characters and a name with a blank inside are
// kept.
TEST(Servers, SectionsThatCannotBeFolderNamesAreSkipped)
{
    TempProgramFolder home;
    home.Write("Corvale.ini", "[../outside]\n[.hidden]\n[..]\n[a\\b]\n[tab\there]\n[" + std::string(65, 'n') +
                                  "]\n[Good One]\n[" + std::string(64, 'm') + "]\n");
    Servers servers;
    ASSERT_TRUE(servers.FillServerListFromIni());
    // The kept names stay in file order: "Good One" comes before the 64-character name.
    EXPECT_EQ(servers.Names(), (Names{"Good One", std::string(64, 'm')}));
}

// A server counts as remote only when its CONNECT_TYPE is exactly 1, so "11" does not count. The
// name is trimmed and matched without regard to case ("  far " and "FAR"). No list is filled
// first, and neither a missing section nor Sample, which has none, is remote.
TEST(Servers, IsRemoteServer)
{
    TempProgramFolder home;
    home.Write("Corvale.ini", "[far]\nCONNECT_TYPE=1\n[near]\nCONNECT_TYPE=0\n[odd]\nCONNECT_TYPE=11\n");
    home.Write("Sample/WorkArea/httpd.conf", "x");
    Servers servers;
    const std::pair<const char*, bool> cases[] = {
        {"far", true}, {"  far ", true}, {"FAR", true}, {"near", false},
        {"odd", false}, {"missing", false}, {"Sample", false},
    };
    for (const auto& [name, remote] : cases)
        EXPECT_EQ(servers.IsRemoteServer(name), remote) << name;
}

// Rewriting an existing key replaces its value where it stands. The file is created readable and
// writable by its owner alone, and long values come back cut.
TEST(Servers, KeysAreWrittenInPlaceToAPrivateFileAndReadBackCut)
{
    TempProgramFolder home;
    Servers servers;
    // No Corvale.ini exists yet, so this first write creates both the file and the section.
    EXPECT_TRUE(servers.WriteDataToIni("web", "REMOTE_HOST", "ftp.example.org"));
    EXPECT_TRUE(servers.WriteDataToIni("web", "USERNAME", "admin"));
    EXPECT_TRUE(servers.WriteDataToIni("web", "REMOTE_HOST", "10.0.0.2"));
    // REMOTE_HOST keeps its first place after the rewrite, which shows the value was replaced in
    // place and not appended.
    EXPECT_EQ(home.Read("Corvale.ini"), "[web]\nREMOTE_HOST=10.0.0.2\nUSERNAME=admin\n");
    struct stat info {};
    ASSERT_EQ(::stat(home.PathOf("Corvale.ini").c_str(), &info), 0);
    // 0600 means read and write for the owner and nothing for the group or for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The write of 300 characters succeeds, but the read returns only the first 254.
    EXPECT_TRUE(servers.WriteDataToIni("web", "REMOTE_FOLDER", std::string(300, 'f')));
    EXPECT_EQ(servers.GetDataFromIni("web", "REMOTE_FOLDER"), std::string(254, 'f'));
    // A missing key and a missing section both read as empty.
    EXPECT_EQ(servers.GetDataFromIni("web", "PASSWORD"), "");
    EXPECT_EQ(servers.GetDataFromIni("none", "USERNAME"), "");
}

// Adding and deleting a server both change the section in Corvale.ini and then rebuild the list
// from it.
TEST(Servers, AddAndDeleteServerRebuildTheList)
{
    TempProgramFolder home;
    home.Write("Corvale.ini", "[A]\nCONNECT_TYPE=0\n");
    Servers servers;
    EXPECT_TRUE(servers.AddServer("B"));
    EXPECT_EQ(servers.Names(), (Names{"A", "B"}));
    // The new section stores the server's own name under the ServerName key.
    EXPECT_EQ(servers.GetDataFromIni("B", "ServerName"), "B");
    // The refused name leaves no section behind, as the section list read straight from the file
    // shows.
    EXPECT_FALSE(servers.AddServer("../B"));
    EXPECT_EQ(profile::SectionNames(home.PathOf("Corvale.ini")), (Names{"A", "B"}));

    const std::string before = home.Read("Corvale.ini");
    // Deleting a name that has no section still succeeds and leaves the file as it was.
    EXPECT_TRUE(servers.DeleteServer("missing"));
    EXPECT_EQ(home.Read("Corvale.ini"), before);
    EXPECT_TRUE(servers.DeleteServer("A"));
    EXPECT_EQ(servers.Names(), Names{"B"});
    // The keys of the deleted section go with it.
    EXPECT_EQ(servers.GetDataFromIni("A", "CONNECT_TYPE"), "");
}

// Each test gets its own program folder and Servers. The helpers write a typical server layout,
// fill a folder outside the program folder, and list what lands in the program's Backup folder.
class DeleteServerFolders : public ::testing::Test {
protected:
    // A folder beside the program folder, as a backup disk linked in would be.
    struct OutsideFolder {
        // mkdtemp turns the XXXXXX into a unique name and creates the folder. If it fails, path
        // stays empty.
        OutsideFolder()
        {
            std::string pattern = (fs::temp_directory_path() / "corvale-outside-XXXXXX").string();
            if (::mkdtemp(pattern.data()))
                path = pattern;
        }
        // The error_code form keeps a failed removal from throwing out of the destructor.
        ~OutsideFolder()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
        fs::path path;
    };
    // The parent folders are made first, because an ofstream does not create them.
    static void WriteOutside(const fs::path& file, const std::string& bytes)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Every file below the folder with its bytes.
    static std::map<std::string, std::string> FilesBelow(const fs::path& folder)
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                // The keys are relative to the folder, so two snapshots can be compared whatever
                // the folder's absolute path.
                files[fs::relative(entry.path(), folder).string()].assign(std::istreambuf_iterator<char>(in), {});
            }
        }
        return files;
    }
    // Gives WorkArea a working copy and a Serialize.srl, and Backup a fetched copy and an older
    // one, so the server's folder holds files in both subfolders.
    void WriteServer(const std::string& name) const
    {
        home.Write(name + "/WorkArea/httpd.conf", "ServerName " + name + "\r\n");
        home.Write(name + "/WorkArea/Serialize.srl", "snapshot");
        home.Write(name + "/Backup/httpd.conf", "fetched");
        home.Write(name + "/Backup/httpd1.conf", "older");
    }
    // Lists the program-level Backup folder, where the dated copies go; the list is empty while
    // that folder does not exist.
    std::vector<std::string> DatedCopies() const
    {
        std::vector<std::string> names;
        if (fs::exists(home.PathOf("Backup")))
            for (const auto& entry : fs::directory_iterator(home.PathOf("Backup")))
                names.push_back(entry.path().filename().string());
        return names;
    }
    TempProgramFolder home;
    Servers servers;
};

// The whole server folder goes and the other server stays, and the working copy is kept in Backup
// as "<name>-<stamp>.conf".
TEST_F(DeleteServerFolders, KeepsADatedCopyAndLeavesNoTrace)
{
    WriteServer("My Server");
    WriteServer("other");
    EXPECT_TRUE(servers.DeleteServerFolders("My Server"));
    EXPECT_FALSE(fs::exists(home.PathOf("My Server")));
    EXPECT_TRUE(fs::exists(home.PathOf("other/WorkArea/httpd.conf")));
    const auto copies = DatedCopies();
    ASSERT_EQ(copies.size(), 1u);
    // After the name come two digits, two digits, four digits and three more pairs, the same
    // layout RemovalDateStampPattern checks.
    EXPECT_TRUE(std::regex_match(copies[0], std::regex(R"(My Server-\d\d-\d\d-\d{4}-\d\d-\d\d-\d\d\.conf)")))
        << copies[0];
    // The copy holds the WorkArea httpd.conf with its CRLF, not Backup/httpd.conf ("fetched").
    EXPECT_EQ(home.Read("Backup/" + copies[0]), "ServerName My Server\r\n");
}

// With no WorkArea/httpd.conf there is nothing to keep, so the call fails and deletes nothing, not
// even the fetched copy.
TEST_F(DeleteServerFolders, MissingWorkingCopyDeletesNothing)
{
    home.Write("srv/Backup/httpd.conf", "fetched");
    fs::create_directories(home.PathOf("srv/WorkArea"));
    EXPECT_FALSE(servers.DeleteServerFolders("srv"));
    EXPECT_EQ(home.Read("srv/Backup/httpd.conf"), "fetched");
    EXPECT_TRUE(DatedCopies().empty());
}

// An empty Backup folder and a missing one each still allow the removal; two removals leave two
// dated copies.
TEST_F(DeleteServerFolders, AnEmptyOrMissingBackupFolderDoesNotStopTheRemoval)
{
    for (const std::string name : {"empty", "missing"}) {
        home.Write(name + "/WorkArea/httpd.conf", "conf");
        if (name == "empty")
            fs::create_directories(home.PathOf(name + "/Backup"));
        EXPECT_TRUE(servers.DeleteServerFolders(name)) << name;
        EXPECT_FALSE(fs::exists(home.PathOf(name))) << name;
    }
    EXPECT_EQ(DatedCopies().size(), 2u);
}

// A subfolder inside WorkArea makes the removal fail, yet one dated copy exists, so the copy is
// made before the folders are removed.
TEST_F(DeleteServerFolders, AFolderHoldingMoreThanFilesStays)
{
    WriteServer("srv");
    home.Write("srv/WorkArea/keep/notes.txt", "mine");
    EXPECT_FALSE(servers.DeleteServerFolders("srv"));
    EXPECT_EQ(home.Read("srv/WorkArea/keep/notes.txt"), "mine");
    EXPECT_EQ(DatedCopies().size(), 1u);
}

// Names with a parent step, a slash, or that are empty, "." or ".." are refused before any path is
// touched, and no dated copy is made.
TEST_F(DeleteServerFolders, UnsafeNamesNeverReachAPath)
{
    home.Write("victim/WorkArea/httpd.conf", "conf");
    // Creating "x" means "x/../victim" would lead to a real folder if the name were ever joined to
    // a path.
    home.Write("x/placeholder", "");
    for (const char* name : {"../victim", "x/../victim", "", ".", ".."}) {
        EXPECT_FALSE(servers.DeleteServerFolders(name)) << name;
    }
    EXPECT_EQ(home.Read("victim/WorkArea/httpd.conf"), "conf");
    EXPECT_TRUE(DatedCopies().empty());
}

// What a link points at lies outside the program folder: forgetting a
// server removes the link and never a file behind it.
TEST_F(DeleteServerFolders, LinksAreRemovedAndWhatTheyPointAtStays)
{
    // Each case names the layout for its failure messages and builds one kind of link from inside
    // srv into the outside folder.
    const struct {
        const char* name;
        // Builds the server "srv" below the program folder with a link into
        // `outside`, which it fills with what must survive.
        std::function<void(const TempProgramFolder&, const fs::path& outside)> build;
    } cases[] = {
        {"a linked Backup folder",
         [](const TempProgramFolder& program, const fs::path& outside) {
             program.Write("srv/WorkArea/httpd.conf", "conf");
             WriteOutside(outside / "disk/httpd.conf", "fetched elsewhere");
             WriteOutside(outside / "disk/notes.txt", "mine");
             fs::create_directory_symlink(outside / "disk", program.PathOf("srv/Backup"));
         }},
        {"a linked WorkArea folder",
         [](const TempProgramFolder& program, const fs::path& outside) {
             program.Write("srv/Backup/httpd.conf", "fetched");
             WriteOutside(outside / "work/httpd.conf", "conf");
             WriteOutside(outside / "work/Serialize.srl", "snapshot");
             fs::create_directory_symlink(outside / "work", program.PathOf("srv/WorkArea"));
         }},
        {"a linked server folder",
         [](const TempProgramFolder& program, const fs::path& outside) {
             WriteOutside(outside / "srv/WorkArea/httpd.conf", "conf");
             WriteOutside(outside / "srv/Backup/httpd.conf", "fetched");
             fs::create_directory_symlink(outside / "srv", program.PathOf("srv"));
         }},
        {"a link to a file in WorkArea",
         [](const TempProgramFolder& program, const fs::path& outside) {
             program.Write("srv/WorkArea/httpd.conf", "conf");
             WriteOutside(outside / "live.conf", "the live file");
             fs::create_symlink(outside / "live.conf", program.PathOf("srv/WorkArea/live.conf"));
         }},
        {"a Backup that is a link to a file",
         [](const TempProgramFolder& program, const fs::path& outside) {
             program.Write("srv/WorkArea/httpd.conf", "conf");
             WriteOutside(outside / "backup.tar", "archive");
             fs::create_symlink(outside / "backup.tar", program.PathOf("srv/Backup"));
         }},
        {"a link to a folder in WorkArea",
         [](const TempProgramFolder& program, const fs::path& outside) {
             program.Write("srv/WorkArea/httpd.conf", "conf");
             WriteOutside(outside / "sites/default.conf", "site");
             fs::create_directory_symlink(outside / "sites", program.PathOf("srv/WorkArea/sites"));
         }},
    };
    // Each case gets a fresh program folder and outside folder, so leftovers from one case cannot
    // hide a fault in the next.
    for (const auto& c : cases) {
        TempProgramFolder program;
        OutsideFolder outside;
        c.build(program, outside.path);
        // The files outside are snapshotted before the deletion, to be compared after it.
        const auto before = FilesBelow(outside.path);
        Servers servers;
        EXPECT_TRUE(servers.DeleteServerFolders("srv")) << c.name;
        std::error_code ec;
        // symlink_status does not follow links, so not_found means that srv itself, even when it
        // is a link, is gone.
        EXPECT_EQ(fs::symlink_status(program.PathOf("srv"), ec).type(), fs::file_type::not_found) << c.name;
        EXPECT_EQ(FilesBelow(outside.path), before) << c.name;
        // Exactly one dated copy per case, including the cases where WorkArea or srv is a link.
        EXPECT_EQ(std::distance(fs::directory_iterator(program.PathOf("Backup")), {}), 1) << c.name;
    }
}

// The sample counts as existing once its working copy is present, but it is never a configured
// server. An empty Corvale.ini does not count, nor does a section holding only PORT_NUMBER; a
// section with SERVER_NAME does.
TEST(Servers, SampleAndConfiguredServers)
{
    TempProgramFolder home;
    EXPECT_FALSE(SampleConfigExists());
    EXPECT_FALSE(AnyServerConfigured());
    home.Write("Sample/WorkArea/httpd.conf", "ServerRoot /\r\n");
    EXPECT_TRUE(SampleConfigExists());
    EXPECT_FALSE(AnyServerConfigured()) << "the sample has no section";
    home.Write("Corvale.ini", "\n");
    EXPECT_FALSE(AnyServerConfigured());
    home.Write("Corvale.ini", "[web]\nPORT_NUMBER=2121\n");
    EXPECT_FALSE(AnyServerConfigured()) << "only a port given to a server yet to be added";
    home.Write("Corvale.ini", "[web]\nPORT_NUMBER=2121\n[mail]\nSERVER_NAME=mail\n");
    EXPECT_TRUE(AnyServerConfigured());
    home.Write("Corvale.ini", "[web]\nSERVER_NAME=web\n");
    EXPECT_TRUE(AnyServerConfigured());
}

// The fields must fall in 01–31, 01–12, four digits, 00–23, 00–59 and 00–59, read as day, month,
// year, hour, minute and second.
TEST(Servers, RemovalDateStampPattern)
{
    EXPECT_TRUE(std::regex_match(RemovalDateStamp(), std::regex(R"((0[1-9]|[12]\d|3[01])-(0[1-9]|1[0-2])-\d{4}-([01]\d|2[0-3])-[0-5]\d-[0-5]\d)")))
        << RemovalDateStamp();
}

}  // namespace
}  // namespace corvale::servers_test
