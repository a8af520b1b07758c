/*
 * Checks reading and writing Corvale.ini values. The server name and ini path are trimmed,
 * "Sample" always reports version 2.0.49 while lowercase "sample" reads its own section, and
 * missing keys or sections read as empty. Section and key names match regardless of case, and
 * WriteIniValue returns nonzero on success and 0 when the file's folder does not exist.
 */
#include "common/IniValues.h"
#include "platform/ProgramFolder.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace corvale::ini_values_test {
namespace {

using test::TempProgramFolder;

TEST(IniValues, ServerValues)
{
    TempProgramFolder home;
    home.Write("Corvale.ini",
               "[sample]\nAPACHE_VERSION=1.3.29\n"
               "[web]\nAPACHE_VERSION=2.0.48\nOS_TYPE=Linux / Unix\n");
    const std::string ini = IniPath();

    EXPECT_EQ(GetServerVersion(" Sample ", ini, "APACHE_VERSION"), "2.0.49") << "the sample counts as 2.0.49";
    EXPECT_EQ(GetServerVersion("sample", ini, "APACHE_VERSION"), "1.3.29") << "the sample's name is case-sensitive";
    EXPECT_EQ(GetServerVersion(" web ", " " + ini + " ", "APACHE_VERSION"), "2.0.48");
    EXPECT_EQ(ReadIniValueTrimmed("web", ini, "MISSING"), "");
    EXPECT_EQ(GetServerOsType(" web"), "Linux / Unix");
    EXPECT_EQ(GetServerOsType("Sample"), "");
    EXPECT_EQ(ReadIniValue("absent", "APACHE_VERSION", ini), "");
}

TEST(IniValues, WriteReportsSuccessAsNonzero)
{
    TempProgramFolder home;
    EXPECT_NE(WriteIniValue("web", "PORT_NUMBER", "21", IniPath()), 0);
    EXPECT_EQ(ReadIniValue("WEB", "port_number", IniPath()), "21");
    EXPECT_EQ(WriteIniValue("web", "PORT_NUMBER", "21", home.PathOf("missing/Corvale.ini")), 0);
}

}  // namespace
}  // namespace corvale::ini_values_test
