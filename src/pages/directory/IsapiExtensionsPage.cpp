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

namespace {

QComboBox* OnOffCombo(QWidget* parent, const char* name)
{
    return EditableCombo(parent, name, {"On", "Off"});
}

}  // namespace

IsapiExtensionsPage::IsapiExtensionsPage()
{
    setObjectName("ppgISAPIExtensions");
    DeclareFormHelp(159);
    setWindowTitle("ISAPI Extensions");

    lblIntro = Named(new QLabel("Specify all the ISAPI .dll files to be loaded when the Apache Server is launched",
                                this),
                     "lblIntro");
    lblIntro->setWordWrap(true);
    frameISAPICacheFile = Named(new QGroupBox("ISAPI Files", this), "frameISAPICacheFile");
    lstvISAPIFiles = Named(new QTreeWidget(frameISAPICacheFile), "lstvISAPIFiles");
    lstvISAPIFiles->setRootIsDecorated(false);
    lstvISAPIFiles->setHeaderLabels({"ISAPI CacheFile"});
    CmdAdd = Named(new QPushButton("A&dd", frameISAPICacheFile), "CmdAdd");
    CmdRemove = Named(new QPushButton("&Remove", frameISAPICacheFile), "CmdRemove");
    cmdUp = Named(new QPushButton(frameISAPICacheFile), "cmdUp");
    cmdUp->setIcon(SharedStandardIcon(style(), QStyle::SP_ArrowUp));
    cmdDown = Named(new QPushButton(frameISAPICacheFile), "cmdDown");
    cmdDown->setIcon(SharedStandardIcon(style(), QStyle::SP_ArrowDown));
    Frame6 = Named(new QGroupBox("Other", this), "Frame6");
    lblISAPIFakeAsync = Named(new QLabel("Fake Asynchronous :", Frame6), "lblISAPIFakeAsync");
    cmbISAPIFakeAsync = OnOffCombo(Frame6, "cmbISAPIFakeAsync");
    lblISAPILogNotSupported = Named(new QLabel("Log Not Supported :", Frame6), "lblISAPILogNotSupported");
    cmbISAPILogNotSupported = OnOffCombo(Frame6, "cmbISAPILogNotSupported");
    lblISAPIReadAheadBuffer = Named(new QLabel("Read Ahead Buffer size :", Frame6), "lblISAPIReadAheadBuffer");
    txtISAPIReadAheadBuffer = Named(new QLineEdit(Frame6), "txtISAPIReadAheadBuffer");
    lblISAPIAppendLogToQuery = Named(new QLabel("Append Log to Query :", Frame6), "lblISAPIAppendLogToQuery");
    cmbISAPIAppendLogToQuery = OnOffCombo(Frame6, "cmbISAPIAppendLogToQuery");
    lblISAPIAppendLogToErrors = Named(new QLabel("Append Log to Errors :", Frame6), "lblISAPIAppendLogToErrors");
    cmbISAPIAppendLogToErrors = OnOffCombo(Frame6, "cmbISAPIAppendLogToErrors");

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
    lblCacheFile = Named(new QLabel("ISAPI Cache File:", this), "lblCacheFile");
    txtCacheFile = Named(new QLineEdit(this), "txtCacheFile");
    cmdOk = Named(new QPushButton("OK", this), "cmdOk");
    CmdCancel = Named(new QPushButton("Cancel", this), "CmdCancel");
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblCacheFile, 0, 0);
    layout->addWidget(txtCacheFile, 0, 1);
    layout->setColumnStretch(1, 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(cmdOk);
    closeRow->addWidget(CmdCancel);
    layout->addLayout(closeRow, 1, 0, 1, 2);
    resize(380, 100);
    BindButtons(cmdOk, CmdCancel);
    RequireFields({txtCacheFile}, "Please specify Cache file name");
}

}  // namespace corvale
