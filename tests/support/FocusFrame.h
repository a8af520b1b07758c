#pragma once

// Whether a list shows the keyboard focus on a row plainly: the row is drawn
// with the focus in the list and again with the focus gone, and along the
// row's top and bottom edges, at its start and at its end, some pixel must
// change with a contrast of at least 3:1 (what desktop guidelines ask of a
// focus indicator). A faint tint, or a frame round one cell of the row only,
// fails.

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QModelIndex>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// Gives `list` the focus in its active window; false when it cannot take it.
inline bool GiveFocus(QAbstractItemView& list)
{
    QWidget* window = list.window();
    window->activateWindow();
    list.setFocus(Qt::TabFocusReason);
    QDeadlineTimer deadline(3000);
    while (!list.hasFocus() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        window->activateWindow();
        list.setFocus(Qt::TabFocusReason);
    }
    QApplication::processEvents();
    return list.hasFocus();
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

    // The strongest change along two pixel lines from `y` on, between x0 and x1.
    const auto strongest = [&](int y, int x0, int x1) {
        double best = 1;
        for (int line = y; line < y + 2; ++line)
            for (int x = x0; x < x1; ++x)
                best = std::max(best, Contrast(focused.pixel(x, line), unfocused.pixel(x, line)));
        return best;
    };
    const int quarter = rowRect.width() / 4;
    struct Part {
        const char* name;
        int y;
        int x0;
    };
    const Part parts[] = {{"top edge at the row's start", rowRect.top(), rowRect.left()},
                          {"bottom edge at the row's start", rowRect.bottom() - 1, rowRect.left()},
                          {"top edge at the row's end", rowRect.top(), rowRect.right() + 1 - quarter},
                          {"bottom edge at the row's end", rowRect.bottom() - 1, rowRect.right() + 1 - quarter}};
    std::string faults;
    for (const Part& part : parts) {
        const double contrast = strongest(part.y, part.x0, part.x0 + quarter);
        if (contrast < 3.0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", contrast);
            faults += std::string(faults.empty() ? "" : "; ") + part.name + ": contrast " + text;
        }
    }
    return faults;
}

}  // namespace corvale::test
