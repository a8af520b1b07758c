#pragma once

// What the server tuning dialogs' tests share: a server "Alpha" with a
// working copy and its snapshot, the model a page would hand over, and the
// dialog opened on it as its opener shows it.

#include "connections/CommandRunner.h"
#include "connections/SyntaxCheck.h"
#include "connections/WizardRecord.h"
#include "frame/FrameServices.h"
#include "frame/FrameTestKit.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <memory>

namespace corvale::test {

inline constexpr const char* kServer = "Alpha";

class ServerTuningFixture : public ::testing::Test {
protected:
    void Install(const std::string& text, const std::string& version = "2.0.49")
    {
        home.AddServer(kServer, version);
        home.InstallWorkingCopy(kServer, text);
        model.SetFileName(home.WorkingCopyPath(kServer));
        ASSERT_TRUE(model.DeSerialize());
        state.currentServerName = kServer;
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

    FrameHome home;
    ScriptedMessageBoxes messages;
    HelpRecorder help;
    ModalScript modals;
    ConfigFile model;
    SelectionState state;
};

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

inline void SelectRow(QTreeWidget* list, int index)
{
    list->setCurrentItem(list->topLevelItem(index));
}

}  // namespace corvale::test
