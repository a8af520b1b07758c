#include "support/SettingsDialogFixture.h"

#include "dialogs/server_tuning/EnvVariableEntryDialog.h"
#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"

#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace corvale::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const std::string kEnvironment = Crlf({
    "ServerRoot /etc/apache2",
    "SetEnv APP_MODE production",
    "SetEnv GREETING \"hello world\"",
    "PassEnv PATH LANG",
    "UnsetEnv SECRET",
    "BrowserMatch \"Mozilla/2\" nokeepalive",
    "SetEnvIf Remote_Addr \"^10\\.1\\.\" intranet=1 trusted",
    "SetEnvIf Request_URI \\.gif$ image",
    "ScriptLog logs/cgi.log",
    "ScriptLog logs/second.log",
    "ScriptLogBuffer 1024",
    "<IfModule mod_env.c>",
    "SetEnv INSIDE 1",
    "</IfModule>",
});

// Types a row's new text as the in-place editor commits it.
void TypeInPlace(QTreeWidget* list, int row, const std::string& text)
{
    list->topLevelItem(row)->setText(0, QString::fromStdString(text));
}

class EnvironmentVariablesDialogTest : public SettingsDialogFixture {};

TEST_F(EnvironmentVariablesDialogTest, LoadsTheScopesOwnLinesWithEveryParameter)
{
    Install(kEnvironment);
    auto dialog = Open<EnvironmentVariablesDialog>();
    EXPECT_EQ(RowsIn(dialog->lstvSetCGI), (Rows{{"APP_MODE", "production"}, {"GREETING", "\"hello world\""}}));
    EXPECT_EQ(RowsIn(dialog->lstvPassCGI), (Rows{{"PATH LANG"}}));
    EXPECT_EQ(RowsIn(dialog->lstvUnSetCGI), (Rows{{"SECRET"}}));
    EXPECT_EQ(RowsIn(dialog->lstvBMatch), (Rows{{"\"Mozilla/2\" nokeepalive"}}));
    EXPECT_EQ(RowsIn(dialog->lstvSetEnvIf),
              (Rows{{"Remote_Addr \"^10\\.1\\.\" intranet=1 trusted"}, {"Request_URI \\.gif$ image"}}));
    EXPECT_EQ(dialog->txtScriptLog->text(), "logs/cgi.log");
    EXPECT_EQ(dialog->txtScriptLogBuffer->text(), "1024");
    EXPECT_EQ(dialog->txtScriptLogLength->text(), "");
    EXPECT_EQ(dialog->sstCGI->tabText(1), "Pass  (CGI)");
    EXPECT_EQ(dialog->sstCGI->currentIndex(), 0);
    EXPECT_TRUE(dialog->optBrowserMatch->isChecked());
    EXPECT_EQ(dialog->GeneralList(), dialog->lstvBMatch);
    EXPECT_FALSE(dialog->cmdApply->isEnabled());
}

struct SaveCase {
    const char* what;
    std::function<void(EnvironmentVariablesDialog&, ModalScript&)> edit;
    std::vector<std::pair<std::string, std::string>> replaced;  // line before -> line after ("" deletes)
    std::vector<std::pair<std::string, std::string>> inserted;  // after this line -> new line
};

// The file with lines replaced, deleted or inserted after others.
std::string Edited(std::string text, const SaveCase& c)
{
    for (const auto& [before, after] : c.replaced) {
        const std::size_t at = text.find(before + "\r\n");
        EXPECT_NE(at, std::string::npos) << before;
        if (at != std::string::npos)
            text.replace(at, before.size() + 2, after.empty() ? "" : after + "\r\n");
    }
    for (const auto& [anchor, line] : c.inserted) {
        const std::size_t at = text.find(anchor + "\r\n");
        EXPECT_NE(at, std::string::npos) << anchor;
        if (at != std::string::npos)
            text.insert(at + anchor.size() + 2, line + "\r\n");
    }
    return text;
}

