#include "pages/directory/DirectorySecurityPage.h"

#include "console/PageRegistry.h"
#include "frame/ControlTags.h"
#include "frame/ModalDialogs.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "pages/directory/DirectoryOptionsDialog.h"
#include "pages/directory/HostAccessWizard.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace corvale {

namespace {

template <class Control>
Control* Named(Control* control, const char* name)
{
    control->setObjectName(name);
    return control;
}

QComboBox* TypedCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = Named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->clearEditText();
    return combo;
}

// The parameters of the scope's first line of that name when its first
// parameter is not empty.
std::string ParamsOf(const ConfigFile& model, const char* name, std::int32_t scopeNo, bool fromSecond = false)
{
    const Directive* line = model.FindSubDirective(name, scopeNo);
    if (!line || line->GetParam(1).empty())
        return {};
    return fromSecond ? line->GetParamListFrom(2) : line->GetParamList();
}

std::string Line(const QWidget* control)
{
    return Trim(security::OneLine(ControlText(control)));
}

}  // namespace

DirectorySecurityPage::DirectorySecurityPage() : DirectivePage(PageFrameOptions{true, true, true, true})
{
    setObjectName("ppgDirectorySecurity");
    setWindowTitle("Directory Security");

    Frame4 = Named(new QGroupBox("Authenticated Access", this), "Frame4");
    lblAllow = Named(new QLabel("Allow from :", Frame4), "lblAllow");
    txtAllow = Named(new QLineEdit(Frame4), "txtAllow");
    CmdWizard = Named(new QPushButton("Wizard...", this), "CmdWizard");
    lblDeny = Named(new QLabel("Deny from :", Frame4), "lblDeny");
    txtDeny = Named(new QLineEdit(Frame4), "txtDeny");
    lblOrder = Named(new QLabel("Order :", Frame4), "lblOrder");
    cmbOrder = TypedCombo(Frame4, "cmbOrder", {"Allow,Deny", "Deny,Allow", "Mutual-failure"});
    lblRequire = Named(new QLabel("Require :", Frame4), "lblRequire");
    cmbRequire = TypedCombo(Frame4, "cmbRequire", {"user", "group", "valid-user", "file-owner", "file-group"});
    Label31 = Named(new QLabel("'Require' fields", Frame4), "Label31");
    txtRequireFields = Named(new QLineEdit(Frame4), "txtRequireFields");
    lblSatisfy = Named(new QLabel("Satisfy :", Frame4), "lblSatisfy");
    cmbSatisfy = TypedCombo(Frame4, "cmbSatisfy", {"any", "all"});
    Label1 = Named(new QLabel("Authentication Authoritative :", Frame4), "Label1");
    cmbAuthenticationAuthoritative = TypedCombo(Frame4, "cmbAuthenticationAuthoritative", {"on", "off"});
    lblAuthenticationUserFile = Named(new QLabel("Authentication User File :", Frame4), "lblAuthenticationUserFile");
    txtAuthenticationUserFile = Named(new QLineEdit(Frame4), "txtAuthenticationUserFile");
    cmdBrowseAuthUserFile = Named(new QPushButton("Browse...", Frame4), "cmdBrowseAuthUserFile");
    lblAuthenticationGroupFile =
        Named(new QLabel("Authentication Group File :", Frame4), "lblAuthenticationGroupFile");
    txtAuthenticationGroupFile = Named(new QLineEdit(Frame4), "txtAuthenticationGroupFile");
    cmdBrowseAuthGroupFile = Named(new QPushButton("Browse...", Frame4), "cmdBrowseAuthGroupFile");
    Frame6 = Named(new QGroupBox("Allow Override", this), "Frame6");
    lblAllowOverride = Named(new QLabel("Allow Overrides :", Frame6), "lblAllowOverride");
    lstAllowOverride = Named(new QListWidget(Frame6), "lstAllowOverride");
    lstAllowOverride->setSelectionMode(QAbstractItemView::MultiSelection);
    lblOptions = Named(new QLabel("Options:", Frame6), "lblOptions");
    cmdEditOptions = Named(new QPushButton("Edit...", Frame6), "cmdEditOptions");
    lblSetHandler = Named(new QLabel("Set Handler :", Frame6), "lblSetHandler");
    cmbSetHandler = TypedCombo(Frame6, "cmbSetHandler", {});

    auto* access = new QGridLayout(Frame4);
    int row = 0;
    for (auto [label, field, button] : std::initializer_list<std::tuple<QWidget*, QWidget*, QWidget*>>{
             {lblAllow, txtAllow, nullptr},
             {lblDeny, txtDeny, nullptr},
             {lblOrder, cmbOrder, nullptr},
             {lblRequire, cmbRequire, nullptr},
             {Label31, txtRequireFields, nullptr},
             {lblSatisfy, cmbSatisfy, nullptr},
             {Label1, cmbAuthenticationAuthoritative, nullptr},
             {lblAuthenticationUserFile, txtAuthenticationUserFile, cmdBrowseAuthUserFile},
             {lblAuthenticationGroupFile, txtAuthenticationGroupFile, cmdBrowseAuthGroupFile}}) {
        access->addWidget(label, row, 0);
        access->addWidget(field, row, 1);
        if (button)
            access->addWidget(button, row, 2);
        ++row;
    }
    // The wizard stands beside the Allow box; the frame's rows keep their
    // labels whole within the sheet's width.
    access->addWidget(CmdWizard, 0, 2);
    access->setColumnStretch(1, 1);
    auto* overrides = new QGridLayout(Frame6);
    overrides->addWidget(lblAllowOverride, 0, 0, Qt::AlignTop);
    overrides->addWidget(lstAllowOverride, 0, 1, 3, 1);
    overrides->addWidget(lblOptions, 0, 2);
    overrides->addWidget(cmdEditOptions, 0, 3);
    overrides->addWidget(lblSetHandler, 1, 2);
    overrides->addWidget(cmbSetHandler, 1, 3);
    overrides->setRowStretch(2, 1);
    overrides->setColumnStretch(1, 1);
    overrides->setColumnStretch(3, 1);
    lstAllowOverride->setMaximumHeight(110);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Frame4, 0, 0);
    layout->addWidget(Frame6, 1, 0);
    layout->setRowStretch(2, 1);

    setTabOrder(txtAllow, CmdWizard);
    setTabOrder(CmdWizard, txtDeny);
    QWidget* previous = txtDeny;
    for (QWidget* next : {static_cast<QWidget*>(cmbOrder), static_cast<QWidget*>(cmbRequire),
                          static_cast<QWidget*>(txtRequireFields), static_cast<QWidget*>(cmbSatisfy),
                          static_cast<QWidget*>(cmbAuthenticationAuthoritative),
                          static_cast<QWidget*>(txtAuthenticationUserFile),
                          static_cast<QWidget*>(cmdBrowseAuthUserFile),
                          static_cast<QWidget*>(txtAuthenticationGroupFile),
                          static_cast<QWidget*>(cmdBrowseAuthGroupFile), static_cast<QWidget*>(lstAllowOverride),
                          static_cast<QWidget*>(cmdEditOptions), static_cast<QWidget*>(cmbSetHandler)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    struct Declared {
        QWidget* control;
        const char* tag;
        std::uint32_t helpId;
    };
    for (const Declared& declared : std::initializer_list<Declared>{
             {lblAllow, "Allow", 0},
             {txtAllow, "Allow", 101},
             {CmdWizard, "Option", 219},
             {lblDeny, "Deny", 0},
             {txtDeny, "Deny", 102},
             {lblOrder, "Order", 0},
             {cmbOrder, "Order", 103},
             {lblRequire, "Require", 0},
             {cmbRequire, "Require", 217},
             {txtRequireFields, "Require", 217},
             {lblSatisfy, "Satisfy", 0},
             {cmbSatisfy, "Satisfy", 218},
             {Label1, "AuthAuthoritative", 0},
             {cmbAuthenticationAuthoritative, "AuthAuthoritative", 118},
             {lblAuthenticationUserFile, "AuthUserFile", 0},
             {txtAuthenticationUserFile, "AuthUserFile", 120},
             {cmdBrowseAuthUserFile, "AuthUserFile", 0},
             {lblAuthenticationGroupFile, "AuthGroupFile", 0},
             {txtAuthenticationGroupFile, "AuthGroupFile", 119},
             {cmdBrowseAuthGroupFile, "AuthGroupFile", 0},
             {lblAllowOverride, "AllowOverride", 0},
             {lstAllowOverride, "AllowOverride", 220},
             {lblOptions, "Option", 0},
             {cmdEditOptions, "Option", 219},
             {lblSetHandler, "SetHandler", 0},
             {cmbSetHandler, "SetHandler", 217}})
        DeclareControl(declared.control, declared.tag, declared.helpId);

    for (QWidget* control : {static_cast<QWidget*>(txtAllow), static_cast<QWidget*>(txtDeny),
                             static_cast<QWidget*>(txtRequireFields), static_cast<QWidget*>(txtAuthenticationUserFile),
                             static_cast<QWidget*>(txtAuthenticationGroupFile),
                             static_cast<QWidget*>(lstAllowOverride), static_cast<QWidget*>(cmdEditOptions)})
        Tooltips().Add(control, TipOn::MouseMove);
    for (QWidget* control : {static_cast<QWidget*>(cmbOrder), static_cast<QWidget*>(cmbRequire),
                             static_cast<QWidget*>(cmbSatisfy), static_cast<QWidget*>(cmbAuthenticationAuthoritative)})
        Tooltips().Add(control, TipOn::Focus);

    connect(CmdWizard, &QPushButton::clicked, this, [this] { RunWizard(); });
    connect(cmdEditOptions, &QPushButton::clicked, this, [this] {
        if (OptionsEditor().EditOptions())
            MarkEdited();
    });
    connect(cmdBrowseAuthUserFile, &QPushButton::clicked, this,
            [this] { BrowseForFile(this, txtAuthenticationUserFile); });
    connect(cmdBrowseAuthGroupFile, &QPushButton::clicked, this,
            [this] { BrowseForFile(this, txtAuthenticationGroupFile); });
}

DirectorySecurityPage::~DirectorySecurityPage() = default;

DirectoryOptionsDialog& DirectorySecurityPage::OptionsEditor()
{
    if (!m_options)
        m_options = new DirectoryOptionsDialog(Host(), this);
    return *m_options;
}

void DirectorySecurityPage::ClearControls()
{
    for (QLineEdit* box : {txtAllow, txtDeny, txtRequireFields, txtAuthenticationUserFile, txtAuthenticationGroupFile})
        SetControlText(box, "");
    for (QComboBox* combo : {cmbOrder, cmbRequire, cmbSatisfy, cmbAuthenticationAuthoritative, cmbSetHandler}) {
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    }
    lstAllowOverride->clear();
    OptionsEditor().SetOptions({});
}

void DirectorySecurityPage::LoadControls()
{
    ConfigFile& model = *Model();
    const std::int32_t scope = ScopeNo();
    ClearControls();

    std::vector<std::string> handlers = security::BuiltInHandlers();
    for (const std::string& name : security::ServerHandlerNames(model, handlers))
        handlers.push_back(name);
    cmbSetHandler->clear();
    for (const std::string& name : handlers)
        cmbSetHandler->addItem(BytesToText(name));
    cmbSetHandler->setCurrentIndex(-1);
    cmbSetHandler->clearEditText();

    SetControlText(txtAllow, security::HostsOfScope(model, "Allow", scope));
    SetControlText(txtDeny, security::HostsOfScope(model, "Deny", scope));
    if (const Directive* order = model.FindSubDirective("Order", scope); order && order->GetParamCount() > 0)
        SetControlText(cmbOrder, order->GetParamList());
    if (const Directive* require = model.FindSubDirective("Require", scope); require && !require->GetParam(1).empty()) {
        SetControlText(cmbRequire, require->GetParam(1));
        SetControlText(txtRequireFields, require->GetParamListFrom(2));
    }
    SetControlText(cmbSatisfy, ParamsOf(model, "Satisfy", scope));
    SetControlText(cmbAuthenticationAuthoritative, ParamsOf(model, "AuthAuthoritative", scope));
    for (auto [box, name] : {std::pair{txtAuthenticationUserFile, "AuthUserFile"},
                             std::pair{txtAuthenticationGroupFile, "AuthGroupFile"}})
        if (const Directive* line = model.FindSubDirective(name, scope))
            SetControlText(box, DirectiveBindings::Shown(line->GetParamList(), Quoting::Quoted));
    OptionsEditor().SetOptions(security::OptionsOfLine(model.FindSubDirective("Options", scope)));

    const DirectiveScop* tag = Scope() ? Scope()->GetCurrentScopeDirective() : nullptr;
    const security::OverrideList overrides = security::OverrideListOf(
        tag && tag->GetType() == ScopeDirectory ? model.FindSubDirective("AllowOverride", scope) : nullptr);
    for (std::size_t i = 0; i < overrides.items.size(); ++i)
        AddListRow(lstAllowOverride, overrides.items[i])->setSelected(overrides.selected[i]);
    if (tag && tag->GetType() != ScopeDirectory) {
        lblAllowOverride->setEnabled(false);
        lstAllowOverride->setEnabled(false);
    }
    if (tag && tag->GetType() == ScopeFiles) {
        lblSetHandler->setEnabled(false);
        cmbSetHandler->setEnabled(false);
    } else if (const Directive* handler = model.FindSubDirective("SetHandler", scope);
               handler && handler->GetParamCount() > 0) {
        SetControlText(cmbSetHandler, handler->GetParamList());
    }
    cmdBrowseAuthUserFile->setEnabled(State().serverIsLocal);
    cmdBrowseAuthGroupFile->setEnabled(State().serverIsLocal);

    m_loaded = CurrentValues();
}

DirectorySecurityPage::Values DirectorySecurityPage::CurrentValues()
{
    Values values;
    values.allow = Line(txtAllow);
    values.deny = Line(txtDeny);
    values.order = Line(cmbOrder);
    values.require = Trim(Line(cmbRequire) + " " + Line(txtRequireFields));
    values.satisfy = Line(cmbSatisfy);
    values.authoritative = Line(cmbAuthenticationAuthoritative);
    values.userFile = DirectiveBindings::Saved(Line(txtAuthenticationUserFile), Quoting::Quoted);
    values.groupFile = DirectiveBindings::Saved(Line(txtAuthenticationGroupFile), Quoting::Quoted);
    security::OverrideList overrides;
    for (const ListRow& row : ListRowsOf(lstAllowOverride)) {
        overrides.items.push_back(row.text);
        overrides.selected.push_back(row.selected);
    }
    values.allowOverride = security::OverrideValue(overrides);
    values.setHandler = Line(cmbSetHandler);
    values.options = security::OptionsValue(OptionsEditor().Options());
    return values;
}

bool DirectorySecurityPage::SaveDirectivesFromGUI()
{
    if (!Model() || !IsBound())
        return false;
    ConfigFile& model = *Model();
    const std::int32_t scope = ScopeNo();
    const Values now = CurrentValues();
    m_saving = now;
    struct Saved {
        const char* directive;
        const QWidget* control;
        std::string Values::* value;
    };
    try {
        for (const Saved& saved : std::initializer_list<Saved>{
                 {"Allow", txtAllow, &Values::allow},
                 {"Deny", txtDeny, &Values::deny},
                 {"Order", cmbOrder, &Values::order},
                 {"Require", cmbRequire, &Values::require},
                 {"Satisfy", cmbSatisfy, &Values::satisfy},
                 {"AuthAuthoritative", cmbAuthenticationAuthoritative, &Values::authoritative},
                 {"AuthUserFile", txtAuthenticationUserFile, &Values::userFile},
                 {"AuthGroupFile", txtAuthenticationGroupFile, &Values::groupFile},
                 {"AllowOverride", lstAllowOverride, &Values::allowOverride},
                 {"SetHandler", cmbSetHandler, &Values::setHandler},
                 {"Options", cmdEditOptions, &Values::options}}) {
            if (!IsOwnEnabled(saved.control) || now.*saved.value == m_loaded.*saved.value)
                continue;
            const std::string& value = now.*saved.value;
            const bool hosts = saved.directive == std::string("Allow") || saved.directive == std::string("Deny");
            const std::int16_t result = hosts ? security::WriteHosts(model, saved.directive, value, scope)
                                              : model.UpdateDirective(saved.directive, value, scope);
            if (result != UpdateDone)
                return false;
        }
    } catch (const ModelError& error) {
        ShowMessage(error.Description(), "", MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    return true;
}

void DirectorySecurityPage::Applied(ApplyOutcome outcome)
{
    // What was written is the new ground for telling edits apart.
    if (outcome == ApplyOutcome::Written)
        m_loaded = m_saving;
}

void DirectorySecurityPage::RunWizard()
{
    HostAccessWizard wizard(this);
    const security::WizardStart start =
        security::StartOfWizard(ControlText(txtAllow), ControlText(txtDeny), ControlText(cmbOrder));
    wizard.Fill(start);
    ExecModal(wizard);
    if (!wizard.m_PressedOk)
        return;
    // OK on the mode and list it opened with asks for the access there is:
    // the boxes stay as they are, in whatever form they hold it.
    security::WizardStart chosen{wizard.Mode(), {}};
    for (const std::string& host : wizard.Hosts())
        for (const std::string& piece : security::SplitHosts(host))
            chosen.hosts.push_back(piece);
    if (chosen == start)
        return;
    const security::HostAccess access = security::AccessOfWizard(chosen.mode, chosen.hosts);
    SetControlText(txtAllow, access.allow);
    SetControlText(txtDeny, access.deny);
    SetControlText(cmbOrder, access.order);
    MarkEdited();
}

void RegisterDirectoryPages(PageRegistry& registry)
{
    registry.Register<DirectorySecurityPage>("ppgDirectorySecurity", "Directory Security");
}

}  // namespace corvale
