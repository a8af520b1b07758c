/*
 * Declares the forms the page frame tests drive: a TestPage directive page, its TestPortEditor of
 * Listen rows, a TestPortEntry that supplies one row, and a TestSettingsDialog. Constructors lay
 * out the widgets and then declare each control to the frame with its Tag and options, and the
 * frame gates, loads, saves, helps and tips them from those declarations. TestPage builds its port
 * editor only in PrepareControls, where it first has a host, and declares the Listen rows there.
 * The counters and the applies list record how often the frame called each hook.
 */
#pragma once

// A page and the three kinds of dialog built on the frame, as later pages
// and dialogs are: each control declared in one call (directive, label,
// help id, tooltip, how it is stored), one held list of rows and a button
// that opens a settings dialog on the page's scope.

#include "frame/ControlTags.h"
#include "frame/DirectivePage.h"
#include "frame/EntryDialog.h"
#include "frame/HeldListEditor.h"
#include "frame/ListRows.h"
#include "frame/ModalDialogs.h"
#include "frame/SettingsDialog.h"
#include "frame/TextBytes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale::test {

// One row of ports for the held editor.
class TestPortEntry : public EntryDialog {
public:
    explicit TestPortEntry(const DialogHost& host, QWidget* parent = nullptr) : EntryDialog(host, parent)
    {
        setWindowTitle("Add Port");
        auto* layout = new QVBoxLayout(this);
        txtAddress = new QLineEdit(this);
        txtPort = new QLineEdit(this);
        cmdOk = new QPushButton("OK", this);
        CmdCancel = new QPushButton("Cancel", this);
        for (QWidget* w : {static_cast<QWidget*>(txtAddress), static_cast<QWidget*>(txtPort),
                           static_cast<QWidget*>(cmdOk), static_cast<QWidget*>(CmdCancel)})
            layout->addWidget(w);
        // Only the port field carries a help id, the same 224 as the Listen controls.
        SetHelpContextId(txtPort, 224);
        BindButtons(cmdOk, CmdCancel);
        // Both fields are required, and the given text is the complaint when one is left empty.
        RequireFields({txtAddress, txtPort}, "Please enter address and port");
    }

    QLineEdit* txtAddress;
    QLineEdit* txtPort;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

// The page's list of Listen rows, with an ordering combo kept in its
// snapshot too.
class TestPortEditor : public HeldListEditor {
public:
    explicit TestPortEditor(const DialogHost& host, QWidget* parent) : HeldListEditor(host, parent)
    {
        setWindowTitle("Port Configuration");
        auto* layout = new QVBoxLayout(this);
        lstListen = new QTreeWidget(this);
        lstListen->setHeaderLabels({"Address"});
        cmbOrder = new QComboBox(this);
        cmbOrder->setEditable(true);
        cmdAdd = new QPushButton("Add", this);
        cmdRemove = new QPushButton("Remove", this);
        cmdUp = new QPushButton("Up", this);
        cmdOk = new QPushButton("OK", this);
        CmdCancel = new QPushButton("Cancel", this);
        for (QWidget* w : {static_cast<QWidget*>(lstListen), static_cast<QWidget*>(cmbOrder),
                           static_cast<QWidget*>(cmdAdd), static_cast<QWidget*>(cmdRemove),
                           static_cast<QWidget*>(cmdUp), static_cast<QWidget*>(cmdOk),
                           static_cast<QWidget*>(CmdCancel)})
            layout->addWidget(w);
        // The list and its Add and Remove buttons follow the Listen Tag like the page's Port
        // Configuration button. Up is not tagged, so gating leaves it alone.
        DeclareTagged(lstListen, "Listen", {.help = 224});
        DeclareTagged(cmdAdd, "Listen", {.help = 224, .tip = TipSource::None});
        DeclareTagged(cmdRemove, "Listen", {.help = 224, .tip = TipSource::None});
        // The list and the ordering combo join the editor's snapshot, which
        // TestPage::LoadUndeclared takes after each load.
        Snapshot().Keep(lstListen);
        Snapshot().Keep(cmbOrder);
        BindButtons(cmdOk, CmdCancel);
    }

