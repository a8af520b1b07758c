#pragma once

#include "frame/EntryDialog.h"
#include "frame/SettingsDialog.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace corvale {

// "Server Aliases": every name of every ServerAlias line directly in the
// scope, one row each. Only when the rows were edited and differ from the
// names the scope holds at the save are its ServerAlias lines replaced by
// one line holding all of them; an OK with the rows as the file holds them
// leaves every line where and as it was.
class ServerAliasesDialog : public SettingsDialog {
public:
    explicit ServerAliasesDialog(const DialogHost& host, QWidget* parent = nullptr);

    QTreeWidget* lstvServerAlias;
    QPushButton* CmdAdd;
    QPushButton* CmdRemove;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
    QPushButton* cmdApply;

private:
    void AddAlias();
};

// "Add Server Alias": one name, taken as typed.
class AddServerAliasDialog : public EntryDialog {
public:
    explicit AddServerAliasDialog(const DialogHost& host, QWidget* parent = nullptr);

    QLabel* lblServerAlias;
    QLineEdit* txtServerAlias;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

}  // namespace corvale
