// What the MIME dialog writes, Apache accepts: the real syntax check runs on
// the working copy after OK.

#include "MimeLanguageKit.h"

#include "connections/CommandRunner.h"
#include "connections/SyntaxCheck.h"
#include "connections/WizardRecord.h"
#include "dialogs/mime_language/IconSettingsDialog.h"
#include "dialogs/mime_language/LanguageSettingsDialog.h"
#include "dialogs/mime_language/MimeConfigDialog.h"

#include <QListWidget>

#include <filesystem>

namespace corvale::test::mime_config_apache_test {
namespace {

namespace fs = std::filesystem;

// Builds a small Apache server rooted at the fixture's home, with mod_mime, mod_negotiation,
// mod_autoindex and mod_charset_lite loaded, so the directives the dialogs write have modules to
// accept them.
class MimeConfigApacheTest : public SettingsDialogFixture {
protected:
    void SetUp() override
    {
        // The check needs apache2 at this path; without it the fixture stops here with the
        // message.
        ASSERT_TRUE(fs::exists("/usr/sbin/apache2")) << "apache2-bin is needed (scripts/deps.sh installs it)";
        const fs::path checker = home.PathOf(kChecker20);
        fs::create_directories(checker.parent_path());
        // The checker is copied from the source tree's data directory into the home and given
        // owner read, write and execute bits, added to those the copy already has.
        fs::copy_file(fs::path(SourceDir()) / "data" / kChecker20, checker);
        fs::permissions(checker, fs::perms::owner_all, fs::perm_options::add);
        // A one-line types file gives TypesConfig a real path to point at later in the test.
        home.Write("mime.types", "text/plain txt\n");
        const std::string root = home.PathOf("");
        // ServerRoot, ErrorLog and DocumentRoot all point into the home, and the <Directory> on
        // that root gives the directory-scope dialogs a section to open on.
        Install(CrlfLines({"ServerRoot \"" + root + "\"", "ServerName localhost", "Listen 127.0.0.1:8080",
                 "ErrorLog \"" + root + "/error.log\"",
                 "LoadModule mime_module /usr/lib/apache2/modules/mod_mime.so",
                 "LoadModule negotiation_module /usr/lib/apache2/modules/mod_negotiation.so",
                 "LoadModule autoindex_module /usr/lib/apache2/modules/mod_autoindex.so",
                 "LoadModule charset_lite_module /usr/lib/apache2/modules/mod_charset_lite.so", "DocumentRoot \"" + root + "\"",
                 "<Directory \"" + root + "\">", "AddType text/plain .txt", "</Directory>"}));
    }

