#pragma once

#include "frame/DeclaredPage.h"

#include <string>

class QLineEdit;

namespace corvale {

// The "Connection" page of a server connection node: the server's stored
// settings from Corvale.ini, declared as the section's keys. It loads only
// for a server node (Tag -2); its Apply writes the keys the user edited in
// that server's section and nothing else (no model, no working copy, no
// notification), and writes nothing for the built-in "Sample" server. A
// local server's FTP boxes are disabled and empty.
//
// The FTP password is shown masked and stored scrambled; it goes into the
// file as typed (blanks are part of a password) and never into a log.
class ConnectionPage : public DeclaredPage {
public:
    ConnectionPage();

    void SelectionChanged() override;
    bool ApplyChanges() override;

    // The server shown; empty until a server node loaded.
    const std::string& ServerName() const { return m_serverName; }

private:
    std::string m_serverName;
    QLineEdit* txtServer;
    QLineEdit* txtRemoteHost;
    QLineEdit* txtUsername;
    QLineEdit* txtPassword;
    QLineEdit* txtFolder;
};

}  // namespace corvale
