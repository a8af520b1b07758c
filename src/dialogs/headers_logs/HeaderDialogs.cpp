/*
 * Builds the dialog that edits either the Header list or the RequestHeader list in one window,
 * plus the entry dialog that asks for a single rule. Both lists sit in the same grid cell, and
 * only one is visible at a time. ActiveList picks a list by that visibility, and EditRules makes
 * the requested kind visible before running the dialog. Add and Edit both go through AskRule.
 * AskRule offers the actions known for the directive and the server's version, checks the rule
 * with RefuseWhatApacheRefuses, and only then writes it into the caller's row. Up and Down reorder
 * rows in the visible list.
 */
#include "dialogs/headers_logs/HeaderDialogs.h"

#include "console/StandardIcons.h"
#include "dialogs/headers_logs/HeaderRules.h"
#include "dialogs/headers_logs/HelpIds.h"
#include "frame/FormBuilding.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "model/HeaderLimits.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

namespace {

// The window's title as it edits either list, which also names the list.
constexpr const char* kResponseTitle = "Response Headers";
constexpr const char* kRequestTitle = "Request Headers";

}  // namespace

HeaderEntryDialog::HeaderEntryDialog(const DialogHost& host, const std::vector<std::string>& actions,
                                     QWidget* parent)
    : EntryDialog(host, parent)
{
    setObjectName("frmAddHTTPHeader");
    setWindowTitle("Add/Edit HTTP Header");
    auto* lblHeaderName = Make<QLabel>(this, "lblHeaderName", "Header Name:");
    txtHeaderName = Make<QLineEdit>(this, "txtHeaderName");
    auto* lblAction = Make<QLabel>(this, "lblAction", "Action:");
    QStringList offered;
    for (const std::string& action : actions)
        offered << BytesToText(action);
    // The actions come from the caller, so what is offered depends on which directive and server
    // version asked.
    cmbAction = EditableCombo(this, "cmbAction", offered);
    auto* lblValue = Make<QLabel>(this, "lblValue", "Value:");
    txtValue = Make<QLineEdit>(this, "txtValue");
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    MakeOkCancel(this, cmdOk, CmdCancel, " Cancel");
    LayOutFields({{lblHeaderName, txtHeaderName}, {lblAction, cmbAction}, {lblValue, txtValue}}, cmdOk, CmdCancel,
                 260);
    for (QWidget* field : {static_cast<QWidget*>(txtHeaderName), static_cast<QWidget*>(cmbAction),
                           static_cast<QWidget*>(txtValue)})
        DeclareTagged(field, "", {.help = help::kHeaderEntry, .tip = TipSource::None});
    BindButtons(cmdOk, CmdCancel);
    DeclareTabOrder({txtHeaderName, cmbAction, txtValue, cmdOk, CmdCancel});
    // Only the name and the action are required; the value may be left blank.
    RequireFields({txtHeaderName, cmbAction}, "Please specify Header name and action");
}

