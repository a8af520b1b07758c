/*
 * Draws a tooltip window for one control and decides when and where it shows. An event filter on
 * the control restarts a single-shot delay timer on every enter and move. When the timer fires,
 * PopupNow places the window below or above the pointer, clear of the form's button rows, then
 * starts a visible timer. When that timer runs out, the tip hides and is marked spent, so it stays
 * hidden until the pointer leaves. Relayout sizes the body from title, icon and text, and Outline
 * adds the stem used both as mask and as painted shape.
 */
#include "frame/BalloonWindow.h"

#include "console/StandardIcons.h"

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace corvale {

namespace {

constexpr int kMargin = 8;
constexpr int kIconSize = 16;
constexpr int kGap = 6;
constexpr int kStemHeight = 12;
constexpr int kStemWidth = 16;
constexpr int kRadius = 6;
constexpr int kMaxTextWidth = 480;
// How far below the pointer a tip starts, clear of the cursor's shape.
constexpr int kBelowPointer = 20;
// How far above the pointer a tip placed above it ends.
constexpr int kAbovePointer = 4;
// Dynamic property marking a widget as a form button that tips keep clear of, like the buttons of
// a QDialogButtonBox.
constexpr const char* kButtonRowProperty = "_corvaleButtonRow";

QIcon IconFor(int icon)
{
    QStyle* style = QApplication::style();
    switch (icon) {
    case 1:
        return SharedStandardIcon(style, QStyle::SP_MessageBoxInformation);
    case 2:
        return SharedStandardIcon(style, QStyle::SP_MessageBoxWarning);
    case 3:
        return SharedStandardIcon(style, QStyle::SP_MessageBoxCritical);
    default:
        return {};
    }
}

QFont TitleFont(const QFont& base)
{
    QFont font = base;
    font.setBold(true);
    return font;
}

}  // namespace

void MarkButtonRow(std::initializer_list<QWidget*> buttons)
{
    for (QWidget* button : buttons)
        if (button)
            button->setProperty(kButtonRowProperty, true);
}

bool IsInButtonRow(const QWidget* widget)
{
    // A child of a QDialogButtonBox counts without being marked.
    return widget && (widget->property(kButtonRowProperty).toBool() ||
                      qobject_cast<const QDialogButtonBox*>(widget->parentWidget()));
}

BalloonWindow::BalloonWindow(QWidget* control, const Look& look)
    : QWidget(control, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_control(control),
      m_look(look)
{
    // With these attributes showing the tip takes no focus from the form, and the mouse passes
    // through the window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName("CToolTipWindow");
    m_delay.setSingleShot(true);
    m_visible.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, [this] {
        // A control hidden during the delay gets no tip.
        if (m_control && m_control->isVisible())
            PopupNow();
    });
    connect(&m_visible, &QTimer::timeout, this, [this] {
        HideTip();
        // Spent keeps mouse moves inside the control from restarting the delay; only Leave clears
        // it.
        m_spent = true;
    });
    control->installEventFilter(this);
    Relayout();
    // Made while the pointer already rests on the control: wait as if it had
    // just come.
    if (control->underMouse()) {
        m_pointer = QCursor::pos();
        // A negative delay is treated as 0, here and in the event filter.
        m_delay.start(std::max(0, m_look.delayMs));
    }
}

void BalloonWindow::SetTitleAndIcon(const QString& title, int icon)
{
    m_look.title = title;
    m_look.icon = icon;
    Relayout();
}

void BalloonWindow::SetText(const QString& text)
{
    m_look.text = text;
    Relayout();
    // Blank text hides a showing tip at once.
    if (!HasText())
        HideTip();
}

bool BalloonWindow::HasText() const
{
    // Text of only spaces or line breaks counts as none.
    return !m_look.text.trimmed().isEmpty();
}

void BalloonWindow::SetForeground(const QColor& color)
{
    m_look.foreground = color;
    update();
}

void BalloonWindow::SetBackground(const QColor& color)
{
    m_look.background = color;
    update();
}

bool BalloonWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_pointer = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        // Each move restarts the delay, so the tip needs the pointer to rest for delayMs.
        if (!m_spent && !isVisible())
            m_delay.start(std::max(0, m_look.delayMs));
        break;
    case QEvent::MouseMove:
        m_pointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!m_spent && !isVisible())
            m_delay.start(std::max(0, m_look.delayMs));
        break;
    case QEvent::Leave:
        HideTip();
        m_spent = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::Hide:
        // These hide the tip without clearing spent. A tip that has not yet timed out can come
        // back after the next rest.
        HideTip();
        break;
    default:
        break;
    }
    // Events are never consumed; the control still gets all of them.
    return false;
}

