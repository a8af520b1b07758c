#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace corvale {

// The one way the system writes a file: the bytes go to a temporary file in
// the target's folder, are flushed to disk, and the temporary file is renamed
// over the target. A failure at any step leaves the previous file whole.
// `mode` applies to a newly created file; an existing file keeps its mode
// unless `forceMode` is set.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, mode_t mode = 0644,
                     bool forceMode = false);

// What a look at a path found. Absent only when the system said that nothing
// stands there (ENOENT, ENOTDIR); a look that failed any other way (EACCES,
// EIO, ...) leaves it unknown, and no one who then writes may take that
// for absent: a file that may be there is never replaced as a missing one.
enum class PathLook { Found, Absent, Unknown };

// Looks at the path as stat does, following links; `info` gets what was
// found. On Unknown, errno says why.
PathLook LookAtPath(const std::string& path, struct stat& info);
PathLook LookAtPath(const std::string& path);

// The bytes one file of a commit is to hold.
struct FileBytes {
    std::string path;
    std::string_view bytes;
};

// What WriteFilePairAtomic did.
struct FilePairCommit {
    enum class Outcome {
        Written,     // both files hold their bytes
        NotWritten,  // neither file was changed
        NotPutBack,  // the first file was replaced, and could not be put back
    };
    Outcome outcome = Outcome::NotWritten;
    // Unless Written: whose step failed, 0 the first file, 1 the second.
    int failed = 0;
    // The failed step was the look at what stands at that file's path: it
    // could not be told whether a file is there.
    bool notExamined = false;
    // The failed step's errno, 0 when none was given.
    int error = 0;
    // NotPutBack: the path that holds the first file's previous bytes now,
    // "" when it did not exist before (it exists now, with the new bytes).
    std::string previousIn;
};

// Writes two files as one: both hold their new bytes, or both are as they
// were, after any call that fails and on a disk that fills. Each goes to a
// temporary file beside it, written in full and flushed to disk before
// either replaces its file, so that a write or a full disk fails before
// anything changed. Before the first is replaced, what it held is kept
// under a name of its own (a hard link, or where the file system has none,
// a copy flushed to disk), so that when the second cannot be put in place
// the first is put back by a rename, which needs no new space; a first file
// that did not exist is removed again. A file that did not exist is put in
// place only while there is still none (another program's is never
// replaced). A file holding its bytes already is left as it is; an
// existing file keeps its mode, a new one gets 0644. The folders are
// flushed after the renames, and no temporary file or kept name is left
// behind, except the one that holds the previous bytes when the put-back
// itself failed (NotPutBack, `previousIn`).
FilePairCommit WriteFilePairAtomic(const FileBytes& first, const FileBytes& second);

// The same writer for bytes that arrive in pieces (a download): they go to a
// temporary file beside the target, which replaces the target only on
// Commit. Abort, or destroying the writer before Commit, removes the
// temporary file and leaves the target as it was. A target that cannot be
// looked at (PathLook::Unknown) is not opened.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Open(const std::string& path, mode_t mode = 0644, bool forceMode = false);
    bool IsOpen() const { return m_fd >= 0; }
    bool Write(std::string_view bytes);
    bool Commit();
    void Abort();

private:
    friend FilePairCommit WriteFilePairAtomic(const FileBytes& first, const FileBytes& second);

    // Flushes the temporary file to disk and closes it, ready to be put in
    // place; a failure removes it.
    bool Sync();
    // Renames the synced temporary file over the target; with `exclusive`,
    // only while no file stands there. A failure removes it.
    bool PutInPlace(bool exclusive);
    // Removes the temporary file, keeping m_error.
    void Discard();

    std::string m_path;
    std::string m_temp;
    mode_t m_mode = 0644;
    int m_fd = -1;
    off_t m_written = 0;
    off_t m_writeBackFrom = 0;
    // Whether a file stood at the target when it was opened.
    bool m_replaces = false;
    // Whether the last failure was the look at the target.
    bool m_notExamined = false;
    // The last failure's errno.
    int m_error = 0;
};

// The largest configuration file the program reads or fetches, far beyond
// any real one: a wrong file or a broken server cannot fill memory or disk.
inline constexpr std::size_t kMaxConfigFileBytes = std::size_t(16) << 20;

// Absent: nothing stands at the path (as PathLook::Absent); Failed: it could
// not be read, or not be looked at.
enum class ReadOutcome { Read, Failed, Absent, NotRegularFile, TooLarge };

// Reads a whole regular file of at most `maxBytes` bytes. Anything else (a
// FIFO, a device or a folder, also behind a link) is refused before it is
// opened, and the open never waits, so no reader can hang on a path. On any
// outcome but Read, `bytes` is empty; on Failed, errno says why.
ReadOutcome ReadRegularFile(const std::string& path, std::string& bytes,
                            std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// ReadRegularFile without a size bound; false when it did not read the file.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// The path is a regular file holding exactly these bytes; false too when it
// cannot be read. Compared block by block, so that asking costs no copy of
// the file; the open never waits (a FIFO holds nothing).
bool FileHolds(const std::string& path, std::string_view bytes);

// Renames `from` to `to` only when `to` does not exist yet; never replaces a
// file. False (and nothing changed) when `to` exists or the rename fails.
bool RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace corvale
