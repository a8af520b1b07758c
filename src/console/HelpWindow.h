#pragma once

#include "console/Help.h"

#include <QMainWindow>
#include <QPointer>

class QTextBrowser;

namespace corvale {

// A plain window that shows one HTML help topic and follows its links.
//
// Opened while modal dialogs run, it belongs to the topmost of them: it
// stays above that dialog and takes input while the dialogs wait. When that
// dialog goes, the window passes to the next modal dialog, or back to being
// a window of its own.
class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the file a request resolves to; false (window unchanged) when
    // there is none.
    bool Show(const HelpRequest& request);
    QString CurrentFile() const;
    QTextBrowser* Browser() const { return m_browser; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BelongTo(QWidget* owner);

    QTextBrowser* m_browser;
    QPointer<QWidget> m_owner;
};

// Installs a help handler that shows requests in one shared help window.
void InstallHelpWindow();

}  // namespace corvale
