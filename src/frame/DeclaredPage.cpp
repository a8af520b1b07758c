/*
 * A property page built from declared controls, which takes its selection state from the sheet's
 * context or falls back to its own. Initialize runs the setup steps in order, each in its own
 * GuardCall, and the edit hooks keep the page's changed flag in step with the edits.
 */
#include "frame/DeclaredPage.h"

#include "frame/ControlNames.h"
#include "frame/ModalDialogs.h"
#include "frame/SettingsDialog.h"
#include "console/Guard.h"

#include <QLayout>

namespace corvale {

DeclaredPage::DeclaredPage(bool setsHelpPath, bool contextHelp, QWidget* parent)
    : PropertyPage(parent), FormCore(this), m_setsHelpPath(setsHelpPath), m_contextHelp(contextHelp)
{
}

DeclaredPage::~DeclaredPage() = default;

SelectionState& DeclaredPage::State()
{
    if (auto* context = ContextAs<SheetContext>())
        return context->selection;
    return m_ownState;
}

DialogHost DeclaredPage::Host()
{
    return DialogHost{&State(), this};
}

namespace {

// A sheet sizes itself before its pages are made; a page that needs more room
// than the sheet has makes it grow instead of being cut off.
void GrowWindowToFit(QWidget* page)
{
    QWidget* window = page->window();
    // A page that is its own window has no sheet to grow.
    if (!window || window == page)
        return;
    // Activating the layout first makes minimumSizeHint reflect the page just shown.
    if (QLayout* layout = window->layout())
        layout->activate();
    // expandedTo only grows: a 400x300 window with a 450x280 hint becomes 450x300.
    window->resize(window->size().expandedTo(window->minimumSizeHint()));
}

}  // namespace

void DeclaredPage::showEvent(QShowEvent* event)
{
    PropertyPage::showEvent(event);
    GuardCall("page size", [this] { GrowWindowToFit(this); });
}

void DeclaredPage::Initialize()
{
    if (m_setsHelpPath)
        GuardCall("page help path", [this] { State().helpFilePath = ProgramHelpFile(); });
    GuardCall("page preparation", [this] { PrepareControls(); });
    // Naming runs after PrepareControls, so the controls that step builds get names too.
    GuardCall("page names", [this] { NamePlacedControls(this); });
    GuardCall("page edit watch", [this] { WatchEdits(); });
}

void DeclaredPage::MarkEdited()
{
    SetChanged(true);
}

void DeclaredPage::EditTakenBack()
{
    // The page stays changed only while some edit is still outstanding.
    SetChanged(AnyEdited());
}

void DeclaredPage::OpenOnScope(SettingsDialog& dialog, DialogScope)
{
    ExecModal(dialog);
}

void DeclaredPage::Help()
{
    if (m_contextHelp)
        HelpAtFocusedControl();
}

void DeclaredPage::Terminate()
{
    Tooltips().ReleaseAll();
}

}  // namespace corvale
