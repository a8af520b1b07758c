#pragma once

// What forms share while they build their controls.

#include "frame/ControlNames.h"
#include "frame/FormLayout.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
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

// Runs `chosen` when the user's click (or key) makes `option` the chosen
// option of its group. A click on the option already chosen changes
// nothing, and neither does the program's own setChecked (a load).
inline void OnChosen(QAbstractButton* option, std::function<void()> chosen)
{
    // A click presses the button before it changes its state.
    auto chosenBefore = std::make_shared<bool>(false);
    QObject::connect(option, &QAbstractButton::pressed, option,
                     [option, chosenBefore] { *chosenBefore = option->isChecked(); });
    QObject::connect(option, &QAbstractButton::clicked, option, [chosenBefore, chosen = std::move(chosen)] {
        if (!*chosenBefore)
            chosen();
    });
}

}  // namespace corvale
