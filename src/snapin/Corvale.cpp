// The snap-in object: registration, start-up, node types, the toolbar and
// help; every other event is handed to the part of the shell that does it.
#include "snapin/Corvale.h"

#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"
#include "console/Console.h"
#include "console/Guard.h"
#include "console/ScopeNode.h"
#include "snapin/CorvaleClassId.h"

#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

namespace corvale {

namespace {

// An icon of the program's icons folder, in its 16- and 32-pixel forms;
// a null icon when neither file is there.
QIcon ShellIcon(const char* name)
{
    QIcon icon;
    for (const char* size : {"16", "32"}) {
        const QString file = QString::fromStdString(ProgramPath(std::string("icons/") + name + "-" + size + ".png"));
        if (QFileInfo::exists(file))
            icon.addFile(file);
    }
    return icon;
}

// Runs `then` once `window` stands where the window system put it: at once
// when it is hidden or already exposed, else after its first expose. A window
// manager places a new window only once it is shown; a dialog centred on it
// before then would stand where the window no longer is.
void WhenPlaced(QWidget& window, std::function<void()> then)
{
    QWindow* handle = window.windowHandle();
    if (!window.isVisible() || !handle || handle->isExposed()) {
        then();
        return;
    }
    class ExposeWatch : public QObject {
    public:
        ExposeWatch(QWindow& watched, std::function<void()> then) : QObject(&watched), m_then(std::move(then))
        {
            watched.installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Expose && m_then && static_cast<QWindow*>(watched)->isExposed()) {
                // After the expose has been handled, outside this filter.
                QTimer::singleShot(0, watched, std::exchange(m_then, {}));
                deleteLater();
            }
            return false;
        }

    private:
        std::function<void()> m_then;
    };
    new ExposeWatch(*handle, std::move(then));
}

}  // namespace

Corvale::Corvale()
    : m_console(*this), m_tree(m_console, m_servers, m_models),
      m_selection(m_context, m_console, m_servers, m_models, m_newToolbar), m_pages(m_context, m_models),
      m_commands(m_context, m_console, m_servers, m_models, m_tree), m_sections(m_console, m_models, m_tree),
      m_menus(m_servers, m_models, m_commands, m_sections)
{
    m_newToolbar.AddButton("Get", "Get Conf File");
    m_newToolbar.AddButton("Put", "Synchronize Conf File");
    m_newToolbar.SetClickHandler([this](const Selection& selection, int, const QString& text) {
        m_commands.ToolbarClicked(selection, text);
    });
    RegisterShellPages(PageClasses());
}

Corvale::~Corvale() = default;

QString Corvale::DisplayName() const
{
    return "Corvale";
}

SnapInRecord Corvale::Registration()
{
    SnapInRecord record;
    record.classId = kCorvaleClassId;
    record.name = "Corvale";
    record.description = "Apache Server Administration Tool";
    record.provider = "Veltrane";
    record.version = "2.3";
    record.helpFile = ProgramPath("Corvale.chm");
    return record;
}

void Corvale::Load(Console& console)
{
    // Each step stands alone: a failing one must not keep the prompt away.
    GuardCall("Corvale load: help file", [&] {
        m_context.selection.helpFilePath = ProgramPath("Corvale.chm");
        console.SetHelpFile(m_context.selection.helpFilePath);
    });
    m_models.Clear();
    m_context.selection.serverIsLocal = true;
    GuardCall("Corvale load: node types", [&] { DefineNodeTypes(console); });
    // The prompt waits for the console's first turn, so it stands over the
    // shown console window with the servers open in the tree; it is dropped
    // when the console closes first.
    if (QWidget* window = console.MainWindow())
        QTimer::singleShot(0, window, [this, window] {
            GuardCall("Corvale start-up", [this] { TheConsole()->ExpandNode(TheConsole()->Root(*this)); });
            WhenPlaced(*window, [this] {
                GuardCall("PromptForFirstConnection", [this] { m_commands.PromptForFirstConnection(); });
            });
        });
}

