#pragma once

#include "TestSnapIn.h"

#include "console/ListItem.h"
#include "console/ResultView.h"
#include "support/ConsoleWindowFixture.h"

#include <QMenu>
#include <QTreeWidget>

#include <memory>
#include <optional>

namespace corvale::test {

// A console window hosting the test snap-in; every box is answered Yes
// unless a test says otherwise.
class ConsoleFixture : public ConsoleWindowFixture {
protected:
    ConsoleFixture() : ConsoleWindowFixture(MsgResult::Yes) {}

    void SetUp() override { window = std::make_unique<ConsoleWindow>(); }

    // Adds the test snap-in (after the test configured it).
    ScopeNode& AddTestSnapIn(std::unique_ptr<TestSnapIn> added = std::make_unique<TestSnapIn>())
    {
        snapIn = added.get();
        root = &window->AddSnapIn(std::move(added));
        return *root;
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

    TestSnapIn* snapIn = nullptr;
    std::optional<MsgResult>& answer = messageBoxes.whenOut;
};

}  // namespace corvale::test
