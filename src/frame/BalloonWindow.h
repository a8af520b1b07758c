#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <initializer_list>

namespace corvale {

// Marks the buttons a form is closed or applied with (OK, Cancel, Apply): no
// balloon of the form's controls stands over them. A button box counts
// without the mark.
void MarkButtonRow(std::initializer_list<QWidget*> buttons);
// One of those buttons, marked or in a button box.
bool IsInButtonRow(const QWidget* widget);

// The window BalloonTip draws: a title line with an optional icon, then the
// text, in a balloon with a stem or in a rectangle. It watches the control it
// serves and shows itself after the delay while the pointer rests there. It
// takes no input: a click on it reaches the control beneath. A tip without
// text is not shown, as the platform's tooltips show no empty tool.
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
    // control, else below the control's middle; above it where below would
    // leave the screen or cover the form's button row). Nothing without text.
    void PopupNow();
    bool IsShowing() const { return isVisible(); }
    const Look& CurrentLook() const { return m_look; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the stem's tip goes when the balloon stands below the control,
    // and when above it.
    struct Anchors {
        QPoint below;
        QPoint above;
    };

    void Relayout();
    void PlaceAt(const Anchors& anchors);
    Anchors AnchorsFor(const QPoint& globalPointer) const;
    // The button rows of the control's form, in global coordinates.
    QRegion ButtonRows() const;
    bool HasText() const;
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
