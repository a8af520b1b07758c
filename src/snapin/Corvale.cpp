// The snap-in object: registration, start-up, the first-connection prompt,
// node types, the toolbar and help. The tree lives in CorvaleTree.cpp, the
// selection and its verbs in CorvaleSelection.cpp.
#include "snapin/Corvale.h"

#include "common/FileHelpers.h"
#include "connections/ui/ConnectionWizard.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"
#include "console/Console.h"
#include "console/Guard.h"
#include "console/ScopeNode.h"
#include "snapin/CorvaleClassId.h"
#include "snapin/MessagePrompt.h"

#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

namespace corvale {

namespace {

Corvale::ConnectionWizard& WizardHook()
{
    static Corvale::ConnectionWizard hook = [](WizardRecord& record, QWidget* parent) {
        ::corvale::RunConnectionWizard(record, parent);
    };
    return hook;
}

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
{
    m_tblNew.AddButton("Get", "Get Conf File");
    m_tblNew.AddButton("Put", "Synchronize Conf File");
    m_tblNew.SetClickHandler(
        [this](const Selection& selection, int, const QString& text) { tblNew_ButtonClick(selection, text); });
    BuildMenus();
    RegisterPages();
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

Corvale::ConnectionWizard Corvale::SetConnectionWizard(ConnectionWizard wizard)
{
    ConnectionWizard previous = std::move(WizardHook());
    WizardHook() = std::move(wizard);
    return previous;
}

Servers& Corvale::TheServers()
{
    if (!m_Servers)
        m_Servers = std::make_unique<Servers>();
    return *m_Servers;
}

void Corvale::Load(Console& console)
{
    // Each step stands alone: a failing one must not keep the prompt away.
    GuardCall("Corvale load: help file", [&] {
        m_context.selection.helpFilePath = ProgramPath("Corvale.chm");
        console.SetHelpFile(m_context.selection.helpFilePath);
    });
    m_nLastConfig = -1;
    m_Configs.clear();
    m_CurrentConfig = nullptr;
    m_context.selection.serverIsLocal = true;
    GuardCall("Corvale load: node types", [&] { DefineNodeTypes(console); });
    // The prompt waits for the console's first turn, so it stands over the
    // shown console window with the servers open in the tree; it is dropped
    // when the console closes first.
    if (QWidget* window = console.MainWindow())
        QTimer::singleShot(0, window, [this, window] {
            GuardCall("Corvale start-up", [this] { TheConsole()->ExpandNode(TheConsole()->Root(*this)); });
            WhenPlaced(*window, [this] {
                GuardCall("PromptForFirstConnection", [this] { PromptForFirstConnection(); });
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
    m_tblNew.Buttons().at(0).icon = ShellIcon("get");
    m_tblNew.Buttons().at(1).icon = ShellIcon("put");
}

void Corvale::PromptForFirstConnection()
{
    if (AnyServerConfigured())
        return;
    bool ok = false;
    {
        MessagePrompt prompt(DialogParent());
        prompt.setWindowTitle(kFirstConnectionCaption);
        prompt.lblCaption()->setText(kFirstConnectionText);
        if (QWidget* window = DialogParent(); window && window->isVisible())
            prompt.PlaceOver(*window);
        ok = prompt.exec() == QDialog::Accepted;
    }
    // The prompt is gone before the wizard starts.
    if (ok)
        RunConnectionWizard();
}

void Corvale::RunConnectionWizard()
{
    const ConnectionWizard& wizard = WizardHook();
    if (!wizard)
        return;
    m_context.wizard.wizardServerName.clear();
    wizard(m_context.wizard, DialogParent());
    const std::string name = Trim(m_context.wizard.wizardServerName);
    Console* console = TheConsole();
    if (name.empty() || !console)
        return;
    // A server whose transfer failed has no working copy: it gets no node,
    // and nothing is said.
    ScopeNode& root = console->Root(*this);
    if (root.HasBeenExpanded())
        LoadServerConfig(ProgramFolder() + "/" + name + "/WorkArea/httpd.conf", name);
    else
        console->ExpandNode(root);
}

void Corvale::SetControlbar(ControlBar& controlBar)
{
    controlBar.Attach(m_tblNew);
}

bool Corvale::ScopeItemHelp(ScopeNode&)
{
    return TheConsole() && TheConsole()->ShowHelpTopic(kOverviewTopic);
}

bool Corvale::ResultItemHelp(ResultView&, ListItem&)
{
    return TheConsole() && TheConsole()->ShowHelpTopic(kOverviewTopic);
}

}  // namespace corvale
