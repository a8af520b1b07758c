/*
 * Makes the OK, Cancel and Apply buttons with the object names other code looks them up by, and
 * lays them out in a row appended to the dialog's own layout.
 */
#include "frame/SettingsButtonRow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvale {

SettingsButtonRow AddSettingsButtonRow(QWidget* dialog, QVBoxLayout* layout)
{
    auto button = [dialog](const char* name, const char* caption) {
        auto* made = new QPushButton(caption, dialog);
        made->setObjectName(name);
        return made;
    };
    const SettingsButtonRow row{button("cmdOk", "OK"), button("CmdCancel", "Cancel"), button("cmdApply", "Apply")};
    auto* buttons = new QHBoxLayout;
    // The stretch pushes the three buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(row.ok);
    buttons->addWidget(row.cancel);
    buttons->addWidget(row.apply);
    layout->addLayout(buttons);
    return row;
}

}  // namespace corvale
