/*
 * Builds the Language Settings dialog and two small entry dialogs for it. The dialog has tabs of
 * AddLanguage and AddCharset rows, and an Other Settings tab with LanguagePriority,
 * ForceLanguagePriority, CacheNegotiatedDocs, DefaultLanguage and CharsetDefault. Each list is
 * declared to the SettingsDialog base with an entry callback: language and charset rows go through
 * AskRow with kLanguageEntry or kCharsetEntry, and priority rows go through AskPriority, which
 * offers the languages currently listed. CacheNegotiatedDocs has its own show, compose and write
 * steps, because WriteCache writes a bare line or a word depending on the server version. The two
 * default boxes are refilled from the lists each time they take focus, by eventFilter.
 */
#include "dialogs/mime_language/LanguageSettingsDialog.h"

#include "dialogs/mime_language/HelpIds.h"
#include "frame/FormBuilding.h"
#include "frame/FormLayout.h"
#include "frame/ListRows.h"
#include "frame/ModalDialogs.h"
#include "frame/TextBytes.h"
#include "model/Directive.h"
#include "platform/TextUtil.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvale {

// AskRow tells the two forms apart by address, so callers must pass these objects themselves, not
// copies.
const ExtensionEntryForm kLanguageEntry{"frmAddLanguage", "Add/Edit Language",
                                        "lblLanguageName", "Language Name:", "txtLanguageName", false,
                                        "lblExtension", "File Extension:", false,
                                        "Please specify language name and extension", help::kLanguages};
const ExtensionEntryForm kCharsetEntry{"frmAddCharSet", "Add/Edit Charset",
                                       "lblCharsetName", "Charset:", "txtCharsetName", false,
                                       "lblExtension", "File Extension:", false,
                                       "Please specify Charset name and extension", help::kCharsets};

namespace {

// A list with Add, Remove and Edit beside it.
QWidget* ListTab(QTreeWidget*& list, const char* name, QStringList columns, QPushButton*& add,
                 const char* addName, QPushButton*& remove, const char* removeName, QPushButton*& edit,
                 const char* editName)
{
    // Created without a parent; addTab later reparents it into the tab widget. The list and
    // buttons come back through the reference parameters so the constructor can declare them.
    auto* tab = new QWidget;
    list = ColumnList(tab, name, columns, 180);
    add = FormButton(tab, addName, "A&dd...");
    remove = FormButton(tab, removeName, "&Remove");
    edit = FormButton(tab, editName, "&Edit...");
    PlaceListWithButtons(new QGridLayout(tab), 0, list, {add, remove, edit});
    return tab;
}

// Apache before 2.0 takes CacheNegotiatedDocs bare, with no On or Off.
bool TakesCacheWord(const std::string& version)
{
    // Looks only at the first character of the version. A string beginning with "2" gives true;
    // one beginning with "1", or an empty one, gives false. An unknown version therefore takes the
    // bare form.
    return !version.empty() && version.front() >= '2' && version.front() <= '9';
}

}  // namespace

LanguageChoiceDialog::LanguageChoiceDialog(const DialogHost& host, QWidget* parent) : EntryDialog(host, parent)
{
    setObjectName("frmSelectLanguage");
    setWindowTitle("Add/Edit Language");
    // An editable combo, so a language not in the list can be typed.
    cmbLanguage = EditableCombo(this, "cmbLanguage", {});
    cmbLanguage->setMinimumWidth(200);
    DeclareTagged(cmbLanguage, "", {.help = help::kLanguagePriority, .tip = TipSource::None});
    auto* lblLanguageName = Make<QLabel>(this, "lblLanguageName", "Language Name:");
    QPushButton *cmdOk, *CmdCancel;
    MakeOkCancel(this, cmdOk, CmdCancel);
    LayOutFields({{lblLanguageName, cmbLanguage}}, cmdOk, CmdCancel);
    BindButtons(cmdOk, CmdCancel);
    RequireFields({cmbLanguage}, "Please select a language");
}

// Appends without clearing, so each LanguageChoiceDialog should be offered its list once;
// AskPriority builds a fresh one per call.
void LanguageChoiceDialog::Offer(const std::vector<std::string>& languages)
{
    for (const std::string& language : languages)
        cmbLanguage->addItem(QString::fromStdString(language));
    // With nothing offered, the combo stays blank for typing.
    if (cmbLanguage->count() > 0)
        cmbLanguage->setCurrentIndex(0);
}

std::string LanguageChoiceDialog::Language() const
{
    return WordOf(cmbLanguage);
}

