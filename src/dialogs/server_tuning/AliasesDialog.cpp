/*
 * Builds two dialogs for the alias directives of a scope: AliasesDialog shows one tab per entry of
 * kAliasTabs, each a two-column list of alias and path, and AliasEntryDialog asks for one alias
 * and its path. Add and Edit both go through AskRow, which opens the entry dialog, fills it in
 * when the row already has a path, and on OK rebuilds the row and checks it against the directive
 * of the tab shown. Remove acts directly on the shown tab's list. Edit and Remove are enabled only
 * while one of the four lists has a selected row.
 */
#include "dialogs/server_tuning/AliasesDialog.h"

#include "dialogs/server_tuning/HelpIds.h"

#include "frame/FormBuilding.h"
#include "frame/FormLayout.h"
#include "frame/ListRows.h"
#include "frame/ModalDialogs.h"
#include "frame/TextBytes.h"
#include "platform/TextUtil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdint>
#include <string>

namespace corvale {

namespace {

// One tab of the dialog: the directive its rows are saved under, the object name of its list and
// the tab's caption.
struct AliasTab {
    const char* directive;
    const char* listName;
    const char* caption;
};

// Indexed by tab position: the tabs are added in this order, so tab i lists
// kAliasTabs[i].directive, and AskRow uses the same index to pick the directive it checks.
const AliasTab kAliasTabs[] = {
    {"Alias", "lstvAlias", "Alias"},
    {"AliasMatch", "lstvAliasMatch", "Alias Match"},
    {"ScriptAlias", "lstvScriptAlias", "Script Alias"},
    {"ScriptAliasMatch", "lstvScriptAliasMatch", "Script Alias Match"},
};

}  // namespace

AliasEntryDialog::AliasEntryDialog(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmAddAlias");
    setWindowTitle("Alias");
    auto* lbAliasName = Make<QLabel>(this, "lbAliasName", "Alias:");
    txtAliasName = Make<QLineEdit>(this, "txtAliasName");
    auto* lblPath = Make<QLabel>(this, "lblPath", "Path:");
    txtAliasPath = Make<QLineEdit>(this, "txtAliasPath");
    DeclareTagged(txtAliasName, "", {.help = help::kAliasEntry, .tip = TipSource::None});
    DeclareTagged(txtAliasPath, "", {.help = help::kAliasEntry, .tip = TipSource::None});
    QPushButton *cmdOk, *CmdCancel;
    MakeOkCancel(this, cmdOk, CmdCancel);
    LayOutFields({{lbAliasName, txtAliasName}, {lblPath, txtAliasPath}}, cmdOk, CmdCancel, 260);
    BindButtons(cmdOk, CmdCancel);
    // OK is refused with this message while either box is empty.
    RequireFields({txtAliasName, txtAliasPath}, "Please specify Alias and path");
}

AliasesDialog::AliasesDialog(const DialogHost& host, QWidget* parent) : SettingsDialog(host, parent)
{
    setObjectName("frmAliases");
    DeclareFormHelp(help::kAliases);
    setWindowTitle("Aliases");

    SSTabAlias = Make<QTabWidget>(this, "SSTabAlias");
    QTreeWidget* lists[4];
    for (int i = 0; i < 4; ++i)
        lists[i] = AddListTab(SSTabAlias, kAliasTabs[i].listName, kAliasTabs[i].caption, {"Alias", "Path"}, 180);
    auto* CmdAdd = FormButton(this, "CmdAdd", "A&dd...");
    auto* cmdEdit = FormButton(this, "cmdEdit", "&Edit...");
    auto* CmdRemove = FormButton(this, "CmdRemove", "&Remove");
    QPushButton *cmdOk, *CmdCancel, *cmdApply;
    QHBoxLayout* buttons = OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply);
    auto* grid = new QGridLayout;
    PlaceListWithButtons(grid, 0, SSTabAlias, {CmdAdd, cmdEdit, CmdRemove});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(520, 340);

    DeclareTagged(SSTabAlias, "ScriptAlias", {.help = help::kAliases, .tip = TipSource::None});
    for (int i = 0; i < 4; ++i)
        DeclareRows(lists[i], kAliasTabs[i].directive, RowSaving::LinePerRow, {}, {.help = help::kAliases});
    // Add starts from an empty row, so AskRow treats it as new and leaves the boxes blank; the row
    // goes to the list of whichever tab is shown.
    DeclareButton(CmdAdd, "", [this] {
        ListViewRow row;
        QTreeWidget* list = ListOfShownTab(SSTabAlias);
        if (AskRow(row)) {
            AddListRow(list, row);
            list->setFocus();
        }
    }, {.tip = TipSource::None});
    DeclareButton(cmdEdit, "", [this] {
        QTreeWidget* list = ListOfShownTab(SSTabAlias);
        const auto selected = list->selectedItems();
        // With nothing selected there is nothing to edit.
        if (selected.isEmpty())
            return;
        // Only the first selected row is edited.
        ListViewRow row = RowOf(selected.front());
        if (AskRow(row)) {
            SetRow(selected.front(), row);
            list->setFocus();
        }
    }, {.tip = TipSource::None});
    DeclareButton(CmdRemove, "", [this] { RemoveSelectedListRow(ListOfShownTab(SSTabAlias)); }, {.tip = TipSource::None});
    EnableWithSelectedRow({cmdEdit, CmdRemove}, {lists[0], lists[1], lists[2], lists[3]});

    BindButtons(cmdOk, CmdCancel, cmdApply);
}

void AliasesDialog::LoadUndeclared()
{
    // Each load starts on the first tab, Alias.
    SSTabAlias->setCurrentIndex(0);
}

bool AliasesDialog::AskRow(ListViewRow& row)
{
    AliasEntryDialog entry(Host(), this);
    // The path is the row's last sub-item; a row with no sub-items is a new one and shows blank
    // boxes.
    const std::string path = row.subItems.empty() ? std::string() : row.subItems.back();
    if (!row.subItems.empty()) {
        entry.setWindowTitle("Edit Alias");
        ShowParameter(entry.AliasBox(), row.text);
        ShowParameter(entry.PathBox(), path);
    }
    // currentIndex is -1 when no tab is current; clamping it to 0 keeps the table index in range.
    const char* directive = kAliasTabs[static_cast<std::size_t>(std::max(0, SSTabAlias->currentIndex()))].directive;
    return entry.Run(this, [&] {
        // Each box falls back to the row's previous value, read before the row is replaced; the
        // check then runs on the new alias and path under the shown tab's directive.
        row = ListViewRow{ParameterOf(entry.AliasBox(), row.text), {ParameterOf(entry.PathBox(), path)}};
        RefuseWhatApacheRefuses(directive, {row.text, row.subItems.front()});
    });
}

}  // namespace corvale
