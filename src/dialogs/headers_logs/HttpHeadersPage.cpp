#include "dialogs/headers_logs/HttpHeadersPage.h"

#include "console/PageRegistry.h"
#include "dialogs/headers_logs/ExpiryDialogs.h"
#include "dialogs/headers_logs/HeaderDialogs.h"
#include "dialogs/headers_logs/HeaderRules.h"
#include "dialogs/headers_logs/HeadersLogsRegistration.h"
#include "dialogs/headers_logs/HelpIds.h"
#include "dialogs/mime_language/MimeConfigDialog.h"
#include "dialogs/modules/ModulesDialogOpening.h"
#include "frame/ControlTags.h"
#include "frame/FormBuilding.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "model/Directive.h"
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

const RowLines kExpiryLines{"ExpiresByType", &ExpiryRowOfLine, &ExpiryParamsOfRow, {}};

RowLines HeaderLines(const std::string& directive)
{
    return RowLines{directive, &HeaderRowOfLine, &HeaderParamsOfRow, {}};
}

}  // namespace

HttpHeadersPage::HttpHeadersPage()
{
    setObjectName("ppgHTTPHeaders");
    auto* layout = new QVBoxLayout(this);

    auto* headers = Make<QGroupBox>(this, "fraCustomHeaders", "Custom HTTP Headers");
    auto* headerGrid = new QGridLayout(headers);
    Label23 = Make<QLabel>(headers, "Label23", "Response Headers :");
    cmdEditResponseHeader = Make<QPushButton>(headers, "cmdEditResponseHeader", "Edit...");
    Label24 = Make<QLabel>(headers, "Label24", "Request Headers :");
    cmdEditRequestHeader = Make<QPushButton>(headers, "cmdEditRequestHeader", "Edit...");
    headerGrid->addWidget(Label23, 0, 0);
    headerGrid->addWidget(cmdEditResponseHeader, 0, 1);
    headerGrid->addWidget(Label24, 1, 0);
    headerGrid->addWidget(cmdEditRequestHeader, 1, 1);
    headerGrid->setColumnStretch(0, 1);
    layout->addWidget(headers);

    auto* expiry = Make<QGroupBox>(this, "frameExpiresActive", "Content Expiry");
    auto* expiryGrid = new QGridLayout(expiry);
    lblExpiresDefault = Make<QLabel>(expiry, "lblExpiresDefault", "Expires Default :");
    txtExpiresDefault = Make<QLineEdit>(expiry, "txtExpiresDefault");
    chkExpiresActive = Make<QCheckBox>(expiry, "chkExpiresActive", "Expires Active");
    lblExpiresByType = Make<QLabel>(expiry, "lblExpiresByType", "Expires By Type :");
    cmdEditExpiresByType = Make<QPushButton>(expiry, "cmdEditExpiresByType", "Edit...");
    expiryGrid->addWidget(chkExpiresActive, 0, 0, 1, 2);
    expiryGrid->addWidget(lblExpiresDefault, 1, 0);
    expiryGrid->addWidget(txtExpiresDefault, 1, 1);
    expiryGrid->addWidget(lblExpiresByType, 2, 0);
    expiryGrid->addWidget(cmdEditExpiresByType, 2, 1, Qt::AlignRight);
    expiryGrid->setColumnStretch(1, 1);
    layout->addWidget(expiry);

    auto* mime = Make<QGroupBox>(this, "fraMimeMap", "MIME Map");
    auto* mimeGrid = new QGridLayout(mime);
    Label25 = Make<QLabel>(mime, "Label25", "Configure the MIME types for all the web sites on this computer :");
    Label25->setWordWrap(true);
    cmdEditMimeMap = Make<QPushButton>(mime, "cmdEditMimeMap", "Edit...");
    mimeGrid->addWidget(Label25, 0, 0);
    mimeGrid->addWidget(cmdEditMimeMap, 0, 1, Qt::AlignTop);
    mimeGrid->setColumnStretch(0, 1);
    layout->addWidget(mime);
    layout->addStretch();

    setTabOrder(cmdEditResponseHeader, cmdEditRequestHeader);
    setTabOrder(cmdEditRequestHeader, chkExpiresActive);
    setTabOrder(chkExpiresActive, txtExpiresDefault);
    setTabOrder(txtExpiresDefault, cmdEditExpiresByType);
    setTabOrder(cmdEditExpiresByType, cmdEditMimeMap);

    DeclareButton(
        cmdEditResponseHeader, "Header", [this] { EditHeaders(true); },
        {.label = Label23, .help = help::kHeadersPage});
    DeclareButton(
        cmdEditRequestHeader, "RequestHeader", [this] { EditHeaders(false); },
        {.label = Label24, .help = help::kHeadersPage});
    DeclareText(txtExpiresDefault, "ExpiresDefault",
                {.label = lblExpiresDefault,
                 .help = help::kExpiry,
                 .fromStored = [](const std::string& stored) { return UnquotedParameter(stored); },
                 .toStored = [](const std::string& typed) { return QuotedParameter(Trim(typed)); }});
    DeclareTagged(chkExpiresActive, "ExpiresActive", {.help = help::kExpiry});
    DeclareButton(
        cmdEditExpiresByType, "ExpiresByType", [this] { EditExpiryTypes(); },
        {.label = lblExpiresByType, .help = help::kExpiry});
    DeclareSettingsButton<MimeConfigDialog>(cmdEditMimeMap, "",
                                            {.label = Label25, .help = help::kMimeMap, .tip = TipSource::None});
    EnableWhenChecked(txtExpiresDefault, chkExpiresActive);
    EnableWhenChecked(cmdEditExpiresByType, chkExpiresActive);
    EnableWhenChecked(lblExpiresByType, chkExpiresActive);  // a button's label is not enabled with it
    connect(chkExpiresActive, &QCheckBox::clicked, this, [this](bool checked) { ExpirySwitchClicked(checked); });
}

