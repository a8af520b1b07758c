/*
 * Builds and runs the Server Settings page for the Main Server or one virtual host. ServerName and
 * ServerAdmin are declared words that the frame loads and saves. The virtual host address list and
 * the description are filled by LoadUndeclared and written by SaveUndeclared, and only for a
 * virtual host. A written address change records a new node label, which Applied shows once the
 * Apply has been written. Buttons open the alias, environment, advanced and log dialogs, and the
 * log list only chooses which log dialog Properties opens.
 */
#include "pages/server/ServerSettingsPage.h"

#include "console/ScopeNode.h"
#include "dialogs/headers_logs/CustomLogDialog.h"
#include "dialogs/headers_logs/LogDialogs.h"
#include "dialogs/headers_logs/ServerAliasesDialog.h"
#include "dialogs/server_tuning/AdvancedServerSettingsDialog.h"
#include "dialogs/server_tuning/EnvironmentVariablesDialog.h"
#include "frame/ControlTags.h"
#include "frame/FormBuilding.h"
#include "frame/ListenOffer.h"
#include "frame/TextBytes.h"
#include "frame/ValueStore.h"
#include "model/ConfigFile.h"
#include "model/DirectiveScope.h"
#include "model/VirtualHostIdentity.h"
#include "pages/server/HelpIds.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"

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

constexpr const char* kEmptyAddressMessage = "A virtual host needs at least one address";
constexpr const char* kMultiLineDescriptionMessage =
    "The description must be a single line, without control characters";
constexpr const char* kMultiLineAddressMessage = "The address list must be a single line, without control characters";

// The opening tag of the scope when it is a virtual host, to read (a line
// handed out for editing takes a text of its own, which an OK with nothing
// edited would then write).
const DirectiveScope* VirtualHostTag(const Directive* scope)
{
    // A null scope or a scope of any other type gives null, which the load shows as an empty
    // address list and the save treats as nothing to write.
    const DirectiveScope* tag = scope ? scope->ScopeTag() : nullptr;
    return tag && tag->GetType() == ScopeVirtualHost ? tag : nullptr;
}

}  // namespace

ServerSettingsPage::ServerSettingsPage()
{
    setObjectName("ppgServerSettings");
    DeclareFormHelp(help::kServerSettings);
    BuildControls();
}

