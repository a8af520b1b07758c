#include "pages/directory/IsapiExtensionsPage.h"

#include "console/StandardIcons.h"
#include "frame/FormBuilding.h"
#include "frame/FormLayout.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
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
    DeclareFormHelp(159);
    setWindowTitle("ISAPI Extensions");

    lblIntro = Make<QLabel>(this, "lblIntro",
                            "Specify all the ISAPI .dll files to be loaded when the Apache Server is launched");
    lblIntro->setWordWrap(true);
    frameISAPICacheFile = Make<QGroupBox>(this, "frameISAPICacheFile", "ISAPI Files");
    lstvISAPIFiles = Make<QTreeWidget>(frameISAPICacheFile, "lstvISAPIFiles");
    lstvISAPIFiles->setRootIsDecorated(false);
    lstvISAPIFiles->setHeaderLabels({"ISAPI CacheFile"});
    CmdAdd = Make<QPushButton>(frameISAPICacheFile, "CmdAdd", "A&dd");
    CmdRemove = Make<QPushButton>(frameISAPICacheFile, "CmdRemove", "&Remove");
    cmdUp = Make<QPushButton>(frameISAPICacheFile, "cmdUp");
    cmdUp->setIcon(SharedStandardIcon(style(), QStyle::SP_ArrowUp));
    cmdDown = Make<QPushButton>(frameISAPICacheFile, "cmdDown");
    cmdDown->setIcon(SharedStandardIcon(style(), QStyle::SP_ArrowDown));
    Frame6 = Make<QGroupBox>(this, "Frame6", "Other");
    lblISAPIFakeAsync = Make<QLabel>(Frame6, "lblISAPIFakeAsync", "Fake Asynchronous :");
    cmbISAPIFakeAsync = EditableCombo(Frame6, "cmbISAPIFakeAsync", {"On", "Off"});
    lblISAPILogNotSupported = Make<QLabel>(Frame6, "lblISAPILogNotSupported", "Log Not Supported :");
    cmbISAPILogNotSupported = EditableCombo(Frame6, "cmbISAPILogNotSupported", {"On", "Off"});
    lblISAPIReadAheadBuffer = Make<QLabel>(Frame6, "lblISAPIReadAheadBuffer", "Read Ahead Buffer size :");
    txtISAPIReadAheadBuffer = Make<QLineEdit>(Frame6, "txtISAPIReadAheadBuffer");
    lblISAPIAppendLogToQuery = Make<QLabel>(Frame6, "lblISAPIAppendLogToQuery", "Append Log to Query :");
    cmbISAPIAppendLogToQuery = EditableCombo(Frame6, "cmbISAPIAppendLogToQuery", {"On", "Off"});
    lblISAPIAppendLogToErrors = Make<QLabel>(Frame6, "lblISAPIAppendLogToErrors", "Append Log to Errors :");
    cmbISAPIAppendLogToErrors = EditableCombo(Frame6, "cmbISAPIAppendLogToErrors", {"On", "Off"});

    auto* files = new QHBoxLayout(frameISAPICacheFile);
    files->addWidget(lstvISAPIFiles, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {CmdAdd, CmdRemove, cmdUp, cmdDown})
        buttons->addWidget(button);
    buttons->addStretch(1);
    files->addLayout(buttons);
    auto* other = new QGridLayout(Frame6);
    int row = 0;
    for (auto [label, field] : std::initializer_list<std::pair<QWidget*, QWidget*>>{
             {lblISAPIFakeAsync, cmbISAPIFakeAsync},
             {lblISAPILogNotSupported, cmbISAPILogNotSupported},
             {lblISAPIReadAheadBuffer, txtISAPIReadAheadBuffer},
             {lblISAPIAppendLogToQuery, cmbISAPIAppendLogToQuery},
             {lblISAPIAppendLogToErrors, cmbISAPIAppendLogToErrors}}) {
        other->addWidget(label, row, 0);
        other->addWidget(field, row, 1);
        ++row;
    }
    other->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblIntro);
    layout->addWidget(frameISAPICacheFile, 1);
    layout->addWidget(Frame6);

    QWidget* previous = lstvISAPIFiles;
    for (QWidget* next : std::initializer_list<QWidget*>{CmdAdd, CmdRemove, cmdUp, cmdDown, cmbISAPIFakeAsync,
                                                        cmbISAPILogNotSupported, txtISAPIReadAheadBuffer,
                                                        cmbISAPIAppendLogToQuery, cmbISAPIAppendLogToErrors}) {
        setTabOrder(previous, next);
        previous = next;
    }

    DeclareRows(lstvISAPIFiles, "ISAPICacheFile", RowSaving::OneLine,
                {.entry = [this](ListViewRow& row) { return AskCacheFile(row); },
                 .add = CmdAdd,
                 .remove = CmdRemove,
                 .up = cmdUp,
                 .down = cmdDown,
                 .selectAdded = true},
                {.help = 159});
    for (QPushButton* button : {CmdAdd, CmdRemove, cmdUp, cmdDown})
        DeclareTagged(button, "ISAPICacheFile", {.help = 159, .tip = TipSource::None});
    DeclareText(cmbISAPIFakeAsync, "ISAPIFakeAsync", {.label = lblISAPIFakeAsync, .help = 160});
    DeclareText(cmbISAPILogNotSupported, "ISAPILogNotSupported", {.label = lblISAPILogNotSupported, .help = 161});
    // The text box shows its tip on focus, as the combo boxes beside it do.
    DeclareText(txtISAPIReadAheadBuffer, "ISAPIReadAheadBuffer",
                {.label = lblISAPIReadAheadBuffer, .help = 162, .tip = TipSource::None, .numbers = NumberRange{}});
    Tooltips().Add(txtISAPIReadAheadBuffer, TipOn::Focus);
    DeclareText(cmbISAPIAppendLogToQuery, "ISAPIAppendLogToQuery", {.label = lblISAPIAppendLogToQuery, .help = 158});
    DeclareText(cmbISAPIAppendLogToErrors, "ISAPIAppendLogToErrors",
                {.label = lblISAPIAppendLogToErrors, .help = 157});
}

bool IsapiExtensionsPage::AskCacheFile(ListViewRow& row)
{
    IsapiCacheFileDialog entry(Host(), this);
    if (!entry.Run())
        return false;
    row = ListViewRow{ParameterOf(entry.txtCacheFile), {}};
    return true;
}

IsapiCacheFileDialog::IsapiCacheFileDialog(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmISAPIExt");
    setWindowTitle("Add ISAPI Extensions");
    lblCacheFile = Make<QLabel>(this, "lblCacheFile", "ISAPI Cache File:");
    txtCacheFile = Make<QLineEdit>(this, "txtCacheFile");
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblCacheFile, 0, 0);
    layout->addWidget(txtCacheFile, 0, 1);
    layout->setColumnStretch(1, 1);
    layout->addLayout(OkCancelRow(this, cmdOk, CmdCancel), 1, 0, 1, 2);
    resize(380, 100);
    BindButtons(cmdOk, CmdCancel);
    RequireFields({txtCacheFile}, "Please specify Cache file name");
}

}  // namespace corvale
