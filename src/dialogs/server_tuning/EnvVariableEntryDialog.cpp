#include "dialogs/server_tuning/EnvVariableEntryDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvale {

EnvVariableEntryDialog::EnvVariableEntryDialog(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmAddEnvVariables");
    setWindowTitle("Add/Edit Environment Variable");
    auto* layout = new QGridLayout(this);
    lblEnvVariable = new QLabel("Environment Variable:", this);
    lblEnvVariable->setObjectName("lblEnvVariable");
    txtEnvVariable = new QLineEdit(this);
    txtEnvVariable->setObjectName("txtEnvVariable");
    txtEnvVariable->setMinimumWidth(240);
    lblEnvValue = new QLabel("Value:", this);
    lblEnvValue->setObjectName("lblEnvValue");
    txtEnvValue = new QLineEdit(this);
    txtEnvValue->setObjectName("txtEnvValue");
    lblEnvVariable->setBuddy(txtEnvVariable);
    lblEnvValue->setBuddy(txtEnvValue);
    cmdOk = new QPushButton("OK", this);
    cmdOk->setObjectName("cmdOk");
    CmdCancel = new QPushButton("Cancel", this);
    CmdCancel->setObjectName("CmdCancel");

    layout->addWidget(lblEnvVariable, 0, 0);
    layout->addWidget(txtEnvVariable, 0, 1);
    layout->addWidget(lblEnvValue, 1, 0);
    layout->addWidget(txtEnvValue, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(CmdCancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    setTabOrder(txtEnvVariable, txtEnvValue);
    setTabOrder(txtEnvValue, cmdOk);
    setTabOrder(cmdOk, CmdCancel);

    BindButtons(cmdOk, CmdCancel);
    RequireFields({txtEnvVariable, txtEnvValue}, "Please enter environment variable name and value");
}

}  // namespace corvale
