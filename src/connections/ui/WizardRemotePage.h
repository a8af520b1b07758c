#pragma once

#include "connections/ui/WizardPage.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvale {

// The wizard's page for a configuration file on an FTP server: host, user
// name, password and folder. The port is kept in a hidden box: "21", or the
// port Corvale.ini gives the server's name before it is added; the page says
// which, and where another is given.
class WizardRemotePage : public WizardPage {
    Q_OBJECT

public:
    WizardRemotePage(WizardRecord& record, QWidget* parent = nullptr);

    // A new run: empty host, user name and password, folder "/", port "21".
    void Prepare();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateNext();
    void StoreFields();
    // Says the port the box holds.
    void TellPort();

    QLineEdit* txtRemoteHost;
    QLineEdit* txtPort;
    QLabel* lblPort;
    QLineEdit* txtUsername;
    QLineEdit* txtPassword;
    QLineEdit* txtFolder;
    QPushButton* cmdNext;
};

}  // namespace corvale