LanguageSettingsDialog::LanguageSettingsDialog(const DialogHost& host, QWidget* parent)
    : SettingsDialog(host, parent)
{
    setObjectName("frmLanguages");
    DeclareFormHelp(help::kLanguages);
    setWindowTitle("Language Settings");

    auto* SSTab1 = Make<QTabWidget>(this, "SSTab1");
    QPushButton *cmdAddLanguage, *cmdRemoveLanguage, *cmdEditLanguage;
    // Command5 is the charset tab's Remove button.
    QPushButton *cmdAddCharset, *Command5, *cmdEditCharset;
    // The first two tab titles are the directive names their rows belong to.
    SSTab1->addTab(ListTab(lstvLanguages, "lstvLanguages", {"Language", "Extension"}, cmdAddLanguage,
                           "cmdAddLanguage", cmdRemoveLanguage, "cmdRemoveLanguage", cmdEditLanguage,
                           "cmdEditLanguage"),
                   "AddLanguage");
    SSTab1->addTab(ListTab(lstvCharacterSet, "lstvCharacterSet", {"Charset", "Extension"}, cmdAddCharset,
                           "cmdAddCharset", Command5, "Command5", cmdEditCharset, "cmdEditCharset"),
                   "AddCharset");

    auto* other = new QWidget;
    auto* priority = new QGroupBox("Language Priority", other);
    auto* lstvLanguagePriority = ColumnList(priority, "lstvLanguagePriority", {"Language"}, 180);
    auto* cmdAddLanguagePriority = FormButton(priority, "cmdAddLanguagePriority", "A&dd...");
    auto* cmdDeleteLanguagePriority = FormButton(priority, "cmdDeleteLanguagePriority", "&Remove");
    auto* cmdMoveUp = FormButton(priority, "cmdMoveUp", "");
    cmdMoveUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    auto* cmdMoveDown = FormButton(priority, "cmdMoveDown", "");
    cmdMoveDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    auto* line = new QFrame(priority);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* cmbForceLanguagePriority =
        EditableCombo(priority, "cmbForceLanguagePriority", {"None", "Prefer", "Fallback"});
    auto* lblForceLanguagePriority =
        Make<QLabel>(priority, "lblForceLanguagePriority", "Force Language Priority:");
    auto* cmbCacheNegotiatedDocs = EditableCombo(priority, "cmbCacheNegotiatedDocs", {"On", "Off"});
    auto* lblCacheNegotiatedDocs = Make<QLabel>(priority, "lblCacheNegotiatedDocs", "Cache Negotiated Docs:");
    auto* priorityLayout = new QGridLayout(priority);
    priorityLayout->addWidget(lstvLanguagePriority, 0, 0, 5, 2);
    priorityLayout->addWidget(cmdAddLanguagePriority, 0, 2);
    priorityLayout->addWidget(cmdDeleteLanguagePriority, 1, 2);
    priorityLayout->addWidget(cmdMoveUp, 2, 2);
    priorityLayout->addWidget(cmdMoveDown, 3, 2);
    priorityLayout->setRowStretch(4, 1);
    priorityLayout->addWidget(line, 5, 0, 1, 3);
    priorityLayout->addWidget(lblForceLanguagePriority, 6, 0);
    priorityLayout->addWidget(cmbForceLanguagePriority, 6, 1);
    priorityLayout->addWidget(lblCacheNegotiatedDocs, 7, 0);
    priorityLayout->addWidget(cmbCacheNegotiatedDocs, 7, 1);
    priorityLayout->setColumnStretch(1, 1);

    auto* defaults = new QGroupBox("Default Settings", other);
    cmbDefaultLanguage = EditableCombo(defaults, "cmbDefaultLanguage", {});
    auto* lblDefaultLanguage = Make<QLabel>(defaults, "lblDefaultLanguage", "Default Language:");
    cmbDefaultCharset = EditableCombo(defaults, "cmbDefaultCharset", {});
    auto* lblDefaultCharset = Make<QLabel>(defaults, "lblDefaultCharset", "Default Charset:");
    // Each label becomes the buddy of its combo, so the label's mnemonic focuses it.
    for (auto [label, combo] : {std::pair{lblForceLanguagePriority, cmbForceLanguagePriority},
                                {lblCacheNegotiatedDocs, cmbCacheNegotiatedDocs},
                                {lblDefaultLanguage, cmbDefaultLanguage}, {lblDefaultCharset, cmbDefaultCharset}}) {
        label->setBuddy(combo);
        combo->setMinimumWidth(140);
    }
    auto* defaultsLayout = new QGridLayout(defaults);
    defaultsLayout->addWidget(lblDefaultLanguage, 0, 0);
    defaultsLayout->addWidget(cmbDefaultLanguage, 0, 1);
    defaultsLayout->addWidget(lblDefaultCharset, 1, 0);
    defaultsLayout->addWidget(cmbDefaultCharset, 1, 1);
    defaultsLayout->setColumnStretch(1, 1);
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(priority, 1);
    otherLayout->addWidget(defaults);
    SSTab1->addTab(other, "Other Settings");

    QPushButton *cmdOk, *CmdCancel, *cmdApply;
    QHBoxLayout* buttons = OkCancelApplyRow(this, cmdOk, CmdCancel, cmdApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    resize(520, 470);

    // Each row keeps every extension of its line, so a line of several
    // extensions comes back whole: each extension shows as Apache reads it.
    DeclareRows(lstvLanguages, "AddLanguage", RowSaving::LinePerRow,
                {.entry = [this](ListViewRow& row) { return AskRow(kLanguageEntry, row); },
                 .add = cmdAddLanguage,
                 .edit = cmdEditLanguage,
                 .remove = cmdRemoveLanguage},
                {.help = help::kLanguages});
    // Ties the buttons to the AddLanguage directive without a tooltip.
    for (QWidget* button : {cmdAddLanguage, cmdRemoveLanguage, cmdEditLanguage})
        DeclareTagged(button, "AddLanguage", {.tip = TipSource::None});
    DeclareRows(lstvCharacterSet, "AddCharset", RowSaving::LinePerRow,
                {.entry = [this](ListViewRow& row) { return AskRow(kCharsetEntry, row); },
                 .add = cmdAddCharset,
                 .edit = cmdEditCharset,
                 .remove = Command5},
                {.help = help::kCharsets});
    for (QWidget* button : {cmdAddCharset, Command5, cmdEditCharset})
        DeclareTagged(button, "AddCharset", {.tip = TipSource::None});
    ShowColumnAs(lstvLanguages, 1, &WordsListed);
    ShowColumnAs(lstvCharacterSet, 1, &WordsListed);
    // LanguagePriority is saved as one line of all rows, so row order is the priority order. That
    // is why this list has Up and Down but no Edit.
    DeclareRows(lstvLanguagePriority, "LanguagePriority", RowSaving::OneLine,
                {.entry = [this](ListViewRow& row) { return AskPriority(row); },
                 .add = cmdAddLanguagePriority,
                 .remove = cmdDeleteLanguagePriority,
                 .up = cmdMoveUp,
                 .down = cmdMoveDown},
                {.help = help::kLanguagePriority});
    for (QWidget* button : {cmdAddLanguagePriority, cmdDeleteLanguagePriority, cmdMoveUp, cmdMoveDown})
        DeclareTagged(button, "LanguagePriority", {.tip = TipSource::None});
    // A Remove on a list that holds rows enables Apply, also when no row was
    // selected and nothing went.
    for (auto [button, list] : {std::pair{cmdRemoveLanguage, lstvLanguages}, std::pair{Command5, lstvCharacterSet},
                                std::pair{cmdDeleteLanguagePriority, lstvLanguagePriority}})
        connect(button, &QPushButton::clicked, this, [cmdApply, list = list] {
            // Only the count of rows is checked, not whether a row was removed.
            if (list->topLevelItemCount() > 0)
                cmdApply->setEnabled(true);
        });
    DeclareWords(cmbForceLanguagePriority, "ForceLanguagePriority",
                 {.label = lblForceLanguagePriority, .help = help::kForceLanguagePriority});
    // Shown as "On" or "Off" ("Off" without a line, "On" for a bare line);
    // written bare before Apache 2.0.
    auto heldCache = [](const ValueStore& now, const std::string& key) -> std::string {
        const std::optional<std::string> held = now.Read(key);
        if (!held)
            return "Off";
        const std::string params = Trim(*held);
        return params.empty() ? "On" : params.substr(0, params.find_first_of(" \t"));
    };
    // CacheNegotiatedDocs has its own steps here, because the written form depends on the server
    // version.
    DeclareValue({{cmbCacheNegotiatedDocs,
                   "CacheNegotiatedDocs",
                   {.label = lblCacheNegotiatedDocs, .help = help::kCacheNegotiatedDocs}}},
                 {.show = [cmbCacheNegotiatedDocs, heldCache](const ValueStore& now) {
                      SetControlText(cmbCacheNegotiatedDocs, heldCache(now, "CacheNegotiatedDocs"));
                  },
                  .compose = [cmbCacheNegotiatedDocs, heldCache](const ValueStore& now) {
                      // Example: with "on" held and "On" chosen, the compare matches, so the held
                      // "on" is returned and nothing counts as changed.
                      const std::string value = OneWordParameter(ControlText(cmbCacheNegotiatedDocs));
                      const std::string held = heldCache(now, "CacheNegotiatedDocs");
                      // The same word in another case is no change.
                      return std::optional<ComposedValues>(
                          {{"CacheNegotiatedDocs", EqualsNoCase(UnquotedParameter(value), held) ? held : value}});
                  },
                  .held = heldCache,
                  .write = [this](ValueStore& store, const std::string&, const std::string& value) {
                      // The key passed in is not used; WriteCache always writes
                      // CacheNegotiatedDocs.
                      return WriteCache(store, value);
                  }});
    DeclareWord(cmbDefaultLanguage, "DefaultLanguage", {.label = lblDefaultLanguage, .help = help::kDefaultLanguage});
    // The Default Charset box reads and writes the CharsetDefault directive.
    DeclareWord(cmbDefaultCharset, "CharsetDefault", {.label = lblDefaultCharset, .help = help::kDefaultCharset});
    // The default boxes offer the rows as they stand each time they take
    // the focus.
    cmbDefaultLanguage->installEventFilter(this);
    cmbDefaultCharset->installEventFilter(this);

    BindButtons(cmdOk, CmdCancel, cmdApply);
}

// Refills the focused default box with the first column of its list: languages for
// cmbDefaultLanguage, charsets for cmbDefaultCharset.
bool LanguageSettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == cmbDefaultLanguage || watched == cmbDefaultCharset)) {
        auto* combo = static_cast<QComboBox*>(watched);
        QTreeWidget* rows = combo == cmbDefaultLanguage ? lstvLanguages : lstvCharacterSet;
        // While this guard lives, the refill below is not recorded as an edit.
        EditWatcher::Suspend quiet(Watcher());
        // The typed or shown value is kept across the refill.
        const QString text = combo->currentText();
        combo->clear();
        for (const std::string& row : RowTextsOf(rows))
            combo->addItem(QString::fromStdString(row));
        // Clearing the selection before restoring the text keeps the box's value unchanged, even
        // when the text matches no row.
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
    // The event is always passed on, so focus handling is not swallowed.
    return SettingsDialog::eventFilter(watched, event);
}

