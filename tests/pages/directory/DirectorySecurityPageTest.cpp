#include "DirectoryPagesKit.h"

#include "console/PageRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace corvale::test {
namespace {

// Names in lower case stay so: an edit changes a line's value, not its name.
const std::string kConf = Crlf({
    "ServerRoot \"/etc/apache\"",
    "AddHandler cgi-script .cgi",
    "AddHandler my-handler .my",
    "AddHandler MY-HANDLER .m2",
    "<Directory \"/var/www/html\">",
    "Options +Indexes FollowSymLinks -ExecCGI",
    "AllowOverride limit AuthConfig Indexes",
    "order deny,allow",
    "deny from all",
    "allow from 10.0.0.1 10.0.0.2",
    "Allow from example.test",
    "Require group staff admins",
    "Satisfy any",
    "AuthAuthoritative off",
    "AuthUserFile \"/etc/apache/my users\"",
    "SetHandler my-handler",
    "</Directory>",
    "<Directory /plain>",
    "</Directory>",
    "<Location /status>",
    "SetHandler server-status",
    "AllowOverride None",
    "</Location>",
    "<Files \"secret.txt\">",
    "SetHandler cgi-script",
    "Deny from all",
    "</Files>",
});

class DirectorySecurityPageTest : public SecurityPageFixture {
protected:
    void SetUp() override { Install(kConf); }

    // Edits the Options row at `row` through the entry dialog, choosing
    // `merge` when given, and closes the editor with OK.
    void EditOptionRow(DirectorySecurityPage& page, int row, const char* merge)
    {
        DirectoryOptionsDialog& editor = page.OptionsEditor();
        modals.Then([&editor, row](QDialog& dialog) {
            editor.lstvDirOptions->setCurrentItem(editor.lstvDirOptions->topLevelItem(row));
            editor.cmdEdit->click();
            dynamic_cast<DirectoryOptionsDialog&>(dialog).cmdOk->click();
        });
        modals.Then([merge](QDialog& dialog) {
            auto& entry = dynamic_cast<AddDirectoryOptionDialog&>(dialog);
            if (merge)
                entry.cmbMerge->setCurrentText(merge);
            entry.cmdOk->click();
        });
        page.cmdEditOptions->click();
    }
};

std::vector<std::string> Selected(const QListWidget* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

TEST_F(DirectorySecurityPageTest, LoadShowsTheSectionAsItStands)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ControlText(page->txtAllow), "10.0.0.1 10.0.0.2 example.test");
    EXPECT_EQ(ControlText(page->txtDeny), "all");
    EXPECT_EQ(ControlText(page->cmbOrder), "deny,allow");
    EXPECT_EQ(ControlText(page->cmbRequire), "group");
    EXPECT_EQ(ControlText(page->txtRequireFields), "staff admins");
    EXPECT_EQ(ControlText(page->cmbSatisfy), "any");
    EXPECT_EQ(ControlText(page->cmbAuthenticationAuthoritative), "off");
    EXPECT_EQ(ControlText(page->txtAuthenticationUserFile), "/etc/apache/my users");
    EXPECT_EQ(ControlText(page->txtAuthenticationGroupFile), "");
    EXPECT_EQ(Selected(page->lstAllowOverride), (std::vector<std::string>{"AuthConfig", "Limit", "Indexes"}));
    EXPECT_EQ(ControlText(page->cmbSetHandler), "my-handler");
    QStringList handlers;
    for (int i = 0; i < page->cmbSetHandler->count(); ++i)
        handlers << page->cmbSetHandler->itemText(i);
    EXPECT_EQ(handlers, (QStringList{"None", "default-handler", "send-as-is", "cgi-script", "imap-file", "server-info",
                                     "server-status", "type-map", "my-handler"}));
    const security::OptionsState options = page->OptionsEditor().Options();
    EXPECT_EQ(options.choice, security::OptionsState::Choice::Specified);
    EXPECT_EQ(options.rows, (std::vector<std::string>{"+Indexes", "FollowSymLinks", "-ExecCGI"}));
    EXPECT_TRUE(page->cmdBrowseAuthUserFile->isEnabled());
}

