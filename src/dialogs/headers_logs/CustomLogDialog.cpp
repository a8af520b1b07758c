#include "dialogs/headers_logs/CustomLogDialog.h"

#include "console/Guard.h"
#include "dialogs/headers_logs/HelpIds.h"
#include "dialogs/modules/ModulesDialogOpening.h"
#include "frame/EditWatcher.h"
#include "frame/EntryDialog.h"
#include "frame/FormBuilding.h"
#include "frame/FormLayout.h"
#include "frame/FrameServices.h"
#include "frame/ListRows.h"
#include "frame/TextBytes.h"
#include "model/ModelErrors.h"
#include "platform/TextUtil.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace corvale {

namespace {

constexpr const char* kLogioQuestion =
    "In order to Implement %I/%O, mod_logio is to be loaded, Do you wish to load it now ?";

// Quotes around nothing in a format's box: Apache 1.3 and 2.0 refuse a
// LogFormat or CustomLog line with an empty format. Around white space alone
// they would take it, but a format of white space is not written.
class NoFormatInQuotes : public UnwritableValue {
public:
    NoFormatInQuotes(std::string_view text, bool whiteSpace)
        : UnwritableValue(Told{std::string(text) +
                               (whiteSpace ? " cannot be written: the format inside its quotes would be white space "
                                             "alone, which Corvale does not write. "
                                           : " cannot be written: Apache 1.3 and 2.0 read quotes around nothing as "
                                             "no format at all and refuse the line. ") +
                               "Type the format to log (in one pair of quotes around the whole of it, or without "
                               "quotes), or a format's name"})
    {
    }
};

// A nickname holding %: a CustomLog line that names it is read by Apache 1.3
// and 2.0 as a format first, and refused when that is no format ("Ran off
// end of LogFormat parsing args", "Unrecognized LogFormat directive");
// quotes around it change nothing, as the check comes after they go.
class NicknameWithPercent : public UnwritableValue {
public:
    explicit NicknameWithPercent(const std::string& nickname)
        : UnwritableValue(Told{"Apache 1.3 and 2.0 read a word holding % in a CustomLog line as a format before "
                               "they look for a nickname, and refuse the line when it is no format: the nickname " +
                               nickname + " cannot be relied on. Give the format a nickname without %"})
    {
    }
};

// Typed in a format's box, the text would mean the value itself: it is no
// pair of quotes around a text, no quote left open, and has no white space
// at its ends (FormatMeant).
bool MeansItself(const std::string& value)
{
    if (value.empty() || TrimWhiteSpace(value) != value)
        return false;
    if (!OpensQuote(value))
        return true;
    return value.size() > 1 && value.back() != value.front() && value.find(value.front(), 1) != std::string::npos;
}

// Every "%I" and "%O", in either letter case, taken out of the text.
std::string WithoutByteCounts(const std::string& text)
{
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (ToUpper(std::string(1, text[i + 1])) == "I" ||
                                                      ToUpper(std::string(1, text[i + 1])) == "O")) {
            ++i;
            continue;
        }
        kept += text[i];
    }
    return kept;
}

// What a field's text writes, or nothing where it would be refused.
template <class Write>
std::optional<std::string> Writable(Write write)
{
    try {
        return write();
    } catch (const UnwritableValue&) {
        return std::nullopt;
    }
}

// One parameter as Apache 1.3 and 2.0 read it, compared as Save compares a
// row with the rows listed.
bool ReadAlike(const std::string& a, const std::string& b)
{
    return EqualsNoCase(UnquotedParameter(TrimWhiteSpace(a)), UnquotedParameter(TrimWhiteSpace(b)));
}

// The format a format's box text means (see FormatAsStored). Throws
// MisquotedValue for a quote opened at its start and never closed, and
// UnwritableValue for quotes around nothing.
std::string FormatMeant(std::string_view typed)
{
    const std::string text = TrimWhiteSpace(typed);
    if (!OpensQuote(text))
        return text;
    const char quote = text.front();
    const bool paired = text.size() >= 2 && text.back() == quote;
    const std::string inside = text.substr(1, text.size() - (paired ? 2 : 1));
    if (TrimWhiteSpace(inside).empty())
        throw NoFormatInQuotes(text, !inside.empty());
    if (paired)
        return inside;
    // A quote opened and never closed: quoting left open, or a quote of
    // the format's own? Refused, saying what Apache would read.
    if (text.find(quote, 1) == std::string::npos)
        throw MisquotedValue(text);
    return text;
}

}  // namespace

