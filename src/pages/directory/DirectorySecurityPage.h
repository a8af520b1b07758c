#pragma once

#include "frame/DirectivePage.h"
#include "pages/directory/DirectoryPages.h"
#include "pages/directory/DirectorySecurityRules.h"

#include <QList>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace corvale {

class DirectoryOptionsDialog;

// "Directory Security" (ppgDirectorySecurity; "Location Security" and "File
// Security" by node kind): host access, authentication, AllowOverride,
// SetHandler and Options of one directory, location or Files section.
//
// Apply writes a directive only when its control was edited since the load
// (or since the last Apply): a section the user did not touch keeps its
// lines as they are, also the forms the controls cannot show. The host
// wizard sets Allow, Deny and Order together, so the mode chosen is the
// access Apache gives.
class DirectorySecurityPage : public DirectivePage {
public:
    DirectorySecurityPage();
    ~DirectorySecurityPage() override;

    // The options editor the page holds (made on first use).
    DirectoryOptionsDialog& OptionsEditor();

protected:
    // The handler list offered (it depends on the server's own AddHandler
    // lines).
    void LoadUndeclared() override;
    // The options editor, held by the page, and its value.
    void PrepareControls() override;

private:
    // Allow and Deny (each may span several lines), Require (two controls)
    // and AllowOverride (a selection), each one declared value with its
    // controls' captions and help.
    void DeclareValues(QLabel* lblAllow, QLabel* lblDeny, QLabel* lblRequire);
    void ShowOverrides(const ValueStore& now);
    void RunWizard();
    void OverrideChoiceChanged();

    QLineEdit* txtAllow;
    QLineEdit* txtDeny;
    QComboBox* cmbOrder;
    QComboBox* cmbRequire;
    QLineEdit* txtRequireFields;
    QLabel* lblAllowOverride;
    QListWidget* lstAllowOverride;
    QPushButton* cmdEditOptions;
    QLabel* lblSetHandler;
    QComboBox* cmbSetHandler;
    DirectoryOptionsDialog* m_options = nullptr;
    // The AllowOverride entries chosen, as of the last change.
    QList<QListWidgetItem*> m_overridesChosen;
};

}  // namespace corvale
