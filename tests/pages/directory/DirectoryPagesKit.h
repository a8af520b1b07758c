#pragma once

// What the tests of the directory pages share: a server "Alpha" whose
// working copy the test gives, the Directory Security page registered, and
// the sheet opened on one of its sections.

#include "support/ModelWrites.h"
#include "support/PageDriver.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "model/Directive.h"
#include "pages/directory/CustomErrorsPage.h"
#include "pages/directory/DirectoryOptionsDialog.h"
#include "pages/directory/DirectorySecurityPage.h"
#include "pages/directory/HomeDirectoryPage.h"
#include "pages/directory/HostAccessWizard.h"
#include "pages/directory/IsapiExtensionsPage.h"
#include "pages/directory/MimeMapPage.h"
#include "support/BlockedFile.h"
#include "support/EntryAnswer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>


namespace corvale::test {

class DirectoryPageFixture : public FrameFixture {
protected:
    // The server "Alpha" with `text` as its working copy, and no page
    // registered yet.
    void InstallServer(const std::string& text, bool remote = false, const std::string& os = "Linux / Unix")
    {
        home.AddServer("Alpha", "2.0.49", remote, os);
        home.InstallWorkingCopy("Alpha", text);
        // The model's own layout of the file, which an Apply that changes
        // nothing must give back byte for byte.
        ConfigFile model;
        model.SetFileName(home.WorkingCopyPath("Alpha"));
        model.DeSerialize();
        test::WriteFile(model);
        canonical = WorkingCopy();
    }

    // Opens the page at `index` (in registration order) on the section whose
    // opening line begins with `start`, or on the Main Server when `start` is
    // empty.
    template <class Page>
    Page* OpenPageOn(const std::string& start, int index = 0)
    {
        sectionNo = start.empty() ? ServerLevelNo : home.NumberOf("Alpha", start);
        ScopeNode& node = harness.Node(home, "Alpha", sectionNo);
        node.SetDisplayName(QString::fromStdString(LabelOf(sectionNo)));
        return OpenPage<Page>(node, index);
    }


    // The node's label as the console's tree shows it, for the sheet's
    // caption: "Main Server", or the section's argument.
    std::string LabelOf(std::int32_t number) const
    {
        if (number == ServerLevelNo)
            return "Main Server";
        ConfigFile model;
        model.SetFileName(home.WorkingCopyPath("Alpha"));
        const Directive* line = model.DeSerialize() ? model.GetDirective(static_cast<std::int16_t>(number)) : nullptr;
        if (!line)
            return "Alpha";
        std::string text = line->DirectiveString();
        const auto blank = text.find(' ');
        text = blank == std::string::npos ? text : text.substr(blank + 1);
        if (!text.empty() && text.back() == '>')
            text.pop_back();
        return text;
    }


    // `text` as the working copy of "Alpha": as an editor laid it out, or
    // as Corvale writes it.
    void InstallLaidOut(const std::string& text, bool corvaleWritten)
    {
        home.InstallWorkingCopy("Alpha", text);
        if (!corvaleWritten)
            return;
        ConfigFile model;
        model.SetFileName(home.WorkingCopyPath("Alpha"));
        ASSERT_TRUE(model.DeSerialize());
        ASSERT_TRUE(test::WriteFile(model));
    }

    // The working copy and the snapshot, to compare after a refused Apply.
    struct FilesNow {
        std::string workingCopy;
        std::string snapshot;
    };
    FilesNow FilesAsTheyStand() const { return {WorkingCopy(), home.Read(FrameHome::SnapshotOf("Alpha"))}; }

    // An Apply refused for a line longer than Apache reads: said once, and
    // nothing of it written; the sheet keeps Apply for the retry.
    void ExpectApplyRefusedForALongLine(const FilesNow& before)
    {
        messages.asked.clear();
        Apply();
        ASSERT_EQ(messages.asked.size(), 1u);
        EXPECT_NE(messages.asked.front().text.find("at most 8,191 bytes of a line"), std::string::npos)
            << messages.asked.front().text;
        EXPECT_EQ(WorkingCopy(), before.workingCopy);
        EXPECT_EQ(home.Read(FrameHome::SnapshotOf("Alpha")), before.snapshot);
        EXPECT_TRUE(sheet->IsApplyEnabled());
    }

