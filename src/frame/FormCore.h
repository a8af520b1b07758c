#pragma once

#include "frame/DeclaredRows.h"
#include "frame/DirectiveTooltips.h"
#include "frame/EditWatcher.h"
#include "frame/FrameServices.h"
#include "frame/ListRows.h"
#include "frame/NumberCheck.h"
#include "frame/SelectedRowButtons.h"
#include "frame/ValueStore.h"
#include "model/ConfigFile.h"
#include "model/Result.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAbstractButton;
class QComboBox;
class QDialog;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QWidget;

namespace corvale {

class SettingsDialog;

// Where a declared control's tooltip comes from.
enum class TipSource {
    Catalogue,  // titled with the Tag, texted from the catalogue
    Fixed,      // tipTitle and tipText
    None,
};

// What every declaration may state beside its key (in this order, so the
// declarations read with designated initializers:
// {.label = lblRoot, .help = help::kServerRoot}).
struct ControlOptions {
    // The control's caption: gated and enabled with it, and what a screen
    // reader calls it (NameByLabel).
    QWidget* label = nullptr;
    // The help topic F1 opens on the control.
    std::uint32_t help = 0;
    TipSource tip = TipSource::Catalogue;
    QString tipTitle;
    QString tipText;
    // Text saved exactly as typed, blanks included (a password).
    bool keepBlanks = false;
    // A stored value as the control shows it, and back (a scrambled value).
    std::function<std::string(const std::string&)> fromStored;
    std::function<std::string(const std::string&)> toStored;
    // A text box that takes a number in this range (NumberCheck): typed
    // text that is no such number is refused with a message naming the
    // server; at the edit's end the box shows again what it held, at a press
    // of OK or Apply the press is refused and the box keeps the text.
    std::optional<NumberRange> numbers;
    // With `numbers`: every character typed but the digits and backspace is
    // discarded, control characters (Ctrl+V) included. The editing keys still
    // work, and text that comes another way (the program's, the menu's Paste)
    // is not filtered: the number check refuses it.
    bool digitKeysOnly = false;
};

// Which servers a control is enabled for.
enum class Locality { LocalServer, RemoteServer };

// Where a settings dialog opened from a form edits: the form's own scope, or
// the server level of the form's model.
enum class DialogScope { Form, ServerLevel };

// One control of a value declaration: the directive it stands for (its
// Tag, for the version gating and the tooltip) and its options. A control
// given neither is only watched for edits.
struct ValueControl {
    // Not explicit: a plain control stands in the list as it is
    // ({chkOn, {txtAt, "Directive", {.help = help::kExpiry}}}).
    ValueControl(QWidget* control, std::string tag = {}, ControlOptions options = {})
        : control(control), tag(std::move(tag)), options(std::move(options))
    {
    }

    QWidget* control;
    std::string tag;
    ControlOptions options;
};

// What a value declaration would write, key by key, in write order: the
// parameters of the key's line ("" deletes the line).
using ComposedValues = std::vector<std::pair<std::string, std::string>>;

// A value the form shows in its own way: over several controls, with a
// prefix, or in another form than it is stored.
struct ValueFunctions {
    // Puts what the file holds into the controls (no edit).
    std::function<void(const ValueStore& now)> show;
    // What the controls would write, given what the file holds now; nothing
    // while the value cannot be written yet (its edit then waits for a
    // later save).
    std::function<std::optional<ComposedValues>(const ValueStore& now)> compose;
    // What the file holds for a key, in the form compose gives it (by
    // default the store's value, trimmed, "" when the file holds none).
    std::function<std::string(const ValueStore& now, const std::string& key)> held;
    // Writes one key (by default the store's Write), answering how it went.
    std::function<Result(ValueStore& store, const std::string& key, const std::string& value)> write;
};

// The held value itself when `value` is the same ignoring case: a keyword
// the user left as it was keeps the file's spelling.
std::string HeldSpelling(const ValueStore& now, const std::string& key, const std::string& value);

// What pages and dialogs share: the declared controls and how they load and
// save, the version gating, the directive tooltips, the edit watch and F1
// help. A form builds its controls and declares each one in one call; the
// frame then loads and saves them in declaration order.
//
// The product's first rule is built in: each declared control remembers
// whether the user edited it since the load, and a save writes only the
// values that were edited, are enabled (their own flag) and would write
// something else than what the file holds at the save (the model the Apply
// reloaded, not the one loaded with the form). An edit mark clears only once
// the file holding the value was written. A list is written the same way:
// when edited and its rows differ from the lines the file holds at the save.
class FormCore {
public:
    explicit FormCore(QWidget* form);
    virtual ~FormCore();
    FormCore(const FormCore&) = delete;
    FormCore& operator=(const FormCore&) = delete;

