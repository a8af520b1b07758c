/*
 * A result-pane item that keeps its text and icon and reports every change to its view through the
 * console. Property notices are posted rather than delivered at once.
 */
#include "console/ListItem.h"

#include "console/Console.h"
#include "console/ResultView.h"
#include "console/ScopeNode.h"

namespace corvale {

ListItem::ListItem(Console& console, ResultView& view, std::string creationKey, const QString& text,
                   const QIcon& icon)
    : ConsoleItem(&view), m_console(&console), m_view(&view), m_creationKey(std::move(creationKey)), m_text(text),
      m_icon(icon)
{
}

void ListItem::SetText(const QString& text)
{
    m_text = text;
    // Once removed, the item still takes the new text, but no ViewChanged is raised for it.
    if (!IsRemoved())
        Changed();
}

void ListItem::SetIcon(const QIcon& icon)
{
    m_icon = icon;
    if (!IsRemoved())
        Changed();
}

QString ListItem::ColumnText(int column) const
{
    const QString text = ColumnTexts().value(column);
    // For example, with no column texts set, column 0 shows Text() and every other column is
    // empty.
    return column == 0 && text.isEmpty() ? m_text : text;
}

void ListItem::PropertyChanged(const QString& data)
{
    // The null node marks the notice as this item's.
    m_console->PostPropertyChanged(nullptr, this, data);
}

void ListItem::Changed()
{
    m_console->ViewChanged(*m_view);
}

}  // namespace corvale
