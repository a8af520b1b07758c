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
      m_lblCaption(new QLabel(this)),
      m_cmdOk(new QPushButton("&Ok", this)),
      m_cmdClose(new QPushButton("Close", this))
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
    m_lblCaption->setObjectName("lblCaption");
    m_lblCaption->setWordWrap(true);
    m_lblCaption->setMinimumWidth(300);
    auto* inFrame = new QHBoxLayout(frame);
    inFrame->addWidget(picture);
    inFrame->addWidget(m_lblCaption, 1);

    m_cmdOk->setObjectName("cmdOk");
    m_cmdOk->setDefault(true);
    m_cmdOk->setAutoDefault(true);
    m_cmdClose->setObjectName("cmdClose");
    m_cmdClose->setAutoDefault(false);
    connect(m_cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOk);
    buttons->addWidget(m_cmdClose);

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
