/*
 * Tests the settings and entry dialogs that a property page opens, and the error box text. The
 * fixture opens a registered test page against a server and queues one callback per modal dialog
 * with `modals.Then`. Each dialog shown takes the oldest queued callback, including a dialog
 * opened from inside another's callback, and `Pending()` reports those left. Because button clicks
 * open dialogs modally, a `Click` returns only after its dialog has closed, so checks after it see
 * the dialog's final effect. Tests judge results by the working copy, the snapshot file, snap-in
 * notifications, help requests and the message boxes asked.
 */
#include "support/PageDriver.h"
#include "TestForms.h"

#include "frame/FrameServices.h"
#include "model/CatalogueChecksum.h"
#include "model/ModelErrors.h"
#include "support/EntryAnswer.h"
#include "support/SnapshotDamage.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTest>

namespace corvale::test::dialog_frame_test {
namespace {

const std::string kDialogFrameConf = Crlf({
    "ServerAdmin admin@example.test",
    "CacheRoot \"/var/cache/apache\"",
    "Listen 80",
    "Listen 8080",
    "<Directory \"/var/www\">",
    "ServerAdmin dir@example.test",
    "</Directory>",
});

// Collects each row's display text in list order, so a comparison catches rows that are missing,
// added or reordered.
std::vector<std::string> Rows(const QTreeWidget* list)
{
    std::vector<std::string> rows;
    for (const ListViewRow& row : RowsOf(list))
        rows.push_back(row.text);
    return rows;
}

// Reads the tag kept on each top-level item as an int, so a test can check that a restore brings
// back each row's tag along with its text.
std::vector<int> Tags(const QTreeWidget* list)
{
    std::vector<int> tags;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        tags.push_back(RowTag(list->topLevelItem(i)).toInt());
    return tags;
}

// `click()` emits its signal at once, so a modal opened by the button runs to completion, queued
// callback included, before this returns.
void Click(QPushButton* button)
{
    button->click();
}

class DialogFrameTest : public FrameFixture {
protected:
    // Both servers get the same configuration, and the test page is registered under "ppgTest"
    // with the title "Test" so that `OpenMain` can open it.
    void SetUp() override
    {
        AddAlphaAndRemote(kDialogFrameConf);
        harness.Register<TestPage>("ppgTest", "Test");
    }

