#include "frame/SettingsDialog.h"

#include "console/Guard.h"

#include <QPushButton>

namespace corvale {

SettingsDialog::SettingsDialog(const DialogHost& host, QWidget* parent) : DirectiveDialog(host, parent) {}

void SettingsDialog::BindButtons(QPushButton* ok, QPushButton* cancel, QPushButton* apply)
{
    m_apply = apply;
    if (ok) {
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &SettingsDialog::Ok);
    }
    if (cancel) {
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &SettingsDialog::reject);
    }
    if (apply) {
        apply->setAutoDefault(false);
        apply->setEnabled(false);
        connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    }
}

void SettingsDialog::Load()
{
    if (m_apply)
        m_apply->setEnabled(false);
    if (HasScope())
        GuardCall("dialog load", [this] { LoadControls(); });
}

void SettingsDialog::LoadControls()
{
    LoadBoundDirectives();
}

void SettingsDialog::Edited()
{
    if (m_apply)
        m_apply->setEnabled(true);
}

void SettingsDialog::BindDirective(QWidget* control, const std::string& directive, Quoting quoting)
{
    m_bindings.Add(control, directive, quoting);
}

void SettingsDialog::LoadBoundDirectives()
{
    if (HasScope())
        m_bindings.Load(*tFileObj, lParentDirectiveNo);
}

bool SettingsDialog::SaveBoundDirectives()
{
    return HasScope() && m_bindings.Save(*tFileObj, lParentDirectiveNo);
}

bool SettingsDialog::SaveDirectivesFromGUI()
{
    return SaveBoundDirectives();
}

ApplyOutcome SettingsDialog::Apply()
{
    ApplyOutcome outcome = ApplyOutcome::NoScope;
    if (HasScope())
        GuardCall("dialog apply",
                  [&] { outcome = ApplyAndNotify(tFileObj, [this] { return SaveDirectivesFromGUI(); }, Host()); });
    if (m_apply && (outcome == ApplyOutcome::Written || outcome == ApplyOutcome::NoScope))
        m_apply->setEnabled(false);
    return outcome;
}

void SettingsDialog::Ok()
{
    const ApplyOutcome outcome = Apply();
    if (outcome == ApplyOutcome::Written || outcome == ApplyOutcome::NoScope)
        accept();
}

void SettingsDialog::reject()
{
    QDialog::reject();
}

}  // namespace corvale
