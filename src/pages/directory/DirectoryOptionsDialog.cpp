/*
 * Edits the Options of the Directory Security page's section: two choices, all options or
 * specified ones, over a list of option rows that Add, Edit and Remove change through the "Add New
 * Option" entry dialog. SetOptions fills the rows and then the choice, and Options reads both back
 * into an OptionsState. EditOptions records the choice shown before the modal Edit, so reject can
 * put that choice back before the base editor's own reject runs. The entry dialog splits a row
 * into merge prefix and word with SplitOptionRow on Preset, and joins them again with OptionRow in
 * Row.
 */
#include "pages/directory/DirectoryOptionsDialog.h"

#include "frame/FormBuilding.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "pages/directory/HelpIds.h"
#include "platform/TextUtil.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

DirectoryOptionsDialog::DirectoryOptionsDialog(const DialogHost& host, QWidget* parent) : HeldListEditor(host, parent)
{
    setObjectName("frmDirOptions");
    // Every control of the editor and of its entry shares the editor's topic.
    DeclareFormHelp(help::kDirectoryOptions);
    setWindowTitle("Options");
    optAll = Make<QRadioButton>(this, "optAll", "All Options");
    optSpecifiedOptions = Make<QRadioButton>(this, "optSpecifiedOptions", "Specified Options");
    framOptions = Make<QGroupBox>(this, "framOptions", "DirOptions");
    lstvDirOptions = Make<QTreeWidget>(framOptions, "lstvDirOptions");
    lstvDirOptions->setRootIsDecorated(false);
    lstvDirOptions->setHeaderLabels({"Option"});
    auto* cmdAdd = Make<QPushButton>(framOptions, "CmdAdd", "A&dd...");
    auto* cmdEdit = Make<QPushButton>(framOptions, "cmdEdit", "&Edit...");
    auto* cmdRemove = Make<QPushButton>(framOptions, "CmdRemove", "&Remove");

    // Either choice may be unset (a section without Options), so the two
    // buttons are grouped only to exclude each other once one is chosen.
    auto* choices = new QButtonGroup(this);
    choices->addButton(optAll);
    choices->addButton(optSpecifiedOptions);

    auto* frameLayout = new QHBoxLayout(framOptions);
    frameLayout->addWidget(lstvDirOptions, 1);
    auto* rowButtons = new QVBoxLayout;
    rowButtons->addWidget(cmdAdd);
    rowButtons->addWidget(cmdEdit);
    rowButtons->addWidget(cmdRemove);
    rowButtons->addStretch(1);
    frameLayout->addLayout(rowButtons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optAll);
    layout->addWidget(optSpecifiedOptions);
    layout->addWidget(framOptions, 1);
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    layout->addLayout(OkCancelRow(this, cmdOk, cmdCancel));
    resize(380, 300);

    // Only the list is given to the snapshot here; the choice is put back separately, by reject
    // from m_choiceShown.
    Snapshot().Keep(lstvDirOptions);
    BindButtons(cmdOk, cmdCancel);
    // Each handler acts only when its button turns on: the frame follows the chosen button, and
    // turning one off is covered by the other's turning on. With neither chosen, no signal fires,
    // so SetChoice sets the frame itself.
    connect(optAll, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            framOptions->setEnabled(false);
    });
    connect(optSpecifiedOptions, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            framOptions->setEnabled(true);
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { AddOption(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { EditOption(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { RemoveSelectedListRow(lstvDirOptions); });
    // Edit and Remove follow whether the list has a selected row.
    EnableWithSelectedRow({cmdEdit, cmdRemove}, {lstvDirOptions});
    DeclareTabOrder({optAll, optSpecifiedOptions, lstvDirOptions, cmdAdd, cmdEdit, cmdRemove, cmdOk, cmdCancel});
}

void DirectoryOptionsDialog::Activated() {}

void DirectoryOptionsDialog::SetChoice(security::OptionsState::Choice choice)
{
    using Choice = security::OptionsState::Choice;
    // None unchecks both buttons and leaves the frame enabled, so rows can still be edited while
    // no choice is written.
    if (choice == Choice::None) {
        // An exclusive group cannot be emptied while exclusive.
        optAll->group()->setExclusive(false);
        optAll->setChecked(false);
        optSpecifiedOptions->setChecked(false);
        optAll->group()->setExclusive(true);
        framOptions->setEnabled(true);
        return;
    }
    (choice == Choice::All ? optAll : optSpecifiedOptions)->setChecked(true);
    framOptions->setEnabled(choice != Choice::All);
}

void DirectoryOptionsDialog::SetOptions(const security::OptionsState& options)
{
    // Cleared first, so a second load replaces the rows rather than appending to them.
    lstvDirOptions->clear();
    for (const std::string& row : options.rows)
        AddListRow(lstvDirOptions, {row, {}});
    // The choice is set after the rows; it also decides whether the frame holding them is enabled.
    SetChoice(options.choice);
}

security::OptionsState DirectoryOptionsDialog::Options() const
{
    security::OptionsState options;
    // Neither button checked reads as Choice::None, the state SetChoice(None) leaves.
    options.choice = optAll->isChecked()                ? security::OptionsState::Choice::All
                     : optSpecifiedOptions->isChecked() ? security::OptionsState::Choice::Specified
                                                        : security::OptionsState::Choice::None;
    options.rows = RowTextsOf(lstvDirOptions);
    return options;
}

bool DirectoryOptionsDialog::EditOptions()
{
    // The choice is recorded before the modal run, so a choice toggled during the run and then
    // cancelled can be undone.
    m_choiceShown = Options().choice;
    return Edit();
}

std::vector<QWidget*> DirectoryOptionsDialog::OptionControls() const
{
    return {optAll, optSpecifiedOptions, lstvDirOptions};
}

void DirectoryOptionsDialog::reject()
{
    // The choice goes back first, then the base reject handles what the snapshot kept.
    SetChoice(m_choiceShown);
    HeldListEditor::reject();
}

void DirectoryOptionsDialog::AddOption()
{
    AddDirectoryOptionDialog entry(Host(), this);
    // A cancelled entry leaves the list unchanged.
    if (!entry.Run(this))
        return;
    AddListRow(lstvDirOptions, {entry.Row(), {}});
    lstvDirOptions->setFocus();
}

void DirectoryOptionsDialog::EditOption()
{
    QTreeWidgetItem* selected = lstvDirOptions->currentItem();
    // The current item can remain while nothing is selected; both must hold, or Edit does nothing.
    if (!selected || !selected->isSelected())
        return;
    AddDirectoryOptionDialog entry(Host(), this);
    entry.Preset(ItemText(selected, 0));
    if (!entry.Run(this))
        return;
    SetItemText(selected, 0, entry.Row());
    lstvDirOptions->setFocus();
}

AddDirectoryOptionDialog::AddDirectoryOptionDialog(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmAddDirOption");
    DeclareFormHelp(help::kDirectoryOptions);
    setWindowTitle("Add New Option");
    auto* lblOption = Make<QLabel>(this, "lblOption", "Option:");
    cmbOptions = Make<QComboBox>(this, "cmbOptions");
    cmbOptions->addItems({"ExecCGI", "FollowSymlInks", "INcludes", "IncludesNOEXEC", "indexes", "MultiViews",
                          "SymLinksIfOwnerMatch"});
    // Index -1 leaves both combos unchosen, so RequireFields below refuses OK until an option is
    // picked; the merge may stay unchosen.
    cmbOptions->setCurrentIndex(-1);
    auto* lblMerge = Make<QLabel>(this, "lblMerge", "Merge:");
    cmbMerge = Make<QComboBox>(this, "cmbMerge");
    // The third item is a single blank, a choice of no prefix.
    cmbMerge->addItems({"+", "-", " "});
    cmbMerge->setCurrentIndex(-1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblOption, 0, 0);
    layout->addWidget(cmbOptions, 0, 1);
    layout->addWidget(lblMerge, 1, 0);
    layout->addWidget(cmbMerge, 1, 1);
    layout->setColumnStretch(1, 1);
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    layout->addLayout(OkCancelRow(this, cmdOk, cmdCancel), 2, 0, 1, 2);
    resize(320, 130);

    BindButtons(cmdOk, cmdCancel);
    DeclareTabOrder({cmbOptions, cmbMerge, cmdOk, cmdCancel});
    RequireFields({cmbOptions}, "Please specify Option");
}

void AddDirectoryOptionDialog::Preset(const std::string& row)
{
    const security::OptionParts parts = security::SplitOptionRow(row);
    SelectComboText(cmbMerge, BytesToText(parts.merge));
    SelectComboText(cmbOptions, BytesToText(parts.option));
    // The row's own spelling of the word is kept, so Row can write it back unchanged.
    m_presetOption = parts.option;
}

std::string AddDirectoryOptionDialog::Row() const
{
    // The list spells some words its own way ("FollowSymlInks"): the same
    // word keeps the spelling the row had.
    std::string option = ControlText(cmbOptions);
    // For example, a row "FollowSymLinks" presets the combo to "FollowSymlInks" (equal ignoring
    // case); if that word stays chosen, Row writes "FollowSymLinks". Choosing another word, or an
    // Add with no preset, uses the list's spelling.
    if (!m_presetOption.empty() && EqualsNoCase(option, m_presetOption))
        option = m_presetOption;
    return security::OptionRow(ControlText(cmbMerge), option);
}

}  // namespace corvale
