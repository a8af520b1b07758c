/*
 * Builds the Load/Add Module dialog of a module name and a file path; SetModule fills both for an
 * edit, and ModuleName and FilePath read them back at OK.
 */
#include "dialogs/modules/ModuleEntryDialog.h"
#include "frame/FormBuilding.h"
#include "frame/TextBytes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvale {

ModuleEntryDialog::ModuleEntryDialog(const DialogHost& host, QWidget* parent, bool fileRequired)
    : EntryDialog(host, parent)
{
    setObjectName("frmAddModule");
    setWindowTitle("Load/Add Module");
    auto* lblModuleName = Make<QLabel>(this, "lblModuleName", "Module Name:");
    txtModuleName = Make<QLineEdit>(this, "txtModuleName");
    auto* lblFilePath = Make<QLabel>(this, "lblFilePath", "File Path:");
    txtFilePath = Make<QLineEdit>(this, "txtFilePath");
    // A minimum width of 280 stops the layout from squeezing the path field narrower than the
    // name's.
    txtFilePath->setMinimumWidth(280);
    QPushButton *cmdOk, *CmdCancel;
    MakeOkCancel(this, cmdOk, CmdCancel);

    LayOutFields({{lblModuleName, txtModuleName}, {lblFilePath, txtFilePath}}, cmdOk, CmdCancel);

    BindButtons(cmdOk, CmdCancel);
    DeclareTabOrder({txtModuleName, txtFilePath, cmdOk, CmdCancel});
    // With fileRequired false only the name must be filled; the message text stays the same either
    // way.
    if (fileRequired)
        RequireFields({txtModuleName, txtFilePath}, "Please enter module name and file path");
    else
        RequireFields({txtModuleName}, "Please enter module name and file path");
}

void ModuleEntryDialog::SetModule(const std::string& name, const std::string& file)
{
    SetControlText(txtModuleName, name);
    // The path goes through ShowParameter rather than SetControlText, and FilePath reads it back
    // with the matching ParameterOf.
    ShowParameter(txtFilePath, file);
}

std::string ModuleEntryDialog::ModuleName(const std::string& stored) const
{
    // The name is taken as one word, so a name with spaces cannot pass as typed.
    return WordOf(txtModuleName, stored);
}

std::string ModuleEntryDialog::FilePath(const std::string& stored) const
{
    return ParameterOf(txtFilePath, stored);
}

}  // namespace corvale
