#pragma once

#include "frame/SettingsDialog.h"

#include <string>

class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;

namespace corvale {

// "Environment Variables": the environment directives of one scope in seven
// lists (SetEnv through the entry dialog; PassEnv, UnsetEnv, BrowserMatch,
// BrowserMatchNoCase, SetEnvIf and SetEnvIfNoCase edited in place, one line
// per row, its parameters as one text) and the three script-log fields.
// Each row keeps its own line: a line the user left alone keeps its bytes,
// quotes and every variable of a SetEnvIf included.
class EnvironmentVariablesDialog : public SettingsDialog {
public:
    explicit EnvironmentVariablesDialog(const DialogHost& host, QWidget* parent = nullptr);

    // The General list the option buttons show; the General buttons act on it.
    QTreeWidget* GeneralList() const;

    QTabWidget* sstCGI;
    QTreeWidget* lstvSetCGI;
    QPushButton* cmdAddSetCGI;
    QPushButton* cmdRemoveSetCGI;
    QPushButton* cmdEditSetCGI;
    QTreeWidget* lstvPassCGI;
    QPushButton* cmdAddPassCGI;
    QPushButton* cmdRemovePassCGI;
    QPushButton* cmdEditPassCGI;
    QTreeWidget* lstvUnSetCGI;
    QPushButton* cmdAddUnSetCGI;
    QPushButton* cmdRemoveUnSetCGI;
    QPushButton* cmdEditUnSetCGI;
    QRadioButton* optBrowserMatch;
    QRadioButton* optBrowserMatchNoCase;
    QRadioButton* optSetEnvIf;
    QRadioButton* optSetEnvIfNoCase;
    QStackedWidget* generalLists;
    QTreeWidget* lstvBMatch;
    QTreeWidget* lstvBMatchNoCase;
    QTreeWidget* lstvSetEnvIf;
    QTreeWidget* lstvSetEnvIfNoCase;
    QPushButton* cmdAddGeneralCGI;
    QPushButton* cmdRemoveGeneralCGI;
    QPushButton* cmdEditGeneralCGI;
    QLabel* lblScriptLog;
    QLineEdit* txtScriptLog;
    QPushButton* cmdBrowseSLog;
    QLabel* lblScriptLogBuffer;
    QLineEdit* txtScriptLogBuffer;
    QLabel* lblScriptLogLength;
    QLineEdit* txtScriptLogLength;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
    QPushButton* cmdApply;

protected:
    void LoadUndeclared() override;

private:
    bool AskSetEnv(ListViewRow& row);
    void AddInPlace(QTreeWidget* list);
    void EditInPlace(QTreeWidget* list);
    void WireInPlaceList(QTreeWidget* list);
};

// Drops the rows whose text is blank, from the last to the first; the other
// rows stay as they are.
void RemoveBlankRows(QTreeWidget* list);

}  // namespace corvale
