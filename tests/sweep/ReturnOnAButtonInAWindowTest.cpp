// Return pressed as an administrator presses it (xdotool, through the X
// server), in real windows under a window manager, on a button reached by
// Tab: the button is pressed, as Space presses it, whatever button the
// dialog has for Return elsewhere:
// - in the host wizard and its "Computer" dialog, which have none: there
//   Return in a field and Esc do nothing, and Return on Add, Ok and Cancel
//   presses each;
// - on a page's button in a property sheet, and on Cancel in a settings
//   dialog, whose OK Return presses from a field: Cancel closes it and
//   writes nothing.

#include "RealWindowSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "support/FocusFrame.h"
#include "support/FramedDialog.h"
#include "support/TabRound.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace corvale::test::return_on_a_button_in_a_window_test {
namespace {

class ReturnOnAButton : public RealWindowSweep {
protected:
    // Presses Tab in `window` until `name` has the focus, at most once round
    // the window.
    bool TabTo(QWidget& window, const std::string& name)
    {
        for (int presses = 0; presses < 40; ++presses) {
            if (ControlName(QApplication::focusWidget()) == name)
                return true;
            if (!PressKeys("Tab", &window))
                return false;
        }
        faults.push_back("Tab never reached " + name);
        return false;
    }

    // The sheet's page of `kind`'s sheet, shown; null when it did not come.
    QWidget* ShownPage(const std::string& kind, const std::string& name)
    {
        PropertySheetWindow* sheet = NodeSheet("windows-2.0.conf", kind);
        if (!sheet)
            return nullptr;
        m_sheet = sheet;
        for (int index = 0; index < sheet->PageCount(); ++index)
            if (sheet->PageClass(index) == name) {
                sheet->ShowPage(index);
                auto* page = dynamic_cast<QWidget*>(sheet->Page(index));
                return page && WaitFor([&] { return page->isVisible(); }, kWindowPatience) ? page : nullptr;
            }
        return nullptr;
    }

    void TearDown() override
    {
        if (m_sheet)
            m_sheet->CancelSheet();
        Pump();
        RealWindowSweep::TearDown();
    }

    std::vector<std::string> faults;

private:
    QPointer<PropertySheetWindow> m_sheet;
};

TEST_F(ReturnOnAButton, PressesItInTheHostWizardAndItsComputerDialogWhereReturnElsewhereAndEscDoNothing)
{
    QWidget* page = ShownPage("Directory", "ppgDirectorySecurity");
    ASSERT_NE(page, nullptr);
    auto* allow = page->findChild<QLineEdit*>("txtAllow");
    ASSERT_NE(allow, nullptr);
    ASSERT_TRUE(GiveFocusTo(*allow, Qt::OtherFocusReason));
    QWidget& sheet = *page->window();
    ASSERT_TRUE(PressKeysInTurn("ctrl+a 1 0 period 0 period 0 period 1", &sheet));
    bool accepted = false;
    const auto open = [&] { (void)(TabTo(sheet, "CmdWizard") && PressKeys("Return", &sheet)); };
    const bool opened = UseFramedDialog(open, "FrmPermissionWizard", [&](QDialog& wizard) {
        auto* hosts = wizard.findChild<QTreeWidget*>("LstIp");
        const int rows = hosts->topLevelItemCount();
        if (!PressKeys("Escape", &wizard) || !wizard.isVisible())
            faults.push_back("Esc closed the wizard");
        // The Computer dialog: Return in its field and Esc do nothing; Return
        // on Cancel closes it, on Ok adds the host.
        const auto computer = [&](const std::string& button, const std::function<void(QDialog&)>& more) {
            const auto openComputer = [&] { (void)(TabTo(wizard, "CmdAdd") && PressKeys("Return", &wizard)); };
            const bool up = UseFramedDialog(openComputer, "FrmAddIp", [&](QDialog& dialog) {
                if (!TabTo(dialog, "TxtIp") || !PressKeysInTurn("1 9 2 period 0 period 2 period 7", &dialog))
                    faults.push_back("the address typed did not reach the Computer dialog");
                if (!PressKeys("Return", &dialog) || !dialog.isVisible() || hosts->topLevelItemCount() != rows)
                    faults.push_back("Return in the address box pressed a button");
                if (!PressKeys("Escape", &dialog) || !dialog.isVisible())
                    faults.push_back("Esc closed the Computer dialog");
                if (!TabTo(dialog, button) || !PressKeys("Return", &dialog) ||
                    !WaitFor([&] { return !dialog.isVisible(); }, kWindowPatience))
                    faults.push_back("Return on " + button + " left the Computer dialog open");
                more(dialog);
            });
            if (!up)
                faults.push_back("Return on CmdAdd opened no Computer dialog");
        };
        computer("CmdCancel", [&](QDialog&) {
            if (hosts->topLevelItemCount() != rows)
                faults.push_back("Cancel added a host");
        });
        computer("cmdOk", [&](QDialog&) {
            if (hosts->topLevelItemCount() != rows + 1 ||
                hosts->topLevelItem(rows)->text(1) != "192.0.2.7")
                faults.push_back("Ok added no host 192.0.2.7");
        });
        if (!TabTo(wizard, "cmdOk") || !PressKeys("Return", &wizard) ||
            !WaitFor([&] { return !wizard.isVisible(); }, kWindowPatience))
            faults.push_back("Return on Ok left the wizard open");
        accepted = wizard.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(opened) << "Return on CmdWizard opened no wizard";
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(allow->text().toStdString(), "10.0.0.1 192.0.2.7");
}

TEST_F(ReturnOnAButton, PressesAPagesButtonAndASettingsDialogsCancelWhichThenWritesNothing)
{
    QWidget* page = ShownPage("Main Server", "ppgServerSettings");
    ASSERT_NE(page, nullptr);
    auto* logs = page->findChild<QComboBox*>("cmbLogs");
    ASSERT_NE(logs, nullptr);
    logs->setCurrentIndex(logs->findText("Error Log"));
    const std::string asLoaded = WorkingCopyText();
    QWidget& sheet = *page->window();
    const auto open = [&] { (void)(TabTo(sheet, "cmdLogProperties") && PressKeys("Return", &sheet)); };
    const bool opened = UseFramedDialog(open, "frmErrorLog", [&](QDialog& dialog) {
        auto* file = dialog.findChild<QLineEdit*>("txtErrorLogToFile");
        if (!TabTo(dialog, "txtErrorLogToFile") || !PressKeysInTurn("End x", &dialog) ||
            !file->text().endsWith('x'))
            faults.push_back("the keys typed did not reach the file box");
        if (!TabTo(dialog, "CmdCancel") || !PressKeys("Return", &dialog) ||
            !WaitFor([&] { return !dialog.isVisible(); }, kWindowPatience))
            faults.push_back("Return on Cancel left the dialog open");
        if (dialog.result() != QDialog::Rejected)
            faults.push_back("Return on Cancel closed the dialog as OK does");
    });
    EXPECT_TRUE(opened) << "Return on cmdLogProperties opened no Error Log dialog";
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_EQ(WorkingCopyText(), asLoaded) << "Return on Cancel wrote the working copy";
}

}  // namespace
}  // namespace corvale::test::return_on_a_button_in_a_window_test
