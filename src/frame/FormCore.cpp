/*
 * Binds form controls to store keys and keeps the rule that a save writes only what the user
 * edited. Declarations go into m_declared in call order, and both load and save walk that order.
 * Edits reach m_edited through the watcher (Watched), through NoteEdit, or through a held dialog's
 * OK. SaveDeclared writes an edited, enabled value only when it differs from what the store holds
 * now, and records each declaration it finished in m_settled. RememberSaved, called once the file
 * is written, clears those marks and keeps the rest. Enable rules, run after gating and when a box
 * toggles, never re-enable a control the version gating turned off.
 */
#include "frame/FormCore.h"

#include "common/IniKeys.h"
#include "common/IniValues.h"
#include "console/Guard.h"
#include "console/TabOrder.h"
#include "frame/ControlNames.h"
#include "frame/ControlTags.h"
#include "frame/ListKeys.h"
#include "frame/TextBytes.h"
#include "model/DirectiveLimits.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>

namespace corvale {

// One declaration. Its controls are QPointers, so a widget already deleted reads as null, and load
// and save skip it. `kind` decides which branch StoredValue, ShowValue and ShownAsStored take.
// `rows` is set only for the two row kinds. `controls` and `functions` are used only for
// Kind::Value.
struct FormCore::Declared {
    QPointer<QWidget> control;
    Kind kind;
    std::string key;
    ControlOptions options;
    // A list's rows and how they are edited and saved.
    std::unique_ptr<DeclaredRows> rows;
    // A value's controls (the first is `control`) and functions.
    std::vector<QPointer<QWidget>> controls;
    ValueFunctions functions;
};

// A rule follows its box when `box` is set. Otherwise it follows `locality`, which is read only in
// that case.
struct FormCore::EnableRule {
    QPointer<QWidget> control;
    QPointer<QAbstractButton> box;
    Locality locality = Locality::LocalServer;
};

// Both sides are trimmed for the comparison, but a mismatch returns `value` untrimmed. Held "On"
// and value " on" give "On". Value "Off" gives "Off".
std::string HeldSpelling(const ValueStore& now, const std::string& key, const std::string& value)
{
    const std::string held = Trim(now.Read(key).value_or(""));
    return EqualsNoCase(held, Trim(value)) ? held : value;
}

// The watcher reports every edit it sees to Watched, which decides whether the edit is the form's
// now or waits for a held dialog's OK.
FormCore::FormCore(QWidget* form)
    : m_form(form), m_tooltips(new DirectiveTooltips(form)),
      m_watcher(new EditWatcher(form, [this](QWidget* control) { Watched(control); }))
{
    m_tooltips->WatchSurface(form);
}

// check.data() is null for a check already deleted, and deleting null does nothing.
FormCore::~FormCore()
{
    // The boxes outlive this part of the form: their last focus change must
    // find no check calling back into it.
    for (const QPointer<NumberCheck>& check : m_numberChecks)
        delete check.data();
}

// With LeaveControlsUntagged, neither the control nor its label gets a tag, but help, the
// accessible name, the number check and the tooltip still apply. The label shares the control's
// tag so the gating reaches the caption too. TipSource::None adds no tooltip.
void FormCore::Tag(QWidget* control, const std::string& tag, const ControlOptions& options)
{
    if (!control)
        return;
    if (m_tagsFromKeys)
        SetControlTag(control, QString::fromStdString(tag));
    if (options.help)
        SetHelpContextId(control, options.help);
    if (options.label && m_tagsFromKeys)
        SetControlTag(options.label, QString::fromStdString(tag));
    NameByLabel(control, options.label);
    // A number check is made only for a QLineEdit. The server name is fetched each time the check
    // asks, so its message names the server selected then, not the one at declaration.
    if (auto* box = qobject_cast<QLineEdit*>(control); box && options.numbers)
        m_numberChecks.emplace_back(new NumberCheck(
            box, *options.numbers, tag, [this, box] { ForgetEdit(box); },
            [this] { return State().currentServerName; }, options.digitKeysOnly));
    // A combo box shows its tip on focus; every other control shows it on mouse move.
    const TipOn on = qobject_cast<QComboBox*>(control) ? TipOn::Focus : TipOn::MouseMove;
    if (options.tip == TipSource::Catalogue)
        m_tooltips->Add(control, on);
    else if (options.tip == TipSource::Fixed)
        m_tooltips->AddFixed(control, on, options.tipTitle, options.tipText);
}

// Declarations are held by unique_ptr, so the reference returned here and the Declared pointers in
// m_settled stay valid while the vector grows.
FormCore::Declared& FormCore::Add(QWidget* control, Kind kind, const std::string& key, ControlOptions options)
{
    Tag(control, key, options);
    auto declared = std::make_unique<Declared>();
    declared->control = control;
    declared->kind = kind;
    declared->key = key;
    declared->options = std::move(options);
    m_declared.push_back(std::move(declared));
    return *m_declared.back();
}

void FormCore::DeclareText(QWidget* control, const std::string& key, ControlOptions options)
{
    Add(control, Kind::Text, key, std::move(options));
}

void FormCore::DeclareWord(QWidget* control, const std::string& key, ControlOptions options)
{
    Add(control, Kind::Word, key, std::move(options));
}

void FormCore::DeclareWords(QWidget* control, const std::string& key, ControlOptions options)
{
    Add(control, Kind::Words, key, std::move(options));
}

void FormCore::DeclarePath(QLineEdit* control, const std::string& key, ControlOptions options)
{
    Add(control, Kind::Path, key, std::move(options));
}

void FormCore::DeclareChoice(QComboBox* combo, const std::string& key, ControlOptions options)
{
    Add(combo, Kind::Choice, key, std::move(options));
}

void FormCore::DeclareRows(QTreeWidget* list, const std::string& key, RowSaving saving, RowEditing editing,
                           ControlOptions options)
{
    AddRows(list, Kind::TreeRows, key, saving, std::move(editing), std::move(options));
    ShowParametersAsApacheReads(list, saving);
}

void FormCore::DeclareRows(QListWidget* list, const std::string& key, RowSaving saving, RowEditing editing,
                           ControlOptions options)
{
    AddRows(list, Kind::BoxRows, key, saving, std::move(editing), std::move(options));
}

// m_declared.back() is the declaration AddRows has just pushed.
void FormCore::DeclareRows(QTreeWidget* list, RowLines lines, RowEditing editing, ControlOptions options)
{
    const std::string key = lines.key;
    AddRows(list, Kind::TreeRows, key, RowSaving::LinePerRow, std::move(editing), std::move(options));
    m_declared.back()->rows->ReadLinesAs(std::move(lines));
}

void FormCore::AddRows(QWidget* list, Kind kind, const std::string& key, RowSaving saving, RowEditing editing,
                       ControlOptions options)
{
    Declared& declared = Add(list, kind, key, std::move(options));
    declared.rows = std::make_unique<DeclaredRows>(list, key, saving, std::move(editing));
    declared.rows->WireButtons(m_form);
}

// An empty list declares nothing. A Value declaration has no key of its own; the keys come from
// `compose`.
void FormCore::DeclareValue(std::vector<ValueControl> controls, ValueFunctions functions)
{
    if (controls.empty())
        return;
    auto declared = std::make_unique<Declared>();
    declared->control = controls.front().control;
    declared->kind = Kind::Value;
    for (const ValueControl& entry : controls) {
        const ControlOptions& options = entry.options;
        // A control with no tag and all-default options is not tagged, so it gets no catalogue
        // tooltip and is only watched for edits.
        if (!entry.tag.empty() || options.label || options.help || options.numbers || options.tip != TipSource::Catalogue)
            Tag(entry.control, entry.tag, options);
        declared->controls.emplace_back(entry.control);
    }
    declared->functions = std::move(functions);
    m_declared.push_back(std::move(declared));
}

// Applies to every row declaration of that list. A list that was never declared is ignored.
void FormCore::PlaceNewLines(QWidget* list, NewLinePlace place)
{
    for (const auto& declared : m_declared)
        if (declared->control == list && declared->rows)
            declared->rows->PlaceNewLines(place);
}

void FormCore::StoreRowsWhileChecked(QWidget* list, QAbstractButton* box)
{
    for (const auto& declared : m_declared)
        if (declared->control == list && declared->rows)
            declared->rows->StoreWhileChecked(box);
}

void FormCore::DeclareTagged(QWidget* control, const std::string& tag, ControlOptions options)
{
    Tag(control, tag, options);
}

void FormCore::DeclareButton(QAbstractButton* button, const std::string& tag, std::function<void()> open,
                             ControlOptions options)
{
    Tag(button, tag, options);
    QObject::connect(button, &QAbstractButton::clicked, m_form,
                     [open = std::move(open)] { GuardCall("dialog button", [&] { open(); }); });
}

// Any toggle re-runs every rule, not only this one. The connection has m_form as its context, so
// it goes away with the form.
void FormCore::EnableWhenChecked(QWidget* control, QAbstractButton* box)
{
    auto rule = std::make_unique<EnableRule>();
    rule->control = control;
    rule->box = box;
    m_rules.push_back(std::move(rule));
    QObject::connect(box, &QAbstractButton::toggled, m_form, [this] { ApplyEnableRules(); });
}

// Nothing is connected here. The rule takes effect only at the next ApplyEnableRules, as
// GateControls runs it.
void FormCore::EnableByLocality(QWidget* control, Locality locality)
{
    auto rule = std::make_unique<EnableRule>();
    rule->control = control;
    rule->locality = locality;
    m_rules.push_back(std::move(rule));
}

// Rules run in declaration order, and a box rule reads the box's own enabled state at that moment.
// A rule whose box is controlled by an earlier rule therefore sees that earlier result.
void FormCore::ApplyEnableRules()
{
    for (const auto& rule : m_rules) {
        if (!rule->control)
            continue;
        bool enabled = false;
        if (rule->box)
            enabled = rule->box->isChecked() && IsOwnEnabled(rule->box);
        else
            enabled = State().serverIsLocal == (rule->locality == Locality::LocalServer);
        enabled = enabled && !IsGatedOff(rule->control);
        rule->control->setEnabled(enabled);
        // The caption of every declaration of the control follows it.
        for (const auto& declared : m_declared)
            if (declared->control == rule->control && declared->options.label)
                declared->options.label->setEnabled(enabled);
    }
}

std::string FormCore::ServerVersion()
{
    return GetServerVersion(State().currentServerName, IniPath(), ini::ApacheVersion.key);
}

bool FormCore::IsEdited(const QWidget* control) const
{
    return m_edited.count(control) > 0;
}

// Null is never stored.
bool FormCore::Stores(const QWidget* control) const
{
    return control && std::any_of(m_declared.begin(), m_declared.end(), [control](const auto& declared) {
               return declared->control == control ||
                      (declared->rows && declared->rows->Switch() == control) ||
                      std::any_of(declared->controls.begin(), declared->controls.end(),
                                  [control](const QPointer<QWidget>& shown) { return shown == control; });
           });
}

// A list counts as edited through the list itself or the box its storing depends on. A Value
// declaration counts through any one of its controls, the first included.
bool FormCore::IsEdited(const Declared& declared) const
{
    if (declared.rows)
        return IsEdited(declared.control) || (declared.rows->Switch() && IsEdited(declared.rows->Switch()));
    if (declared.kind != Kind::Value)
        return IsEdited(declared.control);
    return std::any_of(declared.controls.begin(), declared.controls.end(),
                       [this](const QPointer<QWidget>& control) { return control && IsEdited(control); });
}

// For a Value declaration, only the first control's flag counts.
bool FormCore::IsEnabled(const Declared& declared) const
{
    return declared.control && IsOwnEnabled(declared.control);
}

// Unlike Watched, this never defers to a held dialog. It marks the control at once unless a load
// has the watcher suspended.
void FormCore::NoteEdit(QWidget* control)
{
    if (m_watcher->Suspended())
        return;
    m_edited.insert(control);
    ControlEdited();
}

// The control is also dropped from every held dialog's pending edits. The form is told only when
// the control had actually been marked.
void FormCore::ForgetEdit(const QWidget* control)
{
    for (auto& [held, edits] : m_heldEdits)
        edits.erase(control);
    if (m_edited.erase(control) > 0)
        EditTakenBack();
}

// A control in a QDialog window counts only when the form is an ancestor of that window through
// parentWidget. A dialog parented elsewhere, or the form's own window, gives null.
QDialog* FormCore::HeldDialogOf(const QWidget* control) const
{
    QWidget* window = control ? control->window() : nullptr;
    auto* dialog = qobject_cast<QDialog*>(window);
    if (!dialog || window == m_form->window())
        return nullptr;
    for (const QWidget* at = window->parentWidget(); at; at = at->parentWidget())
        if (at == m_form)
            return dialog;
    return nullptr;
}

void FormCore::Watched(QWidget* control)
{
    // An edit in a dialog the form holds (a list editor, and the entries it
    // opens) is the form's only once that dialog's OK takes it: one refused
    // or cancelled leaves the form as it was, Apply included.
    if (QDialog* held = HeldDialogOf(control); held && held->isVisible()) {
        // A held dialog that is hidden does not defer anything; edits in it go straight to
        // m_edited below.
        m_heldEdits[held].insert(control);
        return;
    }
    m_edited.insert(control);
    ControlEdited();
}

// Null or already-followed dialogs are ignored, so each held dialog is connected once. The
// receiver is m_heldFollower, so these connections end with this object rather than with the form.
void FormCore::FollowHeldDialog(QDialog* held)
{
    if (!held || std::find(m_heldFollowed.begin(), m_heldFollowed.end(), held) != m_heldFollowed.end())
        return;
    m_heldFollowed.emplace_back(held);
    if (!m_heldFollower)
        m_heldFollower = std::make_unique<QObject>();
    QObject::connect(held, &QDialog::finished, m_heldFollower.get(), [this, held](int result) {
        // The pending set is taken and erased before the result is looked at, so a cancelled or
        // refused dialog leaves nothing behind for its next opening.
        const std::set<const QWidget*> edits = std::move(m_heldEdits[held]);
        m_heldEdits.erase(held);
        if (result != QDialog::Accepted || edits.empty() || m_watcher->Suspended())
            return;
        m_edited.insert(edits.begin(), edits.end());
        ControlEdited();
    });
}

// With every mark gone, SettleNumbers resets every live number box.
void FormCore::ForgetEdits()
{
    m_edited.clear();
    SettleNumbers();
}

// Must run after the declarations: a control declared later is not watched. Declared controls are
// watched one by one as well, for those in held windows.
void FormCore::WatchEdits()
{
    m_watcher->Watch(m_form);
    SelectRowsByKeys(m_form);
    // Declared controls of a held window (a list editor the form keeps).
    for (const auto& declared : m_declared) {
        m_watcher->WatchControl(declared->control);
        FollowHeldDialog(HeldDialogOf(declared->control));
        for (const auto& control : declared->controls) {
            m_watcher->WatchControl(control);
            FollowHeldDialog(HeldDialogOf(control));
        }
    }
}

// Word, Words and Path receive what the control would store for the file's value, so a text that
// still means the held value can keep the file's bytes.
std::optional<std::string> FormCore::StoredValue(const Declared& declared,
                                                 const std::optional<std::string>& held) const
{
    QWidget* control = declared.control;
    switch (declared.kind) {
    case Kind::Text: {
        const std::string text = ControlText(control);
        return declared.options.keepBlanks ? text : TrimWhiteSpace(text);
    }
    case Kind::Word:
        return OneWordParameter(ControlText(control), held.value_or(""));
    case Kind::Words:
        return WordsParameter(ControlText(control), held.value_or(""));
    case Kind::Path:
        return PathParameter(ControlText(control), held.value_or(""));
    case Kind::Choice: {
        auto* combo = static_cast<QComboBox*>(control);
        // A selection-only combo with no current item stores nothing, and the save writes nothing
        // for it.
        if (!combo->isEditable() && combo->currentIndex() < 0)
            return std::nullopt;
        return TrimWhiteSpace(ControlText(combo));
    }
    case Kind::TreeRows:
    case Kind::BoxRows:
    // Lists and Value declarations are saved by their own code, so there is no single text here.
    case Kind::Value:
        return std::nullopt;
    }
    return std::nullopt;
}

// Without a stored value the control is cleared to "". fromStored is applied only when a value is
// stored.
void FormCore::ShowValue(Declared& declared, const std::optional<std::string>& stored)
{
    QWidget* control = declared.control;
    std::string shown;
    if (stored)
        shown = declared.options.fromStored ? declared.options.fromStored(*stored) : *stored;
    switch (declared.kind) {
    case Kind::Text:
    case Kind::Words:
    case Kind::Choice:
        SetControlText(control, shown);
        break;
    case Kind::Word:
        SetControlText(control, OneWordShown(shown));
        break;
    case Kind::Path:
        SetControlText(control, ValueShown(shown));
        break;
    case Kind::TreeRows:
    case Kind::BoxRows:
    case Kind::Value:
        break;
    }
}

// Mirrors StoredValue for the file's value, so that SaveDeclared compares like with like.
std::optional<std::string> FormCore::ShownAsStored(const Declared& declared,
                                                   const std::optional<std::string>& stored) const
{
    std::string shown;
    if (stored)
        shown = declared.options.fromStored ? declared.options.fromStored(*stored) : *stored;
    switch (declared.kind) {
    case Kind::Text:
        return declared.options.keepBlanks ? shown : Trim(shown);
    case Kind::Word:
    case Kind::Words:
    case Kind::Path:
        return Trim(shown);
    case Kind::Choice: {
        const auto* combo = static_cast<const QComboBox*>(declared.control.data());
        if (combo->isEditable())
            return Trim(shown);
        // MatchFixedString matches the whole text ignoring case. A stored "on" finds item "On" and
        // yields "On"; a value the list does not offer yields nothing.
        const int index = combo->findText(QString::fromStdString(shown), Qt::MatchFixedString);
        if (index < 0)
            return std::nullopt;
        return Trim(combo->itemText(index).toStdString());
    }
    case Kind::TreeRows:
    case Kind::BoxRows:
    case Kind::Value:
        break;
    }
    return std::nullopt;
}

bool FormCore::LoadDeclared(const ValueStore& store)
{
    // The RAII guard keeps the watcher suspended until return, so neither the filling nor
    // ForgetEdits below counts as an edit.
    EditWatcher::Suspend quiet(*m_watcher);
    bool loaded = true;
    for (const auto& declared : m_declared) {
        if (!declared->control)
            continue;
        // GuardCall comes before `&& loaded`, so a failed control never short-circuits the loads
        // after it; `loaded` only records that some load failed.
        loaded = GuardCall("declared control load", [&] {
            if (declared->kind == Kind::TreeRows || declared->kind == Kind::BoxRows) {
                declared->rows->Load(store);
                return;
            }
            if (declared->kind == Kind::Value) {
                // A Value declaration without `show` is left as it stands.
                if (declared->functions.show)
                    declared->functions.show(store);
                return;
            }
            ShowValue(*declared, store.Read(declared->key));
        }) && loaded;
    }
    ForgetEdits();
    return loaded;
}

// A box the user edited keeps its typed text.
void FormCore::SettleNumbers()
{
    for (const QPointer<NumberCheck>& check : m_numberChecks)
        if (check && !IsEdited(check->Box()))
            check->Settle();
}

// Without `compose` the list is empty and the declaration counts as settled. A compose that
// answers nothing returns Done but leaves the declaration unsettled, so its edit waits.
Result FormCore::SaveValue(Declared& declared, ValueStore& store)
{
    const ValueFunctions& functions = declared.functions;
    const std::optional<ComposedValues> composed = functions.compose ? functions.compose(store) : ComposedValues{};
    if (!composed)
        return Result::Done();
    for (const auto& [key, value] : *composed) {
        const std::string held = functions.held ? functions.held(store, key) : Trim(store.Read(key).value_or(""));
        // The comparison trims the composed value, but a write stores it as composed. Held "On"
        // with composed " On " writes nothing.
        if (TrimWhiteSpace(value) == held)
            continue;
        if (Result written = functions.write ? functions.write(store, key, value) : store.Write(key, value);
            !written.IsDone())
            return written;
    }
    // Reached only when every differing key was written.
    m_settled.insert(&declared);
    return Result::Done();
}

Result FormCore::SaveDeclared(ValueStore& store)
{
    // A save can come before the edit of a number ended (Apply pressed
    // without the box losing the focus): a number refused then refuses the
    // save, before anything of it is stored.
    for (const QPointer<NumberCheck>& check : m_numberChecks)
        if (check && IsOwnEnabled(check->Box()))
            check->CheckBeforeSave();
    // m_settled then holds only what this save finished.
    m_settled.clear();
    for (const auto& declared : m_declared) {
        if (!declared->control)
            continue;
        // A list's rows are saved whatever its enabled state: its buttons
        // may add rows to a list the version gating greyed out.
        if (declared->rows) {
            if (!IsEdited(*declared))
                continue;
            if (Result saved = declared->rows->Save(store); !saved.IsDone())
                return saved;
            m_settled.insert(declared.get());
            continue;
        }
        // A Value declaration counts as enabled through its first control only.
        if (!IsEnabled(*declared) || !IsEdited(*declared))
            continue;
        if (declared->kind == Kind::Value) {
            if (Result saved = SaveValue(*declared, store); !saved.IsDone())
                return saved;
            continue;
        }
        // Against what the file holds now, as the control would show it: a
        // value another form or an earlier Apply changed since the load is
        // written again when the user edited it.
        const std::optional<std::string> held = ShownAsStored(*declared, store.Read(declared->key));
        const std::optional<std::string> value = StoredValue(*declared, held);
        // A value equal to the held one writes nothing but still settles. So does a selection-only
        // combo left without a choice. Either way its edit clears at RememberSaved.
        if (value && value != held) {
            // toStored is applied only to what is written, after the comparison made in shown
            // form.
            const std::string stored = declared->options.toStored ? declared->options.toStored(*value) : *value;
            if (Result written = store.Write(declared->key, stored); !written.IsDone())
                return written;
        }
        m_settled.insert(declared.get());
    }
    return Result::Done();
}

// m_edited is rebuilt from declarations alone, so a mark on a watched control that no declaration
// stores is also dropped here.
void FormCore::RememberSaved()
{
    std::set<const QWidget*> stillEdited;
    for (const auto& declared : m_declared) {
        if (!declared->control)
            continue;
        const bool settled = m_settled.count(declared.get()) > 0;
        // Only a settled list takes its current rows as its loaded rows.
        if (settled && declared->rows)
            declared->rows->Remember();
        if (settled)
            continue;
        // Not saved (disabled, not ready, after a failed write): its edit
        // waits for the next save.
        if (declared->rows && declared->rows->Switch() && IsEdited(declared->rows->Switch()))
            stillEdited.insert(declared->rows->Switch());
        if (declared->kind == Kind::Value) {
            for (const auto& control : declared->controls)
                if (control && IsEdited(control))
                    stillEdited.insert(control);
        } else if (IsEdited(declared->control)) {
            stillEdited.insert(declared->control);
        }
    }
    m_settled.clear();
    m_edited = std::move(stillEdited);
    SettleNumbers();
}

// Each step has its own guard, so the enable rules still run when the gating throws. `trusted`
// then stays false.
bool FormCore::GateControls(const std::string& apacheVersion, const std::string& parserFileName)
{
    bool trusted = false;
    GuardCall("version gating", [&] { trusted = VerifyAndGateControls(m_form, apacheVersion, parserFileName); });
    GuardCall("enable rules", [&] { ApplyEnableRules(); });
    return trusted;
}

void FormCore::DeclareFormHelp(std::uint32_t id)
{
    SetHelpContextId(m_form, id);
}

void FormCore::DeclareTabOrder(std::initializer_list<QWidget*> controls)
{
    corvale::DeclareTabOrder(*m_form, controls);
}

void FormCore::HelpAtFocusedControl()
{
    // A focused widget outside the form gets no help from here.
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == m_form || m_form->isAncestorOf(focused)))
        ShowContextHelp(focused, State());
}

void FormCore::RefuseWhatApacheRefuses(std::string_view directive, const std::vector<std::string>& parameters)
{
    // Every parameter is split into words and joined into one list before the check, for the
    // version line of the server selected now.
    std::vector<std::string> words;
    for (const std::string& parameter : parameters)
        for (std::string& word : WordsRead(parameter))
            words.push_back(std::move(word));
    ThrowRefusal(WordsRefusal(directive, words, LineOfVersion(ServerVersion())));
}

}  // namespace corvale
