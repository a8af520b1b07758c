#pragma once

#include <QPointer>

#include <vector>

namespace corvale {

class PropertySheetWindow;

// The property sheets the console opened, each with the node or item it was
// opened on: one sheet per node or item.
class OpenSheets {
public:
    // The open sheet of `target`, or null.
    PropertySheetWindow* Of(const QObject* target);
    void Add(QObject* target, PropertySheetWindow* sheet);
    // The node or item is gone; its sheet stays open but matches nothing.
    void Forget(const QObject* target);
    // Every shown sheet that holds edits not applied asks what becomes of
    // them: Yes applies them (the sheet's OK), No drops them (its Cancel),
    // Cancel keeps the console open. False when the console is to stay open:
    // Cancel, a write that failed or a page that refused.
    bool SettleUnapplied();
    // Cancels every shown sheet; false as soon as one of its pages refuses.
    bool CancelAll();
    void DeleteAll();

private:
    struct Open {
        QPointer<QObject> target;
        QPointer<PropertySheetWindow> sheet;
    };
    std::vector<Open> m_open;
};

}  // namespace corvale
