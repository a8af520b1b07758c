#pragma once

#include "pages/directory/DirectorySecurityRules.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace corvale {

// "Relay Restrictions" (FrmPermissionWizard): one list of hosts and one
// mode, which the Directory Security page turns into its Allow, Deny and
// Order. It reads and writes no model. Like its "Computer" dialog it has no
// version gating, tooltips, help or default button; Esc does nothing, and
// closing it by its close box counts as Cancel.
class HostAccessWizard : public QDialog {
public:
    explicit HostAccessWizard(QWidget* parent = nullptr);

    bool m_PressedOk = false;
    // True while the opener fills the list: choosing "Only the list below"
    // then leaves the rows' labels alone.
    bool m_Event = false;

    // The opener's filling: the rows of `start`, labelled by its mode, and
    // that mode chosen.
    void Fill(const security::WizardStart& start);
    security::HostMode Mode() const;
    // The host column of every row, first to last.
    std::vector<std::string> Hosts() const;
    // Appends a row labelled by the current mode.
    void AddHost(const std::string& host);

    QLabel* lblMode;
    QRadioButton* OptAllow;
    QRadioButton* OptDeny;
    QLabel* lblComputers;
    QTreeWidget* LstIp;
    QPushButton* CmdAdd;
    QPushButton* CmdRemove;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Relabel(const char* label);
};

// "Computer" (FrmAddIp): one address or domain name for the wizard's list.
class AddHostDialog : public QDialog {
public:
    explicit AddHostDialog(HostAccessWizard& wizard, QWidget* parent = nullptr);

    QLabel* Label1;
    QRadioButton* OptSingle;
    QLabel* LblIp;
    QLineEdit* TxtIp;
    QRadioButton* OptDomain;
    QLabel* LblDomain;
    QLineEdit* TxtDomain;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddHost();
    void ChooseKind();

    HostAccessWizard& m_wizard;
};

}  // namespace corvale
