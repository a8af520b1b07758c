/*
 * Maps the message-box request enums onto QMessageBox and shows the box modally, parented to the
 * active modal dialog or else the active window. InstallMessageDialog makes this the handler that
 * non-UI code reaches through SetMessageHandler.
 */
#include "console/ConsoleMessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace corvale {

namespace {

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons)
{
    // MsgButtons::Ok breaks out of the switch and gets the single Ok button below.
    switch (buttons) {
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ButtonOf(MsgResult result)
{
    switch (result) {
    case MsgResult::Ok:
        return QMessageBox::Ok;
    case MsgResult::Cancel:
        return QMessageBox::Cancel;
    case MsgResult::Yes:
        return QMessageBox::Yes;
    case MsgResult::No:
        return QMessageBox::No;
    case MsgResult::Retry:
        return QMessageBox::Retry;
    // A result with no matching button gives NoButton. box.button then finds no such button, so
    // the default is left unchanged.
    default:
        return QMessageBox::NoButton;
    }
}

QMessageBox::Icon IconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Esc and the close box press the box's escape button (No for Yes/No), so
// every answer is one of its buttons.
MsgResult ResultOf(int button)
{
    // Any other code maps to Cancel.
    switch (button) {
    case QMessageBox::Ok:
        return MsgResult::Ok;
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    case QMessageBox::Retry:
        return MsgResult::Retry;
    default:
        return MsgResult::Cancel;
    }
}

}  // namespace

MsgResult ShowMessageDialog(const MessageRequest& request)
{
    // An open modal dialog is preferred, so the box stacks above it. With neither a modal dialog
    // nor an active window, parent is null and the box is top-level.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    // An empty title becomes "Corvale". Both texts are converted from std::string as UTF-8.
    QMessageBox box(IconOf(request.icon), QString::fromStdString(request.title.empty() ? "Corvale" : request.title),
                    QString::fromStdString(request.text), ButtonsOf(request.buttons), parent);
    if (request.buttons == MsgButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    // A button the box does not have leaves the box's own default.
    if (request.defaultButton && box.button(ButtonOf(*request.defaultButton)))
        box.setDefaultButton(ButtonOf(*request.defaultButton));
    // exec returns the value of the standard button that was pressed, and ResultOf turns it back
    // into a MsgResult.
    return ResultOf(box.exec());
}

void InstallMessageDialog()
{
    SetMessageHandler(&ShowMessageDialog);
}

}  // namespace corvale
