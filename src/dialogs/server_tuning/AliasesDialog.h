#pragma once

#include "frame/EntryDialog.h"
#include "frame/SettingsDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdint>

namespace corvale {

// frmAddAlias: one alias and the path it maps to.
class AliasEntryDialog : public EntryDialog {
public:
    explicit AliasEntryDialog(const DialogHost& host, QWidget* parent = nullptr);

    QLabel* lbAliasName;
    QLineEdit* txtAliasName;
    QLabel* lblPath;
    QLineEdit* txtAliasPath;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

// frmAliases, "Aliases": Alias, AliasMatch, ScriptAlias and
// ScriptAliasMatch of one scope, one row per line, the path as the line
// holds it (quotes kept).
class AliasesDialog : public SettingsDialog {
public:
    explicit AliasesDialog(const DialogHost& host, QWidget* parent = nullptr);

    QTabWidget* SSTabAlias;
    QTreeWidget *lstvAlias, *lstvAliasMatch, *lstvScriptAlias, *lstvScriptAliasMatch;
    QPushButton *CmdAdd, *cmdEdit, *CmdRemove;
    QPushButton *cmdOk, *CmdCancel, *cmdApply;

protected:
    void LoadUndeclared() override;

private:
    bool AskRow(ListViewRow& row);
};

}  // namespace corvale
