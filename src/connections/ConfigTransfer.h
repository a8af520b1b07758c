#pragma once

#include <QObject>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace corvale {

class FtpClient;
struct WizardRecord;

// What the transfer page does, decided by the wizard record when it opens.
enum class TransferMode {
    Upload,     // Synchronize: back up the server's file and put the working copy in its place
    Refresh,    // Get: fetch a known server's file again
    NewRemote,  // the wizard's last step for a server reached by FTP
    NewLocal,   // the wizard's last step for a local configuration file
};

// Upload first, then refresh, then remote; a local new server otherwise.
TransferMode TransferModeOf(const WizardRecord& record);

// The page's description of the mode (its Label2).
std::string TransferDescription(TransferMode mode);

enum class TransferOutcome {
    Pending,    // not started, or still running
    Succeeded,  // the mode's transfer completed
    Failed,     // it did not; the status line says so
};

// The status line's text for a state of the FTP client (0 to 19); "" for
// quitting and any other value.
std::string FtpStateText(int state, const std::string& ftpServer);

// The server's folder beside the program: the program's folder, "/", the
// trimmed server name.
std::string ServerFolderOf(const std::string& serverName);

// Writes the new server's section of Corvale.ini from the record, key by key
// in the order the file keeps them; a write that fails is skipped. Sets the
// record's INI path.
void SaveServerToIni(WizardRecord& record);

// Removes the files of the server's Backup and WorkArea folders, then those
// folders and the server's folder itself, as far as they are empty. Nothing
// for a name that is not a safe server name.
void DeleteServerWorkFolders(const std::string& serverName);

// The transfer behind the page that ends the wizard and serves Get and
// Synchronize. It reports through its status text and the state of the
// page's two buttons; it shows no message box. Network steps wait in a local
// event loop, so the window stays responsive.
class ConfigTransfer : public QObject {
    Q_OBJECT

public:
    explicit ConfigTransfer(WizardRecord& record, QObject* parent = nullptr);
    ~ConfigTransfer() override;

    TransferMode Mode() const { return m_mode; }

    // Runs the mode's transfer (the page's activation). Returns when it has
    // ended, or, for a remote transfer, once the file transfer has started;
    // Ended() reports the outcome either way.
    void Start();

    // Finish: for a new server whose transfer succeeded, writes its section
    // of Corvale.ini. In the other modes it only ends the page.
    void Finish();

    // Back (offered only after a new remote server failed): clears the
    // failure flag before the wizard returns to its previous page.
    void Back();

    // The page was closed without Finish or Back: a transfer still running is
    // given up, and a new server is not kept (its folders go, and the record's
    // name is cleared as by Cancel).
    void Abandon();

    // False while an upload is under way: stopping it halfway could leave
    // the server without its file, so the page cannot be closed then.
    bool CanAbandon() const { return m_uploadStep == UploadStep::None; }

    const std::string& Status() const { return m_status; }
    bool FinishEnabled() const { return m_finishEnabled; }
    bool BackOffered() const { return m_backOffered; }
    TransferOutcome Outcome() const { return m_outcome; }

    // The clock of the dated backups' names (tests fix it).
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }
    // Seconds an FTP step may go unanswered (tests shorten it).
    void SetTimeOut(std::int16_t seconds) { m_timeOut = seconds; }

signals:
    void StatusChanged(const std::string& text);
    void ButtonsChanged();
    void Ended(TransferOutcome outcome);

