/*
 * Builds the ISAPI Extensions page: a one-column list of ISAPI cache files with Add, Remove and
 * two arrow buttons beside it, and an "Other" group of four On/Off combo boxes and one number box,
 * each bound to its own directive. Every bound control is declared with its directive name, its
 * help topic and, for the settings, its caption label. The list's Add button calls AskCacheFile,
 * which runs IsapiCacheFileDialog and turns the typed file into the new row.
 */
#include "pages/directory/IsapiExtensionsPage.h"

#include "console/StandardIcons.h"
#include "frame/FormBuilding.h"
#include "frame/FormLayout.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "pages/directory/HelpIds.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

IsapiExtensionsPage::IsapiExtensionsPage()
{
    setObjectName("ppgISAPIExtensions");
    DeclareFormHelp(help::kIsapiFiles);
    setWindowTitle("ISAPI Extensions");

    auto* lblIntro = Make<QLabel>(
        this, "lblIntro", "Specify all the ISAPI .dll files to be loaded when the Apache Server is launched");
    // The intro sentence is longer than the page is wide, so it wraps instead of widening the
    // page.
    lblIntro->setWordWrap(true);
    auto* files = Make<QGroupBox>(this, "frameISAPICacheFile", "ISAPI Files");
    auto* lstvISAPIFiles = Make<QTreeWidget>(files, "lstvISAPIFiles");
    // A flat list: rows have no children, so no expand indent is drawn.
    lstvISAPIFiles->setRootIsDecorated(false);
    lstvISAPIFiles->setHeaderLabels({"ISAPI CacheFile"});
    auto* cmdAdd = Make<QPushButton>(files, "CmdAdd", "A&dd");
    auto* cmdRemove = Make<QPushButton>(files, "CmdRemove", "&Remove");
    // The arrow buttons carry only an icon from the page's style, no caption.
    auto* cmdUp = Make<QPushButton>(files, "cmdUp");
    cmdUp->setIcon(SharedStandardIcon(style(), QStyle::SP_ArrowUp));
    auto* cmdDown = Make<QPushButton>(files, "cmdDown");
    cmdDown->setIcon(SharedStandardIcon(style(), QStyle::SP_ArrowDown));
    auto* other = Make<QGroupBox>(this, "Frame6", "Other");
    auto* lblISAPIFakeAsync = Make<QLabel>(other, "lblISAPIFakeAsync", "Fake Asynchronous :");
    auto* cmbISAPIFakeAsync = EditableCombo(other, "cmbISAPIFakeAsync", {"On", "Off"});
    auto* lblISAPILogNotSupported = Make<QLabel>(other, "lblISAPILogNotSupported", "Log Not Supported :");
    auto* cmbISAPILogNotSupported = EditableCombo(other, "cmbISAPILogNotSupported", {"On", "Off"});
    auto* lblISAPIReadAheadBuffer = Make<QLabel>(other, "lblISAPIReadAheadBuffer", "Read Ahead Buffer size :");
    auto* txtISAPIReadAheadBuffer = Make<QLineEdit>(other, "txtISAPIReadAheadBuffer");
    auto* lblISAPIAppendLogToQuery = Make<QLabel>(other, "lblISAPIAppendLogToQuery", "Append Log to Query :");
    auto* cmbISAPIAppendLogToQuery = EditableCombo(other, "cmbISAPIAppendLogToQuery", {"On", "Off"});
    auto* lblISAPIAppendLogToErrors = Make<QLabel>(other, "lblISAPIAppendLogToErrors", "Append Log to Errors :");
    auto* cmbISAPIAppendLogToErrors = EditableCombo(other, "cmbISAPIAppendLogToErrors", {"On", "Off"});

    // The list takes all spare width; the buttons stack in a column at its right, and the stretch
    // keeps them at the top.
    auto* filesRow = new QHBoxLayout(files);
    filesRow->addWidget(lstvISAPIFiles, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdAdd, cmdRemove, cmdUp, cmdDown})
        buttons->addWidget(button);
    buttons->addStretch(1);
    filesRow->addLayout(buttons);
    auto* otherGrid = new QGridLayout(other);
    // Each label/field pair takes the next grid row, label in column 0 and field in column 1, so
    // the five pairs fill rows 0 to 4.
    int row = 0;
    for (auto [label, field] : std::initializer_list<std::pair<QWidget*, QWidget*>>{
             {lblISAPIFakeAsync, cmbISAPIFakeAsync},
             {lblISAPILogNotSupported, cmbISAPILogNotSupported},
             {lblISAPIReadAheadBuffer, txtISAPIReadAheadBuffer},
             {lblISAPIAppendLogToQuery, cmbISAPIAppendLogToQuery},
             {lblISAPIAppendLogToErrors, cmbISAPIAppendLogToErrors}}) {
        otherGrid->addWidget(label, row, 0);
        otherGrid->addWidget(field, row, 1);
        ++row;
    }
    // Only the field column stretches, so the labels keep their natural width.
    otherGrid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblIntro);
    // Only the files group has a stretch factor, so extra height goes to the list while the intro
    // and "Other" keep their heights.
    layout->addWidget(files, 1);
    layout->addWidget(other);

    // The list is bound to ISAPICacheFile with one line per row; the four buttons edit it, a new
    // row comes from AskCacheFile and is selected once added.
    DeclareRows(lstvISAPIFiles, "ISAPICacheFile", RowSaving::OneLine,
                {.entry = [this](ListViewRow& row) { return AskCacheFile(row); },
                 .add = cmdAdd,
                 .remove = cmdRemove,
                 .up = cmdUp,
                 .down = cmdDown,
                 .selectAdded = true},
                {.help = help::kIsapiFiles});
    // The buttons share the list's directive and help topic but show no tooltip of their own.
    for (QPushButton* button : {cmdAdd, cmdRemove, cmdUp, cmdDown})
        DeclareTagged(button, "ISAPICacheFile", {.help = help::kIsapiFiles, .tip = TipSource::None});
    DeclareWord(cmbISAPIFakeAsync, "ISAPIFakeAsync", {.label = lblISAPIFakeAsync, .help = help::kIsapiFakeAsync});
    DeclareWord(cmbISAPILogNotSupported, "ISAPILogNotSupported",
                {.label = lblISAPILogNotSupported, .help = help::kIsapiLogNotSupported});
    // The text box shows its tip on focus, as the combo boxes beside it do.
    // mod_isapi refuses a buffer of 0 bytes.
    DeclareText(txtISAPIReadAheadBuffer, "ISAPIReadAheadBuffer",
                {.label = lblISAPIReadAheadBuffer,
                 .help = help::kIsapiReadAheadBuffer,
                 .tip = TipSource::None,
                 .numbers = NumberRange{1, 2147483647}});
    Tooltips().Add(txtISAPIReadAheadBuffer, TipOn::Focus);
    DeclareWord(cmbISAPIAppendLogToQuery, "ISAPIAppendLogToQuery",
                {.label = lblISAPIAppendLogToQuery, .help = help::kIsapiAppendLogToQuery});
    DeclareWord(cmbISAPIAppendLogToErrors, "ISAPIAppendLogToErrors",
                {.label = lblISAPIAppendLogToErrors, .help = help::kIsapiAppendLogToErrors});
    // Focus runs down the list and its buttons, then through the settings in the grid's order.
    DeclareTabOrder({lstvISAPIFiles, cmdAdd, cmdRemove, cmdUp, cmdDown, cmbISAPIFakeAsync, cmbISAPILogNotSupported,
                     txtISAPIReadAheadBuffer, cmbISAPIAppendLogToQuery, cmbISAPIAppendLogToErrors});
}

