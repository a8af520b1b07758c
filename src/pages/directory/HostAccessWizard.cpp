/*
 * Edits which computers may relay: HostAccessWizard holds a mode (only the listed hosts, or all
 * except them) and a list whose rows carry an access label and a host, while AddHostDialog checks
 * one typed host and appends it to the wizard's list. Fill loads the starting mode and hosts, and
 * Mode and Hosts read the result back from the controls. m_filling is set only during Fill, to
 * hold back the Granted relabel. m_accepted is set by Ok and cleared by reject, and
 * m_openingMessage is shown once, after the wizard first appears.
 */
#include "pages/directory/HostAccessWizard.h"

#include "frame/FormBuilding.h"
#include "frame/FormLayout.h"
#include "frame/ListKeys.h"
#include "frame/ModalDialogs.h"
#include "frame/SelectedRowButtons.h"
#include "frame/TextBytes.h"
#include "model/AddressLimits.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace corvale {

namespace {

// Access labels for column 0; every row carries the one that matches the checked mode, so
// switching mode relabels all rows at once.
constexpr const char* kGranted = "Granted";
constexpr const char* kDenied = "Denied";
constexpr const char* kMultiLineHostMessage = "The host must be a single line, without control characters.";

}  // namespace

HostAccessWizard::HostAccessWizard(QWidget* parent, ApacheLine apache) : ConsoleDialog(parent), m_apache(apache)
{
    setObjectName("FrmPermissionWizard");
    WithoutDefaultKeys();
    setWindowTitle("Relay Restrictions");
    auto* lblMode = new QLabel("Select which computer may relay through:", this);
    OptAllow = Make<QRadioButton>(this, "OptAllow", "Only the list below");
    OptDeny = Make<QRadioButton>(this, "OptDeny", "All except the list below");
    auto* lblComputers = new QLabel("Computers:", this);
    LstIp = Make<QTreeWidget>(this, "LstIp");
    LstIp->setRootIsDecorated(false);
    LstIp->setHeaderLabels({"Access", "Ip Address[Mask] / Domain Name"});
    LstIp->header()->setStretchLastSection(true);
    LstIp->setColumnWidth(0, 90);
    auto* cmdAdd = FormButton(this, "CmdAdd", "A&dd");
    auto* cmdRemove = FormButton(this, "CmdRemove", "&Remove");

    // Neither mode is chosen until the opener chooses one.
    auto* modes = new QButtonGroup(this);
    modes->addButton(OptAllow);
    modes->addButton(OptDeny);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMode);
    layout->addWidget(OptAllow);
    layout->addWidget(OptDeny);
    layout->addWidget(lblComputers);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(LstIp, 1);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(cmdAdd);
    listButtons->addWidget(cmdRemove);
    listButtons->addStretch(1);
    listRow->addLayout(listButtons);
    layout->addLayout(listRow, 1);
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    layout->addLayout(OkCancelRow(this, cmdOk, cmdCancel, "Cancel", "Ok"));
    resize(460, 320);
    NamePlacedControls(this);

    // Skipped during Fill, whose rows already carry "Granted" when that mode is the one being
    // checked.
    connect(OptAllow, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_filling)
            Relabel(kGranted);
    });
    // The mode that denies relabels even while the opener fills, which then
    // finds only "Denied" rows anyway.
    connect(OptDeny, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Relabel(kDenied);
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        // The dialog gets the wizard itself, so an accepted host is appended through AddHost and
        // the modal result is not needed here.
        AddHostDialog computer(*this, this);
        ExecModal(computer);
    });
    connect(cmdRemove, &QPushButton::clicked, this, [this] {
        // Only the first selected row is deleted, and deleting the item also takes it out of the
        // tree.
        const QList<QTreeWidgetItem*> selected = LstIp->selectedItems();
        if (!selected.isEmpty())
            delete selected.front();
    });
    EnableWithSelectedRow({cmdRemove}, {LstIp});
    SelectRowsByKeys(this);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // Ok sets m_accepted, while reject clears it. Escape or closing the window also goes
        // through the overridden reject, so both count as Cancel.
        m_accepted = true;
        QDialog::accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &HostAccessWizard::reject);
}

void HostAccessWizard::reject()
{
    m_accepted = false;
    QDialog::reject();
}

void HostAccessWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // An empty message means there is nothing to say; std::exchange empties it, so showing the
    // wizard again does not repeat it.
    if (m_openingMessage.empty())
        return;
    // Said once the wizard stands open, over it.
    QTimer::singleShot(0, this, [message = std::exchange(m_openingMessage, {})] {
        ShowMessage(message, "Corvale", MsgButtons::Ok, MsgIcon::Information);
    });
}

void HostAccessWizard::Relabel(const char* label)
{
    // Only column 0 changes; the hosts in column 1 stay as they are.
    for (int i = 0; i < LstIp->topLevelItemCount(); ++i)
        LstIp->topLevelItem(i)->setText(0, label);
}

