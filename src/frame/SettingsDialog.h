#pragma once

#include "frame/ApplySequence.h"
#include "frame/DirectiveDialog.h"
#include "frame/ListRows.h"
#include "frame/ValueStore.h"
#include "model/ConfigFile.h"

#include <QPointer>
#include <QPushButton>

#include <cstdint>
#include <memory>

namespace corvale {

// A dialog that edits the directives of one scope directly in its opener's
// model and saves them itself. The opener hands it its own model and the
// scope (ServerLevelNo or a section's number) with SetScope, or declares the
// button that opens it with DeclareSettingsButton; then it shows the dialog
// modally and reads nothing back.
//
// Load (first show): Apply disabled; nothing is read without a model or
//   while the scope is ParentNoUnset; otherwise the declared controls, then
//   LoadUndeclared. Loading is no edit: the dialog opens with Apply disabled.
// Any edit afterwards enables Apply.
// Apply: the Apply sequence on the model with SaveControls (only what the
//   user edited and the file does not hold already is written), then
//   "RefreshTreeView" to the selected node; once written, Apply stays
//   enabled only for edits not saved yet; Applied gets the outcome.
// OK: the same whether or not anything was edited, then the dialog closes
//   (it stays open when the files could not be written, a value was
//   refused or a step of the save failed, so nothing typed is lost
//   silently and the user can mend it and try again).
// Cancel, Esc and the close box: the dialog closes; what Apply saved stays.
//   A dialog whose Cancel is no cancel button keeps open on Esc.
class SettingsDialog : public DirectiveDialog {
public:
    explicit SettingsDialog(const DialogHost& host, QWidget* parent = nullptr);

    void SetScope(ConfigFile* model, std::int32_t scopeNo);
    ConfigFile* Model() const { return m_model; }
    std::int32_t ScopeNo() const { return m_scopeNo; }
    bool HasScope() const { return m_model && m_scopeNo != ParentNoUnset; }

    // Writes the dialog's edited, enabled controls into the model under the
    // scope: the declared ones in order, then SaveUndeclared; stops at the
    // first step that fails and answers it (the section's being gone when it
    // is: SavedIntoScope). Only Apply and OK call it.
    Result SaveControls();

    // cmdApply and cmdOk.
    ApplyOutcome Apply();
    void Ok();
    QPushButton* ApplyButton() const { return m_apply; }

    void reject() override;

protected:
    void BindButtons(QPushButton* ok, QPushButton* cancel, QPushButton* apply);
    // Esc closes nothing (Cancel and the close box still do).
    void KeepOpenOnEscape() { m_escapeKeepsOpen = true; }
    void keyPressEvent(QKeyEvent* event) override;
    // Reads what no declaration covers, after the declared controls; runs
    // only with a scope.
    virtual void LoadUndeclared() {}
    // Writes what no declaration covers; ask IsEdited. A step that fails
    // answers a failure, and the Apply writes nothing.
    virtual Result SaveUndeclared() { return Result::Done(); }
    // After every Apply (and OK), with how it ended.
    virtual void Applied(ApplyOutcome) {}
    // Where the declared controls are read and written: the scope's own
    // lines, unless a dialog knows that Apache takes some from elsewhere.
    virtual std::unique_ptr<ValueStore> Values();
    void Load() override;
    void ControlEdited() override;
    void EditTakenBack() override;
    void OpenOnScope(SettingsDialog& dialog, DialogScope at) override;

private:
    QPointer<QPushButton> m_apply;
    ConfigFile* m_model = nullptr;
    std::int32_t m_scopeNo = ServerLevelNo;
    bool m_escapeKeepsOpen = false;
};

}  // namespace corvale
