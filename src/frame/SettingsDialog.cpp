/*
 * Runs a settings dialog over one scope of its opener's model, which it holds through a plain
 * pointer set by SetScope. BindButtons wires OK, Cancel and Apply; Load fills the controls with
 * Apply disabled; edits enable Apply; Apply saves through ApplyAndNotify and then remembers what
 * was saved. OK runs Apply and closes only on Written or NoScope, so a refusal or a failed step
 * leaves what was typed in place.
 */
#include "frame/SettingsDialog.h"

#include "console/Guard.h"
#include "frame/BalloonWindow.h"

#include <QKeyEvent>
#include <QPushButton>

namespace corvale {

SettingsDialog::SettingsDialog(const DialogHost& host, QWidget* parent) : DirectiveDialog(host, parent) {}

void SettingsDialog::SetScope(ConfigFile* model, std::int32_t scopeNo)
{
    m_model = model;
    m_scopeNo = scopeNo;
}

void SettingsDialog::BindButtons(QPushButton* ok, QPushButton* cancel, QPushButton* apply)
{
    MarkButtonRow({ok, cancel, apply});
    m_apply = apply;
    if (ok) {
        // OK is the default button, so Return in a control presses it; Cancel and Apply are not
        // auto-default, so having the focus does not make them take Return.
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &SettingsDialog::Ok);
    }
    if (cancel) {
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &SettingsDialog::reject);
    }
    if (apply) {
        apply->setAutoDefault(false);
        // Apply starts disabled; ControlEdited is what enables it.
        apply->setEnabled(false);
        connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    }
}

void SettingsDialog::Load()
{
    if (m_apply)
        m_apply->setEnabled(false);
    if (HasScope())
        GuardCall("dialog load", [this] {
            LoadDeclared(*Values());
            LoadUndeclared();
        });
}

void SettingsDialog::ControlEdited()
{
    if (m_apply)
        m_apply->setEnabled(true);
}

void SettingsDialog::EditTakenBack()
{
    // Taking one edit back keeps Apply enabled only while some other control is still edited.
    if (m_apply)
        m_apply->setEnabled(AnyEdited());
}

Result SettingsDialog::SaveControls()
{
    // Without a scope there is nothing to save.
    if (!HasScope())
        return Result::Done();
    const std::unique_ptr<ValueStore> store = Values();
    Result saved = SaveDeclared(*store);
    // A failed step ends the save: nothing of it is written.
    if (saved.IsDone())
        saved = SaveUndeclared();
    return SavedIntoScope(*m_model, m_scopeNo, std::move(saved));
}

std::unique_ptr<ValueStore> SettingsDialog::Values()
{
    return std::make_unique<ScopeValues>(*m_model, m_scopeNo);
}

void SettingsDialog::OpenOnScope(SettingsDialog& dialog, DialogScope at)
{
    if (!HasScope())
        return;
    // DialogScope::ServerLevel opens the child dialog on the server level even from a section's
    // dialog; otherwise it shares this dialog's scope.
    dialog.SetScope(m_model, at == DialogScope::ServerLevel ? ServerLevelNo : m_scopeNo);
    OpenModal(dialog);
}

ApplyOutcome SettingsDialog::Apply()
{
    ApplyOutcome outcome = ApplyOutcome::NoScope;
    if (HasScope())
        GuardCall("dialog apply",
                  [&] { outcome = ApplyAndNotify(m_model, [this] { return SaveControls(); }, Host()); });
    // A refusal wrote nothing: every edit still waits to be saved.
    if (outcome == ApplyOutcome::Written)
        GuardCall("dialog saved", [this] { RememberSaved(); });
    // An edit that could not be saved yet (a question answered No, a
    // control disabled) keeps Apply enabled.
    if (m_apply && (outcome == ApplyOutcome::Written || outcome == ApplyOutcome::NoScope))
        m_apply->setEnabled(AnyEdited());
    // Applied runs after every Apply whatever the outcome, NoScope included.
    GuardCall("dialog applied", [&] { Applied(outcome); });
    return outcome;
}

void SettingsDialog::Ok()
{
    const ApplyOutcome outcome = Apply();
    if (outcome == ApplyOutcome::Written || outcome == ApplyOutcome::NoScope)
        accept();
}

void SettingsDialog::keyPressEvent(QKeyEvent* event)
{
    // Swallowing Esc here keeps QDialog from turning it into reject.
    if (m_escapeKeepsOpen && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    DirectiveDialog::keyPressEvent(event);
}

void SettingsDialog::reject()
{
    QDialog::reject();
}

}  // namespace corvale
