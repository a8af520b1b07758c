// Shows each server tuning dialog on a small working copy in CORVALE_HOME's
// server "Shot" and saves the screen to <folder>/<object name>.png: the
// modules dialog, its entry dialog, the performance dialog, and the
// environment variables dialog and its entry dialog, the advanced server
// settings dialog (one PNG per tab, the first named by the object name, the
// others with "-<tab number>") and its action and script entry dialogs.

#include "dialogs/mime_language/ActionScriptEntryDialogs.h"
#include "dialogs/server_tuning/AdvancedServerSettingsDialog.h"
#include "dialogs/server_tuning/EnvVariableEntryDialog.h"
#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"
#include "dialogs/server_tuning/ModuleEntryDialog.h"
#include "dialogs/server_tuning/ModulesDialog.h"
#include "dialogs/server_tuning/PerformanceDialog.h"
#include "console/PropertyPage.h"
#include "model/ConfigFile.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <iostream>
#include <string>

namespace {

void Shoot(QDialog& dialog, const std::string& folder, const std::string& suffix = "")
{
    dialog.move(10, 10);
    dialog.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const QPixmap shot = QApplication::primaryScreen()->grabWindow(0).copy(dialog.frameGeometry().adjusted(0, 0, 10, 10));
    const std::string file = folder + "/" + dialog.objectName().toStdString() + suffix + ".png";
    if (!shot.save(QString::fromStdString(file)))
        std::cerr << "cannot save " << file << '\n';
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
    if (!model.ReadFile() || !model.Serialize()) {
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
    corvale::ModuleEntryDialog entry(host);
    Shoot(entry, folder);
    corvale::PerformanceDialog performance(host);
    performance.SetScope(&model, corvale::ServerLevelNo);
    Shoot(performance, folder);
    corvale::EnvironmentVariablesDialog environment(host);
    environment.SetScope(&model, corvale::ServerLevelNo);
    Shoot(environment, folder);
    corvale::EnvVariableEntryDialog variable(host);
    variable.setWindowTitle("Add new environment variable");
    Shoot(variable, folder);

    corvale::AdvancedServerSettingsDialog advanced(host);
    advanced.SetScope(&model, corvale::ServerLevelNo);
    for (int tab = 0; tab < advanced.SSTab1->count(); ++tab) {
        advanced.SSTab1->setCurrentIndex(tab);
        Shoot(advanced, folder, tab == 0 ? "" : "-" + std::to_string(tab + 1));
    }
    corvale::ActionEntryDialog action(host, &model, corvale::ServerLevelNo);
    action.setWindowTitle("Add Action");
    Shoot(action, folder);
    corvale::ScriptEntryDialog script(host);
    script.setWindowTitle("Add Script");
    Shoot(script, folder);
    return 0;
}
