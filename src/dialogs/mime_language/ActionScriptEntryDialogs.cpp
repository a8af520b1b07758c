/*
 * Two entry dialogs for one row of a list: one for an action type and its script, one for a
 * request method and its script. ActionEntryDialog fills its handler and MIME combos from the
 * first parameters of the scope's AddHandler and AddType lines, keeping each item's raw bytes as
 * item data. The opener calls SetRow before the dialog is shown, and on the first activation
 * PreselectType chooses the radio and the item to show. On OK, FieldsAccepted checks the type and
 * the script, after which ActionType and Script give the values. ScriptEntryDialog does the same
 * for a method and a script without any model.
 */
#include "dialogs/mime_language/ActionScriptEntryDialogs.h"

#include "dialogs/mime_language/HelpIds.h"
#include "frame/FormBuilding.h"
#include "frame/FrameServices.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "model/Directive.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvale {

namespace {

// The first parameters of the scope's own `key` lines, in file order, as
// often as they occur.
void FillFirstParameters(QComboBox* combo, const ConfigFile* model, const std::string& key, std::int32_t scopeNo)
{
    // The combo is cleared first; a null model leaves it empty.
    combo->clear();
    if (!model)
        return;
    for (const Directive* line : model->GetAllMatchingSubDirectives(key, scopeNo)) {
        const std::string first = line->GetParam(1);
        // Empty first parameters are skipped; repeated ones each get their own item.
        if (!first.empty())
            combo->addItem(BytesToText(first), QByteArray::fromStdString(first));
    }
    // No item is selected and the edit text is empty, so nothing shows until PreselectType
    // chooses.
    combo->setCurrentIndex(-1);
    combo->setEditText({});
}

// An item's bytes as the list holds them (not re-read from its display).
std::string ItemBytes(const QComboBox* combo, int index)
{
    return combo->itemData(index).toByteArray().toStdString();
}

int FindItem(const QComboBox* combo, const std::string& wanted)
{
    // Item bytes are trimmed and uppercased before the comparison, and callers pass `wanted` in
    // that same form, so " cgi-script" matches "CGI-SCRIPT". Returns the first match, or -1 when
    // none matches.
    for (int i = 0; i < combo->count(); ++i)
        if (ToUpper(Trim(ItemBytes(combo, i))) == wanted)
            return i;
    return -1;
}

void Choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    // The edit text is set from the item's bytes, not from its display text.
    SetControlText(combo, ItemBytes(combo, index));
}

}  // namespace

ActionEntryDialog::ActionEntryDialog(const DialogHost& host, const ConfigFile* model, std::int32_t scopeNo,
                                     QWidget* parent)
    : EntryDialog(host, parent)
{
    setObjectName("frmActions");
    setWindowTitle("Actions");

    auto* typeGroup = new QGroupBox("Action Type", this);
    optMime = Make<QRadioButton>(typeGroup, "optMime", "MIME:");
    cmbMime = EditableCombo(typeGroup, "cmbMime", {});
    cmbMime->setMinimumWidth(220);
    optHandler = Make<QRadioButton>(typeGroup, "optHandler", "Handler:");
    cmbHandler = EditableCombo(typeGroup, "cmbHandler", {});
    auto* typeLayout = new QGridLayout(typeGroup);
    typeLayout->addWidget(optMime, 0, 0);
    typeLayout->addWidget(cmbMime, 0, 1);
    typeLayout->addWidget(optHandler, 1, 0);
    typeLayout->addWidget(cmbHandler, 1, 1);
    typeLayout->setColumnStretch(1, 1);

    auto* lblScript = Make<QLabel>(this, "lblScript", "CGI Script:");
    txtScript = Make<QLineEdit>(this, "txtScript");
    lblScript->setBuddy(txtScript);
    auto* cmdBrowse = Make<QPushButton>(this, "cmdBrowse", "Browse...");
    QPushButton *cmdOk, *CmdCancel;
    QHBoxLayout* buttons = OkCancelRow(this, cmdOk, CmdCancel);

    auto* scriptRow = new QHBoxLayout;
    scriptRow->addWidget(lblScript);
    scriptRow->addWidget(txtScript, 1);
    scriptRow->addWidget(cmdBrowse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeGroup);
    layout->addLayout(scriptRow);
    layout->addLayout(buttons);

    for (QWidget* control : {static_cast<QWidget*>(optMime), static_cast<QWidget*>(cmbMime),
                             static_cast<QWidget*>(optHandler), static_cast<QWidget*>(cmbHandler),
                             static_cast<QWidget*>(txtScript)})
        DeclareTagged(control, "", {.help = help::kActionEntry, .tip = TipSource::None});

    // The two radios share the group box and so exclude each other, and toggled fires for both on
    // a switch. Only the one turning on acts: it enables its own combo and disables the other.
    connect(optHandler, &QRadioButton::toggled, this, [this](bool handler) {
        if (handler) {
            cmbHandler->setEnabled(true);
            cmbMime->setEnabled(false);
        }
    });
    connect(optMime, &QRadioButton::toggled, this, [this](bool mime) {
        if (mime) {
            cmbMime->setEnabled(true);
            cmbHandler->setEnabled(false);
        }
    });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { BrowseForFile(this, txtScript); });
    // Browse is enabled only for a local server.
    EnableByLocality(cmdBrowse, Locality::LocalServer);

    // The lists are filled here, before SetRow, which is why the choice of type waits for
    // activation.
    FillFirstParameters(cmbHandler, model, "AddHandler", scopeNo);
    FillFirstParameters(cmbMime, model, "AddType", scopeNo);
    BindButtons(cmdOk, CmdCancel);
    DeclareTabOrder({optMime, cmbMime, optHandler, cmbHandler, txtScript, cmdBrowse, cmdOk, CmdCancel});
}

