#pragma once

// The shell's own fixture: Corvale in a console window, as the snap-in's,
// the sweep's and the shell-driven page tests run it.

#include "console/ContextMenu.h"
#include "console/ListItem.h"
#include "console/ResultView.h"
#include "snapin/Corvale.h"
#include "snapin/MessagePrompt.h"
#include "support/ConsoleWindowFixture.h"
#include "support/EntryAnswer.h"
#include "support/FormControls.h"
#include "support/ModalPages.h"
#include "support/ModelWrites.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace corvale::test {

// A working copy with one section of each kind that gets a node or an item,
// one Files section nested in a directory.
inline constexpr const char* kEverySectionKind = R"(ServerAdmin admin@alpha.example
<VirtualHost *>
ServerName www.alpha.example
</VirtualHost>
<Directory /var/www>
<Files index.html>
</Files>
</Directory>
<Location /status>
</Location>
<IfModule mod_ssl.c>
</IfModule>
<Files robots.txt>
</Files>
)";

// What the first-connection prompt showed, and which button the test pressed.
struct PromptSeen {
    QString title;
    QString caption;
    QString okText;
    QString closeText;
    bool okIsDefault = false;
    QRect frame;  // on the screen
};

// A console window hosting Corvale. Servers are written into the folder
// (working copy and INI section) before Start().
class ShellFixture : public ConsoleWindowFixture {
protected:
    std::string PathOf(const std::string& server) const { return folder.PathOf(server + "/WorkArea/httpd.conf"); }

    // A server's working copy, and its INI section unless `inIni` is false.
    void WriteServer(const std::string& name, const std::string& conf, bool remote = false, bool inIni = true,
                     const std::string& osType = "Linux / Unix")
    {
        folder.Write(name + "/WorkArea/httpd.conf", conf);
        if (inIni)
            AddIniSection(name, remote, osType);
    }
    void AddIniSection(const std::string& name, bool remote = false, const std::string& osType = "Linux / Unix",
                       const std::string& extraKeys = "")
    {
        m_ini += "[" + name + "]\nSERVER_NAME=" + name + "\nAPACHE_VERSION=2.0.49\nCONNECT_TYPE=" +
                 (remote ? "1" : "0") + "\nOS_TYPE=" + osType + "\n" + extraKeys;
        folder.Write("Corvale.ini", m_ini);
    }

    // Adds Corvale to a new console; a first-connection prompt is answered
    // with `pressOk` and recorded in `prompts`.
    ScopeNode& Start(bool pressOk = false)
    {
        window = std::make_unique<ConsoleWindow>();
        root = &window->AddSnapIn(std::make_unique<Corvale>());
        shell = static_cast<Corvale*>(&root->Owner());
        AnswerPrompts(pressOk);
        return *root;
    }

