#pragma once

#include "console/PageContext.h"
#include "console/ScopeNode.h"
#include "console/SnapIn.h"
#include "console/Toolbar.h"

#include <QPointer>

#include <set>
#include <string>
#include <vector>

namespace corvale::test {

// A small snap-in that uses every console service the way Corvale's shell
// does: server nodes under the root, a "Main Server" under each, section
// nodes under that, file items in the result views, menus with a "New"
// submenu, verbs per node kind, a two-button toolbar and property sheets.
// Every event it receives is written to `events`.
class TestSnapIn : public SnapIn {
public:
    TestSnapIn();

    QString DisplayName() const override { return "Test Console"; }
    void Load(Console& console) override;
    void Expand(ScopeNode& node) override;
    void InitializeResultView(ResultView& view) override;
    void Select(const Selection& selection, bool selected, ConsoleVerbs& verbs) override;
    void AddTopMenuItems(const Selection& selection, ContextMenu& menu) override;
    void AddNewMenuItems(const Selection& selection, ContextMenu& menu) override;
    bool QueryPagesFor(const Selection& selection) override;
    void CreatePropertyPages(const Selection& selection, PropertySheet& sheet) override;
    void ScopeItemPropertyChanged(ScopeNode& node, const QString& data) override;
    void ResultItemPropertyChanged(ResultView& view, ListItem& item, const QString& data) override;
    bool ScopeItemHelp(ScopeNode& node) override;
    bool ResultItemHelp(ResultView& view, ListItem& item) override;
    void Rename(ScopeNode& node, const QString& newName) override;
    void RenameItem(ResultView& view, ListItem& item, const QString& newName) override;
    void Delete(const Selection& selection) override;
    void Refresh(const Selection& selection) override;
    void SetControlbar(ControlBar& controlBar) override;
    void UpdateControlbar(const Selection& selection, bool selected, ControlBar& controlBar) override;

    bool Saw(const std::string& event) const;
    int Count(const std::string& event) const;

    std::vector<std::string> events;
    // Names of events whose handler throws (to show the console's guard).
    std::set<std::string> throwIn;
    std::vector<std::string> servers{"alpha", "beta"};
    std::vector<std::string> files{"index.html", "style.css"};
    // The pages each node kind gets; a name with no class is skipped.
    std::vector<std::string> nodePages{"ppgGeneral", "ppgMissing", "ppgNotes"};
    Toolbar toolbar;
    SnapInMenu topMenu;     // "Connect", "About"
    SnapInMenu serverMenu;  // "Disconnect", "Get"
    SnapInMenu newMenu;     // "Virtual Host", "Directory", "File", "Location", "IfModule"

private:
    void MaybeThrow(const std::string& event) const;
    ScopeNode* AddSection(ScopeNode& parent, const std::string& type, int number, const QString& name);
    void Log(const std::string& event) { events.push_back(event); }

    int m_counter = 0;
};

// What a property sheet of the test snap-in keeps for its pages.
struct TestContext : PageContext {
    QPointer<ScopeNode> selectedScopeItem;
    std::string serverName;
    std::vector<std::string>* log = nullptr;
};

std::string NameOf(const ScopeNode* node);

}  // namespace corvale::test
