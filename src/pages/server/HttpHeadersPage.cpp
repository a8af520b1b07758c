/*
 * Builds the page for custom headers, content expiry and the MIME map. The constructor lays out
 * the widgets and binds ExpiresDefault, the Edit buttons and the check box that enables the expiry
 * controls. PrepareControls, which needs the sheet's host, makes the header and expiry editors. It
 * also declares ExpiresActive as a value composed from the box, the default text and the expiry
 * rows, and declares the three row lists. Each editor runs through RunEditor, which records one
 * edit only when the dialog is accepted and its rows changed. Turning expiry on or editing
 * response headers first asks for expires_module or headers_module; a refusal leaves things as
 * they were.
 */
#include "pages/server/HttpHeadersPage.h"

#include "dialogs/headers_logs/ExpiryDialogs.h"
#include "dialogs/headers_logs/HeaderDialogs.h"
#include "dialogs/headers_logs/HeaderRules.h"
#include "dialogs/headers_logs/HelpIds.h"
#include "dialogs/mime_language/MimeConfigDialog.h"
#include "dialogs/modules/ModulesDialogOpening.h"
#include "frame/ControlTags.h"
#include "frame/EditWatcher.h"
#include "frame/FormBuilding.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "model/ModulePresence.h"
#include "platform/TextUtil.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

namespace {

// ExpiresByType rows: the directive name, the converter from a file line to a list row, and the
// converter back to parameters.
const RowLines kExpiryLines{"ExpiresByType", &ExpiryRowOfLine, &ExpiryParamsOfRow, {}};

// Header and RequestHeader share the same row converters; only the directive name differs.
RowLines HeaderLines(const std::string& directive)
{
    return RowLines{directive, &HeaderRowOfLine, &HeaderParamsOfRow, {}};
}

}  // namespace

