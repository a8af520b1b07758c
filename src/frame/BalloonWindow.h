#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace corvale {

// The window BalloonTip draws: a title line with an optional icon, then the
// text, in a balloon with a stem or in a rectangle. It watches the control it
// serves and shows itself after the delay while the pointer rests there.
class BalloonWindow : public QWidget {
    Q_OBJECT
public:
    struct Look {
        bool balloon = false;
        bool centered = false;
        int icon = 0;
        QString title;
        QString text;
        QColor foreground;  // invalid: the palette's
        QColor background;
        int delayMs = 500;
        int visibleMs = 5000;
    };

    BalloonWindow(QWidget* control, const Look& look);

    void SetTitleAndIcon(const QString& title, int icon);
    void SetText(const QString& text);
    void SetForeground(const QColor& color);
    void SetBackground(const QColor& color);

    // Shows now at the control (below the pointer when it is over the
    // control, else below the control's middle).
    void PopupNow();
    bool IsShowing() const { return isVisible(); }
    const Look& CurrentLook() const { return m_look; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Relayout();
    void PlaceAt(const QPoint& anchor);
    QPoint AnchorFor(const QPoint& globalPointer) const;
    QPainterPath Outline() const;
    void HideTip();

    QPointer<QWidget> m_control;
    Look m_look;
    QTimer m_delay;
    QTimer m_visible;
    QPoint m_pointer;
    // Once popped down, the tip waits for the pointer to leave and come back.
    bool m_spent = false;
    bool m_stemUp = true;
    int m_stemX = 20;
    QRect m_body;
};

}  // namespace corvale
