#include "console/StandardIcons.h"

#include <QHash>
#include <QPointer>

#include <utility>

namespace corvale {

QIcon SharedStandardIcon(QStyle* style, QStyle::StandardPixmap which)
{
    if (!style)
        return {};
    // Kept per style: a style replaced later has its own icons.
    static QPointer<QStyle> s_style;
    static QHash<int, QIcon> s_icons;
    if (s_style != style) {
        s_style = style;
        s_icons.clear();
    }
    auto found = s_icons.constFind(which);
    if (found == s_icons.constEnd())
        found = s_icons.insert(which, style->standardIcon(which));
    return found.value();
}

}  // namespace corvale
