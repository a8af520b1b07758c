#pragma once

#include "console/PageContext.h"
#include "console/Selection.h"

#include <QString>
#include <QWidget>

#include <string>

namespace corvale {

class ListItem;
class PropertySheet;
class ScopeNode;

// Base of every property page. A sheet creates a page when its tab is first
// shown and then raises, each inside a guard: Initialize, SelectionChanged;
// later ApplyChanges on every Apply and OK (every created page, in tab
// order, whether it set its changed flag or not; a page whose changes could
// not be written answers false, stays changed, and an OK then keeps the sheet
// open); QueryCancel and Cancel on
// Cancel; Close when the sheet closes; Help on F1 inside the page; Terminate
// just before the page is destroyed.
class PropertyPage : public QWidget {
public:
    explicit PropertyPage(QWidget* parent = nullptr);

    virtual void Initialize() {}
    virtual void SelectionChanged() {}
    // False when what the page holds could not be written.
    virtual bool ApplyChanges() { return true; }
    // False keeps the sheet open.
    virtual bool QueryCancel() { return true; }
    virtual void Cancel() {}
    virtual void Close() {}
    virtual void Help() {}
    virtual void Terminate() {}

    // What the sheet was opened for (empty outside a sheet).
    const Selection& SelectedControls() const;
    // Item 0 of the selection, when it is a scope node / a list item.
    ScopeNode* SelectedNode() const;
    ListItem* SelectedItem() const;

    PageContext* Context() const;
    template <class T>
    T* ContextAs() const
    {
        return dynamic_cast<T*>(Context());
    }

    // Marks the page changed (enables the sheet's Apply) or unchanged.
    void SetChanged(bool changed);
    bool IsChanged() const { return m_changed; }

    // Notifies the snap-in that the node or item the sheet was opened for
    // changed; dropped when it no longer exists.
    void PropertyChanged(const QString& data);

    PropertySheet* Sheet() const { return m_sheet; }
    const std::string& ClassName() const { return m_className; }

    // Sheet side.
    void Bind(PropertySheet* sheet, const std::string& className)
    {
        m_sheet = sheet;
        m_className = className;
    }
    void ClearChanged() { m_changed = false; }

private:
    PropertySheet* m_sheet = nullptr;
    std::string m_className;
    bool m_changed = false;
};

}  // namespace corvale
