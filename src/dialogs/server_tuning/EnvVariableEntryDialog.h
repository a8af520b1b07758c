#pragma once

#include "frame/EntryDialog.h"

class QLineEdit;

namespace corvale {

// One SetEnv row of the environment variables dialog: a variable and its
// value. Its opener gives it the caption of an add or an edit.
class EnvVariableEntryDialog : public EntryDialog {
public:
    explicit EnvVariableEntryDialog(const DialogHost& host, QWidget* parent = nullptr);

    QLineEdit* VariableBox() const { return txtEnvVariable; }
    QLineEdit* ValueBox() const { return txtEnvValue; }

private:
    QLineEdit* txtEnvVariable;
    QLineEdit* txtEnvValue;
};

}  // namespace corvale
