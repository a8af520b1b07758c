/*
 * Collects the server's name, Apache version and operating system, and whether the file is local
 * or remote. The constructor loads the record into the controls and leaves both radio buttons
 * unchecked. The first show then restores the earlier choice when the record already names a
 * server. Next needs a name, a system and a choice, but not a version. OnNext checks the trimmed
 * name with CheckNewServerName against IniPath. A reserved name stores nothing. Any other refused
 * name stores the name, version and system but keeps the page open. An accepted name also stores
 * the local or remote choice and closes to the Remote or Local page.
 */
#include "connections/ui/WizardServerPage.h"
#include "common/ApacheVersions.h"

#include "connections/ServerName.h"
#include "connections/WizardRecord.h"
#include "frame/FormBuilding.h"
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
    // The static local is built on the first call only, which C++ makes thread-safe, and every
    // later call returns the same list.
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
    SetHeading(QStringLiteral("Server Properties"),
               QStringLiteral("Server properties determine where the config files are located and what directives "
                              "are supported in the particular version of Apache server."));

    auto* form = new QFormLayout;
    txtServer = Make<QLineEdit>(this, "txtServer");
    form->addRow(QStringLiteral("Server Name:"), txtServer);
    cmbVersion = Make<QComboBox>(this, "txtVersion");
    cmbVersion->addItems(Versions());
    form->addRow(QStringLiteral("Apache Version :"), cmbVersion);
    CmbOS = Make<QComboBox>(this, "CmbOS");
    CmbOS->addItems({QStringLiteral("Windows"), QStringLiteral("Linux / Unix")});
    form->addRow(QStringLiteral("Operating System:"), CmbOS);
    Body()->addLayout(form);

    AddText(Make<QLabel>(this, "Label3",
                         QStringLiteral("Do you want to connect to a config file located on a remote server or do "
                                        "you want to connect to the one that is located in this machine?")));
    optLocal = Make<QRadioButton>(this, "optLocal", QStringLiteral("Connect to Local Machine"));
    optRemote = Make<QRadioButton>(this, "optRemote", QStringLiteral("Connect to Remote Machine"));
    m_options = new QButtonGroup(this);
    m_options->addButton(optLocal);
    m_options->addButton(optRemote);
    Body()->addWidget(optLocal);
    Body()->addWidget(optRemote);
    Body()->addStretch(1);

    auto* back = AddButton(FormButton(this, "cmdBack", QStringLiteral("< Back")));
    cmdNext = AddButton(FormButton(this, "cmdNext", QStringLiteral("&Next >")));
    cmdNext->setDefault(true);
    auto* cancel = AddButton(FormButton(this, "CmdCancel", QStringLiteral("Cancel")));

    // Load: the record's values, nothing chosen where it holds none.
    txtServer->setText(QString::fromStdString(m_record.wizardServerName));
    // findText returns -1 for text not in the list, so a stored version the combo box does not
    // offer also leaves nothing chosen.
    cmbVersion->setCurrentIndex(
        m_record.wizardApacheVersion.empty() ? -1 : cmbVersion->findText(QString::fromStdString(m_record.wizardApacheVersion)));
    CmbOS->setCurrentIndex(
        m_record.wizardOSType.empty() ? -1 : CmbOS->findText(QString::fromStdString(m_record.wizardOSType)));
    // Both buttons start unchecked; showEvent restores the earlier choice.
    ClearChoice();
    // UpdateNext is not called here, so Next stays off until the first change signal reruns it.
    cmdNext->setEnabled(false);

    connect(txtServer, &QLineEdit::textChanged, this, &WizardServerPage::UpdateNext);
    connect(cmbVersion, &QComboBox::currentIndexChanged, this, &WizardServerPage::UpdateNext);
    connect(CmbOS, &QComboBox::currentIndexChanged, this, &WizardServerPage::UpdateNext);
    connect(m_options, &QButtonGroup::buttonToggled, this, &WizardServerPage::UpdateNext);
    connect(cmdNext, &QPushButton::clicked, this, &WizardServerPage::OnNext);
    connect(back, &QPushButton::clicked, this, [this] { CloseTo(WizardStep::Welcome); });
    connect(cancel, &QPushButton::clicked, this, &WizardServerPage::Cancel);
}

void WizardServerPage::Prepare()
{
    txtServer->clear();
    cmbVersion->setCurrentIndex(-1);
    CmbOS->setCurrentIndex(-1);
    ClearChoice();
    UpdateNext();
}

void WizardServerPage::ClearChoice()
{
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while both buttons are cleared and then restored.
    m_options->setExclusive(false);
    optLocal->setChecked(false);
    optRemote->setChecked(false);
    m_options->setExclusive(true);
}

void WizardServerPage::showEvent(QShowEvent* event)
{
    WizardPage::showEvent(event);
    // The guard restores the choice only on the first show; later shows keep whatever the user has
    // picked since.
    if (m_activated)
        return;
    m_activated = true;
    // Coming back to the page: the choice made before.
    if (!Trim(m_record.wizardServerName).empty())
        (m_record.wizardIsRemote ? optRemote : optLocal)->setChecked(true);
}

void WizardServerPage::UpdateNext()
{
    // The version box is not tested, so Next can be enabled with no version chosen.
    cmdNext->setEnabled(!Trim(txtServer->text().toStdString()).empty() &&
                          !Trim(CmbOS->currentText().toStdString()).empty() &&
                          (optLocal->isChecked() || optRemote->isChecked()));
}

void WizardServerPage::OnNext()
{
    // The name is trimmed both for the check and for storing, so "  web1 " is checked and stored
    // as "web1".
    const std::string name = Trim(txtServer->text().toStdString());
    const ServerNameCheck check = CheckNewServerName(name, IniPath());
    // A reserved name returns before anything is written to the record.
    if (check == ServerNameCheck::Reserved) {
        ShowMessage("Sorry Server Name Sample Already Assigned By System", "Corvale", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // These three are written before the existence test, so after "Server name already exists."
    // the record holds them while the page stays open.
    m_record.wizardServerName = name;
    m_record.wizardApacheVersion = Trim(cmbVersion->currentText().toStdString());
    m_record.wizardOSType = Trim(CmbOS->currentText().toStdString());
    if (check != ServerNameCheck::Accepted) {
        ShowMessage("Server name already exists.", "Corvale", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    // The remote flag is set only for an accepted name.
    m_record.wizardIsRemote = optRemote->isChecked();
    CloseTo(m_record.wizardIsRemote ? WizardStep::Remote : WizardStep::Local);
}

void WizardServerPage::Cancel()
{
    // This also clears the OS type, which the base Cancel leaves in place.
    m_record.wizardServerName.clear();
    m_record.wizardApacheVersion.clear();
    m_record.wizardOSType.clear();
    CloseTo(WizardStep::End);
}

}  // namespace corvale
