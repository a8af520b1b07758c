#include "connections/Servers.h"
#include "platform/Profile.h"
#include "support/TempProgramFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

namespace corvale {
namespace {

using test::TempProgramFolder;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

TEST(Servers, ListFromIniWithSampleFirst)
{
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
    for (const auto& c : cases) {
        TempProgramFolder home;
        if (c.ini)
            home.Write("Corvale.ini", c.ini);
        if (c.sample)
            home.Write("Sample/WorkArea/httpd.conf", "ServerName sample\n");
        Servers servers;
        EXPECT_EQ(servers.ServerCount(), 0) << c.label;
        EXPECT_TRUE(servers.FillServerListFromIni()) << c.label;
        EXPECT_EQ(servers.Names(), c.expected) << c.label;
        EXPECT_EQ(servers.ServerCount(), static_cast<std::int16_t>(c.expected.size())) << c.label;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(servers.GetServer(std::to_string(i + 1)), c.expected[i]) << c.label;
        for (const char* outside : {"0", "-1", "4", "x", "", "1.5", "99999999999"})
            EXPECT_EQ(servers.GetServer(outside), "") << c.label << " " << outside;
    }
}

TEST(Servers, EmptyIniPathWithoutSampleKeepsTheListAndTouchesNothing)
{
    TempProgramFolder home;
    home.Write("Corvale.ini", "[A]\nCONNECT_TYPE=1\n");
    Servers servers;
    ASSERT_TRUE(servers.FillServerListFromIni());
    servers.SetIniFileName("");
    EXPECT_FALSE(servers.FillServerListFromIni());
    EXPECT_EQ(servers.Names(), Names{"A"});
    EXPECT_EQ(servers.GetDataFromIni("A", "CONNECT_TYPE"), "");
    EXPECT_FALSE(servers.WriteDataToIni("A", "CONNECT_TYPE", "0"));
    EXPECT_FALSE(servers.DeleteServer("A"));
    EXPECT_EQ(home.Read("Corvale.ini"), "[A]\nCONNECT_TYPE=1\n");
}

TEST(Servers, SectionsThatCannotBeFolderNamesAreSkipped)
{
    TempProgramFolder home;
    home.Write("Corvale.ini", "[../outside]\n[.hidden]\n[..]\n[a\\b]\n[tab\there]\n[" + std::string(65, 'n') +
                                  "]\n[Good One]\n[" + std::string(64, 'm') + "]\n");
    Servers servers;
    ASSERT_TRUE(servers.FillServerListFromIni());
    EXPECT_EQ(servers.Names(), (Names{"Good One", std::string(64, 'm')}));
}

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

TEST(Servers, KeysAreWrittenInPlaceToAPrivateFileAndReadBackCut)
{
    TempProgramFolder home;
    Servers servers;
    EXPECT_TRUE(servers.WriteDataToIni("web", "REMOTE_HOST", "ftp.example.org"));
    EXPECT_TRUE(servers.WriteDataToIni("web", "USERNAME", "admin"));
    EXPECT_TRUE(servers.WriteDataToIni("web", "REMOTE_HOST", "10.0.0.2"));
    EXPECT_EQ(home.Read("Corvale.ini"), "[web]\nREMOTE_HOST=10.0.0.2\nUSERNAME=admin\n");
    struct stat info {};
    ASSERT_EQ(::stat(home.PathOf("Corvale.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(servers.WriteDataToIni("web", "REMOTE_FOLDER", std::string(300, 'f')));
    EXPECT_EQ(servers.GetDataFromIni("web", "REMOTE_FOLDER"), std::string(254, 'f'));
    EXPECT_EQ(servers.GetDataFromIni("web", "PASSWORD"), "");
    EXPECT_EQ(servers.GetDataFromIni("none", "USERNAME"), "");
}

TEST(Servers, AddAndDeleteServerRebuildTheList)
{
    TempProgramFolder home;
    home.Write("Corvale.ini", "[A]\nCONNECT_TYPE=0\n");
    Servers servers;
    EXPECT_TRUE(servers.AddServer("B"));
    EXPECT_EQ(servers.Names(), (Names{"A", "B"}));
    EXPECT_EQ(servers.GetDataFromIni("B", "ServerName"), "B");
    EXPECT_FALSE(servers.AddServer("../B"));
    EXPECT_EQ(profile::SectionNames(home.PathOf("Corvale.ini")), (Names{"A", "B"}));

    const std::string before = home.Read("Corvale.ini");
    EXPECT_TRUE(servers.DeleteServer("missing"));
    EXPECT_EQ(home.Read("Corvale.ini"), before);
    EXPECT_TRUE(servers.DeleteServer("A"));
    EXPECT_EQ(servers.Names(), Names{"B"});
    EXPECT_EQ(servers.GetDataFromIni("A", "CONNECT_TYPE"), "");
}

class DeleteServerFolders : public ::testing::Test {
protected:
    void WriteServer(const std::string& name) const
    {
        home.Write(name + "/WorkArea/httpd.conf", "ServerName " + name + "\r\n");
        home.Write(name + "/WorkArea/Serialize.srl", "snapshot");
        home.Write(name + "/Backup/httpd.conf", "fetched");
        home.Write(name + "/Backup/httpd1.conf", "older");
    }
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

TEST_F(DeleteServerFolders, KeepsADatedCopyAndLeavesNoTrace)
{
    WriteServer("My Server");
    WriteServer("other");
    EXPECT_TRUE(servers.DeleteServerFolders("My Server"));
    EXPECT_FALSE(fs::exists(home.PathOf("My Server")));
    EXPECT_TRUE(fs::exists(home.PathOf("other/WorkArea/httpd.conf")));
    const auto copies = DatedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(std::regex_match(copies[0], std::regex(R"(My Server-\d\d-\d\d-\d{4}-\d\d-\d\d-\d\d\.conf)")))
        << copies[0];
    EXPECT_EQ(home.Read("Backup/" + copies[0]), "ServerName My Server\r\n");
}

TEST_F(DeleteServerFolders, MissingWorkingCopyDeletesNothing)
{
    home.Write("srv/Backup/httpd.conf", "fetched");
    fs::create_directories(home.PathOf("srv/WorkArea"));
    EXPECT_FALSE(servers.DeleteServerFolders("srv"));
    EXPECT_EQ(home.Read("srv/Backup/httpd.conf"), "fetched");
    EXPECT_TRUE(DatedCopies().empty());
}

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

TEST_F(DeleteServerFolders, AFolderHoldingMoreThanFilesStays)
{
    WriteServer("srv");
    home.Write("srv/WorkArea/keep/notes.txt", "mine");
    EXPECT_FALSE(servers.DeleteServerFolders("srv"));
    EXPECT_EQ(home.Read("srv/WorkArea/keep/notes.txt"), "mine");
    EXPECT_EQ(DatedCopies().size(), 1u);
}

TEST_F(DeleteServerFolders, UnsafeNamesNeverReachAPath)
{
    home.Write("victim/WorkArea/httpd.conf", "conf");
    home.Write("x/placeholder", "");
    for (const char* name : {"../victim", "x/../victim", "", ".", ".."}) {
        EXPECT_FALSE(servers.DeleteServerFolders(name)) << name;
    }
    EXPECT_EQ(home.Read("victim/WorkArea/httpd.conf"), "conf");
    EXPECT_TRUE(DatedCopies().empty());
}

TEST(Servers, RemovalDateStampPattern)
{
    EXPECT_TRUE(std::regex_match(RemovalDateStamp(), std::regex(R"((0[1-9]|[12]\d|3[01])-(0[1-9]|1[0-2])-\d{4}-([01]\d|2[0-3])-[0-5]\d-[0-5]\d)")))
        << RemovalDateStamp();
}

}  // namespace
}  // namespace corvale
