#pragma once

// What the tests of the server pages share: small helpers to read and edit
// controls by name, and the form a button opened.

#include "frame/SettingsDialog.h"
#include "support/EntryAnswer.h"
#include "support/FormControls.h"
#include "support/PageDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace corvale::test {

inline std::string TextOf(QWidget* form, const char* name)
{
    return ControlOf<QLineEdit>(form, name)->text().toStdString();
}

// Types into a text box as the user does: the whole text replaced.
inline void TypeInto(QWidget* form, const char* name, const std::string& text)
{
    auto* box = ControlOf<QLineEdit>(form, name);
    box->setFocus();
    box->selectAll();
    box->insert(QString::fromStdString(text));
    if (text.empty())
        box->del();
}

// Ends the in-place edit of a list row as the user does: the text typed into
// the open row editor, Enter pressed.
inline void TypeInRow(QTreeWidget* list, const std::string& text)
{
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no row editor open";
    editor->setText(QString::fromStdString(text));
    QTest::keyClick(editor, Qt::Key_Return);
    Pump();
}

// The object names Tab visits from `first`, in order, among the names given.
inline std::vector<std::string> TabOrderFrom(QWidget* form, const char* first, const std::vector<std::string>& names)
{
    std::vector<std::string> order;
    QWidget* at = ControlOf(form, first);
    if (!at)
        return order;
    at->setFocus(Qt::TabFocusReason);
    for (std::size_t i = 0; at && i < 200 && order.size() < names.size(); ++i) {
        const std::string name = at->objectName().toStdString();
        if (std::find(names.begin(), names.end(), name) != names.end() &&
            std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
        QTest::keyClick(at, Qt::Key_Tab);
        at = at->window()->focusWidget();
    }
    return order;
}

// The form a button opened and the model and scope it was handed.
struct OpenedForm {
    std::string name;
    ConfigFile* model = nullptr;
    std::int32_t scopeNo = ParentNoUnset;
};

inline ModalScript::Action RecordOpened(OpenedForm& opened)
{
    return [&opened](QDialog& dialog) {
        opened.name = dialog.objectName().toStdString();
        if (auto* settings = dynamic_cast<SettingsDialog*>(&dialog)) {
            opened.model = settings->Model();
            opened.scopeNo = settings->ScopeNo();
        }
    };
}

}  // namespace corvale::test