void ServerSettingsPage::BuildControls()
{
    auto* general = Make<QGroupBox>(this, "fraGeneral", "General");
    auto* lblServerName = Make<QLabel>(general, "lblServerName", "ServerName :");
    txtServerName = Make<QLineEdit>(general, "txtServerName");
    auto* lblServerAdmin = Make<QLabel>(general, "lblServerAdmin", "ServerAdmin :");
    txtServerAdmin = Make<QLineEdit>(general, "txtServerAdmin");
    lblVHost = Make<QLabel>(general, "lblVHost", "Virtual Host :");
    txtVirtualHost = Make<QLineEdit>(general, "txtVirtualHost");
    lblDesc = Make<QLabel>(general, "lblDesc", "Description :");
    txtDescription = Make<QLineEdit>(general, "txtDescription");
    auto* lblServerAlias = Make<QLabel>(general, "lblServerAlias", "Server Aliases :");
    cmdEditSrvrAlias = Make<QPushButton>(general, "cmdEditSrvrAlias", "&Edit...");

    auto* generalGrid = new QGridLayout(general);
    generalGrid->addWidget(lblServerName, 0, 0);
    generalGrid->addWidget(txtServerName, 0, 1, 1, 2);
    generalGrid->addWidget(lblServerAdmin, 1, 0);
    generalGrid->addWidget(txtServerAdmin, 1, 1, 1, 2);
    generalGrid->addWidget(lblVHost, 2, 0);
    generalGrid->addWidget(txtVirtualHost, 2, 1, 1, 2);
    generalGrid->addWidget(lblDesc, 3, 0);
    generalGrid->addWidget(txtDescription, 3, 1, 1, 2);
    generalGrid->addWidget(lblServerAlias, 4, 0);
    generalGrid->addWidget(cmdEditSrvrAlias, 4, 2);
    generalGrid->setColumnStretch(1, 1);

    auto* environment = Make<QGroupBox>(this, "fraEnvironment", "Environment Variables");
    auto* lblEnVariables = Make<QLabel>(environment, "lblEnVariables",
                                        "Modify the environment which is passed to CGI scripts and SSI pages  :");
    lblEnVariables->setWordWrap(true);
    cmdEditEnvVar = Make<QPushButton>(environment, "cmdEditEnvVar", "E&dit...");
    auto* environmentRow = new QHBoxLayout(environment);
    environmentRow->addWidget(lblEnVariables, 1);
    environmentRow->addWidget(cmdEditEnvVar, 0, Qt::AlignRight);

    auto* logging = Make<QGroupBox>(this, "fraLogging", "Logging");
    auto* label13 = Make<QLabel>(logging, "Label13", "Logs :");
    cmbLogs = Make<QComboBox>(logging, "cmbLogs");
    cmbLogs->addItems({"Transfer Log", "Error Log", "Cookie Log", "Custom Log"});
    cmdLogProperties = Make<QPushButton>(logging, "cmdLogProperties", "Properties...");
    auto* loggingRow = new QHBoxLayout(logging);
    loggingRow->addWidget(label13);
    loggingRow->addWidget(cmbLogs, 1);
    loggingRow->addWidget(cmdLogProperties);

    cmdAdvanced = Make<QPushButton>(this, "cmdAdvanced", "Advanced...");

    auto* column = new QVBoxLayout(this);
    column->addWidget(general);
    column->addWidget(environment);
    column->addWidget(logging);
    column->addWidget(cmdAdvanced, 0, Qt::AlignRight);
    column->addStretch(1);

    // Only these two texts are declared as directive words; each names its label and help topic.
    DeclareWord(txtServerName, "ServerName", {.label = lblServerName, .help = help::kServerSettings});
    DeclareWord(txtServerAdmin, "ServerAdmin", {.label = lblServerAdmin, .help = help::kServerAdmin});
    // The address list and the description are written by hand (SaveUndeclared).
    DeclareTagged(txtVirtualHost, "VirtualHost", {.label = lblVHost, .help = help::kVirtualHost});
    DeclareTagged(txtDescription, "",
                  {.tip = TipSource::Fixed, .tipTitle = "Description", .tipText = "Description of the Server"});

    // Each settings button is bound to the dialog type it opens, and only the alias button is tied
    // to a directive name.
    DeclareSettingsButton<ServerAliasesDialog>(cmdEditSrvrAlias, "ServerAlias", {.label = lblServerAlias, .help = help::kServerAlias});
    DeclareSettingsButton<EnvironmentVariablesDialog>(cmdEditEnvVar, "", {.tip = TipSource::None});
    DeclareSettingsButton<AdvancedServerSettingsDialog>(cmdAdvanced, "", {.tip = TipSource::None});
    // The log button is a plain button because the dialog it opens depends on the log list.
    DeclareButton(cmdLogProperties, "", [this] { OpenLogDialog(); }, {.tip = TipSource::None});
    // The log list only chooses the dialog Properties opens.
    EditWatcher::Ignore(cmbLogs);
    DeclareTabOrder({txtServerName, txtServerAdmin, txtVirtualHost, txtDescription, cmdEditSrvrAlias, cmdEditEnvVar,
                     cmbLogs, cmdLogProperties, cmdAdvanced});
}

void ServerSettingsPage::LoadUndeclared()
{
    // Every load selects "Custom Log", the fourth item.
    cmbLogs->setCurrentIndex(3);
    // Kept for SaveUndeclared, which writes nothing by hand for the Main Server.
    m_mainServer = ScopeNo() == ServerLevelNo;
    if (m_mainServer) {
        // The Main Server has no description or address list of its own, so a fixed text is shown
        // and those controls are disabled.
        txtDescription->setText("MainServer");
        for (QWidget* control : {static_cast<QWidget*>(lblDesc), static_cast<QWidget*>(txtDescription),
                                 static_cast<QWidget*>(lblVHost), static_cast<QWidget*>(txtVirtualHost),
                                 static_cast<QWidget*>(cmdEditSrvrAlias)})
            control->setEnabled(false);
        return;
    }
    const DirectiveScope* tag = VirtualHostTag(Scope());
    // The labels and alias button are enabled here, undoing the main-server branch when the page
    // shows a virtual host.
    lblDesc->setEnabled(true);
    txtDescription->setText(BytesToText(VirtualHostDescription(*Model(), ScopeNo())));
    lblVHost->setEnabled(true);
    // The address list is the tag's trimmed parameters, or empty when no virtual host tag is
    // found.
    txtVirtualHost->setText(BytesToText(tag ? Trim(tag->GetParamList()) : std::string()));
    cmdEditSrvrAlias->setEnabled(true);
}

