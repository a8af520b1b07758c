/*
 * Keeps a tip's settings and turns them into one BalloonWindow serving a control, created by
 * Create and removed by Destroy or by the destructor. Setters store their value and, while a
 * window exists, pass it on at once. The window is a child of the control, so it also goes when
 * the control is deleted; m_window is a QPointer and then reads null, which every method checks
 * before use.
 */
#include "frame/BalloonTip.h"

#include "frame/BalloonWindow.h"

namespace corvale {

namespace {

// Red in the low byte, then green, then blue: 0x0000FF gives red 255, green 0, blue 0. A value of
// 0 gives an invalid QColor, which BalloonWindow paints in the palette's tooltip colour.
QColor ColorOf(std::uint32_t value)
{
    if (value == 0)
        return {};
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace

BalloonTip::BalloonTip() = default;

BalloonTip::~BalloonTip()
{
    Destroy();
}

bool BalloonTip::Create(QWidget* control)
{
    // Any earlier window goes first, so a call without a control still leaves no window behind.
    Destroy();
    if (!control)
        return false;
    BalloonWindow::Look look;
    look.balloon = m_style == TTBalloon;
    look.centered = m_centered;
    // Title and icon are copied when either is set, so an icon can show without a title; otherwise
    // the look keeps its defaults.
    if (!m_title.isEmpty() || m_icon != TTNoIcon) {
        look.title = m_title;
        look.icon = m_icon;
    }
    look.text = m_tipText;
    look.foreground = ColorOf(m_foreColor);
    look.background = ColorOf(m_backColor);
    look.delayMs = m_delayTime;
    look.visibleMs = m_visibleTime;
    m_window = new BalloonWindow(control, look);
    return true;
}

void BalloonTip::Destroy()
{
    if (m_window)
        delete m_window.data();
    m_window = nullptr;
}

void BalloonTip::SetIcon(TipIcon icon)
{
    m_icon = icon;
    // Unlike Create, a change reaches a live window only when both title and icon are set. Until
    // then it waits for the next Create.
    if (m_window && !m_title.isEmpty() && m_icon != TTNoIcon)
        m_window->SetTitleAndIcon(m_title, m_icon);
}

void BalloonTip::SetTitle(const QString& title)
{
    m_title = title;
    if (m_window && !m_title.isEmpty() && m_icon != TTNoIcon)
        m_window->SetTitleAndIcon(m_title, m_icon);
}

void BalloonTip::SetForeColor(std::uint32_t color)
{
    m_foreColor = color;
    if (m_window)
        m_window->SetForeground(ColorOf(color));
}

void BalloonTip::SetBackColor(std::uint32_t color)
{
    m_backColor = color;
    if (m_window)
        m_window->SetBackground(ColorOf(color));
}

void BalloonTip::SetTipText(const QString& text)
{
    m_tipText = text;
    if (m_window)
        m_window->SetText(text);
}

QWidget* BalloonTip::Window() const
{
    return m_window.data();
}

bool BalloonTip::IsShowing() const
{
    return m_window && m_window->IsShowing();
}

bool BalloonTip::Popup()
{
    if (!m_window)
        return false;
    m_window->PopupNow();
    // PopupNow hides rather than shows when the text is blank, so this reports whether anything
    // appeared.
    return m_window->IsShowing();
}

}  // namespace corvale