    // Lets the deferred prompt, queued notifications and deletes run; a
    // prompt that comes up is answered.
    void AnswerPrompts(bool pressOk)
    {
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* prompt = qobject_cast<MessagePrompt*>(widget);
                if (!prompt || !prompt->isVisible())
                    continue;
                auto* ok = ControlOf<QPushButton>(prompt, "cmdOk");
                auto* close = ControlOf<QPushButton>(prompt, "cmdClose");
                prompts.push_back({prompt->windowTitle(), Text(*prompt, "lblCaption"), ok->text(), close->text(),
                                   ok->isDefault(), prompt->frameGeometry()});
                (pressOk ? ok : close)->click();
            }
        });
        watcher.start();
        Pump();
    }

    // Expands `node` and everything below it.
    void ExpandAll(ScopeNode& node)
    {
        window->ExpandNode(node);
        for (ScopeNode* child : std::vector<ScopeNode*>(node.Children()))
            ExpandAll(*child);
    }

    ScopeNode& Get(const QString& name, ScopeNode* from = nullptr) const
    {
        ScopeNode* node = Find(name, from);
        if (!node)
            throw std::runtime_error("no node " + name.toStdString());
        return *node;
    }

    // The tree below `node`, one line per node: indentation, name, node type.
    static std::string Dump(const ScopeNode& node, int depth = 0)
    {
        std::string out = std::string(static_cast<size_t>(depth) * 2, ' ') + node.DisplayName().toStdString() +
                          " [" + node.NodeType() + "]\n";
        for (const ScopeNode* child : node.Children())
            out += Dump(*child, depth + 1);
        return out;
    }

    // What a page does on Apply: its own model of the server from the
    // snapshot, an edit, then the working copy and the snapshot written.
    void ApplyAsAPage(const std::string& server, const std::string& admin, std::int32_t deleteNo = 0)
    {
        ConfigFile page;
        page.SetFileName(PathOf(server));
        ASSERT_TRUE(page.DeSerialize());
        ASSERT_EQ(page.UpdateDirective("ServerAdmin", admin, -1), UpdateDone);
        if (deleteNo > 0) {
            ASSERT_TRUE(page.DeleteDirective(deleteNo));
        }
        ASSERT_TRUE(test::WriteFile(page));
        ASSERT_TRUE(test::Serialize(page));
    }
    // Chooses an item of the node's context menu, as the user does.
    void Run(const char* caption, ScopeNode& node)
    {
        window->SelectScopeNode(node);
        const Selection selection = window->CurrentSelection();
        ContextMenu menu;
        shell->AddTopMenuItems(selection, menu);
        for (const auto& entry : menu.Entries())
            if (QString(entry.item.caption).remove('&') == caption) {
                entry.item.onClick(entry.index, selection);
                Pump();
                return;
            }
        FAIL() << "no menu item " << caption;
    }
    // Clicks a button of the snap-in's toolbar on the control bar, as the user does.
    void ClickToolbar(const QString& text)
    {
        for (QAction* action : window->ControlBarToolBar()->actions())
            if (action->text() == text) {
                ASSERT_TRUE(action->isEnabled()) << text.toStdString();
                action->trigger();
                return;
            }
        FAIL() << "no toolbar button " << text.toStdString();
    }
    // Runs a New command on `node`, answering its prompt with `typed` (or
    // cancelling it when `typed` is null).
    void New(const char* item, ScopeNode& node, const char* typed)
    {
        window->SelectScopeNode(node);
        const Selection selection = window->CurrentSelection();
        ContextMenu menu;
        menu.SetInsertionPoint(InsertionPoint::New);
        shell->AddNewMenuItems(selection, menu);
        const ContextMenu::Entry* chosen = nullptr;
        for (const auto& entry : menu.Entries())
            if (entry.item.caption == item && entry.item.enabled)
                chosen = &entry;
        ASSERT_NE(chosen, nullptr) << item;
        PageDriver driver;
        driver.Then("frmNewNode", [typed](QDialog& page) {
            if (typed) {
                FillAndOk(page, {{"txtNewItemValue", typed}});
            } else {
                Click(page, "CmdCancel");
            }
        });
        chosen->item.onClick(chosen->index, selection);
        Pump();
        EXPECT_TRUE(driver.Done() && driver.Faults().empty()) << ::testing::PrintToString(driver.Faults());
    }
    // Shows a node's result view and gives the texts of its Files items.
    QStringList FilesOf(ScopeNode& node)
    {
        window->SelectScopeNode(node);
        QStringList texts;
        if (ResultView* view = window->CurrentResultView())
            for (ListItem* item : view->ListItems())
                texts << item->Text();
        return texts;
    }
    ListItem& FileItem(ScopeNode& node, const QString& text)
    {
        window->SelectScopeNode(node);
        for (ListItem* item : window->CurrentResultView()->ListItems())
            if (item->Text() == text)
                return *item;
        throw std::runtime_error("no Files item " + text.toStdString());
    }

    Corvale* shell = nullptr;
    // The answers of the next message boxes, in order; Ok once used up.
    std::deque<MsgResult>& answers = messageBoxes.answers;
    std::vector<PromptSeen> prompts;

private:
    std::string m_ini;
};

}  // namespace corvale::test
