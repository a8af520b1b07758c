/*
 * Checks how a new server's name is judged. The tests cover whether the name can serve as one
 * folder name, whether an ini section or a program-folder entry already takes it, and which FTP
 * port a section made beforehand gives it. Each case reads the ini and folders written into a
 * fresh program folder.
 */
#include "connections/ServerName.h"
#include "platform/ProgramFolder.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace corvale::server_name_test {
namespace {

TEST(ServerName, SafeAsOneFolderName)
{
    // Up to 64 characters are accepted, letters outside ASCII included. Empty names, names
    // starting with a dot, slashes, ], control characters and leading or trailing blanks are
    // refused.
    const std::pair<std::string, bool> cases[] = {
        {"web", true},
        {"My Server", true},
        {"Zürich-1", true},
        {"a.b", true},
        {std::string(64, 'x'), true},
        {std::string(65, 'x'), false},
        {"", false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"a/b", false},
        {"a\\b", false},
        {"../etc", false},
        {"a]b", false},
        {"tab\tname", false},
        {"line\nbreak", false},
        {std::string("nul\0x", 5), false},
        {"del\x7f", false},
        {" padded", false},
        {"padded ", false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(IsSafeServerName(name), safe) << name;
}

TEST(ServerName, NewNamesAreCheckedAgainstSectionsAndFolderEntries)
{
    test::TempProgramFolder home;
    home.Write("Corvale.ini", "[Web]\nCONNECT_TYPE=0\n");
    home.Write("Backup/old.conf", "x");
    home.Write("Mail/WorkArea/httpd.conf", "x");
    using enum ServerNameCheck;
    // Names are trimmed and compared without regard to case against ini sections and every entry
    // in the program folder, files such as Corvale.ini included; Sample is kept back, while
    // Sample2 is free.
    const std::pair<const char*, ServerNameCheck> cases[] = {
        {"Sample", Reserved},   {" sAmPlE ", Reserved}, {"web", Taken},       {"WEB", Taken},
        {"mail", Taken},        {"backup", Taken},      {"corvale.ini", Taken}, {"a/b", Unusable},
        {"..", Unusable},       {".web", Unusable},     {"", Unusable},       {"   ", Unusable},
        {" Web2 ", Accepted},   {"Sample2", Accepted},  {"My Server", Accepted},
    };
    for (const auto& [name, verdict] : cases)
        EXPECT_EQ(CheckNewServerName(name, IniPath()), verdict) << name;
}

// A section holding only PORT_NUMBER gives a server yet to be added its FTP
// port: that name stays free for the wizard, which then uses the port. Any
// other section, or folder entry, of the name still takes it.
TEST(ServerName, APortGivenBeforehandLeavesTheNameFree)
{
    test::TempProgramFolder home;
    home.Write("Corvale.ini", "[Web]\nPORT_NUMBER = 2121\n"
                              "[Mail]\nPORT_NUMBER=2122\nREMOTE_HOST=mail.example.org\n"
                              "[Blank]\nPORT_NUMBER=\n"
                              "[Files]\nPORT_NUMBER=2123\n");
    home.Write("Files/WorkArea/httpd.conf", "x");
    using enum ServerNameCheck;
    const struct {
        const char* name;
        ServerNameCheck verdict;
        const char* port;
    } cases[] = {
        {"Web", Accepted, "2121"},  {" Web ", Accepted, "2121"}, {"web", Taken, "21"},  {"Mail", Taken, "21"},
        {"Blank", Taken, "21"},     {"Files", Taken, "2123"},    {"Other", Accepted, "21"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckNewServerName(c.name, IniPath()), c.verdict) << c.name;
        EXPECT_EQ(NewServerFtpPort(c.name, IniPath()), c.port) << c.name;
    }
}

}  // namespace
}  // namespace corvale::server_name_test
