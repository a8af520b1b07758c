#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvale {

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the renames in the folder durable. A folder that cannot be flushed
// changes nothing that was done: the files are in place.
void SyncFolder(const std::string& path)
{
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// A file system without hard links answers so; any other failure of a link
// is one of the disk's, or the file's.
bool HasNoHardLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

// Keeps the file at `path` (mode `mode`) under the new name `kept` beside
// it, so that it can be put back by a rename: a hard link, which needs no
// room for the bytes, or where the file system has none, a copy flushed to
// disk. False, errno set and nothing left at `kept`, when it could not.
bool KeepPrevious(const std::string& path, const std::string& kept, mode_t mode)
{
    if (::link(path.c_str(), kept.c_str()) == 0)
        return true;
    if (!HasNoHardLinks(errno))
        return false;
    std::string bytes;
    if (const ReadOutcome outcome = ReadRegularFile(path, bytes); outcome != ReadOutcome::Read) {
        if (outcome != ReadOutcome::Failed)
            errno = EIO;
        return false;
    }
    const int fd = ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(kept.c_str());
        errno = error;
    }
    return ok;
}

// A file that arrives in pieces has its write-back started every few MiB, so
// that the flush of the commit finds little left to write.
constexpr off_t kWriteBackSpan = 4 << 20;

}  // namespace

AtomicFileWriter::~AtomicFileWriter()
{
    Abort();
}

