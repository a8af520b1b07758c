/*
 * Checks that the program folder follows CORVALE_HOME with its trailing slash dropped, and falls
 * back to the executable's own folder once the variable is unset.
 */
#include "platform/ProgramFolder.h"
#include "support/TempProgramFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace corvale::program_folder_test {
namespace {

using test::TempProgramFolder;

TEST(ProgramFolder, FollowsCorvaleHome)
{
    {
        TempProgramFolder home;
        EXPECT_EQ(ProgramFolder(), home.Path());
        // The ini file sits directly inside the program folder.
        EXPECT_EQ(IniPath(), home.Path() + "/Corvale.ini");
    }
    ::setenv("CORVALE_HOME", "/tmp/some/place/", 1);
    EXPECT_EQ(ProgramFolder(), "/tmp/some/place");
    ::unsetenv("CORVALE_HOME");
    EXPECT_EQ(ProgramFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

}  // namespace
}  // namespace corvale::program_folder_test
