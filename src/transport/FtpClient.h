#pragma once

#include "platform/AtomicFile.h"
#include "platform/ModelError.h"
#include "transport/FtpDataConnection.h"
#include "transport/FtpError.h"
#include "transport/FtpFiles.h"
#include "transport/Socket.h"
#include "transport/Timeout.h"
#include "transport/FtpReplyReader.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace corvale {

// The FTP client: one control connection to one server and one asynchronous
// method at a time. A method call starts the work and returns; the work goes
// on in the thread's event loop and ends with the method's completion signal
// carrying an AsyncResultStatus. No method throws to its caller.
//
// Waiting: connect to the completion signal (or poll Busy()) and run a local
// QEventLoop until it comes. A completion signal may already be raised inside
// the call that started the method (a refused argument), so connect first.
// Every signal is raised on the client's thread from its event loop or from a
// method call; a handler may start the next method at once, but must not
// delete the client (use deleteLater).
class FtpClient : public QObject {
    Q_OBJECT

public:
    enum AsyncResultStatus {
        AsyncResultSuccess = 0,
        AsyncResultError = 1,
        AsyncResultTimeout = 2,
        AsyncResultCancelled = 3,
    };
    enum FtpSessionStates {
        FtpStateIdle = 0,
        FtpStateClosed = 1,
        FtpStateConnecting = 2,
        FtpStateConnected = 3,
        FtpStateAuthenticating = 4,
        FtpStateLoggedIn = 5,
        FtpStateChangingDirectory = 6,
        FtpStateDeletingFile = 7,
        FtpStateRemovingDirectory = 8,
        FtpStateCreatingDirectory = 9,
        FtpStateRenamingFile = 10,
        FtpStateOpeningDataConnection = 11,
        FtpStateDataConnectionOpen = 12,
        FtpStateListing = 13,
        FtpStateListingDone = 14,
        FtpStateDownloading = 15,
        FtpStateDownloadDone = 16,
        FtpStateUploading = 17,
        FtpStateUploadDone = 18,
        FtpStateQuitting = 19,
    };
    enum FtpMessageTypes { FtpMessageCommand = 0, FtpMessageReply = 1, FtpMessageErrorReply = 2 };

    // Errors the client fills in besides 16000 + reply code.
    static constexpr std::int32_t ErrorNoDirectoryPath = 16001;
    static constexpr std::int32_t ErrorListingFormat = 16002;
    static constexpr std::int32_t ErrorNotConnected = 16008;
    static constexpr std::int32_t ErrorUnsafeArgument = 16009;
    static constexpr std::int32_t ErrorReplyTooLong = 16010;
    // A reply whose code does not begin with 1 to 5: a protocol error.
    static constexpr std::int32_t ErrorBadReplyCode = 16011;
    // A download or a listing above kMaxConfigFileBytes: the transfer fails
    // and a download leaves the local file as it was.
    static constexpr std::int32_t ErrorTransferTooLarge = 16012;

    explicit FtpClient(QObject* parent = nullptr);
    ~FtpClient() override;
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Methods. Each does nothing while another runs or with an empty argument.
    // One whose first command cannot be sent ends at once without its event;
    // LastFtpError then says why (Connect apart).
    void Connect();
    // False when the change could not start (also a refused argument).
    bool SetCurrentDirectory(const std::string& directoryPath);
    void GetCurrentDirectory();
    void CreateDirectory(const std::string& directoryPath);
    void RemoveDirectory(const std::string& directoryPath);
    void DeleteFile(const std::string& filePath);
    void RenameFile(const std::string& oldFileName, const std::string& newFileName);
    // True when the download started; false while another method runs, with an
    // empty path, or when it could not start (also a refused argument).
    bool DownloadFile(const std::string& remoteFilePath, const std::string& localFilePath, bool overwrite);
    void EnumFiles();
    void UploadFile(const std::string& localFile, const std::string& remoteFile,
                    std::int64_t startPosition);
    void QuitSession();
    void CancelAsyncMethod();
    // Ends the running method without its event and closes the control connection.
    void CloseControlConnection();

