#pragma once

// The kit for testing pages and dialogs built on the frame. Include it from
// any test folder ("support/PageDriver.h"); it is headers only.
//
//   FrameHome home;                      // program folder with Corvale.ini,
//   home.AddServer("Alpha", "1.3.29");   // a small catalogue and its checksum
//   home.InstallWorkingCopy("Alpha", Crlf({"ServerAdmin a@b"}));
//   PageHarness harness;                 // a console with the servers' nodes
//   harness.Register<MyPage>("ppgMine", "Mine");
//   auto* sheet = harness.Open(harness.MainServerNode(home, "Alpha"));
//   auto* page = harness.PageOf<MyPage>(sheet);
//   ... edit, sheet->Apply(); Pump(); harness.snapIn->notifications
//
// FrameFixture holds all of these for a test case. Crlf (from the model's
// kit) builds a working copy from lines.
//
// Message boxes, help requests and modal dialogs are answered by
// ScriptedMessageBoxes, HelpRecorder and ModalScript for the life of the
// object.

#include "common/IniKeys.h"
#include "common/ServerPaths.h"
#include "frame/ModalDialogs.h"
#include "frame/SelectionState.h"
#include "model/CatalogueChecksum.h"
#include "model/ConfigFile.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextUtil.h"
#include "console/ConsoleWindow.h"
#include "console/Help.h"
#include "console/ListItem.h"
#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "console/ResultView.h"
#include "console/ScopeNode.h"
#include "console/SnapIn.h"
#include "support/CatalogueKit.h"
#include "support/FormControls.h"
#include "support/HelpRecorder.h"
#include "support/ModelTestKit.h"
#include "support/ModelWrites.h"
#include "support/Pump.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvale::test {

// The small catalogue the kit installs: one entry per gating rule.
inline std::vector<CatalogueEntryFields> SmallCatalogueEntries()
{
    return {
        {"DocumentRoot", "1.3.29|2.0.49", "The folder from which the server serves documents."},
        {"Listen", "2.0.49", "The addresses and ports the server listens on."},
        {"CacheRoot", "1.3.29", "The folder of the disk cache."},
        {"ServerAdmin", "", "The address the server gives in its error pages."},
        {"KeepAlive", " 1.3.29 | 2.0.49 ", "Whether connections persist."},
    };
}

// A temporary program folder set up as an installed Corvale: Corvale.ini, the
// small catalogue with a matching apache.dll, and servers with working copies
// and snapshots.
class FrameHome {
public:
    FrameHome() { InstallCatalogue(CatalogueXml(SmallCatalogueEntries())); }

    const TempProgramFolder& Folder() const { return m_folder; }
    std::string PathOf(const std::string& relative) const { return m_folder.PathOf(relative); }
    std::string Read(const std::string& relative) const { return m_folder.Read(relative); }
    void Write(const std::string& relative, std::string_view bytes) const { m_folder.Write(relative, bytes); }
    std::string IniPath() const { return PathOf("Corvale.ini"); }

    // The catalogue and a checksum file that matches it.
    void InstallCatalogue(const std::string& xml) const { test::InstallCatalogue(m_folder, xml); }
    void BreakChecksum() const { m_folder.Write(kChecksumFileName, "0\r\n"); }
    void RemoveChecksum() const { std::filesystem::remove(PathOf(kChecksumFileName)); }

    // A section of Corvale.ini: a local server, or a remote one reached by FTP.
    void AddServer(const std::string& name, const std::string& version, bool remote = false,
                   const std::string& os = "Linux / Unix") const
    {
        const std::string ini = IniPath();
        profile::WriteString(name, ini::ServerName.key, name, ini);
        profile::WriteString(name, ini::ApacheVersion.key, version, ini);
        profile::WriteString(name, ini::ConnectType.key, remote ? "1" : "0", ini);
        if (remote) {
            profile::WriteString(name, ini::RemoteHost.key, "ftp.example.test", ini);
            profile::WriteString(name, ini::PortNumber.key, "21", ini);
            profile::WriteString(name, ini::UserName.key, "webmaster", ini);
            profile::WriteString(name, ini::RemoteFolder.key, "/etc/apache", ini);
        } else {
            profile::WriteString(name, ini::LocalConf.key, PathOf("live/" + name + "/httpd.conf"), ini);
        }
        profile::WriteString(name, ini::OsType.key, os, ini);
    }

    static std::string WorkingCopyOf(const std::string& server) { return server + "/WorkArea/httpd.conf"; }
    static std::string SnapshotOf(const std::string& server) { return server + "/WorkArea/Serialize.srl"; }
    std::string WorkingCopyPath(const std::string& server) const { return PathOf(WorkingCopyOf(server)); }

    // Writes the server's working copy and loads it as the shell does: read,
    // then the snapshot written.
    void InstallWorkingCopy(const std::string& server, const std::string& text) const
    {
        m_folder.Write(WorkingCopyOf(server), text);
        ConfigFile model;
        model.SetFileName(WorkingCopyPath(server));
        ASSERT_TRUE(model.ReadFile());
        ASSERT_TRUE(test::Serialize(model));
    }