    // The callers assert a non-null page before using it. "Alpha" is the default server and
    // "Remote" the other.
    TestPage* OpenMain(const std::string& server = "Alpha")
    {
        return OpenMainServerPage<TestPage>(server);
    }


};

TEST_F(DialogFrameTest, ASettingsDialogLoadsItsScopeGatesAndOpensWithApplyDisabled)
{
    TestPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    bool ran = false;
    // The callback runs while the dialog is modal. `ran` proves it ran at all, since a dialog that
    // never opened would silently skip every check inside.
    modals.Then([&](QDialog& shown) {
        auto& dialog = dynamic_cast<TestSettingsDialog&>(shown);
        ran = true;
        EXPECT_EQ(dialog.Model(), page->Model());
        EXPECT_EQ(dialog.ScopeNo(), ServerLevelNo);
        // One load and one activation for one opening: any double load would show up here.
        EXPECT_EQ(dialog.loads, 1);
        EXPECT_EQ(dialog.activations, 1);
        EXPECT_EQ(dialog.txtServerAdmin->text(), "admin@example.test");
        EXPECT_EQ(dialog.txtCacheRoot->text(), "/var/cache/apache");
        // Loading filled the fields, yet Apply waits for an edit.
        EXPECT_FALSE(dialog.cmdApply->isEnabled());
        // The sheet's selection state reaches the dialog.
        EXPECT_EQ(&dialog.State(), &page->State());
        // `Listen` is gated off on Alpha, the server whose version the Remove test treats as not
        // knowing it, while the controls of known directives stay enabled.
        EXPECT_FALSE(dialog.txtListen->isEnabled());
        EXPECT_TRUE(dialog.lblServerAdmin->isEnabled());
        EXPECT_TRUE(dialog.cmdBrowse->isEnabled());
        // Entering the control is what makes the tooltip be looked up. The title is the
        // directive's name and the text is its description.
        PointerEnters(dialog.txtServerAdmin);
        EXPECT_EQ(dialog.Tooltips().TipOf(dialog.txtServerAdmin)->Title(), "ServerAdmin");
        EXPECT_EQ(dialog.Tooltips().TipOf(dialog.txtServerAdmin)->TipText(),
                  "The address the server gives in its error pages.");
    });
    Click(page->cmdSettings);
    EXPECT_TRUE(ran);
    // `shown` records the window title of each modal in order, so this also proves that no other
    // dialog opened.
    EXPECT_EQ(modals.shown, std::vector<std::string>{"Test Settings"});
}

TEST_F(DialogFrameTest, ApplyAndOkSaveWriteAndNotifyCancelDropsTheRest)
{
    TestPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    // First opening: Apply writes the working copy at once and disables itself while the dialog
    // stays open. A later edit is then dropped by Cancel.
    modals.Then([&](QDialog& shown) {
        auto& dialog = dynamic_cast<TestSettingsDialog&>(shown);
        dialog.txtServerAdmin->setText("applied@example.test");
        EXPECT_TRUE(dialog.cmdApply->isEnabled());
        Click(dialog.cmdApply);
        EXPECT_FALSE(dialog.cmdApply->isEnabled());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(WorkingCopy().find("ServerAdmin applied@example.test\r\n"), std::string::npos);
        dialog.txtCacheRoot->setText("/dropped");
        Click(dialog.CmdCancel);
    });
    // OK saves even when nothing was edited.
    modals.Then([&](QDialog& shown) {
        auto& dialog = dynamic_cast<TestSettingsDialog&>(shown);
        EXPECT_EQ(dialog.txtCacheRoot->text(), "/var/cache/apache");
        dialog.txtServerName->setText("www.example.test");
        Click(dialog.cmdOk);
        EXPECT_FALSE(dialog.isVisible());
    });
    // Two clicks use up the two queued callbacks in order. `Pump` then delivers any posted events
    // before the file is checked.
    Click(page->cmdSettings);
    Click(page->cmdSettings);
    Pump();
    EXPECT_NE(WorkingCopy().find("ServerName www.example.test\r\n"), std::string::npos);
    EXPECT_EQ(WorkingCopy().find("/dropped"), std::string::npos);
    // One notification from Apply and one from OK, each carrying "RefreshTreeView" with tag -1.
    // Cancel sends none.
    ASSERT_EQ(harness.snapIn->notifications.size(), 2u);
    for (const Notification& note : harness.snapIn->notifications) {
        EXPECT_EQ(note.data, "RefreshTreeView");
        EXPECT_EQ(note.tag, -1);
    }
    // The page's own Apply reloads the snapshot first, so what the dialog
    // wrote of directives the page does not show stays.
    page->txtPlain->setText("edit");
    sheet->Apply();
    EXPECT_NE(WorkingCopy().find("ServerName www.example.test\r\n"), std::string::npos);
}

TEST_F(DialogFrameTest, ASettingsDialogWritesNothingFromAModelItCannotReload)
{
    // Runs once for each kind of snapshot damage. The snapshot is removed and the working copy
    // reinstalled so that each pass starts from the same files.
    for (const SnapshotDamage& damage : SnapshotDamages()) {
        SCOPED_TRACE(damage.what);
        std::filesystem::remove_all(home.PathOf(FrameHome::SnapshotOf("Alpha")));
        home.InstallWorkingCopy("Alpha", kDialogFrameConf);
        messages.asked.clear();
        TestPage* page = OpenMain();
        ASSERT_NE(page, nullptr);
        const std::string before = WorkingCopy();
        bool hadSnapshot = false;
        std::string damaged;
        modals.Then([&](QDialog& shown) {
            auto& dialog = dynamic_cast<TestSettingsDialog&>(shown);
            // The damage comes after the dialog has loaded, so only the save on OK meets the
            // broken snapshot.
            damage.apply(home.PathOf(FrameHome::SnapshotOf("Alpha")));
            // The state right after the damage is recorded, so the checks below can show that the
            // failed save neither recreated, repaired nor removed the snapshot.
            hadSnapshot = std::filesystem::is_regular_file(home.PathOf(FrameHome::SnapshotOf("Alpha")));
            damaged = home.Read(FrameHome::SnapshotOf("Alpha"));
            dialog.txtServerAdmin->setText("lost@example.test");
            Click(dialog.cmdOk);
            // Said once, and the dialog stays open with what was typed.
            EXPECT_EQ(messages.asked.size(), 1u);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.cmdApply->isEnabled());
            Click(dialog.CmdCancel);
        });
        Click(page->cmdSettings);
        Pump();
        EXPECT_EQ(WorkingCopy(), before);
        EXPECT_EQ(std::filesystem::is_regular_file(home.PathOf(FrameHome::SnapshotOf("Alpha"))), hadSnapshot);
        EXPECT_EQ(home.Read(FrameHome::SnapshotOf("Alpha")), damaged);
        EXPECT_TRUE(harness.snapIn->notifications.empty());
        // The sheet is closed so that the next pass opens a fresh page against the reinstalled
        // files.
        sheet->close();
        Pump();
    }
}

TEST_F(DialogFrameTest, ASettingsDialogWithoutAScopeLoadsAndWritesNothing)
{
    TestPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    const std::string before = WorkingCopy();
    // Both ways of lacking a scope: no model at all, or a model with the unset parent number. In
    // either case OK closes the dialog without loading or writing anything.
    for (bool withModel : {false, true}) {
        TestSettingsDialog dialog(page->Host(), page, /*presetUnset=*/true);
        if (withModel)
            dialog.SetScope(page->Model(), ParentNoUnset);
        modals.Then([](QDialog& shown) {
            auto& settings = dynamic_cast<TestSettingsDialog&>(shown);
            settings.txtServerAdmin->setText("nobody@example.test");
            Click(settings.cmdOk);
        });
        // `ExecModal` runs the dialog so that the queued callback can type into it and press OK.
        ExecModal(dialog);
        EXPECT_EQ(dialog.loads, 0);
        EXPECT_FALSE(dialog.isVisible());
    }
    Pump();
    EXPECT_EQ(WorkingCopy(), before);
    EXPECT_TRUE(harness.snapIn->notifications.empty());
}

TEST_F(DialogFrameTest, AFailedChecksumIsSaidAtEveryActivationAndChangesNoControl)
{
    TestPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    // With the checksum broken, every activation reports it and gating is skipped, so controls
    // that would be gated stay enabled.
    home.BreakChecksum();
    messages.asked.clear();
    modals.Then([&](QDialog& shown) {
        auto& dialog = dynamic_cast<TestSettingsDialog&>(shown);
        EXPECT_EQ(messages.Count(kChecksumFailedMessage), 1);
        // Listen is not a 1.3.29 directive, but nothing was gated.
        EXPECT_TRUE(dialog.txtListen->isEnabled());
        // The entry dialog takes the callback queued second, which sees a count of 2: the first
        // activation plus the entry dialog's own. When it closes, this dialog is activated again,
        // which makes 3.
        Click(dialog.cmdEntry);
        // The entry dialog's activation, then this one's again.
        EXPECT_EQ(messages.Count(kChecksumFailedMessage), 3);
        EXPECT_EQ(dialog.activations, 2);
    });
    modals.Then([&](QDialog&) { EXPECT_EQ(messages.Count(kChecksumFailedMessage), 2); });
    Click(page->cmdSettings);
    // Zero pending shows that the entry dialog really opened and took its callback.
    EXPECT_EQ(modals.Pending(), 0u);
}

// A control without a help id of its own opens its form's, and an entry
// dialog without one its opener's; with none anywhere, 0.
TEST_F(DialogFrameTest, F1AnywhereInADialogOpensHelpAtItsFocusedControl)
{
    TestPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    // The help key is acted on at its release, with Alt held. The window is activated and the
    // control focused first, because help follows the focused control. Each press must give
    // exactly one request, naming the id and the help file in the program folder.
    auto pressF1 = [this](QWidget* control, std::uint32_t id) {
        QApplication::setActiveWindow(control->window());
        help.requests.clear();
        control->setFocus();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::AltModifier);
        QApplication::sendEvent(control, &release);
        ASSERT_EQ(help.requests.size(), 1u) << control->metaObject()->className();
        EXPECT_EQ(help.requests.front().contextId, id);
        EXPECT_EQ(help.requests.front().helpFile, home.PathOf("Corvale.chm"));
    };
    modals.Then([&](QDialog& shown) {
        auto& dialog = dynamic_cast<TestSettingsDialog&>(shown);
        // `CacheRoot` and `ServerAdmin` carry their own ids. Browse has none and the form none
        // yet, so it gives 0.
        for (auto [control, id] : {std::pair<QWidget*, std::uint32_t>{dialog.txtCacheRoot, 242},
                                   {dialog.txtServerAdmin, 142}, {dialog.cmdBrowse, 0}})
            pressF1(control, id);
        // Once the form declares 198, Browse falls back to it, while a control with its own id
        // keeps that id.
        dialog.DeclareFormHelp(198);
        pressF1(dialog.cmdBrowse, 198);
        pressF1(dialog.txtCacheRoot, 242);
        // Queued from inside the callback, so it is the next one waiting when `cmdEntry` opens the
        // port entry dialog. Its address field has no id and takes the opener's form id, 198. The
        // port field has its own, 224.
        modals.Then([&](QDialog& entry) {
            auto& port = dynamic_cast<TestPortEntry&>(entry);
            pressF1(port.txtAddress, 198);
            pressF1(port.txtPort, 224);
            port.reject();
        });
        Click(dialog.cmdEntry);
    });
    Click(page->cmdSettings);
    EXPECT_EQ(modals.Pending(), 0u);
}

