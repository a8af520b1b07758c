#pragma once

#include "frame/EntryDialog.h"
#include "frame/SettingsDialog.h"

#include <cstdint>
#include <string>

class QLineEdit;
class QTabWidget;

namespace corvale {

// frmAddIcon: one row of the icon dialog, an icon (or description) and the
// names it belongs to. The opener gives the captions of the two fields and
// their help id by its current tab, and sets the window caption.
class IconEntryDialog : public EntryDialog {
public:
    IconEntryDialog(const DialogHost& host, const char* iconLabel, const char* namesLabel, std::uint32_t helpId,
                    QWidget* parent = nullptr);

    // An edit: the row's stored icon (shown as Apache reads it) and names.
    void SetRow(const std::string& icon, const std::string& names);
    // At OK: the icon, quoted by the one rule, and the names, each word as
    // typed (a name left as the row had it keeps its bytes). Throw
    // UnwritableValue.
    std::string Icon() const;
    std::string Names() const;

private:
    QLineEdit* txtIcon;
    QLineEdit* txtAssociate;
    std::string m_icon;
    std::string m_names;
};

// frmIcons, "Icon Settings": the icons and descriptions of automatic
// directory listings in one scope. One row per line: the icon (or the
// description, quotes kept) first, every name the line lists in the second
// column. DefaultIcon as a path.
class IconSettingsDialog : public SettingsDialog {
public:
    explicit IconSettingsDialog(const DialogHost& host, QWidget* parent = nullptr);

protected:
    void LoadUndeclared() override;

private:
    // Asks for the current tab's row: `row` empty to add, filled to edit.
    bool AskRow(ListViewRow& row);

    QTabWidget* sstIcons;
};

}  // namespace corvale
