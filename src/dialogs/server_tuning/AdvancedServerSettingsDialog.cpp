/*
 * Builds the Advanced Server Settings dialog for one scope and ties each control to the directive
 * it shows and writes. The constructor lays out five tabs. It then declares every value with a
 * show step, which fills controls from the scope's own lines, and a compose step, which turns the
 * controls back into directive values; the member functions serve those steps. The deflate values
 * share one gate: pressing Apply or OK runs AskForDeflateModule, which sets m_deflateAllowed.
 * While that is false and any deflate value is set, every deflate compose returns nothing.
 * Persistent connections round-trip through a tick box, and an unlimited request count is stored
 * as 0.
 */
#include "dialogs/server_tuning/AdvancedServerSettingsDialog.h"

#include "dialogs/mime_language/ActionScriptEntryDialogs.h"
#include "dialogs/mime_language/IconSettingsDialog.h"
#include "dialogs/mime_language/LanguageSettingsDialog.h"
#include "dialogs/modules/ModulesDialogOpening.h"
#include "dialogs/server_tuning/AliasesDialog.h"
#include "dialogs/server_tuning/HelpIds.h"
#include "frame/FormLayout.h"
#include "frame/ListRows.h"
#include "frame/FormBuilding.h"
#include "frame/StepButtons.h"
#include "frame/TextBytes.h"
#include "model/Directive.h"
#include "platform/TextUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvale {

