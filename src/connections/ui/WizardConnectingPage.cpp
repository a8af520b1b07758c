/*
 * Shows one config transfer. The page owns a ConfigTransfer, mirrors its status in a label and its
 * button state in Finish and Back, and starts it once after the page first shows. Finish and Back
 * notify the transfer before closing to the next step. Closing the window abandons the transfer
 * only when it allows; during Start, the close waits until Start returns.
 */
#include "connections/ui/WizardConnectingPage.h"

#include "connections/WizardRecord.h"
#include "frame/FormBuilding.h"
#include "platform/TextUtil.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvale {

WizardConnectingPage::WizardConnectingPage(WizardRecord& record, QWidget* parent)
    : WizardPage(record, "frmConnecting", parent), m_transfer(new ConfigTransfer(record, this))
{
    SetHeading(QStringLiteral("Establish Connection"),
               QString::fromStdString(TransferDescription(m_transfer->Mode())));
    lblConnStatus = AddText(Make<QLabel>(this, "lblConnStatus"));
    Body()->addStretch(1);

    cmdBack = AddButton(FormButton(this, "cmdBack", QStringLiteral("< Back")));
    cmdNext = AddButton(FormButton(this, "cmdNext", QStringLiteral("Finish")));
    cmdNext->setDefault(true);
    UpdateButtons();

    connect(m_transfer, &ConfigTransfer::StatusChanged, this,
            [this](const std::string& text) { lblConnStatus->setText(QString::fromStdString(text)); });
    connect(m_transfer, &ConfigTransfer::ButtonsChanged, this, &WizardConnectingPage::UpdateButtons);
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        m_transfer->Finish();
        CloseTo(WizardStep::End);
    });
    connect(cmdBack, &QPushButton::clicked, this, [this] {
        m_transfer->Back();
        // With no remote host typed, the run came from the local page, so Back returns there;
        // otherwise it returns to the FTP page.
        CloseTo(Trim(m_record.wizardRemoteHost).empty() ? WizardStep::Local : WizardStep::Remote);
    });
}

WizardConnectingPage::~WizardConnectingPage() = default;

void WizardConnectingPage::UpdateButtons()
{
    cmdNext->setEnabled(m_transfer->FinishEnabled());
    cmdBack->setVisible(m_transfer->BackOffered());
    cmdBack->setEnabled(m_transfer->BackOffered());
}

void WizardConnectingPage::showEvent(QShowEvent* event)
{
    WizardPage::showEvent(event);
    // showEvent can fire again; the flag makes the transfer start once per page.
    if (m_runScheduled)
        return;
    m_runScheduled = true;
    // After the page has painted, so the status line is seen while it works.
    QTimer::singleShot(0, this, &WizardConnectingPage::Run);
}

void WizardConnectingPage::Run()
{
    if (m_abandoned)
        return;
    m_running = true;
    m_transfer->Start();
    m_running = false;
    // A close asked for during Start was put off by Cancel and happens here.
    if (m_abandoned)
        CloseTo(WizardStep::End);
}

void WizardConnectingPage::Cancel()
{
    // The window's frame or Escape: there is no Cancel button.
    if (!m_transfer->CanAbandon())
        return;
    m_abandoned = true;
    m_transfer->Abandon();
    // While Start runs, Run closes the page once Start returns.
    if (!m_running)
        CloseTo(WizardStep::End);
}

}  // namespace corvale
