#pragma once

// What forms share while they build their controls.

#include "frame/FormLayout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <utility>

namespace corvale {

// A control given its object name where it is made, so that tests, the
// sweep and help find it by that name.
template <class Control>
Control* Named(Control* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// A new control of `parent` (made from `args` and the parent) with its
// object name.
template <class Widget, class... Args>
Widget* Make(QWidget* parent, const char* name, Args&&... args)
{
    return Named(new Widget(std::forward<Args>(args)..., parent), name);
}

// The "OK" and Cancel buttons of a dialog, made as FormButton makes buttons
// (BindButtons then makes OK the default).
inline void MakeOkCancel(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel,
                         const char* cancelCaption = "Cancel")
{
    ok = FormButton(dialog, "cmdOk", "OK");
    cancel = FormButton(dialog, "CmdCancel", cancelCaption);
}

// The same at the bottom right of a dialog.
inline QHBoxLayout* OkCancelRow(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel,
                                const char* cancelCaption = "Cancel")
{
    MakeOkCancel(dialog, ok, cancel, cancelCaption);
    return RightAlignedRow({ok, cancel});
}

// The settings dialogs' OK, Cancel and Apply, in that order.
inline QHBoxLayout* OkCancelApplyRow(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel, QPushButton*& apply)
{
    QHBoxLayout* row = OkCancelRow(dialog, ok, cancel);
    apply = FormButton(dialog, "cmdApply", "&Apply");
    row->addWidget(apply);
    return row;
}

}  // namespace corvale
