#pragma once

#include "frame/EntryDialog.h"
#include "frame/SettingsDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdint>
#include <string>

namespace corvale {

// frmAddIcon: one row of the icon dialog, an icon (or description) and the
// names it belongs to. The opener sets the caption, labels and help id by
// its current tab.
class IconEntryDialog : public EntryDialog {
public:
    explicit IconEntryDialog(const DialogHost& host, QWidget* parent = nullptr);

    QLabel* lblCharsetName;
    QLineEdit* txtIcon;
    QLabel* lblExtension;
    QLineEdit* txtAssociate;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

// frmIcons, "Icon Settings": the icons and descriptions of automatic
// directory listings in one scope. One row per line: the icon (or the
// description, quotes kept) first, every name the line lists in the second
// column. DefaultIcon as a path.
class IconSettingsDialog : public SettingsDialog {
public:
    explicit IconSettingsDialog(const DialogHost& host, QWidget* parent = nullptr);

    QTabWidget* sstIcons;
    QTreeWidget *lstvIcon, *lstvIconByType, *lstvIconByEncoding, *lstvDescription;
    QPushButton *cmdAddIcon, *cmdRemoveIcon, *cmdEdit;
    QLabel* lblDefaultIcon;
    QLineEdit* txtDefaultIcon;
    QPushButton* cmdBrowseFile;
    QPushButton *cmdOk, *CmdCancel, *cmdApply;

protected:
    void LoadUndeclared() override;

private:
    // Asks for the current tab's row: `row` empty to add, filled to edit.
    bool AskRow(ListViewRow& row);
};

}  // namespace corvale
