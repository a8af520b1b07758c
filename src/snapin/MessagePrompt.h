#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace corvale {

// A small modal prompt: a picture and a framed message, with "&Ok" (the
// default button) and "Close" (the cancel button). OK accepts the dialog,
// Close and Esc reject it.
class MessagePrompt : public QDialog {
    Q_OBJECT
public:
    explicit MessagePrompt(QWidget* parent = nullptr);

    // Stands over the main window's panes (its central widget), centred
    // there, never above their top edge, so it hides neither the menus nor
    // the tool bars; kept on the main window's screen.
    void PlaceOver(QWidget& mainWindow);

    QLabel* lblCaption;
    QPushButton* cmdOk;
    QPushButton* cmdClose;
};

}  // namespace corvale
