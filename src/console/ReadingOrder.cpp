#include "console/ReadingOrder.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>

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

// A control and the stops it holds, in their own reading order.
struct ReadPart {
    QWidget* widget;
    bool stop;
    std::vector<QWidget*> inside;
};

// Puts parts[first, end) in reading order: cut into bands across the axis
// (rows, or columns), each band read the other way; parts that stand in one
// band both ways (laid over each other) top to bottom, then left to right.
void Arrange(std::vector<ReadPart>& parts, std::size_t first, std::size_t end, bool rows, bool otherTried)
{
    if (end - first < 2)
        return;
    const auto from = [rows](const ReadPart& part) {
        return rows ? part.widget->geometry().top() : part.widget->geometry().left();
    };
    const auto to = [rows](const ReadPart& part) {
        return rows ? part.widget->geometry().bottom() : part.widget->geometry().right();
    };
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
        return;
    }
    if (!otherTried) {
        Arrange(parts, first, end, !rows, true);
        return;
    }
    std::stable_sort(begin + static_cast<std::ptrdiff_t>(first), begin + static_cast<std::ptrdiff_t>(end),
                     [](const ReadPart& a, const ReadPart& b) {
                         const QRect at = a.widget->geometry();
                         const QRect other = b.widget->geometry();
                         return at.top() != other.top() ? at.top() < other.top() : at.left() < other.left();
                     });
}

std::vector<QWidget*> Read(const QWidget& container, const QWidget& window, const QWidget* also)
{
    std::vector<ReadPart> parts;
    for (QObject* child : container.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || !widget->isVisibleTo(&container))
            continue;
        ReadPart part{widget, widget == also || IsTabStop(*widget, window), Read(*widget, window, also)};
        if (part.stop || !part.inside.empty())
            parts.push_back(std::move(part));
    }
    Arrange(parts, 0, parts.size(), true, false);
    std::vector<QWidget*> order;
    for (const ReadPart& part : parts) {
        if (part.stop)
            order.push_back(part.widget);
        order.insert(order.end(), part.inside.begin(), part.inside.end());
    }
    return order;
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

QWidget* FirstTabStopIn(const QWidget& part, const QWidget& window)
{
    const std::vector<QWidget*> order = Read(part, window, nullptr);
    return order.empty() ? nullptr : order.front();
}

}  // namespace corvale
