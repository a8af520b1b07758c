#pragma once

#include "support/ScopeNodeSearch.h"

#include "TestSnapIn.h"

#include "platform/MessageBox.h"
#include "console/ConsoleWindow.h"
#include "console/Help.h"
#include "console/ListItem.h"
#include "console/ResultView.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace corvale::test {

// A console window hosting the test snap-in in a temporary program folder,
// with the message box and help seams scripted.
class ConsoleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousHelp = SetHelpHandler([this](const HelpRequest& request) {
            help.push_back(request);
            return helpShown;
        });
        window = std::make_unique<ConsoleWindow>();
    }

    void TearDown() override
    {
        window.reset();
        Pump();
        SetHelpHandler(m_previousHelp);
    }

    // Adds the test snap-in (after the test configured it).
    ScopeNode& AddTestSnapIn(std::unique_ptr<TestSnapIn> added = std::make_unique<TestSnapIn>())
    {
        snapIn = added.get();
        root = &window->AddSnapIn(std::move(added));
        return *root;
    }

    // Lets queued calls and deferred deletes run.
    static void Pump()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    ScopeNode* Find(const QString& name, ScopeNode* from = nullptr) const
    {
        return test::FindByDisplayName(from ? *from : *root, name);
    }

    // Expands the tree down to alpha's Main Server and selects it.
    ScopeNode& SelectMainServer()
    {
        window->ExpandNode(*root);
        window->ExpandNode(*Find("alpha"));
        ScopeNode* main = Find("Main Server", Find("alpha"));
        window->SelectScopeNode(*main);
        return *main;
    }

    QStringList ResultColumn0() const
    {
        QStringList texts;
        for (int i = 0; i < window->ResultPane()->topLevelItemCount(); ++i)
            texts << window->ResultPane()->topLevelItem(i)->text(0);
        return texts;
    }

public:
    // The texts of a menu's actions ("-" for a separator; "(x)" marks a
    // disabled one, "New>" a submenu).
    static QStringList MenuTexts(QMenu& menu)
    {
        QStringList texts;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                texts << "-";
            else if (action->menu())
                texts << action->text().remove('&') + ">";
            else
                texts << (action->isEnabled() ? "" : "(x)") + action->text().remove('&');
        }
        return texts;
    }

protected:
    static QAction* ActionNamed(QMenu& menu, const QString& text)
    {
        for (QAction* action : menu.actions()) {
            if (action->text().remove('&') == text)
                return action;
            if (action->menu())
                if (QAction* inner = ActionNamed(*action->menu(), text))
                    return inner;
        }
        return nullptr;
    }

    // Every box is answered Yes unless a test says otherwise.
    ScriptedMessageBoxes messageBoxes{{}, MsgResult::Yes};
    TempProgramFolder folder;
    std::unique_ptr<ConsoleWindow> window;
    TestSnapIn* snapIn = nullptr;
    ScopeNode* root = nullptr;
    std::vector<MessageRequest>& messages = messageBoxes.asked;
    std::optional<MsgResult>& answer = messageBoxes.whenOut;
    std::vector<HelpRequest> help;
    bool helpShown = true;

private:
    HelpHandler m_previousHelp;
};

}  // namespace corvale::test
