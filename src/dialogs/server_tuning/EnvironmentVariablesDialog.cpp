/*
 * Builds the environment variables dialog: a tab strip of CGI lists and a group of script-log
 * fields, each declared to a directive key of the scope. SetEnv rows are added and edited through
 * EnvVariableEntryDialog by AskSetEnv, while the PassEnv, UnsetEnv and four General lists are
 * edited in place: their buttons add an editable blank row or open the current row's editor, and
 * WireInPlaceList drops rows left blank. The General tab stacks its four lists, the option buttons
 * pick the one shown, and GeneralList returns it for the General buttons. LoadUndeclared makes
 * every loaded in-place row editable again.
 */
#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"

#include "dialogs/server_tuning/EnvVariableEntryDialog.h"
#include "dialogs/server_tuning/HelpIds.h"
#include "frame/ListRows.h"
#include "frame/FormBuilding.h"
#include "frame/TextBytes.h"
#include "platform/TextUtil.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

namespace {

// The lists' first column (a list of one column fills its width).
constexpr int kFirstColumnWidth = 160;

// A tab of the strip: a label over the list, Add, Remove and Edit beside it.
QWidget* ListTab(QWidget* parent, const QString& caption, QWidget* list, QPushButton* add, QPushButton* remove,
                 QPushButton* edit, QWidget* above = nullptr)
{
    // Builds one tab page: the caption label, or the given widget in its place, in row 0; the list
    // in row 1; the three buttons stacked at its right.
    auto* tab = new QWidget(parent);
    auto* grid = new QGridLayout(tab);
    if (above)
        grid->addWidget(above, 0, 0);
    else
        grid->addWidget(new QLabel(caption, tab), 0, 0);
    // The list and the buttons are reparented to the tab page, which owns them from here on.
    list->setParent(tab);
    grid->addWidget(list, 1, 0);
    auto* side = new QVBoxLayout;
    for (QPushButton* button : {add, remove, edit}) {
        button->setParent(tab);
        side->addWidget(button);
    }
    // The stretch keeps the buttons at the top of their column.
    side->addStretch();
    grid->addLayout(side, 1, 1);
    // Only the list's row grows with the tab.
    grid->setRowStretch(1, 1);
    return tab;
}

// True when the widget is the list or sits inside it, as its item editor does; a null widget, as
// when nothing has focus, is never within.
bool IsWithin(const QWidget* widget, const QWidget* list)
{
    return widget && (widget == list || list->isAncestorOf(widget));
}

}  // namespace

void RemoveBlankRows(QTreeWidget* list)
{
    // Walks from the last row back so that taking a row out does not shift the rows still to
    // visit; takeTopLevelItem hands the item over, so it is deleted here. A first column of only
    // whitespace counts as blank.
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i)
        if (Trim(ItemText(list->topLevelItem(i), 0)).empty())
            delete list->takeTopLevelItem(i);
}

