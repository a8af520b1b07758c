#include "connections/ui/WizardConnectingPage.h"

#include "connections/WizardRecord.h"
#include "platform/TextUtil.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvale {

WizardConnectingPage::WizardConnectingPage(WizardRecord& record, QWidget* parent)
    : WizardPage(record, "frmConnecting", parent), m_transfer(new ConfigTransfer(record, this))
{
    Caption()->setText(QStringLiteral("Establish Connection"));
    Description()->setText(QString::fromStdString(TransferDescription(m_transfer->Mode())));
    m_lblConnStatus = AddText("lblConnStatus", {});
    Body()->addStretch(1);

    m_cmdBack = AddButton("cmdBack", QStringLiteral("< Back"));
    m_cmdNext = AddButton("cmdNext", QStringLiteral("Finish"));
    m_cmdNext->setDefault(true);
    UpdateButtons();

    connect(m_transfer, &ConfigTransfer::StatusChanged, this,
            [this](const std::string& text) { m_lblConnStatus->setText(QString::fromStdString(text)); });
    connect(m_transfer, &ConfigTransfer::ButtonsChanged, this, &WizardConnectingPage::UpdateButtons);
    connect(m_cmdNext, &QPushButton::clicked, this, [this] {
        m_transfer->Finish();
        CloseTo(WizardStep::End);
    });
    connect(m_cmdBack, &QPushButton::clicked, this, [this] {
        m_transfer->Back();
        CloseTo(Trim(m_record.wizardRemoteHost).empty() ? WizardStep::Local : WizardStep::Remote);
    });
}

WizardConnectingPage::~WizardConnectingPage() = default;

void WizardConnectingPage::UpdateButtons()
{
    m_cmdNext->setEnabled(m_transfer->FinishEnabled());
    m_cmdBack->setVisible(m_transfer->BackOffered());
    m_cmdBack->setEnabled(m_transfer->BackOffered());
}

void WizardConnectingPage::showEvent(QShowEvent* event)
{
    WizardPage::showEvent(event);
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
    if (!m_running)
        CloseTo(WizardStep::End);
}

}  // namespace corvale
