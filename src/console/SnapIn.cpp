/*
 * Gives every snap-in event a default that does nothing. QueryPagesFor and both help handlers
 * return false, so by default no property sheet is built and help reports that nothing was shown.
 * The destructor runs the module's hook when one is set.
 */
#include "console/SnapIn.h"

namespace corvale {

SnapIn::~SnapIn()
{
    // Runs only when a hook was set, and runs in the base destructor, after the derived object's
    // own members are gone.
    if (m_destroyed)
        m_destroyed();
}

void SnapIn::Load(Console&) {}
void SnapIn::Expand(ScopeNode&) {}
void SnapIn::InitializeResultView(ResultView&) {}
void SnapIn::Select(const Selection&, bool, ConsoleVerbs&) {}
void SnapIn::AddTopMenuItems(const Selection&, ContextMenu&) {}
void SnapIn::AddNewMenuItems(const Selection&, ContextMenu&) {}
// False tells the console that the selection has no pages, so CreatePropertyPages is not called.
bool SnapIn::QueryPagesFor(const Selection&) { return false; }
void SnapIn::CreatePropertyPages(const Selection&, PropertySheet&) {}
void SnapIn::ScopeItemPropertyChanged(ScopeNode&, const QString&) {}
void SnapIn::ResultItemPropertyChanged(ResultView&, ListItem&, const QString&) {}
bool SnapIn::ScopeItemHelp(ScopeNode&) { return false; }
bool SnapIn::ResultItemHelp(ResultView&, ListItem&) { return false; }
void SnapIn::Rename(ScopeNode&, const QString&) {}
void SnapIn::RenameItem(ResultView&, ListItem&, const QString&) {}
void SnapIn::Delete(const Selection&) {}
void SnapIn::Refresh(const Selection&) {}
void SnapIn::SetControlbar(ControlBar&) {}
void SnapIn::UpdateControlbar(const Selection&, bool, ControlBar&) {}

}  // namespace corvale
