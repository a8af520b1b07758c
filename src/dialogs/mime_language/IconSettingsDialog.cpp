/*
 * Builds the Icon Settings dialog and the small entry dialog that adds or edits one of its rows.
 * The dialog has four tabbed lists of directory-listing icon and description lines, plus a
 * DefaultIcon path. kIconTabs drives both sides: the constructor builds one list tab per entry in
 * array order, and AskRow maps the current tab index back to the same entry to caption the entry
 * dialog and pick its help id. Add and Edit run AskRow, then write the returned row into the list
 * of the tab shown at the click. The entry dialog keeps the row's stored strings so its readers
 * can compare the fields against them.
 */
#include "dialogs/mime_language/IconSettingsDialog.h"

#include "dialogs/mime_language/HelpIds.h"
#include "frame/FormBuilding.h"
#include "frame/FormLayout.h"
#include "frame/FrameServices.h"
#include "frame/ListRows.h"
#include "frame/ModalDialogs.h"
#include "frame/TextBytes.h"
#include "platform/TextUtil.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvale {

namespace {

// How the entry dialog looks for each tab, in tab order.
struct IconTab {
    // Directive whose lines fill this tab's list; given both to AddListTab and to DeclareRows.
    const char* directive;
    // Object name handed to AddListTab for the tab's list.
    const char* listName;
    const char* firstColumn;
    const char* secondColumn;
    // AskRow shows addCaption when the row it gets has no sub-items, and editCaption otherwise.
    const char* addCaption;
    const char* editCaption;
    // Captions of the entry dialog's two fields, passed to IconEntryDialog by AskRow.
    const char* firstLabel;
    const char* secondLabel;
    // Help id shared by the tab's rows and by both fields of its entry dialog.
    std::uint32_t help;
};

// Entry order must match tab order, because AskRow indexes this array with the tab widget's
// current index. For example, tab 2 yields the AddIconByEncoding captions and help id 127.
const IconTab kIconTabs[] = {
    {"AddIcon", "lstvIcon", "Icon", "Name", "Add Icon", "Edit Icon", "Icon:", "Name:", help::kIcons},
    {"AddIconByType", "lstvIconByType", "Icon", "Mime Type", "Add IconByType", "Edit IconByType", "Icon:",
     "Mime Type:", help::kIconsByType},
    {"AddIconByEncoding", "lstvIconByEncoding", "Icon", "Mime Encoding", "Add IconByEncoding",
     "Edit IconByEncoding", "Icon:", "Mime Encoding:", help::kIconsByEncoding},
    {"AddDescription", "lstvDescription", "String", "FileName", "Add Description", "Edit Description", "String:",
     "Filename:", help::kIconDescriptions},
};

}  // namespace

IconEntryDialog::IconEntryDialog(const DialogHost& host, const char* iconLabel, const char* namesLabel,
                                 std::uint32_t helpId, QWidget* parent)
    : EntryDialog(host, parent)
{
    setObjectName("frmAddIcon");
    setWindowTitle("Add/Edit Icon");
    auto* lblIcon = Make<QLabel>(this, "lblCharsetName", iconLabel);
    txtIcon = Make<QLineEdit>(this, "txtIcon");
    auto* lblNames = Make<QLabel>(this, "lblExtension", namesLabel);
    txtAssociate = Make<QLineEdit>(this, "txtAssociate");
    QPushButton *cmdOk, *CmdCancel;
    MakeOkCancel(this, cmdOk, CmdCancel);

    // The first field pair holds the icon, the second the names it applies to.
    LayOutFields({{lblIcon, txtIcon}, {lblNames, txtAssociate}}, cmdOk, CmdCancel, 240);

    // Both fields take the help id of the opener's current tab, so the same dialog shows different
    // help per tab.
    for (QLineEdit* field : {txtIcon, txtAssociate})
        DeclareTagged(field, "", {.help = helpId, .tip = TipSource::None});
    BindButtons(cmdOk, CmdCancel);
    DeclareTabOrder({txtIcon, txtAssociate, cmdOk, CmdCancel});
    // Both fields are declared required, with this message.
    RequireFields({txtIcon, txtAssociate}, "Please Enter all values");
}

// Keeps the raw stored icon and names so that Icon() and Names() can read the fields against them.
// The icon is shown through ShowParameter, the names as plain text.
void IconEntryDialog::SetRow(const std::string& icon, const std::string& names)
{
    m_icon = icon;
    m_names = names;
    ShowParameter(txtIcon, icon);
    SetControlText(txtAssociate, names);
}

std::string IconEntryDialog::Icon() const
{
    // On an add, SetRow is never called, so m_icon stays empty.
    return ParameterOf(txtIcon, m_icon);
}

std::string IconEntryDialog::Names() const
{
    // Reads the names field against the row's stored names, so words left untouched can be matched
    // to what the line held.
    return WordsOf(txtAssociate, m_names);
}

