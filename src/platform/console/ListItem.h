#pragma once

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <map>
#include <string>

namespace corvale {

class Console;
class ResultView;

// An item the snap-in adds to a result view (ResultView::AddListItem). It
// lives as long as the view: showing a node's view anew makes new items. To
// keep one beyond an event, hold a QPointer<ListItem> and test IsRemoved().
class ListItem : public QObject {
public:
    ListItem(Console& console, ResultView& view, std::string creationKey, const QString& text, const QIcon& icon);

    const std::string& CreationKey() const { return m_creationKey; }
    ResultView& View() const { return *m_view; }

    // Column 0 shows the text unless the column texts give column 0.
    const QString& Text() const { return m_text; }
    void SetText(const QString& text);
    const QIcon& Icon() const { return m_icon; }
    void SetIcon(const QIcon& icon);

    const std::string& Key() const { return m_key; }
    void SetKey(const std::string& key) { m_key = key; }
    const QVariant& Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }
    // The Tag as a signed 32-bit number; 0 when it is empty or not a number.
    int TagNumber() const;

    const QStringList& ColumnTexts() const { return m_columnTexts; }
    QString ColumnText(int column) const;
    void SetColumnTexts(const QStringList& texts);
    void SetColumnText(int column, const QString& text);
    void ClearColumnTexts() { SetColumnTexts({}); }

    void SetData(const QString& name, const QVariant& value) { m_data[name] = value; }
    QVariant Data(const QString& name) const;

    bool IsRemoved() const { return m_removed; }

    // As ScopeNode::PropertyChanged, for an item of the result pane.
    void PropertyChanged(const QString& data);

    // Console side.
    void MarkRemoved() { m_removed = true; }

private:
    void Changed();

    Console* m_console;
    ResultView* m_view;
    std::string m_creationKey;
    QString m_text;
    QIcon m_icon;
    std::string m_key;
    QVariant m_tag;
    QStringList m_columnTexts;
    std::map<QString, QVariant> m_data;
    bool m_removed = false;
};

}  // namespace corvale
