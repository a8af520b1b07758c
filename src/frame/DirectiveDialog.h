#pragma once

#include "frame/DirectiveBindings.h"
#include "frame/DirectiveTooltips.h"
#include "frame/EditWatcher.h"
#include "frame/FrameServices.h"

#include <QDialog>

#include <string>

namespace corvale {

// What every directive dialog shares, whatever its kind:
// - at its first show, its load (Load); at every show, and again whenever a
//   dialog it opened with OpenModal closes, its activation: ParseMe with the
//   selection state's server, Corvale.ini and "APACHE_VERSION", then the
//   dialog's own enabling (Activated);
// - the directive tooltips of its controls, taken down by a pointer move
//   over its surface;
// - F1 released anywhere in it: help at the focused control's HelpContextID;
// - Esc and the close box are its Cancel.
// Dialogs are made by their opener for each use (so each opening starts from
// the design), given the opener's host, and shown with OpenModal or
// ExecModal.
class DirectiveDialog : public QDialog {
public:
    explicit DirectiveDialog(const DialogHost& host, QWidget* parent = nullptr);
    ~DirectiveDialog() override;

    // The checksum test and version gating of the dialog's tagged controls for
    // `serverName`'s version (read from `filePath` under
    // `versionVariableName`; the sample server counts as 2.0.49). A failed
    // checksum shows its message and changes no control. Writes no selection
    // state.
    void ParseMe(const std::string& serverName, const std::string& filePath, const std::string& versionVariableName);

    // The host handed on to the dialogs this one opens.
    const DialogHost& Host() const { return m_host; }
    SelectionState& State();
    DirectiveTooltips& Tooltips() { return *m_tooltips; }

    // Shows a dialog of this one modally; this one is activated again when it
    // closes. Returns the dialog's result.
    int OpenModal(QDialog& child);

protected:
    // Form_Load: at the first show.
    virtual void Load() {}
    // After ParseMe, at every activation: the dialog's own enabling.
    virtual void Activated() {}

    void Activate();
    EditWatcher& Watcher() { return *m_watcher; }
    // An edit of the dialog's controls; settings dialogs enable Apply.
    virtual void Edited() {}

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogHost m_host;
    SelectionState m_ownState;
    DirectiveTooltips* m_tooltips;
    EditWatcher* m_watcher;
    bool m_loaded = false;
};

}  // namespace corvale
