#include "snapin/MessagePrompt.h"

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
    : QDialog(parent),
      lblCaption(new QLabel(this)),
      cmdOk(new QPushButton("&Ok", this)),
      cmdClose(new QPushButton("Close", this))
{
    setObjectName("FrmDialogWindow");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* picture = new QLabel(this);
    picture->setObjectName("picture");
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
    picture->setAlignment(Qt::AlignTop);

    auto* frame = new QFrame(this);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    lblCaption->setObjectName("lblCaption");
    lblCaption->setWordWrap(true);
    lblCaption->setMinimumWidth(300);
    auto* inFrame = new QHBoxLayout(frame);
    inFrame->addWidget(picture);
    inFrame->addWidget(lblCaption, 1);

    cmdOk->setObjectName("cmdOk");
    cmdOk->setDefault(true);
    cmdOk->setAutoDefault(true);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setModal(true);
}

void MessagePrompt::PlaceOver(QWidget& mainWindow)
{
    auto* main = qobject_cast<QMainWindow*>(&mainWindow);
    QWidget* panes = main && main->centralWidget() ? main->centralWidget() : &mainWindow;
    const QRect area(panes->mapToGlobal(QPoint(0, 0)), panes->size());
    adjustSize();
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(area.center());
    if (placed.top() < area.top())
        placed.moveTop(area.top());
    if (const QScreen* screen = mainWindow.screen()) {
        const QRect room = screen->availableGeometry();
        placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width())));
        placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height())));
    }
    move(placed.topLeft());
}

}  // namespace corvale
