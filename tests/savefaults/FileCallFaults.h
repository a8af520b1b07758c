#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace corvale::test {

// The C library's file calls, as the shims of this program take them.
enum class FileCall {
    Open,
    OpenAt,
    Mkostemp,
    Read,
    Write,
    Fsync,
    Fdatasync,
    Close,
    Rename,
    RenameAt2,
    Link,
    LinkAt,
    Unlink,
    Stat,
    Fstat,
    Lstat,
    Fchmod,
};
const char* NameOf(FileCall call);

// File calls that go wrong on cue, as on a failing or filling disk. This
// program defines the C library's file functions itself (FileCallFaults.cpp):
// the model's own calls reach those definitions, and so do the standard
// library's (its std::filesystem), each passing the call on to the C
// library's (or to the sanitizer's, which passes it on in turn). While an
// object lives, the calls made by the thread that made it are counted from
// 1; a numbered call, or every call a rule names, fails with an errno and
// changes nothing (a failing close still lets go of the descriptor, as
// Linux does), and the writes can fill the disk. One object at a time.
class FileCallFaults {
public:
    // What a rule looks at: the call and its path (a rename's or a link's
    // target, a descriptor's path when it was opened while an object lived,
    // else "").
    using Rule = std::function<bool(FileCall call, const std::string& path)>;

    FileCallFaults();
    ~FileCallFaults();
    FileCallFaults(const FileCallFaults&) = delete;
    FileCallFaults& operator=(const FileCallFaults&) = delete;

    // The n-th call fails with `error`.
    void FailCall(int n, int error);
    // Every call the rule names fails with `error`.
    void FailWhen(Rule rule, int error);
    // Once this many bytes were written in all, a write writes no more:
    // the one that crosses the mark writes up to it, every later one fails
    // with ENOSPC.
    void FillAfter(std::size_t bytes);

    int Count() const { return m_count; }
    // A numbered call failed, or the disk was full for a write.
    bool Hit() const { return m_hit; }
    // The numbered call that failed, or the write that found the disk
    // full, and its path: for messages, and for a file whose removal failed.
    FileCall FailedCall() const { return m_failedCall; }
    const std::string& FailedPath() const { return m_failedPath; }
    std::string Said() const;
    // The size of each write, in order.
    const std::vector<std::size_t>& Writes() const { return m_writes; }

    // For the shims: counts the call and answers whether it fails (errno
    // then set); `fd` names a descriptor's call.
    bool Fails(FileCall call, const char* path);
    bool Fails(FileCall call, int fd);
    // How many of `wanted` bytes a write to `fd` may write; 0 sets ENOSPC.
    std::size_t Room(int fd, std::size_t wanted);
    void Wrote(std::size_t bytes)
    {
        m_written += bytes;
        m_writes.push_back(bytes);
    }
    void Opened(int fd, const char* path);
    void Closed(int fd) { m_paths.erase(fd); }
    bool Mine() const { return std::this_thread::get_id() == m_thread; }

private:
    std::thread::id m_thread;
    int m_count = 0;
    int m_failing = 0;
    int m_failingError = 0;
    Rule m_rule;
    int m_ruleError = 0;
    bool m_filling = false;
    std::size_t m_room = 0;
    std::size_t m_written = 0;
    std::vector<std::size_t> m_writes;
    bool m_hit = false;
    FileCall m_failedCall = FileCall::Open;
    std::string m_failedPath;
    std::map<int, std::string> m_paths;
};

}  // namespace corvale::test