void BalloonWindow::HideTip()
{
    m_delay.stop();
    m_visible.stop();
    hide();
}

BalloonWindow::Anchors BalloonWindow::AnchorsFor(const QPoint& globalPointer) const
{
    if (!m_control)
        return {globalPointer, globalPointer};
    const QRect area(m_control->mapToGlobal(QPoint(0, 0)), m_control->size());
    if (m_look.centered || !area.contains(globalPointer))
        return {QPoint(area.center().x(), area.bottom()), QPoint(area.center().x(), area.top())};
    // A balloon's frame starts above the offset by the stem's height, so its body still begins 20
    // below the pointer. With the pointer at y=300 the frame starts at 308 and the body at 320; a
    // tip above ends at 296.
    return {globalPointer + QPoint(0, kBelowPointer - (m_look.balloon ? kStemHeight : 0)),
            globalPointer - QPoint(0, kAbovePointer)};
}

QRegion BalloonWindow::ButtonRows() const
{
    QRegion rows;
    if (!m_control)
        return rows;
    QWidget* form = m_control->window();
    QRect marked;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        // Only visible widgets of the control's own top-level window count; widgets in other
        // windows are skipped.
        if (widget->window() != form || !widget->isVisible())
            continue;
        const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        if (qobject_cast<QDialogButtonBox*>(widget))
            rows += area;
        else if (widget->property(kButtonRowProperty).toBool())
            marked |= area;
    }
    // The marked buttons stand in one row: the gaps between them are the
    // row's too.
    return rows + marked;
}

void BalloonWindow::PopupNow()
{
    m_delay.stop();
    if (!HasText()) {
        HideTip();
        return;
    }
    // Before any enter or move has been seen, the cursor's current position is used.
    PlaceAt(AnchorsFor(m_pointer.isNull() ? QCursor::pos() : m_pointer));
    show();
    // Transparent for input at the window system too, so a click on the
    // balloon reaches the control beneath. Told once the window exists: one
    // told at its creation still takes clicks under X11.
    if (QWindow* handle = windowHandle(); handle && !handle->flags().testFlag(Qt::WindowTransparentForInput))
        handle->setFlag(Qt::WindowTransparentForInput);
    raise();
    // A visibleMs of 0 or less leaves the tip up until an event hides it.
    if (m_look.visibleMs > 0)
        m_visible.start(m_look.visibleMs);
}

void BalloonWindow::Relayout()
{
    const QFontMetrics textMetrics(font());
    const QFontMetrics titleMetrics(TitleFont(font()));
    const bool titleRow = !m_look.title.isEmpty() || m_look.icon != 0;
    // The text wraps at 480 pixels; 10000 only bounds the height it may take.
    const QRect textBox = textMetrics.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::TextWordWrap, m_look.text);
    int width = m_look.text.isEmpty() ? 0 : textBox.width();
    int height = m_look.text.isEmpty() ? 0 : textBox.height();
    if (titleRow) {
        const int titleWidth = (m_look.icon ? kIconSize + kGap : 0) + titleMetrics.horizontalAdvance(m_look.title);
        width = std::max(width, titleWidth);
        // The title row is as tall as the larger of the 16-pixel icon and the bold font. The gap
        // follows it only when text comes after.
        height += std::max(kIconSize, titleMetrics.height()) + (m_look.text.isEmpty() ? 0 : kGap);
    }
    m_body = QRect(0, 0, width + 2 * kMargin, height + 2 * kMargin);
    const int stem = m_look.balloon ? kStemHeight : 0;
    resize(m_body.width(), m_body.height() + stem);
    if (m_look.balloon)
        setMask(QRegion(Outline().toFillPolygon().toPolygon()));
    else
        clearMask();
    update();
}

