/*
 * A modal question prompt: a question icon and a word-wrapped message sit in a framed row, with Ok
 * (accepts) and Close (rejects) below. SetMessage sets the text, and PlaceOver centres the prompt
 * over the main window's panes while keeping it on screen. PlaceOver sizes the prompt to its
 * current content, so the message should be set before it is called.
 */
#include "snapin/MessagePrompt.h"

#include "frame/FormBuilding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace corvale {

MessagePrompt::MessagePrompt(QWidget* parent)
    : ConsoleDialog(parent), lblCaption(Make<QLabel>(this, "lblCaption"))
{
    setObjectName("FrmDialogWindow");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* picture = Make<QLabel>(this, "picture");
    // Takes the icon size from the style, so it matches the platform's message boxes.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
    picture->setAlignment(Qt::AlignTop);

    auto* frame = Make<QFrame>(this, "frame");
    frame->setFrameShape(QFrame::StyledPanel);
    lblCaption->setWordWrap(true);
    lblCaption->setMinimumWidth(300);
    auto* inFrame = new QHBoxLayout(frame);
    inFrame->addWidget(picture);
    inFrame->addWidget(lblCaption, 1);

    auto* okButton = Make<QPushButton>(this, "cmdOk", "&Ok");
    auto* closeButton = FormButton(this, "cmdClose", "Close");
    // As the default button, Ok takes Enter.
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(RightAlignedRow({okButton, closeButton}));
    setModal(true);
}

void MessagePrompt::SetMessage(const QString& text)
{
    lblCaption->setText(text);
}

void MessagePrompt::PlaceOver(QWidget& mainWindow)
{
    auto* main = qobject_cast<QMainWindow*>(&mainWindow);
    // The prompt centres over the central widget, or over the whole window when it is not a
    // QMainWindow or has no central widget.
    QWidget* panes = main && main->centralWidget() ? main->centralWidget() : &mainWindow;
    const QRect area(panes->mapToGlobal(QPoint(0, 0)), panes->size());
    // Sizing first makes size() reflect the current message before it is centred.
    adjustSize();
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(area.center());
    // A prompt taller than the panes keeps its top at the panes' top, not above them.
    if (placed.top() < area.top())
        placed.moveTop(area.top());
    if (const QScreen* screen = mainWindow.screen()) {
        const QRect room = screen->availableGeometry();
        // Keeps the prompt inside the screen's available area. For example, on a screen spanning
        // 0..1919, a 400-wide prompt at left 1700 moves to 1519; max pins a prompt wider than the
        // screen to the left edge.
        placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width())));
        placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height())));
    }
    move(placed.topLeft());
}

}  // namespace corvale