HttpHeadersPage::HttpHeadersPage()
{
    setObjectName("ppgHTTPHeaders");
    auto* layout = new QVBoxLayout(this);

    // Four Edit buttons side by side, each with a key of its own.
    auto* headers = Make<QGroupBox>(this, "fraCustomHeaders", "Custom HTTP Headers");
    auto* headerGrid = new QGridLayout(headers);
    auto* Label23 = Make<QLabel>(headers, "Label23", "Response Headers :");
    auto* cmdEditResponseHeader = Make<QPushButton>(headers, "cmdEditResponseHeader", "&Edit...");
    auto* Label24 = Make<QLabel>(headers, "Label24", "Request Headers :");
    auto* cmdEditRequestHeader = Make<QPushButton>(headers, "cmdEditRequestHeader", "E&dit...");
    headerGrid->addWidget(Label23, 0, 0);
    headerGrid->addWidget(cmdEditResponseHeader, 0, 1);
    headerGrid->addWidget(Label24, 1, 0);
    headerGrid->addWidget(cmdEditRequestHeader, 1, 1);
    headerGrid->setColumnStretch(0, 1);
    layout->addWidget(headers);

    auto* expiry = Make<QGroupBox>(this, "frameExpiresActive", "Content Expiry");
    auto* expiryGrid = new QGridLayout(expiry);
    auto* lblExpiresDefault = Make<QLabel>(expiry, "lblExpiresDefault", "Expires Default :");
    txtExpiresDefault = Make<QLineEdit>(expiry, "txtExpiresDefault");
    chkExpiresActive = Make<QCheckBox>(expiry, "chkExpiresActive", "Expires Active");
    auto* lblExpiresByType = Make<QLabel>(expiry, "lblExpiresByType", "Expires By Type :");
    auto* cmdEditExpiresByType = Make<QPushButton>(expiry, "cmdEditExpiresByType", "Ed&it...");
    // The Expires Active box spans both columns above the fields it enables.
    expiryGrid->addWidget(chkExpiresActive, 0, 0, 1, 2);
    expiryGrid->addWidget(lblExpiresDefault, 1, 0);
    expiryGrid->addWidget(txtExpiresDefault, 1, 1);
    expiryGrid->addWidget(lblExpiresByType, 2, 0);
    expiryGrid->addWidget(cmdEditExpiresByType, 2, 1, Qt::AlignRight);
    expiryGrid->setColumnStretch(1, 1);
    layout->addWidget(expiry);

    auto* mime = Make<QGroupBox>(this, "fraMimeMap", "MIME Map");
    auto* mimeGrid = new QGridLayout(mime);
    auto* Label25 = Make<QLabel>(mime, "Label25", "Configure the MIME types for all the web sites on this computer :");
    Label25->setWordWrap(true);
    auto* cmdEditMimeMap = Make<QPushButton>(mime, "cmdEditMimeMap", "Edi&t...");
    mimeGrid->addWidget(Label25, 0, 0);
    mimeGrid->addWidget(cmdEditMimeMap, 0, 1, Qt::AlignTop);
    mimeGrid->setColumnStretch(0, 1);
    layout->addWidget(mime);
    layout->addStretch();

    // The response and request buttons share one handler; the flag picks the list and whether
    // headers_module is checked.
    DeclareButton(
        cmdEditResponseHeader, "Header", [this] { EditHeaders(true); },
        {.label = Label23, .help = help::kHeadersPage});
    DeclareButton(
        cmdEditRequestHeader, "RequestHeader", [this] { EditHeaders(false); },
        {.label = Label24, .help = help::kHeadersPage});
    // One argument, shown as Apache reads it ("access plus 1 month" without
    // its quotes) and typed by the one-argument rule. Judged here as the
    // ExpiresByType entry judges its time, so that a server whose version is
    // not known is not given a code no Apache reads.
    DeclareText(txtExpiresDefault, "ExpiresDefault",
                {.label = lblExpiresDefault,
                 .help = help::kExpiry,
                 .fromStored = [](const std::string& stored) { return OneWordTyped(UnquotedParameter(stored)); },
                 .toStored = [this](const std::string& typed) {
                     // OneWordParameter turns the typed text into the single stored parameter that
                     // is checked and saved.
                     std::string written = OneWordParameter(typed);
                     // An empty box removes the line: nothing is written.
                     if (!written.empty())
                         RefuseWhatApacheRefuses("ExpiresDefault", {written});
                     // When the value is refused, RefuseWhatApacheRefuses decides what happens; an
                     // empty result is returned without that check.
                     return written;
                 }});
    DeclareButton(
        cmdEditExpiresByType, "ExpiresByType", [this] { EditExpiryTypes(); },
        {.label = lblExpiresByType, .help = help::kExpiry});
    DeclareSettingsButton<MimeConfigDialog>(cmdEditMimeMap, "",
                                            {.label = Label25, .help = help::kMimeMap, .tip = TipSource::None});
    EnableWhenChecked(txtExpiresDefault, chkExpiresActive);
    EnableWhenChecked(cmdEditExpiresByType, chkExpiresActive);
    EnableWhenChecked(lblExpiresByType, chkExpiresActive);  // a button's label is not enabled with it
    // This connects to clicked rather than toggled, so only a user's click asks for the module.
    // The setChecked(false) in ExpirySwitchClicked emits no clicked signal and so cannot re-enter
    // this handler.
    connect(chkExpiresActive, &QCheckBox::clicked, this, [this](bool checked) { ExpirySwitchClicked(checked); });
}

