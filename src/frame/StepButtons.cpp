#include "frame/StepButtons.h"

#include "frame/TextBytes.h"
#include "platform/TextUtil.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace corvale {

double LeadingNumberOf(const std::string& text)
{
    const std::string trimmed = Trim(text);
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
    if (end == digits || (end == digits + 1 && trimmed[digits] == '.'))
        return 0;
    return std::strtod(trimmed.substr(0, end).c_str(), nullptr);
}

StepButtons::StepButtons(QLineEdit* box, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_box(box), m_minimum(minimum), m_maximum(maximum)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up, down}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
        layout->addWidget(button);
    }
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void StepButtons::Step(int by)
{
    // A blank box steps from 0; a number beyond the range from its edge.
    const double current = std::clamp(LeadingNumberOf(ControlText(m_box)), double(m_minimum), double(m_maximum));
    const int next = std::clamp(static_cast<int>(std::floor(current)) + by, m_minimum, m_maximum);
    SetControlText(m_box, std::to_string(next));
}

}  // namespace corvale
