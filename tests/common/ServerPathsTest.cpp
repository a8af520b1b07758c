/*
 * Checks that ServerNameFromConfigPath cuts the name out by position alone. It skips the program
 * folder plus one separator at the front and the 20 characters of /WorkArea/httpd.conf at the
 * back, then trims spaces.
 */
#include "common/ServerPaths.h"
#include "platform/ProgramFolder.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace corvale::server_paths_test {
namespace {

using test::TempProgramFolder;

TEST(ServerPaths, ServerNameFromConfigPathIsTakenByPosition)
{
    TempProgramFolder home;
    const std::string folder = ProgramFolder();
    // For folder + "//WorkArea/httpd.conf" nothing is left between the two cuts, so the name is
    // empty; a path shorter than the folder gives an empty name too.
    const std::pair<std::string, std::string> cases[] = {
        {folder + "/My Server/WorkArea/httpd.conf", "My Server"},
        {folder + "/ Padded /WorkArea/httpd.conf", "Padded"},
        {folder + "//WorkArea/httpd.conf", ""},
        {folder + "/WorkArea/httpd.conf", ""},
        {"/x", ""},
        {"", ""},
        // Only positions count, not the characters themselves.
        {std::string(folder.size() + 1, 'z') + "Srv" + std::string(20, 'q'), "Srv"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(ServerNameFromConfigPath(path), name) << path;
}

}  // namespace
}  // namespace corvale::server_paths_test
