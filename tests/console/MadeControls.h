#pragma once

// The controls a test form makes, by object name, for the tests that build
// forms of their own to go round with Tab.

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <initializer_list>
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

// `tabs` above a row of `buttons` standing at the right, as in a dialog of
// tabs.
inline void TabsAboveButtons(QWidget& dialog, QWidget* tabs, std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* button : buttons)
        row->addWidget(button);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(tabs);
    layout->addLayout(row);
}

}  // namespace corvale::test