    // The texts of the section's lines named `name`, from the snapshot.
    std::vector<std::string> Lines(const std::string& name) const { return home.LinesOf("Alpha", name, sectionNo); }
    std::string Line(const std::string& name) const
    {
        const std::vector<std::string> texts = Lines(name);
        return texts.empty() ? "#none#" : texts.front();
    }

    std::string canonical;
    std::int32_t sectionNo = 0;
};

class SecurityPageFixture : public DirectoryPageFixture {
protected:
    void Install(const std::string& text, bool remote = false)
    {
        InstallServer(text, remote);
        harness.Register<DirectorySecurityPage>("ppgDirectorySecurity", "Directory Security");
    }

    DirectorySecurityPage* OpenOn(const std::string& start) { return OpenPageOn<DirectorySecurityPage>(start); }

    // Adds `option` through the Options editor and closes it with OK.
    void AddOption(DirectorySecurityPage& page, const char* option)
    {
        modals.Then([](QDialog& editor) {
            Click(editor, "CmdAdd");
            Click(editor, "cmdOk");
        });
        modals.Then([option](QDialog& add) {
            ControlOf<QComboBox>(add, "cmbOptions")->setCurrentText(option);
            Click(add, "cmdOk");
        });
        Click(page, "cmdEditOptions");
    }

    DirectorySecurityPage* OpenOnFilesItem(const std::string& start)
    {
        sectionNo = home.NumberOf("Alpha", start);
        ScopeNode& main = harness.MainServerNode(home, "Alpha");
        sheet = harness.OpenFilesItem(home, "Alpha", main, sectionNo);
        return PageHarness::PageOf<DirectorySecurityPage>(sheet);
    }
};

// The delivered checker (data/ApacheServer/2.0/httpd) on a configuration:
// its output, which holds "Syntax OK" when Apache accepts the file.
inline std::string SyntaxCheckOf(const std::string& conf)
{
    QProcess checker;
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start(QString::fromStdString(SourceDir() + "/data/ApacheServer/2.0/httpd"),
                  {"-f", QString::fromStdString(conf), "-t"});
    if (!checker.waitForFinished(30000)) {
        checker.kill();
        checker.waitForFinished(5000);
    }
    return checker.readAll().toStdString();
}

inline void Type(QLineEdit* box, const QString& text)
{
    box->setText(text);
    emit box->textEdited(text);
}

inline void Type(QComboBox* combo, const QString& text)
{
    combo->setEditText(text);
}

// The same for a form's text box or editable combo box found by its object
// name.
inline void TypeIn(QWidget& form, const char* name, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(ControlOf(form, name)))
        Type(combo, text);
    else
        Type(ControlOf<QLineEdit>(form, name), text);
}

// What a form's box found by its object name shows.
inline std::string TextOf(const QWidget& form, const char* name)
{
    return ControlText(ControlOf(form, name));
}

// The wizard's steps for a script: choose the mode, add each host through
// the "Computer" dialog (each needs its own ModalScript action, see
// AddHostActions), then OK.
inline HostAccessWizard& WizardOf(QDialog& dialog)
{
    auto* wizard = dynamic_cast<HostAccessWizard*>(&dialog);
    EXPECT_NE(wizard, nullptr) << dialog.windowTitle().toStdString();
    return *wizard;
}

inline AddHostDialog& ComputerOf(QDialog& dialog)
{
    auto* computer = dynamic_cast<AddHostDialog*>(&dialog);
    EXPECT_NE(computer, nullptr) << dialog.windowTitle().toStdString();
    return *computer;
}

// One script action that makes the wizard hold exactly `hosts` in `mode`
// (the rows it opened with removed) and presses OK. Hosts are added through
// the wizard's own AddHost, which the "Computer" dialog calls.
inline ModalScript::Action SetWizard(security::HostMode mode, std::vector<std::string> hosts)
{
    return [mode, hosts](QDialog& dialog) {
        HostAccessWizard& wizard = WizardOf(dialog);
        Click(wizard, mode == security::HostMode::OnlyListed ? "OptAllow" : "OptDeny");
        auto* list = ControlOf<QTreeWidget>(wizard, "LstIp");
        while (list->topLevelItemCount() > 0) {
            list->setCurrentItem(list->topLevelItem(0));
            Click(wizard, "CmdRemove");
        }
        for (const std::string& host : hosts)
            wizard.AddHost(host);
        Click(wizard, "cmdOk");
    };
}

}  // namespace corvale::test
