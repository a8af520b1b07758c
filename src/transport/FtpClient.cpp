// The FTP client's commands: the public methods, how each starts and ends,
// and the control connection they go over.
#include "transport/FtpClient.h"

#include "platform/ModelError.h"
#include "transport/FtpSupport.h"

#include <unistd.h>

namespace corvale {
namespace {

// Reported both when a method refuses an argument before starting and when SendFtpCommand refuses
// one.
constexpr const char* kUnsafeText = "The command argument holds a line break or a NUL character.";
// Stands in for the PASS argument in the protocol message, so the password is never emitted.
constexpr const char* kPasswordMask = "********";

}  // namespace

FtpClient::FtpClient(QObject* parent) : QObject(parent)
{
    // How long a method may run before TimeOutTick fires.
    m_timeOut.SetTimeOutValue(60);
    // Control-socket events go to the Control handlers; the error handler keeps only the number
    // and description.
    connect(&m_control, &Socket::OnClose, this, [this] { ControlOnClose(); });
    connect(&m_control, &Socket::OnConnect, this, [this] { ControlOnConnect(); });
    connect(&m_control, &Socket::OnDataArrival, this, [this](int) { ControlOnDataArrival(); });
    connect(&m_control, &Socket::OnError, this,
            [this](int number, const std::string& description, int, const std::string&, const std::string&, int,
                   bool) { ControlOnError(number, description); });
    // The data socket's events go to the Data handlers; its error handler also keeps the source.
    connect(&m_data.Stream(), &Socket::OnClose, this, [this] { DataOnClose(); });
    connect(&m_data.Stream(), &Socket::OnConnect, this, [this] { DataOnConnect(); });
    connect(&m_data.Stream(), &Socket::OnConnectionRequest, this, [this](int id) { DataOnConnectionRequest(id); });
    connect(&m_data.Stream(), &Socket::OnDataArrival, this, [this](int total) { DataOnDataArrival(total); });
    connect(&m_data.Stream(), &Socket::OnError, this,
            [this](int number, const std::string& description, int, const std::string& source, const std::string&,
                   int, bool) { DataOnError(number, description, source); });
    connect(&m_data.Stream(), &Socket::OnSendComplete, this, [this] { DataOnSendComplete(); });
    connect(&m_timeOut, &Timeout::TimeOut, this, [this] { TimeOutTick(); });
    // Single-shot, so each start gives one UploadReplyGraceOver call.
    m_uploadReplyGrace.setSingleShot(true);
    connect(&m_uploadReplyGrace, &QTimer::timeout, this, [this] { UploadReplyGraceOver(); });
}

FtpClient::~FtpClient()
{
    m_timeOut.StopTimer();
    // A local file descriptor of zero or above is still open and is closed here.
    if (m_file >= 0)
        ::close(m_file);
}

// ---- session and methods ----

void FtpClient::SetState(int state)
{
    m_state = state;
    // Every state change is emitted, even when the state is unchanged.
    emit OnStateChange(state);
}

void FtpClient::BeginAsyncMethod(int method)
{
    // Method numbers 1 to 11 match the completion signals of RaiseCompletion; 0 means no method is
    // running, and every public method checks it before starting.
    m_lastError.Clear();
    m_method = method;
    m_timeOut.StartTimer();
}

void FtpClient::EndAsyncMethod()
{
    m_timeOut.StopTimer();
    // Setting 0 frees the client for the next call.
    m_method = 0;
    SetState(FtpStateIdle);
}

void FtpClient::EndWithoutEvent()
{
    EndAsyncMethod();
    // Cleared after ending, so the caller sees no error and no event.
    m_lastError.Clear();
}

void FtpClient::RaiseMethodFailed(int method)
{
    RaiseCompletion(method, AsyncResultError);
}

void FtpClient::RaiseCompletion(int method, int status)
{
    // For example, method 8 ends with OnDownloadFile and 10 with OnEnumFiles; an unknown number
    // raises nothing.
    switch (method) {
    case 1: emit OnConnect(status); break;
    case 2: emit OnGetCurrentDirectory(status); break;
    case 3: emit OnSetCurrentDirectory(status); break;
    case 4: emit OnCreateDirectory(status); break;
    case 5: emit OnRemoveDirectory(status); break;
    case 6: emit OnRenameFile(status); break;
    case 7: emit OnDeleteFile(status); break;
    case 8: emit OnDownloadFile(status); break;
    case 9: emit OnUploadFile(status); break;
    case 10: emit OnEnumFiles(status); break;
    case 11: emit OnQuitSession(status); break;
    default: break;
    }
}

bool FtpClient::StartMethod(int method, const std::string& verb, const std::string& argument)
{
    // The timer is already running, so a failed send has to end the method again.
    BeginAsyncMethod(method);
    try {
        SendFtpCommand(verb, argument);
    } catch (const ModelError& e) {
        // Nothing got under way: no event, but the error says why (a session
        // closed after a timeout, say) for a caller that asks.
        if (method >= 8 && method <= 9)
            ResetTransfer();
        EndAsyncMethod();
        m_lastError.Set(static_cast<std::int32_t>(e.Number()), e.Description(), e.Source());
        // False with no event; the caller learns of the failure only from the return value and the
        // last error.
        return false;
    }
    return true;
}

bool FtpClient::RefuseUnsafe(int method, const char* source, std::initializer_list<const std::string*> arguments)
{
    for (const std::string* argument : arguments) {
        // The unsafe test rejects arguments that hold a line break or a NUL character.
        if (!ftp::HasUnsafe(*argument))
            continue;
        // Begin and end run at once, leaving the client idle, and the refusal is raised as a
        // failure event before this returns.
        BeginAsyncMethod(method);
        EndAsyncMethod();
        m_lastError.Set(ErrorUnsafeArgument, kUnsafeText, source);
        RaiseMethodFailed(method);
        return true;
    }
    return false;
}

void FtpClient::Connect()
{
    // Without a server name, or while a method runs, the call does nothing.
    if (m_server.empty() || m_method != 0)
        return;
    // An empty user name logs in as anonymous with the anonymous password.
    if (m_userName.empty()) {
        m_userName = "anonymous";
        m_password = m_anonymousPassword;
    }
    if (RefuseUnsafe(1, "CFtpClient.Connect", {&m_userName, &m_password}))
        return;
    SetState(FtpStateConnecting);
    m_lastVerb.clear();
    ResetReplies();
    // The greeting is owed as a command's answer is.
    m_repliesOwed = 1;
    BeginAsyncMethod(1);
    try {
        m_control.Connect(m_server, m_remotePort);
    } catch (const ModelError&) {
        // A socket that refuses to start ends the method silently, with no event and no error
        // kept.
        EndWithoutEvent();
    }
}

bool FtpClient::SetCurrentDirectory(const std::string& directoryPath)
{
    // Busy or given an empty path, it sends nothing and still returns true; false means a refused
    // argument or a failed send.
    if (m_method != 0 || directoryPath.empty())
        return true;
    if (RefuseUnsafe(3, "CFtpClient.SetCurrentDirectory", {&directoryPath}))
        return false;
    return StartMethod(3, "CWD", directoryPath);
}

void FtpClient::GetCurrentDirectory()
{
    // PWD takes no argument, so no unsafe check is made.
    if (m_method == 0)
        StartMethod(2, "PWD", "");
}

bool FtpClient::StartPathMethod(int method, const char* source, const char* verb, const std::string& path)
{
    // Shared by MKD, RMD and DELE: busy or empty input gives false without an event.
    if (m_method != 0 || path.empty())
        return false;
    if (RefuseUnsafe(method, source, {&path}))
        return false;
    return StartMethod(method, verb, path);
}

void FtpClient::CreateDirectory(const std::string& directoryPath)
{
    StartPathMethod(4, "CFtpClient.CreateDirectory", "MKD", directoryPath);
}

void FtpClient::RemoveDirectory(const std::string& directoryPath)
{
    StartPathMethod(5, "CFtpClient.RemoveDirectory", "RMD", directoryPath);
}

void FtpClient::DeleteFile(const std::string& filePath)
{
    StartPathMethod(7, "CFtpClient.DeleteFile", "DELE", filePath);
}

void FtpClient::RenameFile(const std::string& oldFileName, const std::string& newFileName)
{
    if (m_method != 0 || oldFileName.empty() || newFileName.empty())
        return;
    if (RefuseUnsafe(6, "CFtpClient.RenameFile", {&oldFileName, &newFileName}))
        return;
    // The new name is stored before RNFR is sent.
    m_renameTo = newFileName;
    StartMethod(6, "RNFR", oldFileName);
}

bool FtpClient::DownloadFile(const std::string& remoteFilePath, const std::string& localFilePath,
                              bool overwrite)
{
    if (m_method != 0 || remoteFilePath.empty() || localFilePath.empty())
        return false;
    if (RefuseUnsafe(8, "CFtpClient.DownloadFile", {&remoteFilePath}))
        return false;
    // Only the remote path is checked for unsafe characters.
    m_remotePath = remoteFilePath;
    m_localPath = localFilePath;
    m_overwrite = overwrite;
    // Progress and the data-side flags restart for each download.
    m_bytesReceived = 0;
    m_data.SetClosed(false);
    m_finalReplyOk = false;
    return StartMethod(8, "TYPE", m_transferMode == 0 ? "A" : "I");
}

void FtpClient::UploadFile(const std::string& localFile, const std::string& remoteFile,
                            std::int64_t startPosition)
{
    if (m_method != 0 || localFile.empty() || remoteFile.empty())
        return;
    if (RefuseUnsafe(9, "CFtpClient.UploadFile", {&remoteFile}))
        return;
    m_remotePath = remoteFile;
    m_localPath = localFile;
    // Stores where in the local file the upload starts.
    m_uploadStart = startPosition;
    m_uploadSending = false;
    m_storSent = false;
    StartMethod(9, "TYPE", m_transferMode == 0 ? "A" : "I");
}

void FtpClient::EnumFiles()
{
    if (m_method != 0)
        return;
    m_listingText.clear();
    m_data.SetClosed(false);
    m_finalReplyOk = false;
    // A listing always asks for TYPE A, whatever the transfer mode.
    StartMethod(10, "TYPE", "A");
}

void FtpClient::QuitSession()
{
    if (m_method == 0)
        StartMethod(11, "QUIT", "");
}

void FtpClient::CancelAsyncMethod()
{
    // With no method running nothing is raised.
    EndRunningMethod(AsyncResultCancelled);
}

void FtpClient::TimeOutTick()
{
    // A tick while idle is ignored.
    if (m_method == 0)
        return;
    // Nothing is sent to the server. A session whose server owes the answer
    // to a command is out of step: that answer, should it come at all, would
    // stand before every later one, and FTP has no way back but a new
    // connection. So the connection is closed, and the next method fails at
    // once instead of waiting out a timeout of its own.
    if (m_repliesOwed == 0) {
        // No answer is owed, so the connection is kept and the method simply ends with a timeout.
        EndRunningMethod(AsyncResultTimeout);
        return;
    }
    // Saved because closing the connection sets the method back to 0.
    const int method = m_method;
    CloseControlConnection();
    RaiseCompletion(method, AsyncResultTimeout);
}

void FtpClient::EndRunningMethod(int status)
{
    // Saved before EndAsyncMethod sets it to 0; transfers also close the data socket and drop
    // their state, and a listing drops its partial text.
    const int method = m_method;
    EndAsyncMethod();
    if (method == 8 || method == 9) {
        m_data.Close();
        ResetTransfer();
    } else if (method == 10) {
        m_listingText.clear();
        m_data.Close();
    }
    if (method != 0)
        RaiseCompletion(method, status);
}

void FtpClient::CloseControlConnection()
{
    const int method = m_method;
    EndAsyncMethod();
    // Methods 8 to 10 are the ones that use the data socket.
    if (method >= 8 && method <= 10) {
        m_data.Close();
        ResetTransfer();
        m_listingText.clear();
    }
    // An already closed socket is not closed again.
    if (m_control.State() != Socket::SocketStateClosed)
        m_control.CloseSocket();
    // A closed connection owes nothing, so the next session starts its count from zero.
    ResetReplies();
}

void FtpClient::ResetReplies()
{
    m_replies.Clear();
    m_repliesOwed = 0;
}

std::string FtpClient::FtpServerMessage()
{
    std::string message;
    // Swapped out, so each server message is returned once and the store is left empty.
    message.swap(m_serverMessage);
    return message;
}

void FtpClient::SetSendBufferLength(std::int16_t value)
{
    // A value outside 512 to 8192 is ignored, and the old length stays.
    if (value >= 512 && value <= 8192)
        m_sendBufferLength = value;
}

void FtpClient::SetRemotePort(std::int32_t value)
{
    // A port outside 1 to 65535 is ignored.
    if (value >= 1 && value <= 65535)
        m_remotePort = value;
}

// ---- control connection ----

void FtpClient::ControlOnConnect()
{
    // Connecting restarts the running method's timeout.
    if (m_method != 0)
        m_timeOut.Reset();
    SetState(FtpStateConnected);
}

void FtpClient::ControlOnClose()
{
    try {
        const int method = m_method;
        if (method != 0)
            EndAsyncMethod();
        if (method >= 8 && method <= 10) {
            m_data.Close();
            ResetTransfer();
            m_listingText.clear();
        }
        ResetReplies();
        // Closed is set before the completion is raised, so its handler already sees a closed
        // client.
        SetState(FtpStateClosed);
        // Without the server's final word no method is known to have done its
        // work (a transfer may be cut short): each ends with an error.
        if (method != 0) {
            // Transfers and listings report 426 and other methods 421, with the code added to
            // 16000; for example, a cut download sets error 16426.
            const int code = method >= 8 && method <= 10 ? 426 : 421;
            m_lastError.Set(16000 + code, ftp::ReplyText(code), "CFtpClient.m_objControlSocket_OnClose");
            RaiseCompletion(method, AsyncResultError);
        }
    } catch (...) {
    }
}

void FtpClient::ControlOnError(int number, const std::string& description)
{
    const int method = m_method;
    // The connection is closed before the error is stored, and for a running method the failure is
    // raised last.
    CloseControlConnection();
    m_lastError.Set(number, description, "CFtpClient.m_objControlSocket_OnError");
    if (method != 0)
        RaiseMethodFailed(method);
}

void FtpClient::SendFtpCommand(const std::string& verb, const std::string& argument)
{
    try {
        // Sending on anything but a connected socket throws.
        if (m_control.State() != Socket::SocketStateConnected)
            throw ModelError(ErrorNotConnected, "CFtpClient.SendFtpCommand", "The connection is not established.");
        // Checked again here, since StartMethod also sends arguments the public methods never
        // tested.
        if (ftp::HasUnsafe(argument))
            throw ModelError(ErrorUnsafeArgument, "CFtpClient.SendFtpCommand", kUnsafeText);
        // The state follows the verb; TYPE and other verbs take the running method's state, so
        // TYPE during method 8 gives Downloading, and anything else gives Idle.
        int state = FtpStateIdle;
        if (verb == "USER" || verb == "PASS")
            state = FtpStateAuthenticating;
        else if (verb == "CWD")
            state = FtpStateChangingDirectory;
        else if (verb == "DELE")
            state = FtpStateDeletingFile;
        else if (verb == "RMD")
            state = FtpStateRemovingDirectory;
        else if (verb == "MKD")
            state = FtpStateCreatingDirectory;
        else if (verb == "RNFR" || verb == "RNTO")
            state = FtpStateRenamingFile;
        else if (verb == "LIST" || verb == "PWD")
            state = FtpStateListing;
        else if (verb == "RETR")
            state = FtpStateDownloading;
        else if (verb == "STOR")
            state = FtpStateUploading;
        else if (verb == "QUIT")
            state = FtpStateQuitting;
        else if (m_method == 8)
            state = FtpStateDownloading;
        else if (m_method == 9)
            state = FtpStateUploading;
        else if (m_method == 10)
            state = FtpStateListing;
        SetState(state);
        m_lastVerb = verb;
        // A verb without an argument is sent with no trailing space.
        m_control.SendData(argument.empty() ? verb + "\r\n" : verb + " " + argument + "\r\n");
        // One more answer is owed for each command sent; TimeOutTick reads this count.
        ++m_repliesOwed;
        emit SessionProtocolMessage(verb + " " + (verb == "PASS" ? std::string(kPasswordMask) : argument),
                                    FtpMessageCommand);
    } catch (const ModelError& e) {
        // Rethrown with the same number and source, and a prefix added to the description.
        throw ModelError(e.Number(), e.Source(), "CFtpClient.SendFtpCommand failed: " + e.Description());
    }
}

}  // namespace corvale
