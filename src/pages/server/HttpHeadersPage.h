#pragma once

#include "frame/DirectivePage.h"

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QTreeWidget;

namespace corvale {

class ExpireByTypeEditor;
class HeaderListEditor;

// ppgHTTPHeaders: the header rules (Header, RequestHeader) and the content
// expiry (ExpiresActive, ExpiresDefault, ExpiresByType) of the Main Server or
// one virtual host. The rules and expiry rows live in two editors the page
// owns; their lists are declared rows, saved in place, and ExpiresActive is a
// value of the switch, the default and the expiry rows.
class HttpHeadersPage : public DirectivePage {
public:
    HttpHeadersPage();

    HeaderListEditor* HeaderEditor() const { return m_headers; }
    ExpireByTypeEditor* ExpiryEditor() const { return m_expiry; }

protected:
    void PrepareControls() override;
    void LoadUndeclared() override;

private:
    // Runs an editor on the page's list with the page's edit watch held:
    // an OK that changed the rows is one edit of the list, a Cancel none.
    void RunEditor(QTreeWidget* list, const std::function<bool()>& run);
    void EditHeaders(bool response);
    void EditExpiryTypes();
    void ExpirySwitchClicked(bool checked);
    // True when the server level loads the module, asking the user to load it
    // when it does not.
    bool ModuleLoaded(const std::string& moduleId);

    QLineEdit* txtExpiresDefault;
    QCheckBox* chkExpiresActive;
    HeaderListEditor* m_headers = nullptr;
    ExpireByTypeEditor* m_expiry = nullptr;
};

}  // namespace corvale
