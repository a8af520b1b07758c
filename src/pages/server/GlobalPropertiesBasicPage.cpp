#include "pages/server/GlobalPropertiesBasicPage.h"

#include "common/Vocabulary.h"
#include "console/PageRegistry.h"
#include "dialogs/mime_language/MimeConfigDialog.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "pages/server/PortConfigurationDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvale {

namespace {

// The Tag of a server connection node.

constexpr int kTimeoutStep = 10;
constexpr int kTimeoutMaximum = 3000;

QLabel* Caption(const char* name, const char* text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

GlobalPropertiesBasicPage::GlobalPropertiesBasicPage()
{
    setObjectName("ppgGlobalProperties");
    DeclareFormHelp(202);

    auto* general = new QGroupBox("General", this);
    general->setObjectName("Frame3");
    auto* lblServerRoot = Caption("lblServerRoot", "Server Root :", general);
    txtServerRoot = new QLineEdit(general);
    txtServerRoot->setObjectName("txtServerRoot");
    Label11 = Caption("Label11", "Server Type :", general);
    cmbServerType = new QComboBox(general);
    cmbServerType->setObjectName("cmbServerType");
    cmbServerType->addItems({"standalone", "inetd"});
    cmbServerType->setCurrentIndex(-1);
    auto* lblCoreDumpDir = Caption("lblCoreDumpDir", "Core Dump Directory :", general);
    txtCoreDumpDir = new QLineEdit(general);
    txtCoreDumpDir->setObjectName("txtCoreDumpDir");
    auto* lblTimeout = Caption("lblTimeout", "Time Out :", general);
    txtTimeOut = new QLineEdit(general);
    txtTimeOut->setObjectName("txtTimeOut");

    // The up-down spinner attached to the box.
    auto* spinner = new QWidget(general);
    spinner->setObjectName("udTimeOut");
    auto* up = new QToolButton(spinner);
    up->setObjectName("udTimeOutUp");
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(spinner);
    down->setObjectName("udTimeOutDown");
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {up, down}) {
        arrow->setFixedSize(18, 11);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    auto* arrows = new QVBoxLayout(spinner);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    auto* timeoutRow = new QHBoxLayout;
    timeoutRow->setSpacing(0);
    timeoutRow->addWidget(txtTimeOut, 1);
    timeoutRow->addWidget(spinner);

    auto* label13 = Caption("Label13", "Listen :", general);
    auto* portConfig = new QPushButton("Port Configuration", general);
    portConfig->setObjectName("cmdPortConfig");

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
    grid->addWidget(portConfig, 4, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    auto* mime = new QGroupBox("MIME Map", this);
    mime->setObjectName("Frame1");
    auto* label1 =
        Caption("Label1", "Configure the MIME types for all the web sites on this computer :", mime);
    label1->setWordWrap(true);
    auto* command4 = new QPushButton("&Edit...", mime);
    command4->setObjectName("Command4");
    auto* mimeRow = new QHBoxLayout(mime);
    mimeRow->addWidget(label1, 1);
    mimeRow->addWidget(command4);

    auto* column = new QVBoxLayout(this);
    column->addWidget(general);
    column->addWidget(mime);
    column->addStretch(1);

    DeclarePath(txtServerRoot, "ServerRoot", {.label = lblServerRoot, .help = 203});
    DeclareChoice(cmbServerType, "ServerType", {.label = Label11, .help = 202});
    DeclarePath(txtCoreDumpDir, "CoreDumpDirectory",
                {.label = lblCoreDumpDir,
                 .help = 205,
                 .tip = TipSource::Fixed,
                 .tipTitle = "Core Dump Directory",
                 .tipText = "This controls the directory to which Apache attempts to switch before dumping "
                            "core.\r\nThe default is in the ServerRoot directory"});
    DeclareText(txtTimeOut, "Timeout", {.label = lblTimeout, .help = 204, .numbers = NumberRange{}});
    DeclareTagged(spinner, "Timeout", {.tip = TipSource::None});
    DeclareButton(
        portConfig, "Listen",
        [this] {
            if (m_ports)
                m_ports->Edit();
        },
        {.label = label13, .help = 224});
    DeclareSettingsButton<MimeConfigDialog>(command4, "", {.tip = TipSource::None}, DialogScope::ServerLevel);

    connect(up, &QToolButton::clicked, this, [this] { StepTimeout(1); });
    connect(down, &QToolButton::clicked, this, [this] { StepTimeout(-1); });

    setTabOrder(txtServerRoot, cmbServerType);
    setTabOrder(cmbServerType, txtCoreDumpDir);
    setTabOrder(txtCoreDumpDir, txtTimeOut);
    setTabOrder(txtTimeOut, portConfig);
    setTabOrder(portConfig, command4);
}

GlobalPropertiesBasicPage::~GlobalPropertiesBasicPage() = default;

void GlobalPropertiesBasicPage::PrepareControls()
{
    // The editor goes with the sheet's selection state, which it gates by.
    m_ports = new PortConfigurationDialog(Host(), this);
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
    if (m_ports)
        m_ports->TakeSnapshot();
}

void GlobalPropertiesBasicPage::StepTimeout(int steps)
{
    // The spinner steps from the number the box shows, when it shows one.
    bool number = false;
    const int shown = txtTimeOut->text().trimmed().toInt(&number);
    if (number)
        m_spinnerValue = shown;
    m_spinnerValue = std::clamp(m_spinnerValue + steps * kTimeoutStep, 0, kTimeoutMaximum);
    txtTimeOut->setText(QString::number(m_spinnerValue));
}

void RegisterGlobalPropertiesBasicPage(PageRegistry& registry)
{
    registry.Register<GlobalPropertiesBasicPage>("ppgGlobalProperties", "Global Properties (Basic)");
}

}  // namespace corvale