TEST_F(DialogFrameTest, BrowseIsOfferedForALocalServerAndFillsTheChosenFile)
{
    TestPage* page = OpenMain();
    ASSERT_NE(page, nullptr);
    // The file must exist for the scripted file chooser to pick it.
    home.Write("chosen.conf", "x");
    modals.Then([&](QDialog& shown) {
        auto& dialog = dynamic_cast<TestSettingsDialog&>(shown);
        // Each Browse opens a file dialog that takes the next queued callback: the first is
        // rejected, the second chooses the file, whose full path then fills the field.
        Click(dialog.cmdBrowse);  // cancelled: the text stays
        EXPECT_EQ(dialog.txtCacheRoot->text(), "/var/cache/apache");
        Click(dialog.cmdBrowse);
        EXPECT_EQ(dialog.txtCacheRoot->text(), QString::fromStdString(home.PathOf("chosen.conf")));
    });
    modals.Then([](QDialog& shown) { shown.reject(); });
    modals.Then(ChooseFile(home.PathOf("chosen.conf")));
    Click(page->cmdSettings);
    sheet->close();

    // Remote is not local, so Browse is disabled.
    TestPage* remote = OpenMain("Remote");
    ASSERT_NE(remote, nullptr);
    modals.Then([](QDialog& shown) {
        EXPECT_FALSE(dynamic_cast<TestSettingsDialog&>(shown).cmdBrowse->isEnabled());
    });
    Click(remote->cmdSettings);
}

