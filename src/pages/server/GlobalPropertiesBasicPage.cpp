/*
 * Builds the basic global page of a server connection node. It edits the server level's
 * ServerRoot, ServerType, CoreDumpDirectory and Timeout, the Listen lines, and offers a button for
 * the MIME configuration. The constructor lays out the widgets and declares their bindings, but
 * the Listen editor only exists once PrepareControls has run. That is why the Port Configuration
 * button and LoadUndeclared both check m_ports first. LoadUndeclared runs per load: it greys out
 * ServerType when the server level has no such line, and has the port dialog take its snapshot.
 */
#include "pages/server/GlobalPropertiesBasicPage.h"

#include "common/Vocabulary.h"
#include "dialogs/mime_language/MimeConfigDialog.h"
#include "frame/FormBuilding.h"
#include "frame/StepButtons.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "pages/server/HelpIds.h"
#include "pages/server/PortConfigurationDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

namespace {

// The Timeout arrows: 300 seconds before the box holds a number, steps of 10
// up to 3000.
constexpr StepRange kTimeoutSteps{.minimum = 0, .maximum = 3000, .step = 10, .start = 300};

}  // namespace

GlobalPropertiesBasicPage::GlobalPropertiesBasicPage()
{
    setObjectName("ppgGlobalProperties");
    DeclareFormHelp(help::kGlobalPropertiesBasic);

    auto* general = Make<QGroupBox>(this, "Frame3", "General");
    auto* lblServerRoot = Make<QLabel>(general, "lblServerRoot", "Server Root :");
    txtServerRoot = Make<QLineEdit>(general, "txtServerRoot");
    Label11 = Make<QLabel>(general, "Label11", "Server Type :");
    cmbServerType = Make<QComboBox>(general, "cmbServerType");
    cmbServerType->addItems({"standalone", "inetd"});
    // No entry is chosen at first, so an empty combo shows until a load selects the file's value.
    cmbServerType->setCurrentIndex(-1);
    auto* lblCoreDumpDir = Make<QLabel>(general, "lblCoreDumpDir", "Core Dump Directory :");
    txtCoreDumpDir = Make<QLineEdit>(general, "txtCoreDumpDir");
    auto* lblTimeout = Make<QLabel>(general, "lblTimeout", "Time Out :");
    txtTimeOut = Make<QLineEdit>(general, "txtTimeOut");
    // The arrows step the Timeout box within kTimeoutSteps; they are bound to that box, not to a
    // directive of their own.
    auto* spinner = Make<StepButtons>(general, "udTimeOut", txtTimeOut, kTimeoutSteps);
    auto* timeoutRow = new QHBoxLayout;
    // Zero spacing puts the arrows flush against the Timeout box.
    timeoutRow->setSpacing(0);
    timeoutRow->addWidget(txtTimeOut, 1);
    timeoutRow->addWidget(spinner);

    auto* label13 = Make<QLabel>(general, "Label13", "Listen :");
    auto* portConfig = Make<QPushButton>(general, "cmdPortConfig", "Port Configuration");

    auto* grid = new QGridLayout(general);
    grid->addWidget(lblServerRoot, 0, 0);
    grid->addWidget(txtServerRoot, 0, 1);
    grid->addWidget(Label11, 1, 0);
    grid->addWidget(cmbServerType, 1, 1);
    grid->addWidget(lblCoreDumpDir, 2, 0);
    grid->addWidget(txtCoreDumpDir, 2, 1);
    grid->addWidget(lblTimeout, 3, 0);
    grid->addLayout(timeoutRow, 3, 1);
    grid->addWidget(label13, 4, 0);
    // Left alignment keeps the button at its own width instead of filling the stretched column.
    grid->addWidget(portConfig, 4, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    auto* mime = Make<QGroupBox>(this, "Frame1", "MIME Map");
    auto* label1 = Make<QLabel>(mime, "Label1", "Configure the MIME types for all the web sites on this computer :");
    label1->setWordWrap(true);
    auto* command4 = Make<QPushButton>(mime, "Command4", "&Edit...");
    auto* mimeRow = new QHBoxLayout(mime);
    mimeRow->addWidget(label1, 1);
    mimeRow->addWidget(command4);

    auto* column = new QVBoxLayout(this);
    column->addWidget(general);
    column->addWidget(mime);
    column->addStretch(1);

    DeclarePath(txtServerRoot, "ServerRoot", {.label = lblServerRoot, .help = help::kServerRoot});
    DeclareChoice(cmbServerType, "ServerType", {.label = Label11, .help = help::kGlobalPropertiesBasic});
    DeclarePath(txtCoreDumpDir, "CoreDumpDirectory",
                {.label = lblCoreDumpDir,
                 .help = help::kCoreDumpDirectory,
                 .tip = TipSource::Fixed,
                 .tipTitle = "Core Dump Directory",
                 .tipText = "This controls the directory to which Apache attempts to switch before dumping "
                            "core.\r\nThe default is in the ServerRoot directory"});
    // The empty NumberRange makes Timeout a numeric field with the range's default bounds.
    DeclareText(txtTimeOut, "Timeout", {.label = lblTimeout, .help = help::kTimeout, .numbers = NumberRange{}});
    // Tagging the spinner with Timeout ties it to the same directive as the box, with no tip of
    // its own.
    DeclareTagged(spinner, "Timeout", {.tip = TipSource::None});
    // The Listen button has nothing to open until PrepareControls has made the dialog; before that
    // a click does nothing.
    DeclareButton(
        portConfig, "Listen",
        [this] {
            if (m_ports)
                m_ports->Edit();
        },
        {.label = label13, .help = help::kListen});
    // The MIME dialog opens for the server level, whatever node the page is on.
    DeclareSettingsButton<MimeConfigDialog>(command4, "", {.tip = TipSource::None}, DialogScope::ServerLevel);
    DeclareTabOrder({txtServerRoot, cmbServerType, txtCoreDumpDir, txtTimeOut, portConfig, command4});
}

GlobalPropertiesBasicPage::~GlobalPropertiesBasicPage() = default;

// This runs after construction, when the sheet can supply Host(); the dialog needs that host, so
// it cannot be made in the constructor.
void GlobalPropertiesBasicPage::PrepareControls()
{
    // The editor goes with the sheet's selection state, which it gates by.
    m_ports = new PortConfigurationDialog(Host(), this);
    // Each row of the dialog's list is saved as a Listen line of its own.
    DeclareRows(m_ports->List(), "Listen", RowSaving::LinePerRow);
}

std::optional<std::int32_t> GlobalPropertiesBasicPage::ScopeForNode(int tag) const
{
    if (tag == kServerNodeNo)
        return ServerLevelNo;
    return std::nullopt;
}

void GlobalPropertiesBasicPage::LoadUndeclared()
{
    // Without a ServerType line there is nothing the list could stand for.
    if (!Model()->FindSubDirective("ServerType", ServerLevelNo)) {
        cmbServerType->setEnabled(false);
        Label11->setEnabled(false);
    }
    // The check keeps a load that comes before PrepareControls from dereferencing a null dialog.
    if (m_ports)
        m_ports->TakeSnapshot();
}

}  // namespace corvale