HeaderListEditor::HeaderListEditor(const DialogHost& host, QWidget* parent) : HeldListEditor(host, parent)
{
    setObjectName("frmHTTPHeaders");
    DeclareFormHelp(help::kHeaderEditor);
    setWindowTitle("HTTP Headers");
    auto* layout = new QVBoxLayout(this);
    auto* frame = Make<QGroupBox>(this, "fraHeaders", "Headers");
    auto* inner = new QGridLayout(frame);
    auto* cmdUp = Make<QPushButton>(frame, "cmdUp");
    cmdUp->setIcon(SharedStandardIcon(style(), QStyle::SP_ArrowUp));
    auto* cmdDown = Make<QPushButton>(frame, "cmdDown");
    cmdDown->setIcon(SharedStandardIcon(style(), QStyle::SP_ArrowDown));
    NameListArrows(cmdUp, cmdDown);
    lstvResponse = ColumnList(frame, "lstvResponse", {"Header Name", "Action", "Value"}, 130);
    lstvRequest = ColumnList(frame, "lstvRequest", {"Header Name", "Action", "Value"}, 130);
    for (QTreeWidget* list : {lstvResponse, lstvRequest}) {
        list->setUniformRowHeights(true);
        list->setColumnWidth(1, 70);
        // A name, an action and a value show as Apache reads them.
        ShowColumnAs(list, 0, &ValueListed);
        ShowColumnAs(list, 1, &ValueListed);
        ShowColumnAs(list, 2, &HeaderValueListed);
    }
    auto* CmdAdd = Make<QPushButton>(frame, "CmdAdd", "A&dd...");
    auto* CmdRemove = Make<QPushButton>(frame, "CmdRemove", "&Remove");
    auto* cmdEdit = Make<QPushButton>(frame, "cmdEdit", "&Edit...");
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(cmdUp);
    arrows->addWidget(cmdDown);
    arrows->addStretch();
    inner->addLayout(arrows, 0, 0);
    // The two lists share one place; only the one being edited is shown.
    inner->addWidget(lstvResponse, 0, 1);
    inner->addWidget(lstvRequest, 0, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(CmdAdd);
    side->addWidget(CmdRemove);
    side->addWidget(cmdEdit);
    side->addStretch();
    inner->addLayout(side, 0, 2);
    layout->addWidget(frame);
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    layout->addLayout(OkCancelRow(this, cmdOk, CmdCancel));
    resize(600, 300);

    // The two lists share one place and one group's title.
    NameControl(lstvResponse, kResponseTitle);
    NameControl(lstvRequest, kRequestTitle);
    DeclareTagged(lstvResponse, "Header", {.help = help::kHeaderEditor});
    DeclareTagged(lstvRequest, "RequestHeader", {.help = help::kHeaderEditor});
    // The response list starts visible, so until EditRules runs, ActiveList returns the Header
    // list.
    lstvRequest->hide();
    Snapshot().Keep(lstvResponse);
    Snapshot().Keep(lstvRequest);
    BindButtons(cmdOk, CmdCancel);

    connect(CmdAdd, &QPushButton::clicked, this, [this] { AddRule(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { EditRule(); });
    connect(CmdRemove, &QPushButton::clicked, this, [this] { RemoveSelectedListRow(ActiveList()); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { MoveListRow(ActiveList(), MoveDirection::Up); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { MoveListRow(ActiveList(), MoveDirection::Down); });
    // These buttons follow the selection in both lists, since either one can be the visible list.
    EnableWithSelectedRow({cmdEdit, CmdRemove, cmdUp, cmdDown}, {lstvResponse, lstvRequest});
}

QTreeWidget* HeaderListEditor::ActiveList() const
{
    // Assumes exactly one list is visible; if both were shown, the response list would be
    // returned.
    return lstvResponse->isHidden() ? lstvRequest : lstvResponse;
}

bool HeaderListEditor::EditRules(HeaderKind kind)
{
    const bool response = kind == HeaderKind::Response;
    // Showing one list and hiding the other makes ActiveList, and with it Add, Edit, Remove and
    // the arrows, work on this kind's list.
    lstvResponse->setHidden(!response);
    lstvRequest->setHidden(response);
    setWindowTitle(response ? kResponseTitle : kRequestTitle);
    return Edit();
}

bool HeaderListEditor::AskRule(ListViewRow& row, const QString& caption, const std::optional<std::string>& shownValue)
{
    // The directive follows the visible list. It chooses both the actions offered and the
    // directive name the rule is checked under.
    const char* directive = ActiveList() == lstvResponse ? "Header" : "RequestHeader";
    HeaderEntryDialog entry(Host(), HeaderActions(directive, LineOfVersion(ServerVersion())), this);
    entry.setWindowTitle(caption);
    // An engaged shownValue means an edit: the fields start from the row, and the value box shows
    // HeaderValueShown of the stored value.
    if (shownValue) {
        SetControlText(entry.Name(), row.text);
        SetControlText(entry.Action(), row.subItems.empty() ? std::string() : row.subItems[0]);
        SetControlText(entry.Value(), HeaderValueShown(*shownValue));
    }
    // On add these are empty. On edit they give WordOf the row's stored name and action alongside
    // what the boxes hold.
    const std::string storedName = shownValue ? row.text : std::string();
    const std::string storedAction = shownValue && !row.subItems.empty() ? row.subItems[0] : std::string();
    return entry.Run(this, [&] {
        // The action is read first because HeaderValueOfEntry takes its unquoted form when turning
        // the typed value into the stored one.
        const std::string action = WordOf(entry.Action(), storedAction);
        const ListViewRow asked{WordOf(entry.Name(), storedName),
                                {action, HeaderValueOfEntry(UnquotedParameter(action), ControlText(entry.Value()),
                                                            shownValue)}};
        // A rule the server's Apache would refuse, typed or kept from the
        // file, keeps the entry open.
        RefuseWhatApacheRefuses(directive, {HeaderParamsOfRow(asked)});
        // The row changes only after the check passes, so a refused rule leaves the caller's row
        // as it was.
        row = asked;
    });
}

void HeaderListEditor::AddRule()
{
    QTreeWidget* list = ActiveList();
    ListViewRow row;
    // std::nullopt marks an add, so no field is filled in beforehand.
    if (!AskRule(row, list == lstvResponse ? "Add Response Header" : "Add Request Header", std::nullopt))
        return;
    AddListRow(list, row);
    list->setFocus();
}

void HeaderListEditor::EditRule()
{
    QTreeWidget* list = ActiveList();
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* item = selected.front();
    ListViewRow row = RowOf(item);
    // The value is the second sub-item. When it is missing, an empty string is still passed as an
    // engaged optional, so a row with a name and an action but no value still opens with both
    // filled in.
    const std::string shown = row.subItems.size() > 1 ? row.subItems[1] : std::string();
    if (!AskRule(row, list == lstvResponse ? "Edit Response Header" : "Edit Request Header", shown))
        return;
    // SetRow writes over the same item, keeping the rule's place in the order that Up and Down
    // set.
    SetRow(item, row);
    list->setFocus();
}

}  // namespace corvale
