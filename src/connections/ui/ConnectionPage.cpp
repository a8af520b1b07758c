/*
 * Builds the Connection property page: a Settings group whose boxes are declared against keys of a
 * server's INI section. Selecting a server node loads them, and Apply writes the edited keys back.
 * SelectionChanged sets m_serverName and the shared state's current server before loading, and
 * ApplyChanges uses that name to pick the section. Changes made by the load itself are kept out of
 * the edit tracking: the watcher is suspended and the edits are forgotten afterwards.
 */
#include "connections/ui/ConnectionPage.h"
#include "common/IniKeys.h"

#include "common/IniValues.h"
#include "common/ServerPaths.h"
#include "connections/StoredPassword.h"
#include "connections/ui/WizardServerPage.h"
#include "frame/FormBuilding.h"
#include "frame/TextBytes.h"
#include "platform/ProgramFolder.h"
#include "console/Guard.h"
#include "console/ScopeNode.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QVBoxLayout>

namespace corvale {

namespace {

// Masks a password box with "*".
class StarMaskStyle : public QProxyStyle {
public:
    // Only the password-character hint is replaced; every other hint goes to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Options with a fixed tip title and text, carrying the control's label; nullptr when the control
// is paired with no label.
ControlOptions Tip(QLabel* label, const char* title, const char* text)
{
    return ControlOptions{.label = label, .tip = TipSource::Fixed, .tipTitle = title, .tipText = text};
}

}  // namespace

// The page has no F1 help of its own: no topic is written for it.
ConnectionPage::ConnectionPage() : DeclaredPage(true, false)
{
    // The same name the page is registered under and the prefix of its guard labels.
    setObjectName("ppgConnections");
    LeaveControlsUntagged();
    auto* outer = new QVBoxLayout(this);
    auto* settings = Make<QGroupBox>(this, "fraSettings", "Settings");
    outer->addWidget(settings);
    outer->addStretch();
    auto* form = new QFormLayout(settings);
    auto* serverLabel = Make<QLabel>(settings, "lblServer", "Server Name :");
    txtServer = Make<QLineEdit>(settings, "txtServer");
    form->addRow(serverLabel, txtServer);
    // The name comes from the selected node and cannot be typed.
    txtServer->setEnabled(false);
    auto* versionLabel = Make<QLabel>(settings, "lblVersion", "Apache Version :");
    auto* versionList = Make<QComboBox>(settings, "cmbVersion");
    form->addRow(versionLabel, versionList);
    // The versions the connection wizard offers.
    versionList->addItems(WizardServerPage::Versions());
    // No row is chosen until a load sets one, so a missing value shows blank rather than the first
    // version.
    versionList->setCurrentIndex(-1);
    auto* systemLabel = Make<QLabel>(settings, "lblOS", "Operating System :");
    auto* systemList = Make<QComboBox>(settings, "CmbOS");
    form->addRow(systemLabel, systemList);
    systemList->addItems({"Windows", "Linux / Unix"});
    systemList->setCurrentIndex(-1);
    auto* hostLabel = Make<QLabel>(settings, "lblRemoteHost", "FTP Remote Host : ");
    txtRemoteHost = Make<QLineEdit>(settings, "txtRemoteHost");
    form->addRow(hostLabel, txtRemoteHost);
    auto* userLabel = Make<QLabel>(settings, "lblUsername", "User Name :");
    txtUsername = Make<QLineEdit>(settings, "txtUsername");
    form->addRow(userLabel, txtUsername);
    auto* passwordLabel = Make<QLabel>(settings, "lblPassword", "Password :");
    txtPassword = Make<QLineEdit>(settings, "txtPassword");
    form->addRow(passwordLabel, txtPassword);
    txtPassword->setEchoMode(QLineEdit::Password);
    // Parented to the box so it is deleted with it; setStyle does not take ownership.
    auto* mask = new StarMaskStyle;
    mask->setParent(txtPassword);
    txtPassword->setStyle(mask);
    auto* folderLabel = Make<QLabel>(settings, "lblFolder", "Remote Folder Name :");
    txtFolder = Make<QLineEdit>(settings, "txtFolder");
    form->addRow(folderLabel, txtFolder);

    // Its text is set by SelectionChanged from the node, not loaded from the section.
    DeclareTagged(txtServer, "", Tip(nullptr, "Server Name", "Server to which currently connected"));
    DeclareChoice(versionList, ini::ApacheVersion.key,
                  Tip(versionLabel, "Apache Version", "Version of the Apache Server"));
    DeclareChoice(systemList, ini::OsType.key, Tip(systemLabel, "Operating System", "Operating System Type"));
    DeclareText(txtRemoteHost, ini::RemoteHost.key, Tip(hostLabel, "Remote Host", "Host Name"));
    DeclareText(txtUsername, ini::UserName.key,
                Tip(userLabel, "Username", "Username used to connect to the server"));
    ControlOptions password = Tip(passwordLabel, "Password", "Password used to connect to the server");
    // Blanks around a password are kept. Load and save go through the unscramble/scramble pair, so
    // the box holds plain text and the file holds the scrambled form.
    password.keepBlanks = true;
    password.fromStored = UnscramblePassword;
    password.toStored = ScramblePassword;
    DeclareText(txtPassword, ini::Password.key, std::move(password));
    DeclareText(txtFolder, ini::RemoteFolder.key,
                Tip(folderLabel, "Remote Folder Name", "Remote Folder to which connection is established"));
    // The four FTP boxes are enabled only for a remote server.
    for (QWidget* box : {static_cast<QWidget*>(txtRemoteHost), static_cast<QWidget*>(txtUsername),
                         static_cast<QWidget*>(txtPassword), static_cast<QWidget*>(txtFolder)})
        EnableByLocality(box, Locality::RemoteServer);
}

void ConnectionPage::SelectionChanged()
{
    const ScopeNode* node = SelectedNode();
    // Any other node changes nothing, so m_serverName stays that of the last server loaded.
    if (!node || node->TagNumber() != kServerNodeNo)
        return;
    // Held until the method returns, so the texts set below do not count as user edits.
    EditWatcher::Suspend quiet(Watcher());
    GuardCall("ppgConnections server", [&] {
        // The server name is derived from the node's key, a configuration path.
        m_serverName = ServerNameFromConfigPath(node->Key());
        State().currentServerName = m_serverName;
        SetControlText(txtServer, m_serverName);
    });
    GuardCall("ppgConnections load", [&] {
        LoadDeclared(IniSectionValues(IniPath(), m_serverName));
        // Run after the load so the enabling matches the server just loaded.
        ApplyEnableRules();
        // A local server keeps no FTP settings worth showing.
        if (State().serverIsLocal)
            for (QLineEdit* box : {txtRemoteHost, txtUsername, txtPassword, txtFolder})
                box->clear();
    });
    // The loaded values become the baseline, so Apply writes only keys changed after this.
    ForgetEdits();
}

bool ConnectionPage::ApplyChanges()
{
    // Nothing loaded (not a server node) or the built-in server: no section
    // to write.
    if (m_serverName.empty() || m_serverName == kSampleServerName)
        return true;
    // Stays false when the guarded save does not complete, and Apply then reports failure.
    bool written = false;
    GuardCall("ppgConnections apply", [&] {
        IniSectionValues section(IniPath(), m_serverName);
        written = SaveDeclared(section).IsDone();
        // Only a completed save becomes the new saved state.
        if (written)
            RememberSaved();
    });
    return written;
}

}  // namespace corvale
