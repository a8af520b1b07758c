#pragma once

#include "frame/DirectivePage.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvale {

// "Server Settings" (ppgServerSettings): the identity of the Main Server or
// of one virtual host. ServerName and ServerAdmin of the scope; for a
// virtual host also its address list (the opening tag's parameters) and the
// description kept as a marked comment inside the section. A changed address
// list renames the node and offers a server-level Listen for each new port.
// Its buttons open the aliases, environment, advanced and log dialogs on the
// same scope.
class ServerSettingsPage : public DirectivePage {
public:
    ServerSettingsPage();

    bool IsMainServer() const { return m_mainServer; }

protected:
    void LoadUndeclared() override;
    Result SaveUndeclared() override;
    void Applied(ApplyOutcome outcome) override;

private:
    void BuildControls();
    Result SaveDescription();
    Result SaveAddressList();
    void OpenLogDialog();

    QLineEdit* txtServerName;
    QLineEdit* txtServerAdmin;
    QLineEdit* txtVirtualHost;
    QLineEdit* txtDescription;
    QPushButton* cmdEditSrvrAlias;
    QPushButton* cmdEditEnvVar;
    QComboBox* cmbLogs;
    QPushButton* cmdLogProperties;
    QPushButton* cmdAdvanced;
    QLabel* lblDesc;
    QLabel* lblVHost;

    bool m_mainServer = true;
    // The node's new text once an Apply changed the address list; given to
    // the node only when the files were written.
    QString m_pendingNodeText;
    bool m_renamePending = false;
};

}  // namespace corvale
