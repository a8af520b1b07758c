#pragma once

#include "frame/EntryDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvale {

// "Load/Add Module": one module of the modules dialog's lists, a module name
// and a file; the same for adding and editing, on either list.
class ModuleEntryDialog : public EntryDialog {
public:
    explicit ModuleEntryDialog(const DialogHost& host, QWidget* parent = nullptr);

    QLabel* lblModuleName;
    QLineEdit* txtModuleName;
    QLabel* lblFilePath;
    QLineEdit* txtFilePath;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

}  // namespace corvale
