#include "console/ConsoleStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyleOptionComboBox>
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

// A dotted frame just inside `rect`, in the ink that stands out from
// `background`.
void DrawFocusFrame(QPainter& painter, const QRect& rect, const QColor& background)
{
    QPen dotted(ContrastingInk(background), 0, Qt::CustomDashLine);
    dotted.setDashPattern({1, 1});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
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
    if (element == PE_FrameFocusRect) {
        // A tree view draws its row's focus frame without naming itself; its
        // option still carries the view. The views tell the row's colour
        // (the highlight for a selected row); other controls frame a caption
        // on the window's colour.
        const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        const QColor under = focus && focus->backgroundColor.isValid() ? focus->backgroundColor
                             : IsList(widget ? widget : option->styleObject)
                                 ? option->palette.color(QPalette::Base)
                                 : option->palette.color(QPalette::Window);
        DrawFocusFrame(*painter, option->rect, under);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // A text box keeps its look, its outline drawn in the ink while it has
    // the focus.
    if (element == PE_FrameLineEdit && (option->state & State_HasFocus)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(ContrastingInk(option->palette.color(QPalette::Base)));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

void ConsoleStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!(option->state & State_HasFocus))
        return;
    // The desktop style frames neither a tab's caption nor a button's, or
    // only faintly and only once Tab was pressed.
    if (element == CE_PushButton) {
        DrawFocusFrame(*painter, subElementRect(SE_PushButtonFocusRect, option, widget),
                       option->palette.color(QPalette::Button));
    } else if (element == CE_TabBarTabLabel) {
        const int inset = 1 + pixelMetric(PM_DefaultFrameWidth, option, widget);
        DrawFocusFrame(*painter, option->rect.adjusted(inset, inset, -inset, -inset),
                       option->palette.color(QPalette::Window));
    }
}

void ConsoleStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // A drop-down list one cannot type into frames its field, which shows
    // the item chosen (or nothing), on the button's colour.
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control == CC_ComboBox && box && !box->editable && (option->state & State_HasFocus)) {
        const QRect field = subControlRect(CC_ComboBox, option, SC_ComboBoxEditField, widget);
        DrawFocusFrame(*painter, field.adjusted(-3, 1, 1, -1), option->palette.color(QPalette::Button));
    }
}

void InstallConsoleStyle()
{
    QApplication::setStyle(new ConsoleStyle);
}

}  // namespace corvale