    // The directive number of the first line whose text begins with `start`
    // in the server's model; 0 when none.
    std::int32_t NumberOf(const std::string& server, const std::string& start) const
    {
        ConfigFile model;
        model.SetFileName(WorkingCopyPath(server));
        model.DeSerialize();
        for (int i = 1; i <= model.GetDirectiveCount(); ++i)
            if (const Directive* line = model.GetDirective(static_cast<std::int16_t>(i)))
                if (line->DirectiveString().rfind(start, 0) == 0)
                    return line->DirectiveNo();
        return 0;
    }

    // The texts of a directive's lines directly in one scope of the server's
    // model, in order.
    std::vector<std::string> LinesOf(const std::string& server, const std::string& directive,
                                     std::int32_t scope = ServerLevelNo) const
    {
        ConfigFile model;
        model.SetFileName(WorkingCopyPath(server));
        model.DeSerialize();
        std::vector<std::string> texts;
        for (const Directive* line : model.GetAllMatchingSubDirectives(directive, scope))
            texts.push_back(line->DirectiveString());
        return texts;
    }

private:
    TempProgramFolder m_folder;
};

// Drives the modal dialogs that code under test opens, in order: each is
// shown, given to the next action, and closed with Cancel when the action
// left it open or failed. A dialog with no action left is cancelled at once.
// The dialog's result is what the opener gets.
class ModalScript {
public:
    using Action = std::function<void(QDialog&)>;

    explicit ModalScript(std::deque<Action> actions = {}) : m_actions(std::move(actions))
    {
        m_previous = SetModalHandler([this](QDialog& dialog) {
            shown.push_back(dialog.windowTitle().toStdString());
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            Pump();
            if (!m_actions.empty()) {
                Action action = std::move(m_actions.front());
                m_actions.pop_front();
                // The action runs under the opener's code: what it throws
                // (a control it looks for missing) fails the test here.
                try {
                    action(dialog);
                } catch (const std::exception& error) {
                    ADD_FAILURE() << dialog.windowTitle().toStdString() << ": " << error.what();
                }
            }
            if (dialog.isVisible())
                dialog.reject();
            Pump();
            return dialog.result();
        });
    }
    ~ModalScript() { SetModalHandler(std::move(m_previous)); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void Then(Action action) { m_actions.push_back(std::move(action)); }
    std::size_t Pending() const { return m_actions.size(); }

    // Window titles of the dialogs shown, in order.
    std::vector<std::string> shown;

private:
    std::deque<Action> m_actions;
    ModalHandler m_previous;
};

// What the harness's snap-in was told.
struct Notification {
    std::string key;
    int tag = 0;
    bool listItem = false;
    std::string data;
};

// A snap-in that opens sheets of the registered test pages, gives each sheet
// a SheetContext recording the selected node as the shell does, lists Files
// items in the result views, and records every property change.
class HarnessSnapIn : public SnapIn {
public:
    struct FilesItem {
        ScopeNode* parent;
        std::string key;
        int tag;
        QString text;
    };

    QString DisplayName() const override { return "Corvale"; }
    bool QueryPagesFor(const Selection&) override { return true; }
    void CreatePropertyPages(const Selection& selection, PropertySheet& sheet) override
    {
        SelectionState state;
        state.selectedScopeItem = selection.FirstScopeNode();
        // The shell says whether the selected server is local.
        const ConsoleItem* item = selection.FirstScopeNode();
        if (!item)
            item = selection.FirstListItem();
        if (item) {
            state.currentServerName = ServerNameFromConfigPath(item->Key());
            state.serverIsLocal =
                Trim(profile::ReadString(state.currentServerName, ini::ConnectType.key, "", IniPath())) != "1";
        }
        sheet.SetContext(std::make_shared<SheetContext>(state));
        for (const std::string& page : pages)
            sheet.AddPage(page);
    }
    void InitializeResultView(ResultView& view) override
    {
        for (const FilesItem& files : filesItems)
            if (files.parent == view.Node())
                if (ListItem* item = view.AddListItem("File-" + std::to_string(files.tag), files.text)) {
                    item->SetKey(files.key);
                    item->SetTag(files.tag);
                }
    }
    void ScopeItemPropertyChanged(ScopeNode& node, const QString& data) override
    {
        notifications.push_back(Notification{node.Key(), node.TagNumber(), false, data.toStdString()});
    }
    void ResultItemPropertyChanged(ResultView&, ListItem& item, const QString& data) override
    {
        notifications.push_back(Notification{item.Key(), item.TagNumber(), true, data.toStdString()});
    }

