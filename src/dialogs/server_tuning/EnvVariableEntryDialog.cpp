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
    lblEnvVariable = new QLabel("Environment Variable:", this);
    lblEnvVariable->setObjectName("lblEnvVariable");
    txtEnvVariable = new QLineEdit(this);
    txtEnvVariable->setObjectName("txtEnvVariable");
    txtEnvVariable->setMinimumWidth(240);
    lblEnvValue = new QLabel("Value:", this);
    lblEnvValue->setObjectName("lblEnvValue");
    txtEnvValue = new QLineEdit(this);
    txtEnvValue->setObjectName("txtEnvValue");
    MakeOkCancel(this, cmdOk, CmdCancel);

    LayOutFields({{lblEnvVariable, txtEnvVariable}, {lblEnvValue, txtEnvValue}}, cmdOk, CmdCancel);

    BindButtons(cmdOk, CmdCancel);
    RequireFields({txtEnvVariable, txtEnvValue}, "Please enter environment variable name and value");
}

}  // namespace corvale