std::string FormatAsShown(const std::string& stored)
{
    const std::string text = TrimWhiteSpace(stored);
    const std::vector<std::string_view> words = ConfigWords(text);
    // Further words (a condition after a log's format) show as the file has them.
    if (words.size() != 1 || words.front().size() != text.size())
        return text;
    const std::string read = UnquotedParameter(text);
    if (read.empty() || MeansItself(read))
        return read;
    return "\"" + read + "\"";
}

std::string FormatAsStored(const std::string& typed)
{
    const std::string format = FormatMeant(typed);
    return format.empty() ? format : QuotedParameter(format);
}

CustomLogDialog::CustomLogDialog(const DialogHost& host, QWidget* parent) : SettingsDialog(host, parent)
{
    setObjectName("frmCustomLog");
    DeclareFormHelp(help::kCustomLog);
    setWindowTitle("Custom Log");
    auto* SSTab1 = Make<QTabWidget>(this, "SSTab1");

    auto* logs = new QWidget(SSTab1);
    SSTab1->addTab(logs, "Custom Log");
    auto* lblLogFilePath = Make<QLabel>(logs, "lblLogFilePath", "Log File Path:");
    txtLogFilePath = Make<QLineEdit>(logs, "txtLogFilePath");
    txtLogFilePath->setMinimumWidth(420);
    auto* cmdBrowseLogFile = Make<QPushButton>(logs, "cmdBrowseLogFile", "Browse...");
    auto* frameLogFormat = Make<QGroupBox>(logs, "frameLogFormat", "Select Log Format");
    optFormat = Make<QRadioButton>(frameLogFormat, "optFormat", "Format:");
    optFormatName = Make<QRadioButton>(frameLogFormat, "optFormatName", "Format Name:");
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(optFormat);
    kinds->addButton(optFormatName);
    cmbLogFormat = EditableCombo(frameLogFormat, "cmbLogFormat", {});
    cmbLogFormat->setMinimumContentsLength(36);
    cmbLogFormat->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmdAddCustomLog = Make<QPushButton>(logs, "cmdAddCustomLog", "Save...");
    auto* CmdRemove = Make<QPushButton>(logs, "CmdRemove", "&Remove");
    auto* cmdClear = Make<QPushButton>(logs, "cmdClear", "Clear...");
    lstvCustomLogs = ColumnList(logs, "lstvCustomLogs", {"Log File Path", "Log Format"}, 380);

    auto* kindGrid = new QGridLayout(frameLogFormat);
    auto* options = new QHBoxLayout;
    options->addWidget(optFormat);
    options->addWidget(optFormatName);
    options->addStretch();
    kindGrid->addLayout(options, 0, 0);
    kindGrid->addWidget(cmbLogFormat, 1, 0);
    QHBoxLayout* logButtons = RightAlignedRow({cmdAddCustomLog, CmdRemove, cmdClear});
    auto* logGrid = new QGridLayout(logs);
    logGrid->addWidget(lblLogFilePath, 0, 0);
    logGrid->addWidget(txtLogFilePath, 0, 1);
    logGrid->addWidget(cmdBrowseLogFile, 0, 2);
    logGrid->addWidget(frameLogFormat, 1, 0, 1, 3);
    logGrid->addLayout(logButtons, 2, 0, 1, 3);
    logGrid->addWidget(lstvCustomLogs, 3, 0, 1, 3);
    logGrid->setRowStretch(3, 1);

    auto* formats = new QWidget(SSTab1);
    SSTab1->addTab(formats, "Log Format");
    auto* Label1 = Make<QLabel>(formats, "Label1", "Formats Available:");
    lstvLogFormats = ColumnList(formats, "lstvLogFormats", {"Log Format", "Format Name"}, 440);
    lstvLogFormats->setMinimumHeight(110);
    auto* lblLogFormat = Make<QLabel>(formats, "lblLogFormat", "Log Format:");
    txtLogFormat = Make<QLineEdit>(formats, "txtLogFormat");
    auto* lblFormatName = Make<QLabel>(formats, "lblFormatName", "Format Name:");
    txtFormatName = Make<QLineEdit>(formats, "txtFormatName");
    auto* lblLoggingOptions = Make<QLabel>(formats, "lblLoggingOptions", "Logging Options:");
    auto* tvLoggingOptions = Make<QTreeWidget>(formats, "tvLoggingOptions");
    tvLoggingOptions->setHeaderHidden(true);
    // Long descriptions scroll rather than lose their ends.
    tvLoggingOptions->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvLoggingOptions->header()->setStretchLastSection(false);
    tvLoggingOptions->setMinimumHeight(180);
    auto* CmdSaveFormat = Make<QPushButton>(formats, "CmdSaveFormat", "Save...");
    auto* CmdRemoveFormat = Make<QPushButton>(formats, "CmdRemoveFormat", "&Remove");
    auto* CmdClearFormat = Make<QPushButton>(formats, "CmdClearFormat", "Clear...");
    QHBoxLayout* formatButtons = RightAlignedRow({CmdSaveFormat, CmdRemoveFormat, CmdClearFormat});
    // As on the Custom Log tab, the fields stand above their buttons and
    // the list below them, in the order Tab goes.
    auto* formatGrid = new QGridLayout(formats);
    formatGrid->addWidget(lblFormatName, 0, 0);
    formatGrid->addWidget(txtFormatName, 0, 1);
    formatGrid->addWidget(lblLogFormat, 1, 0);
    formatGrid->addWidget(txtLogFormat, 1, 1);
    formatGrid->addWidget(lblLoggingOptions, 2, 0, 1, 2);
    formatGrid->addWidget(tvLoggingOptions, 3, 0, 1, 2);
    formatGrid->addLayout(formatButtons, 4, 0, 1, 2);
    formatGrid->addWidget(Label1, 5, 0, 1, 2);
    formatGrid->addWidget(lstvLogFormats, 6, 0, 1, 2);
    formatGrid->setRowStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;
    layout->addLayout(OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply));

    // Across both tabs, the tab row between them: the dialog opens in its
    // first field.
    DeclareTabOrder({txtLogFilePath, cmdBrowseLogFile, optFormat, optFormatName, cmbLogFormat, cmdAddCustomLog,
                     CmdRemove, cmdClear, SSTab1, txtFormatName, txtLogFormat, tvLoggingOptions, CmdSaveFormat,
                     CmdRemoveFormat, CmdClearFormat, lstvCustomLogs, cmdOk, cmdApply, CmdCancel, lstvLogFormats});

    // The form gates nothing by version and shows no tooltips.
    LeaveControlsUntagged();
    // Format rows first: lines a save adds come LogFormat before CustomLog.
    // Rows are entered in the fields above their list, which keeps the focus;
    // the specifier tree composes the format, so it stages the row too.
    DeclareRows(lstvLogFormats, "LogFormat", RowSaving::LinePerRow,
                {.entry = [this](ListViewRow& row) { return FormatEntered(row); },
                 .add = CmdSaveFormat,
                 .remove = CmdRemoveFormat,
                 .focusAdded = false,
                 .removed = [this] { ClearFormat(); },
                 .fields = {txtFormatName, txtLogFormat, tvLoggingOptions},
                 .changes = [this] { return FormatChanges(); },
                 .clear = CmdClearFormat},
                {.help = help::kCustomLog, .tip = TipSource::None});
    // A format shows as its box shows it.
    ShowColumnAs(lstvLogFormats, 0, &FormatAsShown);
    DeclareRows(lstvCustomLogs, "CustomLog", RowSaving::LinePerRow,
                {.entry = [this](ListViewRow& row) { return CustomLogEntered(row); },
                 .add = cmdAddCustomLog,
                 .remove = CmdRemove,
                 .focusAdded = false,
                 .selectAfterRemove = false,
                 .removed = [this] { ClearCustomLog(); },
                 .fields = {txtLogFilePath, cmbLogFormat},
                 .changes = [this] { return LogChanges(); },
                 .clear = cmdClear},
                {.help = help::kCustomLog, .tip = TipSource::None});
    ShowColumnAs(lstvCustomLogs, 1, &FormatAsShown);
    BindButtons(cmdOk, CmdCancel, cmdApply);

    m_specifiers = std::make_unique<LogFormatTree>(tvLoggingOptions, txtLogFormat);

    auto on = [this](QAbstractButton* button, const char* where, void (CustomLogDialog::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, where, handler] { GuardCall(where, [&] { (this->*handler)(); }); });
    };
    on(cmdClear, "cmdClear_Click", &CustomLogDialog::ClearCustomLog);
    on(CmdClearFormat, "CmdClearFormat_Click", &CustomLogDialog::ClearFormat);
    // The options only choose what the format box offers.
    EditWatcher::Ignore(optFormat);
    EditWatcher::Ignore(optFormatName);
    connect(optFormat, &QRadioButton::clicked, this, [this] { GuardCall("optFormat_Click", [this] { OfferStored(1); }); });
    connect(optFormatName, &QRadioButton::clicked, this,
            [this] { GuardCall("optFormatName_Click", [this] { OfferStored(2); }); });
    connect(cmdBrowseLogFile, &QPushButton::clicked, this,
            [this] { BrowseForFile(this, txtLogFilePath, FileToChoose::NewFile); });
    EnableByLocality(cmdBrowseLogFile, Locality::LocalServer);
    connect(lstvCustomLogs, &QTreeWidget::itemClicked, this,
            [this] { GuardCall("lstvCustomLogs_Click", [this] { ShowCustomLogRow(); }); });
    connect(lstvLogFormats, &QTreeWidget::itemClicked, this,
            [this] { GuardCall("lstvLogFormats_Click", [this] { ShowFormatRow(); }); });
}

