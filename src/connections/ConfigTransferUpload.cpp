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
constexpr const char* kUnreachableText =
    "The server could not be reached. The server's config file was not changed.";
constexpr const char* kBackupRefusedText = "The current config file could not be backed up. Nothing was uploaded.";
constexpr const char* kRemoteFolderText =
    "The remote folder could not be opened. The server's config file was not changed.";
constexpr const char* kPutBackText =
    "Error synchronizing config file. The server's config file was put back in place.";

// After a failed upload whose backup rename was not put back.
std::string NotPutBackText(const std::string& datedName)
{
    return "Error synchronizing config file. The server's config file could not be put back in place: it is "
           "kept as " + datedName + ".";
}

// Where the server's file is cannot be known (a rename went unanswered, and
// may yet be done): the new file stays on the server, and the text says where.
std::string MayBeKeptText(const std::string& datedName)
{
    return "Error synchronizing config file. The server's config file may be kept as " + datedName +
           ". The new config file is kept as " + kIncomingName + ".";
}

// The rename that puts the new file in place went unanswered, and was not
// seen done: it may yet be.
std::string MayBeInPlaceText(const std::string& datedName, bool kept)
{
    return std::string("Error synchronizing config file. ") +
           (kept ? "The server's config file is kept as " + datedName + ". " : std::string()) +
           "The new config file may be in place, or kept as " + kIncomingName + ".";
}

}  // namespace

void ConfigTransfer::Upload()
{
    m_record.iniPath = IniPath();
    const bool remote =
        LeadingWholeNumber(ReadIniValue(m_record.syncServerName, "CONNECT_TYPE", m_record.iniPath)) == 1;
    if (remote) {
        // The upload goes on after this returns; success is said only once
        // the working copy is in place.
        UploadRemote();
        return;
    }
    if (!UploadLocal())
        return;
    SetStatus("File synchronized successfully");
    SetButtons(true, false);
    End(TransferOutcome::Succeeded);
}

bool ConfigTransfer::UploadLocal()
{
    const std::string& server = m_record.syncServerName;
    LocalUploadResult result = LocalUploadResult::NoWorkingCopy;
    const std::string datedName = DatedBackupName(m_clock());
    if (IsSafeServerName(server)) {
        const std::string liveFile = ReadIniValue(server, "LOCAL_CONF", m_record.iniPath);
        result = UploadLocalFile(ProgramPath(server + kWorkingCopySuffix), liveFile, datedName,
                                 m_record.connectFailed);
    }
    switch (result) {
    case LocalUploadResult::Done: return true;
    case LocalUploadResult::BackupRefused: FailUpload(kBackupRefusedText); break;
    case LocalUploadResult::NotPutBack: FailUpload(NotPutBackText(datedName)); break;
    default: FailUpload(kUploadFailedText); break;
    }
    return false;
}

void ConfigTransfer::FailUpload(const std::string& text)
{
    m_uploadStep = UploadStep::None;
    if (m_client)
        m_client->CloseControlConnection();
    m_record.connectFailed = true;
    SetStatus(text);
    SetButtons(true, false);
    End(TransferOutcome::Failed);
}

void ConfigTransfer::UploadRemote()
{
    const std::string& server = m_record.syncServerName;
    const std::string workingCopy = ProgramPath(server + kWorkingCopySuffix);
    // Without a readable working copy the server's file is left alone.
    std::string bytes;
    if (!IsSafeServerName(server) || !ReadWholeFile(workingCopy, bytes)) {
        FailUpload(kUploadFailedText);
        return;
    }
    const auto value = [&](const char* key) { return ReadIniValue(server, key, m_record.iniPath); };
    const auto port = PortNumber(value("PORT_NUMBER"));
    m_remote = {value("REMOTE_HOST"), port.value_or(0), value("USERNAME"), UnscramblePassword(value("PASSWORD")),
                value("REMOTE_FOLDER")};
    if (!port || !OpenSession(m_remote.host, m_remote.port, m_remote.user, m_remote.password)) {
        FailUpload(port && !m_serverReached && !m_abandoned ? kUnreachableText : kUploadFailedText);
        return;
    }
    bool couldStart = false;
    if (!ChangeRemoteFolder(m_remote.folder, couldStart)) {
        FailUpload(kRemoteFolderText);
        return;
    }
    // The working copy goes up beside the server's file first; the server's
    // file is then kept under its dated name, and the new one takes its
    // place. A failure at any step puts the server's file back, unless a
    // rename went unanswered and may yet be done: the folder is looked at
    // then, and nothing is moved over what may still change.
    m_datedName = DatedBackupName(m_clock());
    m_live = LiveFile::InPlace;
    m_keepUnanswered = false;
    NextUploadStep(UploadStep::Storing, [&] { m_client->UploadFile(workingCopy, kIncomingName, 0); });
}

void ConfigTransfer::NextUploadStep(UploadStep step, const std::function<void()>& startMethod)
{
    m_uploadStep = step;
    m_lastCommand.clear();  // what a step sent is its own
    startMethod();
    // A method that could not start (the connection is gone) reports nothing.
    if (m_uploadStep == step && !m_client->Busy())
        UploadStepEnded(FtpClient::AsyncResultError);
}

