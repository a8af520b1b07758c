/*
 * Checks the helpers that back up and place an Apache config file, and the ConfigTransfer page
 * that copies it between its live place and a server's folders. The backup tests feed fixed names,
 * paths and times into the helpers and read the files back. The LocalTransfer fixture builds a
 * local server record over a fresh TempProgramFolder. Run connects StatusChanged before Start, and
 * SetClock fixes the time so the dated backup name is known in advance. RenameFaults makes chosen
 * renames into the live folder fail, so the upload can be followed when its steps break.
 */
#include "connections/ConfigBackups.h"
#include "connections/ConfigTransfer.h"
#include "connections/StoredPassword.h"
#include "connections/WizardRecord.h"
#include "support/RenameFaults.h"
#include "support/TempProgramFolder.h"
#include "support/TransferChecks.h"

#include <filesystem>
#include <map>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvale::config_transfer_test {
namespace {

namespace fs = std::filesystem;
using test::TempProgramFolder;
using Names = std::vector<std::string>;
using test::FilesOf;
using test::KeysOf;

// mktime reads the fields as local time and, with tm_isdst at -1, works out daylight saving
// itself, so the expected dated names hold whatever the machine's zone.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

const std::time_t kUploadTime = LocalTime(2003, 7, 15, 14, 25, 30);
// The name is httpd, then month, day and two-digit year, a dash, then hour, minute and second:
// 071503 and 142530 for kUploadTime.
constexpr const char* kDatedName = "httpd071503-142530.conf";

TEST(ConfigBackups, ParentFolder)
{
    // The parent is everything before the last slash; a name with no slash comes back whole, and a
    // file at the root gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/prog/srv/Backup/httpd.conf", "/opt/prog/srv/Backup"},
        {"/conf/conf", "/conf"},
        {"httpd.conf", "httpd.conf"},
        {"/httpd.conf", ""},
    };
    for (const auto& [path, parent] : cases)
        EXPECT_EQ(ParentFolder(path), parent) << path;
}

