/*
 * Runs the transfer page's work for a new server or a Get: a local file is copied into the
 * server's Backup folder and from there to the working copy, while a remote one is fetched by FTP
 * into a temporary file and placed the same way once complete. FTP calls start asynchronously, and
 * WaitUntil runs the event loop until the client's signals, routed through OpenSession to
 * StateChanged and DownloadEnded, have set the member flags being waited on. m_outcome,
 * m_downloading and m_uploadStep decide which late signals still count. Start runs once. Finish
 * writes Corvale.ini only after a success, and Abandon removes what a failed or dropped new server
 * created.
 */
#include "connections/ConfigTransfer.h"

#include "common/FileChecks.h"
#include "common/IniValues.h"
#include "common/ServerPaths.h"
#include "connections/ConfigBackups.h"
#include "connections/ServerName.h"
#include "connections/StoredPassword.h"
#include "connections/WizardRecord.h"
#include "model/ConfigFile.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"
#include "transport/FtpClient.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace corvale {

namespace {

// An existing folder counts as success. Only the last level is created, so a missing parent fails,
// and so does a folder that appears between the check and the create, since create_directory then
// returns false.
bool EnsureFolder(const std::string& path)
{
    if (FolderExists(path))
        return true;
    std::error_code ec;
    return fs::create_directory(path, ec) && !ec;
}

// Copies a configuration file; one that is no regular file or above the
// size bound is not read.
bool CopyFileAtomic(const std::string& from, const std::string& to)
{
    std::string bytes;
    // An absent, unreadable or oversized source writes nothing at `to`, so a failed copy never
    // leaves a partial file.
    return ReadRegularFile(from, bytes, kMaxConfigFileBytes) == ReadOutcome::Read && WriteFileAtomic(to, bytes);
}

// With SetTimeOut's default this gives WaitUntil a bound of 500 + 30 = 530 seconds.
constexpr std::int16_t kFtpTimeOutSeconds = 500;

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
        return "Trying to connect to the Apache server and retrieve the current configuration information. "
               "Please wait.....";
    default:
        return "The wizard will now attempt to connect to the Apache server and retrieve configuration "
               "information.";
    }
}

// Each case is the number of a client state. Any number outside 0 to 18 gives "", which blanks the
// status line.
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

// Both parts are trimmed, so ProgramFolder() " /opt/c " and name " web1 " give "/opt/c/web1".
std::string ServerFolderOf(const std::string& serverName)
{
    return Trim(ProgramFolder()) + "/" + Trim(serverName);
}