void ConfigTransfer::RecoveryStep(UploadStep step, const std::function<void()>& startMethod)
{
    m_uploadStep = step;
    m_lastCommand.clear();
    startMethod();
    if (m_uploadStep != step || m_client->Busy())
        return;
    // The session is gone (closed after a command went unanswered, say).
    if (Reconnect()) {
        m_uploadStep = step;
        m_lastCommand.clear();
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
            m_keepUnanswered = RenameUnanswered();
            RecoveryStep(UploadStep::LookingForLive, [this] { m_client->EnumFiles(); });
        }
        return;
    case UploadStep::LookingForLive:
        LiveFileLookedFor(done);
        return;
    case UploadStep::Placing:
        if (done)
            UploadSucceeded();
        else if (RenameUnanswered())
            RecoveryStep(UploadStep::LookingForPlaced, [this] { m_client->EnumFiles(); });
        else
            PlacingFailed();
        return;
    case UploadStep::LookingForPlaced:
        PlacedLookedFor(done);
        return;
    case UploadStep::PuttingBack:
        if (done)
            CleanUpUpload(kPutBackText);
        else if (RenameUnanswered())
            RecoveryStep(UploadStep::LookingForPutBack, [this] { m_client->EnumFiles(); });
        else if (m_live == LiveFile::Kept)
            CleanUpUpload(NotPutBackText(m_datedName));
        else
            FailUpload(MayBeKeptText(m_datedName));
        return;
    case UploadStep::LookingForPutBack:
        PutBackLookedFor(done);
        return;
    case UploadStep::Cleaning:
        m_uploadStep = UploadStep::None;
        FailUpload(m_uploadFailure);
        return;
    }
}

void ConfigTransfer::NoteProtocolMessage(const std::string& message, int type)
{
    if (type == FtpClient::FtpMessageCommand) {
        m_lastCommand = message.substr(0, message.find(' '));
        m_lastAnswered = false;
    } else if (!message.empty() && message[0] >= '2' && message[0] <= '5') {
        m_lastAnswered = true;  // a preliminary reply (1xx) leaves the answer owed
    }
}

std::optional<ConfigTransfer::RemoteFolder> ConfigTransfer::LookedAt(bool listed) const
{
    const FtpFiles* files = listed && m_client ? m_client->CurrentDirectoryFiles() : nullptr;
    if (!files)
        return std::nullopt;
    RemoteFolder folder;
    for (const auto& entry : *files) {
        folder.live = folder.live || entry->FileName() == kWorkingCopyName;
        folder.kept = folder.kept || entry->FileName() == m_datedName;
        folder.incoming = folder.incoming || entry->FileName() == kIncomingName;
    }
    return folder;
}

void ConfigTransfer::LiveFileLookedFor(bool listed)
{
    const auto folder = LookedAt(listed);
    if (!folder) {
        // Whether the server's file was moved is not known: what may have
        // been moved is put back.
        m_live = LiveFile::Unknown;
        PutBack();
    } else if (!folder->live && folder->kept) {
        // Renamed though the server did not say so.
        m_live = LiveFile::Kept;
        PutBack();
    } else if (m_keepUnanswered) {
        // Not done yet, which does not mean not done: the server may still
        // carry the rename out. Nothing more is moved, and nothing deleted.
        FailUpload(MayBeKeptText(m_datedName));
    } else if (folder->live) {
        // There, and it could not be kept: nothing is replaced without its backup.
        CleanUpUpload(kBackupRefusedText);
    } else {
        // The server has no file (deleted, say): there is nothing to back up,
        // and the working copy gives it one.
        m_live = LiveFile::Absent;
        NextUploadStep(UploadStep::Placing, [this] { m_client->RenameFile(kIncomingName, kWorkingCopyName); });
    }
}

void ConfigTransfer::PlacedLookedFor(bool listed)
{
    const auto folder = LookedAt(listed);
    if (folder && folder->live && !folder->incoming) {
        UploadSucceeded();
        return;
    }
    // Not seen done; it may yet be, so nothing is put back over it.
    FailUpload(MayBeInPlaceText(m_datedName, m_live == LiveFile::Kept));
}

void ConfigTransfer::PutBackLookedFor(bool listed)
{
    const auto folder = LookedAt(listed);
    if (folder && folder->live && !folder->kept)
        CleanUpUpload(kPutBackText);
    else
        FailUpload(MayBeKeptText(m_datedName));
}

void ConfigTransfer::PlacingFailed()
{
    if (m_live == LiveFile::Kept)
        PutBack();
    else
        CleanUpUpload("File Upload Error");
}

void ConfigTransfer::UploadSucceeded()
{
    m_uploadStep = UploadStep::None;
    SetStatus("Config file uploaded successfully.");
    SetButtons(true, false);
    End(TransferOutcome::Succeeded);
    m_client->CloseControlConnection();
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
