// Shows each server tuning dialog on a small working copy in CORVALE_HOME's
// server "Shot" and saves it, as on the screen, to <folder>/<object name>.png:
// the modules dialog (its second tab, on the 1.3 server "Shot13", as
// "-AddModules") and its entry dialog,
// the performance dialog, the environment variables dialog (its Pass, Unset
// and General tabs as "-Pass", "-Unset", "-General") and its entry dialog,
// the advanced server settings dialog (one PNG per tab, the first named by
// the object name, the others with "-<tab number>") and its action and
// script entry dialogs. Entry dialogs show values a user would type. Ends
// with 1 when a picture could not be taken; each one missed is named on
// stderr.

#include "console/PropertyPage.h"
#include "dialogs/mime_language/ActionScriptEntryDialogs.h"
#include "dialogs/modules/ModuleEntryDialog.h"
#include "dialogs/modules/ModulesDialog.h"
#include "dialogs/server_tuning/AdvancedServerSettingsDialog.h"
#include "dialogs/server_tuning/EnvVariableEntryDialog.h"
#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"
#include "dialogs/server_tuning/PerformanceDialog.h"
#include "model/ConfigFile.h"

#include "support/FormControls.h"
#include "support/ModelWrites.h"
#include "support/WindowPicture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <iostream>
#include <string>
#include <utility>

namespace {

using corvale::test::ControlOf;

bool allTaken = true;

// After its last picture the dialog is hidden; until then it stays shown, as
// a window shown again is not activated again.
void Shoot(QDialog& dialog, const std::string& folder, const std::string& suffix = "", bool last = true)
{
    dialog.move(10, 10);
    const std::string file = folder + "/" + dialog.objectName().toStdString() + suffix + ".png";
    if (!corvale::test::SaveWindowPicture(dialog, QString::fromStdString(file)))
        allTaken = false;
    if (last)
        dialog.hide();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: server_tuning_screenshot WORKING_COPY OUTPUT_FOLDER\n";
        return 2;
    }
    QApplication app(argc, argv);
    corvale::ConfigFile model;
    model.SetFileName(argv[1]);
    if (!model.ReadFile() || !corvale::test::Serialize(model)) {
        std::cerr << "cannot read " << argv[1] << '\n';
        return 1;
    }
    corvale::SelectionState state;
    state.currentServerName = "Shot";
    state.serverIsLocal = true;
    const corvale::DialogHost host{&state, nullptr};
    const std::string folder = argv[2];

    corvale::ModulesDialog modules(host);
    modules.SetScope(&model, corvale::ServerLevelNo);
    Shoot(modules, folder);
    // AddModule is Apache 1.3's: its tab is taken on the 1.3 server "Shot13".
    corvale::SelectionState state13 = state;
    state13.currentServerName = "Shot13";
    corvale::ModulesDialog modules13(corvale::DialogHost{&state13, nullptr});
    modules13.SetScope(&model, corvale::ServerLevelNo);
    ControlOf<QTabWidget>(modules13, "ssTabLoadModule")->setCurrentIndex(1);
    Shoot(modules13, folder, "-AddModules");
    corvale::ModuleEntryDialog entry(host);
    ControlOf<QLineEdit>(entry, "txtModuleName")->setText("rewrite_module");
    ControlOf<QLineEdit>(entry, "txtFilePath")->setText("/usr/lib/apache2/modules/mod_rewrite.so");
    Shoot(entry, folder);
    corvale::PerformanceDialog performance(host);
    performance.SetScope(&model, corvale::ServerLevelNo);
    Shoot(performance, folder);
    corvale::EnvironmentVariablesDialog environment(host);
    environment.SetScope(&model, corvale::ServerLevelNo);
    Shoot(environment, folder, "", false);
    for (const auto& [tab, name] : {std::pair{1, "-Pass"}, {2, "-Unset"}, {3, "-General"}}) {
        ControlOf<QTabWidget>(environment, "sstCGI")->setCurrentIndex(tab);
        Shoot(environment, folder, name, tab == 3);
    }
    corvale::EnvVariableEntryDialog variable(host);
    variable.setWindowTitle("Add new environment variable");
    ControlOf<QLineEdit>(variable, "txtEnvVariable")->setText("APP_MODE");
    ControlOf<QLineEdit>(variable, "txtEnvValue")->setText("production");
    Shoot(variable, folder);

    corvale::AdvancedServerSettingsDialog advanced(host);
    advanced.SetScope(&model, corvale::ServerLevelNo);
    auto* tabs = ControlOf<QTabWidget>(advanced, "SSTab1");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        Shoot(advanced, folder, tab == 0 ? "" : "-" + std::to_string(tab + 1), tab == tabs->count() - 1);
    }
    corvale::ActionEntryDialog action(host, &model, corvale::ServerLevelNo);
    action.setWindowTitle("Add Action");
    Shoot(action, folder);
    corvale::ScriptEntryDialog script(host);
    script.setWindowTitle("Add Script");
    Shoot(script, folder);
    return allTaken ? 0 : 1;
}
