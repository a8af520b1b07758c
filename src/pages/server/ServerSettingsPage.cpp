#include "pages/server/ServerSettingsPage.h"

#include "frame/ControlTags.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "model/DirectiveScope.h"
#include "pages/server/ServerDialogs.h"
#include "pages/server/VirtualHostIdentity.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"
#include "console/PageRegistry.h"
#include "console/ScopeNode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvale {

namespace {

constexpr const char* kEmptyAddressMessage = "A virtual host needs at least one address.";
constexpr const char* kMultiLineDescriptionMessage = "The description must be a single line.";
constexpr const char* kMultiLineAddressMessage = "The address list must be a single line.";

QLabel* Caption(const char* name, const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* TextBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QPushButton* Button(const char* name, const char* text, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    return button;
}

// The opening tag of the scope when it is a virtual host.
DirectiveScope* VirtualHostTag(const Directive* scope)
{
    if (!scope || scope->GetType() != DirTypeSection)
        return nullptr;
    DirectiveScope* tag = scope->GetCurrentScopeDirective();
    return tag && tag->GetType() == ScopeVirtualHost ? tag : nullptr;
}

}  // namespace

ServerSettingsPage::ServerSettingsPage()
{
    setObjectName("ppgServerSettings");
    BuildControls();
}

void ServerSettingsPage::BuildControls()
{
    auto* general = new QGroupBox("General", this);
    general->setObjectName("fraGeneral");
    auto* lblServerName = Caption("lblServerName", "ServerName :", general);
    m_serverName = TextBox("txtServerName", general);
    auto* lblServerAdmin = Caption("lblServerAdmin", "ServerAdmin :", general);
    m_serverAdmin = TextBox("txtServerAdmin", general);
    m_virtualHostLabel = Caption("lblVHost", "Virtual Host :", general);
    m_virtualHost = TextBox("txtVirtualHost", general);
    m_descriptionLabel = Caption("lblDesc", "Description :", general);
    m_description = TextBox("txtDescription", general);
    auto* lblServerAlias = Caption("lblServerAlias", "Server Aliases :", general);
    m_aliases = Button("cmdEditSrvrAlias", "Edit...", general);

    auto* generalGrid = new QGridLayout(general);
    generalGrid->addWidget(lblServerName, 0, 0);
    generalGrid->addWidget(m_serverName, 0, 1, 1, 2);
    generalGrid->addWidget(lblServerAdmin, 1, 0);
    generalGrid->addWidget(m_serverAdmin, 1, 1, 1, 2);
    generalGrid->addWidget(m_virtualHostLabel, 2, 0);
    generalGrid->addWidget(m_virtualHost, 2, 1, 1, 2);
    generalGrid->addWidget(m_descriptionLabel, 3, 0);
    generalGrid->addWidget(m_description, 3, 1, 1, 2);
    generalGrid->addWidget(lblServerAlias, 4, 0);
    generalGrid->addWidget(m_aliases, 4, 2);
    generalGrid->setColumnStretch(1, 1);

    auto* environment = new QGroupBox("Environment Variables", this);
    environment->setObjectName("fraEnvironment");
    auto* lblEnVariables = Caption(
        "lblEnVariables", "Modify the environment which is passed to CGI scripts and SSI pages  :", environment);
    lblEnVariables->setWordWrap(true);
    m_environment = Button("cmdEditEnvVar", "Edit...", environment);
    auto* environmentRow = new QHBoxLayout(environment);
    environmentRow->addWidget(lblEnVariables, 1);
    environmentRow->addWidget(m_environment, 0, Qt::AlignRight);

    auto* logging = new QGroupBox("Logging", this);
    logging->setObjectName("fraLogging");
    auto* label13 = Caption("Label13", "Logs :", logging);
    m_logs = new QComboBox(logging);
    m_logs->setObjectName("cmbLogs");
    m_logs->addItems({"Transfer Log", "Error Log", "Cookie Log", "Custom Log"});
    m_logProperties = Button("cmdLogProperties", "Properties...", logging);
    auto* loggingRow = new QHBoxLayout(logging);
    loggingRow->addWidget(label13);
    loggingRow->addWidget(m_logs, 1);
    loggingRow->addWidget(m_logProperties);

    m_advanced = Button("cmdAdvanced", "Advanced...", this);

    auto* column = new QVBoxLayout(this);
    column->addWidget(general);
    column->addWidget(environment);
    column->addWidget(logging);
    column->addWidget(m_advanced, 0, Qt::AlignRight);
    column->addStretch(1);

    DeclareText(m_serverName, "ServerName", {.label = lblServerName, .help = 208});
    DeclareText(m_serverAdmin, "ServerAdmin", {.label = lblServerAdmin, .help = 211});
    // The address list and the description are written by hand (SaveUndeclared).
    DeclareTagged(m_virtualHost, "VirtualHost", {.label = m_virtualHostLabel, .help = 256});
    DeclareTagged(m_description, "",
                  {.tip = TipSource::Fixed, .tipTitle = "Description", .tipText = "Description of the Server"});

    auto open = [this](ServerDialog dialog) {
        return [this, dialog] {
            if (IsBound() && Scope())
                OpenServerDialog(dialog, Host(), Model(), ScopeNo());
        };
    };
    DeclareButton(m_aliases, "ServerAlias", open(ServerDialog::ServerAliases), {.label = lblServerAlias, .help = 210});
    DeclareButton(m_environment, "", open(ServerDialog::EnvironmentVariables), {.tip = TipSource::None});
    DeclareButton(m_advanced, "", open(ServerDialog::OtherSettings), {.tip = TipSource::None});
    DeclareButton(m_logProperties, "", [this] { OpenLogDialog(); }, {.tip = TipSource::None});

    setTabOrder(m_serverName, m_serverAdmin);
    setTabOrder(m_serverAdmin, m_virtualHost);
    setTabOrder(m_virtualHost, m_description);
    setTabOrder(m_description, m_aliases);
    setTabOrder(m_aliases, m_environment);
    setTabOrder(m_environment, m_logs);
    setTabOrder(m_logs, m_logProperties);
    setTabOrder(m_logProperties, m_advanced);
}

void ServerSettingsPage::LoadUndeclared()
{
    m_logs->setCurrentIndex(3);
    m_mainServer = ScopeNo() == ServerLevelNo;
    if (m_mainServer) {
        m_description->setText("MainServer");
        for (QWidget* control : {static_cast<QWidget*>(m_descriptionLabel), static_cast<QWidget*>(m_description),
                                 static_cast<QWidget*>(m_virtualHostLabel), static_cast<QWidget*>(m_virtualHost),
                                 static_cast<QWidget*>(m_aliases)})
            control->setEnabled(false);
        return;
    }
    const DirectiveScope* tag = VirtualHostTag(Scope());
    m_descriptionLabel->setEnabled(true);
    m_description->setText(BytesToText(VirtualHostDescription(*Model(), ScopeNo())));
    m_virtualHostLabel->setEnabled(true);
    m_virtualHost->setText(BytesToText(tag ? Trim(tag->GetParamList()) : std::string()));
    m_aliases->setEnabled(true);
}

bool ServerSettingsPage::SaveUndeclared()
{
    if (m_mainServer)
        return true;
    SaveDescription();
    SaveAddressList();
    return true;
}

void ServerSettingsPage::SaveDescription()
{
    if (!IsOwnEnabled(m_description) || !IsEdited(m_description))
        return;
    const std::string text = TextToBytes(m_description->text());
    if (HoldsLineBreak(text)) {
        ShowMessage(kMultiLineDescriptionMessage, "Corvale", MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    Model()->UpdateVhostDescription(text, ScopeNo());
}

void ServerSettingsPage::SaveAddressList()
{
    DirectiveScope* tag = VirtualHostTag(Scope());
    if (!tag || !IsOwnEnabled(m_virtualHost) || !IsEdited(m_virtualHost))
        return;
    const std::string now = Trim(tag->GetParamList());
    const std::string typed = Trim(TextToBytes(m_virtualHost->text()));
    if (EqualsNoCase(now, typed))
        return;
    // An opening tag without an address, or split over two lines, would stop
    // the server from reading the file.
    if (typed.empty()) {
        ShowMessage(kEmptyAddressMessage, "Corvale", MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    if (HoldsLineBreak(typed)) {
        ShowMessage(kMultiLineAddressMessage, "Corvale", MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    if (Model()->UpdateScopeDirectiveParameterList(typed, ScopeNo()) != ScopeParamsDone)
        return;
    m_pendingNodeText = BytesToText(VirtualHostNodeText(*Model(), ScopeNo()));
    m_renamePending = true;
    OfferListenForAddresses(*Model(), typed);
}

void ServerSettingsPage::Applied(ApplyOutcome outcome)
{
    if (!m_renamePending)
        return;
    m_renamePending = false;
    if (outcome != ApplyOutcome::Written)
        return;
    // The tree and the result pane show the one label the node is built with.
    if (ScopeNode* node = SelectedNode()) {
        node->SetDisplayName(m_pendingNodeText);
        node->SetColumnText(0, m_pendingNodeText);
    }
}

void ServerSettingsPage::OpenLogDialog()
{
    if (!IsBound() || !Scope())
        return;
    try {
        const std::string chosen = ToUpper(Trim(TextToBytes(m_logs->currentText())));
        if (chosen == "TRANSFER LOG")
            OpenServerDialog(ServerDialog::TransferLog, Host(), Model(), ScopeNo());
        else if (chosen == "ERROR LOG")
            OpenServerDialog(ServerDialog::ErrorLog, Host(), Model(), ScopeNo());
        else if (chosen == "CUSTOM LOG")
            OpenServerDialog(ServerDialog::CustomLog, Host(), Model(), ScopeNo());
        else if (chosen == "COOKIE LOG")
            OpenServerDialog(ServerDialog::CookieLog, Host(), Model(), ScopeNo());
    } catch (const ModelError& error) {
        ShowErrorBox(error.Number(), error.Description(), "cmdLogProperties_Click", UnitKind::PropertyPage,
                     "ppgServerSettings");
    } catch (const std::exception& error) {
        ShowErrorBox(0, error.what(), "cmdLogProperties_Click", UnitKind::PropertyPage, "ppgServerSettings");
    }
}

void RegisterServerSettingsPage(PageRegistry& registry)
{
    registry.Register<ServerSettingsPage>("ppgServerSettings", "Server Settings");
}

}  // namespace corvale
