#include "frame/EditWatcher.h"

#include "frame/ControlTags.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace corvale {

EditWatcher::EditWatcher(QObject* parent, std::function<void()> onEdit)
    : QObject(parent), m_onEdit(std::move(onEdit))
{
}

void EditWatcher::Edited()
{
    if (m_suspended == 0 && m_onEdit)
        m_onEdit();
}

void EditWatcher::Watch(QWidget* root)
{
    ForEachControlOf(root, [this](QWidget& widget) {
        QWidget* w = &widget;
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            connect(combo, &QComboBox::currentIndexChanged, this, &EditWatcher::Edited);
            connect(combo, &QComboBox::editTextChanged, this, &EditWatcher::Edited);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A combo box's own line edit is watched through the combo box.
            if (!qobject_cast<QComboBox*>(edit->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                connect(edit, &QLineEdit::textChanged, this, &EditWatcher::Edited);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            connect(plain, &QPlainTextEdit::textChanged, this, &EditWatcher::Edited);
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            connect(rich, &QTextEdit::textChanged, this, &EditWatcher::Edited);
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            if (QLineEdit* inner = spin->findChild<QLineEdit*>())
                connect(inner, &QLineEdit::textChanged, this, &EditWatcher::Edited);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->isCheckable())
                connect(button, &QAbstractButton::toggled, this, &EditWatcher::Edited);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (QAbstractItemModel* model = view->model()) {
                connect(model, &QAbstractItemModel::rowsInserted, this, &EditWatcher::Edited);
                connect(model, &QAbstractItemModel::rowsRemoved, this, &EditWatcher::Edited);
                connect(model, &QAbstractItemModel::dataChanged, this, &EditWatcher::Edited);
                connect(model, &QAbstractItemModel::modelReset, this, &EditWatcher::Edited);
            }
        }
    });
}

}  // namespace corvale
