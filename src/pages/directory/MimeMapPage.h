#pragma once

#include "frame/DirectivePage.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace corvale {

// ppgDirectoryMimeMap: one button that opens the MIME configuration dialog
// on the page's scope. The page itself holds no value and writes nothing:
// the dialog saves on its own OK and Apply.
class MimeMapPage : public DirectivePage {
public:
    MimeMapPage();

    bool ApplyChanges() override { return true; }

    QGroupBox* Frame1;
    QLabel* Label1;
    QPushButton* cmdEditMimeMap;
};

}  // namespace corvale
