#pragma once

#include "frame/EntryDialog.h"
#include "frame/SettingsDialog.h"

#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace corvale {

// "Server Aliases": every name of every ServerAlias line directly in the
// scope, one row each. Only when the rows were edited and differ from the
// names the scope holds at the save is anything written, and then only what
// changed: a line whose names all stay keeps its bytes and place, a line that
// lost a name is written with the names left (or goes when none is left), and
// the names added make one new line after the scope's last ServerAlias line.
class ServerAliasesDialog : public SettingsDialog {
public:
    explicit ServerAliasesDialog(const DialogHost& host, QWidget* parent = nullptr);

private:
    void AddAlias();
    Result WriteAliases(ValueStore& store, const std::string& key);

    QTreeWidget* lstvServerAlias;
    QPushButton* cmdApply;
};

// "Add Server Alias": one name, taken as typed.
class AddServerAliasDialog : public EntryDialog {
public:
    explicit AddServerAliasDialog(const DialogHost& host, QWidget* parent = nullptr);

    // The name typed, which the aliases dialog reads on OK.
    QLineEdit* Alias() const { return txtServerAlias; }

private:
    QLineEdit* txtServerAlias;
};

}  // namespace corvale
