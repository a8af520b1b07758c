#pragma once

#include "frame/EntryDialog.h"
#include "frame/SettingsDialog.h"

class QLineEdit;
class QTabWidget;

namespace corvale {

// frmAddAlias: one alias and the path it maps to.
class AliasEntryDialog : public EntryDialog {
public:
    explicit AliasEntryDialog(const DialogHost& host, QWidget* parent = nullptr);

    QLineEdit* AliasBox() const { return txtAliasName; }
    QLineEdit* PathBox() const { return txtAliasPath; }

private:
    QLineEdit* txtAliasName;
    QLineEdit* txtAliasPath;
};

// frmAliases, "Aliases": Alias, AliasMatch, ScriptAlias and
// ScriptAliasMatch of one scope, one row per line, the path as the line
// holds it (quotes kept).
class AliasesDialog : public SettingsDialog {
public:
    explicit AliasesDialog(const DialogHost& host, QWidget* parent = nullptr);

protected:
    void LoadUndeclared() override;

private:
    bool AskRow(ListViewRow& row);

    QTabWidget* SSTabAlias;
};

}  // namespace corvale
