// What the Custom Errors and Home Directory pages write, Apache accepts: the
// delivered checker on working copies the pages edited.

#include "DirectoryPagesKit.h"

#include <filesystem>

namespace corvale::test::directory_pages_syntax_test {
namespace {

// The folder the modules are loaded from by absolute path, because ServerRoot points at the test's
// own folder and not at the installed Apache.
constexpr const char* kModules = "/usr/lib/apache2/modules";

class DirectoryPagesSyntaxTest : public DirectoryPageFixture {
protected:
    void SetUp() override
    {
        // The test is skipped rather than failed where the system Apache is absent, since the
        // delivered checker needs its modules.
        if (!std::filesystem::exists("/usr/sbin/apache2"))
            GTEST_SKIP() << "apache2-bin is needed (scripts/deps.sh installs it)";
        const std::string root = home.Folder().Path();
        home.Write("htdocs/index.html", "hello\n");
        // This is a minimal server the checker accepts before any edit. mod_alias is loaded so the
        // Redirect and RedirectMatch lines written later parse, and the ErrorDocument and the one
        // VirtualHost give both pages something to edit.
        const std::vector<std::string> lines = {
            "ServerRoot \"" + root + "\"",
            "ServerName localhost",
            "Listen 127.0.0.1:8080",
            "LoadModule mpm_prefork_module " + std::string(kModules) + "/mod_mpm_prefork.so",
            "LoadModule alias_module " + std::string(kModules) + "/mod_alias.so",
            "PidFile \"" + root + "/httpd.pid\"",
            "ErrorLog \"" + root + "/error.log\"",
            "DocumentRoot \"" + root + "/htdocs\"",
            "ErrorDocument 503 Sorry",
            "<VirtualHost *>",
            "ServerName moved.example",
            "</VirtualHost>",
        };
        std::string text;
        // CRLF endings, as the working copies in these tests use.
        for (const std::string& line : lines)
            text += line + "\r\n";
        // InstallServer also records the canonical layout. Custom Errors is registered first, so
        // it is page index 0 and Home Directory is index 1.
        InstallServer(text);
        harness.Register<CustomErrorsPage>("ppgCustomErrors", "Custom Errors");
        harness.Register<HomeDirectoryPage>("ppgHomeDirectory", "Home Directory");
    }
};

TEST_F(DirectoryPagesSyntaxTest, ErrorDocumentsAndRedirectsThePagesWritePassTheCheck)
{
    // The baseline: the file already passes the check, so a later failure comes from what the
    // pages wrote.
    ASSERT_NE(SyntaxCheckOf(home.WorkingCopyPath("Alpha")).find("Syntax OK"), std::string::npos);

    // Custom Errors on the Main Server: a standard text of two words, a
    // file, a URL and the untouched message.
    CustomErrorsPage* errors = OpenPageOn<CustomErrorsPage>("");
    ASSERT_NE(errors, nullptr);
    // The four rows are a Default row with no document, a file, a URL, and a File row whose text
    // holds quotes, which tests how quotes inside a message are written.
    for (auto [code, type, document] : {std::tuple{"404", "Default", ""}, std::tuple{"500", "File", "/oops.html"},
                                        std::tuple{"410", "URL", "https://gone.example/"},
                                        std::tuple{"401", "File", "Who \"are\" you?"}}) {
        modals.Then(FillAndOk({{"CmbErrorCode", code}, {"CmbType", type}, {"txtDocument", document}}));
        Click(*errors, "cmdAddError");
    }
    Apply();
    // The sheet is closed so the next OpenPageOn builds a fresh sheet on the virtual host's node.
    sheet->close();

    // Home Directory of the virtual host: a redirect, then the expression form.
    HomeDirectoryPage* page = OpenPageOn<HomeDirectoryPage>("<VirtualHost", 1);
    ASSERT_NE(page, nullptr);
    Click(*page, "OptUrl");
    TypeIn(*page, "cmbStatus", "permanent");
    TypeIn(*page, "txtUrlPath", "/old");
    TypeIn(*page, "txtUrl", "www.example.test/new");
    // The check runs after each Apply, because the expression form below replaces the redirect
    // written here.
    Apply();
    const std::string redirect = SyntaxCheckOf(home.WorkingCopyPath("Alpha"));
    EXPECT_NE(redirect.find("Syntax OK"), std::string::npos) << redirect << WorkingCopy();
    // The 404 row of type Default came out as the standard two-word text, quoted so Apache reads
    // it as one message.
    EXPECT_NE(WorkingCopy().find("ErrorDocument 404 \"Not found\""), std::string::npos) << WorkingCopy();

    Click(*page, "optSupportRE");
    TypeIn(*page, "txtRegularExpression", "^/(.*)\\.gif$");
    TypeIn(*page, "txtUrl", "https://img.example/$1.png");
    Apply();
    const std::string match = SyntaxCheckOf(home.WorkingCopyPath("Alpha"));
    EXPECT_NE(match.find("Syntax OK"), std::string::npos) << match << WorkingCopy();
    EXPECT_NE(WorkingCopy().find("RedirectMatch permanent ^/(.*)\\.gif$ https://img.example/$1.png"),
              std::string::npos)
        << WorkingCopy();
    // Switching to the expression form removes the plain Redirect line rather than leaving it
    // beside the RedirectMatch.
    EXPECT_EQ(WorkingCopy().find("Redirect permanent /old"), std::string::npos) << WorkingCopy();
}

}  // namespace
}  // namespace corvale::test::directory_pages_syntax_test