bool LanguageSettingsDialog::AskRow(const ExtensionEntryForm& form, ListViewRow& row)
{
    const bool editing = !row.subItems.empty();
    ExtensionEntryDialog entry(form, Host(), this);
    // Compared by address, which is why the entry forms must be passed as the objects themselves.
    const bool language = &form == &kLanguageEntry;
    // The language Add enables Apply before its dialog, also when it is then cancelled.
    if (language && !editing)
        ApplyButton()->setEnabled(true);
    entry.setWindowTitle(language ? (editing ? "Edit Language" : "Add Language")
                                  : (editing ? "Edit Charset" : "Add Charset"));
    // In these lists the language or charset is the first column and the extensions the sub-item,
    // the reverse of the MIME lists. So the arguments are passed swapped.
    if (editing)
        entry.SetFields(row.subItems.back(), row.text);
    // A copy is needed because the OK lambda overwrites row while Value and Extensions still need
    // the stored strings.
    const ListViewRow stored = row;
    const std::string storedExtensions = editing ? stored.subItems.back() : std::string();
    if (!entry.Run(this, [&] { row = ListViewRow{entry.Value(stored.text), {entry.Extensions(storedExtensions)}}; }))
        return false;
    return true;
}

bool LanguageSettingsDialog::AskPriority(ListViewRow& row)
{
    // The new row has only a text and no sub-items, matching the one-column priority list.
    LanguageChoiceDialog choice(Host(), this);
    choice.setWindowTitle("Add Language to Priority List");
    // Offers the first column of the language list as it stands at this moment.
    choice.Offer(RowTextsOf(lstvLanguages));
    return choice.Run(this, [&] { row = ListViewRow{choice.Language(), {}}; });
}

Result LanguageSettingsDialog::WriteCache(ValueStore& store, const std::string& value)
{
    ConfigFile& model = *store.Model();
    const std::string version = ServerVersion();
    bool written = false;
    // Apache 2.0 and later takes an On or Off word. A result of at least UpdateNoChange counts as
    // written, including no change at all.
    if (TakesCacheWord(version))
        written = model.UpdateDirective("CacheNegotiatedDocs", value, store.ScopeNo()) >= UpdateNoChange;
    else
        written = model.UpdateDirective("CacheNegotiatedDocs", "", store.ScopeNo()) >= UpdateNoChange &&
                  (!EqualsNoCase(UnquotedParameter(value), "On") ||
                   model.SaveAsNewDirective("CacheNegotiatedDocs", "", store.ScopeNo()) == SaveNewDone);
    // A failed update or save is reported as a line not written for CacheNegotiatedDocs.
    return written ? Result::Done() : LineNotWritten("CacheNegotiatedDocs");
}

}  // namespace corvale
