/*
 * Checks the build's checksum tool against the program's own checksum check. StageDir and ToolPath
 * locate the build's stage folder and tool, and RunTool runs the tool through the shell. The first
 * test has the tool checksum a catalogue in a temporary program folder and expects
 * VerifyCatalogueChecksum to accept the result. The second copies the staged Corvale.dll and
 * apache.dll pair and expects it to verify and load.
 */
#include "support/CatalogueKit.h"

#include "model/CatalogueChecksum.h"
#include "model/CatalogueReader.h"
#include "platform/AtomicFile.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace corvale::catalogue_delivery_test {
namespace {

using test::TempProgramFolder;

// The build's program folder: from the environment when ctest sets it, else
// beside the folder of this test program (build/tests).
std::string StageDir()
{
    // A variable that is set but empty counts as unset.
    if (const char* stage = std::getenv("CORVALE_STAGE_DIR"); stage && *stage)
        return stage;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // /proc/self/exe names this test program. If it cannot be read, the result is empty, which the
    // delivery test treats as no stage.
    return ec ? std::string() : (exe.parent_path().parent_path() / "stage").string();
}

// The build's checksum tool lives beside the stage folder.
std::string ToolPath()
{
    return (std::filesystem::path(StageDir()).parent_path() / "tools" / "corvale_crc32sum").string();
}

int RunTool(const std::string& catalogue, const std::string& checksumFile)
{
    // Both paths are single-quoted for the shell and stderr is discarded; the result is system's
    // status, zero on success.
    const std::string command = "'" + ToolPath() + "' '" + catalogue + "' '" + checksumFile + "' 2>/dev/null";
    return std::system(command.c_str());
}

TEST(CatalogueDelivery, TheBuildToolWritesTheLineTheCheckAccepts)
{
    ASSERT_TRUE(std::filesystem::exists(ToolPath())) << "build everything first: " << ToolPath();

    TempProgramFolder home;
    const std::string catalogue = test::SmallCatalogue();
    home.Write("Corvale.dll", catalogue);
    ASSERT_EQ(RunTool(home.PathOf("Corvale.dll"), home.PathOf("apache.dll")), 0);
    EXPECT_EQ(home.Read("apache.dll"), test::ChecksumText(catalogue) + "\r\n");
    EXPECT_TRUE(VerifyCatalogueChecksum(CataloguePath()));

    // A missing input must fail and leave no checksum file behind.
    EXPECT_NE(RunTool(home.PathOf("missing.dll"), home.PathOf("other.dll")), 0);
    EXPECT_FALSE(std::filesystem::exists(home.PathOf("other.dll")));
}

TEST(CatalogueDelivery, TheDeliveredPairMatchesAndLoads)
{
    const std::string stage = StageDir();
    if (stage.empty() || !std::filesystem::exists(stage + "/Corvale.dll"))
        GTEST_SKIP() << "no catalogue delivered in this build";

    TempProgramFolder home;
    for (const char* name : {"Corvale.dll", "apache.dll"}) {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(stage + "/" + name, bytes)) << name;
        home.Write(name, bytes);
    }
    EXPECT_TRUE(VerifyCatalogueChecksum(CataloguePath()));

    CatalogueReader parser;
    EXPECT_GT(parser.GetAllDirectives().Count(), 0);
    for (const auto& entry : parser.GetAllDirectives())
        EXPECT_FALSE(entry->Name.empty());
}

}  // namespace
}  // namespace corvale::catalogue_delivery_test
