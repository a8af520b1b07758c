#pragma once

// A page and the three kinds of dialog built on the frame, as later pages
// and dialogs are: controls declared with their directives and help ids,
// tooltips, bound single-valued directives and one held list.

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
        SetHelpContextId(txtPort, 224);
        BindButtons(cmdOk, CmdCancel);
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
        for (QWidget* w : {static_cast<QWidget*>(lstListen), static_cast<QWidget*>(cmdAdd),
                           static_cast<QWidget*>(cmdRemove)})
            DeclareControl(w, "Listen", 224);
        Tooltips().Add(lstListen);
        Snapshot().Keep(lstListen);
        Snapshot().Keep(cmbOrder);
        BindButtons(cmdOk, CmdCancel);
        connect(cmdRemove, &QPushButton::clicked, this, [this] { RemoveSelectedListRow(lstListen); });
        connect(cmdUp, &QPushButton::clicked, this, [this] { MoveListRow(lstListen, MoveDirection::Up); });
        connect(cmdAdd, &QPushButton::clicked, this, [this] {
            TestPortEntry entry(Host(), this);
            if (entry.Run(this))
                AddListRow(lstListen, {ControlText(entry.txtAddress) + ":" + ControlText(entry.txtPort), {}});
        });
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
        if (presetUnset)
            lParentDirectiveNo = ParentNoUnset;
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
        DeclareControl(lblServerAdmin, "ServerAdmin");
        DeclareControl(txtServerAdmin, "ServerAdmin", 142);
        DeclareControl(txtCacheRoot, "CacheRoot", 242);
        DeclareControl(txtListen, "Listen", 224);
        BindDirective(txtServerAdmin, "ServerAdmin");
        BindDirective(txtCacheRoot, "CacheRoot", Quoting::Quoted);
        BindDirective(txtListen, "Listen");
        BindDirective(txtServerName, "ServerName");
        Tooltips().Add(txtServerAdmin);
        Tooltips().Add(txtCacheRoot);
        BindButtons(cmdOk, CmdCancel, cmdApply);
        connect(cmdBrowse, &QPushButton::clicked, this, [this] { BrowseForFile(this, txtCacheRoot); });
        connect(cmdEntry, &QPushButton::clicked, this, [this] {
            TestPortEntry entry(Host(), this);
            entry.Run(this);
        });
    }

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
    void LoadControls() override
    {
        ++loads;
        SettingsDialog::LoadControls();
    }
    void Activated() override
    {
        ++activations;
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
        int row = 0;
        for (auto [label, field] : std::initializer_list<std::pair<QWidget*, QWidget*>>{
                 {lblDocumentRoot, txtDocumentRoot}, {lblListen, cmdPortConfig}, {nullptr, txtCacheRoot},
                 {nullptr, txtServerAdmin}, {nullptr, cmbKeepAlive}, {nullptr, txtUnknown},
                 {nullptr, txtBlankTag}, {nullptr, txtPlain}, {nullptr, cmdSettings}}) {
            if (label)
                layout->addWidget(label, row, 0);
            layout->addWidget(field, row++, 1);
        }
        DeclareControl(lblDocumentRoot, "DocumentRoot");
        DeclareControl(txtDocumentRoot, "DocumentRoot", 203);
        DeclareControl(lblListen, "Listen");
        DeclareControl(cmdPortConfig, "Listen", 224);
        DeclareControl(txtCacheRoot, " CacheRoot ");
        DeclareControl(txtServerAdmin, "ServerAdmin", 201);
        DeclareControl(cmbKeepAlive, "KeepAlive", 212);
        DeclareControl(txtUnknown, "NotInCatalogue");
        DeclareControl(txtBlankTag, "   ");
        txtBlankTag->setEnabled(false);
        BindDirective(txtDocumentRoot, "DocumentRoot", Quoting::Quoted);
        BindDirective(txtCacheRoot, "CacheRoot");
        BindDirective(txtServerAdmin, "ServerAdmin");
        BindDirective(cmbKeepAlive, "KeepAlive");
        Tooltips().Add(txtDocumentRoot);
        Tooltips().Add(txtCacheRoot);
        Tooltips().Add(txtUnknown);
        Tooltips().Add(cmbKeepAlive, TipOn::Focus);
        connect(cmdPortConfig, &QPushButton::clicked, this, [this] {
            if (ports)
                ports->Edit();
        });
        connect(cmdSettings, &QPushButton::clicked, this, [this] {
            TestSettingsDialog dialog(Host(), this);
            dialog.tFileObj = Model();
            dialog.lParentDirectiveNo = ScopeNo();
            ExecModal(dialog);
        });
    }

    int prepared = 0;
    int loads = 0;
    std::vector<ApplyOutcome> applies;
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

    bool SaveDirectivesFromGUI() override
    {
        const bool saved = SaveBoundDirectives();
        // A list is saved whole, whatever its enabled state.
        Model()->DeleteAllMatchingSubDirectives("Listen", ScopeNo());
        Model()->SaveDirectivesFromListView(RowsOf(ports->lstListen), "Listen", ScopeNo());
        return saved;
    }

protected:
    void PrepareControls() override { ++prepared; }
    void LoadControls() override
    {
        ++loads;
        LoadBoundDirectives();
        if (!ports)
            ports = new TestPortEditor(Host(), this);
        ports->lstListen->clear();
        for (const Directive* line : Model()->GetAllMatchingSubDirectives("Listen", ScopeNo()))
            AddListRow(ports->lstListen, {line->GetParam(1), {}}, line->DirectiveNo());
        ports->SaveToBackUpListView();
    }
    void Applied(ApplyOutcome outcome) override { applies.push_back(outcome); }
};

}  // namespace corvale::test
