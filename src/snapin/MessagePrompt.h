#pragma once

#include "console/ConsoleDialog.h"

class QLabel;

namespace corvale {

// A small modal prompt: a picture and a framed message, with "&Ok" (the
// default button) and "Close" (the cancel button). OK accepts the dialog,
// Close and Esc reject it.
class MessagePrompt : public ConsoleDialog {
    Q_OBJECT
public:
    explicit MessagePrompt(QWidget* parent = nullptr);

    // Stands over the main window's panes (its central widget), centred
    // there, never above their top edge, so it hides neither the menus nor
    // the tool bars; kept on the main window's screen.
    void PlaceOver(QWidget& mainWindow);

    // The message the frame shows.
    void SetMessage(const QString& text);

private:
    QLabel* lblCaption;
};

}  // namespace corvale
