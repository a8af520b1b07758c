#pragma once

#include "connections/ui/WizardPage.h"

class QLineEdit;
class QPushButton;

namespace corvale {

// The wizard's page for a configuration file on this machine.
class frmLocal : public WizardPage {
    Q_OBJECT

public:
    frmLocal(WizardRecord& record, QWidget* parent = nullptr);

    // A new run: no path.
    void Prepare();

    // Where the file chooser starts, and which files it lists.
    static QString BrowseFolder();
    static QStringList BrowseFilters();

private:
    void UpdateNext();
    void OnBrowse();
    void OnNext();

    QLineEdit* m_txtFilename;
    QPushButton* m_cmdNext;
};

}  // namespace corvale