TEST_F(DirectorySecurityPageTest, ApplyWithoutEditsKeepsEveryByte)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    // Open and close both dialogs without a change on the way.
    modals.Then([](QDialog& dialog) { WizardOf(dialog).CmdCancel->click(); });
    modals.Then([](QDialog& dialog) { dynamic_cast<DirectoryOptionsDialog&>(dialog).cmdOk->click(); });
    page->CmdWizard->click();
    page->cmdEditOptions->click();
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
    ASSERT_FALSE(harness.snapIn->notifications.empty());
    EXPECT_EQ(harness.snapIn->notifications.back().data, "RefreshTreeView");
}

// A load or a focus change is no edit: the sheet's Apply stays disabled.
TEST_F(DirectorySecurityPageTest, TabbingThroughThePageIsNoEdit)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(sheet->IsApplyEnabled());
    QApplication::setActiveWindow(sheet);
    page->txtAllow->setFocus();
    for (int i = 0; i < 40; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        Pump();
    }
    EXPECT_FALSE(sheet->IsApplyEnabled());
    EXPECT_FALSE(page->IsChanged());
    for (QWidget* w : page->findChildren<QWidget*>())
        if (page->IsEdited(w))
            ADD_FAILURE() << w->objectName().toStdString();
}

TEST_F(DirectorySecurityPageTest, EachEditedControlWritesItsDirectiveAndNothingElse)
{
    struct Case {
        const char* what;
        std::function<void(DirectorySecurityPage&)> edit;
        const char* directive;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"allow", [](auto& p) { Type(p.txtAllow, " 10.0.0.9  example.test "); }, "Allow",
         {"allow From 10.0.0.9 example.test"}},
        {"allow emptied", [](auto& p) { Type(p.txtAllow, ""); }, "Allow", {}},
        {"deny", [](auto& p) { Type(p.txtDeny, "10.9.9.9"); }, "Deny", {"deny From 10.9.9.9"}},
        {"order", [](auto& p) { Type(p.cmbOrder, "Allow,Deny"); }, "Order", {"order Allow,Deny"}},
        {"require user list", [](auto& p) { Type(p.txtRequireFields, "ann bob cy"); }, "Require",
         {"Require group ann bob cy"}},
        {"require valid-user", [](auto& p) {
             Type(p.cmbRequire, "valid-user");
             Type(p.txtRequireFields, "");
         }, "Require", {"Require valid-user"}},
        {"require emptied", [](auto& p) {
             Type(p.cmbRequire, "");
             Type(p.txtRequireFields, "");
         }, "Require", {}},
        {"satisfy", [](auto& p) { Type(p.cmbSatisfy, "all"); }, "Satisfy", {"Satisfy all"}},
        {"authoritative", [](auto& p) { Type(p.cmbAuthenticationAuthoritative, "on"); }, "AuthAuthoritative",
         {"AuthAuthoritative on"}},
        {"user file with a blank", [](auto& p) { Type(p.txtAuthenticationUserFile, "/srv/pass words"); },
         "AuthUserFile", {"AuthUserFile \"/srv/pass words\""}},
        {"group file", [](auto& p) { Type(p.txtAuthenticationGroupFile, "/srv/groups"); }, "AuthGroupFile",
         {"AuthGroupFile \"/srv/groups\""}},
        {"override", [](auto& p) { p.lstAllowOverride->item(0)->setSelected(true); }, "AllowOverride",
         {"AllowOverride All AuthConfig Limit Indexes"}},
        {"override dropping a kept group", [](auto& p) {
             p.lstAllowOverride->item(5)->setSelected(false);
         }, "AllowOverride", {"AllowOverride AuthConfig Limit"}},
        {"handler", [](auto& p) { Type(p.cmbSetHandler, "cgi-script"); }, "SetHandler", {"SetHandler cgi-script"}},
        {"options all", [](auto& p) { p.OptionsEditor().optAll->setChecked(true); }, "Options", {"Options All"}},
        // The list spells the word "FollowSymlInks"; the file's spelling stays.
        {"option row edited unchanged", [this](auto& p) { EditOptionRow(p, 1, nullptr); }, "Options",
         {"Options +Indexes FollowSymLinks -ExecCGI"}},
        {"option row given a merge", [this](auto& p) { EditOptionRow(p, 1, "-"); }, "Options",
         {"Options +Indexes -FollowSymLinks -ExecCGI"}},
        {"a line break typed", [](auto& p) { Type(p.txtDeny, "10.1.1.1\r\nListen 81"); }, "Deny",
         {"deny From 10.1.1.1 Listen 81"}},
    };
    const std::vector<std::string> all = {"Allow", "Deny", "Order", "Require", "Satisfy", "AuthAuthoritative",
                                          "AuthUserFile", "AuthGroupFile", "AllowOverride", "SetHandler", "Options",
                                          "Listen"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home.InstallWorkingCopy("Alpha", kConf);
        DirectorySecurityPage* page = OpenOn("<Directory \"/var");
        ASSERT_NE(page, nullptr);
        std::map<std::string, std::vector<std::string>> before;
        for (const std::string& name : all)
            before[name] = Lines(name);
        c.edit(*page);
        Apply();
        for (const std::string& name : all)
            EXPECT_EQ(Lines(name), name == c.directive ? c.lines : before[name]) << name;
    }
}

