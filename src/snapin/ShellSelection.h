#pragma once

#include <QString>

namespace corvale {

class ConsoleVerbs;
class ListItem;
class ScopeNode;
class Selection;
class ServerList;
class ServerModels;
class ShellConsole;
class Toolbar;
struct ShellContext;

inline constexpr const char* kConfigMovedMessage =
    "Config file for the specified server has been moved/removed. Please restart the application";

// What the shell answers when the user selects a node or item: the
// selection state, the verbs, the page query, Refresh, the toolbar, and the
// change notifications of pages.
class ShellSelection {
public:
    ShellSelection(ShellContext& context, const ShellConsole& console, ServerList& servers, ServerModels& models,
                   Toolbar& toolbar);

    void Select(const Selection& selection, bool selected, ConsoleVerbs& verbs);
    bool QueryPagesFor(const Selection& selection);
    // Reloads the model of the selected section node or Files item from its
    // snapshot; nodes and items are not rebuilt.
    void Refresh(const Selection& selection);
    void UpdateControlbar(const Selection& selection);
    void ScopeItemPropertyChanged(ScopeNode& node, const QString& data);
    void ResultItemPropertyChanged(ListItem& item, const QString& data);

private:
    ShellContext& m_context;
    const ShellConsole& m_console;
    ServerList& m_servers;
    ServerModels& m_models;
    Toolbar& m_toolbar;
};

}  // namespace corvale