void HttpHeadersPage::PrepareControls()
{
    // The editors get the sheet's host, which the page has only in its sheet.
    m_headers = new HeaderListEditor(Host(), this);
    m_expiry = new ExpireByTypeEditor(Host(), this);
    // The same expiry list feeds both the composed ExpiresActive value and the ExpiresByType row
    // declaration below.
    QTreeWidget* expiryRows = m_expiry->List();
    // Expiry is on while the box is ticked and something is left to expire.
    DeclareValue({{chkExpiresActive, "ExpiresActive", {.help = help::kExpiry}}, txtExpiresDefault, expiryRows},
                 {.show =
                      [this](const ValueStore& now) {
                          // The box is ticked only when the stored value, trimmed and upper-cased,
                          // equals ON. For example, " on" ticks it, while a missing line reads as
                          // "" and leaves it clear.
                          chkExpiresActive->setChecked(ToUpper(Trim(now.Read("ExpiresActive").value_or(""))) == "ON");
                      },
                  .compose = [this, expiryRows](const ValueStore& now) {
                      // For example, with the box ticked, a blank default and no rows, the value
                      // is Off; the same with one row is On; an unticked box always gives Off.
                      const bool nothingToExpire = TrimWhiteSpace(ControlText(txtExpiresDefault)).empty() &&
                                                   expiryRows->topLevelItemCount() == 0;
                      const std::string value = nothingToExpire || !chkExpiresActive->isChecked() ? "Off" : "On";
                      return std::optional<ComposedValues>(
                          {{"ExpiresActive", HeldSpelling(now, "ExpiresActive", value)}});
                  }});
    DeclareRows(expiryRows, kExpiryLines, {}, {.tip = TipSource::None});
    // Expiry switched off: the rows stay in the editor, and come back with
    // the switch.
    StoreRowsWhileChecked(expiryRows, chkExpiresActive);
    // The response and request lists come from the one header editor, each saved under its own
    // directive.
    DeclareRows(m_headers->ListOf(HeaderKind::Response), HeaderLines("Header"), {}, {.tip = TipSource::None});
    DeclareRows(m_headers->ListOf(HeaderKind::Request), HeaderLines("RequestHeader"), {}, {.tip = TipSource::None});
}

bool HttpHeadersPage::ModuleLoaded(const std::string& moduleId)
{
    // Without a loaded model no module can be checked or offered, so the answer is no.
    if (!Model())
        return false;
    return EnsureModuleLoaded(Host(), this, *Model(), moduleId);
}

void HttpHeadersPage::ExpirySwitchClicked(bool checked)
{
    // A declined module leaves the switch off, as it was before the click,
    // which is no edit.
    if (checked && !ModuleLoaded("expires_module")) {
        chkExpiresActive->setChecked(false);
        // ForgetEdit drops the edit the click recorded, so the page is not marked changed.
        ForgetEdit(chkExpiresActive);
    }
}

// Compares each row's text and sub-item texts before and after the editor runs. A cancelled
// editor, or an accepted one that left every row as it was, notes no edit.
void HttpHeadersPage::RunEditor(QTreeWidget* list, const std::function<bool()>& run)
{
    auto texts = [list] {
        std::vector<std::vector<std::string>> rows;
        for (const ListViewRow& row : RowsOf(list)) {
            rows.push_back({row.text});
            rows.back().insert(rows.back().end(), row.subItems.begin(), row.subItems.end());
        }
        return rows;
    };
    const auto before = texts();
    bool accepted = false;
    {
        // The watcher is suspended while the dialog changes the list, so the list's own changes
        // are not counted; the single comparison after it decides.
        EditWatcher::Suspend quiet(Watcher());
        accepted = run();
    }
    if (accepted && texts() != before)
        NoteEdit(list);
}

void HttpHeadersPage::EditHeaders(bool response)
{
    // The editors exist only after PrepareControls, and nothing is edited while the page is not
    // bound.
    if (!m_headers || !IsBound())
        return;
    // Only response headers ask for headers_module; the request editor opens without a module
    // check.
    if (response && !ModuleLoaded("headers_module"))
        return;
    const HeaderKind kind = response ? HeaderKind::Response : HeaderKind::Request;
    RunEditor(m_headers->ListOf(kind), [this, kind] { return m_headers->EditRules(kind); });
}

void HttpHeadersPage::EditExpiryTypes()
{
    if (!m_expiry || !IsBound())
        return;
    // The scope is set afresh on each edit, since the model and scope number come from the load in
    // effect at that moment.
    m_expiry->SetScope(Model(), ScopeNo());
    RunEditor(m_expiry->List(), [this] { return m_expiry->Edit(); });
}

// After a load whose ExpiresActive ticked the box, a missing expires_module is asked for. If it is
// declined, the box is cleared without counting as an edit.
void HttpHeadersPage::LoadUndeclared()
{
    // As if the box had been clicked: a missing module is asked for now.
    ExpirySwitchClicked(chkExpiresActive->isChecked());
}

}  // namespace corvale