void Corvale::DefineNodeTypes(Console& console)
{
    const std::vector<ResultColumn> nameAndType{{"Name", 200}, {"Type", 100}};
    console.DefineNodeType(NodeType{kRootNodeType, "Corvale", ShellIcon("corvale"), {{"Name", 100}}});
    console.DefineNodeType(NodeType{kServerNodeType, "Server Name", ShellIcon("server"), {{"Server Name", 200}}});
    console.DefineNodeType(NodeType{kMainServerNodeType, "Default Web Site", ShellIcon("mainserver"), nameAndType});
    console.DefineNodeType(NodeType{kVirtualHostNodeType, "Virtual Hosts", ShellIcon("virtualhost"), nameAndType});
    console.DefineNodeType(NodeType{kDirectoryNodeType, "Directories", ShellIcon("directory"), nameAndType});
    console.DefineNodeType(NodeType{kLocationNodeType, "Locations", ShellIcon("location"), nameAndType});
    console.DefineNodeType(NodeType{kIfModuleNodeType, "IfModule", ShellIcon("ifmodule"), nameAndType});
    // No node of this type is built: Files sections are items of a result view.
    console.DefineNodeType(NodeType{kFileNodeType, "Files", ShellIcon("file"), nameAndType});
    m_newToolbar.Buttons().at(0).icon = ShellIcon("get");
    m_newToolbar.Buttons().at(1).icon = ShellIcon("put");
}

void Corvale::SetControlbar(ControlBar& controlBar)
{
    controlBar.Attach(m_newToolbar);
}

bool Corvale::ScopeItemHelp(ScopeNode&)
{
    return TheConsole() && TheConsole()->ShowHelpTopic(kOverviewTopic);
}

bool Corvale::ResultItemHelp(ResultView&, ListItem&)
{
    return TheConsole() && TheConsole()->ShowHelpTopic(kOverviewTopic);
}

// --------------------------------------------------------------- handed on

void Corvale::Expand(ScopeNode& node)
{
    m_tree.Expand(node);
}

void Corvale::InitializeResultView(ResultView& view)
{
    m_tree.InitializeResultView(view);
}

void Corvale::Select(const Selection& selection, bool selected, ConsoleVerbs& verbs)
{
    m_selection.Select(selection, selected, verbs);
}

bool Corvale::QueryPagesFor(const Selection& selection)
{
    return m_selection.QueryPagesFor(selection);
}

void Corvale::Refresh(const Selection& selection)
{
    RefreshTree(selection);
}

void Corvale::RefreshTree(const Selection& selection)
{
    m_selection.Refresh(selection);
}

void Corvale::UpdateControlbar(const Selection& selection, bool, ControlBar&)
{
    m_selection.UpdateControlbar(selection);
}

void Corvale::ScopeItemPropertyChanged(ScopeNode& node, const QString& data)
{
    m_selection.ScopeItemPropertyChanged(node, data);
}

void Corvale::ResultItemPropertyChanged(ResultView&, ListItem& item, const QString& data)
{
    m_selection.ResultItemPropertyChanged(item, data);
}

void Corvale::CreatePropertyPages(const Selection& selection, PropertySheet& sheet)
{
    m_pages.CreatePropertyPages(selection, sheet);
}

void Corvale::AddTopMenuItems(const Selection& selection, ContextMenu& menu)
{
    m_menus.AddTopMenuItems(selection, menu);
}

void Corvale::AddNewMenuItems(const Selection& selection, ContextMenu& menu)
{
    m_menus.AddNewMenuItems(selection, menu);
}

void Corvale::Rename(ScopeNode& node, const QString& newName)
{
    m_sections.Rename(node, newName);
}

void Corvale::RenameItem(ResultView&, ListItem& item, const QString& newName)
{
    m_sections.RenameItem(item, newName);
}

void Corvale::Delete(const Selection& selection)
{
    m_sections.Delete(selection);
}

}  // namespace corvale
