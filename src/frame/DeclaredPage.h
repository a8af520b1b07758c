#pragma once

#include "frame/FormCore.h"
#include "frame/FrameServices.h"
#include "frame/SelectionState.h"
#include "console/PropertyPage.h"

namespace corvale {

// A property page made of declared controls (FormCore): the sheet's
// selection state, the edit watch that marks the page changed, tooltips and
// F1 help. DirectivePage adds the model of a scope; a page that stores
// Corvale.ini keys stands on this class directly.
//
// Initialize: the help path into the selection state (unless told not),
//   PrepareControls, the controls' names (NamePlacedControls), then the
//   edit watch.
// Help (F1 released anywhere on the page): help at the focused control
//   (unless told not).
// Terminate: the tooltips are released.
class DeclaredPage : public PropertyPage, public FormCore {
public:
    explicit DeclaredPage(bool setsHelpPath = true, bool contextHelp = true, QWidget* parent = nullptr);
    ~DeclaredPage() override;

    void Initialize() override;
    void Help() override;
    void Terminate() override;

    // The selection state of the sheet (the page's own when it has no sheet).
    SelectionState& State() override;
    // What the dialogs this page opens get.
    DialogHost Host() override;

    // Marks the page changed (for edits the watcher cannot see).
    void MarkEdited();

protected:
    // Initialize's page-specific step: the sheet and its context are there.
    virtual void PrepareControls() {}

    // The sheet grows to show the whole page.
    void showEvent(QShowEvent* event) override;
    void ControlEdited() override { MarkEdited(); }
    void EditTakenBack() override;
    // A page without a scope opens a settings dialog on none.
    void OpenOnScope(SettingsDialog& dialog, DialogScope at) override;

private:
    SelectionState m_ownState;
    bool m_setsHelpPath;
    bool m_contextHelp;
};

}  // namespace corvale
