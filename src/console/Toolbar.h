#pragma once

#include "console/Selection.h"

#include <QIcon>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;

namespace corvale {
class ControlBar;
}

namespace corvale {

// A toolbar of the snap-in, shown on the console's control bar once the
// snap-in attaches it (ControlBar::Attach). Buttons are addressed by their
// position, from 0 in the order they were added.
class Toolbar {
public:
    using ClickHandler = std::function<void(const Selection& selection, int position, const QString& text)>;

    Toolbar() = default;
    ~Toolbar();
    Toolbar(const Toolbar&) = delete;
    Toolbar& operator=(const Toolbar&) = delete;

    int AddButton(const QString& text, const QString& tooltip, const QIcon& icon = {});
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    QString ButtonText(int position) const;
    QString ButtonTooltip(int position) const;
    void SetButtonEnabled(int position, bool enabled);
    bool IsButtonEnabled(int position) const;

    // Called, with the console's current selection, when a button is clicked.
    void SetClickHandler(ClickHandler handler) { m_onClick = std::move(handler); }
    const ClickHandler& OnClick() const { return m_onClick; }

    // Console side: the action that shows a button on the control bar.
    struct Button {
        QString text;
        QString tooltip;
        QIcon icon;
        bool enabled = true;
        QPointer<QAction> action;
    };
    std::vector<Button>& Buttons() { return m_buttons; }
    void SetAttachedTo(ControlBar* bar) { m_attachedTo = bar; }

private:
    std::vector<Button> m_buttons;
    ClickHandler m_onClick;
    ControlBar* m_attachedTo = nullptr;
};

// The console's control bar as a snap-in sees it.
class ControlBar {
public:
    virtual ~ControlBar() = default;
    virtual bool Attach(Toolbar& toolbar) = 0;
    virtual bool Detach(Toolbar& toolbar) = 0;
    virtual bool IsAttached(const Toolbar& toolbar) const = 0;
};

}  // namespace corvale
