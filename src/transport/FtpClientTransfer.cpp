// The FTP client's side of the data connection: opening it in active or
// passive mode, and the transfer loop of downloads, uploads and listings.
#include "transport/FtpClient.h"

#include "platform/ModelError.h"
#include "transport/FtpListing.h"
#include "transport/FtpSupport.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace corvale {
namespace {

// Bytes handed to the data connection per send notification, in whole
// chunks of the send buffer length: an upload does not take one turn of the
// event loop per chunk, and the batch is read from the file at once.
constexpr std::int64_t kUploadBatch = 256 * 1024;
constexpr const char* kTransferTooLargeText = "The server sent more than the largest configuration file.";
// How long an upload whose data connection broke waits for the server's
// reply, which says why better than the broken connection does.
constexpr int kUploadReplyGraceMs = 2000;

}  // namespace

void FtpClient::FinishDownloadWhenComplete()
{
    if (!m_data.Closed() || !m_finalReplyOk)
        return;
    // Fewer bytes than the server announced is a transfer cut short, whatever
    // the final reply says. In ASCII mode the line ends on the wire may
    // differ from the file the size was taken from, so only image mode counts.
    const char* source = "CFtpClient.m_objDataSocket_OnClose";
    bool failed = true;
    if (m_transferMode != 0 && m_announcedSize >= 0 && m_bytesReceived < m_announcedSize) {
        m_lastError.Set(16000 + 426, ftp::ReplyText(426), source);
    } else if (!CommitDownloadFile()) {
        const ModelError error = ftp::FileError(errno, true);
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
    if (!m_data.Closed() || !m_finalReplyOk)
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

void FtpClient::OpenActiveDataPort()
{
    SetState(FtpStateOpeningDataConnection);
    // Only the address the server already talks to is offered, never every
    // interface of this machine.
    const std::string argument = m_data.Listen(m_control.LocalIP());
    try {
        SendFtpCommand("PORT", argument);
    } catch (const ModelError&) {
    }
}

void FtpClient::ConnectPassiveDataSocket(const std::string& reply)
{
    SetState(FtpStateOpeningDataConnection);
    m_data.ConnectPassive(reply, m_control.PeerAddress());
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
            throw ftp::FileError(errno, true);
        return false;
    }
    m_file = ::open(m_localPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (m_file < 0)
        throw ftp::FileError(errno, true);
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
        throw ftp::FileError(errno, false);
    struct stat info {};
    if (::fstat(m_file, &info) != 0)
        throw ftp::FileError(errno, false);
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
                throw ftp::FileError(errno, false);
            }
            if (n == 0)
                throw ModelError(62, "", "Input past end of file");
            filled += n;
        }
        m_bytesSent += batch;
        try {
            m_data.Stream().SendData(SocketValue::ByteArray(std::move(bytes)));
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
    m_data.Stream().CloseSocket();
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
    m_data.Close();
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
    m_data.Close();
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
    // Only a transfer takes a connection, and only from the server of the
    // control connection.
    const bool transfer = m_method >= 8 && m_method <= 10;
    try {
        if (!m_data.Accept(requestID, transfer ? m_control.PeerAddress() : std::string()))
            return;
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
        const std::string bytes = m_data.Stream().TakeAll();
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
                    throw ftp::FileError(errno, false);
            } else {
                std::size_t written = 0;
                while (written < bytes.size()) {
                    const ssize_t n = ::write(m_file, bytes.data() + written, bytes.size() - written);
                    if (n < 0) {
                        if (errno == EINTR)
                            continue;
                        throw ftp::FileError(errno, false);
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
        m_data.SetClosed(true);
        FinishDownloadWhenComplete();
    } else if (m_method == 10) {
        m_data.SetClosed(true);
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
    m_data.CloseAtOnce();
    if (method == 8 || method == 9) {
        ResetTransfer();
        RaiseCompletion(method, AsyncResultError);
    } else if (method == 10) {
        m_listingText.clear();
        emit OnEnumFiles(AsyncResultError);
    }
}

}  // namespace corvale