    // Properties.
    bool DataTransferInProgress() const { return m_method == 8 || m_method == 9 || m_method == 10; }
    bool Busy() const { return m_state != FtpStateIdle && m_state != FtpStateClosed; }
    // nullptr before the first listing and after one that could not be parsed.
    const FtpFiles* CurrentDirectoryFiles() const { return m_files.get(); }
    const std::string& CurrentDirectoryListing() const { return m_listing; }
    const std::string& CurrentDirectory() const { return m_currentDirectory; }
    // Continuation lines of the last multi-line reply; reading clears them.
    std::string FtpServerMessage();
    const std::string& FtpServer() const { return m_server; }
    void SetFtpServer(const std::string& value) { m_server = value; }
    const std::string& Password() const { return m_password; }
    void SetPassword(const std::string& value) { m_password = value; }
    // Empty means anonymous.
    const std::string& UserName() const { return m_userName; }
    void SetUserName(const std::string& value) { m_userName = value; }
    bool PassiveMode() const { return m_passive; }
    void SetPassiveMode(bool value) { m_passive = value; }
    // Bytes of one chunk an upload hands the data connection: 512 to 8192;
    // other values are ignored. The file is read a batch of chunks at a time.
    std::int16_t SendBufferLength() const { return m_sendBufferLength; }
    void SetSendBufferLength(std::int16_t value);
    // 1 to 65535; other values are ignored.
    std::int32_t RemotePort() const { return m_remotePort; }
    void SetRemotePort(std::int32_t value);
    // 0 ASCII, anything else image.
    std::int32_t TransferMode() const { return m_transferMode; }
    void SetTransferMode(std::int32_t value) { m_transferMode = value; }
    // Seconds of silence before the running method times out; 0 or less: never.
    // A method that times out while its answer is still owed closes the
    // control connection: later methods fail at once (ErrorNotConnected in
    // LastFtpError) until Connect opens a new session.
    std::int16_t TimeOut() const { return static_cast<std::int16_t>(m_timeOut.TimeOutValue()); }
    void SetTimeOut(std::int16_t seconds) { m_timeOut.SetTimeOutValue(seconds); }
    std::int32_t FtpSessionState() const { return m_state; }
    const std::string& LastServerResponse() const { return m_lastServerResponse; }
    const FtpError& LastFtpError() const { return m_lastError; }
    // The password an anonymous login sends.
    const std::string& AnonymousPassword() const { return m_anonymousPassword; }
    void SetAnonymousPassword(const std::string& value) { m_anonymousPassword = value; }

signals:
    void OnConnect(int status);
    void OnCreateDirectory(int status);
    void OnDeleteFile(int status);
    void OnGetCurrentDirectory(int status);
    void OnSetCurrentDirectory(int status);
    void OnRemoveDirectory(int status);
    void OnRenameFile(int status);
    void OnDownloadFile(int status);
    void OnUploadFile(int status);
    void OnEnumFiles(int status);
    void OnDataTransferProgress(qint64 bytesTransferred);
    // Commands sent (the password masked) and replies received.
    void SessionProtocolMessage(const std::string& message, int type);
    void OnStateChange(int state);
    void OnQuitSession(int status);

private:
    // Commands (FtpClient.cpp): how a method starts and ends, and the control
    // connection its commands go over.
    void SetState(int state);
    void BeginAsyncMethod(int method);
    void EndAsyncMethod();
    void EndWithoutEvent();
    void RaiseMethodFailed(int method);
    void RaiseCompletion(int method, int status);
    bool StartMethod(int method, const std::string& verb, const std::string& argument);
    bool StartPathMethod(int method, const char* source, const char* verb, const std::string& path);
    bool RefuseUnsafe(int method, const char* source, std::initializer_list<const std::string*> arguments);
    void EndRunningMethod(int status);
    void TimeOutTick();
    void ResetReplies();
    void ControlOnConnect();
    void ControlOnClose();
    void ControlOnError(int number, const std::string& description);
    void SendFtpCommand(const std::string& verb, const std::string& argument);

    // Reply matching (FtpClientReplies.cpp): what a reply means for the
    // command in flight.
    void ControlOnDataArrival();
    void HandleReply(const FtpReplyReader::Reply& reply);
    void ReplyMachine(int code, const std::string& text);
    void TransferReply(int code, const std::string& text);
    bool ParsePwdReply(const std::string& reply);
    void LoggedIn();
    void RaiseFtpError(int code);
    void FailAndClose(int code);
    void FailTransfer(int code);

    // The data connection (FtpClientTransfer.cpp): its opening in active or
    // passive mode and the transfer loop.
    void OpenDataConnection();
    void OpenActiveDataPort();
    void ConnectPassiveDataSocket(const std::string& reply);
    bool PrepareDownloadFile();
    void OpenUploadFile();
    void SendNextUploadChunk();
    void FinishDownloadWhenComplete();
    void FinishListingWhenComplete();
    bool CommitDownloadFile();
    void ResetTransfer();
    bool AwaitUploadReply(const ModelError& error);
    void UploadReplyGraceOver();
    void DataHandlerFailed(const char* handler, const ModelError& error);
    void DataOnClose();
    void DataOnConnect();
    void DataOnConnectionRequest(int requestID);
    void DataOnDataArrival(int bytesTotal);
    void DataOnError(int number, const std::string& description, const std::string& source);
    void DataOnSendComplete();

    Socket m_control;
    FtpDataConnection m_data;
    Timeout m_timeOut;
    FtpError m_lastError;
    std::string m_server;
    std::int32_t m_remotePort = 21;
    std::string m_userName;
    std::string m_password;
    std::string m_anonymousPassword = "corvale@localhost";
    bool m_passive = false;
    std::int32_t m_transferMode = 1;
    std::int16_t m_sendBufferLength = 1460;
    int m_state = FtpStateClosed;
    int m_method = 0;
    std::string m_lastVerb;
    FtpReplyReader m_replies;
    // Final replies still to come for the commands sent: one per command (the
    // greeting counts as one). A final reply that arrives while more than one
    // is owed answers an earlier command, one whose method was ended early.
    int m_repliesOwed = 0;
    std::string m_lastServerResponse;
    std::string m_serverMessage;
    std::string m_currentDirectory;
    std::string m_renameTo;

    // The running transfer.
    std::string m_remotePath;
    std::string m_localPath;
    // A download that is no resume: it replaces the local file only when whole.
    AtomicFileWriter m_download;
    bool m_overwrite = false;
    int m_file = -1;
    std::int64_t m_bytesReceived = 0;
    // The size a server announced for a download (its 150 reply), -1 unknown.
    std::int64_t m_announcedSize = -1;
    std::int64_t m_bytesSent = 0;
    std::int64_t m_uploadStart = 0;
    std::int64_t m_uploadLength = 0;
    bool m_uploadSending = false;
    bool m_storSent = false;
    // The failure of an upload's data connection while its final reply is
    // awaited.
    std::optional<ModelError> m_uploadBroken;
    QTimer m_uploadReplyGrace;
    bool m_finalReplyOk = false;
    std::string m_listingText;
    std::string m_listing;
    std::unique_ptr<FtpFiles> m_files;
};

}  // namespace corvale