void SaveServerToIni(WizardRecord& record)
{
    record.iniPath = IniPath();
    const std::string& section = record.wizardServerName;
    // `section` refers to the record's server name, so every key goes under that section.
    // WriteIniValue's result is ignored, which is how a failed write is skipped.
    const auto write = [&](const char* key, const std::string& value) {
        WriteIniValue(section, key, value, record.iniPath);
    };
    write("SERVER_NAME", record.wizardServerName);
    write("APACHE_VERSION", record.wizardApacheVersion);
    if (record.wizardIsRemote) {
        write("CONNECT_TYPE", "1");
        write("REMOTE_HOST", record.wizardRemoteHost);
        write("USERNAME", record.wizardUserName);
        // Only the scrambled form of the password is written.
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
    // Checked before anything is removed; the name is trimmed just as ServerFolderOf trims it.
    if (!IsSafeServerName(Trim(serverName)))
        return;
    const std::string folder = ServerFolderOf(serverName);
    std::error_code ec;
    for (const char* sub : {"/Backup", "/WorkArea"}) {
        const std::string path = folder + sub;
        // ".*" lists every file. Failures are ignored through `ec`, and a folder left non-empty
        // then survives the next loop.
        for (const auto& name : FilesInFolder(path, ".*"))
            fs::remove(path + "/" + name, ec);
    }
    // Subfolders come before the server folder ("") because fs::remove deletes only an empty
    // folder.
    for (const char* sub : {"/Backup", "/WorkArea", ""})
        fs::remove(folder + sub, ec);  // only while empty
}

// For example "  8080 " gives 8080, while "0", "70000", "+21" and "" give nothing. The five-digit
// limit keeps std::stoi from overflowing.
std::optional<int> ConfigTransfer::PortNumber(const std::string& text)
{
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed.size() > 5 || trimmed.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int port = std::stoi(trimmed);
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

// The timeout starts at 500 seconds and the clock at the current time; SetTimeOut and SetClock
// replace them.
ConfigTransfer::ConfigTransfer(WizardRecord& record, QObject* parent)
    : QObject(parent),
      m_record(record),
      m_mode(TransferModeOf(record)),
      m_timeOut(kFtpTimeOutSeconds),
      m_clock([] { return std::time(nullptr); })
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
    // The server name comes from the record, so an abandoned new server, whose name was cleared,
    // gets an empty name here.
    std::string text = ConnectionFailedText(m_record.wizardServerName);
    // The FTP client's fixed text for what went wrong (a host not found, a
    // refused login or folder), so that the parameter at fault can be told.
    if (m_client && !m_client->LastFtpError().Description().empty())
        text += " " + m_client->LastFtpError().Description();
    SetStatus(text);
    m_record.connectFailed = true;
    // Finish becomes usable, and Back keeps whatever the failing step chose for it.
    SetButtons(true, m_backOffered);
    End(TransferOutcome::Failed);
}

void ConfigTransfer::Start()
{
    // A second call, or one after Abandon, does nothing, so a transfer never runs twice on one
    // page.
    if (m_started || m_abandoned)
        return;
    m_started = true;
    // Cleared first, so a flag left by an earlier attempt cannot block this one's save at Finish.
    m_record.connectFailed = false;
    SetButtons(false, false);

    switch (m_mode) {
    case TransferMode::Upload:
        Upload();
        return;
    case TransferMode::Refresh:
    case TransferMode::NewRemote:
        SetStatus("Connecting to " + m_record.wizardRemoteHost + ". Please wait...");
        if (!DownloadConfig()) {
            FailConnection();
            return;
        }
        // When DownloadConfig returned true but m_downloading is already false, the download was
        // refused at once and DownloadEnded has already set the status and buttons. They are left
        // alone then.
        if (m_downloading) {
            SetStatus("Connection To Server " + m_record.wizardServerName + " established.");
            // Finish waits for the end of the download: a new server is
            // saved only once its working copy is in place.
            SetButtons(false, false);
        }
        return;
    case TransferMode::NewLocal:
        SetStatus("Connecting to local machine. Please wait...");
        // The local copy is synchronous, so the outcome is known before Start returns.
        if (CopyLocalConfig()) {
            SetStatus("Connection To Server " + m_record.wizardServerName + " established.");
            SetButtons(true, false);
            End(TransferOutcome::Succeeded);
        } else {
            FailConnection();
        }
        return;
    }
}

bool ConfigTransfer::PrepareServerFolders()
{
    if (!IsSafeServerName(Trim(m_record.wizardServerName)))
        return false;
    m_serverFolder = ServerFolderOf(m_record.wizardServerName);
    m_backupFile = m_serverFolder + "/Backup/" + kWorkingCopyName;
    // Recorded before the folders are made, and only when the server folder was absent, so cleanup
    // removes only folders this transfer created.
    if (!FolderExists(m_serverFolder))
        m_createdServerFolder = true;
    return EnsureFolder(m_serverFolder) && EnsureFolder(m_serverFolder + "/Backup") &&
           EnsureFolder(m_serverFolder + "/WorkArea");
}

bool ConfigTransfer::CopyLocalConfig()
{
    // The steps short-circuit in order: folders, then moving an existing backup aside, then source
    // to backup, then backup to working copy. The working copy is always a copy of the backup just
    // taken.
    const bool copied = PrepareServerFolders() && NumberBackupInTheWay() &&
                        CopyFileAtomic(m_record.wizardLocalConf, m_backupFile) &&
                        CopyFileAtomic(m_backupFile, m_serverFolder + kWorkingCopySuffix);
    // A server that could not be set up leaves nothing behind that would
    // keep its name from being used again.
    if (!copied && m_createdServerFolder)
        DeleteServerWorkFolders(m_record.wizardServerName);
    return copied;
}

void ConfigTransfer::WaitUntil(const std::function<bool()>& done)
{
    // The client ends a step that hears nothing for its timeout; this bound
    // only guards against a step that never reports at all.
    QDeadlineTimer deadline(std::chrono::seconds(m_timeOut + 30));
    // The 200 ms tick wakes the loop, so `done`, m_abandoned and the deadline are checked again
    // even when nothing else happens.
    QTimer tick;
    tick.start(200);
    QEventLoop loop;
    while (!done() && !m_abandoned && !deadline.hasExpired())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void ConfigTransfer::WaitWhileBusy()
{
    WaitUntil([this] { return !m_client->Busy(); });
}

void ConfigTransfer::ReleaseClient()
{
    if (!m_client)
        return;
    // The client may be given up inside one of its own signals: it goes once
    // that is over, and reports nothing more here.
    m_client->disconnect(this);
    // Closed before deletion is queued; the signals were cut first, so the close reports no state
    // change here.
    m_client->CloseControlConnection();
    // deleteLater runs after the current signal handler returns, so the client is never destroyed
    // inside its own signal.
    m_client.release()->deleteLater();
}

bool ConfigTransfer::OpenSession(const std::string& host, int port, const std::string& user,
                                 const std::string& password)
{
    // Any earlier client and its connections go first, so only the new session's signals reach
    // this object.
    ReleaseClient();
    m_client = std::make_unique<FtpClient>();
    connect(m_client.get(), &FtpClient::OnStateChange, this, &ConfigTransfer::StateChanged);
    connect(m_client.get(), &FtpClient::OnConnect, this, [this](int status) { m_connectStatus = status; });
    connect(m_client.get(), &FtpClient::OnSetCurrentDirectory, this, [this](int status) {
        m_folderStatus = status;
        // A successful change is followed by a folder query; ChangeRemoteFolder waits for both to
        // finish before going on.
        if (status == FtpClient::AsyncResultSuccess)
            m_client->GetCurrentDirectory();
    });
    connect(m_client.get(), &FtpClient::OnDownloadFile, this, &ConfigTransfer::DownloadEnded);
    // The upload handlers act only in the steps that expect that reply, so a late reply from
    // another step is ignored.
    connect(m_client.get(), &FtpClient::OnUploadFile, this, [this](int status) {
        if (m_uploadStep == UploadStep::Storing)
            UploadStepEnded(status);
    });
    connect(m_client.get(), &FtpClient::OnRenameFile, this, [this](int status) {
        if (m_uploadStep == UploadStep::KeepingLive || m_uploadStep == UploadStep::Placing ||
            m_uploadStep == UploadStep::PuttingBack)
            UploadStepEnded(status);
    });
    connect(m_client.get(), &FtpClient::OnDeleteFile, this, [this](int status) {
        if (m_uploadStep == UploadStep::Cleaning)
            UploadStepEnded(status);
    });
    connect(m_client.get(), &FtpClient::OnEnumFiles, this, [this](int status) {
        if (m_uploadStep == UploadStep::LookingForLive || m_uploadStep == UploadStep::LookingForPlaced ||
            m_uploadStep == UploadStep::LookingForPutBack)
            UploadStepEnded(status);
    });
    connect(m_client.get(), &FtpClient::SessionProtocolMessage, this, &ConfigTransfer::NoteProtocolMessage);

    m_client->SetTransferMode(0);
    m_client->SetFtpServer(host);
    m_client->SetRemotePort(port);
    m_client->SetUserName(user);
    m_client->SetPassword(password);
    m_client->SetTimeOut(m_timeOut);
    // Reset before Connect so an earlier session's result cannot count as this one's.
    m_connectStatus = -1;
    m_serverReached = false;
    m_client->Connect();
    WaitWhileBusy();
    return m_connectStatus == FtpClient::AsyncResultSuccess && !m_abandoned;
}

bool ConfigTransfer::ChangeRemoteFolder(const std::string& folder, bool& couldStart)
{
    m_folderStatus = -1;
    couldStart = m_client->SetCurrentDirectory(folder);
    if (!couldStart)
        return false;
    // Covers the folder query that follows a change.
    WaitUntil([this] { return m_folderStatus >= 0 && !m_client->Busy(); });
    return m_folderStatus == FtpClient::AsyncResultSuccess && !m_abandoned;
}

void ConfigTransfer::StateChanged(int state)
{
    // Recorded even after the outcome is settled, so later steps can tell whether the connection
    // was ever made.
    if (state == FtpClient::FtpStateConnected)
        m_serverReached = true;
    // Once the transfer has ended, its own last word stays on the status
    // line; the closing of the connection does not replace it.
    if (m_outcome != TransferOutcome::Pending)
        return;
    SetStatus(FtpStateText(state, m_client ? m_client->FtpServer() : std::string()));
    if (state != FtpClient::FtpStateClosed)
        return;
    // The server closed the connection under a step: it ends without its
    // own report, so end it here.
    if (m_downloading)
        DownloadEnded(FtpClient::AsyncResultError);
    // While reconnecting, the old session's close is expected and is not reported as a step's end.
    if (m_uploadStep != UploadStep::None && m_uploadStep != UploadStep::Reconnecting)
        UploadStepEnded(FtpClient::AsyncResultError);
}

bool ConfigTransfer::DownloadConfig()
{
    // Every failure path returns false from this lambda, so FailDownloadStart cleans up in a
    // single place. A bad port fails without offering Back.
    const bool started = [this] {
        const auto port = PortNumber(m_record.wizardPortNumber);
        if (!port)
            return false;
        if (!OpenSession(m_record.wizardRemoteHost, *port, m_record.wizardUserName, m_record.wizardPassword)) {
            m_backOffered = !m_abandoned;
            return false;
        }
        if (!PrepareServerFolders())
            return false;
        // Decided before NumberBackupInTheWay renames the backup, because the comparison reads
        // m_backupFile under its current name.
        m_keepWorkingCopy = m_mode == TransferMode::Refresh && WorkingCopyDiffersFromBackup();
        if (!NumberBackupInTheWay())
            return false;
        bool couldStart = false;
        if (!ChangeRemoteFolder(m_record.wizardRemoteFolder, couldStart)) {
            m_backOffered = !m_abandoned;
            return false;
        }
        // The download lands beside the backup and takes its place only
        // once it is complete.
        m_downloadTemp = m_serverFolder + "/Backup/." + kWorkingCopyName + ".download";
        std::error_code ec;
        // A temporary file left by an earlier download is removed so that it is not mistaken for
        // this one.
        fs::remove(m_downloadTemp, ec);
        // Set before DownloadFile, because an immediate refusal is reported through DownloadEnded,
        // which ignores the report unless m_downloading is set.
        m_downloading = true;
        if (!m_client->DownloadFile(kWorkingCopyName, m_downloadTemp, true)) {
            if (m_outcome != TransferOutcome::Pending)
                return true;  // refused at once, and reported as the download's end
            m_downloading = false;
            m_backOffered = !m_abandoned;
            return false;
        }
        SetStatus("Downloading Config File. Please wait...");
        return true;
    }();
    if (started)
        return true;
    FailDownloadStart();
    return false;
}

// A Get keeps the server's existing folders and offers no Back. A new server loses only the
// folders this transfer created.
void ConfigTransfer::FailDownloadStart()
{
    if (m_client)
        m_client->CloseControlConnection();
    if (m_mode == TransferMode::Refresh) {
        m_backOffered = false;
        return;
    }
    if (m_createdServerFolder)
        DeleteServerWorkFolders(m_record.wizardServerName);
}

bool ConfigTransfer::NumberBackupInTheWay()
{
    // A backup that cannot be looked at may be there: it is not written over.
    switch (LookAtPath(m_backupFile)) {
    case PathLook::Absent: return true;
    // MakeNumberedBackup sets connectFailed, so a new server whose Backup folder already held
    // httpd.conf is not saved at Finish.
    case PathLook::Found: return MakeNumberedBackup(m_backupFile, m_record.connectFailed);
    case PathLook::Unknown: break;
    }
    return false;
}

// Returns true when the working copy must be kept: it is unreadable, or the backup cannot be read,
// or the copy matches neither the backup's bytes nor ReadLayout of them. A missing working copy
// returns false.
bool ConfigTransfer::WorkingCopyDiffersFromBackup() const
{
    std::string working;
    // Only a missing working copy holds nothing to keep: one that cannot be
    // read is kept, which then fails, so that it is not replaced.
    if (const ReadOutcome outcome = ReadRegularFile(m_serverFolder + kWorkingCopySuffix, working);
        outcome != ReadOutcome::Read)
        return outcome != ReadOutcome::Absent;
    // Reading a file gives it a layout of its own (line ends, outer blanks):
    // a working copy that differs from the download only by that holds no
    // edits.
    std::string fetched;
    return !ReadWholeFile(m_backupFile, fetched) || (working != fetched && working != ReadLayout(fetched));
}

bool ConfigTransfer::KeepWorkingCopy()
{
    // The edits were never synchronized: the working copy joins the numbered
    // backups, after the fetch it was made from, before it is replaced.
    const std::string folder = m_serverFolder + "/Backup";
    // The old backup has already been numbered (say httpd3.conf), so this gives httpd4.conf.
    // Nothing is returned past kMaxBackupNumber.
    const auto name = NextBackupName(folder);
    std::string bytes;
    // A name that is already taken fails rather than being overwritten.
    return name && ReadWholeFile(m_serverFolder + kWorkingCopySuffix, bytes) &&
           LookAtPath(folder + "/" + *name) == PathLook::Absent && WriteFileAtomic(folder + "/" + *name, bytes);
}

bool ConfigTransfer::PlaceDownload()
{
    // When the edits cannot be kept, nothing is replaced and DownloadEnded reports a failed
    // download.
    if (m_keepWorkingCopy && !KeepWorkingCopy())
        return false;
    // RenameNoReplace fails when m_backupFile exists, so a backup is never overwritten by the
    // download.
    return RenameNoReplace(m_downloadTemp, m_backupFile) &&
           CopyFileAtomic(m_backupFile, m_serverFolder + kWorkingCopySuffix);
}

void ConfigTransfer::DownloadEnded(int status)
{
    // The end can be reported twice, by OnDownloadFile and by a close in StateChanged, and only
    // the first report counts.
    if (!m_downloading)
        return;
    m_downloading = false;
    if (status == FtpClient::AsyncResultSuccess && PlaceDownload()) {
        SetStatus(FtpStateText(FtpClient::FtpStateDownloadDone, m_client->FtpServer()));
        SetButtons(true, false);
        End(TransferOutcome::Succeeded);
        // Closed after End, so StateChanged sees a settled outcome and leaves the success text on
        // the status line.
        m_client->CloseControlConnection();
        return;
    }
    std::error_code ec;
    fs::remove(m_downloadTemp, ec);
    // A file above the bound would fail every Get again: the user is told why.
    const bool tooLarge = m_client->LastFtpError().Number() == FtpClient::ErrorTransferTooLarge;
    SetStatus(tooLarge ? std::string("Error downloading config file. ") + kTextConfigTooLarge
                       : "Error downloading config file.");
    m_record.connectFailed = true;
    const bool newServer = m_mode != TransferMode::Refresh;
    if (newServer && m_createdServerFolder)
        DeleteServerWorkFolders(m_record.wizardServerName);
    // Finish is always enabled. Back is offered only for a new server whose page was not given up,
    // since a Get has no previous page.
    SetButtons(true, newServer && !m_abandoned);
    End(TransferOutcome::Failed);
    m_client->CloseControlConnection();
}

void ConfigTransfer::Finish()
{
    const bool newServer = m_mode == TransferMode::NewLocal || m_mode == TransferMode::NewRemote;
    // All three must hold: a new server, no failure flag (a renamed backup sets it), and a
    // successful transfer.
    if (newServer && !m_record.connectFailed && m_outcome == TransferOutcome::Succeeded)
        SaveServerToIni(m_record);
}

void ConfigTransfer::Back()
{
    // Only the flag is cleared; any folders this transfer created were already removed when it
    // failed.
    m_record.connectFailed = false;
}

void ConfigTransfer::Abandon()
{
    // Set first, so any WaitUntil still running returns at its next check.
    m_abandoned = true;
    if (m_client) {
        m_client->CancelAsyncMethod();
        m_client->CloseControlConnection();
    }
    const bool newServer = m_mode == TransferMode::NewLocal || m_mode == TransferMode::NewRemote;
    // A Get or upload keeps the known server's folders and record fields.
    if (!newServer)
        return;
    if (m_createdServerFolder)
        DeleteServerWorkFolders(m_record.wizardServerName);
    m_record.wizardServerName.clear();
    m_record.wizardApacheVersion.clear();
    m_record.wizardOSType.clear();
}

}  // namespace corvale
