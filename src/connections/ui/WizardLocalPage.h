#pragma once

#include "connections/ui/WizardPage.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvale {

// The wizard's page for a configuration file on this machine.
class WizardLocalPage : public WizardPage {
    Q_OBJECT

public:
    WizardLocalPage(WizardRecord& record, QWidget* parent = nullptr);

    // A new run: no path.
    void Prepare();

    // Where the file chooser starts, and which files it lists.
    static QString BrowseFolder();
    static QStringList BrowseFilters();

    // Whether Next takes the path: not blank, and either containing
    // "httpd.conf" or naming a file whose name ends in ".conf".
    static bool AcceptsPath(const std::string& path);

    static constexpr const char* kNextHint =
        "Next is available once the path names a config file whose name ends in .conf, such as httpd.conf "
        "or apache2.conf.";

private:
    void UpdateNext();
    void OnBrowse();
    void OnNext();

    QLineEdit* txtFilename;
    QPushButton* cmdNext;
    QLabel* lblNextHint;
};

}  // namespace corvale
