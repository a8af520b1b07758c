#pragma once

#include "console/Help.h"

#include <QMainWindow>

class QTextBrowser;

namespace corvale {

// A plain window that shows one HTML help topic and follows its links.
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

private:
    QTextBrowser* m_browser;
};

// Installs a help handler that shows requests in one shared help window.
void InstallHelpWindow();

}  // namespace corvale
