#pragma once

#include "frame/SettingsDialog.h"

#include <QtCore/qnamespace.h>

#include <string>

class QTabWidget;
class QTreeWidget;

namespace corvale {

// "Modules": the LoadModule and AddModule lines that stand directly in one
// scope, one list each, in file order. Each row keeps its own line: rows the
// user left alone are not rewritten, a removed row deletes its line, and new
// modules go after the scope's last module line, so a module is still loaded
// ahead of the directives that need it (Apache reads the file in order).
//
// Opened by the "Global Properties (Advanced)" page, and by every form that
// needs a module (EnsureModuleLoaded, see ModulesDialogOpening.h).
class ModulesDialog : public SettingsDialog {
public:
    explicit ModulesDialog(const DialogHost& host, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list of the tab shown, when it has rows, takes the focus with its
    // first row chosen; false (the focus left where it is) otherwise.
    bool OfferList(Qt::FocusReason reason);
    // Asks for one module (row empty to add, filled to edit); an added name
    // already in `list` is refused with `alreadyThere`.
    bool AskModule(QTreeWidget* list, ListViewRow& row, const char* alreadyThere);

    QTabWidget* ssTabLoadModule = nullptr;
    QTreeWidget* lstLoadModule = nullptr;
    QTreeWidget* lstAddModule = nullptr;
};

// Where a scope's new module lines go when its list had none: after its last
// LoadModule, AddModule or ClearModuleList line, else after its ServerRoot
// line, else ahead of its first directive (the scope's end when it has none).
LinePlace ModuleLinePlace(const ConfigFile& model, std::int32_t scopeNo);

// A row of `list` has the module name (both trimmed, ignoring case).
bool IsModuleListed(const QTreeWidget* list, const std::string& moduleName);

}  // namespace corvale
