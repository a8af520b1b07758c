#pragma once

// What the tests of the settings dialogs share: a server "Alpha" with a
// working copy and its snapshot, the model an opener holds, loaded from that
// snapshot, and a dialog opened on one scope of it as its opener shows it.
//
//   Install(CrlfLines({"ServerRoot /srv", "<Directory /srv>", "</Directory>"}));
//   auto dialog = Open<MyDialog>("<Directory");   // or a scope number
//   ... edit, Click(*dialog, "cmdOk"); Pump();
//   EXPECT_EQ(FilledLines(WorkingCopy()), ...);

#include "connections/CommandRunner.h"
#include "connections/SyntaxCheck.h"
#include "connections/WizardRecord.h"
#include "frame/FrameServices.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "support/BlockedFile.h"
#include "support/Corpus.h"
#include "support/EntryAnswer.h"
#include "support/ModelWrites.h"
#include "support/PageDriver.h"
#include "support/WorkingCopyLines.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvale::test {

inline constexpr const char* kServer = "Alpha";

class SettingsDialogFixture : public ::testing::Test {
protected:
    // The server's working copy, loaded into the model as an opener holds it.
    void Install(const std::string& text, const std::string& version = "2.0.49", bool remote = false)
    {
        home.AddServer(kServer, version, remote);
        home.InstallWorkingCopy(kServer, text);
        before = WorkingCopy();
        model.SetFileName(home.WorkingCopyPath(kServer));
        ASSERT_TRUE(model.DeSerialize());
        state.currentServerName = kServer;
        state.serverIsLocal = !remote;
    }

    // A configuration of the corpus as the working copy, in the model's own
    // layout (as any first Apply writes it); answers the file as written.
    std::string InstallCorpusText(const std::string& text, const std::string& version)
    {
        Install(text, version);
        EXPECT_TRUE(test::WriteFile(model));
        return WorkingCopy();
    }

    // The scope of the first line that begins with `start`; the server
    // level for "".
    std::int32_t Scope(const std::string& start) const
    {
        return start.empty() ? ServerLevelNo : home.NumberOf(kServer, start);
    }

    // Made, handed the model and scope, and shown, as an opener does.
    template <class Dialog>
    std::unique_ptr<Dialog> Open(std::int32_t scopeNo = ServerLevelNo)
    {
        auto dialog = std::make_unique<Dialog>(Host());
        dialog->SetScope(&model, scopeNo);
        dialog->show();
        Pump();
        return dialog;
    }
    template <class Dialog>
    std::unique_ptr<Dialog> Open(const std::string& scopeStart)
    {
        return Open<Dialog>(Scope(scopeStart));
    }

    DialogHost Host() { return DialogHost{&state, nullptr}; }
    std::string WorkingCopy() const { return home.Read(FrameHome::WorkingCopyOf(kServer)); }

    // The delivered checker on this machine's Apache, run on the working copy.
    std::string SyntaxCheck()
    {
        const std::filesystem::path target = home.PathOf(kChecker20);
        if (!std::filesystem::exists(target)) {
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(std::filesystem::path(SourceDir()) / "data" / kChecker20, target);
        }
        WizardRecord record;
        record.syncServerName = kServer;
        CommandRunner dos;
        return RunUploadSyntaxCheck(record, dos);
    }

    // Each case on a fresh working copy of `lines`: the dialog opened on the
    // case's scope (the server level when it names none), its edit, OK; the
    // dialog closes, the file holds the case's lines, and nothing was asked.
    template <class Dialog, class Cases>
    void OkEachCase(const std::vector<std::string>& lines, const Cases& cases)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            home.InstallWorkingCopy(kServer, CrlfLines(lines));
            ASSERT_TRUE(model.DeSerialize());
            std::string scope;
            if constexpr (requires { c.scope; })
                scope = c.scope;
            auto dialog = Open<Dialog>(scope);
            c.edit(*dialog, modals);
            Pump();
            Click(*dialog, "cmdOk");
            Pump();
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(FilledLines(WorkingCopy()), c.expected);
        }
        EXPECT_TRUE(messages.asked.empty());
    }

    // An Apply while the working copy cannot be written fails and keeps
    // every edit; the Apply after it, the file writable again, writes them
    // all.
    template <class Dialog>
    void ApplyFailsThenWritesEveryEdit(const std::vector<std::string>& lines,
                                       const std::function<void(Dialog&)>& edit,
                                       const std::vector<std::string>& expected)
    {
        home.InstallWorkingCopy(kServer, CrlfLines(lines));
        ASSERT_TRUE(model.DeSerialize());
        auto dialog = Open<Dialog>();
        edit(*dialog);
        Pump();
        {
            BlockedFile blocked(home.WorkingCopyPath(kServer));
            dialog->ApplyButton()->click();
            Pump();
            EXPECT_TRUE(dialog->ApplyButton()->isEnabled());
        }
        EXPECT_EQ(FilledLines(WorkingCopy()), lines);
        dialog->ApplyButton()->click();
        Pump();
        EXPECT_EQ(FilledLines(WorkingCopy()), expected);
        EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
    }

    FrameHome home;
    ScriptedMessageBoxes messages;
    HelpRecorder help;
    ModalScript modals;
    ConfigFile model;
    SelectionState state;
    // The working copy as installed.
    std::string before;
};

// The fixture on each configuration of the corpus.
class SettingsDialogCorpus : public SettingsDialogFixture, public ::testing::WithParamInterface<CorpusFile> {
protected:
    // The case's configuration as the working copy, in the model's own
    // layout; answers the file as written.
    std::string InstallCase()
    {
        const CorpusFile& file = GetParam();
        return InstallCorpusText(MaterialiseCorpusFile(file, home.PathOf("root")), file.apacheVersion);
    }
};

// The rows of a two-column list: "first | second".
inline std::vector<std::string> Rows(const QTreeWidget* list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back(list->topLevelItem(i)->text(0).toStdString() + " | " +
                       list->topLevelItem(i)->text(1).toStdString());
    return rows;
}

// The rows of a list view: each row's columns.
inline std::vector<std::vector<std::string>> RowsIn(const QTreeWidget* list)
{
    std::vector<std::vector<std::string>> rows;
    for (const ListViewRow& row : RowsOf(list)) {
        std::vector<std::string> columns{row.text};
        columns.insert(columns.end(), row.subItems.begin(), row.subItems.end());
        rows.push_back(columns);
    }
    return rows;
}

// The row made current, as a click on it does.
inline void SelectRow(QTreeWidget* list, int index)
{
    list->setCurrentItem(list->topLevelItem(index));
}

// The row made the only selected one and current.
inline void Select(QTreeWidget* list, int row)
{
    list->clearSelection();
    list->topLevelItem(row)->setSelected(true);
    list->setCurrentItem(list->topLevelItem(row));
}

// The expected lines of a save table, made from the lines installed.
inline std::vector<std::string> Without(std::vector<std::string> lines, const std::string& gone)
{
    lines.erase(std::find(lines.begin(), lines.end(), gone));
    return lines;
}

inline std::vector<std::string> Plus(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// A row added to a list saved in place: its line right after `anchor`.
inline std::vector<std::string> After(std::vector<std::string> lines, const std::string& anchor,
                                      const std::vector<std::string>& more)
{
    lines.insert(std::find(lines.begin(), lines.end(), anchor) + 1, more.begin(), more.end());
    return lines;
}

inline std::vector<std::string> Replaced(std::vector<std::string> lines, const std::string& old,
                                         const std::string& now)
{
    *std::find(lines.begin(), lines.end(), old) = now;
    return lines;
}

}  // namespace corvale::test
