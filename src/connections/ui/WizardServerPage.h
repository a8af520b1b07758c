#pragma once

#include "connections/ui/WizardPage.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvale {

// The wizard's server page: the server's name, Apache version and operating
// system, and whether its configuration file is local or reached by FTP.
class WizardServerPage : public WizardPage {
    Q_OBJECT

public:
    WizardServerPage(WizardRecord& record, QWidget* parent = nullptr);

    // A new run: no name, version, system or choice.
    void Prepare();

    // The versions the wizard offers, oldest first.
    static const QStringList& Versions();

protected:
    void showEvent(QShowEvent* event) override;
    void Cancel() override;

private:
    void UpdateNext();
    void OnNext();
    void ClearChoice();

    QLineEdit* txtServer;
    QComboBox* cmbVersion;
    QComboBox* CmbOS;
    QRadioButton* optLocal;
    QRadioButton* optRemote;
    QButtonGroup* m_options;
    QPushButton* cmdNext;
    bool m_activated = false;
};

}  // namespace corvale