EnvironmentVariablesDialog::EnvironmentVariablesDialog(const DialogHost& host, QWidget* parent)
    : SettingsDialog(host, parent)
{
    setObjectName("frmEnvironmentVariables");
    DeclareFormHelp(help::kEnvironment);
    setWindowTitle("Environment Variables");
    SetScope(nullptr, ParentNoUnset);

    auto* cgi = new QGroupBox("CGI Script Settings", this);
    auto* sstCGI = Make<QTabWidget>(cgi, "sstCGI");
    auto* lstvSetCGI = ColumnList(cgi, "lstvSetCGI", {"Variable", "Value"}, kFirstColumnWidth);
    auto* cmdAddSetCGI = FormButton(cgi, "cmdAddSetCGI", "A&dd...");
    auto* cmdRemoveSetCGI = FormButton(cgi, "cmdRemoveSetCGI", "&Remove");
    auto* cmdEditSetCGI = FormButton(cgi, "cmdEditSetCGI", "&Edit...");
    lstvPassCGI = ColumnList(cgi, "lstvPassCGI", {"Variable"}, kFirstColumnWidth);
    auto* cmdAddPassCGI = FormButton(cgi, "cmdAddPassCGI", "A&dd...");
    auto* cmdRemovePassCGI = FormButton(cgi, "cmdRemovePassCGI", "&Remove");
    auto* cmdEditPassCGI = FormButton(cgi, "cmdEditPassCGI", "&Edit...");
    cmdAddPassCGI->setToolTip("Add new CGI");
    cmdRemovePassCGI->setToolTip("Remove the selected item");
    cmdEditPassCGI->setToolTip("Edit the selected item");
    lstvUnSetCGI = ColumnList(cgi, "lstvUnSetCGI", {"Variable"}, kFirstColumnWidth);
    auto* cmdAddUnSetCGI = FormButton(cgi, "cmdAddUnSetCGI", "A&dd...");
    auto* cmdRemoveUnSetCGI = FormButton(cgi, "cmdRemoveUnSetCGI", "&Remove");
    auto* cmdEditUnSetCGI = FormButton(cgi, "cmdEditUnSetCGI", "&Edit...");

    // The General tab: four lists in one place, one shown at a time.
    auto* options = new QWidget(cgi);
    auto* optionGrid = new QGridLayout(options);
    optionGrid->setContentsMargins(0, 0, 0, 0);
    auto* optBrowserMatch = Make<QRadioButton>(options, "optBrowserMatch", "Browser Match");
    auto* optBrowserMatchNoCase = Make<QRadioButton>(options, "optBrowserMatchNoCase", "Browser Match No Case");
    auto* optSetEnvIf = Make<QRadioButton>(options, "optSetEnvIf", "Set Env If");
    auto* optSetEnvIfNoCase = Make<QRadioButton>(options, "optSetEnvIfNoCase", "Set Env If No Case");
    optionGrid->addWidget(optBrowserMatch, 0, 0);
    optionGrid->addWidget(optBrowserMatchNoCase, 0, 1);
    optionGrid->addWidget(optSetEnvIf, 1, 0);
    optionGrid->addWidget(optSetEnvIfNoCase, 1, 1);
    // Button ids 0 to 3 follow the order in which the lists are added to the stack, so an id
    // doubles as the stack index.
    auto* group = new QButtonGroup(this);
    generalLists = new QStackedWidget(cgi);
    lstvBMatch = ColumnList(generalLists, "lstvBMatch", {"Variable"}, kFirstColumnWidth);
    lstvBMatchNoCase = ColumnList(generalLists, "lstvBMatchNoCase", {"Value"}, kFirstColumnWidth);
    lstvSetEnvIf = ColumnList(generalLists, "lstvSetEnvIf", {"Value"}, kFirstColumnWidth);
    lstvSetEnvIfNoCase = ColumnList(generalLists, "lstvSetEnvIfNoCase", {"Value"}, kFirstColumnWidth);
    int index = 0;
    // Each pair ties an option button to its list; the loop assigns the id and the stack page in
    // the same order.
    for (auto [button, list] : {std::pair{optBrowserMatch, lstvBMatch}, std::pair{optBrowserMatchNoCase, lstvBMatchNoCase},
                                std::pair{optSetEnvIf, lstvSetEnvIf}, std::pair{optSetEnvIfNoCase, lstvSetEnvIfNoCase}}) {
        group->addButton(button, index++);
        generalLists->addWidget(list);
        // The option chosen shows its list in one place.
        NameControl(list, ReadCaption(button->text()));
    }
    // The first option is checked to match the stack's first page, which is the one shown before
    // any click.
    optBrowserMatch->setChecked(true);
    // Clicking an option shows the list with the same index.
    connect(group, &QButtonGroup::idClicked, generalLists, &QStackedWidget::setCurrentIndex);
    auto* cmdAddGeneralCGI = FormButton(cgi, "cmdAddGeneralCGI", "A&dd...");
    auto* cmdRemoveGeneralCGI = FormButton(cgi, "cmdRemoveGeneralCGI", "&Remove");
    auto* cmdEditGeneralCGI = FormButton(cgi, "cmdEditGeneralCGI", "&Edit...");

    sstCGI->addTab(ListTab(sstCGI, "Set For CGI Script:", lstvSetCGI, cmdAddSetCGI, cmdRemoveSetCGI, cmdEditSetCGI),
                   "Set (CGI)");
    sstCGI->addTab(
        ListTab(sstCGI, "Pass to CGI Script:", lstvPassCGI, cmdAddPassCGI, cmdRemovePassCGI, cmdEditPassCGI),
        "Pass  (CGI)");
    sstCGI->addTab(
        ListTab(sstCGI, "Unset For CGI Script:", lstvUnSetCGI, cmdAddUnSetCGI, cmdRemoveUnSetCGI, cmdEditUnSetCGI),
        "Unset  (CGI)");
    // The General tab has no caption label; the option grid stands above the stacked lists
    // instead.
    sstCGI->addTab(
        ListTab(sstCGI, "", generalLists, cmdAddGeneralCGI, cmdRemoveGeneralCGI, cmdEditGeneralCGI, options),
        "General");
    auto* cgiLayout = new QVBoxLayout(cgi);
    cgiLayout->addWidget(sstCGI);

    auto* others = new QGroupBox("Others", this);
    auto* grid = new QGridLayout(others);
    auto* lblScriptLog = Make<QLabel>(others, "lblScriptLog", "Script Log:");
    auto* txtScriptLog = Make<QLineEdit>(others, "txtScriptLog");
    auto* cmdBrowseSLog = FormButton(others, "cmdBrowseSLog", "Browse...");
    auto* lblScriptLogBuffer = Make<QLabel>(others, "lblScriptLogBuffer", "Script Log Buffer:");
    auto* txtScriptLogBuffer = Make<QLineEdit>(others, "txtScriptLogBuffer");
    auto* lblScriptLogLength = Make<QLabel>(others, "lblScriptLogLength", "Script Log Length:");
    auto* txtScriptLogLength = Make<QLineEdit>(others, "txtScriptLogLength");
    grid->addWidget(lblScriptLog, 0, 0);
    grid->addWidget(txtScriptLog, 0, 1);
    grid->addWidget(cmdBrowseSLog, 0, 2);
    grid->addWidget(lblScriptLogBuffer, 1, 0);
    grid->addWidget(txtScriptLogBuffer, 1, 1);
    grid->addWidget(new QLabel("Bytes", others), 1, 2);
    grid->addWidget(lblScriptLogLength, 2, 0);
    grid->addWidget(txtScriptLogLength, 2, 1);
    grid->addWidget(new QLabel("Bytes", others), 2, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cgi, 1);
    layout->addWidget(others);
    QPushButton *cmdOk, *CmdCancel, *cmdApply;
    layout->addLayout(OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply));
    resize(560, 440);

    DeclarePath(txtScriptLog, "ScriptLog", {.label = lblScriptLog});
    DeclareText(txtScriptLogBuffer, "ScriptLogBuffer", {.label = lblScriptLogBuffer, .numbers = NumberRange{}});
    DeclareText(txtScriptLogLength, "ScriptLogLength", {.label = lblScriptLogLength, .numbers = NumberRange{}});
    // Browse follows only whether the server's files are local.
    DeclareButton(cmdBrowseSLog, "", [this, txtScriptLog] { BrowseForFile(this, txtScriptLog); },
                  {.tip = TipSource::None});
    EnableByLocality(cmdBrowseSLog, Locality::LocalServer);

    // SetEnv goes through AskSetEnv and has its Add, Edit and Remove buttons passed with the
    // declaration; the in-place lists below pass none and are wired by hand.
    DeclareRows(lstvSetCGI, "SetEnv", RowSaving::LinePerRow,
                {.entry = [this](ListViewRow& row) { return AskSetEnv(row); }, .add = cmdAddSetCGI,
                 .edit = cmdEditSetCGI, .remove = cmdRemoveSetCGI},
                {.help = help::kSetEnv});
    for (QPushButton* button : {cmdAddSetCGI, cmdRemoveSetCGI, cmdEditSetCGI})
        DeclareTagged(button, "SetEnv", {.help = help::kSetEnv, .tip = TipSource::None});
    struct InPlaceList {
        QTreeWidget* list;
        const char* key;
        std::uint32_t help;
    };
    const InPlaceList inPlace[] = {
        {lstvPassCGI, "PassEnv", help::kEnvironment},
        {lstvUnSetCGI, "UnsetEnv", help::kUnsetEnv},
        // The General lists take the dialog's own topic.
        {lstvBMatch, "BrowserMatch", 0},
        {lstvBMatchNoCase, "BrowserMatchNoCase", 0},
        {lstvSetEnvIf, "SetEnvIf", 0},
        {lstvSetEnvIfNoCase, "SetEnvIfNoCase", 0},
    };
    // Each in-place list is declared for saving and also gets the blank-row cleanup.
    for (const InPlaceList& each : inPlace) {
        DeclareRows(each.list, each.key, RowSaving::LinePerRow, {}, {.help = each.help});
        WireInPlaceList(each.list);
    }
    for (QPushButton* button : {cmdAddPassCGI, cmdRemovePassCGI, cmdEditPassCGI})
        DeclareTagged(button, "PassEnv", {.help = help::kEnvironment, .tip = TipSource::None});
    for (QPushButton* button : {cmdAddUnSetCGI, cmdRemoveUnSetCGI, cmdEditUnSetCGI})
        DeclareTagged(button, "UnsetEnv", {.help = help::kUnsetEnv, .tip = TipSource::None});
    DeclareTagged(optBrowserMatch, "BrowserMatch", {.tip = TipSource::None});
    DeclareTagged(optBrowserMatchNoCase, "BrowserMatchNoCase", {.tip = TipSource::None});
    DeclareTagged(optSetEnvIf, "SetEnvIf", {.tip = TipSource::None});
    DeclareTagged(optSetEnvIfNoCase, "SetEnvIfNoCase", {.tip = TipSource::None});

    // Connects a button's click to an action with the dialog as context, so the connection ends
    // with the dialog.
    auto on = [this](QPushButton* button, auto action) { connect(button, &QPushButton::clicked, this, action); };
    on(cmdAddPassCGI, [this] { AddInPlace(lstvPassCGI); });
    on(cmdEditPassCGI, [this] { EditInPlace(lstvPassCGI); });
    on(cmdRemovePassCGI, [this] { RemoveSelectedListRow(lstvPassCGI); });
    on(cmdAddUnSetCGI, [this] { AddInPlace(lstvUnSetCGI); });
    on(cmdEditUnSetCGI, [this] { EditInPlace(lstvUnSetCGI); });
    on(cmdRemoveUnSetCGI, [this] { RemoveSelectedListRow(lstvUnSetCGI); });
    // The General buttons look up the shown list at click time, so they follow the option chosen.
    on(cmdAddGeneralCGI, [this] { AddInPlace(GeneralList()); });
    on(cmdEditGeneralCGI, [this] { EditInPlace(GeneralList()); });
    on(cmdRemoveGeneralCGI, [this] { RemoveSelectedListRow(GeneralList()); });
    // Edit and Remove are enabled only while their list has a selected row; for General, a
    // selection in any of the four lists counts.
    EnableWithSelectedRow({cmdEditPassCGI, cmdRemovePassCGI}, {lstvPassCGI});
    EnableWithSelectedRow({cmdEditUnSetCGI, cmdRemoveUnSetCGI}, {lstvUnSetCGI});
    EnableWithSelectedRow({cmdEditGeneralCGI, cmdRemoveGeneralCGI},
                          {lstvBMatch, lstvBMatchNoCase, lstvSetEnvIf, lstvSetEnvIfNoCase});
    BindButtons(cmdOk, CmdCancel, cmdApply);
}

