/*
 * Builds the module entry form: a module name box and a file path box in a grid, with OK and
 * Cancel on a right-aligned row below, each widget created and named directly. OK and Cancel are
 * bound through the EntryDialog base, and fileRequired chooses which boxes must be filled before
 * OK is accepted.
 */
#include "dialogs/server_tuning/ModuleEntryDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvale {

ModuleEntryDialog::ModuleEntryDialog(const DialogHost& host, QWidget* parent, bool fileRequired)
    : EntryDialog(host, parent)
{
    setObjectName("frmAddModule");
    setWindowTitle("Load/Add Module");
    auto* layout = new QGridLayout(this);
    lblModuleName = new QLabel("Module Name:", this);
    lblModuleName->setObjectName("lblModuleName");
    txtModuleName = new QLineEdit(this);
    txtModuleName->setObjectName("txtModuleName");
    lblFilePath = new QLabel("File Path:", this);
    lblFilePath->setObjectName("lblFilePath");
    txtFilePath = new QLineEdit(this);
    txtFilePath->setObjectName("txtFilePath");
    txtFilePath->setMinimumWidth(280);
    // Each label gets its box as buddy, the widget that takes focus for the label.
    lblModuleName->setBuddy(txtModuleName);
    lblFilePath->setBuddy(txtFilePath);
    cmdOk = new QPushButton("OK", this);
    cmdOk->setObjectName("cmdOk");
    CmdCancel = new QPushButton("Cancel", this);
    CmdCancel->setObjectName("CmdCancel");

    layout->addWidget(lblModuleName, 0, 0);
    layout->addWidget(txtModuleName, 0, 1);
    layout->addWidget(lblFilePath, 1, 0);
    layout->addWidget(txtFilePath, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(CmdCancel);
    layout->addLayout(buttons, 2, 0, 1, 2);

    // Tab moves from name to path to OK to Cancel.
    setTabOrder(txtModuleName, txtFilePath);
    setTabOrder(txtFilePath, cmdOk);
    setTabOrder(cmdOk, CmdCancel);

    BindButtons(cmdOk, CmdCancel);
    // With fileRequired both boxes are required; otherwise only the module name, and the path may
    // stay empty.
    if (fileRequired)
        RequireFields({txtModuleName, txtFilePath}, "Please enter module name and file path");
    else
        RequireFields({txtModuleName}, "Please enter module name and file path");
}

}  // namespace corvale
