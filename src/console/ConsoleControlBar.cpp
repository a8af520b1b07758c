/*
 * Puts the buttons of each attached toolbar on one shared QToolBar as actions, and reports a click
 * with its toolbar and button position. Attach records the toolbar and the actions it made. Detach
 * deletes those actions, which takes them off the bar and drops their connections.
 */
#include "console/ConsoleControlBar.h"

#include <QAction>
#include <QToolBar>

#include <algorithm>

namespace corvale {

ConsoleControlBar::ConsoleControlBar(QToolBar& bar, Clicked clicked) : m_bar(bar), m_clicked(std::move(clicked)) {}

bool ConsoleControlBar::Attach(Toolbar& toolbar)
{
    // Attaching a toolbar a second time adds no second set of buttons.
    if (IsAttached(toolbar))
        return true;
    auto& buttons = toolbar.Buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        QAction* action = m_bar.addAction(buttons[i].icon, buttons[i].text);
        action->setToolTip(buttons[i].tooltip.isEmpty() ? buttons[i].text : buttons[i].tooltip);
        action->setEnabled(buttons[i].enabled);
        buttons[i].action = action;
        // The lambda holds the toolbar by reference and the index by value, so the toolbar must
        // stay alive until it is detached.
        const int position = static_cast<int>(i);
        QObject::connect(action, &QAction::triggered, &m_bar,
                         [this, &toolbar, position] { m_clicked(toolbar, position); });
    }
    toolbar.SetAttachedTo(this);
    m_attached.push_back(&toolbar);
    m_bar.setVisible(true);
    return true;
}

bool ConsoleControlBar::Detach(Toolbar& toolbar)
{
    const auto it = std::find(m_attached.begin(), m_attached.end(), &toolbar);
    if (it == m_attached.end())
        return false;
    for (auto& button : toolbar.Buttons())
        delete button.action.data();
    toolbar.SetAttachedTo(nullptr);
    m_attached.erase(it);
    return true;
}

bool ConsoleControlBar::IsAttached(const Toolbar& toolbar) const
{
    return std::find(m_attached.begin(), m_attached.end(), &toolbar) != m_attached.end();
}

void ConsoleControlBar::DetachAll()
{
    // Detach erases the entry it finds, so each pass shortens the list until it is empty.
    while (!m_attached.empty())
        Detach(*m_attached.back());
}

}  // namespace corvale