QTreeWidget* EnvironmentVariablesDialog::GeneralList() const
{
    // Every page of generalLists is one of the four lists added in the constructor, so the cast
    // yields one of them.
    return static_cast<QTreeWidget*>(generalLists->currentWidget());
}

void EnvironmentVariablesDialog::WireInPlaceList(QTreeWidget* list)
{
    // A row left blank goes once the user leaves the list (its editor
    // included) or clicks in it.
    // Queued: the focus also leaves while the list removes a row itself (the
    // row's editor closing), and that row must not be deleted a second time
    // under the removal.
    connect(qApp, &QApplication::focusChanged, list, [list](QWidget* old, QWidget* now) {
        // Only a move of focus from inside the list to outside it triggers the cleanup; moves
        // between the list and its editor do not.
        if (IsWithin(old, list) && !IsWithin(now, list))
            QMetaObject::invokeMethod(list, [list] { RemoveBlankRows(list); }, Qt::QueuedConnection);
    });
    // A click in the list also clears blank rows, such as a new row whose editor was closed empty.
    connect(list, &QTreeWidget::clicked, list, [list] { RemoveBlankRows(list); });
}

void EnvironmentVariablesDialog::LoadUndeclared()
{
    // In-place editing through editItem needs the editable flag on each row, so it is added to
    // every loaded row after each load.
    for (QTreeWidget* list : {lstvPassCGI, lstvUnSetCGI, lstvBMatch, lstvBMatchNoCase, lstvSetEnvIf, lstvSetEnvIfNoCase})
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setFlags(list->topLevelItem(i)->flags() | Qt::ItemIsEditable);
}

