#include "connections/ui/WizardServerPage.h"
#include "common/ApacheVersions.h"

#include "connections/ServerName.h"
#include "connections/WizardRecord.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvale {

const QStringList& WizardServerPage::Versions()
{
    static const QStringList versions = [] {
        QStringList list;
        for (const char* version : kApacheVersions)
            list << QString::fromLatin1(version);
        return list;
    }();
    return versions;
}

WizardServerPage::WizardServerPage(WizardRecord& record, QWidget* parent) : WizardPage(record, "frmConnect", parent)
{
    Caption()->setText(QStringLiteral("Server Properties"));
    Description()->setText(QStringLiteral(
        "Server properties determine where the config files are located and what directives are supported in "
        "the particular version of Apache server."));

    auto* form = new QFormLayout;
    m_txtServer = new QLineEdit(this);
    m_txtServer->setObjectName(QStringLiteral("txtServer"));
    form->addRow(QStringLiteral("Server Name:"), m_txtServer);
    m_txtVersion = new QComboBox(this);
    m_txtVersion->setObjectName(QStringLiteral("txtVersion"));
    m_txtVersion->addItems(Versions());
    form->addRow(QStringLiteral("Apache Version :"), m_txtVersion);
    m_cmbOS = new QComboBox(this);
    m_cmbOS->setObjectName(QStringLiteral("CmbOS"));
    m_cmbOS->addItems({QStringLiteral("Windows"), QStringLiteral("Linux / Unix")});
    form->addRow(QStringLiteral("Operating System:"), m_cmbOS);
    Body()->addLayout(form);

    AddText("Label3", QStringLiteral("Do you want to connect to a config file located on a remote server or do you "
                                     "want to connect to the one that is located in this machine?"));
    m_optLocal = new QRadioButton(QStringLiteral("Connect to Local Machine"), this);
    m_optLocal->setObjectName(QStringLiteral("optLocal"));
    m_optRemote = new QRadioButton(QStringLiteral("Connect to Remote Machine"), this);
    m_optRemote->setObjectName(QStringLiteral("optRemote"));
    m_options = new QButtonGroup(this);
    m_options->addButton(m_optLocal);
    m_options->addButton(m_optRemote);
    Body()->addWidget(m_optLocal);
    Body()->addWidget(m_optRemote);
    Body()->addStretch(1);

    auto* back = AddButton("cmdBack", QStringLiteral("< Back"));
    m_cmdNext = AddButton("cmdNext", QStringLiteral("&Next >"));
    m_cmdNext->setDefault(true);
    auto* cancel = AddButton("CmdCancel", QStringLiteral("Cancel"));

    // Load: the record's values, nothing chosen where it holds none.
    m_txtServer->setText(QString::fromStdString(m_record.wizardServerName));
    m_txtVersion->setCurrentIndex(
        m_record.wizardApacheVersion.empty() ? -1 : m_txtVersion->findText(QString::fromStdString(m_record.wizardApacheVersion)));
    m_cmbOS->setCurrentIndex(
        m_record.wizardOSType.empty() ? -1 : m_cmbOS->findText(QString::fromStdString(m_record.wizardOSType)));
    ClearChoice();
    m_cmdNext->setEnabled(false);

    connect(m_txtServer, &QLineEdit::textChanged, this, &WizardServerPage::UpdateNext);
    connect(m_txtVersion, &QComboBox::currentIndexChanged, this, &WizardServerPage::UpdateNext);
    connect(m_cmbOS, &QComboBox::currentIndexChanged, this, &WizardServerPage::UpdateNext);
    connect(m_options, &QButtonGroup::buttonToggled, this, &WizardServerPage::UpdateNext);
    connect(m_cmdNext, &QPushButton::clicked, this, &WizardServerPage::OnNext);
    connect(back, &QPushButton::clicked, this, [this] { CloseTo(WizardStep::Welcome); });
    connect(cancel, &QPushButton::clicked, this, &WizardServerPage::Cancel);
}

void WizardServerPage::Prepare()
{
    m_txtServer->clear();
    m_txtVersion->setCurrentIndex(-1);
    m_cmbOS->setCurrentIndex(-1);
    ClearChoice();
    UpdateNext();
}

void WizardServerPage::ClearChoice()
{
    m_options->setExclusive(false);
    m_optLocal->setChecked(false);
    m_optRemote->setChecked(false);
    m_options->setExclusive(true);
}

void WizardServerPage::showEvent(QShowEvent* event)
{
    WizardPage::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    // Coming back to the page: the choice made before.
    if (!Trim(m_record.wizardServerName).empty())
        (m_record.wizardIsRemote ? m_optRemote : m_optLocal)->setChecked(true);
}

void WizardServerPage::UpdateNext()
{
    m_cmdNext->setEnabled(!Trim(m_txtServer->text().toStdString()).empty() &&
                          !Trim(m_cmbOS->currentText().toStdString()).empty() &&
                          (m_optLocal->isChecked() || m_optRemote->isChecked()));
}

void WizardServerPage::OnNext()
{
    const std::string name = Trim(m_txtServer->text().toStdString());
    const ServerNameCheck check = CheckNewServerName(name, IniPath());
    if (check == ServerNameCheck::Reserved) {
        ShowMessage("Sorry Server Name Sample Already Assigned By System", "Corvale", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    m_record.wizardServerName = name;
    m_record.wizardApacheVersion = Trim(m_txtVersion->currentText().toStdString());
    m_record.wizardOSType = Trim(m_cmbOS->currentText().toStdString());
    if (check != ServerNameCheck::Accepted) {
        ShowMessage("Server name already exists.", "Corvale", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    m_record.wizardIsRemote = m_optRemote->isChecked();
    CloseTo(m_record.wizardIsRemote ? WizardStep::Remote : WizardStep::Local);
}

void WizardServerPage::Cancel()
{
    m_record.wizardServerName.clear();
    m_record.wizardApacheVersion.clear();
    m_record.wizardOSType.clear();
    CloseTo(WizardStep::End);
}

}  // namespace corvale