// Returns whatever Run returns; the lambda given to Run writes the typed file into the row passed
// by the list.
bool IsapiExtensionsPage::AskCacheFile(ListViewRow& row)
{
    IsapiCacheFileDialog entry(Host(), this);
    // The list has only one column, so the row has no sub-items.
    return entry.Run(nullptr, [&] { row = ListViewRow{entry.CacheFile(), {}}; });
}

// One caption and one text box over an OK/Cancel row.
IsapiCacheFileDialog::IsapiCacheFileDialog(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmISAPIExt");
    setWindowTitle("Add ISAPI Extensions");
    auto* lblCacheFile = Make<QLabel>(this, "lblCacheFile", "ISAPI Cache File:");
    txtCacheFile = Make<QLineEdit>(this, "txtCacheFile");
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblCacheFile, 0, 0);
    layout->addWidget(txtCacheFile, 0, 1);
    layout->setColumnStretch(1, 1);
    // Both start null and are handed to OkCancelRow to be set; BindButtons and the tab order below
    // use them.
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    // The button row sits in grid row 1, spanning both columns.
    layout->addLayout(OkCancelRow(this, cmdOk, cmdCancel), 1, 0, 1, 2);
    resize(380, 100);
    BindButtons(cmdOk, cmdCancel);
    DeclareTabOrder({txtCacheFile, cmdOk, cmdCancel});
    // The cache file box must hold text; the message is what the user is shown when it does not.
    RequireFields({txtCacheFile}, "Please specify Cache file name");
}

std::string IsapiCacheFileDialog::CacheFile() const
{
    return ParameterOf(txtCacheFile);
}

}  // namespace corvale