TEST_F(DialogFrameTest, AnEntryDialogRequiresItsFieldsFilled)
{
    struct Case {
        const char* address;
        const char* port;
        bool accepted;
    };
    // White space alone is no value.
    const Case cases[] = {{"", "80", false}, {"10.0.0.1", "", false}, {" ", " ", false}, {"10.0.0.1", "\t\v", false},
                          {"10.0.0.1", "80", true}};
    // OK clicked, or Return in a field (the default button): the same.
    const struct {
        const char* name;
        std::function<void(TestPortEntry&)> press;
    } presses[] = {
        {"OK clicked", [](TestPortEntry& e) { Click(e.cmdOk); }},
        {"Return", [](TestPortEntry& e) { QTest::keyClick(e.txtPort, Qt::Key_Return); }},
    };
    for (const auto& press : presses) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(press.name) + " on \"" + c.address + "\", \"" + c.port + "\"");
            messages.asked.clear();
            // A fresh dialog for each case, so the state of one case cannot leak into the next.
            TestPortEntry entry(DialogHost{});
            modals.Then([&](QDialog&) {
                entry.txtAddress->setText(c.address);
                entry.txtPort->setText(c.port);
                press.press(entry);
                EXPECT_EQ(entry.isVisible(), !c.accepted);
                if (entry.isVisible()) {
                    EXPECT_EQ(entry.txtAddress->text(), c.address);
                    EXPECT_EQ(entry.txtPort->text(), c.port);
                    Click(entry.CmdCancel);
                }
            });
            // `Run` returns whether the dialog was accepted, and `WasAccepted` keeps that result
            // afterwards.
            EXPECT_EQ(entry.Run(), c.accepted);
            EXPECT_EQ(entry.WasAccepted(), c.accepted);
            if (c.accepted) {
                EXPECT_TRUE(messages.asked.empty());
            } else {
                ASSERT_EQ(messages.asked.size(), 1u);
                EXPECT_EQ(messages.asked.front().text, "Please enter address and port");
                EXPECT_EQ(messages.asked.front().title, "Corvale");
                EXPECT_EQ(messages.asked.front().icon, MsgIcon::Information);
            }
        }
        // Fields the opener cannot write as typed: said, the dialog open
        // with what was typed.
        SCOPED_TRACE(std::string(press.name) + " on a value that cannot be written");
        messages.asked.clear();
        TestPortEntry entry(DialogHost{});
        modals.Then([&](QDialog&) {
            entry.txtAddress->setText("10.0.0.1");
            entry.txtPort->setText("8\n0");
            press.press(entry);
            EXPECT_TRUE(entry.isVisible());
            EXPECT_EQ(entry.txtPort->text(), "8\n0");
            Click(entry.CmdCancel);
        });
        // The callback given to `Run` throws `UnwritableValue`. The dialog shows the exception's
        // text once and stays open, and `Run` reports that it was not accepted.
        EXPECT_FALSE(entry.Run(nullptr, [&] { throw UnwritableValue(entry.txtPort->text().toStdString()); }));
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_EQ(messages.asked.front().text, UnwritableValue("8\n0").what());
    }
    // Cancel, Esc and the close box all leave the flag down.
    const std::vector<std::function<void(TestPortEntry&)>> cancels = {
        [](TestPortEntry& e) { Click(e.CmdCancel); },
        [](TestPortEntry& e) {
            // Esc is sent as a key press to the dialog itself, the path a user's Esc takes.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&e, &esc);
        },
        [](TestPortEntry& e) { e.close(); },
    };
    for (const auto& cancel : cancels) {
        TestPortEntry entry(DialogHost{});
        modals.Then([&](QDialog&) {
            entry.txtAddress->setText("a");
            entry.txtPort->setText("1");
            cancel(entry);
            EXPECT_FALSE(entry.isVisible());
        });
        EXPECT_FALSE(entry.Run());
    }
}

