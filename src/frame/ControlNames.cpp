#include "frame/ControlNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace corvale {

namespace {

// A control the keyboard reaches; a part Qt builds inside a compound
// control (a combo box's text box) hands the focus on to it, and is left to
// it.
bool IsControl(const QWidget* widget)
{
    return widget && !widget->isWindow() && widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy();
}

// The control has a name a screen reader says: its own, a buddy's, or its
// caption.
bool IsNamed(const QWidget* control)
{
    if (!control->accessibleName().isEmpty())
        return true;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && !button->text().isEmpty())
        return true;
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return false;
    const QList<QLabel*> labels = parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    return std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) { return label->buddy() == control; });
}

// A caption placed beside a control: a label the keyboard passes by (a text
// the user may select, as a catalogue's description, is a control itself).
QLabel* CaptionLabel(QLayoutItem* item)
{
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label && !label->buddy() && !label->text().isEmpty() && label->focusPolicy() == Qt::NoFocus ? label
                                                                                                       : nullptr;
}

// The first widget of a layout item (a row beside a label begins with its
// control), when it is a control.
QWidget* FirstControlOf(QLayoutItem* item)
{
    while (item && item->layout())
        item = item->layout()->count() > 0 ? item->layout()->itemAt(0) : nullptr;
    QWidget* widget = item ? item->widget() : nullptr;
    return IsControl(widget) ? widget : nullptr;
}

// An option (a check box or option button) whose caption says what the
// control at its right holds ("MIME:" before its combo box).
QAbstractButton* CaptionOption(QLayoutItem* item)
{
    QWidget* widget = item ? item->widget() : nullptr;
    auto* option = qobject_cast<QAbstractButton*>(widget);
    return (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) && !option->text().isEmpty()
               ? option
               : nullptr;
}

void NameBeside(QLayoutItem* item, QWidget* caption)
{
    if (QWidget* control = FirstControlOf(item); control && !IsNamed(control))
        NameByLabel(control, caption);
}

// What a caption names, in turn: labels what stands at their right, then
// labels what stands below them (with nothing at their right), then check
// boxes and option buttons what stands at their right.
enum class Beside { LabelRight, LabelBelow, OptionRight };

void NameInLayout(QLayout* layout, Beside beside)
{
    const auto caption = [beside](QLayoutItem* item) -> QWidget* {
        return beside == Beside::OptionRight ? static_cast<QWidget*>(CaptionOption(item)) : CaptionLabel(item);
    };
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        for (int i = 0; i < grid->count(); ++i) {
            QWidget* label = caption(grid->itemAt(i));
            if (!label)
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            QLayoutItem* right = grid->itemAtPosition(row, column + columns);
            if (beside != Beside::LabelBelow)
                NameBeside(right, label);
            else if (!right)
                NameBeside(grid->itemAtPosition(row + rows, column), label);
        }
    } else if (auto* form = qobject_cast<QFormLayout*>(layout); form && beside != Beside::LabelBelow) {
        for (int row = 0; row < form->rowCount(); ++row)
            if (QWidget* label = caption(form->itemAt(row, QFormLayout::LabelRole)))
                NameBeside(form->itemAt(row, QFormLayout::FieldRole), label);
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout);
               box && box->direction() == (beside == Beside::LabelBelow ? QBoxLayout::TopToBottom
                                                                         : QBoxLayout::LeftToRight)) {
        for (int i = 0; i + 1 < box->count(); ++i) {
            QWidget* label = caption(box->itemAt(i));
            if (!label)
                continue;
            int next = i + 1;
            while (next < box->count() && box->itemAt(next)->spacerItem())
                ++next;
            if (next < box->count())
                NameBeside(box->itemAt(next), label);
        }
    }
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout())
            NameInLayout(inner, beside);
}

// The controls under `root` with no name yet, `root`'s own window's only.
std::vector<QWidget*> UnnamedControls(QWidget* root, Qt::FindChildOptions depth)
{
    std::vector<QWidget*> unnamed;
    for (QWidget* widget : root->findChildren<QWidget*>(depth)) {
        bool inside = IsControl(widget) && !IsNamed(widget);
        for (QWidget* up = widget->parentWidget(); inside && up && up != root; up = up->parentWidget())
            // Qt's parts of a compound control, or another window.
            inside = !up->isWindow() && up->focusPolicy() == Qt::NoFocus;
        if (inside)
            unnamed.push_back(widget);
    }
    return unnamed;
}

QString CaptionOf(const QWidget* label)
{
    if (const auto* text = qobject_cast<const QLabel*>(label))
        return text->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(label))
        return group->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(label))
        return button->text();
    return label->accessibleName();
}

}  // namespace

QString ReadCaption(const QString& caption)
{
    QString read;
    read.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        read += caption[i];
    }
    return read;
}

void NameControl(QWidget* control, const QString& name)
{
    if (control && control->accessibleName().isEmpty())
        control->setAccessibleName(name);
}

void NameByLabel(QWidget* control, QWidget* label)
{
    if (!control || !label || control == label || !control->accessibleName().isEmpty())
        return;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && !button->text().isEmpty())
        return;
    // Qt finds a buddy among the control's siblings only, and calls a list
    // by its accessible name alone.
    auto* text = qobject_cast<QLabel*>(label);
    if (text && text->parentWidget() == control->parentWidget() && !qobject_cast<QAbstractItemView*>(control) &&
        (!text->buddy() || text->buddy() == control)) {
        text->setBuddy(control);
        return;
    }
    NameControl(control, ReadCaption(CaptionOf(label)));
}

void NamePlacedControls(QWidget* form)
{
    if (!form)
        return;
    std::vector<QWidget*> holders{form};
    for (QWidget* widget : form->findChildren<QWidget*>())
        if (!widget->isWindow() && widget->window() == form->window())
            holders.push_back(widget);
    // A label at a control's left names it before one above it could, and
    // an option beside it only where no label does.
    for (Beside beside : {Beside::LabelRight, Beside::LabelBelow, Beside::OptionRight})
        for (QWidget* holder : holders)
            if (QLayout* layout = holder->layout())
                NameInLayout(layout, beside);
    // A list in a group, or alone on a tab, goes by the group's title or the
    // tab's caption.
    for (QGroupBox* group : form->findChildren<QGroupBox*>())
        if (const std::vector<QWidget*> unnamed = UnnamedControls(group, Qt::FindDirectChildrenOnly);
            unnamed.size() == 1 && !group->title().isEmpty() && group->window() == form->window())
            NameControl(unnamed.front(), ReadCaption(group->title()));
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (const std::vector<QWidget*> unnamed = UnnamedControls(tabs->widget(tab), Qt::FindChildrenRecursively);
                unnamed.size() == 1 && tabs->window() == form->window())
                NameControl(unnamed.front(), ReadCaption(tabs->tabText(tab)));
}

void NameListArrows(QAbstractButton* up, QAbstractButton* down)
{
    for (auto [arrow, name] : {std::pair{up, "Move up"}, std::pair{down, "Move down"}})
        if (arrow && arrow->text().isEmpty())
            NameControl(arrow, arrow->toolTip().isEmpty() ? QString::fromLatin1(name) : arrow->toolTip());
}

}  // namespace corvale
