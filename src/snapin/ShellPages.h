#pragma once

namespace corvale {

class PageRegistry;
class PropertySheet;
class Selection;
class ServerModels;
struct ShellContext;

// Registers every page a sheet of the shell is given.
void RegisterShellPages(PageRegistry& registry);

// The property pages of each kind of node, added by class name in the order
// the user sees the tabs.
class ShellPages {
public:
    ShellPages(ShellContext& context, ServerModels& models);

    void CreatePropertyPages(const Selection& selection, PropertySheet& sheet);

private:
    ShellContext& m_context;
    ServerModels& m_models;
};

}  // namespace corvale
