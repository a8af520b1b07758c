#pragma once

#include "common/ApacheVersions.h"
#include "console/ConsoleDialog.h"
#include "pages/directory/DirectorySecurityRules.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QShowEvent;
class QTreeWidget;

namespace corvale {

// "Relay Restrictions" (FrmPermissionWizard): one list of hosts and one
// mode, which the Directory Security page turns into its Allow, Deny and
// Order. It reads and writes no model. Like its "Computer" dialog it has no
// version gating, tooltips, help or default button; Esc does nothing, nor
// does Return but on a button that has the focus, and closing it by its close
// box counts as Cancel.
class HostAccessWizard : public ConsoleDialog {
public:
    // Hosts typed into its "Computer" dialog are judged as Apache of
    // `apache` reads them (2.0 for a server of no declared version).
    explicit HostAccessWizard(QWidget* parent = nullptr, ApacheLine apache = ApacheLine::Apache20);
    ApacheLine Apache() const { return m_apache; }

    // OK closed the wizard the last time it was shown.
    bool WasAccepted() const { return m_accepted; }

    // The opener's filling: the rows of `start`, labelled by its mode, and
    // that mode chosen.
    void Fill(const security::WizardStart& start);
    security::HostMode Mode() const;
    // The host column of every row, first to last.
    std::vector<std::string> Hosts() const;
    // Appends a row labelled by the current mode.
    void AddHost(const std::string& host);
    // A message shown over the wizard once it has opened ("" for none).
    void SayOnOpening(std::string message) { m_openingMessage = std::move(message); }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Relabel(const char* label);

    QRadioButton* OptAllow;
    QRadioButton* OptDeny;
    QTreeWidget* LstIp;
    ApacheLine m_apache;
    bool m_accepted = false;
    // True while the opener fills the list: choosing "Only the list below"
    // then leaves the rows' labels alone.
    bool m_filling = false;
    std::string m_openingMessage;
};

// "Computer" (FrmAddIp): one address or domain name for the wizard's list.
class AddHostDialog : public ConsoleDialog {
public:
    explicit AddHostDialog(HostAccessWizard& wizard, QWidget* parent = nullptr);

private:
    void AddHost();
    void ChooseKind();

    QRadioButton* OptSingle;
    QLabel* LblIp;
    QLineEdit* TxtIp;
    QRadioButton* OptDomain;
    QLabel* LblDomain;
    QLineEdit* TxtDomain;
    HostAccessWizard& m_wizard;
};

}  // namespace corvale
