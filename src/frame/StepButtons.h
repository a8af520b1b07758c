#pragma once

#include <QWidget>

#include <string>

class QLineEdit;
class QToolButton;

namespace corvale {

// The up and down arrows beside a numeric box: each press steps the box's
// number by one within [minimum, maximum]. The parent comes last, as with
// any widget, so that Make names it where it is made.
class StepButtons : public QWidget {
public:
    StepButtons(QLineEdit* box, int minimum, int maximum, QWidget* parent = nullptr);

    QToolButton* up;
    QToolButton* down;

private:
    void Step(int by);

    QLineEdit* m_box;
    int m_minimum;
    int m_maximum;
};

// The number a box's text begins with ("050" and "50 x" are 50); 0 for a
// blank box or a text without a leading number.
double LeadingNumberOf(const std::string& text);

}  // namespace corvale
