#include "dialogs/modules/ModuleEntryDialog.h"
#include "frame/FormBuilding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvale {

ModuleEntryDialog::ModuleEntryDialog(const DialogHost& host, QWidget* parent, bool fileRequired)
    : EntryDialog(host, parent)
{
    setObjectName("frmAddModule");
    setWindowTitle("Load/Add Module");
    lblModuleName = Make<QLabel>(this, "lblModuleName", "Module Name:");
    txtModuleName = Make<QLineEdit>(this, "txtModuleName");
    lblFilePath = Make<QLabel>(this, "lblFilePath", "File Path:");
    txtFilePath = Make<QLineEdit>(this, "txtFilePath");
    txtFilePath->setMinimumWidth(280);
    MakeOkCancel(this, cmdOk, CmdCancel);

    LayOutFields({{lblModuleName, txtModuleName}, {lblFilePath, txtFilePath}}, cmdOk, CmdCancel);

    BindButtons(cmdOk, CmdCancel);
    if (fileRequired)
        RequireFields({txtModuleName, txtFilePath}, "Please enter module name and file path");
    else
        RequireFields({txtModuleName}, "Please enter module name and file path");
}

}  // namespace corvale