void HostAccessWizard::Fill(const security::WizardStart& start)
{
    m_filling = true;
    // For example, OnlyListed with hosts {" a.example "} gives one row labelled "Granted" holding
    // "a.example", trimmed.
    const bool only = start.mode == security::HostMode::OnlyListed;
    for (const std::string& host : start.hosts) {
        auto* row = new QTreeWidgetItem(LstIp);
        row->setText(0, only ? kGranted : kDenied);
        SetItemText(row, 1, Trim(host));
    }
    (only ? OptAllow : OptDeny)->setChecked(true);
    m_filling = false;
}

security::HostMode HostAccessWizard::Mode() const
{
    // Before any mode is checked, this reads as AllExceptListed.
    return OptAllow->isChecked() ? security::HostMode::OnlyListed : security::HostMode::AllExceptListed;
}

std::vector<std::string> HostAccessWizard::Hosts() const
{
    std::vector<std::string> hosts;
    // Hosts come back in row order, taken from column 1.
    for (int i = 0; i < LstIp->topLevelItemCount(); ++i)
        hosts.push_back(ItemText(LstIp->topLevelItem(i), 1));
    return hosts;
}

void HostAccessWizard::AddHost(const std::string& host)
{
    auto* row = new QTreeWidgetItem(LstIp);
    // A new row takes the label of the current mode, and gets "Denied" while neither mode is
    // checked.
    row->setText(0, OptAllow->isChecked() ? kGranted : kDenied);
    SetItemText(row, 1, host);
}

AddHostDialog::AddHostDialog(HostAccessWizard& wizard, QWidget* parent) : ConsoleDialog(parent), m_wizard(wizard)
{
    setObjectName("FrmAddIp");
    WithoutDefaultKeys();
    setWindowTitle("Computer");
    auto* lblIntro = Make<QLabel>(this, "Label1", "Add one of the following to the list.");
    OptSingle = Make<QRadioButton>(this, "OptSingle", "Single Computer");
    LblIp = Make<QLabel>(this, "LblIp", "IP Address:");
    TxtIp = Make<QLineEdit>(this, "TxtIp");
    OptDomain = Make<QRadioButton>(this, "OptDomain", "Domain");
    LblDomain = Make<QLabel>(this, "LblDomain", "Name:");
    TxtDomain = Make<QLineEdit>(this, "TxtDomain");

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblIntro, 0, 0, 1, 3);
    layout->addWidget(OptSingle, 1, 0, 1, 3);
    layout->addWidget(LblIp, 2, 1);
    layout->addWidget(TxtIp, 2, 2);
    layout->addWidget(OptDomain, 3, 0, 1, 3);
    layout->addWidget(LblDomain, 4, 1);
    layout->addWidget(TxtDomain, 4, 2);
    layout->setColumnMinimumWidth(0, 16);
    layout->setColumnStretch(2, 1);
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    layout->addLayout(OkCancelRow(this, cmdOk, cmdCancel, "Cancel", "Ok"), 5, 0, 1, 3);
    resize(340, 200);
    NamePlacedControls(this);

    // Called directly because the signal is connected only after the default is checked.
    OptSingle->setChecked(true);
    ChooseKind();
    // The two radio buttons share a parent and are auto-exclusive, so choosing Domain also toggles
    // OptSingle, and watching one of them is enough.
    connect(OptSingle, &QRadioButton::toggled, this, [this] { ChooseKind(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { AddHost(); });
    connect(cmdCancel, &QPushButton::clicked, this, &AddHostDialog::reject);
}

void AddHostDialog::ChooseKind()
{
    const bool single = OptSingle->isChecked();
    LblIp->setEnabled(single);
    TxtIp->setEnabled(single);
    LblDomain->setEnabled(!single);
    TxtDomain->setEnabled(!single);
}

void AddHostDialog::AddHost()
{
    // A host is one word of the line, as typed; the page's host box reads
    // its words as typed too, so the host goes there in a form that means it.
    QLineEdit* field = OptDomain->isChecked() ? TxtDomain : TxtIp;
    const std::string host = TrimWhiteSpace(ControlText(field));
    // An empty host adds nothing and leaves the dialog open.
    if (host.empty())
        return;
    // No control character is written into the file: refused here, where it
    // was typed, rather than lost on the way to the page's boxes.
    if (HoldsControlCharacter(host)) {
        ShowMessage(kMultiLineHostMessage, "Corvale", MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    try {
        // A word of digits and dots is an address to Apache, whichever box
        // it was typed in; one Apache refuses would stop the server.
        const std::string read = UnquotedParameter(WordOf(field));
        // HostRefusal gives a message for a host that cannot be written for the Apache line the
        // wizard was opened with; an empty message lets the host through.
        if (const std::string said = HostRefusal(read, m_wizard.Apache()); !said.empty()) {
            ShowMessage(said, "Corvale", MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
        m_wizard.AddHost(WordsTyped(read));
    } catch (const UnwritableValue& refused) {
        ShowMessage(refused.what(), "Corvale", MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // Reached only after the host was added to the wizard.
    accept();
}

}  // namespace corvale
