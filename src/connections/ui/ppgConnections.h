#pragma once

#include "console/PropertyPage.h"

#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace corvale {

class DirectiveTooltips;
class EditWatcher;
class PageRegistry;
struct SelectionState;

// The "Connection" page of a server connection node: the server's stored
// settings from Corvale.ini. It loads only for a server node (Tag -2); its
// Apply writes that server's section and nothing else (no model, no
// working copy, no notification), and writes nothing for the built-in
// "Sample" server. A local server's FTP boxes are disabled and empty.
//
// The FTP password is shown masked and stored scrambled; it goes into the
// file as typed (blanks are part of a password) and never into a log.
class ppgConnections : public PropertyPage {
public:
    ppgConnections();
    ~ppgConnections() override;

    void Initialize() override;
    void SelectionChanged() override;
    void ApplyChanges() override;
    void Terminate() override;

    // The server shown; empty until a server node loaded.
    const std::string& ServerName() const { return m_sServerName; }
    DirectiveTooltips& Tooltips() { return *m_tooltips; }

    QGroupBox* fraSettings;
    QLabel* lblServer;
    QLineEdit* txtServer;
    QLabel* lblVersion;
    QComboBox* cmbVersion;
    QLabel* lblOS;
    QComboBox* CmbOS;
    QLabel* lblRemoteHost;
    QLineEdit* txtRemoteHost;
    QLabel* lblUsername;
    QLineEdit* txtUsername;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QLabel* lblFolder;
    QLineEdit* txtFolder;

private:
    SelectionState* State();
    void EnableRemoteBoxes(bool enabled);

    std::string m_sServerName;
    DirectiveTooltips* m_tooltips;
    EditWatcher* m_watcher;
};

// Registers the pages of this folder with a snap-in's page classes:
// "ppgConnections", titled "Connection".
void RegisterConnectionPages(PageRegistry& registry);

}  // namespace corvale
