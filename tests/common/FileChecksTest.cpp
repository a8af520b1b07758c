/*
 * Checks FileExists and FolderExists on a temporary program folder: a folder is not a file, a
 * trailing slash still names a folder, a file path counts as a folder, a hidden folder does not,
 * and missing, empty or NUL-containing paths are false.
 */
#include "common/FileChecks.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace corvale::file_checks_test {
namespace {

using test::TempProgramFolder;

TEST(FileChecks, FileAndFolderExistence)
{
    TempProgramFolder home;
    home.Write("dir/file.conf", "x");
    home.Write(".hidden/file", "x");
    EXPECT_TRUE(FileExists(home.PathOf("dir/file.conf")));
    EXPECT_FALSE(FileExists(home.PathOf("dir")));
    EXPECT_FALSE(FileExists(home.PathOf("dir/none")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FolderExists(home.PathOf("dir")));
    EXPECT_TRUE(FolderExists(home.PathOf("dir/")));
    EXPECT_TRUE(FolderExists(home.PathOf("dir/file.conf")));
    EXPECT_FALSE(FolderExists(home.PathOf(".hidden")));
    EXPECT_FALSE(FolderExists(home.PathOf("none")));
    EXPECT_FALSE(FolderExists(std::string("bad\0path", 8)));
}

}  // namespace
}  // namespace corvale::file_checks_test
