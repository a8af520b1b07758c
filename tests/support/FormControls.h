#pragma once

// A form's controls found by their object names, the names the world outside
// the form knows them by. The one way tests reach a control:
//
//   ControlOf<QLineEdit>(page, "txtServerRoot")->setText("/srv/www");
//   Click(*dialog, "cmdOk");

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <string>

namespace corvale::test {

// The control of that type and name anywhere below `form`. A missing one
// throws, naming the form and the control, so the test fails at the lookup
// rather than at a null pointer.
template <class Control = QWidget>
Control* ControlOf(const QWidget& form, const QString& name)
{
    if (auto* control = form.findChild<Control*>(name))
        return control;
    const QString formName = form.objectName().isEmpty() ? form.metaObject()->className() : form.objectName();
    throw std::runtime_error(formName.toStdString() + " has no " + Control::staticMetaObject.className() + " " +
                             name.toStdString());
}

template <class Control = QWidget>
Control* ControlOf(const QWidget* form, const QString& name)
{
    if (!form)
        throw std::runtime_error("no form to find " + name.toStdString() + " on");
    return ControlOf<Control>(*form, name);
}

// A form a test holds, as an opener's fixture hands it over.
template <class Control = QWidget, class Form>
Control* ControlOf(const std::unique_ptr<Form>& form, const QString& name)
{
    return ControlOf<Control>(form.get(), name);
}

inline QString Text(QWidget& form, const char* label) { return ControlOf<QLabel>(form, label)->text(); }
inline void Type(QWidget& form, const char* box, const QString& text)
{
    ControlOf<QLineEdit>(form, box)->setText(text);
}
inline void Click(QWidget& form, const char* button) { ControlOf<QAbstractButton>(form, button)->click(); }
inline bool Enabled(QWidget& form, const char* control) { return ControlOf(form, control)->isEnabled(); }
inline void Choose(QWidget& form, const char* combo, const QString& entry)
{
    auto* box = ControlOf<QComboBox>(form, combo);
    box->setCurrentIndex(box->findText(entry));
}

}  // namespace corvale::test
