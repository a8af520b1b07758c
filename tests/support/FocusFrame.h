#pragma once

// Whether a list shows the keyboard focus on a row plainly: the row is drawn
// with the focus in the list and again with the focus gone, and along the
// row's top and bottom edges, at its start and at its end, some pixel must
// change with a contrast of at least 3:1 (what desktop guidelines ask of a
// focus indicator). A faint tint, or a frame round one cell of the row only,
// fails. Other controls likewise: in each quarter of the part that shows the
// focus (a tab of a tab row, a whole box or button), some pixel must change
// so, whichever way the focus came (a click, a dialog opening, Ctrl+Tab).

#include "support/ActiveWindow.h"
#include "support/Pump.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QModelIndex>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace corvale::test {

inline double Luminance(QRgb pixel)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

inline double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The parts of a picture drawn with the focus and without it where no pixel
// changes with a contrast of at least 3:1, with the best each reached; ""
// when there are none.
struct PicturePart {
    const char* name;
    QRect rect;
};
inline std::string WeakParts(const QImage& focused, const QImage& unfocused, std::initializer_list<PicturePart> parts)
{
    std::string faults;
    for (const PicturePart& part : parts) {
        const QRect rect = part.rect & focused.rect() & unfocused.rect();
        double best = 1;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                best = std::max(best, Contrast(focused.pixel(x, y), unfocused.pixel(x, y)));
        if (best < 3.0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", best);
            faults += std::string(faults.empty() ? "" : "; ") + part.name + ": contrast " + text;
        }
    }
    return faults;
}

// Gives `control` the focus as `reason` gives it once its window has the
// keyboard (for the window manager too, in real windows), the window
// activated first when it has not; false when it cannot take it within the
// patience of real windows. Given before, the focus would be taken back by
// the window's activation still to come, or by another window's.
inline bool GiveFocusTo(QWidget& control, Qt::FocusReason reason)
{
    QWidget* window = control.window();
    if (KeyboardWindow() != window)
        window->activateWindow();
    const bool taken = WaitFor(
        [&] {
            if (KeyboardWindow() != window)
                return false;
            if (!control.hasFocus())
                control.setFocus(reason);
            return control.hasFocus();
        },
        kWindowPatience);
    QApplication::processEvents();
    return taken;
}

// Gives `list` the focus in its active window; false when it cannot take it.
inline bool GiveFocus(QAbstractItemView& list)
{
    return GiveFocusTo(list, Qt::TabFocusReason);
}

// "" when `row` of `list` (its current row, shown) shows the focus plainly;
// else what is missing.
inline std::string FocusFrameFault(QAbstractItemView& list, const QModelIndex& row)
{
    if (!GiveFocus(list))
        return "the list could not take the focus";
    if (list.currentIndex().row() != row.row() || list.currentIndex().parent() != row.parent())
        return "the row is not the current one";
    QRect rowRect;
    for (int column = 0; column < list.model()->columnCount(row.parent()); ++column)
        rowRect |= list.visualRect(row.siblingAtColumn(column));
    rowRect &= list.viewport()->rect();
    if (rowRect.height() < 4 || rowRect.width() < 8)
        return "the row is not shown";
    const QImage focused = list.viewport()->grab().toImage();
    list.clearFocus();
    QApplication::processEvents();
    const QImage unfocused = list.viewport()->grab().toImage();

    const int quarter = rowRect.width() / 4;
    return WeakParts(focused, unfocused,
                     {{"top edge at the row's start", {rowRect.left(), rowRect.top(), quarter, 2}},
                      {"bottom edge at the row's start", {rowRect.left(), rowRect.bottom() - 1, quarter, 2}},
                      {"top edge at the row's end", {rowRect.right() + 1 - quarter, rowRect.top(), quarter, 2}},
                      {"bottom edge at the row's end", {rowRect.right() + 1 - quarter, rowRect.bottom() - 1, quarter, 2}}});
}

// "" when `control` shows the focus plainly in each quarter of `area` (its
// own coordinates; the whole control when left out), the focus given as a
// dialog gives it, not by Tab; else what is missing.
inline std::string FocusShownFault(QWidget& control, QRect area = {})
{
    if (!GiveFocusTo(control, Qt::OtherFocusReason))
        return "the control could not take the focus";
    QApplication::processEvents();
    if (area.isNull())
        area = control.rect();
    const QImage focused = control.grab().toImage();
    control.clearFocus();
    QApplication::processEvents();
    const QImage unfocused = control.grab().toImage();
    const int halfWidth = area.width() / 2;
    const int halfHeight = area.height() / 2;
    return WeakParts(focused, unfocused,
                     {{"top left", {area.left(), area.top(), halfWidth, halfHeight}},
                      {"top right", {area.left() + halfWidth, area.top(), halfWidth, halfHeight}},
                      {"bottom left", {area.left(), area.top() + halfHeight, halfWidth, halfHeight}},
                      {"bottom right", {area.left() + halfWidth, area.top() + halfHeight, halfWidth, halfHeight}}});
}

}  // namespace corvale::test