// "None" allows nothing, so it is never chosen together with other entries:
// clicking it takes back the others, clicking another takes it back.
TEST_F(DirectorySecurityPageTest, NoneIsChosenAlone)
{
    struct Case {
        const char* what;
        const char* section;
        std::vector<QString> clicks;
        std::vector<std::string> chosen;
    };
    const Case cases[] = {
        {"None after three", "<Directory \"/var", {"None"}, {"None"}},
        {"another after None", "<Directory \"/var", {"None", "AuthConfig"}, {"AuthConfig"}},
        {"two after None", "<Directory /plain", {"None", "Limit", "FileInfo"}, {"Limit", "FileInfo"}},
        {"None taken back by a click", "<Directory /plain", {"None", "None"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home.InstallWorkingCopy("Alpha", kConf);
        DirectorySecurityPage* page = OpenOn(c.section);
        ASSERT_NE(page, nullptr);
        QListWidget* list = page->lstAllowOverride;
        for (const QString& entry : c.clicks) {
            const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
        }
        EXPECT_EQ(Selected(list), c.chosen);
        Apply();
        std::string written = "AllowOverride";
        for (const std::string& entry : c.chosen)
            written += " " + entry;
        EXPECT_EQ(Lines("AllowOverride"),
                  c.chosen.empty() ? std::vector<std::string>{} : std::vector<std::string>{written});
    }
}

// A <Limit> inside the directory restricts only its methods: its Order,
// Require and Satisfy are not the directory's. The page shows and writes the
// directory's own lines and leaves the Limit's as they are (writing through
// them would change who may PUT or DELETE).
TEST_F(DirectorySecurityPageTest, LinesOfALimitAreNotTheDirectorys)
{
    home.InstallWorkingCopy("Alpha", Crlf({"<Directory /guarded>", "<Limit PUT DELETE>", "Order allow,deny",
                                           "Allow from 10.0.0.0/8", "Require valid-user", "Satisfy all", "</Limit>",
                                           "</Directory>"}));
    DirectorySecurityPage* page = OpenOn("<Directory /guarded");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ControlText(page->cmbOrder), "");
    EXPECT_EQ(ControlText(page->cmbRequire), "");
    EXPECT_EQ(ControlText(page->cmbSatisfy), "");
    Type(page->cmbOrder, "Deny,Allow");
    Type(page->cmbSatisfy, "any");
    Apply();
    EXPECT_EQ(Lines("Order"), (std::vector<std::string>{"Order Deny,Allow", "Order allow,deny"}));
    EXPECT_EQ(Lines("Satisfy"), (std::vector<std::string>{"Satisfy any", "Satisfy all"}));
    EXPECT_EQ(Lines("Require"), (std::vector<std::string>{"Require valid-user"}));
    // The Limit's lines are still the Limit's: the directory's own new lines
    // go before its first section.
    const std::string text = WorkingCopy();
    EXPECT_LT(text.find("Satisfy any"), text.find("<Limit")) << text;
    EXPECT_LT(text.find("Satisfy all"), text.find("</Limit>")) << text;
}

TEST_F(DirectorySecurityPageTest, WizardModesSetAllowDenyAndOrderTogether)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    // The wizard opens on the Allow list.
    modals.Then([](QDialog& dialog) {
        HostAccessWizard& wizard = WizardOf(dialog);
        EXPECT_TRUE(wizard.OptAllow->isChecked());
        EXPECT_EQ(wizard.Hosts(), (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "example.test"}));
        EXPECT_EQ(wizard.LstIp->topLevelItem(0)->text(0), "Granted");
        SetWizard(security::HostMode::AllExceptListed, {"192.0.2.7"})(dialog);
    });
    page->CmdWizard->click();
    EXPECT_EQ(ControlText(page->txtAllow), "ALL");
    EXPECT_EQ(ControlText(page->txtDeny), "192.0.2.7");
    EXPECT_EQ(ControlText(page->cmbOrder), "Allow,Deny");
    EXPECT_TRUE(sheet->IsApplyEnabled());
    Apply();
    EXPECT_EQ(Lines("Allow"), std::vector<std::string>{"allow From ALL"});
    EXPECT_EQ(Lines("Deny"), std::vector<std::string>{"deny From 192.0.2.7"});
    EXPECT_EQ(Lines("Order"), std::vector<std::string>{"order Allow,Deny"});

    modals.Then([](QDialog& dialog) {
        HostAccessWizard& wizard = WizardOf(dialog);
        EXPECT_TRUE(wizard.OptDeny->isChecked());
        EXPECT_EQ(wizard.LstIp->topLevelItem(0)->text(0), "Denied");
        SetWizard(security::HostMode::OnlyListed, {"127.0.0.1"})(dialog);
    });
    page->CmdWizard->click();
    Apply();
    EXPECT_EQ(Lines("Allow"), std::vector<std::string>{"allow From 127.0.0.1"});
    EXPECT_EQ(Lines("Deny"), std::vector<std::string>{"deny From ALL"});
    EXPECT_EQ(Lines("Order"), std::vector<std::string>{"order Deny,Allow"});
}

