#pragma once

#include <QHBoxLayout>
#include <QWidget>

#include <initializer_list>

namespace corvale {

// A row of buttons at the right edge of a form, in the order given (OK,
// Cancel, Apply at a dialog's foot; a list's Save, Remove, Clear).
inline QHBoxLayout* RightAlignedRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    return row;
}

}  // namespace corvale