    // --- Declarations: one call per control --------------------------------

    // Text as typed (line edit, editable combo box or plain text), saved
    // trimmed of white space (TrimWhiteSpace) unless keepBlanks.
    void DeclareText(QWidget* control, const std::string& key, ControlOptions options = {});
    // The one argument of a directive that takes one (line edit or editable
    // combo box): shown as the file has it, quotes and all, where that means
    // what Apache reads, else as Apache reads it (OneWordShown); saved so
    // that Apache reads the value typed, the text inside a pair of quotes
    // typed around it; a quote left open, or quotes around nothing or white
    // space alone, are refused (OneWordParameter).
    void DeclareWord(QWidget* control, const std::string& key, ControlOptions options = {});
    // Several values of one directive in one box (a list of names): shown as
    // the file has them; saved word by word as a box of one argument saves
    // its text, a word the file holds keeping its bytes (WordsParameter).
    void DeclareWords(QWidget* control, const std::string& key, ControlOptions options = {});
    // A path: shown as Apache reads it (ValueShown), saved in double quotes
    // by the one rule of a box of one argument: quotes typed around the whole
    // path are quoting; a quote left open, or quotes around nothing or white
    // space alone, are refused; a text that means the stored path keeps the
    // file's bytes (PathParameter).
    void DeclarePath(QLineEdit* control, const std::string& key, ControlOptions options = {});
    // A combo box of values: shows the item equal to the stored value
    // (ignoring case). A selection-only list left without a choice (a stored
    // value it does not offer) saves nothing.
    void DeclareChoice(QComboBox* combo, const std::string& key, ControlOptions options = {});
    // A list of rows (a list view: columns are a line's parameters, the last
    // column taking the rest; a list box: one text per row), with the
    // buttons that edit it. Rows read from a line carry its number as their
    // tag; rows added carry NewRowTag.
    void DeclareRows(QTreeWidget* list, const std::string& key, RowSaving saving, RowEditing editing = {},
                     ControlOptions options = {});
    void DeclareRows(QListWidget* list, const std::string& key, RowSaving saving, RowEditing editing = {},
                     ControlOptions options = {});
    // A list view whose rows stand for lines in its own way (the lines'
    // key, how a line reads as a row and a row as parameters), one line per
    // row, saved in place.
    void DeclareRows(QTreeWidget* list, RowLines lines, RowEditing editing = {}, ControlOptions options = {});
    // A value shown by several controls or stored in another form than
    // shown: `show` fills the controls, `compose` says what they would
    // write. An edit of any of the controls is an edit of the value; it is
    // saved while the first of them is enabled (its own flag). Each control
    // names the directive it stands for, with its label, help and tooltip,
    // as a single declaration would.
    void DeclareValue(std::vector<ValueControl> controls, ValueFunctions functions);
    // Where a list's first new lines go (where the model puts them unless told).
    void PlaceNewLines(QWidget* list, NewLinePlace place);
    // A list whose rows the file holds only while the box is ticked:
    // unticked, a save takes their lines out (the list keeps its rows). An
    // edit of the box is an edit of the list.
    void StoreRowsWhileChecked(QWidget* list, QAbstractButton* box);
    // A control that shows a directive's help and tooltip but holds no value
    // the frame stores (a caption, a frame, a button of the page's own).
    void DeclareTagged(QWidget* control, const std::string& tag, ControlOptions options = {});
    // A button that opens a dialog: `open` runs on every click.
    void DeclareButton(QAbstractButton* button, const std::string& tag, std::function<void()> open,
                       ControlOptions options = {});
    // A button that opens a settings dialog (made as Dialog(Host(), form))
    // on the form's own model and scope, or the server level of its model;
    // nothing while the form has no such scope.
    template <class Dialog>
    void DeclareSettingsButton(QAbstractButton* button, const std::string& tag, ControlOptions options = {},
                               DialogScope at = DialogScope::Form)
    {
        DeclareButton(button, tag, [this, at] { OpenSettingsDialog<Dialog>(at); }, std::move(options));
    }
    // The form's own help context id: F1 on a control without one of its own
    // opens it, as it does in the entry dialogs the form opens that have none.
    void DeclareFormHelp(std::uint32_t id);
    // The order Tab goes through the form's controls, where its design lays
    // one down: across its tabs, a tab widget standing for its tab row; the
    // controls disabled or hidden then, and the options not chosen, are
    // passed by (console/TabOrder.h). Without it Tab goes in reading order.
    void DeclareTabOrder(std::initializer_list<QWidget*> controls);
    // What such a button does, for a button that chooses among dialogs.
    template <class Dialog>
    void OpenSettingsDialog(DialogScope at = DialogScope::Form)
    {
        Dialog dialog(Host(), m_form);
        OpenOnScope(dialog, at);
    }

