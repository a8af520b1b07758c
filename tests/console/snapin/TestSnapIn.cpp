/*
 * Implements a scripted snap-in for the console tests. Load defines the node types, and Expand
 * grows the tree by tag number: -2 for a server, -1 for its main server, and 1 or more for a
 * section. InitializeResultView fills those views with file items, and Select, the menu builders
 * and UpdateControlbar enable actions by the same tags. Most handlers, menu actions, toolbar
 * clicks and property pages append a line to the shared events vector, which tests query through
 * Saw and Count. m_counter is shared by every method that builds ids, so each id built from it
 * differs from the others.
 */
#include "TestSnapIn.h"

#include "console/Console.h"
#include "console/ListItem.h"
#include "console/PropertyPage.h"
#include "console/PropertySheet.h"
#include "console/ResultView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include <algorithm>
#include <stdexcept>

namespace corvale::test {

// Gives "none" for a null node, so log lines stay complete when a selection holds no scope node.
std::string NameOf(const ScopeNode* node)
{
    return node ? node->DisplayName().toStdString() : "none";
}

namespace {

// A list item takes precedence over a scope node: a selection holding item "index.html" reads
// "item index.html", and one holding neither reads "none".
std::string Describe(const Selection& selection)
{
    if (ListItem* item = selection.FirstListItem())
        return "item " + item->Text().toStdString();
    return NameOf(selection.FirstScopeNode());
}

// A page with two fields; editing the name marks it changed, and Apply tells
// the node it was opened for.
class GeneralPage : public PropertyPage {
public:
    // Only textEdited marks the page changed; it fires on user typing but not on setText, so
    // filling the name in SelectionChanged is not counted as an edit.
    GeneralPage()
    {
        auto* layout = new QFormLayout(this);
        name = new QLineEdit(this);
        name->setObjectName("txtName");
        enabled = new QCheckBox("Enabled", this);
        layout->addRow("Name:", name);
        layout->addRow(QString(), enabled);
        connect(name, &QLineEdit::textEdited, this, [this] { SetChanged(true); });
    }
    void Initialize() override { Log("Initialize"); }
    // Prefers the selected scope node's display name, falling back to a selected list item's text;
    // with neither, the field keeps its text.
    void SelectionChanged() override
    {
        Log("SelectionChanged");
        if (ScopeNode* node = SelectedNode())
            name->setText(node->DisplayName());
        else if (ListItem* item = SelectedItem())
            name->setText(item->Text());
    }
    bool ApplyChanges() override
    {
        Log("ApplyChanges");
        // Any text reaching the snap-in's property-changed handlers is trimmed before it is
        // logged, so these blanks do not show in the events.
        PropertyChanged(" RefreshTreeView ");
        return true;
    }
    bool QueryCancel() override
    {
        Log("QueryCancel");
        // Refuses the cancel only when the name reads exactly "keep open", which lets a test hold
        // the sheet open.
        return name->text() != "keep open";
    }
    void Cancel() override { Log("Cancel"); }
    void Close() override { Log("Close"); }
    void Help() override { Log("Help"); }
    void Terminate() override { Log("Terminate"); }

