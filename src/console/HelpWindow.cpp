#include "console/HelpWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>

namespace corvale {

HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent), m_browser(new QTextBrowser(this))
{
    setWindowTitle("Corvale Help");
    setCentralWidget(m_browser);
    m_browser->setOpenExternalLinks(false);
    resize(720, 560);
}

bool HelpWindow::Show(const HelpRequest& request)
{
    const std::string file = ResolveHelpFile(request);
    if (file.empty())
        return false;
    BelongTo(QApplication::activeModalWidget());
    m_browser->setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
    show();
    raise();
    activateWindow();
    m_browser->setFocus();
    return true;
}

void HelpWindow::BelongTo(QWidget* owner)
{
    const bool owned = windowType() == Qt::Dialog;
    if (owner == m_owner && owned == (owner != nullptr))
        return;
    if (m_owner) {
        m_owner->removeEventFilter(this);
        disconnect(m_owner, nullptr, this, nullptr);
    }
    m_owner = owner;
    // The window system learns a window's owner only when it is shown; it
    // comes back where the user left it.
    const bool shown = isVisible();
    const QPoint at = pos();
    hide();
    // A modal dialog blocks every window but its own transients, and the
    // window manager keeps a transient above its owner; only a dialog-type
    // window is made a transient.
    setWindowFlags(owner ? Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
                         : Qt::Window);
    if (owner) {
        owner->installEventFilter(this);
        connect(owner, &QObject::destroyed, this, [this] { BelongTo(QApplication::activeModalWidget()); });
    }
    winId();
    windowHandle()->setTransientParent(owner ? owner->window()->windowHandle() : nullptr);
    if (shown) {
        move(at);
        show();
    }
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The owner's modal run ends when it hides; the next modal dialog (or
    // none) is known by then.
    if (watched == m_owner && event->type() == QEvent::Hide && !event->spontaneous())
        BelongTo(QApplication::activeModalWidget());
    return QMainWindow::eventFilter(watched, event);
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the help as it closes the dialogs it is opened from.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QString HelpWindow::CurrentFile() const
{
    return m_browser->source().toLocalFile();
}

void InstallHelpWindow()
{
    SetHelpHandler([](const HelpRequest& request) {
        static QPointer<HelpWindow> window;
        if (ResolveHelpFile(request).empty())
            return false;
        if (!window) {
            window = new HelpWindow;
            window->setAttribute(Qt::WA_DeleteOnClose);
            // An open help window does not keep the program running.
            window->setAttribute(Qt::WA_QuitOnClose, false);
        }
        return window->Show(request);
    });
}

}  // namespace corvale
