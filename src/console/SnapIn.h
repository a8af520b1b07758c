#pragma once

#include "console/ConsoleVerbs.h"
#include "console/ContextMenu.h"
#include "console/PageRegistry.h"
#include "console/Selection.h"

#include <QString>

#include <functional>

namespace corvale {

class Console;
class ControlBar;
class ListItem;
class PropertySheet;
class ResultView;
class ScopeNode;

// Base of a snap-in object: the console creates one per registered snap-in
// (through its library's class factory) and delivers every user action to it
// as one of the events below. Each event runs inside a guard, so an exception
// ends the handler and the console goes on. The defaults do nothing.
class SnapIn {
public:
    SnapIn() = default;
    virtual ~SnapIn();
    SnapIn(const SnapIn&) = delete;
    SnapIn& operator=(const SnapIn&) = delete;

    // The display name of the snap-in's static (root) node.
    virtual QString DisplayName() const = 0;

    // The console, set before Load.
    Console* TheConsole() const { return m_console; }
    // The page classes this snap-in's property sheets are built from.
    PageRegistry& PageClasses() { return m_pages; }
    const PageRegistry& PageClasses() const { return m_pages; }

    // The snap-in was added; its root node exists.
    virtual void Load(Console& console);
    // A node is expanded for the first time (again after RemoveChildren).
    virtual void Expand(ScopeNode& node);
    // A node's result view is about to be shown; the view has no list items.
    virtual void InitializeResultView(ResultView& view);
    // The selection was left (`selected` false) or made (`selected` true,
    // with every verb disabled: enable those that fit).
    virtual void Select(const Selection& selection, bool selected, ConsoleVerbs& verbs);
    // A context menu (or the Action menu) is being built: items at its top,
    // then items of its "New" submenu.
    virtual void AddTopMenuItems(const Selection& selection, ContextMenu& menu);
    virtual void AddNewMenuItems(const Selection& selection, ContextMenu& menu);
    // Properties was chosen: does the selection have pages? Then, when true,
    // the pages are added to a new sheet.
    virtual bool QueryPagesFor(const Selection& selection);
    virtual void CreatePropertyPages(const Selection& selection, PropertySheet& sheet);
    // A page reported a change of the node or item it was opened for.
    virtual void ScopeItemPropertyChanged(ScopeNode& node, const QString& data);
    virtual void ResultItemPropertyChanged(ResultView& view, ListItem& item, const QString& data);
    // Help on a node or item; false when it could not be shown.
    virtual bool ScopeItemHelp(ScopeNode& node);
    virtual bool ResultItemHelp(ResultView& view, ListItem& item);
    // The user typed a new label. The label shown afterwards is the node's
    // display name (the item's text) as the handler leaves it.
    virtual void Rename(ScopeNode& node, const QString& newName);
    virtual void RenameItem(ResultView& view, ListItem& item, const QString& newName);
    // The Delete and Refresh verbs.
    virtual void Delete(const Selection& selection);
    virtual void Refresh(const Selection& selection);
    // The control bar is set up once after Load, and updated at every
    // selection.
    virtual void SetControlbar(ControlBar& controlBar);
    virtual void UpdateControlbar(const Selection& selection, bool selected, ControlBar& controlBar);

    // Console side.
    void AttachConsole(Console* console) { m_console = console; }
    // Module side: runs when the object is destroyed (the module counts its
    // live objects).
    void SetDestroyedHook(std::function<void()> hook) { m_destroyed = std::move(hook); }

private:
    Console* m_console = nullptr;
    PageRegistry m_pages;
    std::function<void()> m_destroyed;
};

}  // namespace corvale