void HttpHeadersPage::PrepareControls()
{
    // The editors get the sheet's host, which the page has only in its sheet.
    m_headers = new HeaderListEditor(Host(), this);
    m_expiry = new ExpireByTypeEditor(Host(), this);
}

HttpHeadersPage::Rows HttpHeadersPage::Snapshot(const QTreeWidget* list)
{
    Rows rows;
    if (!list)
        return rows;
    for (const ListViewRow& row : RowsOf(list)) {
        std::vector<std::string> columns{row.text};
        columns.insert(columns.end(), row.subItems.begin(), row.subItems.end());
        rows.push_back(std::move(columns));
    }
    return rows;
}

bool HttpHeadersPage::ModuleLoaded(const std::string& moduleId)
{
    if (!Model())
        return false;
    return EnsureModuleLoaded(Host(), this, *Model(), moduleId);
}

void HttpHeadersPage::ExpirySwitchClicked(bool checked)
{
    // A declined module leaves the switch off, as it was before the click.
    if (checked && !ModuleLoaded("expires_module"))
        chkExpiresActive->setChecked(false);
}

void HttpHeadersPage::EditHeaders(bool response)
{
    if (!m_headers || !IsBound())
        return;
    if (response && !ModuleLoaded("headers_module"))
        return;
    if (m_headers->EditRules(response ? HeaderKind::Response : HeaderKind::Request) && ListsChanged())
        MarkEdited();
}

void HttpHeadersPage::EditExpiryTypes()
{
    if (!m_expiry || !IsBound())
        return;
    m_expiry->SetScope(Model(), ScopeNo());
    if (m_expiry->Edit() && ListsChanged())
        MarkEdited();
}

bool HttpHeadersPage::ListsChanged() const
{
    return Snapshot(m_headers->lstvResponse) != m_loadedResponse ||
           Snapshot(m_headers->lstvRequest) != m_loadedRequest ||
           Snapshot(m_expiry->lstvExpiresByType) != m_loadedExpiry;
}