    QTreeWidget* lstListen;
    QComboBox* cmbOrder;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QPushButton* cmdUp;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
};

// Settings of one scope, saved by the dialog itself.
class TestSettingsDialog : public SettingsDialog {
public:
    explicit TestSettingsDialog(const DialogHost& host, QWidget* parent = nullptr, bool presetUnset = false)
        : SettingsDialog(host, parent)
    {
        // With presetUnset, the scope is set to none, with ParentNoUnset, before any control is
        // declared.
        if (presetUnset)
            SetScope(nullptr, ParentNoUnset);
        setWindowTitle("Test Settings");
        auto* layout = new QGridLayout(this);
        lblServerAdmin = new QLabel("Administrator :", this);
        txtServerAdmin = new QLineEdit(this);
        txtCacheRoot = new QLineEdit(this);
        cmdBrowse = new QPushButton("Browse...", this);
        txtListen = new QLineEdit(this);
        txtServerName = new QLineEdit(this);
        cmdEntry = new QPushButton("Add...", this);
        cmdOk = new QPushButton("OK", this);
        CmdCancel = new QPushButton("Cancel", this);
        cmdApply = new QPushButton("Apply", this);
        layout->addWidget(lblServerAdmin, 0, 0);
        layout->addWidget(txtServerAdmin, 0, 1);
        layout->addWidget(txtCacheRoot, 1, 1);
        layout->addWidget(cmdBrowse, 1, 2);
        layout->addWidget(txtListen, 2, 1);
        layout->addWidget(txtServerName, 3, 0);
        layout->addWidget(cmdEntry, 3, 1);
        layout->addWidget(cmdOk, 4, 0);
        layout->addWidget(CmdCancel, 4, 1);
        layout->addWidget(cmdApply, 4, 2);
        // The label is declared with the field, so it is enabled or disabled together with it.
        DeclareText(txtServerAdmin, "ServerAdmin", {.label = lblServerAdmin, .help = 142});
        DeclarePath(txtCacheRoot, "CacheRoot", {.help = 242});
        DeclareText(txtListen, "Listen", {.help = 224, .tip = TipSource::None});
        DeclareText(txtServerName, "ServerName", {.tip = TipSource::None});
        // Apply is bound as well, so this dialog can save without being closed.
        BindButtons(cmdOk, CmdCancel, cmdApply);
        // Browse writes the chosen path into the CacheRoot field.
        connect(cmdBrowse, &QPushButton::clicked, this, [this] { BrowseForFile(this, txtCacheRoot); });
        connect(cmdEntry, &QPushButton::clicked, this, [this] {
            // The entry dialog lives on the stack, and the dialog is its parent.
            TestPortEntry entry(Host(), this);
            entry.Run(this);
        });
    }

    // The number of times each hook was called, for tests to check.
    int loads = 0;
    int activations = 0;

