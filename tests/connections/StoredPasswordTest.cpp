/*
 * Checks that ScramblePassword and UnscramblePassword round-trip any bytes, that every stored
 * result is a valid single-line INI value, and that a password written through Servers is not
 * readable in Corvale.ini.
 */
#include "connections/Servers.h"
#include "connections/StoredPassword.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace corvale::stored_password_test {
namespace {

// A valid value has no CR, LF or NUL, and does not begin or end with a blank or a tab.
bool IsValidIniValue(const std::string& stored)
{
    // The length of 3 keeps the NUL in the set; a plain literal would stop before it.
    if (stored.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return false;
    return stored.empty() || (stored.front() != ' ' && stored.front() != '\t' && stored.back() != ' ' &&
                              stored.back() != '\t');
}

// Each printable ASCII character scrambles to exactly one character that is a valid value and
// unscrambles back. The whole range together keeps its length but changes.
TEST(StoredPassword, EveryPrintableCharacterRoundTripsWithoutBlanks)
{
    std::string all;
    for (char c = 0x20; c <= 0x7E; ++c) {
        const std::string one(1, c);
        const std::string stored = ScramblePassword(one);
        ASSERT_EQ(stored.size(), 1u) << int(c);
        EXPECT_TRUE(IsValidIniValue(stored)) << int(c);
        EXPECT_EQ(UnscramblePassword(stored), one) << int(c);
        all += c;
    }
    const std::string stored = ScramblePassword(all);
    EXPECT_EQ(stored.size(), all.size());
    EXPECT_NE(stored, all);
    EXPECT_EQ(UnscramblePassword(stored), all);
}

TEST(StoredPassword, OtherBytesRoundTripAsValidValues)
{
    // sizeof minus 1 keeps the NUL inside the string and drops only the terminator.
    static const char kControls[] = "tab\tin\rthe\nmiddle\0and\x1f\x7f";
    const std::string cases[] = {
        "",
        " leading and trailing ",
        "Pässwörd-密码",
        std::string(kControls, sizeof kControls - 1),
        "\t",
        "\x1f",
    };
    for (const auto& password : cases) {
        const std::string stored = ScramblePassword(password);
        EXPECT_TRUE(IsValidIniValue(stored)) << password;
        EXPECT_EQ(UnscramblePassword(stored), password) << password;
    }
    // A UTF-8 password keeps its byte length once scrambled.
    EXPECT_EQ(ScramblePassword("Pässwörd").size(), std::string("Pässwörd").size());
}

TEST(StoredPassword, SurvivesCorvaleIniAndIsNotStoredInTheClear)
{
    test::TempProgramFolder home;
    Servers servers;
    const std::string password = "  s3cret pass ";
    ASSERT_TRUE(servers.WriteDataToIni("web", "PASSWORD", ScramblePassword(password)));
    // The password's letters are nowhere in the file as typed.
    EXPECT_EQ(home.Read("Corvale.ini").find("s3cret"), std::string::npos);
    EXPECT_EQ(UnscramblePassword(servers.GetDataFromIni("web", "PASSWORD")), password);
}

}  // namespace
}  // namespace corvale::stored_password_test