    QLineEdit* name;
    QCheckBox* enabled;

private:
    // Logs only when the sheet's context is a TestContext with a log pointer; the server name
    // appended is the Key copied into the context by CreatePropertyPages.
    void Log(const std::string& what)
    {
        if (auto* context = ContextAs<TestContext>(); context && context->log)
            context->log->push_back(ClassName() + " " + what + " " + context->serverName);
    }
};

// Its notes box is never connected to SetChanged, so editing it does not mark the page changed,
// and its log lines carry no server name.
class NotesPage : public PropertyPage {
public:
    NotesPage()
    {
        auto* layout = new QFormLayout(this);
        layout->addRow("Notes:", new QPlainTextEdit(this));
    }
    void Initialize() override { Log("Initialize"); }
    bool ApplyChanges() override
    {
        Log("ApplyChanges");
        return true;
    }

private:
    void Log(const std::string& what)
    {
        if (auto* context = ContextAs<TestContext>(); context && context->log)
            context->log->push_back(ClassName() + " " + what);
    }
};

// Keeps the notes layout and the Initialize logging, but throws from ApplyChanges before logging
// anything.
class ThrowingPage : public NotesPage {
public:
    bool ApplyChanges() override { throw std::runtime_error("page failed to apply"); }
};

}  // namespace

// Page ids registered here are the names that CreatePropertyPages and nodePages pass to AddPage;
// "ppgMissing" in nodePages is never registered.
TestSnapIn::TestSnapIn()
{
    PageClasses().Register<GeneralPage>("ppgGeneral", "General");
    PageClasses().Register<NotesPage>("ppgNotes", "Notes");
    PageClasses().Register<ThrowingPage>("ppgThrows", "Throws");

    // Builds a handler that logs, for example, "Menu About 1 alpha" for the About entry, using the
    // index the menu passes and the node named alpha.
    auto log = [this](const std::string& what) {
        return [this, what](int index, const Selection& selection) {
            Log("Menu " + what + " " + std::to_string(index) + " " + Describe(selection));
        };
    };
    // Appends "gamma" to servers so a later Expand of the root lists it as well, then adds the
    // node at once with tag -2 so it acts as a server; unlike servers made in Expand, it gets no
    // key.
    topMenu.Add({"Connect", true, false, [this](int, const Selection&) {
                     servers.push_back("gamma");
                     Log("Menu Connect");
                     ScopeNode& root = TheConsole()->Root(*this);
                     ScopeNode* node = TheConsole()->AddScopeNode(root, "Server", "Server-gamma");
                     if (node) {
                         node->SetDisplayName("gamma");
                         node->SetTag(-2);
                     }
                 }});
    topMenu.Add({"About", true, false, log("About")});
    serverMenu.Add({"Disconnect", true, false, log("Disconnect")});
    serverMenu.Add({"Get", true, false, log("Get")});
    newMenu.Add({"Virtual Host", true, false, log("Virtual Host")});
    // Needs a scope node in the selection; the tag is read before AddSection increments m_counter,
    // so with m_counter at 5 the node gets tag 905 and id "Directory-5-905".
    newMenu.Add({"Directory", true, false, [this](int, const Selection& selection) {
                     ScopeNode* parent = selection.FirstScopeNode();
                     if (!parent)
                         return;
                     ScopeNode* node = AddSection(*parent, "Directory", 900 + m_counter, "new");
                     Log(node ? "Menu Directory added" : "Menu Directory failed");
                 }});
    // Items come only from files in InitializeResultView, so the new name appears once the result
    // view is built again.
    newMenu.Add({"File", true, false, [this](int, const Selection&) {
                     files.push_back("new.html");
                     TheConsole()->ShowResultViewAnew();
                 }});
    newMenu.Add({"Location", true, false, log("Location")});
    newMenu.Add({"IfModule", true, false, log("IfModule")});

    // Button positions 0 and 1 are the ones UpdateControlbar enables and disables.
    toolbar.AddButton("Get", "Get Conf File",
                      QApplication::style()->standardIcon(QStyle::SP_ArrowDown));
    toolbar.AddButton("Put", "Synchronize Conf File",
                      QApplication::style()->standardIcon(QStyle::SP_ArrowUp));
    toolbar.SetClickHandler([this](const Selection& selection, int position, const QString& text) {
        Log("Toolbar " + std::to_string(position) + " " + text.toStdString() + " " + Describe(selection));
    });
}

// Throws only for events a test has placed in throwIn; each caller logs first, so the event stays
// recorded even when it throws.
void TestSnapIn::MaybeThrow(const std::string& event) const
{
    if (throwIn.count(event))
        throw std::runtime_error(event + " failed on purpose");
}

// Matches whole log lines only; "Load" does not match "Load x".
bool TestSnapIn::Saw(const std::string& event) const
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

int TestSnapIn::Count(const std::string& event) const
{
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// Node types must be defined here before Expand and AddSection create nodes of the "Server",
// "DefaultVHost", "Directory" and "Location" types.
void TestSnapIn::Load(Console& console)
{
    Log("Load");
    MaybeThrow("Load");
    QStyle* style = QApplication::style();
    console.SetHelpFile("/help/Test.chm");
    console.DefineNodeType({kRootNodeType, "Test Console", style->standardIcon(QStyle::SP_ComputerIcon),
                            {{"Name", 100}}});
    console.DefineNodeType({"Server", "Server Name", style->standardIcon(QStyle::SP_DriveNetIcon),
                            {{"Server Name", 200}}});
    // Each section type reuses its type name as its display text and shares the same two columns.
    for (const char* type : {"DefaultVHost", "Directory", "Location"})
        console.DefineNodeType({type, type, style->standardIcon(QStyle::SP_DirIcon), {{"Name", 200}, {"Type", 100}}});
}

// Ids read type-counter-number; the first call with m_counter at 0 and number 10 gives
// "Directory-0-10". A null from AddScopeNode returns null with no further setup.
ScopeNode* TestSnapIn::AddSection(ScopeNode& parent, const std::string& type, int number, const QString& name)
{
    ScopeNode* node =
        TheConsole()->AddScopeNode(parent, type, type + "-" + std::to_string(m_counter++) + "-" + std::to_string(number));
    if (!node)
        return nullptr;
    node->SetDisplayName(name);
    node->SetTag(number);
    // The section inherits its parent's key, so property pages opened on it show the server's
    // configuration path.
    node->SetKey(parent.Key());
    node->SetData("From", 0);
    node->AddColumnHeader(1, "1", "Name");
    node->AddColumnHeader(2, "2", "Type");
    node->SetColumnTexts({name, QString::fromStdString(type)});
    return node;
}

// Picks children by key and tag. The static root gets one server per servers entry, a server gets
// one "Main Server" with tag -1, and the main server gets three sections tagged 10, 20 and 30.
// Sections get no children.
void TestSnapIn::Expand(ScopeNode& node)
{
    Log("Expand " + NameOf(&node));
    MaybeThrow("Expand");
    Console& console = *TheConsole();
    if (node.Key() == kStaticNodeKey) {
        for (const std::string& server : servers) {
            ScopeNode* child =
                console.AddScopeNode(node, "Server", "Server-" + std::to_string(m_counter++) + "-" + server);
            child->SetDisplayName(QString::fromStdString(server));
            child->SetTag(-2);
            // For server "alpha" the key becomes "/srv/alpha/httpd.conf", which every node and
            // item beneath it copies.
            child->SetKey("/srv/" + server + "/httpd.conf");
            child->SetColumnTexts({QString::fromStdString(server)});
        }
    } else if (node.TagNumber() == -2) {
        ScopeNode* main = console.AddScopeNode(node, "DefaultVHost", "MainServer-" + std::to_string(m_counter++));
        main->SetDisplayName("Main Server");
        main->SetTag(-1);
        main->SetKey(node.Key());
        main->SetColumnTexts({"Main Server", "Default Virtual Host"});
    } else if (node.TagNumber() == -1) {
        AddSection(node, "Directory", 10, "/var/www");
        AddSection(node, "Directory", 20, "/srv/cgi");
        AddSection(node, "Location", 30, "/status");
    }
}

// The logged count is taken before any items are added, so tests can see whether the view arrived
// empty.
void TestSnapIn::InitializeResultView(ResultView& view)
{
    ScopeNode* node = view.Node();
    Log("InitializeResultView " + NameOf(node) + " " + std::to_string(view.ListItems().size()));
    MaybeThrow("InitializeResultView");
    // Only the main server (-1) and sections (1 and up) get files; the root and servers return
    // with an empty view.
    if (!node || (node->TagNumber() != -1 && node->TagNumber() < 1))
        return;
    // Item tags start at 101; with the two default files they are 101 and 102, which keeps them at
    // 1 or more, the range Select checks for items.
    int number = 100;
    for (const std::string& file : files) {
        ListItem* item = view.AddListItem("File-" + std::to_string(m_counter++), QString::fromStdString(file),
                                          QApplication::style()->standardIcon(QStyle::SP_FileIcon));
        item->SetTag(++number);
        item->SetKey(node->Key());
        item->SetColumnTexts({QString::fromStdString(file), "File"});
    }
}

// A deselection is logged as "Leave" and enables nothing.
void TestSnapIn::Select(const Selection& selection, bool selected, ConsoleVerbs& verbs)
{
    Log(std::string(selected ? "Select " : "Leave ") + Describe(selection));
    MaybeThrow("Select");
    if (!selected)
        return;
    // A list item is checked before the scope node, so an item selection never falls through to
    // the node rules.
    if (ListItem* item = selection.FirstListItem()) {
        if (item->TagNumber() >= 1)
            for (Verb verb : {Verb::Properties, Verb::Delete, Verb::Refresh, Verb::Rename})
                verbs.Enable(verb);
        return;
    }
    ScopeNode* node = selection.FirstScopeNode();
    if (!node)
        return;
    const int number = node->TagNumber();
    // Servers and the main server offer only Properties, sections offer four verbs, and the root
    // (tag 0) offers none.
    if (number == -2 || number == -1)
        verbs.Enable(Verb::Properties);
    else if (number >= 1)
        for (Verb verb : {Verb::Rename, Verb::Delete, Verb::Refresh, Verb::Properties})
            verbs.Enable(verb);
}

// Adds no items unless exactly one scope node is selected; the root gets topMenu, a server gets
// serverMenu, and other nodes get nothing.
void TestSnapIn::AddTopMenuItems(const Selection& selection, ContextMenu& menu)
{
    MaybeThrow("AddTopMenuItems");
    if (!selection.IsSingleScopeNode())
        return;
    ScopeNode* node = selection.FirstScopeNode();
    if (node->Key() == kStaticNodeKey) {
        menu.AddMenu(topMenu);
    } else if (node->TagNumber() == -2) {
        // The flag is reassigned on every call, so greying "Get" for "beta" does not carry over to
        // the next server.
        serverMenu.Item(1).greyed = node->DisplayName() == "beta";
        menu.AddMenu(serverMenu);
    }
}

// Only the main server and sections get the "New" submenu.
void TestSnapIn::AddNewMenuItems(const Selection& selection, ContextMenu& menu)
{
    if (!selection.IsSingleScopeNode())
        return;
    const int number = selection.FirstScopeNode()->TagNumber();
    if (number != -1 && number < 1)
        return;
    // newMenu is shared between calls, and a section disables item 0, so every item is reset
    // first; otherwise the main server would inherit a greyed "Virtual Host".
    for (int i = 0; i < newMenu.Count(); ++i) {
        newMenu.Item(i).enabled = true;
        newMenu.Item(i).greyed = false;
    }
    if (number >= 1) {
        newMenu.Item(0).enabled = false;
        newMenu.Item(0).greyed = true;
    }
    menu.AddMenu(newMenu);
}

// Any non-empty selection says yes, including the root, for which CreatePropertyPages then adds no
// pages.
bool TestSnapIn::QueryPagesFor(const Selection& selection)
{
    Log("QueryPagesFor " + Describe(selection));
    return !selection.IsEmpty();
}

void TestSnapIn::CreatePropertyPages(const Selection& selection, PropertySheet& sheet)
{
    // Pages write into this snap-in's events through a raw pointer, so the snap-in must outlive
    // the sheet's pages.
    auto context = std::make_shared<TestContext>();
    context->selectedScopeItem = selection.FirstScopeNode();
    context->log = &events;
    // A list item gets the General page titled "File Security" plus Notes; its server name is the
    // item's Key, which InitializeResultView copied from its node.
    if (ListItem* item = selection.FirstListItem()) {
        context->serverName = item->Key();
        sheet.SetContext(context);
        sheet.AddPage("ppgGeneral", "File Security");
        sheet.AddPage("ppgNotes");
        return;
    }
    ScopeNode* node = selection.FirstScopeNode();
    // The root and a selection with no scope node return before any context or pages are set.
    if (!node || node->Key() == kStaticNodeKey)
        return;
    context->serverName = node->Key();
    sheet.SetContext(context);
    for (const std::string& page : nodePages)
        sheet.AddPage(page);
}

void TestSnapIn::ScopeItemPropertyChanged(ScopeNode& node, const QString& data)
{
    Log("PropertyChanged " + NameOf(&node) + " " + data.trimmed().toStdString());
}

void TestSnapIn::ResultItemPropertyChanged(ResultView&, ListItem& item, const QString& data)
{
    Log("PropertyChanged item " + item.Text().toStdString() + " " + data.trimmed().toStdString());
}

bool TestSnapIn::ScopeItemHelp(ScopeNode& node)
{
    Log("Help " + NameOf(&node));
    return TheConsole()->ShowHelpTopic("Test.chm::/Overview\\Overview.htm");
}

bool TestSnapIn::ResultItemHelp(ResultView&, ListItem& item)
{
    Log("Help item " + item.Text().toStdString());
    return TheConsole()->ShowHelpTopic("Test.chm::/Overview\\Overview.htm");
}

// The raw text is logged before MaybeThrow; quotes are then removed and the rest trimmed, so "\"
// gamma \"" becomes "gamma". A name that empties leaves the node unchanged.
void TestSnapIn::Rename(ScopeNode& node, const QString& newName)
{
    Log("Rename " + NameOf(&node) + " to " + newName.toStdString());
    MaybeThrow("Rename");
    const QString name = QString(newName).remove('"').trimmed();
    if (name.isEmpty())
        return;
    node.SetDisplayName(name);
    node.SetColumnText(0, name);
}

void TestSnapIn::RenameItem(ResultView&, ListItem& item, const QString& newName)
{
    Log("RenameItem " + item.Text().toStdString() + " to " + newName.toStdString());
    // The blank check uses the trimmed text, but the item stores newName exactly as given.
    if (newName.trimmed().isEmpty())
        return;
    item.SetText(newName);
    item.SetColumnTexts({newName, "File"});
}

// Anything but a Yes answer leaves both the files list and the tree unchanged.
void TestSnapIn::Delete(const Selection& selection)
{
    Log("Delete " + Describe(selection));
    if (TheConsole()->MessageBox("Are you sure you want to delete the selected item ?", "Corvale",
                                 MsgButtons::YesNo) != MsgResult::Yes)
        return;
    if (ListItem* item = selection.FirstListItem()) {
        // Every entry equal to the item's text is removed, so duplicate file names all disappear
        // together.
        files.erase(std::remove(files.begin(), files.end(), item->Text().toStdString()), files.end());
        TheConsole()->ShowResultViewAnew();
    } else if (ScopeNode* node = selection.FirstScopeNode()) {
        TheConsole()->RemoveScopeNode(*node);
    }
}

void TestSnapIn::Refresh(const Selection& selection)
{
    Log("Refresh " + Describe(selection));
}

void TestSnapIn::SetControlbar(ControlBar& controlBar)
{
    Log("SetControlbar");
    controlBar.Attach(toolbar);
}

// Both toolbar buttons are enabled only on a server node; a selection without a scope node leaves
// them as they were.
void TestSnapIn::UpdateControlbar(const Selection& selection, bool, ControlBar&)
{
    ScopeNode* node = selection.FirstScopeNode();
    if (!node)
        return;
    const bool server = node->TagNumber() == -2;
    toolbar.SetButtonEnabled(0, server);
    toolbar.SetButtonEnabled(1, server);
}

}  // namespace corvale::test
