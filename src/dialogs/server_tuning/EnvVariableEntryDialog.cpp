/*
 * Builds the form for one SetEnv entry: a variable name box and a value box above OK and Cancel,
 * whose handling is bound through the EntryDialog base.
 */
#include "dialogs/server_tuning/EnvVariableEntryDialog.h"
#include "frame/FormBuilding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvale {

EnvVariableEntryDialog::EnvVariableEntryDialog(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmAddEnvVariables");
    setWindowTitle("Add/Edit Environment Variable");
    auto* lblEnvVariable = Make<QLabel>(this, "lblEnvVariable", "Environment Variable:");
    txtEnvVariable = Make<QLineEdit>(this, "txtEnvVariable");
    txtEnvVariable->setMinimumWidth(240);
    auto* lblEnvValue = Make<QLabel>(this, "lblEnvValue", "Value:");
    txtEnvValue = Make<QLineEdit>(this, "txtEnvValue");
    QPushButton *cmdOk, *CmdCancel;
    MakeOkCancel(this, cmdOk, CmdCancel);

    LayOutFields({{lblEnvVariable, txtEnvVariable}, {lblEnvValue, txtEnvValue}}, cmdOk, CmdCancel);

    BindButtons(cmdOk, CmdCancel);
    // Keyboard order runs down the form, then OK before Cancel.
    DeclareTabOrder({txtEnvVariable, txtEnvValue, cmdOk, CmdCancel});
    // A blank value writes the variable alone: SetEnv takes one or two.
    RequireFields({txtEnvVariable, txtEnvValue}, "Please enter environment variable name and value", {txtEnvValue});
}

}  // namespace corvale
