#pragma once

#include "frame/EntryDialog.h"
#include "frame/HeldListEditor.h"
#include "pages/directory/DirectorySecurityRules.h"

#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QTreeWidget;
class QWidget;

namespace corvale {

// "Options" (frmDirOptions): the Options of the Directory Security page's
// section, held between the page's load and its Apply. OK keeps the edits;
// Cancel, Esc and the close box put back the choice and rows it had when it
// was shown, as the other held editors do.
class DirectoryOptionsDialog : public HeldListEditor {
public:
    explicit DirectoryOptionsDialog(const DialogHost& host, QWidget* parent = nullptr);

    // Replaces the choice and rows (the page's load).
    void SetOptions(const security::OptionsState& options);
    security::OptionsState Options() const;
    // The page's Edit... button: shows the editor modally.
    bool EditOptions();
    // The controls that hold the options (the two choices and the rows), for
    // the page's declaration of the value they edit.
    std::vector<QWidget*> OptionControls() const;

    void reject() override;

protected:
    void Activated() override;

private:
    void SetChoice(security::OptionsState::Choice choice);
    void AddOption();
    void EditOption();

    QRadioButton* optAll;
    QRadioButton* optSpecifiedOptions;
    QGroupBox* framOptions;
    QTreeWidget* lstvDirOptions;
    security::OptionsState::Choice m_choiceShown = security::OptionsState::Choice::None;
};

// "Add New Option" (frmAddDirOption): one option word and its merge prefix.
class AddDirectoryOptionDialog : public EntryDialog {
public:
    explicit AddDirectoryOptionDialog(const DialogHost& host, QWidget* parent = nullptr);

    // Chooses the items equal to the row's prefix and word, ignoring case;
    // a word no item equals leaves the option unchosen.
    void Preset(const std::string& row);
    // The row the chosen prefix and word make; a word equal to the preset
    // one ignoring case keeps the preset's spelling.
    std::string Row() const;

private:
    QComboBox* cmbOptions;
    QComboBox* cmbMerge;
    std::string m_presetOption;
};

}  // namespace corvale
