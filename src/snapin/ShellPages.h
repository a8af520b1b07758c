#pragma once

namespace corvale {

class Corvale;
class PageRegistry;
class PropertySheet;
class Selection;

// Registers every page a sheet of the shell is given.
void RegisterShellPages(PageRegistry& registry);

// The property pages of each kind of node, added by class name in the order
// the user sees the tabs.
class ShellPages {
public:
    explicit ShellPages(Corvale& shell);

    void CreatePropertyPages(const Selection& selection, PropertySheet& sheet);

private:
    Corvale& m_shell;
};

}  // namespace corvale
