#include "transport/FtpClient.h"

#include "platform/ModelError.h"
#include "platform/TextUtil.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>
#include <fcntl.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvale {
namespace {

constexpr const char* kRefusedSource = "VorEzozerU.CFtpClient";
constexpr const char* kUnsafeText = "The command argument holds a line break or a NUL character.";
constexpr const char* kPasswordMask = "********";
// Bytes handed to the data connection per send notification, in whole
// chunks of the send buffer length: an upload does not take one turn of the
// event loop per chunk, and the batch is read from the file at once.
constexpr std::int64_t kUploadBatch = 256 * 1024;
constexpr const char* kReplyTooLongText = "The server's reply is too long.";
constexpr const char* kBadReplyCodeText = "The server's reply has no valid reply code.";
constexpr const char* kTransferTooLargeText = "The server sent more than the largest configuration file.";
// How long an upload whose data connection broke waits for the server's
// reply, which says why better than the broken connection does.
constexpr int kUploadReplyGraceMs = 2000;
constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

std::string ReplyText(int code)
{
    switch (code) {
    case 120: return "Service ready in nnn minutes.";
    case 332: return "Need account for login.";
    case 350: return "Requested file action pending further information.";
    case 421: return "Service not available, closing control connection.";
    case 425: return "Can 't open data connection.";
    case 426: return "Connection closed; transfer aborted.";
    case 450: return "Requested file action not taken.";
    case 451: return "Requested action aborted: local error in processing.";
    case 452: return "Requested action not taken.";
    case 500: return "Syntax error, command unrecognized.";
    case 501: return "Syntax error in parameters or arguments.";
    case 502: return "Command not implemented.";
    case 503: return "Bad sequence of commands.";
    case 504: return "Command not implemented for that parameter.";
    case 530: return "Not logged in.";
    case 532: return "Need account for storing files.";
    case 550: return "Requested action not taken.";
    case 551: return "Requested action aborted: page type unknown.";
    case 552: return "Requested file action aborted.";
    case 553: return "Requested action not taken.";
    default: return "";
    }
}

// A line break or NUL in an argument would end the command early and let the
// rest be read as a command of its own.
bool HasUnsafe(const std::string& argument)
{
    return argument.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

ModelError FileError(int error, bool creating)
{
    switch (error) {
    case ENOENT: return creating ? ModelError(76, "", "Path not found") : ModelError(53, "", "File not found");
    case ENOTDIR: return ModelError(76, "", "Path not found");
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ModelError(75, "", "Path/File access error");
    case ENOSPC:
    case EDQUOT: return ModelError(61, "", "Disk full");
    default: return ModelError(57, "", "Device I/O error");
    }
}

std::string PeerOf(int handle)
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (::getpeername(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
    return text;
}

// 1-based substring, as the listing columns are counted.
std::string Mid(const std::string& text, long start, long length = -1)
{
    if (start < 1)
        start = 1;
    if (static_cast<std::size_t>(start) > text.size() || length == 0)
        return {};
    const std::size_t from = static_cast<std::size_t>(start - 1);
    return length < 0 ? text.substr(from) : text.substr(from, static_cast<std::size_t>(length));
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    std::size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos) {
        text.replace(pos, what.size(), with);
        pos += with.size();
    }
    return text;
}

std::string RightTrim(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A whole number written in digits that fits 64 bits: file sizes above
// 2 GiB are ordinary.
bool ParseSize(std::string_view text, std::int64_t& value)
{
    if (text.empty())
        return false;
    value = 0;
    for (char c : text) {
        if (!IsAsciiDigit(c))
            return false;
        const int digit = c - '0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

// A whole number of 0 to 2147483647 written in digits.
bool ParseNumber(const std::string& text, int& value)
{
    std::int64_t wide = 0;
    if (!ParseSize(text, wide) || wide > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<int>(wide);
    return true;
}

// The byte count a preliminary reply announces, as in
// "150 Opening BINARY mode data connection for x (1048576 bytes)"; -1 without.
std::int64_t AnnouncedSize(const std::string& reply)
{
    static const QRegularExpression pattern(QStringLiteral("\\((\\d+) bytes\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromLatin1(reply.data(), static_cast<qsizetype>(reply.size())));
    std::int64_t size = -1;
    if (!match.hasMatch() || !ParseSize(match.captured(1).toStdString(), size))
        return -1;
    return size;
}

QDateTime ZeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Month-day-year with a two- or four-digit year and a time, 12-hour with AM
// or PM, or 24-hour. Two-digit years below 30 are 20xx.
bool ParseDosDate(const std::string& text, QDateTime& result)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})[-/](\\d{1,2})[-/](\\d{2}|\\d{4}) +(\\d{1,2}):(\\d{2}) *([AaPp][Mm])?$"));
    const auto match = pattern.match(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    if (!match.hasMatch())
        return false;
    int year = match.captured(3).toInt();
    if (match.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    int hour = match.captured(4).toInt();
    const int minute = match.captured(5).toInt();
    const QString half = match.captured(6).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return false;
        hour = (hour % 12) + (half == QLatin1String("PM") ? 12 : 0);
    }
    const QDate date(year, match.captured(1).toInt(), match.captured(2).toInt());
    const QTime time(hour, minute);
    if (!date.isValid() || !time.isValid())
        return false;
    result = QDateTime(date, time);
    return true;
}

// A DOS listing line read by the shape of its fields, not by columns, since
// servers align them differently: date, time (with AM or PM or without),
// "<DIR>" or a size, then the name to the end of the line, blanks kept.
bool ParseDosLine(const std::string& line, FtpFile& entry)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^ *(\\d{1,2}[-/]\\d{1,2}[-/]\\d{2,4}) +(\\d{1,2}:\\d{2}(?: *[AaPp][Mm])?) +(<DIR>|\\d+) +(.+)$"));
    const QString text = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    QDateTime written;
    if (!ParseDosDate((match.captured(1) + u' ' + match.captured(2)).toStdString(), written))
        return false;
    entry.SetLastWriteTime(written);
    if (match.captured(3) == QLatin1String("<DIR>")) {
        entry.SetIsDirectory(true);
    } else {
        std::int64_t size = 0;
        if (!ParseSize(match.captured(3).toStdString(), size))
            return false;
        entry.SetFileSize(size);
    }
    // The name as it stands in the line, bytes unchanged.
    entry.SetFileName(line.substr(static_cast<std::size_t>(match.capturedStart(4))));
    return true;
}

}  // namespace

FtpClient::FtpClient(QObject* parent) : QObject(parent)
{
    m_timeOut.SetTimeOutValue(60);
    connect(&m_control, &Socket::OnClose, this, [this] { ControlOnClose(); });
    connect(&m_control, &Socket::OnConnect, this, [this] { ControlOnConnect(); });
    connect(&m_control, &Socket::OnDataArrival, this, [this](int) { ControlOnDataArrival(); });
    connect(&m_control, &Socket::OnError, this,
            [this](int number, const std::string& description, int, const std::string&, const std::string&, int,
                   bool) { ControlOnError(number, description); });
    connect(&m_data, &Socket::OnClose, this, [this] { DataOnClose(); });
    connect(&m_data, &Socket::OnConnect, this, [this] { DataOnConnect(); });
    connect(&m_data, &Socket::OnConnectionRequest, this, [this](int id) { DataOnConnectionRequest(id); });
    connect(&m_data, &Socket::OnDataArrival, this, [this](int total) { DataOnDataArrival(total); });
    connect(&m_data, &Socket::OnError, this,
            [this](int number, const std::string& description, int, const std::string& source, const std::string&,
                   int, bool) { DataOnError(number, description, source); });
    connect(&m_data, &Socket::OnSendComplete, this, [this] { DataOnSendComplete(); });
    connect(&m_timeOut, &Timeout::TimeOut, this, [this] { TimeOutTick(); });
    m_uploadReplyGrace.setSingleShot(true);
    connect(&m_uploadReplyGrace, &QTimer::timeout, this, [this] { UploadReplyGraceOver(); });
}

FtpClient::~FtpClient()
{
    m_timeOut.StopTimer();
    if (m_file >= 0)
        ::close(m_file);
}

// ---- session and methods ----

void FtpClient::SetState(int state)
{
    m_state = state;
    emit OnStateChange(state);
}

void FtpClient::BeginAsyncMethod(int method)
{
    m_lastError.Clear();
    m_method = method;
    m_timeOut.StartTimer();
}

void FtpClient::EndAsyncMethod()
{
    m_timeOut.StopTimer();
    m_method = 0;
    SetState(FtpStateIdle);
}

void FtpClient::EndWithoutEvent()
{
    EndAsyncMethod();
    m_lastError.Clear();
}

void FtpClient::RaiseMethodFailed(int method)
{
    RaiseCompletion(method, AsyncResultError);
}

void FtpClient::RaiseCompletion(int method, int status)
{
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
    BeginAsyncMethod(method);
    try {
        SendFtpCommand(verb, argument);
    } catch (const ModelError&) {
        // Nothing got under way: no event, and no error to read.
        if (method >= 8 && method <= 9)
            ResetTransfer();
        EndWithoutEvent();
        return false;
    }
    return true;
}

bool FtpClient::RefuseUnsafe(int method, const char* source, std::initializer_list<const std::string*> arguments)
{
    for (const std::string* argument : arguments) {
        if (!HasUnsafe(*argument))
            continue;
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
    if (m_server.empty() || m_method != 0)
        return;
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
        EndWithoutEvent();
    }
}

bool FtpClient::SetCurrentDirectory(const std::string& directoryPath)
{
    if (m_method != 0 || directoryPath.empty())
        return true;
    if (RefuseUnsafe(3, "CFtpClient.SetCurrentDirectory", {&directoryPath}))
        return false;
    return StartMethod(3, "CWD", directoryPath);
}

void FtpClient::GetCurrentDirectory()
{
    if (m_method == 0)
        StartMethod(2, "PWD", "");
}

bool FtpClient::StartPathMethod(int method, const char* source, const char* verb, const std::string& path)
{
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
    m_remotePath = remoteFilePath;
    m_localPath = localFilePath;
    m_overwrite = overwrite;
    m_bytesReceived = 0;
    m_dataClosed = false;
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
    m_dataClosed = false;
    m_finalReplyOk = false;
    StartMethod(10, "TYPE", "A");
}

void FtpClient::QuitSession()
{
    if (m_method == 0)
        StartMethod(11, "QUIT", "");
}

void FtpClient::CancelAsyncMethod()
{
    EndRunningMethod(AsyncResultCancelled);
}

void FtpClient::TimeOutTick()
{
    // Nothing is sent to the server; the control connection stays open.
    if (m_method != 0)
        EndRunningMethod(AsyncResultTimeout);
}

void FtpClient::EndRunningMethod(int status)
{
    const int method = m_method;
    EndAsyncMethod();
    if (method == 8 || method == 9) {
        CloseDataConnection();
        ResetTransfer();
    } else if (method == 10) {
        m_listingText.clear();
        CloseDataConnection();
    }
    if (method != 0)
        RaiseCompletion(method, status);
}

void FtpClient::CloseControlConnection()
{
    const int method = m_method;
    EndAsyncMethod();
    if (method >= 8 && method <= 10) {
        CloseDataConnection();
        ResetTransfer();
        m_listingText.clear();
    }
    if (m_control.State() != Socket::SocketStateClosed)
        m_control.CloseSocket();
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
    message.swap(m_serverMessage);
    return message;
}

void FtpClient::SetSendBufferLength(std::int16_t value)
{
    if (value >= 512 && value <= 8192)
        m_sendBufferLength = value;
}

void FtpClient::SetRemotePort(std::int32_t value)
{
    if (value >= 1 && value <= 65535)
        m_remotePort = value;
}

// ---- control connection ----

void FtpClient::ControlOnConnect()
{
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
            CloseDataConnection();
            ResetTransfer();
            m_listingText.clear();
        }
        ResetReplies();
        SetState(FtpStateClosed);
        // Without the server's final word no method is known to have done its
        // work (a transfer may be cut short): each ends with an error.
        if (method != 0) {
            const int code = method >= 8 && method <= 10 ? 426 : 421;
            m_lastError.Set(16000 + code, ReplyText(code), "CFtpClient.m_objControlSocket_OnClose");
            RaiseCompletion(method, AsyncResultError);
        }
    } catch (...) {
    }
}

void FtpClient::ControlOnError(int number, const std::string& description)
{
    const int method = m_method;
    CloseControlConnection();
    m_lastError.Set(number, description, "CFtpClient.m_objControlSocket_OnError");
    if (method != 0)
        RaiseMethodFailed(method);
}

void FtpClient::SendFtpCommand(const std::string& verb, const std::string& argument)
{
    try {
        if (m_control.State() != Socket::SocketStateConnected)
            throw ModelError(ErrorNotConnected, "CFtpClient.SendFtpCommand", "The connection is not established.");
        if (HasUnsafe(argument))
            throw ModelError(ErrorUnsafeArgument, "CFtpClient.SendFtpCommand", kUnsafeText);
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
        m_control.SendData(argument.empty() ? verb + "\r\n" : verb + " " + argument + "\r\n");
        ++m_repliesOwed;
        emit SessionProtocolMessage(verb + " " + (verb == "PASS" ? std::string(kPasswordMask) : argument),
                                    FtpMessageCommand);
    } catch (const ModelError& e) {
        throw ModelError(e.Number(), e.Source(), "CFtpClient.SendFtpCommand failed: " + e.Description());
    }
}

void FtpClient::RaiseFtpError(int code)
{
    const int method = m_method;
    EndAsyncMethod();
    m_lastError.Set(16000 + code, ReplyText(code), kRefusedSource);
    RaiseMethodFailed(method);
}

void FtpClient::FailAndClose(int code)
{
    RaiseFtpError(code);
    CloseControlConnection();
}

bool FtpClient::ParsePwdReply(const std::string& reply)
{
    m_currentDirectory.clear();
    if (reply.size() < 7)
        return false;
    const std::size_t open = reply.find('"');
    if (open == std::string::npos)
        return false;
    const std::size_t close = reply.find('"', open + 1);
    if (close == std::string::npos)
        return false;
    m_currentDirectory = reply.substr(open + 1, close - open - 1);
    for (char& c : m_currentDirectory) {
        if (c == '\\')
            c = '/';
    }
    return true;
}

void FtpClient::ControlOnDataArrival()
{
    std::vector<FtpReplyReader::Reply> replies;
    try {
        const std::string text = m_control.TakeAll();
        // What still comes after this client closed the session answers
        // nothing it will act on.
        if (m_control.State() != Socket::SocketStateConnected)
            return;
        m_lastServerResponse = text;
        if (!m_replies.Add(text, replies)) {
            // Nothing after an endless reply, or after one that is no FTP
            // reply, can be matched to a command.
            const int method = m_method;
            CloseControlConnection();
            if (m_replies.LastFailure() == FtpReplyReader::Failure::BadCode)
                m_lastError.Set(ErrorBadReplyCode, kBadReplyCodeText, "CFtpClient.m_objControlSocket_OnDataArrival");
            else
                m_lastError.Set(ErrorReplyTooLong, kReplyTooLongText, "CFtpClient.m_objControlSocket_OnDataArrival");
            RaiseMethodFailed(method);
            return;
        }
        for (const auto& reply : replies) {
            if (m_control.State() != Socket::SocketStateConnected)
                break;
            HandleReply(reply);
        }
    } catch (const ModelError& e) {
        const int method = m_method;
        ResetTransfer();
        CloseDataConnection();
        EndAsyncMethod();
        m_lastError.Set(static_cast<std::int32_t>(e.Number()), e.Description(),
                        "CFtpClient.m_objControlSocket_OnDataArrival");
        RaiseMethodFailed(method);
    }
}

void FtpClient::HandleReply(const FtpReplyReader::Reply& reply)
{
    // The timeout measures whole replies: a reply that trickles in forever
    // does not keep a method alive.
    if (m_method != 0)
        m_timeOut.Reset();
    if (reply.message.size() >= 3)
        m_serverMessage = reply.message.substr(0, reply.message.size() - 2);
    std::string shown = reply.text;
    if (shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "\r\n") == 0)
        shown.resize(shown.size() - 2);
    emit SessionProtocolMessage(shown, reply.code < 400 ? FtpMessageReply : FtpMessageErrorReply);
    // A preliminary reply (1xx) leaves its command's answer still owed.
    const bool answersLastCommand = m_repliesOwed == 1;
    if (reply.code >= 200 && m_repliesOwed > 0)
        --m_repliesOwed;
    if (!answersLastCommand) {
        // A late answer to a command whose method ended early, or one nobody
        // asked for; only a server closing the session matters then.
        if (reply.code != 421)
            return;
        m_repliesOwed = 0;
    }
    ReplyMachine(reply.code, reply.text);
}

void FtpClient::LoggedIn()
{
    SetState(FtpStateLoggedIn);
    SendFtpCommand("PWD", "");
}

void FtpClient::ReplyMachine(int code, const std::string& text)
{
    const std::string& verb = m_lastVerb;
    switch (m_method) {
    case 0:
        if (code == 421)
            CloseControlConnection();
        return;
    case 1:
        if (verb.empty()) {
            if (code == 220)
                SendFtpCommand("USER", m_userName);
            else
                FailAndClose(code);
        } else if (verb == "USER") {
            if (code == 230)
                LoggedIn();
            else if (code == 331)
                SendFtpCommand("PASS", m_password);
            else
                FailAndClose(code);
        } else if (verb == "PASS") {
            if (code == 202 || code == 230)
                LoggedIn();
            else
                FailAndClose(code);
        } else if (verb == "PWD") {
            if (code != 257) {
                FailAndClose(code);
            } else if (ParsePwdReply(text)) {
                EndAsyncMethod();
                emit OnConnect(AsyncResultSuccess);
            } else {
                m_lastError.Set(ErrorNoDirectoryPath,
                                "Cannot retrieve the current directory path. Unexpected server response.", "");
                CloseControlConnection();
                emit OnConnect(AsyncResultError);
            }
        }
        return;
    case 2:
        if (code != 257) {
            RaiseFtpError(code);
            return;
        }
        EndAsyncMethod();
        if (ParsePwdReply(text)) {
            emit OnGetCurrentDirectory(AsyncResultSuccess);
        } else {
            m_lastError.Set(ErrorNoDirectoryPath,
                            "Cannot retrieve the current directory path. Unexpected server response.", "");
            emit OnGetCurrentDirectory(AsyncResultError);
        }
        return;
    case 3:
    case 4:
    case 5:
    case 7: {
        const int expected = m_method == 4 ? 257 : 250;
        const int method = m_method;
        if (code != expected) {
            RaiseFtpError(code);
            return;
        }
        EndAsyncMethod();
        RaiseCompletion(method, AsyncResultSuccess);
        return;
    }
    case 6:
        if (verb == "RNFR") {
            if (code == 350)
                SendFtpCommand("RNTO", m_renameTo);
            else
                RaiseFtpError(code);
        } else if (verb == "RNTO") {
            if (code == 250) {
                EndAsyncMethod();
                emit OnRenameFile(AsyncResultSuccess);
            } else {
                RaiseFtpError(code);
            }
        }
        return;
    case 8:
    case 9:
    case 10:
        TransferReply(code, text);
        return;
    case 11:
        if (verb != "QUIT")
            return;
        if (code == 221) {
            EndAsyncMethod();
            m_control.CloseSocket();
            emit OnQuitSession(AsyncResultSuccess);
        } else {
            RaiseFtpError(code);
        }
        return;
    default:
        return;
    }
}

// ---- data connection ----

void FtpClient::TransferReply(int code, const std::string& text)
{
    const std::string& verb = m_lastVerb;
    const int method = m_method;
    if (verb == "TYPE") {
        if (code != 200)
            FailTransfer(code);
        else if (method == 9 && m_uploadStart > 0)
            SendFtpCommand("REST", std::to_string(m_uploadStart));
        else
            OpenDataConnection();
    } else if (verb == "REST") {
        if (code != 350)
            FailTransfer(code);
        else if (method == 8)
            SendFtpCommand("RETR", m_remotePath);
        else if (method == 9)
            OpenDataConnection();
    } else if (verb == "PORT") {
        if (code != 200) {
            FailTransfer(code);
        } else if (method == 8) {
            if (!PrepareDownloadFile())
                SendFtpCommand("RETR", m_remotePath);
        } else if (method == 9) {
            OpenUploadFile();
            SendFtpCommand("STOR", m_remotePath);
            m_storSent = true;
        } else {
            SendFtpCommand("LIST", "");
        }
    } else if (verb == "PASV") {
        if (code != 227)
            FailTransfer(code);
        else
            ConnectPassiveDataSocket(text);
    } else if (verb == "RETR" && method == 8) {
        if (code == 110 || code == 125 || code == 150) {
            if (code != 110)
                m_announcedSize = AnnouncedSize(text);
            return;
        }
        if (code == 226 || code == 250) {
            m_finalReplyOk = true;
            FinishDownloadWhenComplete();
            return;
        }
        FailTransfer(code);
    } else if (verb == "STOR" && method == 9) {
        if (code == 110 || code == 125 || code == 150) {
            // Sending starts once, on a data connection that is up; a repeated
            // preliminary reply must not start it again.
            if (!m_uploadSending && m_data.State() == Socket::SocketStateConnected) {
                m_uploadSending = true;
                m_bytesSent = m_uploadStart;
                SendNextUploadChunk();
            }
        } else if (code == 226 || code == 250) {
            // A data connection that broke did not carry the whole file,
            // whatever the server says.
            const std::optional<ModelError> broken = m_uploadBroken;
            ResetTransfer();
            CloseDataConnection();
            EndAsyncMethod();
            if (broken)
                m_lastError.Set(static_cast<std::int32_t>(broken->Number()), broken->Description(), broken->Source());
            emit OnUploadFile(broken ? AsyncResultError : AsyncResultSuccess);
        } else {
            FailTransfer(code);
        }
    } else if (verb == "LIST" && method == 10) {
        // Like a download, a listing is complete only with its data
        // connection closed and its final reply read; the reply may come
        // after the close, and must not be left for the next command.
        if (code == 226 || code == 250) {
            m_finalReplyOk = true;
            FinishListingWhenComplete();
        } else if (code != 125 && code != 150) {
            FailTransfer(code);
        }
    }
}

void FtpClient::FailTransfer(int code)
{
    CloseDataConnection();
    ResetTransfer();
    m_listingText.clear();
    RaiseFtpError(code);
}

void FtpClient::FinishDownloadWhenComplete()
{
    if (!m_dataClosed || !m_finalReplyOk)
        return;
    // Fewer bytes than the server announced is a transfer cut short, whatever
    // the final reply says. In ASCII mode the line ends on the wire may
    // differ from the file the size was taken from, so only image mode counts.
    const char* source = "CFtpClient.m_objDataSocket_OnClose";
    bool failed = true;
    if (m_transferMode != 0 && m_announcedSize >= 0 && m_bytesReceived < m_announcedSize) {
        m_lastError.Set(16000 + 426, ReplyText(426), source);
    } else if (!CommitDownloadFile()) {
        const ModelError error = FileError(errno, true);
        m_lastError.Set(static_cast<std::int32_t>(error.Number()), error.Description(), source);
    } else {
        failed = false;
    }
    EndAsyncMethod();
    ResetTransfer();
    emit OnDownloadFile(failed ? AsyncResultError : AsyncResultSuccess);
}

bool FtpClient::CommitDownloadFile()
{
    if (m_file >= 0) {
        const bool closed = ::close(m_file) == 0;
        m_file = -1;
        if (!closed)
            return false;
    }
    if (!m_download.IsOpen())
        return true;
    return m_download.Commit();
}

void FtpClient::FinishListingWhenComplete()
{
    if (!m_dataClosed || !m_finalReplyOk)
        return;
    EndAsyncMethod();
    m_files.reset();
    m_listing = m_listingText;
    m_files = ParseDirectoryListing(m_listing);
    m_listingText.clear();
    if (!m_files) {
        m_lastError.Set(ErrorListingFormat, "Unknown listing format.", "CFtpClient.m_objDataSocket_OnClose");
        emit OnEnumFiles(AsyncResultError);
    } else {
        emit OnEnumFiles(AsyncResultSuccess);
    }
}

void FtpClient::OpenDataConnection()
{
    if (m_passive)
        SendFtpCommand("PASV", "");
    else
        OpenActiveDataPort();
}

void FtpClient::HardCloseData()
{
    // A connection in use needs two steps: its sending side, then the handle.
    for (int step = 0; step < 2 && m_data.SocketHandle() != -1; ++step)
        m_data.CloseSocket();
}

void FtpClient::CloseDataConnection()
{
    if (m_data.SocketHandle() != -1)
        ::shutdown(m_data.SocketHandle(), SHUT_RDWR);
    // Closed outright: a connection this client dropped raises nothing later
    // that a newer transfer could take for its own.
    HardCloseData();
}

int FtpClient::NextActiveDataPort()
{
    if (m_activePort == 0) {
        std::mt19937 generator(static_cast<std::uint32_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count()));
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        m_activePort = std::lrint(unit(generator) * 20001.0f + 20000.0f);
    } else {
        ++m_activePort;
    }
    // The counter runs on; the port it names stays within 20000 to 65535.
    if (m_activePort > 65535)
        return static_cast<int>(20000 + (m_activePort - 20000) % 45536);
    return static_cast<int>(m_activePort);
}

