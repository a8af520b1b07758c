/*
 * Lays out a single "MIME Map" group box holding a wrapped line of text and an Edit button at its
 * right, with a stretch below that keeps the box at the top. The button is declared with no
 * directive name and no tooltip and opens MimeConfigDialog.
 */
#include "pages/directory/MimeMapPage.h"

#include "dialogs/mime_language/MimeConfigDialog.h"
#include "frame/FormBuilding.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvale {

// The page takes a list item as its selection and has no context help.
MimeMapPage::MimeMapPage() : DirectivePage({.acceptsListItem = true, .contextHelp = false})
{
    setObjectName("ppgDirectoryMimeMap");
    auto* mime = Make<QGroupBox>(this, "Frame1", "MIME Map");
    auto* lblMimeMap = Make<QLabel>(mime, "Label1", "Configure the MIME types for all the web sites on this computer :");
    lblMimeMap->setWordWrap(true);
    auto* cmdEditMimeMap = Make<QPushButton>(mime, "cmdEditMimeMap", "&Edit...");
    auto* frameLayout = new QVBoxLayout(mime);
    frameLayout->addWidget(lblMimeMap);
    frameLayout->addWidget(cmdEditMimeMap, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mime);
    layout->addStretch();

    // Without a scope (a server connection node) the button does nothing.
    DeclareSettingsButton<MimeConfigDialog>(cmdEditMimeMap, "", {.tip = TipSource::None});
}

}  // namespace corvale
