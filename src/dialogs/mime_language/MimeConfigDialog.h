#pragma once

#include "dialogs/mime_language/MimeEntryDialogs.h"
#include "frame/SettingsDialog.h"

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace corvale {

// frmMIMEConfig, "MIME Configuration": the MIME map of one scope. The
// extension lists (AddType, AddHandler, AddInputFilter, AddOutputFilter,
// AddEncoding) keep one row per line, every extension of the line in the
// row; TypesConfig only at the server level; ModMimeUsePathInfo only where
// Apache takes it (a directory, location or files section);
// MultiviewsMatch as a list of ticks, Any and NegotiatedOnly each alone.
//
// Openers declare their "Edit..." button with
//     DeclareSettingsButton<MimeConfigDialog>(cmdEditMimeMap, "");
class MimeConfigDialog : public SettingsDialog {
public:
    explicit MimeConfigDialog(const DialogHost& host, QWidget* parent = nullptr);

protected:
    void Activated() override;

private:
    // Asks for one row with the entry form: `row` empty to add, filled to edit.
    bool AskRow(const ExtensionEntryForm& form, ListViewRow& row);
    QTreeWidget* VisibleFilterList() const;
    std::string TickedViews() const;
    // Any or NegotiatedOnly ticked beside another view, as a file may hold
    // them: Apache 2.0 refuses the line.
    bool ViewsApacheRefuses() const;

    QTreeWidget* lstMimeTypes;
    QLabel* lblTypesconfig;
    QLineEdit* txtTypesConfig;
    QPushButton* cmdBrowseFile;
    QLabel* lblModeMimeUsePathInfo;
    QComboBox* cmbModeMimeUsePathInfo;
    QListWidget* lstMultiViewsMatch;
    // The file's views being shown: no tick of theirs unticks another.
    bool m_showingViews = false;
    QRadioButton* optIpFilter;
    QTreeWidget* lstInputFilter;
    QTreeWidget* lstOutputFilter;
};

// Whether Apache takes per-directory directives such as ModMimeUsePathInfo
// in the scope: a Directory, Location or Files section (or one of their
// Match forms), also through IfModule and IfDefine blocks inside one.
bool IsDirectoryContext(const ConfigFile& model, std::int32_t scopeNo);

}  // namespace corvale
