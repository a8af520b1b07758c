#pragma once

#include "console/ConsoleDialog.h"
#include "frame/FormCore.h"
#include "frame/FrameServices.h"

#include <QDialog>

#include <string>

class QKeyEvent;

namespace corvale {

// What every directive dialog shares, whatever its kind:
// - the frame's declarations, tooltips, edit watch, gating and help
//   (FormCore);
// - at its first show, its controls' names (NamePlacedControls) and its
//   load (Load); at every show, and again whenever a dialog it opened with
//   OpenModal closes, its activation: the version gating for the selection
//   state's server (GateForServer with Corvale.ini and "APACHE_VERSION"),
//   then the dialog's own enabling (Activated);
// - the directive tooltips of its controls, taken down by a pointer move
//   over its surface;
// - F1 released anywhere in it: help at the focused control's HelpContextID;
// - in a dialog of tabs, Ctrl+Tab and Ctrl+PgDn anywhere in it: the next
//   tab, Ctrl+Shift+Tab and Ctrl+PgUp: the one before, as in a property
//   sheet (PageTurnKeys);
// - Esc and the close box are its Cancel;
// - the keys of every dialog of the console (ConsoleDialog): Tab round its
//   controls, Return on the button that has the focus.
// Dialogs are made by their opener for each use (so each opening starts from
// the design), given the opener's host, and shown with OpenModal or
// ExecModal.
class DirectiveDialog : public ConsoleDialog, public FormCore {
public:
    explicit DirectiveDialog(const DialogHost& host, QWidget* parent = nullptr);
    ~DirectiveDialog() override;

    // The checksum test and version gating of the dialog's tagged controls
    // for `serverName`'s version (read from `iniPath` under `versionKey`; the
    // sample server counts as 2.0.49), then the enable rules. A failed
    // checksum shows its message and changes no control. Writes no
    // selection state.
    void GateForServer(const std::string& serverName, const std::string& iniPath, const std::string& versionKey);

    // The host handed on to the dialogs this one opens.
    DialogHost Host() override { return m_host; }
    SelectionState& State() override;

    // Shows a dialog of this one modally; this one is activated again when it
    // closes. Returns the dialog's result.
    int OpenModal(QDialog& child);

protected:
    // Form_Load: at the first show.
    virtual void Load() {}
    // After the gating, at every activation: the dialog's own enabling.
    virtual void Activated() {}

    void Activate();
    // A dialog without a scope of its own opens a settings dialog on none.
    void OpenOnScope(SettingsDialog& dialog, DialogScope at) override;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TurnPage(QObject* watched, const QKeyEvent& key);

    DialogHost m_host;
    SelectionState m_ownState;
    bool m_loaded = false;
};

}  // namespace corvale
