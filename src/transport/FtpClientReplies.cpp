// The FTP client's reply matching: what each reply means for the command in
// flight and for the method that sent it.
#include "transport/FtpClient.h"

#include "platform/ModelError.h"
#include "platform/TextUtil.h"
#include "transport/FtpSupport.h"

#include <optional>
#include <string_view>
#include <vector>

namespace corvale {
namespace {

constexpr const char* kRefusedSource = "VorEzozerU.CFtpClient";
constexpr const char* kReplyTooLongText = "The server's reply is too long.";
constexpr const char* kBadReplyCodeText = "The server's reply has no valid reply code.";

// The byte count a preliminary reply announces, as in
// "150 Opening BINARY mode data connection for x (1048576 bytes)"; -1 without.
// Read by hand, not by a pattern: compiling one on the first download would
// stand between the server's reply and the data.
std::int64_t AnnouncedSize(std::string_view reply)
{
    constexpr std::string_view tail = " bytes)";
    for (std::size_t open = reply.find('('); open != std::string_view::npos; open = reply.find('(', open + 1)) {
        std::size_t end = open + 1;
        while (end < reply.size() && IsAsciiDigit(reply[end]))
            ++end;
        if (end == open + 1 || !EqualsNoCase(reply.substr(end, tail.size()), tail))
            continue;
        std::int64_t size = -1;
        return ftp::ParseSize(reply.substr(open + 1, end - open - 1), size) ? size : -1;
    }
    return -1;
}

}  // namespace

void FtpClient::RaiseFtpError(int code)
{
    const int method = m_method;
    EndAsyncMethod();
    m_lastError.Set(16000 + code, ftp::ReplyText(code), kRefusedSource);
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
        m_data.Close();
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
            if (!m_uploadSending && m_data.Stream().State() == Socket::SocketStateConnected) {
                m_uploadSending = true;
                m_bytesSent = m_uploadStart;
                SendNextUploadChunk();
            }
        } else if (code == 226 || code == 250) {
            // A data connection that broke did not carry the whole file,
            // whatever the server says.
            const std::optional<ModelError> broken = m_uploadBroken;
            ResetTransfer();
            m_data.Close();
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
    m_data.Close();
    ResetTransfer();
    m_listingText.clear();
    RaiseFtpError(code);
}

}  // namespace corvale