CustomLogDialog::~CustomLogDialog() = default;

void CustomLogDialog::LoadUndeclared()
{
    m_specifiers->Fill();
    m_specifiers->OfferFor(LineOfVersion(ServerVersion()));
}

void CustomLogDialog::Applied(ApplyOutcome outcome)
{
    // The formats just written are offered at once, as the file now holds
    // them; the text being entered stays.
    if (outcome != ApplyOutcome::Written || (!optFormat->isChecked() && !optFormatName->isChecked()))
        return;
    OfferStored(optFormat->isChecked() ? 1 : 2);
}

// --- Custom Log tab ---------------------------------------------------------

// A row chosen is shown in the fields above the list as their boxes show a
// value: the path as every path box does (the Transfer Log's), the format as
// the Log Format tab's box does (a nickname as it stands).
void CustomLogDialog::ShowCustomLogRow()
{
    QTreeWidgetItem* row = lstvCustomLogs->currentItem();
    if (!row)
        return;
    const ListViewRow shown = RowOf(row);
    const std::string format = shown.subItems.empty() ? std::string() : shown.subItems.front();
    MatchFormatKind(format);
    SetControlText(cmbLogFormat, FormatAsShown(format));
    SetControlText(txtLogFilePath, ValueShown(shown.text));
}

