#pragma once

#include "frame/EntryDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvale {

// One SetEnv row of the environment variables dialog: a variable and its
// value. Its opener gives it the caption of an add or an edit.
class EnvVariableEntryDialog : public EntryDialog {
public:
    explicit EnvVariableEntryDialog(const DialogHost& host, QWidget* parent = nullptr);

    QLabel* lblEnvVariable;
    QLineEdit* txtEnvVariable;
    QLabel* lblEnvValue;
    QLineEdit* txtEnvValue;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

}  // namespace corvale
