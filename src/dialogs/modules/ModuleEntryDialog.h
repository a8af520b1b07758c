#pragma once

#include "frame/EntryDialog.h"

#include <string>

class QLineEdit;

namespace corvale {

// "Load/Add Module": one module of the modules dialog's lists, a module name
// and a file; the same for adding and editing, on either list. An AddModule
// line names only a module, so `fileRequired` is false for that list.
class ModuleEntryDialog : public EntryDialog {
public:
    explicit ModuleEntryDialog(const DialogHost& host, QWidget* parent = nullptr, bool fileRequired = true);

    // An edit: the row's module name, and its file as every entry shows a
    // path (ShowParameter).
    void SetModule(const std::string& name, const std::string& file);
    // At OK: what the fields write, each one word as typed (the stored
    // bytes while a field shows them unchanged). Throw UnwritableValue.
    std::string ModuleName(const std::string& stored = {}) const;
    std::string FilePath(const std::string& stored = {}) const;

private:
    QLineEdit* txtModuleName;
    QLineEdit* txtFilePath;
};

}  // namespace corvale
