/*
 * Edits every ServerAlias name held directly in a scope, one list row each, through the frame's
 * value declaration. The show step reads the rows from the scope's own lines and tags each row
 * with its line's number; compose and held give the rows' names and the file's names as one word
 * list; the write step hands over to WriteAliases. WriteAliases maps each row back to its line by
 * that tag, so unchanged lines keep their bytes, shortened lines are rewritten or deleted, and
 * untagged rows become one new line. AddAlias collects names through AddServerAliasDialog, whose
 * one box must not be empty.
 */
#include "dialogs/headers_logs/ServerAliasesDialog.h"

#include "common/ListJoins.h"
#include "console/Guard.h"
#include "dialogs/headers_logs/HelpIds.h"
#include "frame/FormBuilding.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "model/Directive.h"
#include "platform/TextUtil.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace corvale {

ServerAliasesDialog::ServerAliasesDialog(const DialogHost& host, QWidget* parent) : SettingsDialog(host, parent)
{
    setObjectName("frmServerAliases");
    DeclareFormHelp(help::kServerAliases);
    setWindowTitle("Server Aliases");
    auto* frame = new QGroupBox("Aliases", this);
    lstvServerAlias = ColumnList(frame, "lstvServerAlias", {"Server Alias"}, 200);
    lstvServerAlias->setMinimumSize(260, 160);
    // A row holds one name, shown as Apache reads it.
    ShowColumnAs(lstvServerAlias, 0, &WordsListed);
    auto* CmdAdd = Make<QPushButton>(frame, "CmdAdd", "A&dd...");
    auto* CmdRemove = Make<QPushButton>(frame, "CmdRemove", "&Remove");
    PlaceListWithButtons(new QGridLayout(frame), 0, lstvServerAlias, {CmdAdd, CmdRemove});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    layout->addLayout(OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply));

    // Add and Remove share the dialog's help, with no tip.
    DeclareTagged(CmdAdd, "ServerAlias", {.help = help::kServerAliases, .tip = TipSource::None});
    DeclareTagged(CmdRemove, "ServerAlias", {.help = help::kServerAliases, .tip = TipSource::None});
    // The frame's one-line lists read only a scope's first line; aliases are
    // often spread over several, and all of them are the scope's. Each line
    // writes its own names, so the names are listed as they stand.
    auto heldNames = [](const ValueStore& now, const std::string& key) {
        // Names in file order with empty parameters skipped, read the same way as the show step
        // lists them, so held and compose agree while nothing was edited.
        std::vector<std::string> names;
        for (const Directive* line : now.OwnLines(key))
            for (std::int32_t index = 1; index <= line->GetParamCount(); ++index)
                if (std::string name = line->GetParam(static_cast<std::int16_t>(index)); !name.empty())
                    names.push_back(std::move(name));
        return ListWords(names);
    };
    DeclareValue({{lstvServerAlias, "ServerAlias", {.help = help::kServerAliases}}},
                 {.show =
                      [this](const ValueStore& now) {
                          lstvServerAlias->clear();
                          for (const Directive* line : now.OwnLines("ServerAlias"))
                              for (std::int32_t index = 1; index <= line->GetParamCount(); ++index)
                                  if (std::string name = line->GetParam(static_cast<std::int16_t>(index)); !name.empty())
                                      AddListRow(lstvServerAlias, ListViewRow{name, {}}, line->DirectiveNo());
                      },
                  .compose =
                      [this](const ValueStore&) {
                          // The rows' texts, in list order, as one word list.
                          return std::optional<ComposedValues>(
                              {{"ServerAlias", ListWords(RowTextsOf(lstvServerAlias))}});
                      },
                  .held = heldNames,
                  .write = [this](ValueStore& store, const std::string& key,
                                  const std::string&) { return WriteAliases(store, key); }});
    BindButtons(cmdOk, CmdCancel, cmdApply);
    // Its Cancel is no cancel button.
    KeepOpenOnEscape();

    // GuardCall runs AddAlias under the handler's name.
    connect(CmdAdd, &QPushButton::clicked, this, [this] { GuardCall("CmdAdd_Click", [this] { AddAlias(); }); });
    connect(CmdRemove, &QPushButton::clicked, this, [this] {
        // Remove is enabled only while a row is selected (set below), so a list that had rows
        // loses one and Apply is offered.
        const bool hadRows = lstvServerAlias->topLevelItemCount() > 0;
        RemoveSelectedListRow(lstvServerAlias);
        if (hadRows)
            cmdApply->setEnabled(true);
    });
    EnableWithSelectedRow({CmdRemove}, {lstvServerAlias});
}

