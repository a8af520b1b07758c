#include "pages/directory/CustomErrorsPage.h"

#include "common/ApacheVersions.h"
#include "frame/ApplySequence.h"
#include "frame/ControlTags.h"
#include "frame/FormBuilding.h"
#include "frame/FrameServices.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "model/ConfigFile.h"
#include "pages/directory/HelpIds.h"
#include "platform/MessageBox.h"
#include "platform/ModelError.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace corvale {

namespace errors {

const std::vector<std::pair<std::string, std::string>>& StatusCodes()
{
    static const std::vector<std::pair<std::string, std::string>> codes = {
        {"400", "Bad Request"},
        {"401", "Unauthorised"},
        {"402", "Payment Required"},
        {"403", "Forbidden"},
        {"404", "Not found"},
        {"405", "Not Allowed"},
        {"406", "Not Acceptable"},
        {"407", "Proxy Authentication"},
        {"408", "Timeout"},
        {"409", "Conflict"},
        {"410", "Gone"},
        {"411", "Length Required"},
        {"412", "Precondition Failed"},
        {"413", "Request Too Large"},
        {"414", "URL Too Large"},
        {"415", "Unsupported Media"},
        {"416", "Requested Range invalid"},
        {"417", "Expectation Failed"},
        {"500", "Internal Server Error"},
        {"501", "Not Implemented"},
        {"502", "Bad Gateway"},
        {"503", "Service unavailable"},
        {"504", "Gateway Timeout"},
        {"505", "Version not supported"},
    };
    return codes;
}

std::string StandardText(const std::string& code)
{
    for (const auto& [number, text] : StatusCodes())
        if (number == code)
            return text;
    return {};
}

std::string DocumentType(const std::string& code, const std::string& document)
{
    if (ToUpper(TrimWhiteSpace(document)).find("HTTP") != std::string::npos)
        return "URL";
    const std::string standard = StandardText(Trim(code));
    // A standard text of several words is written in quotes, and read back
    // so.
    if (!standard.empty() &&
        (document == standard || (IsQuotedWord(document) && UnquotedParameter(document) == standard)))
        return "Default";
    return "File";
}

bool IsApache13(const std::string& apacheVersion)
{
    return LineOfVersion(apacheVersion) == ApacheLine::Apache13;
}

namespace {

// What Apache takes for a URL: a scheme of letters, digits, "+", "-" and "."
// before a colon. A document with white space in it is a message to 2.0, and
// is one here too.
bool NamesUrl(std::string_view document)
{
    const std::size_t colon = document.find(':');
    if (colon == 0 || colon == std::string_view::npos ||
        std::any_of(document.begin(), document.end(), IsConfigSpace))
        return false;
    return std::all_of(document.begin(), document.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

// A local path or a URL as Apache reads one, but for the white space in it,
// which makes the whole document a message to 2.0.
bool PathWithBlank(std::string_view document)
{
    const auto blank = std::find_if(document.begin(), document.end(), IsConfigSpace);
    if (blank == document.end())
        return false;
    const std::string_view first = document.substr(0, static_cast<std::size_t>(blank - document.begin()));
    return first.starts_with('/') || (NamesUrl(first) && first.find("://") != std::string_view::npos);
}

}  // namespace

std::string DocumentParameter(const std::string& document, const std::string& apacheVersion)
{
    // The document typed, by the rule of every box of one argument.
    const std::string meant = OneWordMeant(document);
    if (IsApache13(apacheVersion)) {
        // 1.3 sends a document that begins with a quote as the message that
        // follows it, a path or URL as a page instead, and answers anything
        // else with an error of its own.
        if (meant.empty() || meant.front() == '/' || NamesUrl(meant))
            return meant;
        return '"' + meant;
    }
    return QuotedParameter(meant);
}

std::string LineParameters(const std::string& code, const std::string& document, const std::string& apacheVersion)
{
    return Trim(Trim(code) + " " + DocumentParameter(document, apacheVersion));
}

namespace {

// What the server sends of a document as written after the code, to the
// line's end: 1.3 the rest of the line as it reads it, without the quote
// that makes it a message; 2.0 the first word as it reads it.
std::string SentText(std::string_view written, bool apache13)
{
    const std::string_view read = written.substr(0, ReadLength(written));
    if (apache13)
        return std::string(read.starts_with('"') ? read.substr(1) : read);
    const std::vector<std::string_view> words = ConfigWords(read);
    return words.empty() ? std::string() : UnquotedParameter(words.front());
}

// 2.0 sends a document read with a blank in it, and one that names no local
// path or URL, as the message itself.
bool SentAsMessage(std::string_view sent)
{
    return sent.find(' ') != std::string_view::npos || !(sent.starts_with('/') || NamesUrl(sent));
}

}  // namespace

std::string ShownDocument(std::string_view parameters, const std::string& apacheVersion)
{
    const std::string_view read = parameters.substr(0, ReadLength(parameters));
    const std::vector<std::string_view> words = ConfigWords(read);
    if (words.size() < 2)
        return {};
    const bool apache13 = IsApache13(apacheVersion);
    const std::string sent =
        SentText(parameters.substr(static_cast<std::size_t>(words[1].data() - parameters.data())), apache13);
    const std::string_view word = words[1];
    if (apache13)
        return sent;
    // A page (a path, a URL) is a value like any other list's.
    if (!SentAsMessage(sent))
        return ValueListed(word);
    if (!OpensQuote(word))
        return sent;
    // A message keeps its quotes; the backslashes that escape inside them
    // are the writer's, not the message's. A quote never closed shows
    // unclosed, unless the message ends in that quote: the closing one then
    // shows too, so that what stands in the quotes is what 2.0 sends.
    const char quote = word.front();
    const bool closed = IsQuotedWord(word) || sent.empty() || sent.back() == quote;
    return quote + sent + (closed ? std::string(1, quote) : std::string());
}

std::optional<std::string> DocumentRefusal(const std::string& document, const std::string& apacheVersion)
{
    std::string meant;
    try {
        meant = OneWordMeant(document);
        DocumentParameter(document, apacheVersion);
    } catch (const MisquotedValue& refused) {
        return refused.InAnEntry();
    } catch (const UnwritableValue& refused) {
        return refused.what();
    }
    // 1.3 takes the rest of the line for the path, blanks and all; 2.0 sends
    // a document with a blank in it as the message itself.
    if (!IsApache13(apacheVersion) && PathWithBlank(meant))
        return "Apache 2.0 would send the document " + meant +
               " as a message, its text itself, not the page it names: a document with a blank in it is a message "
               "to it. Name a page whose path has no blank.";
    return std::nullopt;
}

}  // namespace errors

namespace {

// A row's roles: the parameters of the line it writes (the line's it was
// read from, or those the dialog's answer made), and the code and document
// it showed then. A row that still shows them writes that line, so a line
// left alone keeps its bytes and every parameter.
constexpr int kLineParamsRole = Qt::UserRole + 10;
constexpr int kReadAsRole = Qt::UserRole + 11;

QString ReadAs(const std::string& code, const std::string& document)
{
    return BytesToText(code + '\n' + document);
}

// The line's parameters as they stand written, a blank after a final
// backslash included (it tells 1.3 that the backslash ends no line).
std::string ParametersOf(const Directive& line)
{
    const std::string& text = line.DirectiveString();
    std::size_t at = text.find(' ');
    if (at == std::string::npos)
        return {};
    while (at < text.size() && text[at] == ' ')
        ++at;
    return text.substr(at);
}

// The parameters as the model writes them on a line of their own.
std::string AsWritten(const std::string& parameters)
{
    try {
        Directive line;
        line.SetDirectiveString("ErrorDocument");
        if (line.SetParamList(parameters))
            return ParametersOf(line);
    } catch (const ModelError&) {
        // Refused again, and said why, at the Apply.
    }
    return parameters;
}

constexpr const char* kDefault = "Default";

}  // namespace

CustomErrorsPage::CustomErrorsPage()
{
    setObjectName("ppgCustomErrors");
    DeclareFormHelp(help::kCustomErrors);
    setWindowTitle("Custom Errors");
    auto* errors = Make<QGroupBox>(this, "Frame11", "Error Messages for HTTP Errors");
    lstvError = Make<QTreeWidget>(errors, "lstvError");
    lstvError->setRootIsDecorated(false);
    lstvError->setHeaderLabels({"Error Code", "Document", "Type"});
    lstvError->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    lstvError->header()->setStretchLastSection(false);
    auto* cmdAddError = Make<QPushButton>(errors, "cmdAddError", "A&dd...");
    auto* cmdEditError = Make<QPushButton>(errors, "cmdEditError", "&Edit...");
    auto* cmdRemoveError = Make<QPushButton>(errors, "cmdRemoveError", "&Remove");

    auto* frame = new QVBoxLayout(errors);
    frame->addWidget(lstvError, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {cmdAddError, cmdEditError, cmdRemoveError})
        buttons->addWidget(button);
    frame->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(errors);

    // The rows as one value: the lines they write, one per line of text,
    // against the scope's ErrorDocument lines at the save. The rows are read
    // as the frame's row lists read and save theirs: every line filed under
    // the scope, those of a <Limit> inside it too, so a save never drops a
    // line the list did not show.
    auto joined = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    };
    DeclareValue({{lstvError, "ErrorDocument", {.help = help::kCustomErrors}}},
                 {.show = [this](const ValueStore& now) { ShowRows(now); },
                  .compose = [this, joined](const ValueStore&) {
                      return std::optional<ComposedValues>({{"ErrorDocument", joined(LinesOfRows())}});
                  },
                  .held = [joined](const ValueStore& now, const std::string& key) {
                      std::vector<std::string> lines;
                      for (const Directive* line : now.Model()->GetAllMatchingSubDirectives(key, now.ScopeNo()))
                          if (!line->GetParam(1).empty())
                              lines.push_back(Trim(ParametersOf(*line)));
                      return Trim(joined(lines));
                  },
                  .write = [this](ValueStore& store, const std::string&, const std::string&) {
                      return WriteRows(store);
                  }});
    DeclareButton(cmdAddError, "ErrorDocument", [this] { AddError(); }, {.tip = TipSource::None});
    DeclareButton(cmdEditError, "ErrorDocument", [this] { EditError(); }, {.tip = TipSource::None});
    DeclareButton(cmdRemoveError, "ErrorDocument", [this] { RemoveError(); }, {.tip = TipSource::None});
    EnableWithSelectedRow({cmdEditError, cmdRemoveError}, {lstvError});
}

void CustomErrorsPage::SetLineRow(QTreeWidgetItem* item, const std::string& code, const std::string& parameters)
{
    const std::string document = errors::ShownDocument(parameters, ServerVersion());
    SetRow(item, {code, {document, errors::DocumentType(code, document)}});
    item->setData(0, kLineParamsRole, BytesToText(Trim(parameters)));
    item->setData(0, kReadAsRole, ReadAs(code, document));
}

void CustomErrorsPage::ShowRows(const ValueStore& now)
{
    lstvError->clear();
    for (const Directive* line : now.Model()->GetAllMatchingSubDirectives("ErrorDocument", now.ScopeNo())) {
        const std::string code = line->GetParam(1);
        if (code.empty())
            continue;
        SetLineRow(AddListRow(lstvError, {}, line->DirectiveNo()), code, ParametersOf(*line));
    }
}

std::vector<std::string> CustomErrorsPage::LinesOfRows()
{
    std::vector<std::string> lines;
    for (int i = 0; i < lstvError->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstvError->topLevelItem(i);
        const ListViewRow row = RowOf(item);
        const std::string document = row.subItems.empty() ? std::string() : row.subItems[0];
        if (item->data(0, kLineParamsRole).isValid() && item->data(0, kReadAsRole).toString() == ReadAs(row.text, document))
            lines.push_back(TextToBytes(item->data(0, kLineParamsRole).toString()));
        else
            lines.push_back(errors::LineParameters(row.text, document, ServerVersion()));
    }
    return lines;
}

Result CustomErrorsPage::WriteRows(ValueStore& store)
{
    // In place: a row whose line it would write as the file has it keeps the
    // line's bytes and place; a removed row's line goes; a new row goes after
    // the line of the row above it.
    RowLines lines;
    lines.key = "ErrorDocument";
    lines.rowOf = [](const Directive& line) -> std::optional<ListViewRow> {
        if (line.GetParam(1).empty())
            return std::nullopt;
        return ListViewRow{Trim(ParametersOf(line)), {}};
    };
    std::vector<TaggedRow> rows;
    const std::vector<std::string> written = LinesOfRows();
    for (int i = 0; i < lstvError->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstvError->topLevelItem(i);
        bool isNumber = false;
        const std::int32_t number = RowTag(item).toInt(&isNumber);
        rows.push_back(TaggedRow{ListViewRow{written[static_cast<std::size_t>(i)], {}},
                                 isNumber ? number : NewRowTag, RowReadFrom(item)});
    }
    const bool saved = SaveRowLines(*store.Model(), store.ScopeNo(), lines, rows);
    for (int i = 0; i < lstvError->topLevelItemCount(); ++i)
        SetRowTag(lstvError->topLevelItem(i), rows[static_cast<std::size_t>(i)].lineNo);
    return saved ? Result::Done() : LineNotWritten(lines.key);
}

void CustomErrorsPage::AddError()
{
    ErrorDocumentDialog entry(Host(), this);
    entry.setWindowTitle("Add Error");
    entry.FillCodes();
    if (!entry.Run())
        return;
    const ListViewRow row = entry.Row();
    for (int i = 0; i < lstvError->topLevelItemCount(); ++i)
        if (ItemText(lstvError->topLevelItem(i), 0) == row.text) {
            ShowMessage("Error details already exist", "Corvale", MsgButtons::Ok, MsgIcon::Information);
            return;
        }
    SetLineRow(AddListRow(lstvError, {}), row.text,
               AsWritten(errors::LineParameters(row.text, row.subItems[0], ServerVersion())));
}

void CustomErrorsPage::EditError()
{
    QTreeWidgetItem* selected = lstvError->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const ListViewRow row = RowOf(selected);
    ErrorDocumentDialog entry(Host(), this);
    entry.setWindowTitle("Edit Error");
    entry.FillCodes(row.text);
    entry.Preset(row.subItems.size() > 1 ? row.subItems[1] : std::string(),
                 row.subItems.empty() ? std::string() : row.subItems[0]);
    if (!entry.Run())
        return;
    const ListViewRow answer = entry.Row();
    // The document given back as it was shown (the code cannot change): the
    // row keeps its line, and so the type that document has.
    if (!row.subItems.empty() && answer.subItems[0] == row.subItems[0])
        return;
    SetLineRow(selected, answer.text,
               AsWritten(errors::LineParameters(answer.text, answer.subItems[0], ServerVersion())));
}

void CustomErrorsPage::RemoveError()
{
    if (lstvError->topLevelItemCount() == 0)
        return;
    RemoveSelectedListRow(lstvError);
}

ErrorDocumentDialog::ErrorDocumentDialog(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmAddErrorDoc");
    setWindowTitle("Add Custom Errors");
    auto* lblErrorCode = Make<QLabel>(this, "lblErrorCode", "Error Code:");
    CmbErrorCode = Make<QComboBox>(this, "CmbErrorCode");
    auto* lblType = Make<QLabel>(this, "Label1", "Message Type:");
    CmbType = Make<QComboBox>(this, "CmbType");
    CmbType->addItems({"Default", "File", "URL"});
    CmbType->setCurrentIndex(-1);
    auto* lblStandardText = Make<QLabel>(this, "Label2", "Default:");
    LblDefault = Make<QLabel>(this, "LblDefault");
    lblDocument = Make<QLabel>(this, "lblDocument");
    txtDocument = Make<QLineEdit>(this, "txtDocument");
    cmdBrowseFile = Make<QPushButton>(this, "cmdBrowseFile", "Browse...");
    DeclareTagged(txtDocument, "", {.help = help::kCustomErrors, .tip = TipSource::None});
    lblDocument->hide();
    txtDocument->hide();
    cmdBrowseFile->hide();

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblErrorCode, 0, 0);
    layout->addWidget(CmbErrorCode, 0, 1);
    layout->addWidget(lblType, 1, 0);
    layout->addWidget(CmbType, 1, 1);
    layout->addWidget(lblStandardText, 2, 0);
    layout->addWidget(LblDefault, 2, 1, 1, 2);
    layout->addWidget(lblDocument, 3, 0);
    layout->addWidget(txtDocument, 3, 1);
    layout->addWidget(cmdBrowseFile, 3, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(4, 1);
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    layout->addLayout(OkCancelRow(this, cmdOk, cmdCancel), 5, 0, 1, 3);
    resize(420, 190);
    BindButtons(cmdOk, cmdCancel);

    connect(CmbErrorCode, &QComboBox::currentIndexChanged, this, [this] { ChooseCode(); });
    connect(CmbType, &QComboBox::currentIndexChanged, this, [this] { ChooseType(); });
    connect(cmdBrowseFile, &QPushButton::clicked, this, [this] { BrowseForFile(this, txtDocument); });
}

void ErrorDocumentDialog::FillCodes(const std::string& locked)
{
    CmbErrorCode->clear();
    for (const auto& [code, text] : errors::StatusCodes())
        CmbErrorCode->addItem(BytesToText(code));
    if (locked.empty()) {
        CmbErrorCode->setCurrentIndex(-1);
        CmbErrorCode->setEnabled(true);
        return;
    }
    // A row's code that is not offered stays its own.
    int index = CmbErrorCode->findText(BytesToText(locked));
    if (index < 0) {
        CmbErrorCode->addItem(BytesToText(locked));
        index = CmbErrorCode->count() - 1;
    }
    CmbErrorCode->setCurrentIndex(index);
    CmbErrorCode->setEnabled(false);
}

void ErrorDocumentDialog::ChooseCode()
{
    // Filling the list chooses its first code for a moment: the standard
    // text goes with the choice, so none shows while no code is chosen.
    const std::string code = ControlText(CmbErrorCode);
    LblDefault->setText(code.empty() ? QString() : BytesToText(errors::StandardText(code)));
}

void ErrorDocumentDialog::ChooseType()
{
    const std::string type = ControlText(CmbType);
    SetControlText(txtDocument, "");
    lblDocument->setText(BytesToText(type + ":"));
    const bool typed = type == "URL" || type == "File";
    lblDocument->setVisible(typed);
    txtDocument->setVisible(typed);
    cmdBrowseFile->setVisible(type == "File");
}

void ErrorDocumentDialog::Activated()
{
    cmdBrowseFile->setEnabled(State().serverIsLocal);
}

void ErrorDocumentDialog::Preset(const std::string& type, const std::string& document)
{
    m_preset.emplace(type, document);
    // Choosing a type empties the document, so the document comes second.
    const int typeIndex = CmbType->findText(BytesToText(type));
    if (typeIndex >= 0)
        CmbType->setCurrentIndex(typeIndex);
    SetControlText(txtDocument, document);
}

ListViewRow ErrorDocumentDialog::Row() const
{
    return ListViewRow{ControlText(CmbErrorCode), {Document(), ControlText(CmbType)}};
}

std::string ErrorDocumentDialog::Document() const
{
    if (ControlText(CmbType) != kDefault)
        return ControlText(txtDocument);
    // The standard text as the row holds it (in quotes, say), so that OK on
    // a "Default" row rewrites nothing.
    if (m_preset && m_preset->first == kDefault)
        return m_preset->second;
    return TextToBytes(LblDefault->text());
}

bool ErrorDocumentDialog::FieldsAccepted()
{
    const char* refusal = nullptr;
    if (ControlText(CmbErrorCode).empty())
        refusal = "Please select a valid error code";
    else if (ControlText(CmbType) != kDefault && TrimWhiteSpace(ControlText(txtDocument)).empty())
        refusal = "Please enter the value";
    if (refusal) {
        ShowMessage(refusal, "Corvale", MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    // A row's document given back unchanged is written as the row was.
    if (m_preset && Document() == m_preset->second)
        return true;
    // Refused while the dialog still holds what was typed, rather than at the
    // page's Apply.
    const std::optional<std::string> unreadable = errors::DocumentRefusal(Document(), ServerVersion());
    if (!unreadable)
        return true;
    ShowMessage(*unreadable, "Corvale", MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

}  // namespace corvale
