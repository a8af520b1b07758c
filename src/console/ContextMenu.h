#pragma once

#include "console/Selection.h"

#include <QString>

#include <functional>
#include <vector>

namespace corvale {

// Where the snap-in's items go in a context menu: at its top, or in its
// "New" submenu.
enum class InsertionPoint { Top, New };

// One item a snap-in offers. A disabled or greyed item is shown but cannot
// be chosen. The click handler gets the item's index in its container and
// the selection the menu was built for.
struct MenuItem {
    QString caption;
    bool enabled = true;
    bool greyed = false;
    std::function<void(int index, const Selection& selection)> onClick;
};

// A container of menu items kept by the snap-in; it is never shown itself.
// Adding it to a context menu adds its items, in order, at the insertion
// point of the event. The snap-in may change the items' flags between menus.
class SnapInMenu {
public:
    int Add(MenuItem item)
    {
        m_items.push_back(std::move(item));
        return static_cast<int>(m_items.size()) - 1;
    }
    MenuItem& Item(int index) { return m_items.at(static_cast<size_t>(index)); }
    const MenuItem& Item(int index) const { return m_items.at(static_cast<size_t>(index)); }
    int Count() const { return static_cast<int>(m_items.size()); }

private:
    std::vector<MenuItem> m_items;
};

// The context menu being built, as the snap-in sees it during
// SnapIn::AddTopMenuItems or SnapIn::AddNewMenuItems.
class ContextMenu {
public:
    struct Entry {
        InsertionPoint point;
        int index;
        MenuItem item;
    };

    void SetInsertionPoint(InsertionPoint point) { m_point = point; }
    InsertionPoint CurrentInsertionPoint() const { return m_point; }
    void AllowInsertion(InsertionPoint point, bool allowed);
    bool InsertionAllowed(InsertionPoint point) const;

    // Adds a copy of each item of the container at the current insertion
    // point; false (nothing added) when insertion there is not allowed.
    bool AddMenu(const SnapInMenu& container);
    bool AddItem(const MenuItem& item, int index = 0);

    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    InsertionPoint m_point = InsertionPoint::Top;
    bool m_allowTop = true;
    bool m_allowNew = true;
    std::vector<Entry> m_entries;
};

}  // namespace corvale
