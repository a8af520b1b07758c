#pragma once

#include "dialogs/mime_language/MimeEntryDialogs.h"
#include "frame/SettingsDialog.h"

#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <optional>
#include <string>

namespace corvale {

// frmMIMEConfig, "MIME Configuration": the MIME map of one scope. The
// extension lists (AddType, AddHandler, AddInputFilter, AddOutputFilter,
// AddEncoding) keep one row per line, every extension of the line in the
// row; TypesConfig only at the server level; ModMimeUsePathInfo only where
// Apache takes it (a directory, location or files section);
// MultiviewsMatch as a list of ticks.
//
// Openers declare their "Edit..." button with
//     DeclareSettingsButton<MimeConfigDialog>(cmdEditMimeMap, "");
class MimeConfigDialog : public SettingsDialog {
public:
    explicit MimeConfigDialog(const DialogHost& host, QWidget* parent = nullptr);

    QTabWidget* tabs;
    QTreeWidget* lstMimeTypes;
    QPushButton *cmdAddType, *cmdEditType, *cmdRemoveType;
    QLabel* lblTypesconfig;
    QLineEdit* txtTypesConfig;
    QPushButton* cmdBrowseFile;
    QLabel* lblModeMimeUsePathInfo;
    QComboBox* cmbModeMimeUsePathInfo;
    QLabel* lblMultiViewsMatch;
    QListWidget* lstMultiViewsMatch;
    QTreeWidget* lstHandler;
    QPushButton *cmdAddHandler, *cmdEditHandler, *cmdRemoveHandler;
    QRadioButton *optIpFilter, *optOpFilters;
    QTreeWidget *lstInputFilter, *lstOutputFilter;
    QPushButton *cmdAddFilter, *cmdEditFilter, *cmdRemoveFilter;
    QTreeWidget* lstvEncoding;
    QPushButton *cmdAddEncoding, *cmdEditEncoding, *cmdRemoveEncoding;
    QPushButton *cmdOk, *CmdCancel, *cmdApply;

protected:
    void Activated() override;

private:
    // Asks for one row with the entry form: `row` empty to add, filled to edit.
    bool AskRow(const ExtensionEntryForm& form, ListViewRow& row);
    QTreeWidget* VisibleFilterList() const;
    std::string TickedViews() const;
};

// Whether Apache takes per-directory directives such as ModMimeUsePathInfo
// in the scope: a Directory, Location or Files section (or one of their
// Match forms), also through IfModule and IfDefine blocks inside one.
bool IsDirectoryContext(const ConfigFile& model, std::int32_t scopeNo);

}  // namespace corvale
