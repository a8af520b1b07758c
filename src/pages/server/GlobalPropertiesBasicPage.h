#pragma once

#include "frame/DirectivePage.h"

class QComboBox;
class QLineEdit;

namespace corvale {

class PortConfigurationDialog;

// "Global Properties (Basic)" (ppgGlobalProperties), the first page of a
// server connection node: the server level's ServerRoot, ServerType,
// CoreDumpDirectory and Timeout (with a spinner), the server-level Listen
// lines kept in the page's own Port Configuration dialog, and the button
// that opens the MIME configuration for the server level.
class GlobalPropertiesBasicPage : public DirectivePage {
public:
    GlobalPropertiesBasicPage();
    ~GlobalPropertiesBasicPage() override;

    // The page's list editor of Listen rows (made when the sheet initializes
    // the page).
    PortConfigurationDialog* PortDialog() const { return m_ports; }

protected:
    void PrepareControls() override;
    std::optional<std::int32_t> ScopeForNode(int tag) const override;
    void LoadUndeclared() override;

private:
    QLineEdit* txtServerRoot;
    QComboBox* cmbServerType;
    QWidget* Label11;
    QLineEdit* txtCoreDumpDir;
    QLineEdit* txtTimeOut;
    PortConfigurationDialog* m_ports = nullptr;
};

}  // namespace corvale
