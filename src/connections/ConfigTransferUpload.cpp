// The upload behind Synchronize: the server's file is kept under its dated
// name and the working copy takes its place, locally or by FTP.

#include "connections/ConfigTransfer.h"

#include "common/IniValues.h"
#include "common/ServerPaths.h"
#include "connections/ConfigBackups.h"
#include "connections/ServerName.h"
#include "connections/StoredPassword.h"
#include "connections/WizardRecord.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"
#include "transport/FtpClient.h"

namespace corvale {

namespace {

// The name an upload is stored under beside the server's file until it is complete.
constexpr const char* kIncomingName = "httpd.conf.upload";

// The leading whole number of a trimmed text, 0 when there is none.
long LeadingWholeNumber(const std::string& text)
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

constexpr const char* kUploadFailedText =
    "Error synchronizing config file. The server's config file was not changed.";
constexpr const char* kBackupRefusedText = "The current config file could not be backed up. Nothing was uploaded.";
constexpr const char* kRemoteFolderText =
    "The remote folder could not be opened. The server's config file was not changed.";
constexpr const char* kPutBackText =
    "Error synchronizing config file. The server's config file was put back in place.";

// After a failed upload whose backup rename was not put back.
std::string NotPutBackText(const std::string& datedName, bool surelyKept)
{
    return surelyKept ? "Error synchronizing config file. The server's config file could not be put back in "
                        "place: it is kept as " + datedName + "."
                      : "Error synchronizing config file. The server's config file may be kept as " + datedName +
                            ".";
}

}  // namespace

void ConfigTransfer::Upload()
{
    m_record.iniPath = IniPath();
    const bool remote =
        LeadingWholeNumber(ReadIniValue(m_record.syncServerName, "CONNECT_TYPE", m_record.iniPath)) == 1;
    if (remote ? !UploadRemote() : !UploadLocal())
        return;
    if (remote && m_uploadStep == UploadStep::None)
        return;  // the upload has ended already and said how
    SetStatus("File synchronized successfully");
    if (!remote) {
        SetButtons(true, false);
        End(TransferOutcome::Succeeded);
    }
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
    FailUpload(result == LocalUploadResult::BackupRefused ? kBackupRefusedText : kUploadFailedText);
    return false;
}

void ConfigTransfer::FailUpload(const std::string& text)
{
    if (m_client)
        m_client->CloseControlConnection();
    m_record.connectFailed = true;
    SetStatus(text);
    SetButtons(true, false);
    End(TransferOutcome::Failed);
}

bool ConfigTransfer::UploadRemote()
{
    const std::string& server = m_record.syncServerName;
    const std::string workingCopy = ProgramPath(server + kWorkingCopySuffix);
    // Without a readable working copy the server's file is left alone.
    std::string bytes;
    if (!IsSafeServerName(server) || !ReadWholeFile(workingCopy, bytes)) {
        FailUpload(kUploadFailedText);
        return false;
    }
    const auto value = [&](const char* key) { return ReadIniValue(server, key, m_record.iniPath); };
    const auto port = PortNumber(value("PORT_NUMBER"));
    m_remote = {value("REMOTE_HOST"), port.value_or(0), value("USERNAME"), UnscramblePassword(value("PASSWORD")),
                value("REMOTE_FOLDER")};
    if (!port || !OpenSession(m_remote.host, m_remote.port, m_remote.user, m_remote.password)) {
        FailUpload(kUploadFailedText);
        return false;
    }
    bool couldStart = false;
    if (!ChangeRemoteFolder(m_remote.folder, couldStart)) {
        FailUpload(kRemoteFolderText);
        return false;
    }
    // The working copy goes up beside the server's file first; the server's
    // file is then kept under its dated name, and the new one takes its
    // place. A failure at any step puts the server's file back.
    m_datedName = DatedBackupName(m_clock());
    m_live = LiveFile::InPlace;
    NextUploadStep(UploadStep::Storing, [&] { m_client->UploadFile(workingCopy, kIncomingName, 0); });
    return true;
}

void ConfigTransfer::NextUploadStep(UploadStep step, const std::function<void()>& startMethod)
{
    m_uploadStep = step;
    startMethod();
    // A method that could not start (the connection is gone) reports nothing.
    if (m_uploadStep == step && !m_client->Busy())
        UploadStepEnded(FtpClient::AsyncResultError);
}

void ConfigTransfer::RecoveryStep(UploadStep step, const std::function<void()>& startMethod)
{
    m_uploadStep = step;
    startMethod();
    if (m_uploadStep != step || m_client->Busy())
        return;
    // The session is gone (closed after a command went unanswered, say).
    if (Reconnect()) {
        m_uploadStep = step;
        startMethod();
        if (m_uploadStep != step || m_client->Busy())
            return;
    }
    m_uploadStep = step;
    UploadStepEnded(FtpClient::AsyncResultError);
}

bool ConfigTransfer::Reconnect()
{
    // What the old session still reports while the new one is opened ends
    // no step.
    m_uploadStep = UploadStep::Reconnecting;
    bool couldStart = false;
    // A server that cannot be reached once is not waited for again.
    m_reconnectFailed = m_reconnectFailed || !OpenSession(m_remote.host, m_remote.port, m_remote.user,
                                                          m_remote.password) ||
                        !ChangeRemoteFolder(m_remote.folder, couldStart);
    return !m_reconnectFailed;
}

void ConfigTransfer::UploadStepEnded(int status)
{
    const bool done = status == FtpClient::AsyncResultSuccess;
    switch (m_uploadStep) {
    case UploadStep::None:
    case UploadStep::Reconnecting:
        return;
    case UploadStep::Storing:
        if (done)
            NextUploadStep(UploadStep::KeepingLive,
                           [this] { m_client->RenameFile(kWorkingCopyName, m_datedName); });
        else
            CleanUpUpload("File Upload Error");
        return;
    case UploadStep::KeepingLive:
        if (done) {
            m_live = LiveFile::Kept;
            NextUploadStep(UploadStep::Placing, [this] { m_client->RenameFile(kIncomingName, kWorkingCopyName); });
        } else {
            // Refused, or unanswered and perhaps carried out all the same:
            // the folder says which.
            RecoveryStep(UploadStep::LookingForLive, [this] { m_client->EnumFiles(); });
        }
        return;
    case UploadStep::LookingForLive:
        LiveFileLookedFor(done);
        return;
    case UploadStep::Placing:
        if (done) {
            m_uploadStep = UploadStep::None;
            SetStatus("Config file uploaded successfully.");
            SetButtons(true, false);
            End(TransferOutcome::Succeeded);
            m_client->CloseControlConnection();
        } else if (m_live == LiveFile::Kept) {
            PutBack();
        } else {
            CleanUpUpload("File Upload Error");
        }
        return;
    case UploadStep::PuttingBack:
        CleanUpUpload(done ? std::string(kPutBackText) : NotPutBackText(m_datedName, m_live == LiveFile::Kept));
        return;
    case UploadStep::Cleaning:
        m_uploadStep = UploadStep::None;
        FailUpload(m_uploadFailure);
        return;
    }
}

void ConfigTransfer::LiveFileLookedFor(bool listed)
{
    const FtpFiles* files = listed ? m_client->CurrentDirectoryFiles() : nullptr;
    if (!files) {
        // Whether the server's file was moved is not known: what may have
        // been moved is put back.
        m_live = LiveFile::Unknown;
        PutBack();
        return;
    }
    bool live = false;
    bool kept = false;
    for (const auto& entry : *files) {
        live = live || entry->FileName() == kWorkingCopyName;
        kept = kept || entry->FileName() == m_datedName;
    }
    if (live) {
        // There, and it could not be kept: nothing is replaced without its backup.
        CleanUpUpload(kBackupRefusedText);
    } else if (kept) {
        // Renamed though the server did not say so.
        m_live = LiveFile::Kept;
        PutBack();
    } else {
        // The server has no file (deleted, say): there is nothing to back up,
        // and the working copy gives it one.
        m_live = LiveFile::Absent;
        NextUploadStep(UploadStep::Placing, [this] { m_client->RenameFile(kIncomingName, kWorkingCopyName); });
    }
}

void ConfigTransfer::PutBack()
{
    RecoveryStep(UploadStep::PuttingBack, [this] { m_client->RenameFile(m_datedName, kWorkingCopyName); });
}

void ConfigTransfer::CleanUpUpload(const std::string& failure)
{
    m_uploadFailure = failure;
    RecoveryStep(UploadStep::Cleaning, [this] { m_client->DeleteFile(kIncomingName); });
}

}  // namespace corvale
