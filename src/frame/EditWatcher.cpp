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
    return control->property(kIgnoredProperty).toBool();
}

void EditWatcher::WatchControl(QWidget* w)
{
    if (!w || IsIgnored(w))
        return;
    const QByteArray mark = QByteArray(kWatchedProperty) + QByteArray::number(reinterpret_cast<quintptr>(this));
    if (w->property(mark.constData()).toBool())
        return;
    auto edited = [this, w] { Edited(w); };
    bool watched = true;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // An editable box edits its text; leaving it, Qt moves the index to
        // the item that text names, which is no edit. The item must name it
        // in the same case, or the box would show the item's spelling and
        // rewrite a value the user left alone.
        if (combo->isEditable()) {
            if (QCompleter* completer = combo->completer())
                completer->setCaseSensitivity(Qt::CaseSensitive);
            connect(combo, &QComboBox::editTextChanged, this, edited);
        } else
            connect(combo, &QComboBox::currentIndexChanged, this, edited);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // A combo box's or spinner's own line edit is watched through its owner.
        if (!qobject_cast<QComboBox*>(edit->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            connect(edit, &QLineEdit::textChanged, this, edited);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        connect(plain, &QPlainTextEdit::textChanged, this, edited);
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        connect(rich, &QTextEdit::textChanged, this, edited);
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // A spinner turned fills its box with its signals blocked.
        connect(spin, &QSpinBox::valueChanged, this, edited);
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) {
        connect(spin, &QDoubleSpinBox::valueChanged, this, edited);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        if (QLineEdit* inner = spin->findChild<QLineEdit*>())
            connect(inner, &QLineEdit::textChanged, this, edited);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->isCheckable())
            connect(button, &QAbstractButton::toggled, this, edited);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        if (QAbstractItemModel* model = view->model()) {
            connect(model, &QAbstractItemModel::rowsInserted, this, edited);
            connect(model, &QAbstractItemModel::rowsRemoved, this, edited);
            connect(model, &QAbstractItemModel::dataChanged, this, edited);
            connect(model, &QAbstractItemModel::modelReset, this, edited);
        }
    } else {
        watched = false;
    }
    if (watched)
        w->setProperty(mark.constData(), true);
}

}  // namespace corvale
