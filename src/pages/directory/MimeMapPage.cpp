#include "pages/directory/MimeMapPage.h"

#include "dialogs/mime_language/MimeConfigDialog.h"
#include "frame/FormBuilding.h"

#include <QVBoxLayout>

namespace corvale {

MimeMapPage::MimeMapPage() : DirectivePage({.acceptsListItem = true, .contextHelp = false})
{
    setObjectName("ppgDirectoryMimeMap");
    Frame1 = Make<QGroupBox>(this, "Frame1", "MIME Map");
    Label1 = Make<QLabel>(Frame1, "Label1", "Configure the MIME types for all the web sites on this computer :");
    Label1->setWordWrap(true);
    cmdEditMimeMap = Make<QPushButton>(Frame1, "cmdEditMimeMap", "&Edit...");
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(cmdEditMimeMap, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addStretch();

    // Without a scope (a server connection node) the button does nothing.
    DeclareSettingsButton<MimeConfigDialog>(cmdEditMimeMap, "", {.tip = TipSource::None});
}

}  // namespace corvale