IconSettingsDialog::IconSettingsDialog(const DialogHost& host, QWidget* parent) : SettingsDialog(host, parent)
{
    setObjectName("frmIcons");
    DeclareFormHelp(help::kIconDescriptions);
    setWindowTitle("Icon Settings");

    auto* settings = new QGroupBox("Settings", this);
    sstIcons = Make<QTabWidget>(settings, "sstIcons");
    QTreeWidget* lists[4];
    // One tab per kIconTabs entry, built in array order so that tab index equals entry index.
    for (int i = 0; i < 4; ++i) {
        const IconTab& tab = kIconTabs[i];
        lists[i] = AddListTab(sstIcons, tab.listName, tab.directive, {tab.firstColumn, tab.secondColumn}, 200);
    }
    auto* cmdAddIcon = FormButton(settings, "cmdAddIcon", "A&dd...");
    auto* cmdRemoveIcon = FormButton(settings, "cmdRemoveIcon", "&Remove");
    auto* cmdEdit = FormButton(settings, "cmdEdit", "&Edit...");
    auto* settingsLayout = new QGridLayout(settings);
    settingsLayout->addWidget(sstIcons, 0, 0, 4, 1);
    settingsLayout->addWidget(cmdAddIcon, 0, 1);
    settingsLayout->addWidget(cmdRemoveIcon, 1, 1);
    settingsLayout->addWidget(cmdEdit, 2, 1);
    settingsLayout->setRowStretch(3, 1);

    auto* defaults = new QGroupBox("Default Icon", this);
    auto* lblDefaultIcon = Make<QLabel>(defaults, "lblDefaultIcon", "Default Icon:");
    auto* txtDefaultIcon = Make<QLineEdit>(defaults, "txtDefaultIcon");
    lblDefaultIcon->setBuddy(txtDefaultIcon);
    auto* cmdBrowseFile = FormButton(defaults, "cmdBrowseFile", "Browse...");
    auto* defaultsLayout = new QHBoxLayout(defaults);
    defaultsLayout->addWidget(lblDefaultIcon);
    defaultsLayout->addWidget(txtDefaultIcon, 1);
    defaultsLayout->addWidget(cmdBrowseFile);

    QPushButton *cmdOk, *CmdCancel, *cmdApply;
    QHBoxLayout* buttons = OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings, 1);
    layout->addWidget(defaults);
    layout->addLayout(buttons);
    resize(660, 400);

    // Each list keeps one row per line, every name of the line in the
    // second column, so a line of several names comes back whole: each name
    // shows as Apache reads it.
    for (int i = 0; i < 4; ++i) {
        DeclareRows(lists[i], kIconTabs[i].directive, RowSaving::LinePerRow, {}, {.help = kIconTabs[i].help});
        ShowColumnAs(lists[i], 1, &WordsListed);
    }
    // An empty row tells AskRow to add. The result goes to whichever tab's list is shown.
    DeclareButton(cmdAddIcon, "", [this] {
        ListViewRow row;
        if (AskRow(row))
            AddListRow(ListOfShownTab(sstIcons), row);
    }, {.tip = TipSource::None});
    // Works on the first selected item only, and does nothing without a selection.
    DeclareButton(cmdEdit, "", [this] {
        QTreeWidget* list = ListOfShownTab(sstIcons);
        const auto selected = list->selectedItems();
        if (selected.isEmpty())
            return;
        // The row read from the item carries its second column as a sub-item, which AskRow takes
        // as an edit.
        ListViewRow row = RowOf(selected.front());
        if (AskRow(row))
            SetRow(selected.front(), row);
    }, {.tip = TipSource::None});
    DeclareButton(cmdRemoveIcon, "", [this] { RemoveSelectedListRow(ListOfShownTab(sstIcons), false); },
                  {.tip = TipSource::None});
    // Edit and Remove follow the selection in all four lists.
    EnableWithSelectedRow({cmdEdit, cmdRemoveIcon}, {lists[0], lists[1], lists[2], lists[3]});
    DeclarePath(txtDefaultIcon, "DefaultIcon", {.label = lblDefaultIcon, .help = help::kDefaultIcon});
    DeclareButton(cmdBrowseFile, "DefaultIcon", [this, txtDefaultIcon] { BrowseForFile(this, txtDefaultIcon); },
                  {.tip = TipSource::None});
    // Browsing for a file is offered only for a local server.
    EnableByLocality(cmdBrowseFile, Locality::LocalServer);

    BindButtons(cmdOk, CmdCancel, cmdApply);
}

void IconSettingsDialog::LoadUndeclared()
{
    // The shown tab is not part of the stored settings, so each load returns to the first tab.
    sstIcons->setCurrentIndex(0);
}

bool IconSettingsDialog::AskRow(ListViewRow& row)
{
    // Keeps the index inside kIconTabs' four entries. For example, -1 (a tab widget with no tabs)
    // becomes 0.
    const int tabNo = std::clamp(sstIcons->currentIndex(), 0, 3);
    const IconTab& tab = kIconTabs[tabNo];
    const bool editing = !row.subItems.empty();
    IconEntryDialog entry(Host(), tab.firstLabel, tab.secondLabel, tab.help, this);
    entry.setWindowTitle(editing ? tab.editCaption : tab.addCaption);
    // The last sub-item is the names column, which holds every name of the line.
    if (editing)
        entry.SetRow(row.text, row.subItems.back());
    // Run's result tells whether OK was taken. The lambda replaces row only when Run calls it, so
    // row keeps its input otherwise.
    return entry.Run(this, [&] { row = ListViewRow{entry.Icon(), {entry.Names()}}; });
}

}  // namespace corvale