// Which kind of stored format the row names: a format string of the scope's
// LogFormat lines, or one of their nicknames.
void CustomLogDialog::MatchFormatKind(const std::string& format)
{
    if (!Model())
        return;
    try {
        cmbLogFormat->clear();
        cmbLogFormat->setEditText(QString());
        const std::string wanted = TrimWhiteSpace(format);
        for (const Directive* line : Model()->GetAllMatchingSubDirectives("LogFormat", ScopeNo())) {
            const std::string stored = line->GetParam(1);
            const std::string nickname = line->GetParam(2);
            if (!stored.empty() && stored == wanted) {
                optFormat->setChecked(true);
                OfferStored(1);
                return;
            }
            if (!nickname.empty() && nickname == wanted) {
                optFormatName->setChecked(true);
                OfferStored(2);
                return;
            }
        }
    } catch (const ModelError& error) {
        ShowErrorBox(error.Number(), error.Description(), "CheckFormatType", UnitKind::Form, "frmCustomLog");
    } catch (const std::exception& error) {
        ShowErrorBox(0, error.what(), "CheckFormatType", UnitKind::Form, "frmCustomLog");
    }
}

// The stored format strings (parameter 1) or nicknames (parameter 2) of the
// scope's LogFormat lines as the model holds them now: rows added since the
// last Apply are not offered. Each is offered as the format box shows it, so
// that an item chosen and then edited is edited as Apache reads it. The
// format being entered stays as it is (an emptied box would take its first
// item when one is added), the item naming it chosen.
void CustomLogDialog::OfferStored(std::int16_t parameter)
{
    if (!Model())
        return;
    const QString entered = cmbLogFormat->currentText();
    cmbLogFormat->clear();
    for (const Directive* line : Model()->GetAllMatchingSubDirectives("LogFormat", ScopeNo())) {
        const std::string value = line->GetParam(parameter);
        if (!value.empty())
            cmbLogFormat->addItem(BytesToText(FormatAsShown(value)));
    }
    cmbLogFormat->setCurrentIndex(cmbLogFormat->findText(entered, Qt::MatchExactly | Qt::MatchCaseSensitive));
    cmbLogFormat->setEditText(entered);
}