namespace {

// The script list's rows keep the line's order (method, script); the view
// shows the script first.
constexpr int kMethodColumn = 0;
constexpr int kScriptColumn = 1;

// A list with Add, Edit and Remove beside it.
QWidget* AdvancedListTab(QTreeWidget* list, QPushButton* add, QPushButton* edit, QPushButton* remove)
{
    // The list and buttons are created on the dialog and reparented here, so the tab owns them
    // once it is added to the tab widget.
    auto* tab = new QWidget;
    auto* layout = new QGridLayout(tab);
    list->setParent(tab);
    for (QPushButton* button : {add, edit, remove})
        button->setParent(tab);
    PlaceListWithButtons(layout, 0, list, {add, edit, remove});
    return tab;
}

// A frame of one label and the "Edit..." button that opens a linked dialog.
QGroupBox* LinkFrame(QWidget* parent, const char* caption, const char* label, QPushButton* button)
{
    auto* frame = new QGroupBox(caption, parent);
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(new QLabel(label, frame));
    layout->addStretch();
    layout->addWidget(button);
    return frame;
}

// Whether SetOutputFilter's list (filters joined by ';') already names the
// filter.
bool NamesFilter(const std::string& list, const std::string& filter)
{
    // Walks the ';'-separated parts, trimming and upper-casing each one before the comparison, so
    // `filter` must be passed in upper case. Example: "INCLUDES; deflate" splits at index 8 into
    // "INCLUDES" and " deflate", and the second part becomes "DEFLATE" and matches.
    std::size_t start = 0;
    // The <= reads a last, empty part after a trailing ';', and reads an empty list as one empty
    // part; start passes the end only after the last part.
    while (start <= list.size()) {
        // find gives npos when no ';' is left, and min turns that into the list's end.
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (ToUpper(Trim(list.substr(start, end - start))) == filter)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

AdvancedServerSettingsDialog::AdvancedServerSettingsDialog(const DialogHost& host, QWidget* parent)
    : SettingsDialog(host, parent)
{
    setObjectName("frmOtherSettings");
    DeclareFormHelp(help::kImapBase);
    setWindowTitle("Advanced Server Settings");
    auto* SSTab1 = Make<QTabWidget>(this, "SSTab1");

    // "General"
    auto* general = new QWidget;
    auto* generalLayout = new QVBoxLayout(general);
    // Three Edit buttons side by side, each with a key of its own.
    auto* cmdLanguageSettings = FormButton(general, "cmdLanguageSettings", "&Edit...");
    auto* cmdIconSettings = FormButton(general, "cmdIconSettings", "E&dit...");
    auto* cmdAliasSettings = FormButton(general, "cmdAliasSettings", "Ed&it...");
    generalLayout->addWidget(LinkFrame(general, "Languages", "Language Settings:", cmdLanguageSettings));
    generalLayout->addWidget(LinkFrame(general, "Icons", "Icon Settings:", cmdIconSettings));
    generalLayout->addWidget(LinkFrame(general, "Alias", "Alias Settings:", cmdAliasSettings));
    auto* imap = new QGroupBox("ImageMap Settings", general);
    auto* imapLayout = new QGridLayout(imap);
    auto* lblImapBase = Make<QLabel>(imap, "lblImapBase", "Imap Base:");
    auto* txtImapBase = Make<QLineEdit>(imap, "txtImapBase");
    auto* lblImapDefault = Make<QLabel>(imap, "lblImapDefault", "Imap Default:");
    auto* txtImapDefault = Make<QLineEdit>(imap, "txtImapDefault");
    auto* lblImapMenu = Make<QLabel>(imap, "lblImapMenu", "Imap Menu:");
    auto* cmbImapMenu = EditableCombo(imap, "cmbImapMenu", {"none", "formatted", "semiformatted", "unformatted"});
    imapLayout->addWidget(lblImapBase, 0, 0);
    imapLayout->addWidget(txtImapBase, 0, 1);
    imapLayout->addWidget(lblImapDefault, 1, 0);
    imapLayout->addWidget(txtImapDefault, 1, 1);
    imapLayout->addWidget(lblImapMenu, 2, 0);
    imapLayout->addWidget(cmbImapMenu, 2, 1);
    generalLayout->addWidget(imap);
    generalLayout->addStretch();
    SSTab1->addTab(general, "General");

    // "Actions" and "Scripts"
    auto* lstvActions = ColumnList(this, "lstvActions", {"Action", "Script"}, 200);
    auto* cmdAddAction = FormButton(this, "cmdAddAction", "A&dd...");
    auto* cmdEditAction = FormButton(this, "cmdEditAction", "&Edit...");
    auto* cmdRemoveAction = FormButton(this, "cmdRemoveAction", "&Remove");
    SSTab1->addTab(AdvancedListTab(lstvActions, cmdAddAction, cmdEditAction, cmdRemoveAction), "Actions");
    auto* lstvScripts = ColumnList(this, "lstvScripts", {"Method", "Script Name"}, 200);
    // Only the visual order changes. Logical column 0 stays the method, so a row's text is the
    // method and its first sub-item is the script, while the header shows Script Name first.
    lstvScripts->header()->moveSection(kScriptColumn, kMethodColumn);
    lstvScripts->setColumnWidth(kScriptColumn, 200);
    lstvScripts->setColumnWidth(kMethodColumn, 100);
    auto* cmdAddScript = FormButton(this, "cmdAddScript", "A&dd...");
    auto* cmdEditScript = FormButton(this, "cmdEditScript", "&Edit...");
    auto* cmdRemoveScript = FormButton(this, "cmdRemoveScript", "&Remove");
    SSTab1->addTab(AdvancedListTab(lstvScripts, cmdAddScript, cmdEditScript, cmdRemoveScript), "Scripts");

    // "SSI Settings"
    auto* ssi = new QWidget;
    auto* ssiFrame = new QGroupBox("Settings", ssi);
    auto* ssiLayout = new QGridLayout(ssiFrame);
    // One row per SSI directive; the loop below fills `box`, and the declarations further down
    // read it.
    struct SsiRow {
        const char* name;
        const char* label;
        const char* key;
        std::uint32_t help;
        QLineEdit* box = nullptr;
    };
    SsiRow ssiRows[] = {
        {"txtSSIStartTag", "SSI StartTag:", "SSIStartTag", help::kSsiStartTag},
        {"txtSSIEndTag", "SSI End Tag:", "SSIEndTag", help::kSsiEndTag},
        {"txtSSIErrorMsg", "SSI Error Message:", "SSIErrorMsg", help::kSsiErrorMsg},
        {"txtSSITimeFormat", "SSI Time Format:", "SSITimeFormat", help::kSsiTimeFormat},
        {"txtSSIUndefinedEcho", "SSI Undefined Echo:", "SSIUndefinedEcho", help::kSsiUndefinedEcho},
    };
    // Labels are pushed in the rows' order, so index i pairs ssiLabels[i] with ssiRows[i] when the
    // values are declared.
    std::vector<QLabel*> ssiLabels;
    int line = 0;
    for (SsiRow& row : ssiRows) {
        ssiLabels.push_back(new QLabel(row.label, ssiFrame));
        row.box = Make<QLineEdit>(ssiFrame, row.name);
        ssiLayout->addWidget(ssiLabels.back(), line, 0);
        ssiLayout->addWidget(row.box, line++, 1);
    }
    auto* lblXBitHack = Make<QLabel>(ssiFrame, "lblXBitHack", "X Bit Hack:");
    auto* cmbXBitHack = EditableCombo(ssiFrame, "cmbXBitHack", {"On", "Off", "Full"});
    ssiLayout->addWidget(lblXBitHack, line, 0);
    ssiLayout->addWidget(cmbXBitHack, line, 1);
    (new QVBoxLayout(ssi))->addWidget(ssiFrame);
    // The layout made on the line above is the widget's only layout, so this cast matches it.
    static_cast<QVBoxLayout*>(ssi->layout())->addStretch();
    SSTab1->addTab(ssi, "SSI Settings");

    // "Content Compression"
    auto* compression = new QWidget;
    auto* deflateFrame = new QGroupBox("Settings", compression);
    auto* deflateLayout = new QGridLayout(deflateFrame);
    struct DeflateRow {
        const char* name;
        const char* spinnerName;
        const char* label;
        const char* key;
        // What mod_deflate takes (it refuses to start on anything else); the
        // spinner stops at `maximum`.
        NumberRange takes;
        int maximum;
        std::uint32_t help;
        QLineEdit* box = nullptr;
        StepButtons* spinner = nullptr;
    };
    // Example: the buffer size accepts any number from 1 to 2147483647, but its spinner stops at
    // 32000. The other three rows stop at the top of their accepted range.
    DeflateRow deflateRows[] = {
        {"txtDeflateBufferSize", "upDeflateBufferSize",
         "Deflate Buffer Size:", "DeflateBufferSize", {1, 2147483647}, 32000, help::kDeflateBufferSize},
        {"txtDeflateCompressionLevel",
         "upDeflateCompressionLevel", "Deflate Compression Level:", "DeflateCompressionLevel", {1, 9}, 9, help::kDeflateCompressionLevel},
        {"txtDeflateMemLevel", "upDeflateMemLevel", "Deflate Mem Level:",
         "DeflateMemLevel", {1, 9}, 9, help::kDeflateMemLevel},
        {"txtDeflateWindowSize", "upDeflateWindowSize",
         "Deflate Window Size:", "DeflateWindowSize", {1, 15}, 15, help::kDeflateWindowSize},
    };
    std::vector<QLabel*> deflateLabels;
    line = 0;
    for (DeflateRow& row : deflateRows) {
        deflateLabels.push_back(new QLabel(row.label, deflateFrame));
        row.box = Make<QLineEdit>(deflateFrame, row.name);
        row.box->setMaximumWidth(90);
        // The steps run from the accepted minimum up to the row's `maximum`, never past it.
        row.spinner = Make<StepButtons>(deflateFrame, row.spinnerName, row.box, static_cast<int>(row.takes.minimum),
                                        row.maximum);
        deflateLayout->addWidget(deflateLabels.back(), line, 0);
        deflateLayout->addWidget(row.box, line, 1);
        deflateLayout->addWidget(row.spinner, line++, 2, Qt::AlignLeft);
    }
    // The column after the spinners takes the spare width, so the boxes and spinners stay narrow
    // on the left.
    deflateLayout->setColumnStretch(2, 1);
    auto* noteFrame = new QGroupBox("Deflate Filter Note", compression);
    auto* noteLayout = new QGridLayout(noteFrame);
    // Kept as members because ShowFilterNote, FilterNote, DeflateGroupSet and DeflateEdited read
    // these controls after construction.
    chkDeflateFilterNoteType = Make<QCheckBox>(noteFrame, "chkDeflateFilterNoteType", "Type:");
    cmbDeflateFilterNoteType = EditableCombo(noteFrame, "cmbDeflateFilterNoteType", {"Input", "Output", "Ratio"});
    auto* lblDeflateFilterNoteName = Make<QLabel>(noteFrame, "lblDeflateFilterNoteName", "Note Name:");
    txtDeflateFilterNoteName = Make<QLineEdit>(noteFrame, "txtDeflateFilterNoteName");
    noteLayout->addWidget(chkDeflateFilterNoteType, 0, 0);
    noteLayout->addWidget(cmbDeflateFilterNoteType, 0, 1);
    noteLayout->addWidget(lblDeflateFilterNoteName, 1, 0);
    noteLayout->addWidget(txtDeflateFilterNoteName, 1, 1);
    auto* compressionLayout = new QVBoxLayout(compression);
    compressionLayout->addWidget(deflateFrame);
    compressionLayout->addWidget(noteFrame);
    compressionLayout->addStretch();
    SSTab1->addTab(compression, "Content Compression");

    // "Connections": the two frames side by side.
    auto* connections = new QWidget;
    auto* keepAliveFrame = Make<QGroupBox>(connections, "frameKeepAliveTimout", "Persistent Connections");
    chkAllowPersistentConnections =
        Make<QCheckBox>(keepAliveFrame, "chkAllowPersistentConnections", "Allow Persistent Connections");
    auto* lblKeepAliveTimeout = Make<QLabel>(keepAliveFrame, "lblKeepAliveTimeout", "Timeout for Next Connection:");
    txtKeepAliveTimeout = Make<QLineEdit>(keepAliveFrame, "txtKeepAliveTimeout");
    txtKeepAliveTimeout->setFixedWidth(70);
    auto* keepAliveLayout = new QGridLayout(keepAliveFrame);
    // The tick box spans both columns; the label and timeout box share the row below.
    keepAliveLayout->addWidget(chkAllowPersistentConnections, 0, 0, 1, 2);
    keepAliveLayout->addWidget(lblKeepAliveTimeout, 1, 0);
    keepAliveLayout->addWidget(txtKeepAliveTimeout, 1, 1);
    keepAliveLayout->setRowStretch(2, 1);
    keepAliveLayout->setColumnStretch(2, 1);
    auto* requestsFrame = new QGroupBox("Requests", connections);
    optMaxRequestPerConnection =
        Make<QRadioButton>(requestsFrame, "optMaxRequestPerConnection", "Maximum Requests per Connection:");
    txtMaxKeepAliveRequests = Make<QLineEdit>(requestsFrame, "txtMaxKeepAliveRequests");
    txtMaxKeepAliveRequests->setFixedWidth(70);
    optUnlimitedRequestPerConnection =
        Make<QRadioButton>(requestsFrame, "optUnlimitedRequestPerConnection", "Unlimited Requests per Connection");
    auto* requestsLayout = new QGridLayout(requestsFrame);
    requestsLayout->addWidget(optMaxRequestPerConnection, 0, 0);
    requestsLayout->addWidget(txtMaxKeepAliveRequests, 0, 1);
    requestsLayout->addWidget(optUnlimitedRequestPerConnection, 1, 0, 1, 2);
    requestsLayout->setRowStretch(2, 1);
    requestsLayout->setColumnStretch(2, 1);
    auto* connectionsLayout = new QHBoxLayout(connections);
    connectionsLayout->addWidget(keepAliveFrame);
    connectionsLayout->addWidget(requestsFrame);
    SSTab1->addTab(connections, "Connections");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    // OkCancelApplyRow sets the three pointers; they are wired at the end of the constructor.
    QPushButton *cmdOk, *CmdCancel, *cmdApply;
    layout->addLayout(OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply));
    resize(560, 400);

    // The declarations, in the order they are saved.
    DeclareWord(txtImapBase, "ImapBase", {.label = lblImapBase, .help = help::kImapBase});
    DeclareWord(txtImapDefault, "ImapDefault", {.label = lblImapDefault, .help = help::kImapDefault});
    DeclareWord(cmbImapMenu, "ImapMenu", {.label = lblImapMenu, .help = help::kImapMenu});
    // One Script line per row; AskScript fills or edits a row, and the Action list below works the
    // same way through AskAction.
    DeclareRows(lstvScripts, "Script", RowSaving::LinePerRow,
                {.entry = [this](ListViewRow& row) { return AskScript(row); },
                 .add = cmdAddScript,
                 .edit = cmdEditScript,
                 .remove = cmdRemoveScript},
                {.help = help::kScripts});
    DeclareRows(lstvActions, "Action", RowSaving::LinePerRow,
                {.entry = [this](ListViewRow& row) { return AskAction(row); },
                 .add = cmdAddAction,
                 .edit = cmdEditAction,
                 .remove = cmdRemoveAction},
                {.help = help::kActions});
    // The buttons are tagged with their directive and show no tip of their own.
    for (QWidget* button : {cmdAddAction, cmdEditAction, cmdRemoveAction})
        DeclareTagged(button, "Action", {.tip = TipSource::None});
    for (QWidget* button : {cmdAddScript, cmdEditScript, cmdRemoveScript})
        DeclareTagged(button, "Script", {.tip = TipSource::None});
    // After a removal the focus goes back to the script list rather than staying on the button.
    connect(cmdRemoveScript, &QPushButton::clicked, lstvScripts, [lstvScripts] { lstvScripts->setFocus(); });

    // The keys are the SSI directive names, so each box reads and writes the line of the same
    // name.
    for (std::size_t i = 0; i < std::size(ssiRows); ++i)
        DeclareWord(ssiRows[i].box, ssiRows[i].key, {.label = ssiLabels[i], .help = ssiRows[i].help});
    DeclareWord(cmbXBitHack, "XBitHack", {.label = lblXBitHack, .help = help::kXBitHack});

    // The deflate values wait for the module: while the user declined it,
    // they are not written and their edits wait for the next save.
    std::vector<ValueControl> deflateControls{chkDeflateFilterNoteType, cmbDeflateFilterNoteType,
                                              txtDeflateFilterNoteName};
    // The group spans all four number boxes and the three note controls, so any of them being set
    // makes SetOutputFilter take DEFLATE.
    for (const DeflateRow& row : deflateRows)
        deflateControls.push_back(row.box);
    // Cases in order: no deflate value set adds nothing; a declined module writes nothing; a list
    // that already names DEFLATE stays unchanged. Otherwise DEFLATE is appended.
    DeclareValue(deflateControls, {.compose = [this](const ValueStore& now) -> std::optional<ComposedValues> {
                     // DEFLATE joins the scope's filters; those already there stay.
                     if (!DeflateGroupSet())
                         return ComposedValues{};
                     // nullopt rather than an empty set: this is the "nothing while declined"
                     // result that DeflateValue also gives.
                     if (!m_deflateAllowed)
                         return std::nullopt;
                     const std::string filters = Trim(now.Read("SetOutputFilter").value_or(""));
                     if (NamesFilter(filters, "DEFLATE"))
                         return ComposedValues{};
                     // Example: an empty list gives "DEFLATE", and "INCLUDES" gives
                     // "INCLUDES;DEFLATE".
                     return ComposedValues{{"SetOutputFilter", filters.empty() ? "DEFLATE" : filters + ";DEFLATE"}};
                 }});
    // Gives the first parameter of the scope's own line for `key`, or an empty string when the
    // scope holds no such line. It is used both to fill a row's box and as that row's held value.
    auto firstParam = [](const ValueStore& now, const std::string& key) {
        const Directive* line = now.OwnLine(key);
        return line ? line->GetParam(1) : std::string();
    };
    for (std::size_t i = 0; i < std::size(deflateRows); ++i) {
        const DeflateRow& row = deflateRows[i];
        // m_deflateBoxes has four slots, one per deflate row, for DeflateEdited and
        // DeflateGroupSet to scan.
        m_deflateBoxes[i] = row.box;
        DeclareTagged(row.spinner, row.key, {.tip = TipSource::None});
        // Each number box is a value of its own, checked against the row's accepted range. Its
        // compose goes through DeflateValue, so a declined module withholds it.
        DeclareValue({{row.box, row.key, {.label = deflateLabels[i], .help = row.help, .numbers = row.takes}}},
                     {.show = [box = row.box, key = std::string(row.key),
                                          firstParam](const ValueStore& now) { SetControlText(box, firstParam(now, key)); },
                                 .compose = [this, box = row.box, key = std::string(row.key)](const ValueStore&) {
                                     // Surrounding whitespace is dropped before the value is
                                     // written.
                                     return DeflateValue(key, TrimWhiteSpace(ControlText(box)));
                                 },
                                 .held = firstParam});
    }
    // The tick box, type and name together write one DeflateFilterNote line.
    DeclareValue({{chkDeflateFilterNoteType, "DeflateFilterNote",
                   {.help = help::kDeflateFilterNote, .tip = TipSource::None}},
                  {cmbDeflateFilterNoteType, "DeflateFilterNote", {.help = help::kDeflateFilterNote}},
                  {txtDeflateFilterNoteName, "DeflateFilterNote",
                   {.label = lblDeflateFilterNoteName, .help = help::kDeflateFilterNote}}},
                 {.show = [this](const ValueStore& now) { ShowFilterNote(now); },
                  .compose = [this](const ValueStore& now) -> std::optional<ComposedValues> {
                      // The gate is checked before FilterNote runs. While the module is declined,
                      // a type without a name is therefore not refused.
                      if (DeflateGroupSet() && !m_deflateAllowed)
                          return std::nullopt;
                      // FilterNote gets the line the scope holds, so words the user left alone
                      // keep their bytes.
                      return DeflateValue("DeflateFilterNote", FilterNote(now.OwnLine("DeflateFilterNote")));
                  }});
    // The type combo is usable only while its tick box is ticked; DeflateGroupSet still counts its
    // text either way.
    EnableWhenChecked(cmbDeflateFilterNoteType, chkDeflateFilterNoteType);

    // The timeout belongs to the persistent connection: unticking the box
    // deletes it, although the box then greys the timeout out.
    DeclareValue({{chkAllowPersistentConnections, "KeepAlive", {.help = help::kKeepAlive, .tip = TipSource::None}},
                  {txtKeepAliveTimeout, "KeepAliveTimeout",
                   {.label = lblKeepAliveTimeout, .help = help::kKeepAliveTimeout, .numbers = NumberRange{}}}},
                 {.show = [this](const ValueStore& now) { ShowPersistentConnections(now); },
                  .compose = [this](const ValueStore& now) {
                      // The box's state, not the line read at show time, decides both values.
                      const bool on = chkAllowPersistentConnections->isChecked();
                      return std::optional<ComposedValues>(
                          {{"KeepAlive", HeldSpelling(now, "KeepAlive", on ? "On" : "Off")},
                           {"KeepAliveTimeout", on ? TrimWhiteSpace(ControlText(txtKeepAliveTimeout)) : std::string()}});
                  }});
    // The timeout box and its label grey out together with the tick box.
    EnableWhenChecked(txtKeepAliveTimeout, chkAllowPersistentConnections);
    EnableWhenChecked(lblKeepAliveTimeout, chkAllowPersistentConnections);
    // Both radio buttons and the number box write the one MaxKeepAliveRequests line through
    // MaxRequests.
    DeclareValue({{optMaxRequestPerConnection, "MaxKeepAliveRequests",
                   {.help = help::kMaxKeepAliveRequests, .tip = TipSource::None}},
                  {optUnlimitedRequestPerConnection, "MaxKeepAliveRequests",
                   {.help = help::kMaxKeepAliveRequests, .tip = TipSource::None}},
                  {txtMaxKeepAliveRequests, "MaxKeepAliveRequests",
                   {.help = help::kMaxKeepAliveRequests, .numbers = NumberRange{}}}},
                 {.show = [this](const ValueStore& now) { ShowMaxRequests(now); },
                  .compose = [this](const ValueStore&) {
                      return std::optional<ComposedValues>({{"MaxKeepAliveRequests", MaxRequests()}});
                  }});
    connect(optUnlimitedRequestPerConnection, &QRadioButton::toggled, this, [this](bool unlimited) {
        // The box keeps its number: choosing the maximum again shows it.
        txtMaxKeepAliveRequests->setEnabled(!unlimited && optMaxRequestPerConnection->isEnabled());
    });

    // Each Edit button opens its linked dialog with no directive key of its own.
    DeclareSettingsButton<LanguageSettingsDialog>(cmdLanguageSettings, "", {.tip = TipSource::None});
    DeclareSettingsButton<IconSettingsDialog>(cmdIconSettings, "", {.tip = TipSource::None});
    DeclareSettingsButton<AliasesDialog>(cmdAliasSettings, "", {.tip = TipSource::None});

    // Asked before the Apply sequence reloads the model (see the class).
    connect(cmdApply, &QPushButton::clicked, this, [this] { AskForDeflateModule(); });
    // Qt calls a signal's slots in the order they were connected, and both of these are connected
    // ahead of BindButtons.
    connect(cmdOk, &QPushButton::clicked, this, [this] { AskForDeflateModule(); });
    BindButtons(cmdOk, CmdCancel, cmdApply);
}

bool AdvancedServerSettingsDialog::AskAction(ListViewRow& row)
{
    // An empty row means Add. Any text or sub-item means Edit, and the entry dialog is then
    // prefilled.
    const bool editing = !row.text.empty() || !row.subItems.empty();
    // The action entry gets the model and scope.
    ActionEntryDialog entry(Host(), Model(), ScopeNo(), this);
    entry.setWindowTitle(editing ? "Edit Action" : "Add Action");
    if (editing)
        entry.SetRow(row.text, row.subItems.empty() ? "" : row.subItems.front());
    const std::string type = row.text;
    // The row is replaced only inside the callback that Run is given; ActionType receives the
    // row's former text.
    return entry.Run(this, [&] { row = ListViewRow{entry.ActionType(type), {entry.Script()}}; });
}

bool AdvancedServerSettingsDialog::AskScript(ListViewRow& row)
{
    const bool editing = !row.text.empty() || !row.subItems.empty();
    ScriptEntryDialog entry(Host(), this);
    entry.setWindowTitle(editing ? "Edit Script" : "Add Script");
    if (editing)
        entry.SetRow(row.text, row.subItems.empty() ? std::string() : row.subItems.front());
    const std::string method = row.text;
    return entry.Run(this, [&] {
        row = ListViewRow{entry.Method(method), {entry.Script()}};
        // The method and script are checked together as the two parameters of the Script line.
        RefuseWhatApacheRefuses("Script", {row.text, row.subItems.front()});
    });
}

bool AdvancedServerSettingsDialog::DeflateEdited() const
{
    // Any of the four number boxes or the three note controls counts as an edit.
    return std::any_of(std::begin(m_deflateBoxes), std::end(m_deflateBoxes),
                       [this](const QLineEdit* box) { return IsEdited(box); }) ||
           IsEdited(chkDeflateFilterNoteType) || IsEdited(cmbDeflateFilterNoteType) ||
           IsEdited(txtDeflateFilterNoteName);
}

bool AdvancedServerSettingsDialog::DeflateGroupSet() const
{
    // The type counts even when its box is unticked.
    bool set = !TrimWhiteSpace(ControlText(cmbDeflateFilterNoteType)).empty() ||
               !TrimWhiteSpace(ControlText(txtDeflateFilterNoteName)).empty();
    for (const QLineEdit* box : m_deflateBoxes)
        set = set || !TrimWhiteSpace(ControlText(box)).empty();
    return set;
}

void AdvancedServerSettingsDialog::AskForDeflateModule()
{
    // Reset on every press, so a No given on an earlier Apply does not outlast the next press.
    m_deflateAllowed = true;
    // The question comes only with a scope, an edited deflate control and a non-blank group.
    // Example: clearing every deflate box skips it, because the group is then not set.
    if (HasScope() && DeflateEdited() && DeflateGroupSet())
        m_deflateAllowed = EnsureModuleLoaded(Host(), this, *Model(), "deflate_module");
}

std::string AdvancedServerSettingsDialog::FilterNote(const Directive* held) const
{
    // Each box one word as typed; a word the line holds keeps its bytes.
    const bool typed = held && held->GetParamCount() > 1;
    // A line with two or more parameters is typed. Example: "DeflateFilterNote Ratio ratio_info"
    // gives name "ratio_info" from parameter 2 and type "Ratio" from parameter 1; a one-parameter
    // line gives only the name.
    const std::string name = WordOf(txtDeflateFilterNoteName, held ? held->GetParam(typed ? 2 : 1) : "");
    // With the box unticked, only the name is written, whatever the combo holds.
    if (!chkDeflateFilterNoteType->isChecked())
        return name;
    const std::string type = WordOf(cmbDeflateFilterNoteType, typed ? held->GetParam(1) : "");
    // A type alone is read by Apache as the note's name.
    if (!type.empty() && name.empty())
        RefuseValue("DeflateFilterNote needs a Note Name after its type " + type +
                    ": alone, Apache would read the type as the name of the note. Type the Note Name, or empty the "
                    "type as well to remove the line");
    // Trim drops the joining space when the type is empty. Example: an empty type and the name
    // "ratio_info" give just "ratio_info".
    return Trim(type + " " + name);
}

std::string AdvancedServerSettingsDialog::MaxRequests() const
{
    // Unlimited is written as "0", which ShowMaxRequests reads back as Unlimited.
    return optUnlimitedRequestPerConnection->isChecked() ? "0" : TrimWhiteSpace(ControlText(txtMaxKeepAliveRequests));
}

std::optional<ComposedValues> AdvancedServerSettingsDialog::DeflateValue(const std::string& key,
                                                                        const std::string& value) const
{
    // A non-blank group with the module declined writes nothing, so the scope's line stays as it
    // is.
    if (DeflateGroupSet() && !m_deflateAllowed)
        return std::nullopt;
    return ComposedValues{{key, value}};
}

void AdvancedServerSettingsDialog::ShowFilterNote(const ValueStore& now)
{
    const Directive* note = now.OwnLine("DeflateFilterNote");
    // With no line in the scope, the controls keep whatever they already show.
    if (!note)
        return;
    const bool typed = note->GetParamCount() > 1;
    if (typed)
        SetControlText(cmbDeflateFilterNoteType, note->GetParam(1));
    SetControlText(txtDeflateFilterNoteName, note->GetParam(typed ? 2 : 1));
    // The tick box follows the line: ticked only when the line has a type.
    chkDeflateFilterNoteType->setChecked(typed);
}

void AdvancedServerSettingsDialog::ShowPersistentConnections(const ValueStore& now)
{
    const Directive* keepAlive = now.OwnLine("KeepAlive");
    // A missing line, or any value other than On in any case, leaves the box unticked.
    const bool on = keepAlive && EqualsNoCase(keepAlive->GetParam(1), "On");
    chkAllowPersistentConnections->setChecked(on);
    // An unticked box leaves the timeout unread.
    const Directive* timeout = on ? now.OwnLine("KeepAliveTimeout") : nullptr;
    // The box is always set, so a scope without the line, or with persistent connections off,
    // shows it empty.
    SetControlText(txtKeepAliveTimeout, timeout ? timeout->GetParam(1) : std::string());
}

void AdvancedServerSettingsDialog::ShowMaxRequests(const ValueStore& now)
{
    const Directive* requests = now.OwnLine("MaxKeepAliveRequests");
    if (!requests)
        return;
    const std::string value = requests->GetParam(1);
    // Only the exact text "0" selects Unlimited. Example: "100" selects Maximum and fills the box
    // with 100.
    if (value == "0") {
        optUnlimitedRequestPerConnection->setChecked(true);
    } else {
        optMaxRequestPerConnection->setChecked(true);
        SetControlText(txtMaxKeepAliveRequests, value);
    }
}

void AdvancedServerSettingsDialog::Activated()
{
    // The box is only ever disabled here, never enabled, when the dialog becomes active with
    // Unlimited chosen.
    if (optUnlimitedRequestPerConnection->isChecked())
        txtMaxKeepAliveRequests->setEnabled(false);
}

}  // namespace corvale
