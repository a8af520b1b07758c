#include "connections/ConfigTransfer.h"

#include "common/FileHelpers.h"
#include "common/IniValues.h"
#include "connections/ConfigBackups.h"
#include "connections/ServerName.h"
#include "connections/StoredPassword.h"
#include "connections/WizardRecord.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace corvale {

namespace {

constexpr const char* kWorkingCopyName = "httpd.conf";

// The leading whole number of a trimmed text, 0 when there is none.
long LeadingNumber(const std::string& text)
{
    const std::string trimmed = Trim(text);
    long number = 0;
    for (const char c : trimmed) {
        if (c < '0' || c > '9' || number > 1000000)
            break;
        number = number * 10 + (c - '0');
    }
    return number;
}

bool EnsureFolder(const std::string& path)
{
    if (FolderExists(path))
        return true;
    std::error_code ec;
    return fs::create_directory(path, ec) && !ec;
}

bool CopyFileAtomic(const std::string& from, const std::string& to)
{
    std::string bytes;
    return ReadWholeFile(from, bytes) && WriteFileAtomic(to, bytes);
}

std::string ConnectionFailedText(const std::string& serverName)
{
    return "Error connecting to server " + serverName + " with the given parameters. Please try again.";
}

}  // namespace

TransferMode TransferModeOf(const WizardRecord& record)
{
    if (record.uploadMode)
        return TransferMode::Upload;
    if (record.refreshMode)
        return TransferMode::Refresh;
    return record.wizardIsRemote ? TransferMode::NewRemote : TransferMode::NewLocal;
}

std::string TransferDescription(TransferMode mode)
{
    switch (mode) {
    case TransferMode::Upload:
        return "The wizard will now attempt to connect to the Apache server and upload the modified config file.";
    case TransferMode::Refresh:
        return "Trying to connect to the Apache server and retrive the current configuration information. "
               "Please wait.....";
    default:
        return "The wizard will now attempt to connect to the Apache server and retrieve configuration "
               "information.";
    }
}

std::string FtpStateText(int state, const std::string& ftpServer)
{
    switch (state) {
    case 0: return "...";
    case 1: return "Connection to server closed.";
    case 2: return "Connecting to " + ftpServer + "...";
    case 3: return "Connected to " + ftpServer + ". Please wait...";
    case 4: return "Verifying username and password...";
    case 5: return "User Name & Password verified";
    case 6: return "Changing current directory...";
    case 7: return "Deleting file...";
    case 8: return "Removing directory...";
    case 9: return "Creating directory...";
    case 10: return "Renaming file...";
    case 11: return "Establishing data connection...";
    case 12: return "Data connection established";
    case 13: return "Retrieving directory info...";
    case 14: return "Directory info retrieved";
    case 15: return "Downloading Config File. Please wait...";
    case 16: return "Download Complete.";
    case 17: return "Uploading config file. Please wait...";
    case 18: return "Config file transferred to server.";
    default: return "";
    }
}

std::string ServerFolderOf(const std::string& serverName)
{
    return Trim(ProgramFolder()) + "/" + Trim(serverName);
}

void SaveServerToIni(WizardRecord& record)
{
    record.iniPath = IniPath();
    const std::string& section = record.wizardServerName;
    const auto write = [&](const char* key, const std::string& value) {
        WriteIniValue(section, key, value, record.iniPath);
    };
    write("SERVER_NAME", record.wizardServerName);
    write("APACHE_VERSION", record.wizardApacheVersion);
    if (record.wizardIsRemote) {
        write("CONNECT_TYPE", "1");
        write("REMOTE_HOST", record.wizardRemoteHost);
        write("USERNAME", record.wizardUserName);
        write("PASSWORD", ScramblePassword(record.wizardPassword));
        write("REMOTE_FOLDER", record.wizardRemoteFolder);
        write("PORT_NUMBER", record.wizardPortNumber);
    } else {
        write("CONNECT_TYPE", "0");
        write("LOCAL_CONF", record.wizardLocalConf);
    }
    write("OS_TYPE", record.wizardOSType);
}

void DeleteServerWorkFolders(const std::string& serverName)
{
    if (!IsSafeServerName(Trim(serverName)))
        return;
    const std::string folder = ServerFolderOf(serverName);
    std::error_code ec;
    for (const char* sub : {"/Backup", "/WorkArea"}) {
        const std::string path = folder + sub;
        for (const auto& name : FilesInFolder(path, ".*"))
            fs::remove(path + "/" + name, ec);
    }
    for (const char* sub : {"/Backup", "/WorkArea", ""})
        fs::remove(folder + sub, ec);  // only while empty
}

ConfigTransfer::ConfigTransfer(WizardRecord& record, QObject* parent)
    : QObject(parent), m_record(record), m_mode(TransferModeOf(record)), m_clock([] { return std::time(nullptr); })
{
}

