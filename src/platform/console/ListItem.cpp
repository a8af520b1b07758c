/*
 * Keeps a result-pane item's text, icon, column texts and named values. Each setter of something
 * the view shows tells the console to refresh the item's view, unless the console has marked the
 * item removed. The key, tag and data setters in the header store their value without telling
 * anyone.
 */
#include "platform/console/ListItem.h"

#include "platform/console/Console.h"
#include "platform/console/ResultView.h"
#include "platform/console/ScopeNode.h"

namespace corvale {

ListItem::ListItem(Console& console, ResultView& view, std::string creationKey, const QString& text,
                   const QIcon& icon)
    : QObject(&view), m_console(&console), m_view(&view), m_creationKey(std::move(creationKey)), m_text(text),
      m_icon(icon)
{
}

void ListItem::SetText(const QString& text)
{
    m_text = text;
    Changed();
}

void ListItem::SetIcon(const QIcon& icon)
{
    m_icon = icon;
    Changed();
}

int ListItem::TagNumber() const
{
    return TagToNumber(m_tag);
}

QString ListItem::ColumnText(int column) const
{
    // QStringList::value gives an empty string past the end. So with texts {"", "b"}, or with
    // none, column 0 shows the item's own text, while column 5 shows nothing.
    const QString text = m_columnTexts.value(column);
    return column == 0 && text.isEmpty() ? m_text : text;
}

void ListItem::SetColumnTexts(const QStringList& texts)
{
    m_columnTexts = texts;
    Changed();
}

// A negative column is ignored and the console is not told. A column past the end is reached by
// padding: with one text, column 3 appends three empty strings and fills the last.
void ListItem::SetColumnText(int column, const QString& text)
{
    if (column < 0)
        return;
    while (m_columnTexts.size() <= column)
        m_columnTexts.append(QString());
    m_columnTexts[column] = text;
    Changed();
}

QVariant ListItem::Data(const QString& name) const
{
    const auto it = m_data.find(name);
    return it == m_data.end() ? QVariant() : it->second;
}

void ListItem::PropertyChanged(const QString& data)
{
    // The item goes as the second argument and the node slot stays null, the mirror of
    // ScopeNode::PropertyChanged.
    m_console->PostPropertyChanged(nullptr, this, data);
}

void ListItem::Changed()
{
    // The new value is still stored after removal; only the console call is skipped.
    if (!m_removed)
        m_console->ViewChanged(*m_view);
}

}  // namespace corvale