Result ServerAliasesDialog::WriteAliases(ValueStore& store, const std::string& key)
{
    ConfigFile& model = *store.Model();
    // The scope's own lines, as the dialog shows them: a <Limit>'s line stays.
    const std::vector<Directive*> lines = model.GetOwnSubDirectives(key, store.ScopeNo());
    // The names each line keeps (the rows read from it), and the names added.
    std::map<std::int32_t, std::vector<std::string>> kept;
    // Each own line gets an empty entry, so a row whose tag names no own line (an untagged row, or
    // a line no longer there) falls to the added names.
    for (const Directive* line : lines)
        kept[line->DirectiveNo()];
    std::vector<std::string> addedNames;
    std::vector<QTreeWidgetItem*> added;
    for (int i = 0; i < lstvServerAlias->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lstvServerAlias->topLevelItem(i);
        bool isNumber = false;
        // Rows added in this dialog carry no number tag, so toInt fails for them.
        const std::int32_t number = RowTag(row).toInt(&isNumber);
        const std::string name = ItemText(row, 0);
        if (isNumber && kept.count(number)) {
            kept[number].push_back(name);
        } else {
            addedNames.push_back(name);
            added.push_back(row);
        }
    }
    // Stays 0 when no line is kept.
    std::int32_t last = 0;
    for (Directive* line : lines) {
        const std::vector<std::string>& names = kept[line->DirectiveNo()];
        // Every row of this line was removed, so the line is deleted.
        if (names.empty()) {
            if (!model.DeleteDirective(line->DirectiveNo()))
                return LineNotWritten(key);
            continue;
        }
        // The line's names are rebuilt the same way as the show step reads them; a line whose
        // names match is not written again and keeps its bytes.
        std::vector<std::string> held;
        for (std::int32_t index = 1; index <= line->GetParamCount(); ++index)
            if (std::string name = line->GetParam(static_cast<std::int16_t>(index)); !name.empty())
                held.push_back(std::move(name));
        // A failure returns at once; lines already changed in this call stay changed.
        if (names != held && !line->SetParamList(JoinListViewItems(names)))
            return LineNotWritten(key);
        last = line->DirectiveNo();
    }
    if (!addedNames.empty()) {
        const std::int32_t number =
            model.AddDirectiveNextTo(key, JoinListViewItems(addedNames), store.ScopeNo(), last, false);
        // A number below 1 means no line was added.
        if (number < 1)
            return LineNotWritten(key);
        // The new rows now stand for their line: a later Apply edits it in place.
        for (QTreeWidgetItem* row : added)
            SetRowTag(row, number);
    }
    return Result::Done();
}

void ServerAliasesDialog::AddAlias()
{
    AddServerAliasDialog entry(Host(), this);
    std::string aliases;
    // Nothing is added when Run returns false.
    if (!entry.Run(this, [&] { aliases = WordsOf(entry.Alias()); }))
        return;
    // One row a name, as the list shows them once the line is read again.
    QTreeWidgetItem* row = nullptr;
    // Each word becomes its own untagged row: "a b" gives two rows, and row ends as the last one
    // added.
    for (const std::string_view name : ConfigWords(aliases))
        row = AddListRow(lstvServerAlias, ListViewRow{std::string(name), {}});
    // The last added row becomes current.
    lstvServerAlias->setCurrentItem(row);
    cmdApply->setEnabled(true);
    lstvServerAlias->setFocus();
}

AddServerAliasDialog::AddServerAliasDialog(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmAddServerAlias");
    setWindowTitle("Add Server Alias");
    auto* lblServerAlias = Make<QLabel>(this, "lblServerAlias", "Server Alias:");
    txtServerAlias = Make<QLineEdit>(this, "txtServerAlias");
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    MakeOkCancel(this, cmdOk, CmdCancel);
    LayOutFields({{lblServerAlias, txtServerAlias}}, cmdOk, CmdCancel, 240);
    DeclareTagged(txtServerAlias, "", {.help = help::kAddServerAlias, .tip = TipSource::None});
    BindButtons(cmdOk, CmdCancel);
    // OK is refused with this message while the box is empty.
    RequireFields({txtServerAlias}, "Please enter server alias");
}

}  // namespace corvale
