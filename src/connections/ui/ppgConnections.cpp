/*
 * Property page that shows and edits the stored settings of the server selected in the scope tree.
 * The constructor builds a form in a group box, names each control and attaches fixed tooltips.
 * Initialize hooks the tooltips, sets the help path and starts the edit watcher, whose callback
 * marks the page changed. SelectionChanged acts only on server nodes. It derives the server name
 * from the node key and loads the version and system from the ini file. For a remote server it
 * also loads the FTP fields, unscrambling the password. For any other server it disables and
 * empties those boxes, all with the watcher suspended. ApplyChanges writes chosen and enabled
 * values back to the server's section, each step under its own GuardCall label. Terminate releases
 * the tooltips.
 */
#include "connections/ui/ppgConnections.h"

#include "common/FileHelpers.h"
#include "common/IniValues.h"
#include "frame/ControlTags.h"
#include "frame/DirectiveTooltips.h"
#include "frame/EditWatcher.h"
#include "frame/FrameServices.h"
#include "frame/SelectionState.h"
#include "frame/TextBytes.h"
#include "connections/Servers.h"
#include "connections/StoredPassword.h"
#include "connections/ui/frmConnect.h"
#include "platform/TextUtil.h"
#include "console/Guard.h"
#include "console/PageRegistry.h"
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

// Only nodes whose TagNumber equals this value are treated as servers by SelectionChanged.
constexpr int kServerNodeTag = -2;

// Masks a password box with "*".
class StarMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Only the password-character hint is answered, with '*'. Every other hint falls through
        // to the wrapped style.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

ppgConnections::ppgConnections()
    : m_tooltips(new DirectiveTooltips(this)), m_watcher(new EditWatcher(this, [this](QWidget*) { SetChanged(true); }))
{
    auto* outer = new QVBoxLayout(this);
    fraSettings = new QGroupBox("Settings", this);
    outer->addWidget(fraSettings);
    outer->addStretch();
    auto* form = new QFormLayout(fraSettings);

    auto row = [&](QLabel*& label, const char* caption, QWidget* field) {
        label = new QLabel(caption, fraSettings);
        form->addRow(label, field);
    };
    txtServer = new QLineEdit(fraSettings);
    // The server name is shown only; it comes from the selected node and is never written back.
    txtServer->setEnabled(false);
    row(lblServer, "Server Name :", txtServer);
    cmbVersion = new QComboBox(fraSettings);
    // The versions the connection wizard offers.
    cmbVersion->addItems(frmConnect::Versions());
    // Nothing is chosen until a server is loaded.
    cmbVersion->setCurrentIndex(-1);
    row(lblVersion, "Apache Version :", cmbVersion);
    CmbOS = new QComboBox(fraSettings);
    CmbOS->addItems({"Windows", "Linux / Unix"});
    CmbOS->setCurrentIndex(-1);
    row(lblOS, "Operating System :", CmbOS);
    txtRemoteHost = new QLineEdit(fraSettings);
    row(lblRemoteHost, "FTP Remote Host : ", txtRemoteHost);
    txtUsername = new QLineEdit(fraSettings);
    row(lblUsername, "User Name :", txtUsername);
    txtPassword = new QLineEdit(fraSettings);
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* mask = new StarMaskStyle;
    // QWidget::setStyle does not take ownership, so the style is parented to the box and is
    // destroyed with it.
    mask->setParent(txtPassword);
    txtPassword->setStyle(mask);
    row(lblPassword, "Password :", txtPassword);
    txtFolder = new QLineEdit(fraSettings);
    row(lblFolder, "Remote Folder Name :", txtFolder);

    for (auto [name, widget] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"txtServer", txtServer}, {"cmbVersion", cmbVersion}, {"CmbOS", CmbOS},
             {"txtRemoteHost", txtRemoteHost}, {"txtUsername", txtUsername}, {"txtPassword", txtPassword},
             {"txtFolder", txtFolder}})
        widget->setObjectName(name);

    m_tooltips->AddFixed(txtServer, TipOn::MouseMove, "Server Name", "Server to which currently connected");
    m_tooltips->AddFixed(cmbVersion, TipOn::Focus, "Apache Version", "Version of the Apache Server");
    m_tooltips->AddFixed(CmbOS, TipOn::Focus, "Operating System", "Operating System Type");
    m_tooltips->AddFixed(txtRemoteHost, TipOn::MouseMove, "Remote Host", "Host Name");
    m_tooltips->AddFixed(txtUsername, TipOn::MouseMove, "Username", "Username used to connect to the server");
    m_tooltips->AddFixed(txtPassword, TipOn::MouseMove, "Password", "Password used to connect to the server");
    m_tooltips->AddFixed(txtFolder, TipOn::MouseMove, "Remote Folder Name",
                         "Remote Folder to which connection is established");
}

ppgConnections::~ppgConnections() = default;