ConfigTransfer::~ConfigTransfer() = default;

void ConfigTransfer::SetStatus(const std::string& text)
{
    m_status = text;
    emit StatusChanged(m_status);
}

void ConfigTransfer::SetButtons(bool finishEnabled, bool backOffered)
{
    m_finishEnabled = finishEnabled;
    m_backOffered = backOffered;
    emit ButtonsChanged();
}

void ConfigTransfer::End(TransferOutcome outcome)
{
    m_outcome = outcome;
    emit Ended(outcome);
}

void ConfigTransfer::FailConnection()
{
    SetStatus(ConnectionFailedText(m_record.wizardServerName));
    m_record.connectFailed = true;
    SetButtons(true, m_backOffered);
    End(TransferOutcome::Failed);
}

void ConfigTransfer::Start()
{
    if (m_started)
        return;
    m_started = true;
    m_record.connectFailed = false;
    SetButtons(false, false);

    switch (m_mode) {
    case TransferMode::Upload:
        m_record.iniPath = IniPath();
        if (LeadingNumber(ReadIniValue(m_record.syncServerName, "CONNECT_TYPE", m_record.iniPath)) == 1) {
            FailConnection();
        } else if (UploadLocal()) {
            SetStatus("File synchronized successfully");
            SetButtons(true, false);
            End(TransferOutcome::Succeeded);
        }
        return;
    case TransferMode::NewLocal:
        SetStatus("Connecting to local machine. Please wait...");
        if (CopyLocalConfig()) {
            SetStatus("Connection To Server " + m_record.wizardServerName + " established.");
            SetButtons(true, false);
            End(TransferOutcome::Succeeded);
        } else {
            FailConnection();
        }
        return;
    case TransferMode::Refresh:
    case TransferMode::NewRemote:
        FailConnection();
        return;
    }
}

bool ConfigTransfer::PrepareServerFolders()
{
    if (!IsSafeServerName(Trim(m_record.wizardServerName)))
        return false;
    m_serverFolder = ServerFolderOf(m_record.wizardServerName);
    m_backupFile = m_serverFolder + "/Backup/" + kWorkingCopyName;
    if (!FolderExists(m_serverFolder))
        m_createdServerFolder = true;
    return EnsureFolder(m_serverFolder) && EnsureFolder(m_serverFolder + "/Backup") &&
           EnsureFolder(m_serverFolder + "/WorkArea");
}

bool ConfigTransfer::CopyLocalConfig()
{
    const bool copied = PrepareServerFolders() &&
                        (!FileExists(m_backupFile) || MakeNumberedBackup(m_backupFile, m_record.connectFailed)) &&
                        CopyFileAtomic(m_record.wizardLocalConf, m_backupFile) &&
                        CopyFileAtomic(m_backupFile, m_serverFolder + "/WorkArea/" + kWorkingCopyName);
    // A server that could not be set up leaves nothing behind that would
    // keep its name from being used again.
    if (!copied && m_createdServerFolder)
        DeleteServerWorkFolders(m_record.wizardServerName);
    return copied;
}

bool ConfigTransfer::UploadLocal()
{
    const std::string& server = m_record.syncServerName;
    LocalUploadResult result = LocalUploadResult::NoWorkingCopy;
    if (IsSafeServerName(server)) {
        const std::string liveFile = ReadIniValue(server, "LOCAL_CONF", m_record.iniPath);
        result = UploadLocalFile(ProgramPath(server + kWorkingCopySuffix), liveFile, DatedBackupName(m_clock()),
                                 m_record.connectFailed);
    }
    if (result == LocalUploadResult::Done)
        return true;
    m_record.connectFailed = true;
    SetStatus(result == LocalUploadResult::BackupRefused
                  ? "The current config file could not be backed up. Nothing was uploaded."
                  : "Error synchronizing config file. The server's config file was not changed.");
    SetButtons(true, false);
    End(TransferOutcome::Failed);
    return false;
}

void ConfigTransfer::Finish()
{
    const bool newServer = m_mode == TransferMode::NewLocal || m_mode == TransferMode::NewRemote;
    if (newServer && !m_record.connectFailed && m_outcome == TransferOutcome::Succeeded)
        SaveServerToIni(m_record);
}

void ConfigTransfer::Back()
{
    m_record.connectFailed = false;
}

void ConfigTransfer::Abandon()
{
    const bool newServer = m_mode == TransferMode::NewLocal || m_mode == TransferMode::NewRemote;
    if (!newServer)
        return;
    if (m_createdServerFolder)
        DeleteServerWorkFolders(m_record.wizardServerName);
    m_record.wizardServerName.clear();
    m_record.wizardApacheVersion.clear();
    m_record.wizardOSType.clear();
}

}  // namespace corvale