private:
    // The server's file, its fetched copy and its working copy all go by this name.
    static constexpr const char* kWorkingCopyName = "httpd.conf";
    // A port number typed as digits only, 1 to 65535.
    static std::optional<int> PortNumber(const std::string& text);

    void SetStatus(const std::string& text);
    void SetButtons(bool finishEnabled, bool backOffered);
    void End(TransferOutcome outcome);
    void FailConnection();

    bool CopyLocalConfig();
    bool PrepareServerFolders();

    // FTP: one client per session, set up from the given connection values.
    // A session that is given up goes with the client; a new one replaces it.
    bool OpenSession(const std::string& host, int port, const std::string& user, const std::string& password);
    void ReleaseClient();
    bool ChangeRemoteFolder(const std::string& folder, bool& couldStart);
    void StateChanged(int state);
    // Lets the window's events run until `done` holds, the page is given up,
    // or the client has stayed silent past its own timeout.
    void WaitUntil(const std::function<bool()>& done);
    void WaitWhileBusy();

    bool DownloadConfig();
    void FailDownloadStart();
    void DownloadEnded(int status);
    // Renames a backup standing at m_backupFile to the next numbered one;
    // true when none stands there, false when it could not be renamed or
    // not be looked at.
    bool NumberBackupInTheWay();
    bool WorkingCopyDiffersFromBackup() const;
    bool KeepWorkingCopy();
    bool PlaceDownload();

    // The upload (Synchronize), in ConfigTransferUpload.cpp: the server's
    // file is kept under its dated name and the working copy takes its place,
    // locally at once or by FTP in the steps below.
    void Upload();
    bool UploadLocal();
    void FailUpload(const std::string& text);
    void UploadRemote();
    enum class UploadStep {
        None,
        Storing,
        KeepingLive,
        LookingForLive,  // after the server's file was not renamed: is it there at all?
        Placing,
        LookingForPlaced,  // after the placing rename went unanswered: was it done?
        PuttingBack,
        LookingForPutBack,  // after the put-back went unanswered: was it done?
        Cleaning,
        Reconnecting,  // a recovery step waits for a new session
    };
    // Where the server's file is while an upload runs.
    enum class LiveFile { InPlace, Kept, Unknown, Absent };
    void NextUploadStep(UploadStep step, const std::function<void()>& startMethod);
    // A step that puts things right after a failure: when the session is
    // gone, it runs once more on a new one.
    void RecoveryStep(UploadStep step, const std::function<void()>& startMethod);
    bool Reconnect();
    void UploadStepEnded(int status);
    // Whether the last rename was sent whole (its RNTO went out) and no
    // final reply to it came: the server may have done it, or do it later.
    bool RenameUnanswered() const { return m_lastCommand == "RNTO" && !m_lastAnswered; }
    void NoteProtocolMessage(const std::string& message, int type);
    // What a listing of the remote folder shows; nothing when there is none.
    struct RemoteFolder {
        bool live = false;      // httpd.conf
        bool kept = false;      // the dated name
        bool incoming = false;  // the upload beside them
    };
    std::optional<RemoteFolder> LookedAt(bool listed) const;
    void LiveFileLookedFor(bool listed);
    void PlacedLookedFor(bool listed);
    void PutBackLookedFor(bool listed);
    void PlacingFailed();
    void PutBack();
    void UploadSucceeded();
    void CleanUpUpload(const std::string& failure);

    WizardRecord& m_record;
    TransferMode m_mode;
    std::string m_serverFolder;
    std::string m_backupFile;
    std::string m_status;
    bool m_finishEnabled = false;
    bool m_backOffered = false;
    bool m_started = false;
    bool m_createdServerFolder = false;
    bool m_abandoned = false;

    std::unique_ptr<FtpClient> m_client;
    std::int16_t m_timeOut;
    // The upload's connection values, for a new session after a failure.
    struct RemoteSession {
        std::string host;
        int port = 0;
        std::string user;
        std::string password;
        std::string folder;
    } m_remote;
    std::string m_downloadTemp;
    int m_connectStatus = -1;
    int m_folderStatus = -1;
    bool m_downloading = false;
    bool m_keepWorkingCopy = false;  // a Get keeps the edited working copy it replaces
    UploadStep m_uploadStep = UploadStep::None;
    LiveFile m_live = LiveFile::InPlace;
    bool m_keepUnanswered = false;  // the rename to the dated name went unanswered
    std::string m_lastCommand;      // the verb last sent
    bool m_lastAnswered = true;     // a final reply to it came
    bool m_serverReached = false;   // the session's connection was made
    bool m_reconnectFailed = false;
    std::string m_datedName;
    std::string m_uploadFailure;
    TransferOutcome m_outcome = TransferOutcome::Pending;
    std::function<std::time_t()> m_clock;
};

}  // namespace corvale