    // --- Enable rules: applied after each load and gating, and as the rule's
    // source changes. A rule never enables a control the version gating
    // disabled.
    void EnableWhenChecked(QWidget* control, QAbstractButton* box);
    void EnableByLocality(QWidget* control, Locality locality);

    // --- What hand-written code asks ----------------------------------------

    // The user edited the control since the last load (or save).
    bool IsEdited(const QWidget* control) const;
    bool AnyEdited() const { return !m_edited.empty(); }
    // A declaration stores the control's value: a declared control, one of
    // a value's controls, a list, or the box its rows are stored by.
    bool Stores(const QWidget* control) const;
    DirectiveTooltips& Tooltips() { return *m_tooltips; }

    // The selection state the form reads and sets, and the host the dialogs
    // it opens get.
    virtual SelectionState& State() = 0;
    virtual DialogHost Host() = 0;
    // The Apache version Corvale.ini declares for the selection state's
    // server (the sample server's own), which decides what Apache takes.
    std::string ServerVersion();

protected:
    // The form reacts to the user's edits (marks itself changed, enables
    // Apply). Not called while loading.
    virtual void ControlEdited() {}
    // An edit was taken back (ForgetEdit): the form counts as changed only
    // while another edit remains (AnyEdited).
    virtual void EditTakenBack() {}

    // For what an entry's OK takes: throws RefusedWords, saying why, when
    // the server's Apache would refuse `parameters` (each as stored, one
    // word or several, as the line would be written) as the words of a
    // `directive` line (WordsRefusal), so that the entry stays open with
    // what was typed. The Apply checks every line it writes so too; this
    // says it while the entry is still open.
    void RefuseWhatApacheRefuses(std::string_view directive, const std::vector<std::string>& parameters);

    // An edit the watch cannot see (a selection made, a held editor's OK):
    // marks the control edited, unless the form is filling its controls.
    void NoteEdit(QWidget* control);
    // An edit taken back (a question declined, or a refused number, put the
    // control back as it was): the control no longer counts as edited, and
    // the form is told (EditTakenBack).
    void ForgetEdit(const QWidget* control);

    // Connects every control of the form (and every declared control in a
    // held window) to the edit watch.
    void WatchEdits();
    EditWatcher& Watcher() { return *m_watcher; }

