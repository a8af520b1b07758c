/*
 * Tests the file routines that replace a file only once its new bytes are complete, read only
 * regular files within a bound, and refuse to act where a path cannot be examined or a target
 * already exists. WriteFileAtomic and the piecewise AtomicFileWriter write beside the target and
 * replace it only at the end, so a failed or abandoned write leaves the old bytes.
 * WriteFilePairAtomic extends this to two files at once. Each test works in its own
 * TempProgramFolder and checks the result by counting the folder's entries and by stat of mode and
 * inode.
 */
#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempProgramFolder.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace corvale::atomic_file_test {
namespace {

using test::TempProgramFolder;

TEST(AtomicFile, ReplacesContentKeepsModeAndLeavesNoTemporaryFiles)
{
    TempProgramFolder home;
    const std::string path = home.PathOf("httpd.conf");
    home.Write("httpd.conf", "old");
    ::chmod(path.c_str(), 0640);

    // The bytes hold an embedded NUL and a CR LF and are built with an explicit length of 11, so a
    // write that stopped at the NUL or translated line ends would fail the comparison.
    const std::string bytes("new\0bytes\r\n", 11);
    ASSERT_TRUE(WriteFileAtomic(path, bytes));
    EXPECT_EQ(home.Read("httpd.conf"), bytes);
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A single entry means the temporary file used for the replacement did not stay beside the
    // target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path()), {}), 1);
}

TEST(AtomicFile, FailureLeavesThePreviousFileWhole)
{
    TempProgramFolder home;
    home.Write("dir/file", "previous");
    {
        // The limit is held only inside this block, so the 8192-byte write must fail while it
        // lasts, and the reads below run without it.
        test::FileSizeLimit limit(4096);
        EXPECT_FALSE(WriteFileAtomic(home.PathOf("dir/file"), std::string(8192, 'x')));
    }
    EXPECT_EQ(home.Read("dir/file"), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.PathOf("dir")), {}), 1)
        << "the temporary file is removed";
}

TEST(AtomicFile, PiecewiseWriterReplacesOnlyOnCommit)
{
    TempProgramFolder home;
    home.Write("dir/file", "previous");
    // With only the target in dir the count is 1, so any higher count is a temporary file left
    // behind.
    const auto entries = [&] { return std::distance(std::filesystem::directory_iterator(home.PathOf("dir")), {}); };
    {
        // This writer is opened and written to but never committed; leaving the block ends it, and
        // the checks below show the target unchanged and its temporary file gone.
        AtomicFileWriter abandoned;
        ASSERT_TRUE(abandoned.Open(home.PathOf("dir/file")));
        ASSERT_TRUE(abandoned.Write("half of"));
        EXPECT_EQ(home.Read("dir/file"), "previous") << "nothing replaced before Commit";
    }
    EXPECT_EQ(home.Read("dir/file"), "previous");
    EXPECT_EQ(entries(), 1) << "an abandoned writer removes its temporary file";

    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(home.PathOf("dir/file")));
    ASSERT_TRUE(writer.Write("new "));
    ASSERT_TRUE(writer.Write("bytes"));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(home.Read("dir/file"), "new bytes");
    EXPECT_EQ(entries(), 1);
}

TEST(AtomicFile, RefusesMissingFolderAndFolderTarget)
{
    TempProgramFolder home;
    // Both a path whose parent folder is missing and a path that names a folder are refused.
    EXPECT_FALSE(WriteFileAtomic(home.PathOf("missing/file"), "x"));
    home.Write("dir/file", "x");
    EXPECT_FALSE(WriteFileAtomic(home.PathOf("dir"), "x"));
}