void FtpClient::OpenActiveDataPort()
{
    SetState(FtpStateOpeningDataConnection);
    // Only the address the server already talks to is offered, never every
    // interface of this machine.
    const std::string localIP = m_control.LocalIP();
    if (localIP.empty())
        throw ModelError(16000 + 425, "CFtpClient.OpenActiveDataPort", ReplyText(425));
    bool listening = false;
    std::optional<ModelError> failure;
    int port = 0;
    for (int attempt = 0; attempt < MaxActivePortAttempts && !listening; ++attempt) {
        port = NextActiveDataPort();
        HardCloseData();
        m_data.SetLocalPort(port);
        try {
            m_data.Bind(port, localIP);
            m_data.Listen();
            listening = m_data.State() == Socket::SocketStateListening;
        } catch (const ModelError& e) {
            failure = e;
        }
    }
    if (!listening) {
        HardCloseData();
        if (failure)
            throw ModelError(failure->Number(), "CFtpClient.OpenActiveDataPort", failure->Description());
        throw ModelError(16000 + 425, "CFtpClient.OpenActiveDataPort", ReplyText(425));
    }
    m_dataClosed = false;
    const std::string argument = ReplaceAll(localIP, ".", ",") + "," + std::to_string(port / 256) + "," +
                                 std::to_string(port % 256);
    try {
        SendFtpCommand("PORT", argument);
    } catch (const ModelError&) {
    }
}