Result ServerSettingsPage::SaveUndeclared()
{
    if (m_mainServer)
        return Result::Done();
    // The description is saved first, and its failure stops the save before the address list is
    // touched.
    if (Result saved = SaveDescription(); !saved.IsDone())
        return saved;
    return SaveAddressList();
}

Result ServerSettingsPage::SaveDescription()
{
    // A disabled or unedited description writes nothing.
    if (!IsOwnEnabled(txtDescription) || !IsEdited(txtDescription))
        return Result::Done();
    const std::string text = TrimWhiteSpace(TextToBytes(txtDescription->text()));
    // A text with a control character, such as a line break, is passed to RefuseValue with the
    // single-line message.
    if (HoldsControlCharacter(text))
        RefuseValue(kMultiLineDescriptionMessage);
    if (Model()->UpdateVhostDescription(text, ScopeNo()) != VhostDescDone)
        return Result::Failed("The description of the virtual host could not be written");
    return Result::Done();
}

Result ServerSettingsPage::SaveAddressList()
{
    const DirectiveScope* tag = VirtualHostTag(Scope());
    if (!tag || !IsOwnEnabled(txtVirtualHost) || !IsEdited(txtVirtualHost))
        return Result::Done();
    const std::string now = Trim(tag->GetParamList());
    // Each address one word as typed; an address the tag holds keeps its bytes.
    const std::string typed = WordsParameter(TextToBytes(txtVirtualHost->text()), now);
    // Compared without case, so a change of letter case alone, such as "Host:80" to "host:80",
    // writes nothing, renames nothing and offers no Listen line.
    if (EqualsNoCase(now, typed))
        return Result::Done();
    // An opening tag without an address, or split over two lines, would stop
    // the server from reading the file.
    if (typed.empty())
        RefuseValue(kEmptyAddressMessage);
    if (HoldsControlCharacter(typed))
        RefuseValue(kMultiLineAddressMessage);
    // A refused write fails the save before a rename is recorded.
    if (Model()->UpdateScopeDirectiveParameterList(typed, ScopeNo()) != ScopeParamsDone)
        return Result::Failed("The addresses of the virtual host could not be written");
    // The node's new label is taken from the model after the write, so it matches what the tree
    // builds from the new addresses.
    m_pendingNodeText = BytesToText(VirtualHostNodeText(*Model(), ScopeNo()));
    m_renamePending = true;
    // Asked during the Apply, before anything is written: a Listen line the
    // model does not take fails the Apply as any other step does.
    return OfferListenForAddresses(*Model(), typed);
}

void ServerSettingsPage::Applied(ApplyOutcome outcome)
{
    if (!m_renamePending)
        return;
    // The flag is cleared whatever the outcome, so a later Apply never renames with a stale label.
    m_renamePending = false;
    // Only an Apply that was written renames the node; a failed or abandoned one leaves the old
    // label.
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
    // Without a bound page and a scope, there is nothing to open a log dialog on.
    if (!IsBound() || !Scope())
        return;
    try {
        // Trimmed and upper-cased before comparing, so the four fixed items map to their dialogs;
        // any other text opens nothing.
        const std::string chosen = ToUpper(TrimWhiteSpace(TextToBytes(cmbLogs->currentText())));
        if (chosen == "TRANSFER LOG")
            OpenSettingsDialog<TransferLogDialog>();
        else if (chosen == "ERROR LOG")
            OpenSettingsDialog<ErrorLogDialog>();
        else if (chosen == "CUSTOM LOG")
            OpenSettingsDialog<CustomLogDialog>();
        else if (chosen == "COOKIE LOG")
            OpenSettingsDialog<CookieLogDialog>();
    } catch (const ModelError& error) {
        // A model error is reported with its own number and description, and any other standard
        // exception with number 0, under the same source names.
        ShowErrorBox(error.Number(), error.Description(), "cmdLogProperties_Click", UnitKind::PropertyPage,
                     "ppgServerSettings");
    } catch (const std::exception& error) {
        ShowErrorBox(0, error.what(), "cmdLogProperties_Click", UnitKind::PropertyPage, "ppgServerSettings");
    }
}

}  // namespace corvale