// Only a regular file within the bound is read; anything else is refused at
// once, without waiting for a writer or reading what never ends.
TEST(AtomicFile, ReadsOnlyRegularFilesWithinTheBound)
{
    TempProgramFolder home;
    home.Write("small.conf", "Listen 80\n");
    home.Write("bound.conf", std::string(64, 'x'));
    home.Write("over.conf", std::string(65, 'x'));
    // A FIFO would block a reader waiting for a writer, /dev/zero never ends, and a link to itself
    // cannot be looked at, so each must be refused without being read.
    ASSERT_EQ(::mkfifo(home.PathOf("fifo.conf").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", home.PathOf("zero.conf"));
    std::filesystem::create_directory(home.PathOf("folder.conf"));
    std::filesystem::create_symlink("loop.conf", home.PathOf("loop.conf"));
    const struct {
        const char* name;
        // outcome and size are what ReadRegularFile gives with a bound of 64, and readWithoutBound
        // is what ReadWholeFile returns for the same path.
        ReadOutcome outcome;  // with a bound of 64 bytes
        std::size_t size;
        bool readWithoutBound;
    } cases[] = {
        {"small.conf", ReadOutcome::Read, 10, true},
        {"bound.conf", ReadOutcome::Read, 64, true},
        {"over.conf", ReadOutcome::TooLarge, 0, true},
        {"fifo.conf", ReadOutcome::NotRegularFile, 0, false},
        {"zero.conf", ReadOutcome::NotRegularFile, 0, false},
        {"folder.conf", ReadOutcome::NotRegularFile, 0, false},
        {"missing.conf", ReadOutcome::Absent, 0, false},
        {"missing.conf/under", ReadOutcome::Absent, 0, false},
        {"small.conf/under", ReadOutcome::Absent, 0, false},
        // A file that cannot be looked at may be there: it is no missing one.
        {"loop.conf", ReadOutcome::Failed, 0, false},
    };
    for (const auto& c : cases) {
        // Starting from "stale" shows that the buffer is cleared on every outcome but Read: it
        // holds 10 bytes for "Listen 80\n", 64 at the bound, and 0 for the 65-byte file.
        std::string bytes = "stale";
        EXPECT_EQ(ReadRegularFile(home.PathOf(c.name), bytes, 64), c.outcome) << c.name;
        EXPECT_EQ(bytes.size(), c.size) << c.name;
        EXPECT_EQ(ReadWholeFile(home.PathOf(c.name), bytes), c.readWithoutBound) << c.name;
    }
}

// Whatever cannot be looked at may be there: it is not written over.
TEST(AtomicFile, WritesNothingWhereItCannotTellWhatStands)
{
    TempProgramFolder home;
    const std::string loop = home.PathOf("loop.conf");
    std::filesystem::create_symlink("loop.conf", loop);
    // A link to itself cannot be resolved, so the answer is Unknown rather than Absent, unlike a
    // file that is plainly missing.
    EXPECT_EQ(LookAtPath(loop), PathLook::Unknown);
    EXPECT_EQ(LookAtPath(home.PathOf("missing.conf")), PathLook::Absent);
    EXPECT_FALSE(WriteFileAtomic(loop, "x"));
    // The loop is the second file of the pair; failed is 1, notExamined is set and error is ELOOP,
    // and other.conf must not be written either.
    const FilePairCommit pair = WriteFilePairAtomic({home.PathOf("other.conf"), "y"}, {loop, "x"});
    EXPECT_EQ(pair.outcome, FilePairCommit::Outcome::NotWritten);
    EXPECT_EQ(pair.failed, 1);
    EXPECT_TRUE(pair.notExamined);
    EXPECT_EQ(pair.error, ELOOP);
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path()), {}), 1)
        << "the first file is not written either, and no temporary file stays";
}

// The pair commit keeps what the single writer keeps: a file holding its
// bytes already is not rewritten, an existing file keeps its mode, a new one
// gets 0644.
TEST(AtomicFile, APairCommitKeepsModesAndLeavesFilesHoldingTheirBytes)
{
    TempProgramFolder home;
    home.Write("a", "old");
    home.Write("b", "same");
    ::chmod(home.PathOf("a").c_str(), 0640);
    struct stat before {};
    ::stat(home.PathOf("b").c_str(), &before);
    // b already holds "same", so the commit leaves it in place, which the unchanged inode below
    // shows.
    EXPECT_EQ(WriteFilePairAtomic({home.PathOf("a"), "new"}, {home.PathOf("b"), "same"}).outcome,
              FilePairCommit::Outcome::Written);
    // The second commit creates c and rewrites a a second time.
    EXPECT_EQ(WriteFilePairAtomic({home.PathOf("c"), "fresh"}, {home.PathOf("a"), "newer"}).outcome,
              FilePairCommit::Outcome::Written);
    EXPECT_EQ(home.Read("a"), "newer");
    EXPECT_EQ(home.Read("c"), "fresh");
    struct stat after {};
    ::stat(home.PathOf("b").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "a file holding its bytes is left as it is";
    struct stat a {};
    ::stat(home.PathOf("a").c_str(), &a);
    // a, replaced twice, keeps the 0640 it was given, while the new file c gets 0644.
    EXPECT_EQ(a.st_mode & 0777, 0640u);
    struct stat c {};
    ::stat(home.PathOf("c").c_str(), &c);
    EXPECT_EQ(c.st_mode & 0777, 0644u);
    // Three entries (a, b and c) mean no temporary file of either commit remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path()), {}), 3);
}

TEST(AtomicFile, RenameNeverReplaces)
{
    TempProgramFolder home;
    home.Write("a", "A");
    home.Write("b", "B");
    // An existing target makes the rename fail with both files untouched; a free name succeeds and
    // removes the source; a missing source fails.
    EXPECT_FALSE(RenameNoReplace(home.PathOf("a"), home.PathOf("b")));
    EXPECT_EQ(home.Read("a"), "A");
    EXPECT_EQ(home.Read("b"), "B");
    EXPECT_TRUE(RenameNoReplace(home.PathOf("a"), home.PathOf("c")));
    EXPECT_EQ(home.Read("c"), "A");
    EXPECT_FALSE(std::filesystem::exists(home.PathOf("a")));
    EXPECT_FALSE(RenameNoReplace(home.PathOf("missing"), home.PathOf("d")));
}

}  // namespace
}  // namespace corvale::atomic_file_test