    // The declared controls from the store, in order; the edited marks are
    // dropped. Nothing is reported as an edit. False when a control's load
    // failed (the others are loaded all the same).
    bool LoadDeclared(const ValueStore& store);
    // The edited, enabled declared values that differ from what the store
    // holds now, in order; stops at the first failed write and answers it.
    // A number box's typed text is checked first (NumberCheck): one that is
    // refused refuses the save (RefuseValue), nothing stored.
    Result SaveDeclared(ValueStore& store);
    // Forgets the edits (after a load).
    void ForgetEdits();
    // Once the file a save went into was written: the edits of the values
    // that save wrote (or found already held) are forgotten; a value not
    // saved (disabled, not ready, after a failed write) keeps its edit. Lists
    // take their rows as their loaded rows.
    void RememberSaved();
    // Opens a settings dialog on the form's own scope or its server level.
    virtual void OpenOnScope(SettingsDialog& dialog, DialogScope at) = 0;

    // The checksum test and version gating of the form's tagged controls for
    // `apacheVersion`, then the enable rules. False when the checksum test
    // failed (its message shown, no control gated).
    bool GateControls(const std::string& apacheVersion, const std::string& parserFileName);
    void ApplyEnableRules();

    // F1: help at the focused control when it lies in the form.
    void HelpAtFocusedControl();

    // For a form whose controls carry no directive Tag (its keys are
    // Corvale.ini keys, or it gates nothing by version): no version gating
    // and no catalogue tip.
    void LeaveControlsUntagged() { m_tagsFromKeys = false; }

private:
    enum class Kind { Text, Word, Words, Path, Choice, TreeRows, BoxRows, Value };
    struct Declared;
    struct EnableRule;

    Declared& Add(QWidget* control, Kind kind, const std::string& key, ControlOptions options);
    void AddRows(QWidget* list, Kind kind, const std::string& key, RowSaving saving, RowEditing editing,
                 ControlOptions options);
    void Tag(QWidget* control, const std::string& tag, const ControlOptions& options);
    // The value a control would store now; nothing when it stores nothing.
    // `held` is what it would store for the value the file holds: a box of
    // one argument keeps a text equal to it as it stands.
    std::optional<std::string> StoredValue(const Declared& declared, const std::optional<std::string>& held) const;
    void ShowValue(Declared& declared, const std::optional<std::string>& stored);
    // What the control would store if it showed `stored`.
    std::optional<std::string> ShownAsStored(const Declared& declared, const std::optional<std::string>& stored) const;
    Result SaveValue(Declared& declared, ValueStore& store);
    bool IsEdited(const Declared& declared) const;
    bool IsEnabled(const Declared& declared) const;
    // The number boxes not edited show what the file holds.
    void SettleNumbers();
    // What the edit watch saw the user edit.
    void Watched(QWidget* control);
    // The dialog in a window of its own, inside the form, that holds the
    // control (a list editor the form keeps); null for the form's own.
    QDialog* HeldDialogOf(const QWidget* control) const;
    // The held dialog's OK makes the edits made in it the form's.
    void FollowHeldDialog(QDialog* held);

    QWidget* m_form;
    DirectiveTooltips* m_tooltips;
    EditWatcher* m_watcher;
    std::vector<std::unique_ptr<Declared>> m_declared;
    std::vector<std::unique_ptr<EnableRule>> m_rules;
    std::vector<QPointer<NumberCheck>> m_numberChecks;
    std::set<const QWidget*> m_edited;
    // The edits made in each held dialog while it is open, and the held
    // dialogs followed.
    std::map<const QDialog*, std::set<const QWidget*>> m_heldEdits;
    std::vector<QPointer<QDialog>> m_heldFollowed;
    // Goes with this part of the form, and its connections with it.
    std::unique_ptr<QObject> m_heldFollower;
    // The declarations the last save wrote or found held.
    std::set<const Declared*> m_settled;
    bool m_tagsFromKeys = true;
};

}  // namespace corvale
