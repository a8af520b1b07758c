#pragma once

#include "console/ConsoleItem.h"

#include <QIcon>

#include <string>

namespace corvale {

class Console;
class ResultView;

// An item the snap-in adds to a result view (ResultView::AddListItem). It
// lives as long as the view: showing a node's view anew makes new items. To
// keep one beyond an event, hold a QPointer<ListItem> and test IsRemoved().
class ListItem : public ConsoleItem {
public:
    ListItem(Console& console, ResultView& view, std::string creationKey, const QString& text, const QIcon& icon);

    const std::string& CreationKey() const { return m_creationKey; }
    ResultView& View() const { return *m_view; }

    const QString& Text() const { return m_text; }
    void SetText(const QString& text);
    const QIcon& Icon() const { return m_icon; }
    void SetIcon(const QIcon& icon);

    // Key, Tag, column texts and data: see ConsoleItem. Column 0 shows the
    // text while the column texts leave it empty.
    QString ColumnText(int column) const;

    // As ScopeNode::PropertyChanged, for an item of the result pane.
    void PropertyChanged(const QString& data);

protected:
    void Changed() override;

private:
    Console* m_console;
    ResultView* m_view;
    std::string m_creationKey;
    QString m_text;
    QIcon m_icon;
};

}  // namespace corvale
