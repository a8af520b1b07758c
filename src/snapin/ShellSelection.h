#pragma once

#include <QString>

namespace corvale {

class ConsoleVerbs;
class Corvale;
class ListItem;
class ScopeNode;
class Selection;

// What the shell answers when the user selects a node or item: the
// selection state, the verbs, the page query, Refresh, the toolbar, and the
// change notifications of pages.
class ShellSelection {
public:
    explicit ShellSelection(Corvale& shell);

    void Select(const Selection& selection, bool selected, ConsoleVerbs& verbs);
    bool QueryPagesFor(const Selection& selection);
    // Reloads the model of the selected section node or Files item from its
    // snapshot; nodes and items are not rebuilt.
    void Refresh(const Selection& selection);
    void UpdateControlbar(const Selection& selection);
    void ScopeItemPropertyChanged(ScopeNode& node, const QString& data);
    void ResultItemPropertyChanged(ListItem& item, const QString& data);

private:
    Corvale& m_shell;
};

}  // namespace corvale