    std::vector<std::string> pages;
    std::vector<FilesItem> filesItems;
    std::vector<Notification> notifications;
};

// A console window with the harness snap-in, nodes made on demand, and sheets
// opened on them as the user opens Properties.
class PageHarness {
public:
    PageHarness()
    {
        window = std::make_unique<ConsoleWindow>();
        auto added = std::make_unique<HarnessSnapIn>();
        snapIn = added.get();
        root = &window->AddSnapIn(std::move(added));
    }
    ~PageHarness()
    {
        window.reset();
        Pump();
    }
    PageHarness(const PageHarness&) = delete;
    PageHarness& operator=(const PageHarness&) = delete;

    // A page class every sheet gets, in registration order.
    template <class Page>
    void Register(const std::string& className, const QString& title)
    {
        snapIn->PageClasses().Register<Page>(className, title);
        snapIn->pages.push_back(className);
    }

    // Node number -2, -1 or a section's directive number, keyed by the
    // server's working-copy path as the shell keys its nodes.
    ScopeNode& Node(const FrameHome& home, const std::string& server, int tag)
    {
        const std::string key = "Node-" + std::to_string(++m_counter);
        ScopeNode* node = window->AddScopeNode(*root, "Test", key);
        node->SetDisplayName(QString::fromStdString(server + " " + std::to_string(tag)));
        node->SetKey(home.WorkingCopyPath(server));
        node->SetTag(tag);
        return *node;
    }
    ScopeNode& ServerNode(const FrameHome& home, const std::string& server) { return Node(home, server, -2); }
    ScopeNode& MainServerNode(const FrameHome& home, const std::string& server) { return Node(home, server, -1); }

    // Opens Properties of a node.
    PropertySheetWindow* Open(ScopeNode& node)
    {
        window->SelectScopeNode(node);
        return window->OpenProperties();
    }

    // Lists a Files item under `parent` and opens Properties of it.
    PropertySheetWindow* OpenFilesItem(const FrameHome& home, const std::string& server, ScopeNode& parent,
                                       int tag)
    {
        snapIn->filesItems.push_back({&parent, home.WorkingCopyPath(server), tag, "index.html"});
        window->SelectScopeNode(parent);
        ResultView* view = window->CurrentResultView();
        if (!view || view->ListItems().empty())
            return nullptr;
        window->SelectListItems({view->ListItems().back()});
        return window->OpenProperties();
    }

    template <class Page>
    static Page* PageOf(PropertySheetWindow* sheet, int index = 0)
    {
        if (!sheet)
            return nullptr;
        sheet->ShowPage(index);
        // Lets the page's layout place its controls.
        Pump();
        return dynamic_cast<Page*>(sheet->Page(index));
    }

    std::unique_ptr<ConsoleWindow> window;
    HarnessSnapIn* snapIn = nullptr;
    ScopeNode* root = nullptr;

private:
    int m_counter = 0;
};

// Sends a pointer arrival at a control, as the pointer coming over it does.
inline void PointerEnters(QWidget* control)
{
    const QPointF local(2, 2);
    QEnterEvent enter(local, local, control->mapToGlobal(local));
    QApplication::sendEvent(control, &enter);
}

// A pointer move over the form's own surface, at the first point where no
// control lies. False when there is no such point.
inline bool PointerOverSurface(QWidget* surface)
{
    for (int y = 0; y < surface->height(); ++y)
        for (int x = 0; x < surface->width(); ++x)
            if (!surface->childAt(x, y)) {
                const QPointF local(x, y);
                QMouseEvent move(QEvent::MouseMove, local, surface->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(surface, &move);
                return true;
            }
    return false;
}

// The usual members of a page or dialog test. Set up servers and working
// copies in SetUp, register the page classes with harness.Register, then
// OpenPage.
class FrameFixture : public ::testing::Test {
protected:
    template <class Page>
    Page* OpenPage(ScopeNode& node, int index = 0)
    {
        sheet = harness.Open(node);
        return PageHarness::PageOf<Page>(sheet, index);
    }
    // A sheet on the Main Server node of a server.
    template <class Page>
    Page* OpenMainServerPage(const std::string& server)
    {
        return OpenPage<Page>(harness.MainServerNode(home, server));
    }
    // A local 1.3.29 server "Alpha" and a remote 2.0.49 server "Remote",
    // both holding `workingCopy`.
    void AddAlphaAndRemote(const std::string& workingCopy)
    {
        home.AddServer("Alpha", "1.3.29");
        home.AddServer("Remote", "2.0.49", true);
        home.InstallWorkingCopy("Alpha", workingCopy);
        home.InstallWorkingCopy("Remote", workingCopy);
    }

    // Applies the open sheet and lets what it set off run.
    void Apply()
    {
        sheet->Apply();
        Pump();
    }
    // The local server Alpha's working copy as it stands on disk.
    std::string WorkingCopy() const { return home.Read(FrameHome::WorkingCopyOf("Alpha")); }

    FrameHome home;
    // Out of answers, a box gets its safe answer.
    ScriptedMessageBoxes messages{{}, std::nullopt};
    HelpRecorder help;
    ModalScript modals;
    PageHarness harness;
    PropertySheetWindow* sheet = nullptr;
};

}  // namespace corvale::test