TEST_F(DirectorySecurityPageTest, WizardOkOnWhatItShowsChangesNothing)
{
    // "Deny from all" alone lets nobody in: the wizard shows the empty list
    // of hosts that may, never "all except nobody".
    DirectorySecurityPage* page = OpenOnFilesItem("<Files");
    ASSERT_NE(page, nullptr);
    modals.Then([](QDialog& dialog) {
        HostAccessWizard& wizard = WizardOf(dialog);
        EXPECT_TRUE(wizard.OptAllow->isChecked());
        EXPECT_EQ(wizard.LstIp->topLevelItemCount(), 0);
        wizard.cmdOk->click();
    });
    modals.Then([](QDialog& dialog) { WizardOf(dialog).cmdOk->click(); });
    page->CmdWizard->click();
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
    DirectorySecurityPage* directory = OpenOn("<Directory \"/var");
    ASSERT_NE(directory, nullptr);
    directory->CmdWizard->click();
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
}

TEST_F(DirectorySecurityPageTest, WizardCancelAndCloseBoxLeaveTheBoxes)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    modals.Then([](QDialog& dialog) {
        HostAccessWizard& wizard = WizardOf(dialog);
        wizard.OptDeny->click();
        wizard.AddHost("10.7.7.7");
        wizard.CmdCancel->click();
    });
    modals.Then([](QDialog& dialog) {
        WizardOf(dialog).AddHost("10.7.7.7");
        dialog.close();
    });
    page->CmdWizard->click();
    page->CmdWizard->click();
    EXPECT_EQ(ControlText(page->txtAllow), "10.0.0.1 10.0.0.2 example.test");
    EXPECT_EQ(ControlText(page->txtDeny), "all");
    EXPECT_EQ(ControlText(page->cmbOrder), "deny,allow");
}