SelectionState* ppgConnections::State()
{
    auto* context = ContextAs<SheetContext>();
    // Returns nullptr when the page's context is not a SheetContext; every caller checks for this.
    return context ? &context->selection : nullptr;
}

void ppgConnections::Initialize()
{
    GuardCall("ppgConnections tooltips", [this] { m_tooltips->WatchSurface(this); });
    if (SelectionState* state = State())
        state->helpFilePath = ProgramHelpFile();
    // Watching starts here, after construction, so the setup of the controls does not mark the
    // page changed.
    m_watcher->Watch(this);
}

void ppgConnections::EnableRemoteBoxes(bool enabled)
{
    for (QWidget* widget : {static_cast<QWidget*>(lblRemoteHost), static_cast<QWidget*>(txtRemoteHost),
                            static_cast<QWidget*>(lblUsername), static_cast<QWidget*>(txtUsername),
                            static_cast<QWidget*>(lblPassword), static_cast<QWidget*>(txtPassword),
                            static_cast<QWidget*>(lblFolder), static_cast<QWidget*>(txtFolder)})
        widget->setEnabled(enabled);
}

void ppgConnections::SelectionChanged()
{
    const ScopeNode* node = SelectedNode();
    // Any other selection returns at once, leaving the loaded values and m_sServerName as they
    // were.
    if (!node || node->TagNumber() != kServerNodeTag)
        return;
    // The suspension lasts to the end of the method, so the loads below do not mark the page
    // changed.
    EditWatcher::Suspend quiet(*m_watcher);
    GuardCall("ppgConnections server", [&] {
        m_sServerName = ServerNameFromConfigPath(node->Key());
        if (SelectionState* state = State())
            state->currentServerName = m_sServerName;
        SetControlText(txtServer, m_sServerName);
    });
    Servers servers;
    GuardCall("ppgConnections version", [&] {
        SetControlText(cmbVersion, servers.GetDataFromInI(m_sServerName, "APACHE_VERSION"));
    });
    GuardCall("ppgConnections system", [&] {
        SetControlText(CmbOS, servers.GetDataFromInI(m_sServerName, "OS_TYPE"));
    });
    bool remote = false;
    // remote stays false if the guarded call does not set it, so the server is then handled as
    // local.
    GuardCall("ppgConnections remote", [&] { remote = servers.IsRemoteServer(m_sServerName); });
    if (remote) {
        GuardCall("ppgConnections remote boxes", [&] {
            SetControlText(txtRemoteHost, servers.GetDataFromInI(m_sServerName, "REMOTE_HOST"));
            SetControlText(txtUsername, servers.GetDataFromInI(m_sServerName, "USERNAME"));
            SetControlText(txtPassword, UnscramblePassword(servers.GetDataFromInI(m_sServerName, "PASSWORD")));
            SetControlText(txtFolder, servers.GetDataFromInI(m_sServerName, "REMOTE_FOLDER"));
        });
    } else {
        // Disabled boxes are skipped by ApplyChanges, so a local server never gets remote keys
        // written.
        EnableRemoteBoxes(false);
        for (QLineEdit* box : {txtRemoteHost, txtUsername, txtPassword, txtFolder})
            box->clear();
    }
}

void ppgConnections::ApplyChanges()
{
    // Nothing loaded (not a server node) or the built-in server: no section
    // to write.
    if (m_sServerName.empty() || m_sServerName == kSampleServerName)
        return;
    Servers servers;
    const std::string& section = m_sServerName;
    auto write = [&](const char* key, const std::string& value) {
        GuardCall("ppgConnections apply", [&] { servers.WriteDataToInI(section, key, value); });
    };
    // A list left without a choice (a stored value it does not offer) keeps
    // the stored value.
    if (cmbVersion->currentIndex() >= 0)
        write("APACHE_VERSION", Trim(ControlText(cmbVersion)));
    if (CmbOS->currentIndex() >= 0)
        write("OS_TYPE", Trim(ControlText(CmbOS)));
    // Each remote value is written only when its own box is enabled.
    if (IsOwnEnabled(txtUsername))
        write("USERNAME", Trim(ControlText(txtUsername)));
    // The password is scrambled without trimming, so a password with leading or trailing spaces is
    // stored as typed; the other values are trimmed.
    if (IsOwnEnabled(txtPassword))
        write("PASSWORD", ScramblePassword(ControlText(txtPassword)));
    if (IsOwnEnabled(txtRemoteHost))
        write("REMOTE_HOST", Trim(ControlText(txtRemoteHost)));
    if (IsOwnEnabled(txtFolder))
        write("REMOTE_FOLDER", Trim(ControlText(txtFolder)));
}

void ppgConnections::Terminate()
{
    m_tooltips->ReleaseAll();
}

void RegisterConnectionPages(PageRegistry& registry)
{
    // Makes the page type available in the registry under the name "ppgConnections".
    registry.Register<ppgConnections>("ppgConnections", "Connection");
}

}  // namespace corvale