TEST_F(EnvironmentVariablesDialogTest, EachRowKeepsItsLineQuotesAndAllItsVariables)
{
    const std::vector<SaveCase> cases = {
        {"OK with nothing edited", [](EnvironmentVariablesDialog&, ModalScript&) {}, {}, {}},
        {"a SetEnv added: a value with blanks is quoted, after the last SetEnv",
         [](EnvironmentVariablesDialog& d, ModalScript& modals) {
             modals.Then(FillAndOk({{"txtEnvVariable", "MOTD"}, {"txtEnvValue", "good day"}}));
             d.cmdAddSetCGI->click();
         },
         {},
         {{"SetEnv GREETING \"hello world\"", "SetEnv MOTD \"good day\""}}},
        {"a SetEnv edited in its place",
         [](EnvironmentVariablesDialog& d, ModalScript& modals) {
             SelectRow(d.lstvSetCGI, 0);
             modals.Then(FillAndOk({{"txtEnvVariable", "APP_MODE"}, {"txtEnvValue", "staging"}}));
             d.cmdEditSetCGI->click();
         },
         {{"SetEnv APP_MODE production", "SetEnv APP_MODE staging"}},
         {}},
        {"a SetEnvIf edited in place; the other keeps its quoted pattern",
         [](EnvironmentVariablesDialog& d, ModalScript&) {
             d.optSetEnvIf->click();
             TypeInPlace(d.lstvSetEnvIf, 1, "Request_URI \\.png$ image");
         },
         {{"SetEnvIf Request_URI \\.gif$ image", "SetEnvIf Request_URI \\.png$ image"}},
         {}},
        {"a PassEnv removed",
         [](EnvironmentVariablesDialog& d, ModalScript&) {
             SelectRow(d.lstvPassCGI, 0);
             d.cmdRemovePassCGI->click();
         },
         {{"PassEnv PATH LANG", ""}},
         {}},
        {"a BrowserMatchNoCase added in place, a blank row left out",
         [](EnvironmentVariablesDialog& d, ModalScript&) {
             d.optBrowserMatchNoCase->click();
             d.cmdAddGeneralCGI->click();
             TypeInPlace(d.lstvBMatchNoCase, 0, "\"MSIE 6\" force-response-1.0");
             d.cmdAddGeneralCGI->click();
         },
         {},
         // A list that had no line starts at the end of its scope.
         {{"ScriptLogBuffer 1024", "BrowserMatchNoCase \"MSIE 6\" force-response-1.0"}}},
        {"ScriptLog cleared deletes the first only; a length added",
         [](EnvironmentVariablesDialog& d, ModalScript&) {
             d.txtScriptLog->setText("   ");
             d.txtScriptLogLength->setText("10385760");
         },
         {{"ScriptLog logs/cgi.log", ""}},
         {{"ScriptLogBuffer 1024", "ScriptLogLength 10385760"}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Install(kEnvironment);
        // The file in the model's own layout, as any first Apply writes it.
        ASSERT_TRUE(model.WriteFile());
        const std::string before = WorkingCopy();
        auto dialog = Open<EnvironmentVariablesDialog>();
        c.edit(*dialog, modals);
        dialog->cmdOk->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(WorkingCopy(), Edited(before, c));
    }
}

TEST_F(EnvironmentVariablesDialogTest, ListEditing)
{
    Install(Crlf({"UnsetEnv A", "UnsetEnv B", "UnsetEnv C", "UnsetEnv D", "UnsetEnv E", "SetEnv X 1"}));
    auto dialog = Open<EnvironmentVariablesDialog>();
    QTreeWidget* unset = dialog->lstvUnSetCGI;
    dialog->sstCGI->setCurrentIndex(2);

    // Remove the third of five: the first is selected then.
    SelectRow(unset, 2);
    dialog->cmdRemoveUnSetCGI->click();
    EXPECT_EQ(RowsIn(unset), (Rows{{"A"}, {"B"}, {"D"}, {"E"}}));
    EXPECT_EQ(unset->currentItem(), unset->topLevelItem(0));
    EXPECT_TRUE(dialog->cmdApply->isEnabled());

    // Blank rows, wherever they stand, go when the list is left; a row
    // with text keeps its blanks.
    dialog->cmdAddUnSetCGI->click();
    TypeInPlace(unset, 4, "  ");
    dialog->cmdAddUnSetCGI->click();
    TypeInPlace(unset, 5, " F ");
    dialog->cmdAddUnSetCGI->click();
    dialog->txtScriptLog->setFocus();
    Pump();
    EXPECT_EQ(RowsIn(unset), (Rows{{"A"}, {"B"}, {"D"}, {"E"}, {" F "}}));

    // The General option shows its own list; the rows of the others stay.
    dialog->optSetEnvIf->click();
    EXPECT_EQ(dialog->GeneralList(), dialog->lstvSetEnvIf);
    dialog->cmdAddGeneralCGI->click();
    TypeInPlace(dialog->lstvSetEnvIf, 0, "Remote_Addr ^127 local");
    dialog->optBrowserMatch->click();
    EXPECT_EQ(dialog->GeneralList(), dialog->lstvBMatch);
    EXPECT_EQ(dialog->lstvSetEnvIf->topLevelItemCount(), 1);

    // SetEnv: Cancel adds nothing; a name already listed is added again;
    // the entry dialog wants both fields, a blank value passes (and the
    // line then names the variable alone).
    modals.Then([&](QDialog& shown) {
        auto& entry = dynamic_cast<EnvVariableEntryDialog&>(shown);
        EXPECT_EQ(entry.windowTitle(), "Add new environment variable");
        FillAndOk(entry, {{"txtEnvVariable", "Y"}});
        EXPECT_TRUE(entry.isVisible());
        EXPECT_EQ(messages.Count("Please enter environment variable name and value"), 1);
        entry.CmdCancel->click();
    });
    dialog->cmdAddSetCGI->click();
    EXPECT_EQ(dialog->lstvSetCGI->topLevelItemCount(), 1);
    modals.Then(FillAndOk({{"txtEnvVariable", "X"}, {"txtEnvValue", " "}}));
    dialog->cmdAddSetCGI->click();
    EXPECT_EQ(RowsIn(dialog->lstvSetCGI), (Rows{{"X", "1"}, {"X", ""}}));

    dialog->cmdOk->click();
    EXPECT_EQ(WorkingCopy(), Crlf({"UnsetEnv A", "UnsetEnv B", "UnsetEnv D", "UnsetEnv E", "UnsetEnv F",
                                   "SetEnv X 1", "SetEnv X", "SetEnvIf Remote_Addr ^127 local"}));
}

// A row just added is being typed in its editor; Remove takes it away once,
// though the editor's closing takes the focus from the list, which drops
// blank rows too.
TEST_F(EnvironmentVariablesDialogTest, RemoveTakesTheRowBeingTypedAwayOnce)
{
    Install(Crlf({"UnsetEnv A", "UnsetEnv B"}));
    auto dialog = Open<EnvironmentVariablesDialog>();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    struct Case {
        int tab;
        QPushButton* add;
        QPushButton* remove;
        QTreeWidget* list;
        Rows left;
    };
    const Case cases[] = {
        {1, dialog->cmdAddPassCGI, dialog->cmdRemovePassCGI, dialog->lstvPassCGI, {}},
        {2, dialog->cmdAddUnSetCGI, dialog->cmdRemoveUnSetCGI, dialog->lstvUnSetCGI, {{"A"}, {"B"}}},
        {3, dialog->cmdAddGeneralCGI, dialog->cmdRemoveGeneralCGI, dialog->lstvBMatch, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add->objectName().toStdString());
        dialog->sstCGI->setCurrentIndex(c.tab);
        c.add->click();
        Pump();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        ASSERT_TRUE(c.list->isAncestorOf(QApplication::focusWidget()));
        c.remove->click();
        Pump();
        EXPECT_EQ(RowsIn(c.list), c.left);
    }
}

TEST_F(EnvironmentVariablesDialogTest, BrowseFollowsOnlyWhereTheFilesAre)
{
    home.InstallCatalogue(CatalogueXml({{"ScriptLog", "1.3.29", "The CGI error log."},
                                        {"ScriptLogBuffer", "1.3.29", "Buffer."}}));
    Install(Crlf({"ScriptLogBuffer 1024"}));
    for (bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "remote");
        state.serverIsLocal = local;
        auto dialog = Open<EnvironmentVariablesDialog>();
        EXPECT_EQ(dialog->cmdBrowseSLog->isEnabled(), local);
        EXPECT_FALSE(dialog->txtScriptLog->isEnabled());
        EXPECT_FALSE(dialog->lblScriptLogBuffer->isEnabled());
        // A field the server lacks is not written, whatever it shows.
        dialog->txtScriptLogBuffer->setText("");
        dialog->cmdOk->click();
        EXPECT_EQ(WorkingCopy(), Crlf({"ScriptLogBuffer 1024"}));
    }
}

TEST_F(EnvironmentVariablesDialogTest, AWrittenFilePassesTheSyntaxCheck)
{
    const std::string root = home.PathOf("");
    Install("ServerRoot \"" + root + "\"\r\n" +
            Crlf({"ServerName localhost", "Listen 127.0.0.1:8080",
                  "LoadModule env_module /usr/lib/apache2/modules/mod_env.so",
                  "LoadModule setenvif_module /usr/lib/apache2/modules/mod_setenvif.so",
                  "LoadModule cgi_module /usr/lib/apache2/modules/mod_cgi.so",
                  "SetEnvIf Remote_Addr \"^10\\.1\\.\" intranet=1 trusted"}) +
            "ErrorLog \"" + root + "/error.log\"\r\n");
    auto dialog = Open<EnvironmentVariablesDialog>();
    modals.Then(FillAndOk({{"txtEnvVariable", "MOTD"}, {"txtEnvValue", "good day"}}));
    dialog->cmdAddSetCGI->click();
    dialog->cmdAddPassCGI->click();
    TypeInPlace(dialog->lstvPassCGI, 0, "PATH");
    dialog->optBrowserMatchNoCase->click();
    dialog->cmdAddGeneralCGI->click();
    TypeInPlace(dialog->lstvBMatchNoCase, 0, "\"MSIE 6\" nokeepalive");
    dialog->txtScriptLog->setText("\"" + QString::fromStdString(root) + "/cgi log.txt\"");
    dialog->txtScriptLogLength->setText("10385760");
    dialog->cmdOk->click();
    const std::string output = SyntaxCheck();
    EXPECT_TRUE(SyntaxCheckPassed(output)) << output << "\n" << WorkingCopy();
}

}  // namespace
}  // namespace corvale::test

namespace corvale::test {
namespace {

TEST_F(EnvironmentVariablesDialogTest, ALineBreakTypedInARowIsRefusedAndSplitsNoLine)
{
    Install(kEnvironment);
    ASSERT_TRUE(model.WriteFile());
    const std::string before = WorkingCopy();
    auto dialog = Open<EnvironmentVariablesDialog>();
    TypeInPlace(dialog->lstvUnSetCGI, 0, "SECRET\nListen 81");
    dialog->cmdOk->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(messages.asked.empty());
    EXPECT_EQ(WorkingCopy(), before);
}

}  // namespace
}  // namespace corvale::test