TEST_F(DirectorySecurityPageTest, WizardRowsFollowTheModeAndTheComputerDialog)
{
    HostAccessWizard wizard;
    wizard.Fill({security::HostMode::AllExceptListed, {}});
    EXPECT_TRUE(wizard.OptDeny->isChecked());
    // Each action drives one "Computer" dialog opened by Add.
    modals.Then([](QDialog& dialog) {
        AddHostDialog& computer = ComputerOf(dialog);
        EXPECT_TRUE(computer.OptSingle->isChecked());
        EXPECT_FALSE(computer.TxtDomain->isEnabled());
        Type(computer.TxtIp, "   ");
        computer.cmdOk->click();
        EXPECT_TRUE(computer.isVisible());  // nothing to add: it stays open
        Type(computer.TxtIp, " 10.0.0.5 ");
        computer.cmdOk->click();
    });
    modals.Then([](QDialog& dialog) {
        AddHostDialog& computer = ComputerOf(dialog);
        Type(computer.TxtIp, "10.0.0.6");
        computer.OptDomain->click();
        EXPECT_FALSE(computer.TxtIp->isEnabled());
        Type(computer.TxtDomain, "example.test");
        computer.cmdOk->click();
    });
    modals.Then([](QDialog& dialog) {
        Type(ComputerOf(dialog).TxtIp, "10.0.0.8");
        ComputerOf(dialog).CmdCancel->click();
    });
    wizard.CmdAdd->click();
    wizard.CmdAdd->click();
    wizard.CmdAdd->click();
    EXPECT_EQ(wizard.Hosts(), (std::vector<std::string>{"10.0.0.5", "example.test"}));
    EXPECT_EQ(wizard.LstIp->topLevelItem(0)->text(0), "Denied");
    wizard.OptAllow->click();
    EXPECT_EQ(wizard.LstIp->topLevelItem(1)->text(0), "Granted");
    // Remove acts on the selected row only, whichever row is current.
    const struct {
        const char* what;
        int current;
        int selected;
        std::vector<std::string> hosts;
    } removes[] = {
        {"no row current", -1, -1, {"10.0.0.5", "example.test"}},
        {"a current row not selected", 0, -1, {"10.0.0.5", "example.test"}},
        {"another row than the current one selected", 0, 1, {"10.0.0.5"}},
    };
    for (const auto& c : removes) {
        SCOPED_TRACE(c.what);
        QTreeWidget* list = wizard.LstIp;
        list->setCurrentItem(c.current < 0 ? nullptr : list->topLevelItem(c.current), 0,
                             QItemSelectionModel::NoUpdate);
        list->clearSelection();
        if (c.selected >= 0)
            list->topLevelItem(c.selected)->setSelected(true);
        wizard.CmdRemove->click();
        EXPECT_EQ(wizard.Hosts(), c.hosts);
    }
}

TEST_F(DirectorySecurityPageTest, LocationKeepsAllowOverrideAndFilesKeepSetHandler)
{
    DirectorySecurityPage* page = OpenOn("<Location");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->lstAllowOverride->isEnabled());
    EXPECT_FALSE(page->lblAllowOverride->isEnabled());
    EXPECT_TRUE(page->cmbSetHandler->isEnabled());
    page->lstAllowOverride->item(0)->setSelected(true);
    Apply();
    EXPECT_EQ(Lines("AllowOverride"), std::vector<std::string>{"AllowOverride None"});

    DirectorySecurityPage* files = OpenOnFilesItem("<Files");
    ASSERT_NE(files, nullptr);
    EXPECT_FALSE(files->cmbSetHandler->isEnabled());
    EXPECT_FALSE(files->lblSetHandler->isEnabled());
    EXPECT_EQ(ControlText(files->txtDeny), "all");
    Type(files->cmbSetHandler, "");
    Type(files->txtDeny, "10.0.0.3");
    harness.snapIn->notifications.clear();
    Apply();
    EXPECT_EQ(Lines("SetHandler"), std::vector<std::string>{"SetHandler cgi-script"});
    EXPECT_EQ(Lines("Deny"), std::vector<std::string>{"Deny From 10.0.0.3"});
    ASSERT_EQ(harness.snapIn->notifications.size(), 1u);
    EXPECT_TRUE(harness.snapIn->notifications[0].listItem);
    EXPECT_EQ(harness.snapIn->notifications[0].tag, sectionNo);
}