void EnvironmentVariablesDialog::AddInPlace(QTreeWidget* list)
{
    // The new row is empty, so if the user leaves it blank the focus and click hooks remove it
    // again.
    QTreeWidgetItem* item = AddListRow(list, ListViewRow{}, QVariant());
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Making the row current and giving the list focus before editItem opens the editor on this
    // row with keyboard focus.
    list->setCurrentItem(item);
    list->setFocus();
    list->editItem(item, 0);
}

void EnvironmentVariablesDialog::EditInPlace(QTreeWidget* list)
{
    list->setFocus();
    // Edits only a current row that is also selected; otherwise only the focus moves to the list.
    if (QTreeWidgetItem* item = list->currentItem(); item && item->isSelected())
        list->editItem(item, 0);
}

bool EnvironmentVariablesDialog::AskSetEnv(ListViewRow& row)
{
    // A row with neither a name nor a value is a new one: e.g. {"", {}} or {"", {""}} means
    // adding, while {"", {"x"}} is an edit.
    const bool adding = row.text.empty() && (row.subItems.empty() || row.subItems.front().empty());
    EnvVariableEntryDialog entry(Host(), this);
    // The value is the first sub-item, blank when the row has none.
    const std::string value = row.subItems.empty() ? std::string() : row.subItems.front();
    if (!adding) {
        SetControlText(entry.VariableBox(), row.text);
        ShowParameter(entry.ValueBox(), value);
    }
    entry.setWindowTitle(adding ? "Add new environment variable" : "Edit environment variable");
    // A value with blanks stays one parameter: Apache's SetEnv takes two.
    const std::string name = row.text;
    // name and value are copies taken before Run, because the lambda overwrites row; each box
    // falls back to its copy, and the variable name is read as one word.
    return entry.Run(this, [&] {
        row = ListViewRow{WordOf(entry.VariableBox(), name), {ParameterOf(entry.ValueBox(), value)}};
    });
}

}  // namespace corvale