// The path box writes what every path box writes; a text that shows or
// means a listed row's path gives that row's bytes back.
std::string CustomLogDialog::LogPathParameter() const
{
    const std::string typed = ControlText(txtLogFilePath);
    for (const ListViewRow& listed : RowsOf(lstvCustomLogs))
        if (const std::string kept = TrimWhiteSpace(listed.text);
            !kept.empty() && Writable([&] { return PathParameter(typed, kept); }) == kept)
            return kept;
    return PathParameter(typed);
}

// The format box names a stored format or nickname when its text is one as
// the box shows it (a listed log's own, or one the scope's LogFormat lines
// hold, offered in the box): the file's bytes are kept, a condition after a
// listed log's format included. Any other text is a format or a nickname
// typed, which the format's rule writes so that Apache reads it as typed: a
// nickname is one word of that rule, and Apache takes a word that names a
// LogFormat nickname as that nickname, any other as a format.
std::string CustomLogDialog::LogFormatParameter() const
{
    const std::string typed = TrimWhiteSpace(ControlText(cmbLogFormat));
    if (typed.empty())
        return typed;
    std::vector<std::string> held;
    for (const ListViewRow& listed : RowsOf(lstvCustomLogs))
        if (!listed.subItems.empty())
            held.push_back(listed.subItems.front());
    if (Model())
        for (const Directive* line : Model()->GetAllMatchingSubDirectives("LogFormat", ScopeNo()))
            for (const std::int16_t parameter : {1, 2})
                held.push_back(line->GetParam(parameter));
    for (const std::string& stored : held)
        if (!TrimWhiteSpace(stored).empty() && typed == FormatAsShown(stored))
            return TrimWhiteSpace(stored);
    return FormatAsStored(typed);
}

bool CustomLogDialog::ListsLog(const std::string& path, const std::string& format) const
{
    const std::vector<ListViewRow> rows = RowsOf(lstvCustomLogs);
    return std::any_of(rows.begin(), rows.end(), [&](const ListViewRow& listed) {
        const std::string listedFormat = listed.subItems.empty() ? std::string() : listed.subItems.front();
        return ReadAlike(listed.text, path) && ReadAlike(listedFormat, format);
    });
}

bool CustomLogDialog::LogChanges() const
{
    if (TrimWhiteSpace(ControlText(txtLogFilePath)).empty() || TrimWhiteSpace(ControlText(cmbLogFormat)).empty())
        return false;
    // A text that cannot be written is Save's to refuse, saying why.
    const std::optional<std::string> path = Writable([this] { return LogPathParameter(); });
    const std::optional<std::string> format = Writable([this] { return LogFormatParameter(); });
    return !path || !format || !ListsLog(*path, *format);
}

bool CustomLogDialog::CustomLogEntered(ListViewRow& row)
{
    const std::string path = LogPathParameter();
    const std::string format = LogFormatParameter();
    RefuseFormat(format);
    if (path.empty() || format.empty())
        return false;
    const bool held = ListsLog(path, format);
    ClearCustomLog();
    if (held)
        return false;
    row = ListViewRow{path, {format}};
    return true;
}

void CustomLogDialog::ClearCustomLog()
{
    txtLogFilePath->clear();
    cmbLogFormat->setEditText(QString());
}

// --- Log Format tab ---------------------------------------------------------

void CustomLogDialog::ShowFormatRow()
{
    QTreeWidgetItem* row = lstvLogFormats->currentItem();
    if (!row)
        return;
    const ListViewRow shown = RowOf(row);
    SetControlText(txtLogFormat, FormatAsShown(shown.text));
    SetControlText(txtFormatName, OneWordShown(shown.subItems.empty() ? std::string() : shown.subItems.front()));
    m_specifiers->CheckFromContent();
}

