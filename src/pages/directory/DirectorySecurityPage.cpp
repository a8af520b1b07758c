/*
 * The Directory Security property page: Allow and Deny host boxes with a wizard, Order, the
 * Require kind and names, Satisfy, authentication settings, the AllowOverride choices, an Options
 * editor and SetHandler. The constructor builds the controls and declares the single-word and path
 * ones to the DirectivePage base by directive name. DeclareValues and PrepareControls give the
 * values spread over several controls their show, compose, held and write callbacks, which read
 * the scope's own lines through a ValueStore. LoadUndeclared refills the handler list after the
 * declared values are shown. OverrideChoiceChanged keeps "None" apart from the other overrides,
 * and RunWizard rewrites the host and Order boxes from the wizard's answer.
 */
#include "pages/directory/DirectorySecurityPage.h"

#include "frame/ControlTags.h"
#include "frame/FormBuilding.h"
#include "frame/FormLayout.h"
#include "frame/ModalDialogs.h"
#include "frame/TextBytes.h"
#include "frame/ValueStore.h"
#include "model/AddressLimits.h"
#include "model/ConfigFile.h"
#include "pages/directory/DirectoryOptionsDialog.h"
#include "pages/directory/HelpIds.h"
#include "pages/directory/HostAccessWizard.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace corvale {

namespace {

// Why a Require line of names without its kind is not written.
std::string RequireWithoutKind(const std::string& names)
{
    // Called only when names is not empty, so front() has a word. For example, names "alice bob"
    // says Apache would read alice as the kind.
    const std::string first = UnquotedParameter(ConfigWords(names).front());
    return "Require needs its kind (user, group, valid-user, ...) before the names: without one, Apache reads " +
           first + " as the kind. Choose a kind, or empty both boxes to remove the line.";
}

// A list box as large as its rows: every entry shows whole, without scroll
// bars.
void FitToRows(QListWidget& list)
{
    // An empty list keeps its size, rather than shrinking to a height of just its frame.
    if (list.count() == 0)
        return;
    // The frame counts twice: once at the top and bottom, once at the left and right.
    const int frame = 2 * list.frameWidth();
    int rows = 0;
    for (int i = 0; i < list.count(); ++i)
        rows += list.sizeHintForRow(i);
    list.setFixedHeight(rows + frame);
    // The widest row plus the frame, plus one average character as margin.
    list.setMinimumWidth(list.sizeHintForColumn(0) + frame + list.fontMetrics().averageCharWidth());
}

// The hosts of a scope's Allow or Deny lines as its box shows them.
std::string HostsShown(const ValueStore& now, const std::string& name)
{
    // Trimmed, so this held text and the box's text compare without outer blanks; it is also the
    // shown text ListedWords compares the box with.
    return TrimWhiteSpace(security::HostsOfLines(now.OwnLines(name)));
}

bool IsNone(const QListWidgetItem* item)
{
    // "None" is recognised ignoring case and surrounding blanks.
    return EqualsNoCase(Trim(ItemText(item)), "None");
}

}  // namespace

