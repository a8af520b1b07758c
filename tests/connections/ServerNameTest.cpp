#include "connections/ServerName.h"
#include "platform/ProgramFolder.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace corvale {
namespace {

TEST(ServerName, SafeAsOneFolderName)
{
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
    const std::pair<const char*, ServerNameCheck> cases[] = {
        {"Sample", Reserved},   {" sAmPlE ", Reserved}, {"web", Taken},       {"WEB", Taken},
        {"mail", Taken},        {"backup", Taken},      {"corvale.ini", Taken}, {"a/b", Unusable},
        {"..", Unusable},       {".web", Unusable},     {"", Unusable},       {"   ", Unusable},
        {" Web2 ", Accepted},   {"Sample2", Accepted},  {"My Server", Accepted},
    };
    for (const auto& [name, verdict] : cases)
        EXPECT_EQ(CheckNewServerName(name, IniPath()), verdict) << name;
}

}  // namespace
}  // namespace corvale