void HttpHeadersPage::RememberLoaded()
{
    m_loadedResponse = Snapshot(m_headers->lstvResponse);
    m_loadedRequest = Snapshot(m_headers->lstvRequest);
    m_loadedExpiry = Snapshot(m_expiry->lstvExpiresByType);
    m_loadedChecked = chkExpiresActive->isChecked();
    m_loadedActive.reset();
    if (const Directive* active = Model()->FindSubDirective("ExpiresActive", ScopeNo()))
        m_loadedActive = active->GetParamList();
}

void HttpHeadersPage::LoadUndeclared()
{
    if (!m_headers || !m_expiry)
        return;
    ConfigFile& model = *Model();
    const Directive* active = model.FindSubDirective("ExpiresActive", ScopeNo());
    chkExpiresActive->setChecked(active && ToUpper(active->GetParam(1)) == "ON");
    // As if the box had been clicked: a missing module is asked for now.
    ExpirySwitchClicked(chkExpiresActive->isChecked());
    LoadRowLines(m_expiry->lstvExpiresByType, model, ScopeNo(), kExpiryLines);
    LoadRowLines(m_headers->lstvResponse, model, ScopeNo(), HeaderLines("Header"));
    LoadRowLines(m_headers->lstvRequest, model, ScopeNo(), HeaderLines("RequestHeader"));
    RememberLoaded();
}

bool HttpHeadersPage::SaveUndeclared()
{
    if (!m_headers || !m_expiry)
        return true;
    ConfigFile& model = *Model();
    const std::int32_t scope = ScopeNo();
    bool saved = true;

    const bool checked = chkExpiresActive->isChecked();
    const bool switched = checked != m_loadedChecked;
    const bool expiryRowsChanged = Snapshot(m_expiry->lstvExpiresByType) != m_loadedExpiry;
    // Nothing of the expiry edited: ExpiresActive stays as the file has it.
    if (IsOwnEnabled(chkExpiresActive) && (switched || expiryRowsChanged || IsEdited(txtExpiresDefault))) {
        const bool nothingToExpire =
            Trim(ControlText(txtExpiresDefault)).empty() && m_expiry->lstvExpiresByType->topLevelItemCount() == 0;
        const std::string value = nothingToExpire || !checked ? "Off" : "On";
        if (!m_loadedActive || ToLower(*m_loadedActive) != ToLower(value))
            saved = model.UpdateDirective("ExpiresActive", value, scope) == 1 && saved;
    }
    if (switched || expiryRowsChanged) {
        // Expiry switched off: the rows stay in the editor, and come back
        // with the switch.
        if (checked) {
            saved = SaveRowLines(m_expiry->lstvExpiresByType, model, scope, kExpiryLines) && saved;
        } else {
            std::vector<TaggedRow> none;
            saved = SaveRowLines(model, scope, kExpiryLines, none) && saved;
        }
    }
    const std::pair<const char*, std::pair<QTreeWidget*, const Rows*>> headerLists[] = {
        {"Header", {m_headers->lstvResponse, &m_loadedResponse}},
        {"RequestHeader", {m_headers->lstvRequest, &m_loadedRequest}},
    };
    for (const auto& [directive, list] : headerLists) {
        if (Snapshot(list.first) == *list.second)
            continue;
        saved = SaveRowLines(list.first, model, scope, HeaderLines(directive)) && saved;
    }
    return saved;
}

void HttpHeadersPage::Applied(ApplyOutcome outcome)
{
    if (outcome == ApplyOutcome::Written && m_headers && m_expiry && Model())
        RememberLoaded();
}

void RegisterHttpHeadersPage(PageRegistry& registry)
{
    registry.Register<HttpHeadersPage>("ppgHTTPHeaders", "HTTP Headers");
}

}  // namespace corvale
