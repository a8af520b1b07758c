#pragma once

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace corvale {

// The settings dialogs' OK, Cancel and Apply, right-aligned in that order
// under the dialog's other content (`layout`, the dialog's own).
struct SettingsButtonRow {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* apply;
};
SettingsButtonRow AddSettingsButtonRow(QWidget* dialog, QVBoxLayout* layout);

}  // namespace corvale
