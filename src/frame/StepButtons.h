#pragma once

#include <QWidget>

#include <string>

class QLineEdit;
class QToolButton;

namespace corvale {

// How the arrows step a box: by `step` within [minimum, maximum]; a box that
// shows no number steps from `start`.
struct StepRange {
    int minimum = 0;
    int maximum = 20000;
    int step = 1;
    int start = 0;
};

// The up and down arrows beside a numeric box: each press steps the box's
// number within its range (by one within [minimum, maximum] unless a range
// says otherwise), and so do Up and Down pressed in the box, the keyboard's
// way to them (Tab passes them by, for the box); a screen reader calls them
// "Up" and "Down". The parent comes last, as with any widget, so that Make
// names it where it is made; named, the arrows take its name followed by
// "Up" and "Down".
class StepButtons : public QWidget {
public:
    StepButtons(QLineEdit* box, int minimum, int maximum, QWidget* parent = nullptr);
    StepButtons(QLineEdit* box, StepRange range, QWidget* parent = nullptr);

    QToolButton* up;
    QToolButton* down;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(int by);

    QLineEdit* m_box;
    StepRange m_range;
};

// The number a box's text begins with ("050" and "50 x" are 50); 0 for a
// blank box or a text without a leading number.
double LeadingNumberOf(const std::string& text);

}  // namespace corvale
