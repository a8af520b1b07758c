#pragma once

#include "console/Toolbar.h"

#include <functional>
#include <vector>

class QToolBar;

namespace corvale {

// The console's control bar: the snap-ins' toolbars share one tool bar of
// the main window; a button's click is handed on with its toolbar and
// position.
class ConsoleControlBar : public ControlBar {
public:
    using Clicked = std::function<void(Toolbar& toolbar, int position)>;
    ConsoleControlBar(QToolBar& bar, Clicked clicked);

    bool Attach(Toolbar& toolbar) override;
    bool Detach(Toolbar& toolbar) override;
    bool IsAttached(const Toolbar& toolbar) const override;
    void DetachAll();

private:
    QToolBar& m_bar;
    Clicked m_clicked;
    std::vector<Toolbar*> m_attached;
};

}  // namespace corvale
