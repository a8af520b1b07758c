#pragma once

#include "frame/DirectivePage.h"
#include "frame/EntryDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace corvale {

// "ISAPI Extensions" (ppgISAPIExtensions): the ISAPI files a Windows server
// loads at start and the five settings of its ISAPI module, at the server
// level. Only what the user edited is written.
class IsapiExtensionsPage : public DirectivePage {
public:
    IsapiExtensionsPage();

    QLabel* lblIntro;
    QGroupBox* frameISAPICacheFile;
    QTreeWidget* lstvISAPIFiles;
    QPushButton* CmdAdd;
    QPushButton* CmdRemove;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QGroupBox* Frame6;
    QLabel* lblISAPIFakeAsync;
    QComboBox* cmbISAPIFakeAsync;
    QLabel* lblISAPILogNotSupported;
    QComboBox* cmbISAPILogNotSupported;
    QLabel* lblISAPIReadAheadBuffer;
    QLineEdit* txtISAPIReadAheadBuffer;
    QLabel* lblISAPIAppendLogToQuery;
    QComboBox* cmbISAPIAppendLogToQuery;
    QLabel* lblISAPIAppendLogToErrors;
    QComboBox* cmbISAPIAppendLogToErrors;

private:
    bool AskCacheFile(ListViewRow& row);
};

// "Add ISAPI Extensions" (frmISAPIExt): one ISAPI file for the page's list.
class IsapiCacheFileDialog : public EntryDialog {
public:
    explicit IsapiCacheFileDialog(const DialogHost& host, QWidget* parent = nullptr);

    QLabel* lblCacheFile;
    QLineEdit* txtCacheFile;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

}  // namespace corvale
