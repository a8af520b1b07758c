#pragma once

// What forms share while they build their controls.

#include "frame/FormLayout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <utility>

namespace corvale {

// A new control of `parent` (made from `args` and the parent), given its
// object name where it is made, so that tests, the sweep and help find it by
// that name.
template <class Widget, class... Args>
Widget* Make(QWidget* parent, const char* name, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The "OK" and Cancel buttons of a dialog, made as FormButton makes buttons
// (BindButtons then makes OK the default). A few dialogs spell their OK
// button their own way ("Ok").
inline void MakeOkCancel(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel,
                         const char* cancelCaption = "Cancel", const char* okCaption = "OK")
{
    ok = FormButton(dialog, "cmdOk", okCaption);
    cancel = FormButton(dialog, "CmdCancel", cancelCaption);
}

// The same at the bottom right of a dialog.
inline QHBoxLayout* OkCancelRow(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel,
                                const char* cancelCaption = "Cancel", const char* okCaption = "OK")
{
    MakeOkCancel(dialog, ok, cancel, cancelCaption, okCaption);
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
