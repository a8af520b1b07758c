#pragma once

// The controls a test form makes, by object name, for the tests that build
// forms of their own to go round with Tab.

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <map>
#include <string>

namespace corvale::test {

using MadeControls = std::map<std::string, QWidget*>;

// A new control of `parent` named `name`, kept in `made`.
template <typename Control>
Control* Named(MadeControls& made, const char* name, QWidget* parent)
{
    auto* control = new Control(parent);
    control->setObjectName(name);
    made[name] = control;
    return control;
}

// A button named and captioned `name`.
inline QPushButton* NamedButton(MadeControls& made, const char* name, QWidget* parent)
{
    auto* button = Named<QPushButton>(made, name, parent);
    button->setText(name);
    return button;
}

}  // namespace corvale::test