void FtpClient::ConnectPassiveDataSocket(const std::string& reply)
{
    SetState(FtpStateOpeningDataConnection);
    try {
        const std::size_t open = reply.find('(');
        const std::size_t close = reply.find(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            return;
        const std::string inside = reply.substr(open + 1, close - open - 1);
        int fields[6] = {};
        std::size_t start = 0;
        for (int i = 0; i < 6; ++i) {
            const std::size_t comma = inside.find(',', start);
            if (!ParseNumber(Trim(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start)),
                             fields[i]))
                return;
            if (comma == std::string::npos && i < 5)
                return;
            start = comma + 1;
        }
        const int port = fields[4] * 256 + fields[5];
        // The address in the reply is not followed: the data connection goes
        // to the server the control connection reached.
        const std::string host = m_control.PeerAddress();
        if (host.empty() || port < 1 || port > 65535)
            return;
        HardCloseData();
        m_data.SetLocalPort(0);
        m_dataClosed = false;
        m_data.Connect(host, port);
    } catch (const ModelError&) {
    }
}

bool FtpClient::PrepareDownloadFile()
{
    std::int64_t resume = 0;
    struct stat info {};
    if (!m_overwrite && ::stat(m_localPath.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        resume = info.st_size;
    // A local file that cannot be opened ends the download at once: an empty
    // remote file would otherwise be reported as fetched with nothing written.
    if (resume < 1) {
        // Anything but a resume goes through the atomic writer, which replaces
        // the local file only when the download is complete: a refused or
        // broken download leaves the local file as it was.
        if (!m_download.Open(m_localPath))
            throw FileError(errno, true);
        return false;
    }
    m_file = ::open(m_localPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (m_file < 0)
        throw FileError(errno, true);
    m_bytesReceived = resume;
    ::lseek(m_file, 0, SEEK_END);
    SendFtpCommand("REST", std::to_string(resume));
    return true;
}

void FtpClient::OpenUploadFile()
{
    m_bytesSent = m_uploadStart;
    m_file = ::open(m_localPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_file < 0)
        throw FileError(errno, false);
    struct stat info {};
    if (::fstat(m_file, &info) != 0)
        throw FileError(errno, false);
    m_uploadLength = info.st_size;
}

void FtpClient::SendNextUploadChunk()
{
    if (m_method != 9 || !m_uploadSending)
        return;
    if (m_bytesSent < m_uploadLength) {
        // The batch is read from the file in one call (a short read is
        // continued); the socket sends what it can at once and the rest when
        // it may, and the next batch follows its send completion.
        const std::int64_t chunks = std::max<std::int64_t>(1, kUploadBatch / m_sendBufferLength);
        const std::int64_t batch = std::min<std::int64_t>(chunks * m_sendBufferLength, m_uploadLength - m_bytesSent);
        std::string bytes(static_cast<std::size_t>(batch), '\0');
        std::int64_t filled = 0;
        while (filled < batch) {
            const ssize_t n = ::pread(m_file, bytes.data() + filled, static_cast<std::size_t>(batch - filled),
                                      m_bytesSent + filled);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw FileError(errno, false);
            }
            if (n == 0)
                throw ModelError(62, "", "Input past end of file");
            filled += n;
        }
        m_bytesSent += batch;
        try {
            m_data.SendData(SocketValue::ByteArray(std::move(bytes)));
        } catch (const ModelError& e) {
            if (!AwaitUploadReply(
                    ModelError(e.Number(), "CFtpClient.m_objDataSocket_OnSendComplete", e.Description())))
                throw;
        }
        return;
    }
    // All sent: the server's final reply ends the upload, and may still
    // refuse it.
    ::close(m_file);
    m_file = -1;
    m_uploadSending = false;
    m_data.CloseSocket();
}

void FtpClient::ResetTransfer()
{
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
    m_download.Abort();
    m_announcedSize = -1;
    m_remotePath.clear();
    m_localPath.clear();
    m_overwrite = false;
    m_bytesReceived = 0;
    m_bytesSent = 0;
    m_uploadStart = 0;
    m_uploadLength = 0;
    m_uploadSending = false;
    m_storSent = false;
    m_uploadBroken.reset();
    m_uploadReplyGrace.stop();
}

bool FtpClient::AwaitUploadReply(const ModelError& error)
{
    // A server that refuses an upload midway (a full disk, a quota) closes
    // the data connection and says why on the control connection; the
    // reply may come just after the reset. It is awaited briefly.
    if (m_method != 9 || !m_storSent || m_uploadBroken || m_control.State() != Socket::SocketStateConnected)
        return false;
    m_uploadBroken = error;
    m_uploadSending = false;
    CloseDataConnection();
    m_uploadReplyGrace.start(kUploadReplyGraceMs);
    return true;
}

void FtpClient::UploadReplyGraceOver()
{
    if (m_method != 9 || !m_uploadBroken)
        return;
    const ModelError error = *m_uploadBroken;
    ResetTransfer();
    EndAsyncMethod();
    m_lastError.Set(static_cast<std::int32_t>(error.Number()), error.Description(), error.Source());
    RaiseMethodFailed(9);
}

void FtpClient::DataHandlerFailed(const char* handler, const ModelError& error)
{
    const int method = m_method;
    ResetTransfer();
    CloseDataConnection();
    EndAsyncMethod();
    m_lastError.Set(static_cast<std::int32_t>(error.Number()), error.Description(), std::string("CFtpClient.") + handler);
    RaiseMethodFailed(method);
}

void FtpClient::DataOnConnect()
{
    try {
        switch (m_method) {
        case 8:
            if (!PrepareDownloadFile())
                SendFtpCommand("RETR", m_remotePath);
            break;
        case 9:
            OpenUploadFile();
            SendFtpCommand("STOR", m_remotePath);
            m_storSent = true;
            break;
        case 10: SendFtpCommand("LIST", ""); break;
        default: break;
        }
    } catch (const ModelError& e) {
        DataHandlerFailed("m_objDataSocket_OnConnect", e);
    }
}

void FtpClient::DataOnConnectionRequest(int requestID)
{
    if (requestID < 0)
        return;
    // One connection, and only from the server of the control connection:
    // anyone else who finds the port is turned away and the port stays open
    // for the server.
    const bool transfer = m_method >= 8 && m_method <= 10;
    const std::string peer = PeerOf(requestID);
    if (!transfer || m_data.State() != Socket::SocketStateListening || peer.empty() ||
        peer != m_control.PeerAddress()) {
        ::close(requestID);
        return;
    }
    try {
        HardCloseData();
        m_data.Accept(requestID);
        // A server may open the data connection as soon as it gets PORT; the
        // file then goes out once STOR has been sent.
        if (m_method == 9 && m_storSent) {
            m_uploadSending = true;
            m_bytesSent = m_uploadStart;
            SendNextUploadChunk();
        }
    } catch (const ModelError& e) {
        DataHandlerFailed("m_objDataSocket_OnConnectionRequest", e);
    }
}

void FtpClient::DataOnDataArrival(int bytesTotal)
{
    if (m_method != 0)
        m_timeOut.Reset();
    try {
        if (bytesTotal <= 0)
            return;
        const std::string bytes = m_data.TakeAll();
        // Only configurations are fetched: more than the largest one is a
        // broken or hostile server, which must not fill the disk or memory.
        const std::size_t held = m_method == 8 ? static_cast<std::size_t>(m_bytesReceived) : m_listingText.size();
        if ((m_method == 8 || m_method == 10) && bytes.size() > kMaxConfigFileBytes - std::min(held, kMaxConfigFileBytes)) {
            m_listingText.clear();
            throw ModelError(ErrorTransferTooLarge, "", kTransferTooLargeText);
        }
        if (m_method == 8) {
            if (m_download.IsOpen()) {
                if (!m_download.Write(bytes))
                    throw FileError(errno, false);
            } else {
                std::size_t written = 0;
                while (written < bytes.size()) {
                    const ssize_t n = ::write(m_file, bytes.data() + written, bytes.size() - written);
                    if (n < 0) {
                        if (errno == EINTR)
                            continue;
                        throw FileError(errno, false);
                    }
                    written += static_cast<std::size_t>(n);
                }
            }
            m_bytesReceived += static_cast<std::int64_t>(bytes.size());
            emit OnDataTransferProgress(m_bytesReceived);
        } else if (m_method == 10) {
            m_listingText += bytes;
            emit OnDataTransferProgress(static_cast<qint64>(m_listingText.size()));
        }
    } catch (const ModelError& e) {
        DataHandlerFailed("m_objDataSocket_OnDataArrival", e);
    }
}

void FtpClient::DataOnSendComplete()
{
    if (m_method != 9)
        return;
    m_timeOut.Reset();
    try {
        if (!m_uploadSending)
            return;
        emit OnDataTransferProgress(m_bytesSent);
        SendNextUploadChunk();
    } catch (const ModelError& e) {
        DataHandlerFailed("m_objDataSocket_OnSendComplete", e);
    }
}

void FtpClient::DataOnClose()
{
    if (m_method == 8) {
        m_dataClosed = true;
        FinishDownloadWhenComplete();
    } else if (m_method == 10) {
        m_dataClosed = true;
        FinishListingWhenComplete();
    }
}

void FtpClient::DataOnError(int number, const std::string& description, const std::string& source)
{
    if (AwaitUploadReply(ModelError(static_cast<std::uint32_t>(number), source, description)))
        return;
    const int method = m_method;
    EndAsyncMethod();
    m_lastError.Set(number, description, source);
    HardCloseData();
    if (method == 8 || method == 9) {
        ResetTransfer();
        RaiseCompletion(method, AsyncResultError);
    } else if (method == 10) {
        m_listingText.clear();
        emit OnEnumFiles(AsyncResultError);
    }
}

// ---- listings ----

int FtpClient::FindUnixDateColumn(const std::string& line)
{
    const std::string lower = ToLower(line);
    const long size = static_cast<long>(lower.size());
    auto at = [&](long position) { return position >= 1 && position <= size ? lower[position - 1] : '\0'; };
    for (const char* month : kMonths) {
        const std::size_t found = lower.find(std::string(" ") + month + " ");
        if (found == std::string::npos)
            continue;
        const long p = static_cast<long>(found) + 1;
        if (IsAsciiDigit(at(p - 1)) && IsAsciiDigit(at(p + 9)))
            return static_cast<int>(p + 1);
    }
    return 0;
}

QDateTime FtpClient::ParseUnixListingDate(const std::string& column)
{
    const std::string text = ReplaceAll(column, "  ", " ");
    int month = 0;
    const std::string name = ToLower(text.substr(0, 3));
    for (int i = 0; i < 12; ++i) {
        if (name == kMonths[i])
            month = i + 1;
    }
    const std::string dayText = RightTrim(Mid(text, 5, 2));
    std::string last = text.size() > 5 ? text.substr(text.size() - 5) : text;
    last.erase(0, last.find_first_not_of(' ') == std::string::npos ? last.size() : last.find_first_not_of(' '));
    int day = 0;
    int year = QDate::currentDate().year();
    QTime time(0, 0);
    if (!ParseNumber(dayText, day))
        return ZeroDate();
    const std::size_t colon = last.find(':');
    if (colon != std::string::npos) {
        int hour = 0;
        int minute = 0;
        if (!ParseNumber(last.substr(0, colon), hour) || !ParseNumber(last.substr(colon + 1), minute))
            return ZeroDate();
        time = QTime(hour, minute);
    } else if (!ParseNumber(last, year)) {
        return ZeroDate();
    }
    // Month and day roll over as a date built from its parts does.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    if (!date.isValid() || !time.isValid())
        return ZeroDate();
    return QDateTime(date, time);
}

std::unique_ptr<FtpFiles> FtpClient::ParseDirectoryListing(const std::string& listing)
{
    std::string rest = listing;
    if (ToLower(rest.substr(0, 5)) == "total") {
        const std::size_t lf = rest.find('\n');
        rest = lf == std::string::npos ? std::string() : rest.substr(lf + 1);
    }
    auto files = std::make_unique<FtpFiles>();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = rest.find('\n', start);
        std::string line = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.empty())
            break;
        const long month = FindUnixDateColumn(line);
        const long nameColumn = month + 13;
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (!line.empty()) {
            auto entry = std::make_shared<FtpFile>();
            if (month > 10) {
                entry->SetIsDirectory(line[0] == 'd');
                entry->SetLastWriteTime(ParseUnixListingDate(Mid(line, month, 12)));
                const std::size_t arrow =
                    line[0] == 'l' ? line.find(" -> ", static_cast<std::size_t>(nameColumn - 1)) : std::string::npos;
                if (arrow != std::string::npos) {
                    entry->SetFileName(Mid(line, nameColumn, static_cast<long>(arrow) + 1 - nameColumn));
                    entry->SetFilePath(line.substr(arrow + 4));
                } else {
                    entry->SetFileName(Mid(line, nameColumn));
                }
                const std::size_t blank = month - 2 >= 1 ? line.rfind(' ', static_cast<std::size_t>(month - 3))
                                                         : std::string::npos;
                const long sizeStart = blank == std::string::npos ? 1 : static_cast<long>(blank) + 2;
                std::int64_t size = 0;
                if (!ParseSize(Mid(line, sizeStart, month - 1 - sizeStart), size))
                    return nullptr;
                entry->SetFileSize(size);
                std::string head = line.substr(0, static_cast<std::size_t>(sizeStart - 1));
                for (int run = 15; run >= 2; --run)
                    head = ReplaceAll(head, std::string(static_cast<std::size_t>(run), ' '), " ");
                std::vector<std::string> fields;
                std::size_t from = 0;
                for (;;) {
                    const std::size_t blankAt = head.find(' ', from);
                    fields.push_back(head.substr(from, blankAt == std::string::npos ? std::string::npos : blankAt - from));
                    if (blankAt == std::string::npos)
                        break;
                    from = blankAt + 1;
                }
                entry->SetPermissions(fields[0]);
                entry->SetOwner(fields.size() >= 3 ? fields[2] : std::string());
                entry->SetGroup(fields.size() == 5 ? fields[3] : std::string());
            } else if (!ParseDosLine(line, *entry)) {
                return nullptr;
            }
            files->Add(entry, entry->FileName());
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return files;
}

}  // namespace corvale
