#include "console/ConsoleStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyleOptionFocusRect>
#include <QTreeView>

#include <cmath>

namespace corvale {
namespace {

double RelativeLuminance(const QColor& color)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// Black or white, whichever stands out more from `background`.
QColor ContrastingInk(const QColor& background)
{
    const double luminance = RelativeLuminance(background);
    return (luminance + 0.05) / 0.05 >= 1.05 / (luminance + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
}

bool IsList(const QObject* object)
{
    return qobject_cast<const QAbstractItemView*>(object) != nullptr;
}

}  // namespace

void ConsoleStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // A list that selects whole rows shows the focus on the whole row too,
    // not on one cell of it.
    auto* tree = qobject_cast<QTreeView*>(widget);
    if (tree && tree->selectionBehavior() == QAbstractItemView::SelectRows)
        tree->setAllColumnsShowFocus(true);
}

void ConsoleStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // A tree view draws its row's focus frame without naming itself; its
    // option still carries the view.
    if (element != PE_FrameFocusRect || !IsList(widget ? widget : option->styleObject)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The views tell the row's colour: the highlight for a selected row.
    const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
    const QColor row = focus && focus->backgroundColor.isValid() ? focus->backgroundColor
                                                                 : option->palette.color(QPalette::Base);
    QPen dotted(ContrastingInk(row), 0, Qt::CustomDashLine);
    dotted.setDashPattern({1, 1});
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(dotted);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void InstallConsoleStyle()
{
    QApplication::setStyle(new ConsoleStyle);
}

}  // namespace corvale
