#include "console/StandardIcons.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

namespace corvale {

namespace {

// Kept per style: a style replaced later has its own icons.
struct IconCache {
    QPointer<QStyle> style;
    QHash<int, QIcon> icons;
};

IconCache& Cache()
{
    static IconCache cache;
    return cache;
}

// The images go with the application, not after it.
void ForgetIcons()
{
    Cache().icons.clear();
    Cache().style = nullptr;
}

}  // namespace

QIcon SharedStandardIcon(QStyle* style, QStyle::StandardPixmap which)
{
    if (!style)
        return {};
    IconCache& cache = Cache();
    if (cache.style != style) {
        if (!cache.style && cache.icons.isEmpty())
            qAddPostRoutine(ForgetIcons);
        cache.style = style;
        cache.icons.clear();
    }
    auto found = cache.icons.constFind(which);
    if (found == cache.icons.constEnd())
        found = cache.icons.insert(which, style->standardIcon(which));
    return found.value();
}

}  // namespace corvale
