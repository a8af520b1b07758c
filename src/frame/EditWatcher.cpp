#include "frame/EditWatcher.h"

#include "frame/ControlTags.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace corvale {

namespace {

// Marks a control as connected, so a control declared and also found under
// the form reports each edit once.
constexpr const char* kWatchedProperty = "_corvaleWatched";
constexpr const char* kIgnoredProperty = "_corvaleNotAnEdit";

}  // namespace

EditWatcher::EditWatcher(QObject* parent, std::function<void(QWidget*)> onEdit)
    : QObject(parent), m_onEdit(std::move(onEdit))
{
}

void EditWatcher::Edited(QWidget* control)
{
    if (m_suspended == 0 && m_onEdit)
        m_onEdit(control);
}

void EditWatcher::Watch(QWidget* root)
{
    ForEachControlOf(root, [this](QWidget& widget) { WatchControl(&widget); });
}

void EditWatcher::Ignore(QWidget* control)
{
    control->setProperty(kIgnoredProperty, true);
}

bool EditWatcher::IsIgnored(const QWidget* control)
{
    // A control's own parts (a list's header, which shares its rows) with it.
    for (const QWidget* at = control; at && !at->isWindow(); at = at->parentWidget())
        if (at->property(kIgnoredProperty).toBool())
            return true;
    return false;
}

bool OnValueChange(QWidget* w, QObject* context, const std::function<void()>& changed)
{
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable())
            QObject::connect(combo, &QComboBox::editTextChanged, context, changed);
        else
            QObject::connect(combo, &QComboBox::currentIndexChanged, context, changed);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // A combo box's or spinner's own line edit is followed through its owner.
        if (!qobject_cast<QComboBox*>(edit->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            QObject::connect(edit, &QLineEdit::textChanged, context, changed);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        QObject::connect(plain, &QPlainTextEdit::textChanged, context, changed);
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        QObject::connect(rich, &QTextEdit::textChanged, context, changed);
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // A spinner turned fills its box with its signals blocked.
        QObject::connect(spin, &QSpinBox::valueChanged, context, changed);
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) {
        QObject::connect(spin, &QDoubleSpinBox::valueChanged, context, changed);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        if (QLineEdit* inner = spin->findChild<QLineEdit*>())
            QObject::connect(inner, &QLineEdit::textChanged, context, changed);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->isCheckable())
            QObject::connect(button, &QAbstractButton::toggled, context, changed);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        if (QAbstractItemModel* model = view->model()) {
            QObject::connect(model, &QAbstractItemModel::rowsInserted, context, changed);
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, changed);
            QObject::connect(model, &QAbstractItemModel::dataChanged, context, changed);
            QObject::connect(model, &QAbstractItemModel::modelReset, context, changed);
        }
    } else {
        return false;
    }
    return true;
}

void EditWatcher::WatchControl(QWidget* w)
{
    if (!w || IsIgnored(w))
        return;
    const QByteArray mark = QByteArray(kWatchedProperty) + QByteArray::number(reinterpret_cast<quintptr>(this));
    if (w->property(mark.constData()).toBool())
        return;
    // An editable box edits its text; leaving it, Qt moves the index to the
    // item that text names, which is no edit. The item must name it in the
    // same case, or the box would show the item's spelling and rewrite a
    // value the user left alone.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable())
        if (QCompleter* completer = combo->completer())
            completer->setCaseSensitivity(Qt::CaseSensitive);
    if (OnValueChange(w, this, [this, w] { Edited(w); }))
        w->setProperty(mark.constData(), true);
}

}  // namespace corvale
