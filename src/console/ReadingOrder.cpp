#include "console/ReadingOrder.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QLayout>
#include <QRadioButton>
#include <QRect>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace corvale {

namespace {

// Parts overlapping by more than a frame's width stand in one row (or one
// column): a box and its button, a list and the buttons beside it.
constexpr int kBandOverlap = 3;

// The options chosen among with `option`, it included; none when it stands
// alone.
QList<QAbstractButton*> OptionsChosenAmong(const QRadioButton& option)
{
    if (const QButtonGroup* group = option.group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{};
    if (!option.autoExclusive() || !option.parentWidget())
        return {};
    QList<QAbstractButton*> members;
    for (QAbstractButton* member :
         option.parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (member->autoExclusive() && !member->group())
            members.push_back(member);
    return members;
}

// A control, or controls laid out together, and the stops it holds in their
// own reading order; `area` is where it stands in its container.
struct ReadPart {
    QRect area;
    bool stop;
    QWidget* widget;
    std::vector<QWidget*> inside;

    // Every stop of the part is a push or tool button (a column of buttons
    // beside a list, a list's arrows).
    bool OnlyButtons() const
    {
        const auto button = [](const QWidget* control) {
            return qobject_cast<const QPushButton*>(control) || qobject_cast<const QToolButton*>(control);
        };
        return (!stop || button(widget)) && std::all_of(inside.begin(), inside.end(), button);
    }
};

// Puts parts[first, end) in reading order: cut into bands across the axis
// (rows, or columns), each band read the other way; parts that stand in one
// band both ways (laid over each other) top to bottom, then left to right.
// Of parts standing side by side, columns of buttons come after the rest,
// each in its place from the left: a reader reads a list or a block of
// boxes before the buttons beside it, on either side.
void Arrange(std::vector<ReadPart>& parts, std::size_t first, std::size_t end, bool rows, bool otherTried)
{
    if (end - first < 2)
        return;
    const auto from = [rows](const ReadPart& part) { return rows ? part.area.top() : part.area.left(); };
    const auto to = [rows](const ReadPart& part) { return rows ? part.area.bottom() : part.area.right(); };
    const auto begin = parts.begin();
    std::stable_sort(begin + static_cast<std::ptrdiff_t>(first), begin + static_cast<std::ptrdiff_t>(end),
                     [&](const ReadPart& a, const ReadPart& b) { return from(a) < from(b); });
    std::vector<std::size_t> bands{first};
    int reach = to(parts[first]);
    for (std::size_t i = first + 1; i < end; ++i) {
        if (from(parts[i]) + kBandOverlap > reach) {
            bands.push_back(i);
            reach = to(parts[i]);
        } else {
            reach = std::max(reach, to(parts[i]));
        }
    }
    bands.push_back(end);
    if (bands.size() > 2) {
        for (std::size_t band = 0; band + 1 < bands.size(); ++band)
            Arrange(parts, bands[band], bands[band + 1], !rows, false);
        if (!rows) {
            std::vector<bool> ofButtons;
            for (std::size_t band = 0; band + 1 < bands.size(); ++band)
                ofButtons.push_back(std::all_of(begin + static_cast<std::ptrdiff_t>(bands[band]),
                                                begin + static_cast<std::ptrdiff_t>(bands[band + 1]),
                                                [](const ReadPart& part) { return part.OnlyButtons(); }));
            std::vector<ReadPart> read;
            for (const bool buttons : {false, true})
                for (std::size_t band = 0; band + 1 < bands.size(); ++band)
                    if (ofButtons[band] == buttons)
                        std::move(begin + static_cast<std::ptrdiff_t>(bands[band]),
                                  begin + static_cast<std::ptrdiff_t>(bands[band + 1]), std::back_inserter(read));
            std::move(read.begin(), read.end(), begin + static_cast<std::ptrdiff_t>(first));
        }
        return;
    }
    if (!otherTried) {
        Arrange(parts, first, end, !rows, true);
        return;
    }
    std::stable_sort(begin + static_cast<std::ptrdiff_t>(first), begin + static_cast<std::ptrdiff_t>(end),
                     [](const ReadPart& a, const ReadPart& b) {
                         return a.area.top() != b.area.top() ? a.area.top() < b.area.top()
                                                             : a.area.left() < b.area.left();
                     });
}

std::vector<QWidget*> Read(const QWidget& container, const QWidget& window, const QWidget* also);

// The stops of `parts`, in reading order.
std::vector<QWidget*> Stops(std::vector<ReadPart>& parts)
{
    Arrange(parts, 0, parts.size(), true, false);
    std::vector<QWidget*> order;
    for (const ReadPart& part : parts) {
        if (part.stop)
            order.push_back(part.widget);
        order.insert(order.end(), part.inside.begin(), part.inside.end());
    }
    return order;
}

// What a reader meets of `widget`: itself when Tab stops at it, and what it
// holds; added to `parts` unless that is nothing.
void AddWidgetPart(QWidget& widget, const QWidget& window, const QWidget* also, std::vector<ReadPart>& parts)
{
    ReadPart part{widget.geometry(), &widget == also || IsTabStop(widget, window), &widget,
                  Read(widget, window, also)};
    if (part.stop || !part.inside.empty())
        parts.push_back(std::move(part));
}

// The parts of `layout`'s items, each taken out of `unplaced` (the shown
// controls of the container): a control, or a layout within, which is one
// part where it stands.
void AddLayoutParts(const QLayout& layout, std::vector<QWidget*>& unplaced, const QWidget& window,
                    const QWidget* also, std::vector<ReadPart>& parts)
{
    for (int index = 0; index < layout.count(); ++index) {
        QLayoutItem* item = layout.itemAt(index);
        if (!item)
            continue;
        if (QWidget* widget = item->widget()) {
            const auto at = std::find(unplaced.begin(), unplaced.end(), widget);
            if (at == unplaced.end())
                continue;
            unplaced.erase(at);
            AddWidgetPart(*widget, window, also, parts);
        } else if (const QLayout* inner = item->layout()) {
            std::vector<ReadPart> innerParts;
            AddLayoutParts(*inner, unplaced, window, also, innerParts);
            if (!innerParts.empty())
                parts.push_back(ReadPart{inner->geometry(), false, nullptr, Stops(innerParts)});
        }
    }
}

std::vector<QWidget*> Read(const QWidget& container, const QWidget& window, const QWidget* also)
{
    std::vector<QWidget*> unplaced;
    for (QObject* child : container.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisibleTo(&container))
            unplaced.push_back(widget);
    }
    std::vector<ReadPart> parts;
    if (const QLayout* layout = container.layout())
        AddLayoutParts(*layout, unplaced, window, also, parts);
    // Placed by hand, or by a widget of its own (a tab widget's row and
    // pages): where it stands.
    for (QWidget* widget : unplaced)
        AddWidgetPart(*widget, window, also, parts);
    return Stops(parts);
}

}  // namespace

bool IsTabStop(const QWidget& control, const QWidget& window)
{
    const QWidget* parent = control.parentWidget();
    if (control.window() != &window || control.focusPolicy() == Qt::NoFocus || control.focusProxy() ||
        !control.isEnabled() || !control.isVisibleTo(&window) || qobject_cast<const QComboBox*>(parent) ||
        qobject_cast<const QAbstractSpinBox*>(parent))
        return false;
    // Qt takes Tab from the other options of a group as one of them gets the
    // focus, until another does: the chosen one stands for them.
    if (const auto* option = qobject_cast<const QRadioButton*>(&control)) {
        const QList<QAbstractButton*> group = OptionsChosenAmong(*option);
        if (!group.isEmpty())
            return option->isChecked() || std::none_of(group.begin(), group.end(), [](const QAbstractButton* member) {
                       return member->isChecked();
                   });
    }
    return (control.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

std::vector<QWidget*> TabStopsInReadingOrder(const QWidget& window, const QWidget* also)
{
    return Read(window, window, also);
}

}  // namespace corvale