// %I and %O need mod_logio at the server level; declined, they are taken out
// of the format and their nodes unticked.
bool CustomLogDialog::ByteCountsAllowed()
{
    const std::string format = ToUpper(TrimWhiteSpace(ControlText(txtLogFormat)));
    if (format.find("%I") == std::string::npos && format.find("%O") == std::string::npos)
        return true;
    if (Model() && EnsureModuleFileLoaded(Host(), this, *Model(), "mod_logio", kLogioQuestion))
        return true;
    SetControlText(txtLogFormat, WithoutByteCounts(TrimWhiteSpace(ControlText(txtLogFormat))));
    m_specifiers->SetTicked("%I", false);
    m_specifiers->SetTicked("%O", false);
    return false;
}

// Nicknames are compared as Apache reads them, in any letter case, as it
// looks them up; a nickname that cannot be written names no row.
QTreeWidgetItem* CustomLogDialog::FormatRowNamed(const std::string& nickname) const
{
    const std::optional<std::string> wanted = Writable([&] { return OneWordParameter(nickname); });
    if (!wanted)
        return nullptr;
    for (int i = 0; i < lstvLogFormats->topLevelItemCount(); ++i) {
        QTreeWidgetItem* listed = lstvLogFormats->topLevelItem(i);
        const ListViewRow stored = RowOf(listed);
        if (ReadAlike(stored.subItems.empty() ? std::string() : stored.subItems.front(), *wanted))
            return listed;
    }
    return nullptr;
}

bool CustomLogDialog::FormatChanges() const
{
    const std::string shown = TrimWhiteSpace(ControlText(txtLogFormat));
    if (shown.empty())
        return false;
    if (const QTreeWidgetItem* named = FormatRowNamed(ControlText(txtFormatName))) {
        const std::string stored = RowOf(named).text;
        if (FormatAsShown(stored) == shown)
            return false;
        const std::optional<std::string> format = Writable([&] { return FormatParameter(shown); });
        return !format || *format != TrimWhiteSpace(stored);
    }
    return true;
}

// What the Log Format tab's format box writes: the text by the format's rule
// (FormatAsStored). A text that rule refuses (a format of white space alone)
// but that shows a listed row's format as the box shows it is that format,
// saved again under its nickname or another: its bytes are the file's own.
std::string CustomLogDialog::FormatParameter(const std::string& shown) const
{
    try {
        return FormatAsStored(shown);
    } catch (const UnwritableValue&) {
        for (const ListViewRow& listed : RowsOf(lstvLogFormats))
            if (!TrimWhiteSpace(listed.text).empty() && FormatAsShown(listed.text) == shown)
                return TrimWhiteSpace(listed.text);
        throw;
    }
}

bool CustomLogDialog::FormatEntered(ListViewRow& row)
{
    const std::string nickname = ControlText(txtFormatName);
    // Refused before anything is asked or changed.
    RefuseFormat(FormatParameter(TrimWhiteSpace(ControlText(txtLogFormat))));
    const std::string nicknameWritten = OneWordParameter(nickname);
    // A row the file holds keeps its nickname; a new one is given none
    // that a CustomLog line could not name.
    if (!FormatRowNamed(nickname) && UnquotedParameter(nicknameWritten).find('%') != std::string::npos)
        throw NicknameWithPercent(TrimWhiteSpace(nickname));
    ByteCountsAllowed();
    const std::string shown = TrimWhiteSpace(ControlText(txtLogFormat));
    if (QTreeWidgetItem* listed = FormatRowNamed(nickname)) {
        const std::string stored = RowOf(listed).text;
        SetControlText(txtLogFormat, shown);
        // A format saved as it was shown keeps its bytes.
        if (shown.empty() || FormatAsShown(stored) == shown)
            return false;
        const std::string format = FormatParameter(shown);
        if (format != TrimWhiteSpace(stored))
            SetItemText(listed, 0, format);
        return false;
    }
    SetControlText(txtLogFormat, shown);
    if (shown.empty())
        return false;
    row = ListViewRow{FormatParameter(shown), {nicknameWritten}};
    ClearFormat();
    return true;
}

void CustomLogDialog::RefuseFormat(const std::string& written)
{
    // A log's format is its first word (a condition may follow it), which
    // Apache reads as it reads a LogFormat line's format.
    const std::vector<std::string_view> words = ConfigWords(written);
    if (!words.empty())
        RefuseWhatApacheRefuses("LogFormat", {std::string(words.front())});
}

void CustomLogDialog::ClearFormat()
{
    txtFormatName->clear();
    txtLogFormat->clear();
    m_specifiers->Clear();
}

}  // namespace corvale
