#pragma once

#include "frame/DirectivePage.h"

namespace corvale {

// ppgDirectoryMimeMap: one button that opens the MIME configuration dialog
// on the page's scope. The page itself holds no value and writes nothing:
// the dialog saves on its own OK and Apply.
class MimeMapPage : public DirectivePage {
public:
    MimeMapPage();

    bool ApplyChanges() override { return true; }
};

}  // namespace corvale