void ActionEntryDialog::SetRow(const std::string& actionType, const std::string& script)
{
    // m_editing makes PreselectType look for the row's type instead of taking the first items.
    m_editing = true;
    m_actionType = actionType;
    m_script = script;
    ShowParameter(txtScript, script);
}

std::string ActionEntryDialog::Script() const
{
    // Hands ParameterOf the stored script given by SetRow along with the box.
    return ParameterOf(txtScript, m_script);
}

void ActionEntryDialog::Activated()
{
    // Runs once, on the first activation, by which time SetRow has been called for an edit.
    if (!m_preselected) {
        m_preselected = true;
        PreselectType();
    }
}

void ActionEntryDialog::PreselectType()
{
    // For a new row the first item of each list is shown and MIME is chosen; its toggled handler
    // disables the handler combo.
    if (!m_editing) {
        if (cmbMime->count() > 0)
            Choose(cmbMime, 0);
        if (cmbHandler->count() > 0)
            Choose(cmbHandler, 0);
        optMime->setChecked(true);
        return;
    }
    // The handler list is searched first: a type both lists hold is shown
    // as a handler.
    const std::string wanted = ToUpper(Trim(m_actionType));
    // `wanted` is trimmed and uppercased to match FindItem's form, so a stored "cgi-script" finds
    // the item "CGI-Script".
    if (const int at = FindItem(cmbHandler, wanted); at >= 0) {
        optHandler->setChecked(true);
        Choose(cmbHandler, at);
        return;
    }
    if (const int mimeAt = FindItem(cmbMime, wanted); mimeAt >= 0) {
        optMime->setChecked(true);
        Choose(cmbMime, mimeAt);
        return;
    }
    // A type neither list offers is the row's own: shown as stored in the
    // MIME box, the one an OK reads unless Handler is chosen, so that an OK
    // as shown keeps the row's bytes.
    const std::string stored = TrimWhiteSpace(m_actionType);
    // A blank stored type leaves both lists unchosen.
    if (stored.empty())
        return;
    optMime->setChecked(true);
    SetControlText(cmbMime, stored);
}

std::string ActionEntryDialog::ActionType(const std::string& stored) const
{
    // Reads whichever combo the checked radio stands for, passing the stored bytes on to WordOf.
    return WordOf(optHandler->isChecked() ? cmbHandler : cmbMime, stored);
}

bool ActionEntryDialog::FieldsAccepted()
{
    // White space alone is no value: the line would lack the word. A stored
    // script shown for an edit is the file's own, as the frame takes it.
    m_actionType = TrimWhiteSpace(ControlText(optHandler->isChecked() ? cmbHandler : cmbMime));
    // True while a non-empty box still shows the stored script; it is then accepted without the
    // white-space check on its text.
    const bool scriptShown = !ControlText(txtScript).empty() && ShowsStoredParameter(txtScript);
    // A type of only white space is refused whatever the script holds.
    if ((TrimWhiteSpace(ControlText(txtScript)).empty() && !scriptShown) || m_actionType.empty()) {
        ShowMessage("Please specify script and action", "Corvale", MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    return true;
}

ScriptEntryDialog::ScriptEntryDialog(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmScripts");
    setWindowTitle("Scripts");

    auto* lblMethod = Make<QLabel>(this, "lblMethod", "Method:");
    // GET and PUT are offered, and any other method can be typed.
    cmbMethod = EditableCombo(this, "cmbMethod", {"GET", "PUT"});
    lblMethod->setBuddy(cmbMethod);
    auto* lblScript = Make<QLabel>(this, "lblScript", "CGI Script:");
    txtScript = Make<QLineEdit>(this, "txtScript");
    txtScript->setMinimumWidth(240);
    lblScript->setBuddy(txtScript);
    auto* cmdBrowseFile = Make<QPushButton>(this, "cmdBrowseFile", "Browse...");
    QPushButton *cmdOk, *CmdCancel;
    QHBoxLayout* buttons = OkCancelRow(this, cmdOk, CmdCancel);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblMethod, 0, 0);
    grid->addWidget(cmbMethod, 0, 1);
    grid->addWidget(lblScript, 1, 0);
    grid->addWidget(txtScript, 1, 1);
    grid->addWidget(cmdBrowseFile, 1, 2);
    grid->addLayout(buttons, 2, 0, 1, 3);

    cmbMethod->setFocus();
    for (QWidget* field : {static_cast<QWidget*>(cmbMethod), static_cast<QWidget*>(txtScript)})
        DeclareTagged(field, "", {.help = help::kScriptEntry, .tip = TipSource::None});

    connect(cmdBrowseFile, &QPushButton::clicked, this, [this] { BrowseForFile(this, txtScript); });
    EnableByLocality(cmdBrowseFile, Locality::LocalServer);
    BindButtons(cmdOk, CmdCancel);
    DeclareTabOrder({cmbMethod, txtScript, cmdBrowseFile, cmdOk, CmdCancel});
    // OK is refused with this message while either field is empty.
    RequireFields({txtScript, cmbMethod}, "Please enter script and method");
}

void ScriptEntryDialog::SetRow(const std::string& method, const std::string& script)
{
    m_script = script;
    // The method is set as text, not matched against the list's items.
    SetControlText(cmbMethod, method);
    ShowParameter(txtScript, script);
}

std::string ScriptEntryDialog::Method(const std::string& stored) const
{
    // WordOf gets the stored method, which SetRow does not keep, so the caller passes it here.
    return WordOf(cmbMethod, stored);
}

std::string ScriptEntryDialog::Script() const
{
    return ParameterOf(txtScript, m_script);
}

}  // namespace corvale