TEST(ConfigBackups, RenameInPlaceNeverOverwritesAndAlwaysSetsTheFailureFlag)
{
    TempProgramFolder home;
    home.Write("srv/Backup/httpd.conf", "current");
    home.Write("srv/Backup/httpd2.conf", "older");

    bool failed = false;
    // Renaming to a free name succeeds and still sets the failure flag, so only the return value
    // tells the outcome.
    EXPECT_TRUE(RenameInPlace(home.PathOf("srv/Backup/httpd.conf"), "httpd3.conf", failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(home.Read("srv/Backup/httpd3.conf"), "current");

    failed = false;
    // A name already in use is refused, and both files keep their text.
    EXPECT_FALSE(RenameInPlace(home.PathOf("srv/Backup/httpd3.conf"), "httpd2.conf", failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(home.Read("srv/Backup/httpd2.conf"), "older");
    EXPECT_EQ(home.Read("srv/Backup/httpd3.conf"), "current");

    failed = false;
    EXPECT_FALSE(RenameInPlace(home.PathOf("srv/Backup/missing.conf"), "x.conf", failed));
    EXPECT_TRUE(failed);
    // A new name that climbs out of the folder is refused and creates nothing beside it.
    EXPECT_FALSE(RenameInPlace(home.PathOf("srv/Backup/httpd3.conf"), "../escaped.conf", failed));
    EXPECT_FALSE(fs::exists(home.PathOf("srv/escaped.conf")));
}

TEST(ConfigBackups, FilesInFolderPatterns)
{
    TempProgramFolder home;
    for (const char* name : {"httpd.conf", "httpd1.conf", "notes.txt", ".hidden.conf", "conf"})
        home.Write(std::string("f/") + name, "x");
    home.Write("f/sub.conf/inner", "x");

    // The list is sorted by name and holds only regular files, so the folder sub.conf is left out.
    const Names all{".hidden.conf", "conf", "httpd.conf", "httpd1.conf", "notes.txt"};
    const Names conf{".hidden.conf", "httpd.conf", "httpd1.conf"};
    // The patterns for all files match everything, and the three spellings of conf each match on
    // the extension, so the file named conf appears only in the full lists; an unmatched extension
    // gives an empty list.
    const std::pair<const char*, Names> cases[] = {
        {".*", all}, {"*.*", all}, {"conf", conf}, {"*.conf", conf}, {".conf", conf}, {"txt", {"notes.txt"}},
        {"ini", {}},
    };
    for (const auto& [ext, expected] : cases)
        EXPECT_EQ(FilesInFolder(home.PathOf("f"), ext), expected) << ext;
    EXPECT_TRUE(FilesInFolder(home.PathOf("missing"), ".*").empty());
}

TEST(ConfigBackups, HighestNumberAmongTheBackupFolder)
{
    struct Case {
        Names names;
        std::optional<int> highest;
    };
    // The number is the digits straight after httpd, whatever follows them, and names not starting
    // with httpd are skipped; with none, the answer is 0. Numbers up to 32767 are accepted, and
    // 32768 gives no answer at all.
    const Case cases[] = {
        {{}, 0},
        {{"httpd.conf"}, 0},
        {{"httpd.conf", "httpd1.conf", "httpd2.conf"}, 2},
        {{"httpd4.conf", "httpd.conf", "httpd1.conf"}, 4},  // the first listed counts too
        {{"httpd12abc.conf", "notes.txt"}, 12},
        {{"httpd.conf.tmp", "xhttpd3.conf"}, 0},
        {{"httpd32767.conf"}, 32767},
        {{"httpd.conf", "httpd32768.conf"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HighestBackupNumber(c.names), c.highest) << ::testing::PrintToString(c.names);
}

TEST(ConfigBackups, NumberedBackupTakesTheNextNumber)
{
    TempProgramFolder home;
    for (const char* name : {"httpd.conf", "httpd1.conf", "httpd2.conf", "httpd3.conf", "httpd4.conf"})
        home.Write(std::string("srv/Backup/") + name, name);
    bool failed = false;
    // The highest number is 4, so httpd.conf moves to httpd5.conf and its own name is left free.
    EXPECT_TRUE(MakeNumberedBackup(home.PathOf("srv/Backup/httpd.conf"), failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(home.Read("srv/Backup/httpd5.conf"), "httpd.conf");
    EXPECT_FALSE(fs::exists(home.PathOf("srv/Backup/httpd.conf")));

    // A number that cannot be raised fails the backup and keeps the file.
    home.Write("full/Backup/httpd.conf", "latest");
    // The next number would be 32768, past what HighestBackupNumber accepts, so nothing is
    // renamed.
    home.Write("full/Backup/httpd32767.conf", "old");
    failed = false;
    EXPECT_FALSE(MakeNumberedBackup(home.PathOf("full/Backup/httpd.conf"), failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(home.Read("full/Backup/httpd.conf"), "latest");
}

TEST(ConfigBackups, DatedNameInLocalTime)
{
    EXPECT_EQ(DatedBackupName(kUploadTime), kDatedName);
    // 2010-01-02 03:04:05 gives 010210 and 030405, each field zero-padded to two digits.
    EXPECT_EQ(DatedBackupName(LocalTime(2010, 1, 2, 3, 4, 5)), "httpd010210-030405.conf");
}

// The live file is only ever replaced whole and after its backup exists; a
// live file that is not there gets the working copy without one.
TEST(ConfigBackups, LocalUploadKeepsTheLiveFileWhole)
{
    // Each case starts from a fresh program folder; the flags say which of the working copy, the
    // live file and a file under the dated name exist.
    struct Case {
        const char* label;
        bool workingCopy;
        bool liveFile;
        bool datedTaken;
        LocalUploadResult result;
    };
    const Case cases[] = {
        {"upload", true, true, false, LocalUploadResult::Done},
        {"no working copy", false, true, false, LocalUploadResult::NoWorkingCopy},
        {"dated name taken", true, true, true, LocalUploadResult::BackupRefused},
        {"no live file", true, false, false, LocalUploadResult::Done},
    };
    for (const auto& c : cases) {
        TempProgramFolder home;
        if (c.workingCopy)
            home.Write("srv/WorkArea/httpd.conf", "Listen 8080\r\n");
        if (c.liveFile) {
            home.Write("live/httpd.conf", "Listen 80\r\n");
            ::chmod(home.PathOf("live/httpd.conf").c_str(), 0640);
        } else {
            fs::create_directories(home.PathOf("live"));
        }
        if (c.datedTaken)
            home.Write(std::string("live/") + kDatedName, "an earlier backup");

        bool failed = false;
        EXPECT_EQ(UploadLocalFile(home.PathOf("srv/WorkArea/httpd.conf"), home.PathOf("live/httpd.conf"), kDatedName,
                                  failed),
                  c.result)
            << c.label;

        if (c.result == LocalUploadResult::Done && !c.liveFile) {
            EXPECT_EQ(home.Read("live/httpd.conf"), "Listen 8080\r\n") << c.label;
            EXPECT_EQ(FilesOf(home.PathOf("live")), Names {"httpd.conf"}) << c.label;
            continue;
        }
        if (c.result == LocalUploadResult::Done) {
            EXPECT_EQ(home.Read("live/httpd.conf"), "Listen 8080\r\n") << c.label;
            EXPECT_EQ(home.Read(std::string("live/") + kDatedName), "Listen 80\r\n") << c.label;
            EXPECT_EQ(FilesOf(home.PathOf("live")), (Names {"httpd.conf", kDatedName})) << c.label;
            // Masking with perms::all keeps the mode bits, which must still be 0640 as set on the
            // old live file before the upload.
            EXPECT_EQ(fs::status(home.PathOf("live/httpd.conf")).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
                << c.label;
            EXPECT_TRUE(failed) << c.label;
            continue;
        }
        // Nothing changed: no new file beside the live one, no backup made.
        Names expected;
        if (c.liveFile)
            expected.push_back("httpd.conf");
        if (c.datedTaken)
            expected.push_back(kDatedName);
        EXPECT_EQ(FilesOf(home.PathOf("live")), expected) << c.label;
        if (c.liveFile) {
            EXPECT_EQ(home.Read("live/httpd.conf"), "Listen 80\r\n") << c.label;
        }
        if (c.datedTaken) {
            EXPECT_EQ(home.Read(std::string("live/") + kDatedName), "an earlier backup") << c.label;
        }
    }
}

TEST(ConfigTransfer, ModesAndTexts)
{
    WizardRecord record;
    // uploadMode outranks refreshMode, which outranks wizardIsRemote; a record with none of them
    // set is a new local server.
    EXPECT_EQ(TransferModeOf(record), TransferMode::NewLocal);
    record.wizardIsRemote = true;
    EXPECT_EQ(TransferModeOf(record), TransferMode::NewRemote);
    record.refreshMode = true;
    EXPECT_EQ(TransferModeOf(record), TransferMode::Refresh);
    record.uploadMode = true;
    EXPECT_EQ(TransferModeOf(record), TransferMode::Upload);

    EXPECT_EQ(TransferDescription(TransferMode::Refresh),
              "Trying to connect to the Apache server and retrieve the current configuration information. Please "
              "wait.....");
    // The host is put into the connecting texts; states 19, 20 and -1 have no text, while 0 gives
    // three dots.
    const std::pair<int, const char*> states[] = {
        {0, "..."},
        {1, "Connection to server closed."},
        {2, "Connecting to ftp.example.org..."},
        {3, "Connected to ftp.example.org. Please wait..."},
        {5, "User Name & Password verified"},
        {15, "Downloading Config File. Please wait..."},
        {18, "Config file transferred to server."},
        {19, ""},
        {20, ""},
        {-1, ""},
    };
    for (const auto& [state, text] : states)
        EXPECT_EQ(FtpStateText(state, "ftp.example.org"), text) << state;
}

TEST(ConfigTransfer, SavedSectionHoldsTheKeysInOrder)
{
    TempProgramFolder home;
    WizardRecord record;
    record.wizardServerName = "Web One";
    record.wizardApacheVersion = "2.0.49";
    record.wizardOSType = "Linux / Unix";
    record.wizardIsRemote = true;
    record.wizardRemoteHost = "ftp.example.org";
    record.wizardPortNumber = "21";
    record.wizardUserName = "admin";
    record.wizardPassword = "s3cret word";
    record.wizardRemoteFolder = "/etc/apache";
    // The section is named after the server, the ini path is stored back in the record, and the
    // password is written only in scrambled form.
    SaveServerToIni(record);
    EXPECT_EQ(record.iniPath, home.PathOf("Corvale.ini"));
    const std::string ini = home.Read("Corvale.ini");
    EXPECT_EQ(KeysOf(ini, "Web One"), (Names {"SERVER_NAME", "APACHE_VERSION", "CONNECT_TYPE", "REMOTE_HOST",
                                                "USERNAME", "PASSWORD", "REMOTE_FOLDER", "PORT_NUMBER", "OS_TYPE"}));
    EXPECT_EQ(ini.find("s3cret"), std::string::npos);
    EXPECT_NE(ini.find("PASSWORD=" + ScramblePassword("s3cret word")), std::string::npos);
}

class LocalTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.Write("live/httpd.conf", "ServerRoot \"/etc/apache2\"\r\nListen 80\r\n");
        record.wizardServerName = "Local One";
        record.wizardApacheVersion = "2.0.49";
        record.wizardOSType = "Linux / Unix";
        record.wizardLocalConf = home.PathOf("live/httpd.conf");
        // Each test then shows whether a run clears the flag or leaves it set.
        record.connectFailed = true;  // an earlier failed run
    }

    // A local server whose live file is live/httpd.conf, ready for Synchronize.
    void PrepareSynchronize()
    {
        // CONNECT_TYPE=0 marks the server as local, with LOCAL_CONF naming its live file; the
        // working copy differs from the live file so an upload can be seen.
        home.Write("Corvale.ini", "[Local One]\nCONNECT_TYPE=0\nLOCAL_CONF=" + home.PathOf("live/httpd.conf") + "\n");
        home.Write("Local One/WorkArea/httpd.conf", "Listen 8080\r\n");
        // uploadMode makes the run a synchronize, as TransferModeOf gives Upload for it.
        record.uploadMode = true;
        record.syncServerName = "Local One";
    }

    // Runs the page's transfer and collects what it reported.
    void Run(ConfigTransfer& transfer)
    {
        // The connection is made before Start so the first status is caught; Start does all its
        // work before returning, which is why the outcome is already set.
        QObject::connect(&transfer, &ConfigTransfer::StatusChanged,
                         [this](const std::string& text) { statuses.push_back(text); });
        transfer.Start();
        EXPECT_NE(transfer.Outcome(), TransferOutcome::Pending);
        // Success and failure alike leave Finish enabled and Back not offered.
        EXPECT_TRUE(transfer.FinishEnabled());
        EXPECT_FALSE(transfer.BackOffered());
    }

    TempProgramFolder home;
    WizardRecord record;
    Names statuses;
};

TEST_F(LocalTransfer, NewLocalServerCopiesTheFileAndFinishSavesIt)
{
    ConfigTransfer transfer(record);
    Run(transfer);
    EXPECT_EQ(transfer.Outcome(), TransferOutcome::Succeeded);
    EXPECT_EQ(statuses, (Names {"Connecting to local machine. Please wait...",
                                "Connection To Server Local One established."}));
    const std::string live = home.Read("live/httpd.conf");
    EXPECT_EQ(home.Read("Local One/Backup/httpd.conf"), live);
    EXPECT_EQ(home.Read("Local One/WorkArea/httpd.conf"), live);
    EXPECT_FALSE(record.connectFailed);

    // Finish writes the section, and for a local server it holds LOCAL_CONF in place of the remote
    // keys.
    transfer.Finish();
    const std::string ini = home.Read("Corvale.ini");
    EXPECT_EQ(KeysOf(ini, "Local One"),
              (Names {"SERVER_NAME", "APACHE_VERSION", "CONNECT_TYPE", "LOCAL_CONF", "OS_TYPE"}));
    EXPECT_NE(ini.find("CONNECT_TYPE=0"), std::string::npos);
    EXPECT_NE(ini.find("LOCAL_CONF=" + home.PathOf("live/httpd.conf")), std::string::npos);
}

TEST_F(LocalTransfer, FailedCopyLeavesNoServerBehind)
{
    record.wizardLocalConf = home.PathOf("live/missing.conf");
    ConfigTransfer transfer(record);
    Run(transfer);
    EXPECT_EQ(transfer.Outcome(), TransferOutcome::Failed);
    EXPECT_EQ(transfer.Status(),
              "Error connecting to server Local One with the given parameters. Please try again.");
    EXPECT_TRUE(record.connectFailed);
    // The name stays free for the next attempt.
    EXPECT_FALSE(fs::exists(home.PathOf("Local One")));
    // Finish after a failure writes no ini file at all.
    transfer.Finish();
    EXPECT_FALSE(fs::exists(home.PathOf("Corvale.ini")));
}

TEST_F(LocalTransfer, ClosingTheWindowKeepsNoNewServer)
{
    ConfigTransfer transfer(record);
    Run(transfer);
    // Abandon after a successful run undoes it: the name is cleared, and neither the server folder
    // nor the ini file remains.
    transfer.Abandon();
    EXPECT_TRUE(record.wizardServerName.empty());
    EXPECT_FALSE(fs::exists(home.PathOf("Local One")));
    EXPECT_FALSE(fs::exists(home.PathOf("Corvale.ini")));
}

// A server whose file was deleted has nothing to back up: it is given the
// working copy.
TEST_F(LocalTransfer, SynchronizeKeepsTheLiveFileUnderItsDatedName)
{
    const std::string live = home.Read("live/httpd.conf");
    for (const bool deleted : {false, true}) {
        PrepareSynchronize();
        // The live folder is rebuilt each round, empty when the file is deleted, so the dated
        // backup from the first round does not stay for the second.
        fs::remove_all(home.PathOf("live"));
        if (deleted)
            fs::create_directories(home.PathOf("live"));
        else
            home.Write("live/httpd.conf", live);
        home.Write("Local One/Backup/httpd.conf", "as fetched");

        ConfigTransfer transfer(record);
        // A fixed clock makes the dated name kDatedName.
        transfer.SetClock([] { return kUploadTime; });
        Run(transfer);
        EXPECT_EQ(transfer.Outcome(), TransferOutcome::Succeeded) << deleted;
        EXPECT_EQ(transfer.Status(), "File synchronized successfully") << deleted;
        EXPECT_EQ(home.Read("live/httpd.conf"), "Listen 8080\r\n") << deleted;
        if (deleted) {
            EXPECT_EQ(FilesOf(home.PathOf("live")), Names {"httpd.conf"});
        } else {
            EXPECT_EQ(FilesOf(home.PathOf("live")), (Names {"httpd.conf", kDatedName}));
            EXPECT_EQ(home.Read(std::string("live/") + kDatedName), live);
        }
        // The server's own folders are not touched.
        EXPECT_EQ(home.Read("Local One/WorkArea/httpd.conf"), "Listen 8080\r\n") << deleted;
        EXPECT_EQ(FilesOf(home.PathOf("Local One/Backup")), Names {"httpd.conf"}) << deleted;
        // The ini is read before Finish, which must leave it byte for byte as it was.
        const std::string ini = home.Read("Corvale.ini");
        transfer.Finish();
        EXPECT_EQ(home.Read("Corvale.ini"), ini) << deleted;
    }
}

// The server's file belongs to the web server's group, often to another
// user too; the file that takes its place keeps owner, group and mode.
TEST_F(LocalTransfer, SynchronizeKeepsTheLiveFilesOwnerGroupAndMode)
{
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNogroup = 65534;
    const struct {
        uid_t owner;
        gid_t group;
        mode_t mode;
    } cases[] = {
        {::getuid(), kNogroup, 0640},
        {kNobody, kNogroup, 02664},
    };
    for (const auto& c : cases) {
        PrepareSynchronize();
        // Clearing every file drops the dated backup of the previous round, which would otherwise
        // take the dated name and refuse the backup.
        for (const auto& name : FilesOf(home.PathOf("live")))
            fs::remove(home.PathOf("live/" + name));
        home.Write("live/httpd.conf", "Listen 80\n");
        const std::string live = home.PathOf("live/httpd.conf");
        // Giving a file to another owner, or to a group the user does not hold, needs root, so
        // without it the case is skipped.
        if (::chown(live.c_str(), c.owner, c.group) != 0)
            GTEST_SKIP() << "giving a file to another user and group needs root";
        ASSERT_EQ(::chmod(live.c_str(), c.mode), 0);

        ConfigTransfer transfer(record);
        transfer.SetClock([] { return kUploadTime; });
        transfer.Start();
        ASSERT_EQ(transfer.Outcome(), TransferOutcome::Succeeded) << transfer.Status();
        ASSERT_EQ(home.Read("live/httpd.conf"), "Listen 8080\r\n");
        struct stat after {};
        ASSERT_EQ(::stat(live.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        // Masking with 07777 keeps the permission and special bits and drops the file type.
        EXPECT_EQ(after.st_mode & 07777, c.mode) << std::oct << (after.st_mode & 07777);
    }
}

TEST_F(LocalTransfer, SynchronizeWithoutABackupUploadsNothing)
{
    PrepareSynchronize();
    // Because the clock gives kDatedName, the file written here already holds the name the backup
    // needs.
    home.Write(std::string("live/") + kDatedName, "an earlier backup");
    const std::string before = home.Read("live/httpd.conf");

    ConfigTransfer transfer(record);
    transfer.SetClock([] { return kUploadTime; });
    Run(transfer);
    EXPECT_EQ(transfer.Outcome(), TransferOutcome::Failed);
    EXPECT_EQ(transfer.Status(), "The current config file could not be backed up. Nothing was uploaded.");
    EXPECT_TRUE(record.connectFailed);
    EXPECT_EQ(home.Read("live/httpd.conf"), before);
    EXPECT_EQ(home.Read(std::string("live/") + kDatedName), "an earlier backup");
    // No status, not even a passing one, may say success.
    for (const auto& status : statuses)
        EXPECT_EQ(status.find("success"), std::string::npos) << status;
}

// The live file is renamed to its dated name, the new file takes its name,
// and when that fails the live file is renamed back: the status line says
// where the live file is when the renames after the first fail too.
TEST_F(LocalTransfer, SynchronizeSaysWhereTheLiveFileIsWhenItsRenamesFail)
{
    const std::string notPutBack = std::string("Error synchronizing config file. The server's config file could "
                                               "not be put back in place: it is kept as ") + kDatedName + ".";
    using Files = std::map<std::string, std::string>;
    // Renames count from 1: the live file to its dated name, the new file to httpd.conf, then the
    // dated file back. Failing the second alone puts the file back; failing the third as well
    // leaves it under the dated name.
    const struct {
        const char* label;
        std::vector<int> failing;  // renames into the live folder that fail
        bool recreated;            // another program writes httpd.conf after the first one
        std::string status;
        Files after;
    } cases[] = {
        {"placing fails, put back", {2}, false,
         "Error synchronizing config file. The server's config file was not changed.",
         {{"httpd.conf", "Listen 80\n"}}},
        {"placing and put-back fail", {2, 3}, false, notPutBack, {{kDatedName, "Listen 80\n"}}},
        {"httpd.conf recreated in between", {}, true, notPutBack,
         {{kDatedName, "Listen 80\n"}, {"httpd.conf", "another program's"}}},
    };
    for (const auto& c : cases) {
        PrepareSynchronize();
        fs::remove_all(home.PathOf("live"));
        home.Write("live/httpd.conf", "Listen 80\n");
        statuses.clear();
        ConfigTransfer transfer(record);
        transfer.SetClock([] { return kUploadTime; });
        {
            // The block ends the life of faults before the files are checked.
            test::RenameFaults faults(home.PathOf("live"));
            for (const int n : c.failing)
                faults.Fail(n);
            if (c.recreated)
                faults.After(1, [&] { home.Write("live/httpd.conf", "another program's"); });
            Run(transfer);
            // Each case tries all three renames, placing and put-back included.
            EXPECT_EQ(faults.Count(), 3) << c.label;
        }
        EXPECT_EQ(transfer.Outcome(), TransferOutcome::Failed) << c.label;
        EXPECT_EQ(transfer.Status(), c.status) << c.label;
        EXPECT_TRUE(record.connectFailed) << c.label;
        Files after;
        for (const auto& name : FilesOf(home.PathOf("live")))
            after[name] = home.Read("live/" + name);
        EXPECT_EQ(after, c.after) << c.label;
        for (const auto& status : statuses)
            EXPECT_EQ(status.find("success"), std::string::npos) << c.label << ": " << status;
    }
}

}  // namespace
}  // namespace corvale::config_transfer_test
