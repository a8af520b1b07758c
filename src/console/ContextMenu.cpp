/*
 * Collects what a snap-in adds while a context menu is built: each item becomes an Entry tagged
 * with the current insertion point, and both add calls add nothing and return false while that
 * point is switched off.
 */
#include "console/ContextMenu.h"

namespace corvale {

void ContextMenu::AllowInsertion(InsertionPoint point, bool allowed)
{
    (point == InsertionPoint::Top ? m_allowTop : m_allowNew) = allowed;
}

bool ContextMenu::InsertionAllowed(InsertionPoint point) const
{
    return point == InsertionPoint::Top ? m_allowTop : m_allowNew;
}

bool ContextMenu::AddMenu(const SnapInMenu& container)
{
    if (!InsertionAllowed(m_point))
        return false;
    for (int i = 0; i < container.Count(); ++i)
        m_entries.push_back(Entry{m_point, i, container.Item(i)});
    return true;
}

bool ContextMenu::AddItem(const MenuItem& item, int index)
{
    if (!InsertionAllowed(m_point))
        return false;
    m_entries.push_back(Entry{m_point, index, item});
    return true;
}

}  // namespace corvale
