/*
 * Replaces the C library's file functions with shims that count each call made on the thread that
 * built the one live FileCallFaults, and fail calls on cue. Each shim asks Armed for that object
 * and lets Fails decide by call number or rule; otherwise it passes the call to the next
 * definition found by dlsym. Openings record each descriptor's path in m_paths, so later
 * descriptor calls are judged by path, and close drops it. Writes also go through Room, which
 * clips them to the FillAfter budget, and Wrote tallies what was really written.
 */
#include "savefaults/FileCallFaults.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvale::test {
namespace {

// Set by the constructor and cleared by the destructor; with no live object every shim passes its
// call straight on.
FileCallFaults* gFaults = nullptr;

// The object whose thread makes the call, if any.
FileCallFaults* Armed()
{
    FileCallFaults* faults = gFaults;
    // Calls from any other thread than the builder's are neither counted nor failed.
    return faults && faults->Mine() ? faults : nullptr;
}

// The next definition of a function after this program's: the C library's,
// or the sanitizer's in front of it.
template <class Function>
Function Next(const char* name)
{
    void* found = ::dlsym(RTLD_NEXT, name);
    // Without the real function no call can be passed on, so the process stops at the shim's first
    // use.
    if (!found) {
        std::fprintf(stderr, "FileCallFaults: no %s to pass calls on to\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

// Passes a call on and keeps its errno past what follows it.
struct KeptErrno {
    // Captures errno when built and restores it when destroyed, so bookkeeping in between cannot
    // change what the caller sees.
    int saved = errno;
    ~KeptErrno() { errno = saved; }
};

}  // namespace

const char* NameOf(FileCall call)
{
    switch (call) {
    case FileCall::Open: return "open";
    case FileCall::OpenAt: return "openat";
    case FileCall::Mkostemp: return "mkostemp";
    case FileCall::Read: return "read";
    case FileCall::Write: return "write";
    case FileCall::Fsync: return "fsync";
    case FileCall::Fdatasync: return "fdatasync";
    case FileCall::Close: return "close";
    case FileCall::Rename: return "rename";
    case FileCall::RenameAt2: return "renameat2";
    case FileCall::Link: return "link";
    case FileCall::LinkAt: return "linkat";
    case FileCall::Unlink: return "unlink";
    case FileCall::Stat: return "stat";
    case FileCall::Fstat: return "fstat";
    case FileCall::Lstat: return "lstat";
    case FileCall::Fchmod: return "fchmod";
    }
    return "?";
}

FileCallFaults::FileCallFaults() : m_thread(std::this_thread::get_id())
{
    // A second object built meanwhile would replace this one, and either destructor clears the
    // pointer.
    gFaults = this;
}

FileCallFaults::~FileCallFaults()
{
    gFaults = nullptr;
}

void FileCallFaults::FailCall(int n, int error)
{
    m_failing = n;
    m_failingError = error;
}

void FileCallFaults::FailWhen(Rule rule, int error)
{
    m_rule = std::move(rule);
    m_ruleError = error;
}

void FileCallFaults::FillAfter(std::size_t bytes)
{
    m_filling = true;
    m_room = bytes;
}

std::string FileCallFaults::Said() const
{
    if (!m_hit)
        return "no call failed on cue (" + std::to_string(m_count) + " calls)";
    if (m_filling)
        return "the disk filled at a write of \"" + m_failedPath + "\" (" + std::to_string(m_written) +
               " bytes written)";
    return std::string(NameOf(m_failedCall)) + " of \"" + m_failedPath + "\" failed (call " +
           std::to_string(m_failing) + " of " + std::to_string(m_count) + ", " + std::to_string(m_written) +
           " bytes written)";
}

bool FileCallFaults::Fails(FileCall call, const char* path)
{
    // Every call is counted, failing or not, so FailCall's n is the n-th shim call on this thread;
    // with m_failing left at 0 nothing matches, as counting starts at 1.
    ++m_count;
    const std::string named = path ? path : "";
    if (m_count == m_failing) {
        m_hit = true;
        m_failedCall = call;
        m_failedPath = named;
        errno = m_failingError;
        return true;
    }
    // Only a numbered call sets m_hit; a rule's failure sets errno but leaves Hit and FailedPath
    // as they were.
    if (m_rule && m_rule(call, named)) {
        errno = m_ruleError;
        return true;
    }
    return false;
}

bool FileCallFaults::Fails(FileCall call, int fd)
{
    // A descriptor not opened while this object lived has no recorded path, and a rule then sees
    // an empty one.
    const auto found = m_paths.find(fd);
    return Fails(call, found == m_paths.end() ? nullptr : found->second.c_str());
}

std::size_t FileCallFaults::Room(int fd, std::size_t wanted)
{
    if (!m_filling || wanted == 0)
        return wanted;
    // Example: FillAfter(100) with 90 bytes written and a write of 20 gives room 10, marks this
    // write as the failure and lets 10 bytes through; the next write gets room 0 and ENOSPC.
    const std::size_t room = m_room > m_written ? m_room - m_written : 0;
    // Only the first write that finds too little room is recorded.
    if (room < wanted && !m_hit) {
        m_hit = true;
        m_failedCall = FileCall::Write;
        const auto found = m_paths.find(fd);
        m_failedPath = found == m_paths.end() ? "" : found->second;
    }
    if (room == 0)
        errno = ENOSPC;
    return std::min(room, wanted);
}

void FileCallFaults::Opened(int fd, const char* path)
{
    // A failed opening, a negative descriptor, leaves the map unchanged.
    if (fd >= 0)
        m_paths[fd] = path ? path : "";
}

}  // namespace corvale::test

using corvale::test::Armed;
using corvale::test::FileCall;
using corvale::test::KeptErrno;
using corvale::test::Next;

namespace {

// Fails the call where the armed faults say so, else hands it to the C
// library's own function.
template <typename Real, typename Key, typename... Args>
int FailOrPass(Real real, FileCall call, Key key, Args... args)
{
    auto* faults = Armed();
    if (faults && faults->Fails(call, key))
        return -1;
    return real(args...);
}

// Fails an opening where the armed faults say so, else opens and notes
// which file the descriptor is of: later calls on it are told by its path.
template <typename Open>
int FailOrOpen(FileCall call, const char* path, Open open)
{
    auto* faults = Armed();
    if (faults && faults->Fails(call, path))
        return -1;
    const int fd = open();
    if (faults) {
        // Keeps the opening's errno past the map insertion in Opened.
        const KeptErrno kept;
        faults->Opened(fd, path);
    }
    return fd;
}

}  // namespace

// The C library's file functions, as this program's code and the libraries
// it loads call them. Without an armed FileCallFaults each only passes the
// call on.

extern "C" int open(const char* path, int flags, ...)
{
    static const auto real = Next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    // Only these flags pass a mode, so reading a third argument otherwise would read one never
    // passed; the mode arrives promoted to int.
    if (flags & (O_CREAT | O_TMPFILE)) {
        std::va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    return FailOrOpen(FileCall::Open, path, [&] { return real(path, flags, mode); });
}

extern "C" int openat(int dir, const char* path, int flags, ...)
{
    static const auto real = Next<int (*)(int, const char*, int, ...)>("openat");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        std::va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    return FailOrOpen(FileCall::OpenAt, path, [&] { return real(dir, path, flags, mode); });
}

extern "C" int mkostemp(char* pattern, int flags)
{
    static const auto real = Next<int (*)(char*, int)>("mkostemp");
    // A rule judging the opening sees the template; the descriptor's recorded path is taken after
    // mkostemp has filled it in.
    return FailOrOpen(FileCall::Mkostemp, pattern, [&] { return real(pattern, flags); });
}

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    static const auto real = Next<ssize_t (*)(int, void*, size_t)>("read");
    auto* faults = Armed();
    if (faults && faults->Fails(FileCall::Read, fd))
        return -1;
    return real(fd, buffer, count);
}

extern "C" ssize_t write(int fd, const void* buffer, size_t count)
{
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    auto* faults = Armed();
    if (faults) {
        // The write is counted, and may fail, before the disk budget is consulted.
        if (faults->Fails(FileCall::Write, fd))
            return -1;
        const std::size_t room = faults->Room(fd, count);
        // Room has already set ENOSPC; a zero-length write still goes through.
        if (room == 0 && count > 0)
            return -1;
        count = room;
    }
    const ssize_t written = real(fd, buffer, count);
    // Only bytes the real write reports are added, so a short real write uses no budget it did not
    // write.
    if (faults && written > 0)
        faults->Wrote(static_cast<std::size_t>(written));
    return written;
}

extern "C" int fsync(int fd)
{
    static const auto real = Next<int (*)(int)>("fsync");
    return FailOrPass(real, FileCall::Fsync, fd, fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = Next<int (*)(int)>("fdatasync");
    return FailOrPass(real, FileCall::Fdatasync, fd, fd);
}

extern "C" int close(int fd)
{
    static const auto real = Next<int (*)(int)>("close");
    auto* faults = Armed();
    // A close that fails (a write-back error told late) still lets go of
    // the descriptor.
    const bool fails = faults && faults->Fails(FileCall::Close, fd);
    int result = 0;
    {
        // The real close always runs and its own errno is discarded, so an injected failure's
        // errno reaches the caller; Closed drops the path so a reused number is not judged by the
        // old file.
        const KeptErrno kept;
        result = real(fd);
        if (faults)
            faults->Closed(fd);
    }
    return fails ? -1 : result;
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    // The key is the target, so a rule names a rename by where it puts the file.
    return FailOrPass(real, FileCall::Rename, to, from, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept
{
    static const auto real = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return FailOrPass(real, FileCall::RenameAt2, to, fromDir, from, toDir, to, flags);
}

extern "C" int link(const char* from, const char* to) noexcept
{
    static const auto real = Next<int (*)(const char*, const char*)>("link");
    return FailOrPass(real, FileCall::Link, to, from, to);
}

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) noexcept
{
    static const auto real = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return FailOrPass(real, FileCall::LinkAt, to, fromDir, from, toDir, to, flags);
}

extern "C" int unlink(const char* path) noexcept
{
    static const auto real = Next<int (*)(const char*)>("unlink");
    return FailOrPass(real, FileCall::Unlink, path, path);
}

extern "C" int stat(const char* path, struct stat* info) noexcept
{
    static const auto real = Next<int (*)(const char*, struct stat*)>("stat");
    return FailOrPass(real, FileCall::Stat, path, path, info);
}

extern "C" int fstat(int fd, struct stat* info) noexcept
{
    static const auto real = Next<int (*)(int, struct stat*)>("fstat");
    return FailOrPass(real, FileCall::Fstat, fd, fd, info);
}

extern "C" int lstat(const char* path, struct stat* info) noexcept
{
    static const auto real = Next<int (*)(const char*, struct stat*)>("lstat");
    return FailOrPass(real, FileCall::Lstat, path, path, info);
}

extern "C" int fchmod(int fd, mode_t mode) noexcept
{
    static const auto real = Next<int (*)(int, mode_t)>("fchmod");
    return FailOrPass(real, FileCall::Fchmod, fd, fd, mode);
}