bool AtomicFileWriter::Open(const std::string& path, mode_t mode, bool forceMode)
{
    Abort();
    m_error = 0;
    m_notExamined = false;
    m_replaces = false;
    if (path.empty())
        return false;
    struct stat existing {};
    const PathLook look = LookAtPath(path, existing);
    if (look == PathLook::Unknown) {
        m_error = errno;
        m_notExamined = true;
        return false;
    }
    const bool exists = look == PathLook::Found;
    if (exists && !S_ISREG(existing.st_mode)) {
        m_error = S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    m_mode = (exists && !forceMode) ? (existing.st_mode & 07777) : mode;
    if (::fchmod(fd, m_mode) != 0) {
        m_error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    m_fd = fd;
    m_written = 0;
    m_writeBackFrom = 0;
    m_replaces = exists;
    m_path = path;
    m_temp = std::move(temp);
    return true;
}

bool AtomicFileWriter::Write(std::string_view bytes)
{
    if (m_fd < 0)
        return false;
    if (!WriteAll(m_fd, bytes)) {
        m_error = errno;
        Discard();
        return false;
    }
    m_written += static_cast<off_t>(bytes.size());
    if (m_written - m_writeBackFrom >= kWriteBackSpan) {
        // Only starts the writing; durability is still the commit's fsync.
        ::sync_file_range(m_fd, m_writeBackFrom, m_written - m_writeBackFrom, SYNC_FILE_RANGE_WRITE);
        m_writeBackFrom = m_written;
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (!Sync() || !PutInPlace(false))
        return false;
    // Make the rename itself durable.
    SyncFolder(m_path);
    return true;
}

bool AtomicFileWriter::Sync()
{
    if (m_fd < 0)
        return false;
    bool ok = ::fsync(m_fd) == 0;
    int error = errno;
    if (::close(m_fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    m_fd = -1;
    if (!ok) {
        m_error = error;
        Discard();
    }
    return ok;
}

bool AtomicFileWriter::PutInPlace(bool exclusive)
{
    if (m_fd >= 0 || m_temp.empty())
        return false;
    const bool placed =
        exclusive ? RenameNoReplace(m_temp, m_path) : ::rename(m_temp.c_str(), m_path.c_str()) == 0;
    if (!placed) {
        m_error = errno;
        Discard();
        return false;
    }
    m_temp.clear();
    return true;
}

void AtomicFileWriter::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
}

void AtomicFileWriter::Discard()
{
    const int error = m_error;
    Abort();
    m_error = error;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, mode_t mode, bool forceMode)
{
    AtomicFileWriter writer;
    return writer.Open(path, mode, forceMode) && writer.Write(bytes) && writer.Commit();
}

FilePairCommit WriteFilePairAtomic(const FileBytes& first, const FileBytes& second)
{
    FilePairCommit result;
    const FileBytes* files[2] = {&first, &second};
    AtomicFileWriter writers[2];
    const auto failed = [&](int which) {
        result.outcome = FilePairCommit::Outcome::NotWritten;
        result.failed = which;
        result.notExamined = writers[which].m_notExamined;
        result.error = writers[which].m_error;
        return result;
    };
    // A file that holds its bytes already is left as it is.
    bool write[2] = {};
    for (int i = 0; i < 2; ++i)
        write[i] = !FileHolds(files[i]->path, files[i]->bytes);
    // Both written in full and flushed before either is put in place: a
    // write that fails, a full disk among them, changes nothing.
    for (int i = 0; i < 2; ++i) {
        AtomicFileWriter& writer = writers[i];
        if (write[i] && !(writer.Open(files[i]->path) && writer.Write(files[i]->bytes) && writer.Sync()))
            return failed(i);
    }
    // A file that did not exist is put in place only while there is still
    // none: one another program made meanwhile is not replaced.
    const auto putInPlace = [](AtomicFileWriter& writer) { return writer.PutInPlace(!writer.m_replaces); };
    if (!write[0] || !write[1]) {
        if (write[0] || write[1]) {
            const int only = write[0] ? 0 : 1;
            if (!putInPlace(writers[only]))
                return failed(only);
            SyncFolder(files[only]->path);
        }
        result.outcome = FilePairCommit::Outcome::Written;
        return result;
    }

    const std::string& firstPath = files[0]->path;
    // Named after the first file's temporary one, which no other writer
    // can have taken: it exists until it is put in place.
    std::string kept;
    if (writers[0].m_replaces) {
        kept = writers[0].m_temp + ".previous";
        if (!KeepPrevious(firstPath, kept, writers[0].m_mode)) {
            writers[0].m_error = errno;
            return failed(0);
        }
    }
    if (!putInPlace(writers[0])) {
        if (!kept.empty())
            ::unlink(kept.c_str());
        return failed(0);
    }
    if (!putInPlace(writers[1])) {
        failed(1);
        // Back as it was: a rename of the kept name, or the new file
        // removed.
        const bool putBack =
            kept.empty() ? ::unlink(firstPath.c_str()) == 0 : ::rename(kept.c_str(), firstPath.c_str()) == 0;
        SyncFolder(firstPath);
        if (!putBack) {
            result.outcome = FilePairCommit::Outcome::NotPutBack;
            result.previousIn = kept;
        }
        return result;
    }
    SyncFolder(firstPath);
    if (FolderOf(files[1]->path) != FolderOf(firstPath))
        SyncFolder(files[1]->path);
    if (!kept.empty())
        ::unlink(kept.c_str());
    result.outcome = FilePairCommit::Outcome::Written;
    return result;
}

ReadOutcome ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    struct stat st {};
    switch (LookAtPath(path, st)) {
    case PathLook::Found: break;
    case PathLook::Absent: return ReadOutcome::Absent;
    case PathLook::Unknown: return ReadOutcome::Failed;
    }
    if (!S_ISREG(st.st_mode))
        return ReadOutcome::NotRegularFile;
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return ReadOutcome::TooLarge;
    // The path may have changed since: what is opened is looked at again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadOutcome::Absent : ReadOutcome::Failed;
    ReadOutcome outcome = ReadOutcome::Read;
    if (::fstat(fd, &st) != 0)
        outcome = ReadOutcome::Failed;
    else if (!S_ISREG(st.st_mode))
        outcome = ReadOutcome::NotRegularFile;
    else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        outcome = ReadOutcome::TooLarge;
    if (outcome == ReadOutcome::Read && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    while (outcome == ReadOutcome::Read) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno != EINTR)
                outcome = ReadOutcome::Failed;
            continue;
        }
        if (n == 0)
            break;
        // A file that grows while it is read is bounded all the same.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size())
            outcome = ReadOutcome::TooLarge;
        else
            bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (outcome != ReadOutcome::Read)
        bytes.clear();
    return outcome;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    return ReadRegularFile(path, bytes) == ReadOutcome::Read;
}

PathLook LookAtPath(const std::string& path, struct stat& info)
{
    if (::stat(path.c_str(), &info) == 0)
        return PathLook::Found;
    return errno == ENOENT || errno == ENOTDIR ? PathLook::Absent : PathLook::Unknown;
}

PathLook LookAtPath(const std::string& path)
{
    struct stat info {};
    return LookAtPath(path, info);
}

bool FileHolds(const std::string& path, std::string_view bytes)
{
    // Non-blocking, so that a FIFO in the path cannot hang the caller; it
    // is no regular file and holds nothing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<std::size_t>(info.st_size) == bytes.size();
    char block[65536];
    std::size_t offset = 0;
    while (same) {
        const ssize_t count = ::read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            same = count == 0 && offset == bytes.size();
            break;
        }
        const auto read = static_cast<std::size_t>(count);
        same = offset + read <= bytes.size() && bytes.substr(offset, read) == std::string_view(block, read);
        offset += read;
    }
    ::close(fd);
    return same;
}

bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty())
        return false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: a hard link fails when the
    // target exists, so no file is ever replaced.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace corvale
