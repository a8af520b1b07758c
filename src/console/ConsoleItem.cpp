/*
 * Reads a Tag as a number and stores column texts and named data, raising Changed on each text
 * edit while the item is not removed.
 */
#include "console/ConsoleItem.h"

#include <cstdint>

namespace corvale {

int TagToNumber(const QVariant& value)
{
    bool ok = false;
    // " 42 " gives 42. "4x" fails to parse and "3000000000" is above INT32_MAX, so both give 0.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok || number < INT32_MIN || number > INT32_MAX)
        return 0;
    return static_cast<int>(number);
}

void ConsoleItem::SetColumnTexts(const QStringList& texts)
{
    m_columnTexts = texts;
    if (!m_removed)
        Changed();
}

void ConsoleItem::SetColumnText(int column, const QString& text)
{
    if (column < 0)
        return;
    // Writing column 3 into two texts first pads columns 2 and 3 with empty strings.
    while (m_columnTexts.size() <= column)
        m_columnTexts.append(QString());
    m_columnTexts[column] = text;
    if (!m_removed)
        Changed();
}

QVariant ConsoleItem::Data(const QString& name) const
{
    const auto it = m_data.find(name);
    return it == m_data.end() ? QVariant() : it->second;
}

}  // namespace corvale
