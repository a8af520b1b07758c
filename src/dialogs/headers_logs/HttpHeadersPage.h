#pragma once

#include "frame/DirectivePage.h"
#include "model/ConfigFile.h"

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace corvale {

class ExpireByTypeEditor;
class HeaderListEditor;

// ppgHTTPHeaders: the header rules (Header, RequestHeader) and the content
// expiry (ExpiresActive, ExpiresDefault, ExpiresByType) of the Main Server or
// one virtual host. The rules and expiry rows live in two editors the page
// owns, filled when it loads and read when it applies; each list is written
// back only when its rows changed, and ExpiresActive only when something of
// the expiry was edited.
class HttpHeadersPage : public DirectivePage {
public:
    HttpHeadersPage();

    HeaderListEditor* HeaderEditor() const { return m_headers; }
    ExpireByTypeEditor* ExpiryEditor() const { return m_expiry; }

    QLabel* Label23;
    QPushButton* cmdEditResponseHeader;
    QLabel* Label24;
    QPushButton* cmdEditRequestHeader;
    QLabel* lblExpiresDefault;
    QLineEdit* txtExpiresDefault;
    QCheckBox* chkExpiresActive;
    QLabel* lblExpiresByType;
    QPushButton* cmdEditExpiresByType;
    QLabel* Label25;
    QPushButton* cmdEditMimeMap;

protected:
    void PrepareControls() override;
    void LoadUndeclared() override;
    bool SaveUndeclared() override;
    void Applied(ApplyOutcome outcome) override;

private:
    // The rows as they stand, to tell whether a list changed.
    using Rows = std::vector<std::vector<std::string>>;
    static Rows Snapshot(const QTreeWidget* list);

    void EditHeaders(bool response);
    void EditExpiryTypes();
    void ExpirySwitchClicked(bool checked);
    // True when the server level loads the module, asking the user to load it
    // when it does not.
    bool ModuleLoaded(const std::string& moduleId);
    bool ListsChanged() const;
    void RememberLoaded();

    HeaderListEditor* m_headers = nullptr;
    ExpireByTypeEditor* m_expiry = nullptr;
    Rows m_loadedResponse;
    Rows m_loadedRequest;
    Rows m_loadedExpiry;
    bool m_loadedChecked = false;
    std::optional<std::string> m_loadedActive;
};

}  // namespace corvale
