#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>

class QWidget;

namespace corvale {

class BalloonWindow;

// The icon beside a tip's title.
enum TipIcon { TTNoIcon = 0, TTIconInfo = 1, TTIconWarning = 2, TTIconError = 3 };
// A balloon with a stem pointing at the control, or a plain rectangle.
enum TipStyle { TTStandard = 0, TTBalloon = 1 };

// A tooltip attached to one control: after Create, the tip shows on its own
// when the pointer has rested on the control for DelayTime and stays for
// VisibleTime (or until the pointer leaves or a button is pressed). Title,
// icon, text and colours set while the tip window exists apply to it at once
// (title and icon only when the title is not empty and the icon is not
// TTNoIcon); Style, Centered and the two times apply at the next Create.
//
// Colours are 32-bit values with red in the low byte, then green, then blue;
// 0 means the platform's colour.
class BalloonTip {
public:
    BalloonTip();
    ~BalloonTip();
    BalloonTip(const BalloonTip&) = delete;
    BalloonTip& operator=(const BalloonTip&) = delete;

    TipStyle Style() const { return m_style; }
    void SetStyle(TipStyle style) { m_style = style; }
    bool Centered() const { return m_centered; }
    void SetCentered(bool centered) { m_centered = centered; }

    // Replaces any tip window by a new one serving `control`. False when
    // there is no control.
    bool Create(QWidget* control);
    // Removes the tip window; nothing happens without one.
    void Destroy();

    TipIcon Icon() const { return m_icon; }
    void SetIcon(TipIcon icon);
    std::uint32_t ForeColor() const { return m_foreColor; }
    void SetForeColor(std::uint32_t color);
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title);
    std::uint32_t BackColor() const { return m_backColor; }
    void SetBackColor(std::uint32_t color);
    const QString& TipText() const { return m_tipText; }
    void SetTipText(const QString& text);

    // Milliseconds; 5000 and 500 at creation.
    int VisibleTime() const { return m_visibleTime; }
    void SetVisibleTime(int ms) { m_visibleTime = ms; }
    int DelayTime() const { return m_delayTime; }
    void SetDelayTime(int ms) { m_delayTime = ms; }

    // The tip window while it exists (shown or waiting), else null.
    QWidget* Window() const;
    // The tip is on screen now.
    bool IsShowing() const;
    // Shows the tip now, as if the pointer had rested on the control (for a
    // keyboard user and for screenshots). False when nothing shows: no tip
    // window, or no text.
    bool Popup();

private:
    TipStyle m_style = TTStandard;
    bool m_centered = false;
    TipIcon m_icon = TTNoIcon;
    std::uint32_t m_foreColor = 0;
    std::uint32_t m_backColor = 0;
    QString m_title;
    QString m_tipText;
    int m_visibleTime = 5000;
    int m_delayTime = 500;
    QPointer<BalloonWindow> m_window;
};

}  // namespace corvale
