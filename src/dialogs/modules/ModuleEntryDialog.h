#pragma once

#include "frame/EntryDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvale {

// "Load/Add Module": one module of the modules dialog's lists, a module name
// and a file; the same for adding and editing, on either list. An AddModule
// line names only a module, so `fileRequired` is false for that list.
class ModuleEntryDialog : public EntryDialog {
public:
    explicit ModuleEntryDialog(const DialogHost& host, QWidget* parent = nullptr, bool fileRequired = true);

    QLabel* lblModuleName;
    QLineEdit* txtModuleName;
    QLabel* lblFilePath;
    QLineEdit* txtFilePath;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

}  // namespace corvale
