/*
 * Forwards a page's selection, context and change notices to the sheet it is bound to. When the
 * page is not bound, it falls back to an empty selection or null.
 */
#include "console/PropertyPage.h"

#include "console/ListItem.h"
#include "console/PropertySheet.h"
#include "console/ScopeNode.h"

namespace corvale {

PropertyPage::PropertyPage(QWidget* parent) : QWidget(parent) {}

const Selection& PropertyPage::SelectedControls() const
{
    // A function-local static lets an unbound page still return a reference.
    static const Selection none;
    return m_sheet ? m_sheet->SelectedControls() : none;
}

ScopeNode* PropertyPage::SelectedNode() const
{
    return SelectedControls().FirstScopeNode();
}

ListItem* PropertyPage::SelectedItem() const
{
    const Selection& selection = SelectedControls();
    // A list item counts only when it is the whole selection, while SelectedNode takes item 0
    // whatever the count.
    return selection.IsSingleListItem() ? selection.FirstListItem() : nullptr;
}

PageContext* PropertyPage::Context() const
{
    return m_sheet ? m_sheet->Context() : nullptr;
}

void PropertyPage::SetChanged(bool changed)
{
    m_changed = changed;
    // The sheet is told on every call, even when the flag did not change, so that Apply is
    // recomputed across all pages.
    if (m_sheet)
        m_sheet->PageChanged(*this);
}

void PropertyPage::PropertyChanged(const QString& data)
{
    // A node takes precedence, and the item is notified only when item 0 is not a node.
    if (ScopeNode* node = SelectedNode())
        node->PropertyChanged(data);
    else if (ListItem* item = SelectedItem())
        item->PropertyChanged(data);
}

}  // namespace corvale
