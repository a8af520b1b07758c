/*
 * Builds the server level's advanced global page. It has three path rows for ScoreBoardFile,
 * PidFile and LockFile, plus two group boxes whose buttons open the modules and performance
 * dialogs at server level. The constructor lays out the widgets and declares each binding.
 * AddFileRow builds one grid row and hands back its box and Browse button so the constructor can
 * put them in the tab order. ScopeForNode limits the page to the server connection node.
 */
#include "pages/server/GlobalPropertiesAdvancedPage.h"

#include "common/Vocabulary.h"
#include "dialogs/modules/ModulesDialog.h"
#include "dialogs/server_tuning/PerformanceDialog.h"
#include "frame/FormBuilding.h"
#include "model/ConfigFile.h"
#include "pages/server/HelpIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvale {

// The frame options carry only the error to report when this page fails to load.
GlobalPropertiesAdvancedPage::GlobalPropertiesAdvancedPage()
    : DirectivePage(PageFrameOptions{.loadError = kErrInitializingAdvancedProperties})
{
    setObjectName("ppgGlobalProperties_1");
    DeclareFormHelp(help::kGlobalPropertiesAdvanced);

    auto* files = Make<QGroupBox>(this, "Frame6", "Files");
    auto* grid = new QGridLayout(files);
    const auto [txtScoreBoardFile, cmdBrowseSBFile] =
        AddFileRow(grid, 0, "lblScoreBoardFile", "ScoreBoard File :", "txtScoreBoardFile", "ScoreBoardFile",
                   help::kScoreBoardFile, "cmdBrowseSBFile");
    // The PidFile row takes the page's own help id, since no PidFile id is defined among the help
    // ids.
    const auto [txtPidFile, cmdBrowsePIDFile] = AddFileRow(grid, 1, "lblPidFile", "PID File :", "txtPidFile", "PidFile",
                                                           help::kGlobalPropertiesAdvanced, "cmdBrowsePIDFile");
    const auto [txtLockFile, cmdBrowseLockFile] = AddFileRow(grid, 2, "lblLockFile", "Lock File :", "txtLockFile",
                                                             "LockFile", help::kLockFile, "cmdBrowseLockFile");
    // Column 1 holds the boxes and takes all spare width, so labels and Browse buttons keep their
    // natural size.
    grid->setColumnStretch(1, 1);

    // Builds a titled group box with a stretching caption and a button to its right. It returns
    // the box for the column and the button for declaration and tab order.
    auto buttonFrame = [this](const char* frameName, const char* title, const char* labelName,
                              const char* caption, const char* buttonName, const char* buttonText) {
        auto* frame = Make<QGroupBox>(this, frameName, title);
        auto* label = Make<QLabel>(frame, labelName, caption);
        auto* button = Make<QPushButton>(frame, buttonName, buttonText);
        auto* row = new QHBoxLayout(frame);
        row->addWidget(label, 1);
        row->addWidget(button);
        return std::pair{frame, button};
    };
    auto [modules, moduleEdit] = buttonFrame("Frame2", "Modules", "Label8", "Modules :", "cmdModuleEdit", "&Edit...");
    auto [performance, perfmSettings] = buttonFrame("Frame4", "Performance", "Label3", "Performance Tuning :",
                                                    "cmdPerfmSettings", "Settings...");

    // The stretch after the three group boxes keeps them packed at the top of the page.
    auto* column = new QVBoxLayout(this);
    column->addWidget(files);
    column->addWidget(modules);
    column->addWidget(performance);
    column->addStretch(1);

    // Neither button waits for a load: with no model the dialog opens nothing.
    DeclareSettingsButton<ModulesDialog>(moduleEdit, "", {.tip = TipSource::None}, DialogScope::ServerLevel);
    DeclareSettingsButton<PerformanceDialog>(perfmSettings, "", {.tip = TipSource::None}, DialogScope::ServerLevel);
    // The tab order follows the visual order: each path box before its Browse button, then the two
    // dialog buttons.
    DeclareTabOrder({txtScoreBoardFile, cmdBrowseSBFile, txtPidFile, cmdBrowsePIDFile, txtLockFile, cmdBrowseLockFile,
                     moduleEdit, perfmSettings});
}

std::pair<QLineEdit*, QPushButton*> GlobalPropertiesAdvancedPage::AddFileRow(
    QGridLayout* grid, int row, const char* labelName, const char* caption, const char* boxName,
    const char* directive, std::uint32_t helpContextId, const char* buttonName)
{
    // The row's widgets are made as children of the grid's widget, so the grid must already be set
    // on its group box before any row is added.
    QWidget* frame = grid->parentWidget();
    auto* label = Make<QLabel>(frame, labelName, caption);
    auto* box = Make<QLineEdit>(frame, boxName);
    auto* browse = Make<QPushButton>(frame, buttonName, "Browse...");
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(browse, row, 2);

    DeclarePath(box, directive, {.label = label, .help = helpContextId});
    // The button is declared with no directive of its own; BrowseForFile works on the box, whose
    // declared binding carries the path.
    DeclareButton(browse, "", [this, box] { BrowseForFile(this, box); }, {.tip = TipSource::None});
    // Browse is enabled only when the connection is to a local server, since it browses the local
    // file system.
    EnableByLocality(browse, Locality::LocalServer);
    return {box, browse};
}

std::optional<std::int32_t> GlobalPropertiesAdvancedPage::ScopeForNode(int tag) const
{
    // For example, the server node's tag gives ServerLevelNo, and any other node tag gives
    // nullopt.
    if (tag == kServerNodeNo)
        return ServerLevelNo;
    return std::nullopt;
}

}  // namespace corvale
