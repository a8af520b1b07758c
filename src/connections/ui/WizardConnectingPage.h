#pragma once

#include "connections/ConfigTransfer.h"
#include "connections/ui/WizardPage.h"

class QLabel;
class QPushButton;

namespace corvale {

// The transfer page: the wizard's last step, and the window of Get and
// Synchronize. The transfer starts as soon as the page shows; the status
// line follows it. Finish ends the page (saving a new server's connection);
// Back, offered only after a new remote server failed, returns to the FTP
// page. Closing the window gives up a transfer still running, and a new
// server is then not kept.
class WizardConnectingPage : public WizardPage {
    Q_OBJECT

public:
    WizardConnectingPage(WizardRecord& record, QWidget* parent = nullptr);
    ~WizardConnectingPage() override;

    ConfigTransfer& Transfer() { return *m_transfer; }

protected:
    void showEvent(QShowEvent* event) override;
    void Cancel() override;

private:
    void Run();
    void UpdateButtons();

    ConfigTransfer* m_transfer;
    QLabel* lblConnStatus;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    bool m_running = false;
    bool m_runScheduled = false;
    bool m_abandoned = false;
};

}  // namespace corvale
