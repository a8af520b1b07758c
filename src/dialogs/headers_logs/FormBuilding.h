#pragma once

// What the forms of this folder share while they build their controls.

#include "frame/FormLayout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <utility>

namespace corvale {

// A control with its object name, the name the tests and the sweep find it by.
template <class Widget, class... Args>
Widget* Make(QWidget* parent, const char* name, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The "OK" and Cancel buttons at the bottom right of a dialog.
inline QHBoxLayout* OkCancelRow(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel,
                                const char* cancelCaption = "Cancel")
{
    ok = Make<QPushButton>(dialog, "cmdOk", "OK");
    cancel = Make<QPushButton>(dialog, "CmdCancel", cancelCaption);
    return RightAlignedRow({ok, cancel});
}

// The settings dialogs' OK, Cancel and Apply, in that order.
inline QHBoxLayout* OkCancelApplyRow(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel, QPushButton*& apply)
{
    QHBoxLayout* row = OkCancelRow(dialog, ok, cancel);
    apply = Make<QPushButton>(dialog, "cmdApply", "Apply");
    row->addWidget(apply);
    return row;
}

}  // namespace corvale
