// Corvale.ini under file calls that fail on cue (FileCallFaults.h): a file
// that is there but cannot be looked at, opened or read holds servers
// nobody knows of then. No write takes it for a missing one and replaces it
// with the one section it writes, and no read answers a value for it.

#include "savefaults/FileCallFaults.h"

#include "platform/Profile.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

namespace corvale::ini_faults_test {
namespace {

using test::FileCall;
using test::FileCallFaults;

constexpr const char* kIni = "[Near]\r\nAPACHE_VERSION=1.3.29\r\n[Far]\r\nAPACHE_VERSION=2.0.49\r\n";

TEST(IniFaults, AFileThatCannotBeReadIsNeverWrittenOver)
{
    for (const FileCall failing : {FileCall::Stat, FileCall::Open, FileCall::Read}) {
        for (const int error : {EACCES, EIO}) {
            SCOPED_TRACE(std::string(test::NameOf(failing)) + ", " + std::to_string(error));
            test::TempProgramFolder home;
            home.Write("Corvale.ini", kIni);
            const std::string path = home.PathOf("Corvale.ini");
            {
                FileCallFaults faults;
                faults.FailWhen([&](FileCall call, const std::string& named) { return call == failing && named == path; },
                                error);
                EXPECT_FALSE(profile::WriteString("Far", "APACHE_VERSION", "1.3.29", path));
                EXPECT_FALSE(profile::WriteStrings("Far", {{"OS_TYPE", "Windows"}, {"USERNAME", "admin"}}, path));
                EXPECT_FALSE(profile::DeleteSection("Near", path));
                EXPECT_EQ(profile::ReadKnownString("Far", "APACHE_VERSION", "", path), std::nullopt);
            }
            EXPECT_EQ(home.Read("Corvale.ini"), kIni);
            EXPECT_EQ(profile::ReadKnownString("Far", "APACHE_VERSION", "", path), "2.0.49");
        }
    }
}

}  // namespace
}  // namespace corvale::ini_faults_test
