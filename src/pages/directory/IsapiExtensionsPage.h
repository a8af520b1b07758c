#pragma once

#include "frame/DirectivePage.h"
#include "frame/EntryDialog.h"

#include <string>

class QLineEdit;

namespace corvale {

// "ISAPI Extensions" (ppgISAPIExtensions): the ISAPI files a Windows server
// loads at start and the five settings of its ISAPI module, at the server
// level. Only what the user edited is written.
class IsapiExtensionsPage : public DirectivePage {
public:
    IsapiExtensionsPage();

private:
    bool AskCacheFile(ListViewRow& row);
};

// "Add ISAPI Extensions" (frmISAPIExt): one ISAPI file for the page's list.
class IsapiCacheFileDialog : public EntryDialog {
public:
    explicit IsapiCacheFileDialog(const DialogHost& host, QWidget* parent = nullptr);

    // The file as its line's parameter (quoted by the one rule).
    std::string CacheFile() const;

private:
    QLineEdit* txtCacheFile;
};

}  // namespace corvale
