/*
 * Pairs a numeric line edit with up and down arrows that step its leading number within a range,
 * and reads that leading number for other code. Arrow clicks, their auto-repeat, and plain Up or
 * Down pressed in the box all call Step, which parses the box's text, clamps it into the range and
 * writes the stepped integer back through SetControlText.
 */
#include "frame/StepButtons.h"

#include "frame/TextBytes.h"
#include "platform/TextUtil.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace corvale {

namespace {

// The number the text begins with; nothing for a blank text or one without
// a leading number.
std::optional<double> LeadingNumber(const std::string& text)
{
    const std::string trimmed = Trim(text);
    // After an optional sign come digits and an optional point with more digits; anything past
    // them is ignored, so " 50 x" gives 50.
    std::size_t end = 0;
    if (end < trimmed.size() && (trimmed[end] == '+' || trimmed[end] == '-'))
        ++end;
    const std::size_t digits = end;
    while (end < trimmed.size() && std::isdigit(static_cast<unsigned char>(trimmed[end])))
        ++end;
    if (end < trimmed.size() && trimmed[end] == '.') {
        ++end;
        while (end < trimmed.size() && std::isdigit(static_cast<unsigned char>(trimmed[end])))
            ++end;
    }
    // A sign or a point with no digit is no number: "-", "." and "+." give nothing, while "5." and
    // ".5" pass.
    if (end == digits || (end == digits + 1 && trimmed[digits] == '.'))
        return std::nullopt;
    return std::strtod(trimmed.substr(0, end).c_str(), nullptr);
}

}  // namespace

double LeadingNumberOf(const std::string& text)
{
    return LeadingNumber(text).value_or(0);
}

StepButtons::StepButtons(QLineEdit* box, int minimum, int maximum, QWidget* parent)
    : StepButtons(box, StepRange{.minimum = minimum, .maximum = maximum}, parent)
{
}

StepButtons::StepButtons(QLineEdit* box, StepRange range, QWidget* parent)
    : QWidget(parent), m_box(box), m_range(range)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setAccessibleName("Up");
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setAccessibleName("Down");
    for (QToolButton* button : {up, down}) {
        button->setAutoRepeat(true);
        // NoFocus keeps the arrows out of the Tab order and leaves the focus in the box while they
        // are clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
        layout->addWidget(button);
    }
    box->installEventFilter(this);
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        up->setObjectName(name + "Up");
        down->setObjectName(name + "Down");
    });
}

bool StepButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad arrows count as plain ones; with Shift, Ctrl or any other modifier the key goes
        // on to the box.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            Step(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StepButtons::Step(int by)
{
    // A number beyond the range steps from its edge.
    const double shown = LeadingNumber(ControlText(m_box)).value_or(m_range.start);
    // With range 1..100 and step 5: "250" clamps to 100 and its step up is clamped back to 100;
    // "7.9" floors to 7 and steps down to 2; a blank box steps from start, clamped the same way.
    const double current = std::clamp(shown, double(m_range.minimum), double(m_range.maximum));
    const int next =
        std::clamp(static_cast<int>(std::floor(current)) + by * m_range.step, m_range.minimum, m_range.maximum);
    SetControlText(m_box, std::to_string(next));
}

}  // namespace corvale
