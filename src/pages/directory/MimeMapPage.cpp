#include "pages/directory/MimeMapPage.h"

#include "dialogs/mime_language/MimeConfigDialog.h"

#include <QVBoxLayout>

namespace corvale {

MimeMapPage::MimeMapPage() : DirectivePage({.acceptsListItem = true, .contextHelp = false})
{
    setObjectName("ppgDirectoryMimeMap");
    Frame1 = new QGroupBox("MIME Map", this);
    Frame1->setObjectName("Frame1");
    Label1 = new QLabel("Configure the MIME types for all the web sites on this computer :", Frame1);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    cmdEditMimeMap = new QPushButton("&Edit...", Frame1);
    cmdEditMimeMap->setObjectName("cmdEditMimeMap");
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