// Remove waits for a row chosen, and the version gating has the last word:
// where the server's version knows Listen a chosen row enables it, where it
// does not the button stays disabled. The gating at the editor's every
// activation (here when the entry dialog closes) enables nothing while no
// row is chosen, and removing every row leaves nothing to remove.
TEST_F(DialogFrameTest, RemoveWaitsForARowChosenAndNeverGoesAgainstTheGating)
{
    // On Remote a chosen row enables Remove. On Alpha the gating keeps Remove disabled, and the
    // callback stops there.
    for (const auto& [server, gatedIn] : {std::pair{"Remote", true}, std::pair{"Alpha", false}}) {
        SCOPED_TRACE(server);
        TestPage* page = OpenMain(server);
        ASSERT_NE(page, nullptr);
        TestPortEditor* ports = page->ports;
        modals.Then([&, gatedIn = gatedIn](QDialog&) {
            EXPECT_FALSE(ports->cmdRemove->isEnabled());
            ports->lstListen->setCurrentItem(ports->lstListen->topLevelItem(0));
            EXPECT_EQ(ports->cmdRemove->isEnabled(), gatedIn);
            if (!gatedIn)
                return;
            ports->lstListen->clearSelection();
            EXPECT_FALSE(ports->cmdRemove->isEnabled());
            // Add opens the entry dialog, which is cancelled by the empty callback below. The
            // activation that follows must not enable Remove while no row is chosen.
            Click(ports->cmdAdd);
            EXPECT_FALSE(ports->cmdRemove->isEnabled());
            ports->lstListen->setCurrentItem(ports->lstListen->topLevelItem(0));
            // Removing a row selects the first row left, so Remove stays enabled. Removing the
            // last row leaves nothing chosen.
            Click(ports->cmdRemove);
            EXPECT_TRUE(ports->cmdRemove->isEnabled()) << "the first row left is chosen";
            Click(ports->cmdRemove);
            Pump();
            EXPECT_EQ(ports->lstListen->topLevelItemCount(), 0);
            EXPECT_FALSE(ports->cmdRemove->isEnabled());
        });
        // The entry dialog Add opens is cancelled.
        modals.Then([](QDialog&) {});
        // Opening the editor runs the callback above. `CancelSheet` then discards the page before
        // the next server is tried.
        Click(page->cmdPortConfig);
        sheet->CancelSheet();
        Pump();
    }
}

