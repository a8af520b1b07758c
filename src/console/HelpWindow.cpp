#include "console/HelpWindow.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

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
    m_browser->setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
    show();
    raise();
    activateWindow();
    return true;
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
