#pragma once

#include "frame/ApplySequence.h"
#include "frame/DirectiveDialog.h"
#include "frame/ListRows.h"
#include "model/ConfigFile.h"

#include <QPointer>

#include <cstdint>

class QPushButton;

namespace corvale {

// A dialog that edits the directives of one scope directly in its opener's
// model and saves them itself. The opener sets tFileObj (its own model) and
// lParentDirectiveNo (the scope: ServerLevelNo or a section's number), then
// shows the dialog modally and reads nothing back.
//
// Load (first show): Apply disabled; nothing is read while tFileObj is
//   unset or lParentDirectiveNo is ParentNoUnset; otherwise LoadControls.
//   Loading is no edit: the dialog opens with Apply disabled.
// Any edit afterwards enables Apply.
// Apply: the Apply sequence on tFileObj with SaveDirectivesFromGUI, then
//   "RefreshTreeView" to the selected node; Apply is disabled again.
// OK: the same whether or not anything was edited, then the dialog closes
//   (it stays open when the files could not be written or a value was
//   refused, so nothing typed is lost silently).
// Cancel, Esc and the close box: the dialog closes; what Apply saved stays.
class SettingsDialog : public DirectiveDialog {
public:
    explicit SettingsDialog(const DialogHost& host, QWidget* parent = nullptr);

    ConfigFile* tFileObj = nullptr;
    std::int32_t lParentDirectiveNo = ServerLevelNo;

    // Writes the dialog's enabled controls into tFileObj under the scope; the
    // frame's version saves the bound single-valued directives. Only Apply
    // and OK call it.
    virtual bool SaveDirectivesFromGUI();

    bool HasScope() const { return tFileObj && lParentDirectiveNo != ParentNoUnset; }

    // cmdApply and cmdOk.
    ApplyOutcome Apply();
    void Ok();
    QPushButton* ApplyButton() const { return m_apply; }

    void BindDirective(QWidget* control, const std::string& directive, Quoting quoting = Quoting::AsTyped);
    void LoadBoundDirectives();
    bool SaveBoundDirectives();

    void reject() override;

protected:
    void BindButtons(QPushButton* ok, QPushButton* cancel, QPushButton* apply);
    // Reads the scope's directives into the controls; runs only with a scope.
    virtual void LoadControls();
    void Load() override;
    void Edited() override;

private:
    QPointer<QPushButton> m_apply;
    DirectiveBindings m_bindings;
};

}  // namespace corvale