TEST_F(DialogFrameTest, TheHeldEditorsCancelPutsBackTheRowsOfItsLastSnapshot)
{
    // A 2.0.49 server, where Listen and its buttons are enabled.
    TestPage* page = OpenMain("Remote");
    ASSERT_NE(page, nullptr);
    TestPortEditor* ports = page->ports;
    // The tags are recorded up front, so the restore can be checked against them and not just
    // against the texts.
    const std::vector<int> tags = Tags(ports->lstListen);
    ASSERT_EQ(Rows(ports->lstListen), (std::vector<std::string>{"80", "8080"}));
    ports->cmbOrder->setEditText("first");
    // The snapshot holds the rows "80" and "8080", their tags and the combo text "first". Cancel
    // restores exactly this.
    ports->TakeSnapshot();

    // Remove, add through the entry dialog, move, change the combo; Cancel.
    modals.Then([&](QDialog&) {
        ports->lstListen->setCurrentItem(ports->lstListen->topLevelItem(0));
        EXPECT_TRUE(ports->cmdRemove->isEnabled());
        Click(ports->cmdRemove);
        Click(ports->cmdAdd);
        ports->lstListen->setCurrentItem(ports->lstListen->topLevelItem(1));
        Click(ports->cmdUp);
        ports->cmbOrder->setEditText("second");
        EXPECT_EQ(Rows(ports->lstListen), (std::vector<std::string>{"10.0.0.1:81", "8080"}));
        Click(ports->CmdCancel);
    });
    modals.Then([](QDialog& shown) {
        auto& entry = dynamic_cast<TestPortEntry&>(shown);
        entry.txtAddress->setText("10.0.0.1");
        entry.txtPort->setText("81");
        Click(entry.cmdOk);
    });
    Click(page->cmdPortConfig);
    EXPECT_FALSE(ports->WasAccepted());
    EXPECT_EQ(Rows(ports->lstListen), (std::vector<std::string>{"80", "8080"}));
    EXPECT_EQ(Tags(ports->lstListen), tags);
    EXPECT_EQ(ports->cmbOrder->currentText(), "first");

    // OK keeps the edits; the next Cancel goes back to them, and so does
    // the close box.
    modals.Then([&](QDialog&) {
        ports->lstListen->setCurrentItem(ports->lstListen->topLevelItem(0));
        Click(ports->cmdRemove);
        Click(ports->cmdOk);
    });
    modals.Then([&](QDialog&) {
        ports->lstListen->setCurrentItem(ports->lstListen->topLevelItem(0));
        Click(ports->cmdRemove);
        EXPECT_EQ(ports->lstListen->topLevelItemCount(), 0);
        Click(ports->CmdCancel);
    });
    modals.Then([&](QDialog&) {
        ports->lstListen->clear();
        ports->close();
    });
    Click(page->cmdPortConfig);
    EXPECT_TRUE(ports->WasAccepted());
    Click(page->cmdPortConfig);
    Click(page->cmdPortConfig);
    EXPECT_EQ(Rows(ports->lstListen), std::vector<std::string>{"8080"});
    // The surviving row keeps the tag it had when first loaded.
    EXPECT_EQ(Tags(ports->lstListen), std::vector<int>{tags[1]});
    // The editor stays with its page.
    EXPECT_EQ(page->ports, ports);
}

TEST(ErrorBox, NamesTheNumberTextProcedureAndUnit)
{
    // The error text joins the number, the message, the procedure, the unit's kind and its name.
    // The constant shows up as the negative number given here.
    EXPECT_EQ(ErrorBoxText(ErrConfigFileIo, "Error while writing to the configuration file", "OnFormLoad",
                           UnitKind::PropertyPage, "ppgCustomErrors"),
              "Error -2147221500 (Error while writing to the configuration file) in procedure OnFormLoad of "
              "Property Page ppgCustomErrors");
    EXPECT_EQ(ErrorBoxText(5, "Invalid procedure call or argument", "CheckFormatType", UnitKind::Form,
                           "frmCustomLog"),
              "Error 5 (Invalid procedure call or argument) in procedure CheckFormatType of Form frmCustomLog");
    // `ShowErrorBox` must ask exactly one box, titled "Corvale", with no icon and only an OK
    // button.
    ScriptedMessageBoxes messages;
    ShowErrorBox(5, "x", "P", UnitKind::Form, "frmX");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked.front().title, "Corvale");
    EXPECT_EQ(messages.asked.front().icon, MsgIcon::None);
    EXPECT_EQ(messages.asked.front().buttons, MsgButtons::Ok);
}

}  // namespace
}  // namespace corvale::test::dialog_frame_test
