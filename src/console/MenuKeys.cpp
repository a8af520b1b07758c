/*
 * Opens a widget's context menu from the keyboard. A filter parented to the widget watches for a
 * keyboard context-menu event or Shift+F10 while the widget has focus. It runs the callback and
 * swallows the event.
 */
#include "console/MenuKeys.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace corvale {
namespace {

class MenuKeyFilter : public QObject {
public:
    MenuKeyFilter(QWidget& widget, std::function<void()> open) : QObject(&widget), m_open(std::move(open))
    {
        // The filter lives and dies with the widget because the widget is its parent.
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // It is only ever installed on a QWidget, which makes the cast hold.
        if (!IsMenuKey(*event) || !static_cast<QWidget*>(watched)->hasFocus())
            return false;
        m_open();
        // Returning true stops the widget from opening its own menu as well.
        return true;
    }

private:
    static bool IsMenuKey(const QEvent& event)
    {
        if (event.type() == QEvent::ContextMenu)
            return static_cast<const QContextMenuEvent&>(event).reason() == QContextMenuEvent::Keyboard;
        if (event.type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(event);
        // Only plain Shift counts, so Ctrl+Shift+F10 passes through.
        return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
    }

    std::function<void()> m_open;
};

}  // namespace

void OnMenuKeys(QWidget& widget, std::function<void()> open)
{
    new MenuKeyFilter(widget, std::move(open));
}

}  // namespace corvale
