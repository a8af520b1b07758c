/*
 * Keeps a snap-in toolbar's buttons as records addressed by position, each with an optional
 * QAction that the console side sets. A toolbar attached to a control bar detaches itself when
 * destroyed.
 */
#include "console/Toolbar.h"

#include <QAction>

namespace corvale {

Toolbar::~Toolbar()
{
    // The actions on the console's control bar go with the toolbar that gave
    // them their handler.
    if (m_attachedTo)
        m_attachedTo->Detach(*this);
}

int Toolbar::AddButton(const QString& text, const QString& tooltip, const QIcon& icon)
{
    m_buttons.push_back(Button{text, tooltip, icon, true, nullptr});
    // Buttons are only appended, so a position stays valid once it is returned.
    return static_cast<int>(m_buttons.size()) - 1;
}

QString Toolbar::ButtonText(int position) const
{
    // A position out of range gives an empty string rather than failing.
    return position >= 0 && position < ButtonCount() ? m_buttons[static_cast<size_t>(position)].text : QString();
}

QString Toolbar::ButtonTooltip(int position) const
{
    return position >= 0 && position < ButtonCount() ? m_buttons[static_cast<size_t>(position)].tooltip : QString();
}

void Toolbar::SetButtonEnabled(int position, bool enabled)
{
    if (position < 0 || position >= ButtonCount())
        return;
    Button& button = m_buttons[static_cast<size_t>(position)];
    button.enabled = enabled;
    // The action pointer is null when no action is set or the action is gone; the record keeps the
    // state either way.
    if (button.action)
        button.action->setEnabled(enabled);
}

bool Toolbar::IsButtonEnabled(int position) const
{
    return position >= 0 && position < ButtonCount() && m_buttons[static_cast<size_t>(position)].enabled;
}

}  // namespace corvale
