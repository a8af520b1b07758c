#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <map>
#include <string>

namespace corvale {

// A node's or item's Tag read as a signed 32-bit number: 0 when it is empty,
// not a number, or out of range.
int TagToNumber(const QVariant& tag);

// What scope nodes and list items share: the snap-in's Key and Tag, the
// column texts shown in a result view, named data values, and whether the
// console has removed the object.
class ConsoleItem : public QObject {
public:
    // Free-form identity values of the snap-in.
    const std::string& Key() const { return m_key; }
    void SetKey(const std::string& key) { m_key = key; }
    const QVariant& Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }
    // The Tag as a signed 32-bit number; 0 when it is empty or not a number.
    int TagNumber() const { return TagToNumber(m_tag); }

    // Texts shown in the columns of a result view, column 0 first.
    const QStringList& ColumnTexts() const { return m_columnTexts; }
    void SetColumnTexts(const QStringList& texts);
    void SetColumnText(int column, const QString& text);
    void ClearColumnTexts() { SetColumnTexts({}); }

    // Named values of the data object.
    void SetData(const QString& name, const QVariant& value) { m_data[name] = value; }
    QVariant Data(const QString& name) const;

    // True once the console has removed it; it is then no longer shown and
    // receives no event.
    bool IsRemoved() const { return m_removed; }

    // Console side.
    void MarkRemoved() { m_removed = true; }

protected:
    explicit ConsoleItem(QObject* parent) : QObject(parent) {}
    // A shown property changed: the console redraws.
    virtual void Changed() = 0;

private:
    std::string m_key;
    QVariant m_tag;
    QStringList m_columnTexts;
    std::map<QString, QVariant> m_data;
    bool m_removed = false;
};

}  // namespace corvale