TEST_F(DirectorySecurityPageTest, OptionsEditorAddsEditsRemovesAndCancelPutsBack)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    DirectoryOptionsDialog& editor = page->OptionsEditor();
    auto entry = [](QDialog& dialog) -> AddDirectoryOptionDialog& {
        return dynamic_cast<AddDirectoryOptionDialog&>(dialog);
    };
    // Add "+MultiViews"; refuse an empty option; edit "-ExecCGI" to the bare
    // word; remove "FollowSymLinks"; OK.
    modals.Then([&](QDialog& dialog) {
        EXPECT_EQ(editor.lstvDirOptions->topLevelItemCount(), 3);
        editor.CmdAdd->click();
        editor.lstvDirOptions->setCurrentItem(editor.lstvDirOptions->topLevelItem(2));
        editor.cmdEdit->click();
        editor.lstvDirOptions->setCurrentItem(editor.lstvDirOptions->topLevelItem(1));
        editor.CmdRemove->click();
        dynamic_cast<DirectoryOptionsDialog&>(dialog).cmdOk->click();
    });
    modals.Then([&](QDialog& dialog) {
        AddDirectoryOptionDialog& add = entry(dialog);
        EXPECT_EQ(add.cmbOptions->currentIndex(), -1);
        add.cmdOk->click();
        EXPECT_EQ(messages.Count("Please specify Option"), 1);
        add.cmbMerge->setCurrentText("+");
        add.cmbOptions->setCurrentText("MultiViews");
        add.cmdOk->click();
    });
    modals.Then([&](QDialog& dialog) {
        AddDirectoryOptionDialog& add = entry(dialog);
        EXPECT_EQ(add.cmbMerge->currentText(), "-");
        EXPECT_EQ(add.cmbOptions->currentText(), "ExecCGI");
        add.cmbMerge->setCurrentText(" ");
        add.cmdOk->click();
    });
    page->cmdEditOptions->click();
    EXPECT_EQ(editor.Options().rows, (std::vector<std::string>{"+Indexes", "ExecCGI", "+MultiViews"}));

    // Cancel puts back rows and choice.
    modals.Then([&](QDialog& dialog) {
        editor.optAll->click();
        EXPECT_FALSE(editor.framOptions->isEnabled());
        editor.lstvDirOptions->clear();
        dynamic_cast<DirectoryOptionsDialog&>(dialog).CmdCancel->click();
    });
    page->cmdEditOptions->click();
    EXPECT_EQ(editor.Options().choice, security::OptionsState::Choice::Specified);
    EXPECT_EQ(editor.Options().rows, (std::vector<std::string>{"+Indexes", "ExecCGI", "+MultiViews"}));
    Apply();
    EXPECT_EQ(Lines("Options"), std::vector<std::string>{"Options +Indexes ExecCGI +MultiViews"});
}

TEST_F(DirectorySecurityPageTest, SectionWithoutOptionsStaysWithoutUnlessRowsAreAdded)
{
    DirectorySecurityPage* page = OpenOn("<Directory /plain");
    ASSERT_NE(page, nullptr);
    DirectoryOptionsDialog& editor = page->OptionsEditor();
    EXPECT_FALSE(editor.optAll->isChecked());
    EXPECT_FALSE(editor.optSpecifiedOptions->isChecked());
    Apply();
    EXPECT_EQ(WorkingCopy(), canonical);
    modals.Then([&](QDialog& dialog) {
        editor.CmdAdd->click();
        dynamic_cast<DirectoryOptionsDialog&>(dialog).cmdOk->click();
    });
    modals.Then([&](QDialog& dialog) {
        auto& add = dynamic_cast<AddDirectoryOptionDialog&>(dialog);
        add.cmbOptions->setCurrentText("indexes");
        add.cmdOk->click();
    });
    page->cmdEditOptions->click();
    Apply();
    EXPECT_EQ(Lines("Options"), std::vector<std::string>{"Options indexes"});
}

TEST(DirectorySecurityRegistration, RegisteredByItsName)
{
    PageRegistry registry;
    RegisterDirectoryPages(registry);
    EXPECT_TRUE(registry.Contains("ppgDirectorySecurity"));
}

class RemoteSecurityPageTest : public SecurityPageFixture {
protected:
    void SetUp() override { Install(kConf, true); }
};

TEST_F(RemoteSecurityPageTest, BrowseIsOnlyForALocalServer)
{
    DirectorySecurityPage* page = OpenOn("<Directory \"/var");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->cmdBrowseAuthUserFile->isEnabled());
    EXPECT_FALSE(page->cmdBrowseAuthGroupFile->isEnabled());
}

}  // namespace
}  // namespace corvale::test