    QLabel* lblServerAdmin;
    QLineEdit* txtServerAdmin;
    QLineEdit* txtCacheRoot;
    QPushButton* cmdBrowse;
    QLineEdit* txtListen;
    QLineEdit* txtServerName;
    QPushButton* cmdEntry;
    QPushButton* cmdOk;
    QPushButton* CmdCancel;
    QPushButton* cmdApply;

protected:
    void LoadUndeclared() override { ++loads; }
    void Activated() override
    {
        ++activations;
        // Browse is allowed only on a local server, and this is checked again on each activation.
        cmdBrowse->setEnabled(State().serverIsLocal);
    }
};

// A directive page with every kind of control the frame treats apart.
class TestPage : public DirectivePage {
public:
    explicit TestPage(PageFrameOptions options = {}) : DirectivePage(options)
    {
        auto* layout = new QGridLayout(this);
        lblDocumentRoot = new QLabel("Document Root :", this);
        txtDocumentRoot = new QLineEdit(this);
        lblListen = new QLabel("Listen :", this);
        cmdPortConfig = new QPushButton("Port Configuration", this);
        txtCacheRoot = new QLineEdit(this);
        txtServerAdmin = new QLineEdit(this);
        cmbKeepAlive = new QComboBox(this);
        cmbKeepAlive->addItems({"On", "Off"});
        txtUnknown = new QLineEdit(this);
        txtBlankTag = new QLineEdit(this);
        txtPlain = new QLineEdit(this);
        cmdSettings = new QPushButton("Settings...", this);
        // Each pair takes one grid row, with the label in column 0 when there is one and the field
        // in column 1.
        int row = 0;
        for (auto [label, field] : std::initializer_list<std::pair<QWidget*, QWidget*>>{
                 {lblDocumentRoot, txtDocumentRoot}, {lblListen, cmdPortConfig}, {nullptr, txtCacheRoot},
                 {nullptr, txtServerAdmin}, {nullptr, cmbKeepAlive}, {nullptr, txtUnknown},
                 {nullptr, txtBlankTag}, {nullptr, txtPlain}, {nullptr, cmdSettings}}) {
            if (label)
                layout->addWidget(label, row, 0);
            layout->addWidget(field, row++, 1);
        }
        DeclarePath(txtDocumentRoot, "DocumentRoot", {.label = lblDocumentRoot, .help = 203});
        // The button opens the held port editor. Its label lblListen is gated with it by the
        // Listen Tag.
        DeclareButton(
            cmdPortConfig, "Listen", [this] { ports->Edit(); },
            {.label = lblListen, .help = 224, .tip = TipSource::None});
        // Blanks around a Tag are kept in the tooltip's title.
        DeclareText(txtCacheRoot, " CacheRoot ");
        DeclareText(txtServerAdmin, "ServerAdmin", {.help = 201, .tip = TipSource::None});
        DeclareChoice(cmbKeepAlive, "KeepAlive", {.help = 212});
        // A Tag the catalogue does not list: the tests show the control is never disabled and its
        // tip has empty text.
        DeclareTagged(txtUnknown, "NotInCatalogue");
        // A Tag of blanks only, which the frame never gates.
        DeclareControl(txtBlankTag, "   ");
        // Disabled by design; the version test expects it to stay disabled on every server.
        txtBlankTag->setEnabled(false);
        // Opens a TestSettingsDialog, with an empty Tag and no tooltip.
        DeclareSettingsButton<TestSettingsDialog>(cmdSettings, "", {.tip = TipSource::None});
    }

    int prepared = 0;
    int loads = 0;
    std::vector<ApplyOutcome> applies;
    // Stays null until PrepareControls runs, so nothing may touch it before then.
    TestPortEditor* ports = nullptr;

    QLabel* lblDocumentRoot;
    QLineEdit* txtDocumentRoot;
    QLabel* lblListen;
    QPushButton* cmdPortConfig;
    QLineEdit* txtCacheRoot;
    QLineEdit* txtServerAdmin;
    QComboBox* cmbKeepAlive;
    QLineEdit* txtUnknown;
    QLineEdit* txtBlankTag;
    QLineEdit* txtPlain;
    QPushButton* cmdSettings;

protected:
    void PrepareControls() override
    {
        ++prepared;
        // The held editor gets the sheet's host, which the page has only
        // once it is in its sheet.
        ports = new TestPortEditor(Host(), this);
        // The Listen rows are saved one directive line per row, which is why removing a row
        // removes exactly one Listen line.
        DeclareRows(ports->lstListen, "Listen", RowSaving::LinePerRow,
                    {.entry =
                         [this](ListViewRow& row) {
                             TestPortEntry entry(Host(), ports);
                             // A cancelled entry adds no row.
                             if (!entry.Run(ports))
                                 return false;
                             // The row's text is "address:port", and the row's second member is
                             // left empty.
                             row = {ControlText(entry.txtAddress) + ":" + ControlText(entry.txtPort), {}};
                             return true;
                         },
                     .add = ports->cmdAdd,
                     .remove = ports->cmdRemove,
                     .up = ports->cmdUp},
                    {.tip = TipSource::None});
    }
    void LoadUndeclared() override
    {
        ++loads;
        // Takes the editor's snapshot of its list and combo right after each load.
        ports->TakeSnapshot();
    }
    // Each Apply outcome is appended, so tests can check the exact sequence, such as SaveRefused
    // then Written.
    void Applied(ApplyOutcome outcome) override { applies.push_back(outcome); }
};

}  // namespace corvale::test
