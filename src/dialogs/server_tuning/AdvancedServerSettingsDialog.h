#pragma once

#include "frame/SettingsDialog.h"

#include <array>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace corvale {

// frmOtherSettings, "Advanced Server Settings", for one scope: image maps,
// the Action and Script rows, server-side includes with XBitHack, deflate
// compression with SetOutputFilter, persistent connections; its General
// tab opens the language, icon and alias dialogs on the same model.
//
// An edited deflate value needs deflate_module at the server level: the
// question comes when Apply or OK is pressed, before the save, so that the
// modules dialog's own save cannot undo this dialog's writes. A No leaves
// the deflate directives as they are. DEFLATE joins the scope's
// SetOutputFilter list; the filters already there stay.
class AdvancedServerSettingsDialog : public SettingsDialog {
public:
    explicit AdvancedServerSettingsDialog(const DialogHost& host, QWidget* parent = nullptr);

protected:
    void Activated() override;

private:
    bool AskAction(ListViewRow& row);
    bool AskScript(ListViewRow& row);
    bool DeflateEdited() const;
    bool DeflateGroupSet() const;
    void AskForDeflateModule();
    // A deflate value as written; nothing while the module was declined.
    std::optional<ComposedValues> DeflateValue(const std::string& key, const std::string& value) const;
    void ShowFilterNote(const ValueStore& now);
    void ShowPersistentConnections(const ValueStore& now);
    void ShowMaxRequests(const ValueStore& now);
    // What the note boxes write, given the line the scope holds; a type
    // without a name is refused (RefuseValue).
    std::string FilterNote(const Directive* held) const;
    std::string MaxRequests() const;

    QCheckBox* chkDeflateFilterNoteType;
    QComboBox* cmbDeflateFilterNoteType;
    QLineEdit* txtDeflateFilterNoteName;
    QCheckBox* chkAllowPersistentConnections;
    QLineEdit* txtKeepAliveTimeout;
    QRadioButton *optMaxRequestPerConnection, *optUnlimitedRequestPerConnection;
    QLineEdit* txtMaxKeepAliveRequests;
    std::array<QLineEdit*, 4> m_deflateBoxes{};
    bool m_deflateAllowed = true;
};

}  // namespace corvale