    // Runs the upload syntax check for server name Alpha with connectFailed set, and returns the
    // output that SyntaxCheckPassed judges.
    std::string Check()
    {
        WizardRecord record;
        record.syncServerName = "Alpha";
        record.connectFailed = true;
        CommandRunner dos;
        return RunUploadSyntaxCheck(record, dos);
    }
};

TEST_F(MimeConfigApacheTest, EveryListAndValueWrittenAtTheServerLevelAndInADirectoryPassesTheCheck)
{
    auto server = Open<MimeConfigDialog>("");
    modals.Then(Answer(".svg .svgz", "image/svg+xml"));
    ControlOf<QPushButton>(server, "cmdAddType")->click();
    modals.Then(Answer(".cgi .pl", "cgi-script"));
    ControlOf<QPushButton>(server, "cmdAddHandler")->click();
    modals.Then(Answer(".gz", "DEFLATE"));
    ControlOf<QPushButton>(server, "cmdAddFilter")->click();
    // The radio switch shows the output filter list, so the second filter Add writes
    // AddOutputFilter rather than AddInputFilter.
    ControlOf<QRadioButton>(server, "optOpFilters")->click();
    modals.Then(Answer(".shtml", "INCLUDES"));
    ControlOf<QPushButton>(server, "cmdAddFilter")->click();
    modals.Then(Answer(".Z", "x-compress"));
    ControlOf<QPushButton>(server, "cmdAddEncoding")->click();
    ControlOf<QLineEdit>(server, "txtTypesConfig")->setText(QString::fromStdString(home.PathOf("mime.types")));
    // Item 2 of the views list is Filters, which gives MultiviewsMatch Filters.
    ControlOf<QListWidget>(server, "lstMultiViewsMatch")->item(2)->setCheckState(Qt::Checked);
    // Offered only in a directory context: written here it would fail the
    // whole file.
    EXPECT_FALSE(ControlOf<QComboBox>(server, "cmbModeMimeUsePathInfo")->isEnabled());
    ControlOf<QPushButton>(server, "cmdOk")->click();
    Pump();

    // OK has written the working copy; the model must deserialize again before the directory
    // dialog opens on it.
    ASSERT_TRUE(model.DeSerialize());
    auto directory = Open<MimeConfigDialog>("<Directory");
    ASSERT_TRUE(ControlOf<QComboBox>(directory, "cmbModeMimeUsePathInfo")->isEnabled());
    // Index 0 of the path-info box writes ModMimeUsePathInfo On inside the <Directory>.
    ControlOf<QComboBox>(directory, "cmbModeMimeUsePathInfo")->setCurrentIndex(0);
    ControlOf<QPushButton>(directory, "cmdOk")->click();
    Pump();

    const std::string written = WorkingCopy();
    // Each line only has to appear somewhere in the written file; their order is not checked.
    for (const char* line : {"AddType image/svg+xml .svg .svgz", "AddHandler cgi-script .cgi .pl",
                             "AddInputFilter DEFLATE .gz", "AddOutputFilter INCLUDES .shtml",
                             "AddEncoding x-compress .Z", "MultiviewsMatch Filters", "ModMimeUsePathInfo On"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    const std::string output = Check();
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << written;
}

TEST_F(MimeConfigApacheTest, WhatTheLanguageAndIconDialogsWritePassesTheCheck)
{
    auto languages = Open<LanguageSettingsDialog>("");
    modals.Then(Answer(".en .eng", "en"));
    ControlOf<QPushButton>(languages, "cmdAddLanguage")->click();
    modals.Then(Answer(".utf8", "UTF-8"));
    ControlOf<QPushButton>(languages, "cmdAddCharset")->click();
    // OK without touching the choice takes its current text, the first language row en, which
    // gives LanguagePriority en.
    modals.Then([](QDialog& shown) {
        auto& choice = dynamic_cast<LanguageChoiceDialog&>(shown);
        ControlOf<QPushButton>(choice, "cmdOk")->click();
    });
    ControlOf<QPushButton>(languages, "cmdAddLanguagePriority")->click();
    ControlOf<QComboBox>(languages, "cmbForceLanguagePriority")->setEditText("Prefer Fallback");
    ControlOf<QComboBox>(languages, "cmbCacheNegotiatedDocs")->setCurrentIndex(0);
    ControlOf<QComboBox>(languages, "cmbDefaultLanguage")->setEditText("en");
    ControlOf<QPushButton>(languages, "cmdOk")->click();
    Pump();

    ASSERT_TRUE(model.DeSerialize());
    // Icons go into the <Directory> section; each of the four tabs adds one row through the same
    // Add button, in tab order AddIcon, AddIconByType, AddIconByEncoding, AddDescription.
    auto icons = Open<IconSettingsDialog>("<Directory");
    const char* const rows[][2] = {{"/icons/binary.gif", ".bin .exe"},
                                   {"(TXT,/icons/text.gif)", "text/*"},
                                   {"/icons/compressed.gif", "x-compress x-gzip"},
                                   {"GZIP compressed document", ".gz .tgz"}};
    for (int tab = 0; tab < 4; ++tab) {
        ControlOf<QTabWidget>(icons, "sstIcons")->setCurrentIndex(tab);
        modals.Then(FillAndOk({{"txtIcon", rows[tab][0]}, {"txtAssociate", rows[tab][1]}}));
        ControlOf<QPushButton>(icons, "cmdAddIcon")->click();
    }
    ControlOf<QLineEdit>(icons, "txtDefaultIcon")->setText("/icons/my unknown.gif");
    ControlOf<QPushButton>(icons, "cmdOk")->click();
    Pump();

    const std::string written = WorkingCopy();
    // The encoding icon, entered as a bare path, is written without the parenthesised form; the
    // description gets quotes, and the default icon holding a blank is quoted.
    for (const char* line : {"AddLanguage en .en .eng", "AddCharset UTF-8 .utf8", "LanguagePriority en",
                             "ForceLanguagePriority Prefer Fallback", "CacheNegotiatedDocs On",
                             "DefaultLanguage en", "AddIcon /icons/binary.gif .bin .exe",
                             "AddIconByType (TXT,/icons/text.gif) text/*",
                             "AddIconByEncoding /icons/compressed.gif x-compress x-gzip",
                             "AddDescription \"GZIP compressed document\" .gz .tgz",
                             "DefaultIcon \"/icons/my unknown.gif\""})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    const std::string output = Check();
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << written;
}

// Why the dialog never offers ModMimeUsePathInfo at the server level.
TEST_F(MimeConfigApacheTest, ApacheRefusesModMimeUsePathInfoAtTheServerLevel)
{
    // The installed copy for Alpha, with a server-level ModMimeUsePathInfo line appended, must
    // fail the check.
    home.InstallWorkingCopy("Alpha", before + "ModMimeUsePathInfo On\r\n");
    EXPECT_FALSE(SyntaxCheckPassed(Check()));
}

}  // namespace
}  // namespace corvale::test::mime_config_apache_test