DirectorySecurityPage::DirectorySecurityPage() : DirectivePage(PageFrameOptions{.acceptsListItem = true})
{
    setObjectName("ppgDirectorySecurity");
    DeclareFormHelp(help::kDirectorySecurity);
    setWindowTitle("Directory Security");

    auto* access = Make<QGroupBox>(this, "Frame4", "Authenticated Access");
    auto* lblAllow = Make<QLabel>(access, "lblAllow", "Allow from :");
    txtAllow = Make<QLineEdit>(access, "txtAllow");
    auto* cmdWizard = Make<QPushButton>(this, "CmdWizard", "Wizard...");
    auto* lblDeny = Make<QLabel>(access, "lblDeny", "Deny from :");
    txtDeny = Make<QLineEdit>(access, "txtDeny");
    auto* lblOrder = Make<QLabel>(access, "lblOrder", "Order :");
    cmbOrder = EditableCombo(access, "cmbOrder", {"Allow,Deny", "Deny,Allow", "Mutual-failure"});
    auto* lblRequire = Make<QLabel>(access, "lblRequire", "Require :");
    cmbRequire = EditableCombo(access, "cmbRequire", {"user", "group", "valid-user", "file-owner", "file-group"});
    auto* lblRequireFields = Make<QLabel>(access, "Label31", "'Require' fields");
    txtRequireFields = Make<QLineEdit>(access, "txtRequireFields");
    auto* lblSatisfy = Make<QLabel>(access, "lblSatisfy", "Satisfy :");
    auto* cmbSatisfy = EditableCombo(access, "cmbSatisfy", {"any", "all"});
    auto* lblAuthoritative = Make<QLabel>(access, "Label1", "Authentication Authoritative :");
    auto* cmbAuthenticationAuthoritative = EditableCombo(access, "cmbAuthenticationAuthoritative", {"on", "off"});
    auto* lblAuthenticationUserFile = Make<QLabel>(access, "lblAuthenticationUserFile", "Authentication User File :");
    auto* txtAuthenticationUserFile = Make<QLineEdit>(access, "txtAuthenticationUserFile");
    auto* cmdBrowseAuthUserFile = Make<QPushButton>(access, "cmdBrowseAuthUserFile", "Browse...");
    auto* lblAuthenticationGroupFile =
        Make<QLabel>(access, "lblAuthenticationGroupFile", "Authentication Group File :");
    auto* txtAuthenticationGroupFile = Make<QLineEdit>(access, "txtAuthenticationGroupFile");
    auto* cmdBrowseAuthGroupFile = Make<QPushButton>(access, "cmdBrowseAuthGroupFile", "Browse...");
    auto* overrides = Make<QGroupBox>(this, "Frame6", "Allow Override");
    lblAllowOverride = Make<QLabel>(overrides, "lblAllowOverride", "Allow Overrides :");
    lstAllowOverride = Make<QListWidget>(overrides, "lstAllowOverride");
    // Several overrides can be chosen at once; OverrideChoiceChanged keeps "None" from being
    // chosen with others.
    lstAllowOverride->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* lblOptions = Make<QLabel>(overrides, "lblOptions", "Options:");
    cmdEditOptions = Make<QPushButton>(overrides, "cmdEditOptions", "&Edit...");
    lblSetHandler = Make<QLabel>(overrides, "lblSetHandler", "Set Handler :");
    cmbSetHandler = EditableCombo(overrides, "cmbSetHandler", {});

    auto* accessGrid = new QGridLayout(access);
    int row = 0;
    // Each row puts its label in column 0, its field in column 1 and, where there is one, its
    // browse button in column 2.
    for (auto [label, field, button] : std::initializer_list<std::tuple<QWidget*, QWidget*, QWidget*>>{
             {lblAllow, txtAllow, nullptr},
             {lblDeny, txtDeny, nullptr},
             {lblOrder, cmbOrder, nullptr},
             {lblRequire, cmbRequire, nullptr},
             {lblRequireFields, txtRequireFields, nullptr},
             {lblSatisfy, cmbSatisfy, nullptr},
             {lblAuthoritative, cmbAuthenticationAuthoritative, nullptr},
             {lblAuthenticationUserFile, txtAuthenticationUserFile, cmdBrowseAuthUserFile},
             {lblAuthenticationGroupFile, txtAuthenticationGroupFile, cmdBrowseAuthGroupFile}}) {
        accessGrid->addWidget(label, row, 0);
        accessGrid->addWidget(field, row, 1);
        if (button)
            accessGrid->addWidget(button, row, 2);
        ++row;
    }
    // The wizard stands beside the Allow box; the frame's rows keep their
    // labels whole within the sheet's width.
    accessGrid->addWidget(cmdWizard, 0, 2);
    accessGrid->setColumnStretch(1, 1);
    auto* overridesGrid = new QGridLayout(overrides);
    overridesGrid->addWidget(lblAllowOverride, 0, 0, Qt::AlignTop);
    overridesGrid->addWidget(lstAllowOverride, 0, 1, 3, 1);
    overridesGrid->addWidget(lblOptions, 0, 2);
    overridesGrid->addWidget(cmdEditOptions, 0, 3);
    overridesGrid->addWidget(lblSetHandler, 1, 2);
    overridesGrid->addWidget(cmbSetHandler, 1, 3);
    overridesGrid->setRowStretch(2, 1);
    overridesGrid->setColumnStretch(1, 1);
    overridesGrid->setColumnStretch(3, 1);
    // No scroll bars: ShowOverrides sizes the list through FitToRows to hold every row.
    lstAllowOverride->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstAllowOverride->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // "None" allows nothing: chosen, it takes back the other choices, and
    // another choice takes it back.
    connect(lstAllowOverride, &QListWidget::itemSelectionChanged, this, [this] { OverrideChoiceChanged(); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(access, 0, 0);
    layout->addWidget(overrides, 1, 0);
    layout->setRowStretch(2, 1);

    // Tooltips come from the catalogue; the wizard, the browse buttons and the
    // handler list show none.
    const ControlOptions noTip{.tip = TipSource::None};
    DeclareButton(
        cmdWizard, "Option", [this] { RunWizard(); }, {.help = help::kDirectoryOptions, .tip = TipSource::None});
    DeclareWord(cmbOrder, "Order", {.label = lblOrder, .help = help::kSecurityOrder});
    DeclareWord(cmbSatisfy, "Satisfy", {.label = lblSatisfy, .help = help::kSecuritySatisfy});
    DeclareWord(cmbAuthenticationAuthoritative, "AuthAuthoritative",
                {.label = lblAuthoritative, .help = help::kSecurityAuthAuthoritative});
    DeclarePath(txtAuthenticationUserFile, "AuthUserFile",
                {.label = lblAuthenticationUserFile, .help = help::kSecurityAuthUserFile});
    DeclareButton(cmdBrowseAuthUserFile, "AuthUserFile",
                  [this, txtAuthenticationUserFile] { BrowseForFile(this, txtAuthenticationUserFile); }, noTip);
    EnableByLocality(cmdBrowseAuthUserFile, Locality::LocalServer);
    DeclarePath(txtAuthenticationGroupFile, "AuthGroupFile",
                {.label = lblAuthenticationGroupFile, .help = help::kSecurityAuthGroupFile});
    DeclareButton(cmdBrowseAuthGroupFile, "AuthGroupFile",
                  [this, txtAuthenticationGroupFile] { BrowseForFile(this, txtAuthenticationGroupFile); }, noTip);
    EnableByLocality(cmdBrowseAuthGroupFile, Locality::LocalServer);
    // The page is marked edited only when EditOptions returns true; a cancelled editor marks
    // nothing.
    DeclareButton(
        cmdEditOptions, "Option",
        [this] {
            if (OptionsEditor().EditOptions())
                NoteEdit(cmdEditOptions);
        },
        {.label = lblOptions, .help = help::kDirectoryOptions});
    DeclareWord(cmbSetHandler, "SetHandler",
                {.label = lblSetHandler, .help = help::kSecurityRequire, .tip = TipSource::None});
    // Allow, Deny, Require and AllowOverride span several controls or need their own compose, so
    // they are declared apart from the single controls above.
    DeclareValues(lblAllow, lblDeny, lblRequire);
    // Connected after the OverrideChoiceChanged connection, and Qt calls slots in connection
    // order, so the edit is noted once the None rule has already adjusted the selection.
    connect(lstAllowOverride, &QListWidget::itemSelectionChanged, this, [this] { NoteEdit(lstAllowOverride); });
    DeclareTabOrder({txtAllow, cmdWizard, txtDeny, cmbOrder, cmbRequire, txtRequireFields, cmbSatisfy,
                     cmbAuthenticationAuthoritative, txtAuthenticationUserFile, cmdBrowseAuthUserFile,
                     txtAuthenticationGroupFile, cmdBrowseAuthGroupFile, lstAllowOverride, cmdEditOptions, cmbSetHandler});
}

void DirectorySecurityPage::DeclareValues(QLabel* lblAllow, QLabel* lblDeny, QLabel* lblRequire)
{
    // A failure the model reports is said here, and the save stops; a value
    // it refused goes on to the Apply, which then writes nothing.
    struct Hosts {
        QLineEdit* box;
        const char* key;
        QLabel* label;
        std::uint32_t help;
    };
    for (const Hosts& hosts : {Hosts{txtAllow, "Allow", lblAllow, help::kDirectorySecurity},
                               Hosts{txtDeny, "Deny", lblDeny, help::kSecurityDeny}}) {
        QLineEdit* box = hosts.box;
        const std::string key = hosts.key;
        // Allow and Deny share one declaration shape and differ only by box, key, label and help.
        DeclareValue({{box, key, {.label = hosts.label, .help = hosts.help}}},
                     {.show = [box, key](const ValueStore& now) {
                          // The box shows the joined hosts untrimmed; HostsShown gives the trimmed
                          // form used to compare.
                          SetControlText(box, security::HostsOfLines(now.OwnLines(key)));
                      },
                      // Each host one word as typed, and one Apache takes; a host the
                      // lines hold keeps what Apache reads of it. A box that shows the
                      // lines as they stand writes nothing, whatever they hold.
                      .compose = [this, box, key](const ValueStore& now) {
                          // The words the lines hold are passed so that a host typed the same
                          // keeps what Apache reads of it.
                          const std::vector<std::string> stored = security::StoredWords(now.OwnLines(key), 2);
                          // Taken once per compose and captured by value, so every host is checked
                          // against the same server version.
                          const ApacheLine apache = LineOfVersion(ServerVersion());
                          return std::optional<ComposedValues>(
                              {{key, security::ListedWords(ControlText(box), HostsShown(now, key), stored,
                                                           "the " + key + " lines",
                                                           [apache](const std::string& host) {
                                                               return HostRefusal(host, apache);
                                                           })}});
                      },
                      .held = HostsShown,
                      .write = [](ValueStore& store, const std::string& name, const std::string& hosts) {
                          // Any result of WriteHosts other than UpdateDone is reported as the line
                          // not written.
                          return security::WriteHosts(*store.Model(), name, hosts, store.ScopeNo()) == UpdateDone
                                     ? Result::Done()
                                     : LineNotWritten(name);
                      }});
    }
    DeclareValue({{cmbRequire, "Require", {.label = lblRequire, .help = help::kSecurityRequire}},
                  {txtRequireFields, "Require", {.help = help::kSecurityRequire}}},
                 {.show =
                      [this](const ValueStore& now) {
                          // Both boxes are cleared first, so a scope without a Require line, or
                          // one whose first parameter is empty, shows both empty.
                          SetControlText(cmbRequire, "");
                          SetControlText(txtRequireFields, "");
                          const Directive* require = now.OwnLine("Require");
                          if (require && !require->GetParam(1).empty()) {
                              SetControlText(cmbRequire, require->GetParam(1));
                              SetControlText(txtRequireFields, require->GetParamListFrom(2));
                          }
                      },
                  // The kind one word and the names a list, each as typed; a word the
                  // line holds keeps its bytes.
                  .compose = [this](const ValueStore& now) {
                      const Directive* require = now.OwnLine("Require");
                      // WordOf gets the line's own kind, so a kind typed the same as the line's
                      // keeps its stored bytes.
                      const std::string kind = WordOf(cmbRequire, require ? require->GetParam(1) : "");
                      const std::string names = security::ListedWords(
                          ControlText(txtRequireFields), require ? require->GetParamListFrom(2) : std::string(),
                          require ? security::StoredWords({require}, 2) : std::vector<std::string>{},
                          "the Require line");
                      // Names alone would be read as the kind: refused, the whole Apply with it.
                      if (kind.empty() && !names.empty())
                          RefuseValue(RequireWithoutKind(names));
                      // For example, kind "user" and names "alice bob" compose "user alice bob".
                      return std::optional<ComposedValues>({{"Require", JoinWords({kind, names})}});
                  },
                  .held = [](const ValueStore& now, const std::string& key) {
                      const Directive* require = now.OwnLine(key);
                      if (!require || require->GetParam(1).empty())
                          return std::string();
                      // The kind, a blank, then the names trimmed; "valid-user" with no names
                      // gives "valid-user", since the outer Trim drops the trailing blank.
                      return Trim(require->GetParam(1) + " " + TrimWhiteSpace(require->GetParamListFrom(2)));
                  }});
    DeclareValue({{lstAllowOverride, "AllowOverride",
                   {.label = lblAllowOverride, .help = help::kSecurityAllowOverride}}},
                 {.show = [this](const ValueStore& now) { ShowOverrides(now); },
                  .compose = [this](const ValueStore&) {
                      // Every row goes in, selected or not, in list order, with its selected flag
                      // at the same index.
                      security::OverrideList overrides;
                      for (const ListRow& row : ListRowsOf(lstAllowOverride)) {
                          overrides.items.push_back(row.text);
                          overrides.selected.push_back(row.selected);
                      }
                      return std::optional<ComposedValues>({{"AllowOverride", security::OverrideValue(overrides)}});
                  },
                  .held = [](const ValueStore& now, const std::string& key) {
                      // Built from the scope's own line through the same OverrideValue that
                      // compose uses, so the two forms compare alike.
                      return security::OverrideValue(security::OverrideListOf(now.OwnLine(key)));
                  }});
}

void DirectorySecurityPage::PrepareControls()
{
    // The first call creates the editor, so it exists before its controls are declared.
    DirectoryOptionsDialog& editor = OptionsEditor();
    // One reader of the scope's Options line, shared by show and held so both see the same state.
    auto ownOptions = [](const ValueStore& now) {
        return security::OptionsOfLine(now.OwnLine("Options"));
    };
    // An edit in the held editor is an edit of the value.
    std::vector<ValueControl> controls{cmdEditOptions};
    for (QWidget* control : editor.OptionControls())
        controls.emplace_back(control);
    DeclareValue(std::move(controls),
                 {.show = [this, ownOptions](const ValueStore& now) { OptionsEditor().SetOptions(ownOptions(now)); },
                  .compose = [this](const ValueStore&) {
                      return std::optional<ComposedValues>(
                          {{"Options", security::OptionsValue(OptionsEditor().Options())}});
                  },
                  .held = [ownOptions](const ValueStore& now, const std::string&) {
                      return security::OptionsValue(ownOptions(now));
                  }});
}

DirectorySecurityPage::~DirectorySecurityPage() = default;

void DirectorySecurityPage::OverrideChoiceChanged()
{
    // The newly chosen item is found by comparing with the selection recorded last time; if
    // several are new, the last one listed counts.
    const QList<QListWidgetItem*> chosen = lstAllowOverride->selectedItems();
    QListWidgetItem* added = nullptr;
    for (QListWidgetItem* item : chosen)
        if (!m_overridesChosen.contains(item))
            added = item;
    // For example, with "None" chosen, picking AuthConfig deselects "None"; picking "None"
    // deselects every other item. A change that only deselects adds nothing and only the record
    // updates.
    if (added) {
        // Blocking the list's signals keeps these setSelected calls from re-entering this slot or
        // reaching the NoteEdit connection.
        const QSignalBlocker quiet(lstAllowOverride);
        for (QListWidgetItem* item : chosen)
            if (item != added && (IsNone(added) || IsNone(item)))
                item->setSelected(false);
    }
    // The record is taken after the adjustment, so the next change is compared with what is really
    // selected.
    m_overridesChosen = lstAllowOverride->selectedItems();
}

DirectoryOptionsDialog& DirectorySecurityPage::OptionsEditor()
{
    // Created on first use, with the page as its Qt parent; later calls return the same editor,
    // which holds its state between load and Apply.
    if (!m_options)
        m_options = new DirectoryOptionsDialog(Host(), this);
    return *m_options;
}

void DirectorySecurityPage::LoadUndeclared()
{
    ConfigFile& model = *Model();

    // The handler list depends on the server's own AddHandler lines; the
    // value the declaration loaded stays shown.
    const std::string handler = ControlText(cmbSetHandler);
    // The built-in handlers come first, then the names the server's own lines add; the built-ins
    // are passed in with the model.
    std::vector<std::string> handlers = security::BuiltInHandlers();
    for (const std::string& name : security::ServerHandlerNames(model, handlers))
        handlers.push_back(name);
    cmbSetHandler->clear();
    for (const std::string& name : handlers)
        cmbSetHandler->addItem(BytesToText(name));
    // Index -1 first, so the text set next is not replaced by the first item.
    cmbSetHandler->setCurrentIndex(-1);
    SetControlText(cmbSetHandler, handler);

    const DirectiveScope* tag = Scope() ? Scope()->ScopeTag() : nullptr;
    // Inside a Files section the handler box and its label are disabled; they stay disabled for as
    // long as the page exists.
    if (tag && tag->GetType() == ScopeFiles) {
        lblSetHandler->setEnabled(false);
        cmbSetHandler->setEnabled(false);
    }
}

void DirectorySecurityPage::ShowOverrides(const ValueStore& now)
{
    // ServerLevelNo stands for the server's own directive; every other scope is found by its
    // number.
    const Directive* scope = now.ScopeNo() == ServerLevelNo ? now.Model()->GetServerDirective()
                                                             : now.Model()->FindDirective(now.ScopeNo());
    const DirectiveScope* tag = scope ? scope->ScopeTag() : nullptr;
    const bool directory = tag && tag->GetType() == ScopeDirectory;
    // Only a Directory section reads its AllowOverride line; other scopes list the overrides built
    // from no line.
    const security::OverrideList overrides = security::OverrideListOf(
        directory ? now.OwnLine("AllowOverride") : nullptr);
    {
        // The file's choice is shown as it stands.
        const QSignalBlocker quiet(lstAllowOverride);
        lstAllowOverride->clear();
        for (std::size_t i = 0; i < overrides.items.size(); ++i)
            AddListRow(lstAllowOverride, overrides.items[i])->setSelected(overrides.selected[i]);
    }
    // The baseline OverrideChoiceChanged compares with to find the item the user adds next.
    m_overridesChosen = lstAllowOverride->selectedItems();
    FitToRows(*lstAllowOverride);
    // A section that is not a Directory disables the list; the server level, which has no tag,
    // leaves it enabled.
    if (tag && !directory) {
        lblAllowOverride->setEnabled(false);
        lstAllowOverride->setEnabled(false);
    }
}

void DirectorySecurityPage::RunWizard()
{
    HostAccessWizard wizard(this, LineOfVersion(ServerVersion()));
    const std::string allow = ControlText(txtAllow);
    const std::string deny = ControlText(txtDeny);
    const std::string order = ControlText(cmbOrder);
    // The start comes from what the three boxes say now, edits not yet applied included.
    security::WizardStart start = security::StartOfWizard(allow, deny, order);
    // A box that shows the lines' hosts lists them one by one, also where
    // Apache would read its text otherwise.
    if (!start.hosts.empty()) {
        // OnlyListed reads its hosts from the Allow box and lines; every other mode reads them
        // from the Deny ones.
        const bool only = start.mode == security::HostMode::OnlyListed;
        start.hosts = security::HostsOfBox(only ? allow : deny,
                                           ScopeValues(*Model(), ScopeNo()).OwnLines(only ? "Allow" : "Deny"));
    }
    wizard.Fill(start);
    // A list Apache does not hold to is shown as the boxes hold it, and said
    // to be so.
    const std::string notHeld = security::WizardStartNotHeld(allow, deny, order, start);
    wizard.SayOnOpening(notHeld);
    ExecModal(wizard);
    // Cancel leaves the boxes as they were.
    if (!wizard.WasAccepted())
        return;
    // OK on the mode and list it opened with asks for the access there is:
    // the boxes stay as they are, in whatever form they hold it; where
    // Apache gave another, OK makes the list hold.
    security::WizardStart chosen{wizard.Mode(), {}};
    // Each of the wizard's hosts may hold several names; each name becomes its own entry, so the
    // comparison with the start uses the same form.
    for (const std::string& host : wizard.Hosts())
        for (const std::string& name : security::SplitHosts(host))
            chosen.hosts.push_back(name);
    // Returns without touching the boxes only when the mode and hosts are unchanged and nothing
    // was reported as not held.
    if (chosen == start && notHeld.empty())
        return;
    const security::HostAccess access = security::AccessOfWizard(chosen.mode, chosen.hosts);
    // A box that says the same already keeps its text, and so its line.
    for (auto [box, text] : {std::pair<QWidget*, const std::string&>{txtAllow, access.allow},
                             {txtDeny, access.deny}, {cmbOrder, access.order}})
        if (!EqualsNoCase(TrimWhiteSpace(ControlText(box)), text))
            SetControlText(box, text);
    // Marked once, after every box that differed has been set.
    MarkEdited();
}

}  // namespace corvale
