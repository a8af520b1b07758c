/*
 * Reads one regular file from its start, in blocks the caller sizes, never past the length taken
 * when it was opened. SetFile comes first; each Read delivers up to the bytes left, and the call
 * that finds none left closes the descriptor. Failures raise ModelError under one source: 53 for
 * no regular file, 62 for a file that ends early, otherwise the system error number.
 */
#include "model/BinaryFileStream.h"

#include "platform/ModelError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvale {

namespace {

constexpr const char* kErrorSource = "Corvale.File";

[[noreturn]] void RaiseErrno(int error)
{
    throw ModelError(static_cast<std::uint32_t>(error), kErrorSource, std::strerror(error));
}

[[noreturn]] void RaiseFileNotFound()
{
    throw ModelError(53, kErrorSource, "File not found");
}

}  // namespace

BinaryFileStream::~BinaryFileStream()
{
    Dispose();
}

void BinaryFileStream::SetFile(const std::string& path)
{
    Dispose();
    m_path = path;
    m_length = 0;
    m_delivered = 0;

    // Non-blocking so that a FIFO in the path cannot hang the caller; it is
    // turned away below as no regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Saved before close can change errno; a missing entry, a path through a non-directory or
        // an empty path all count as not found.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR || path.empty())
            RaiseFileNotFound();
        RaiseErrno(error);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        RaiseErrno(error);
    }
    // A directory, FIFO or device is refused as not found, after its descriptor is closed so it
    // does not leak.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        RaiseFileNotFound();
    }
    m_fd = fd;
    m_length = static_cast<std::int64_t>(info.st_size);
}

std::int32_t BinaryFileStream::Read(std::span<char> buffer, std::int32_t size)
{
    const std::int64_t remaining = m_length - m_delivered;
    if (remaining <= 0 || m_fd < 0) {
        Dispose();
        return 0;
    }
    // With size 4096, 100 bytes left and a 50-byte buffer this reads 50; a negative size reads
    // nothing.
    const std::int64_t wanted =
        std::min<std::int64_t>({static_cast<std::int64_t>(std::max(size, 0)), remaining,
                                static_cast<std::int64_t>(buffer.size())});
    std::int64_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(m_fd, buffer.data() + got, static_cast<std::size_t>(wanted - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            Dispose();
            RaiseErrno(error);
        }
        if (n == 0) {
            // The file shrank after it was opened.
            Dispose();
            throw ModelError(62, kErrorSource, "Input past end of file");
        }
        got += n;
    }
    m_delivered += got;
    return static_cast<std::int32_t>(got);
}

void BinaryFileStream::Dispose()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Resetting to -1 makes a second call, such as the destructor's after Read has closed the
        // file, do nothing.
        m_fd = -1;
    }
}

}  // namespace corvale