void BalloonWindow::PlaceAt(const Anchors& anchors)
{
    // Without a screen, a 32768-pixel square stands in for the available area, so clamping changes
    // little.
    QRect screen(0, 0, 1 << 15, 1 << 15);
    if (m_control && m_control->screen())
        screen = m_control->screen()->availableGeometry();
    const int stem = m_look.balloon ? kStemHeight : 0;
    const int fullHeight = m_body.height() + stem;
    auto frameAt = [&](bool below) {
        const QPoint anchor = below ? anchors.below : anchors.above;
        // A balloon's frame starts 32 pixels left of the anchor, leaving room for the stem. The
        // clamp keeps the frame inside the screen's width, or at its left edge when the body is
        // wider.
        int x = m_look.balloon ? anchor.x() - 2 * kStemWidth : anchor.x();
        x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() - m_body.width()));
        return QRect(x, below ? anchor.y() : anchor.y() - fullHeight, m_body.width(), fullHeight);
    };
    const QRect below = frameAt(true);
    const QRect above = frameAt(false);
    auto onScreen = [&](const QRect& frame) { return frame.top() >= screen.top() && frame.bottom() <= screen.bottom(); };
    const QRegion buttonRows = ButtonRows();
    auto clear = [&](const QRect& frame) { return !buttonRows.intersects(frame); };
    // Below when it fits, above otherwise; never over the form's buttons
    // while one side keeps clear of them.
    if (clear(below) && onScreen(below))
        m_stemUp = true;
    else if (clear(above) && onScreen(above))
        m_stemUp = false;
    else if (clear(below) != clear(above))
        m_stemUp = clear(below);
    else
        m_stemUp = onScreen(below) || !onScreen(above);
    const QRect frame = m_stemUp ? below : above;
    const QPoint anchor = m_stemUp ? anchors.below : anchors.above;
    // The stem's offset is held between 22 pixels and the body's width less 6, so it meets the
    // straight part of the edge and not a rounded corner.
    m_stemX = std::clamp(anchor.x() - frame.x(), kRadius + kStemWidth,
                         std::max(kRadius + kStemWidth, m_body.width() - kRadius));
    // With the stem on top, the body sits below it inside the window; otherwise the stem hangs
    // under the body.
    m_body.moveTop(m_stemUp ? stem : 0);
    move(frame.topLeft());
    if (m_look.balloon)
        setMask(QRegion(Outline().toFillPolygon().toPolygon()));
}

QPainterPath BalloonWindow::Outline() const
{
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel pen inside the window and crisp.
    const QRectF body = QRectF(m_body).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(body, kRadius, kRadius);
    if (m_look.balloon) {
        QPainterPath stem;
        if (m_stemUp) {
            // The stem starts 1 pixel inside the body, so the united path has no seam. Its point
            // lies kStemWidth left of m_stemX, straight above or below its base.
            stem.moveTo(m_stemX - kStemWidth, body.top() + 1);
            stem.lineTo(m_stemX - kStemWidth, body.top() - kStemHeight);
            stem.lineTo(m_stemX, body.top() + 1);
        } else {
            stem.moveTo(m_stemX - kStemWidth, body.bottom() - 1);
            stem.lineTo(m_stemX - kStemWidth, body.bottom() + kStemHeight);
            stem.lineTo(m_stemX, body.bottom() - 1);
        }
        stem.closeSubpath();
        path = path.united(stem);
    }
    return path;
}

void BalloonWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Invalid colours, as a setting of 0 gives, fall back to the palette's tooltip colours.
    const QColor background = m_look.background.isValid() ? m_look.background : palette().color(QPalette::ToolTipBase);
    const QColor foreground = m_look.foreground.isValid() ? m_look.foreground : palette().color(QPalette::ToolTipText);
    painter.setPen(QPen(foreground, 1));
    painter.setBrush(background);
    if (m_look.balloon)
        painter.drawPath(Outline());
    else
        painter.drawRect(QRectF(m_body).adjusted(0.5, 0.5, -0.5, -0.5));

    int y = m_body.top() + kMargin;
    const int left = m_body.left() + kMargin;
    if (!m_look.title.isEmpty() || m_look.icon != 0) {
        const QFont titleFont = TitleFont(font());
        const int row = std::max(kIconSize, QFontMetrics(titleFont).height());
        int x = left;
        if (m_look.icon) {
            IconFor(m_look.icon).paint(&painter, QRect(x, y + (row - kIconSize) / 2, kIconSize, kIconSize));
            x += kIconSize + kGap;
        }
        painter.setFont(titleFont);
        // The title is cut at the body's right edge rather than wrapped.
        painter.drawText(QRect(x, y, m_body.right() - x, row), Qt::AlignVCenter | Qt::AlignLeft, m_look.title);
        y += row + kGap;
    }
    painter.setFont(font());
    painter.drawText(QRect(left, y, m_body.width() - 2 * kMargin, m_body.bottom() - y), Qt::TextWordWrap,
                     m_look.text);
}

}  // namespace corvale
