#pragma once

#include <QIcon>
#include <QStyle>

namespace corvale {

// The style's standard icon, decoded once and shared: the style reads its
// images anew on every call, and a tree of hundreds of nodes or a sheet of
// many pages would pay that each time. Widgets thread only.
QIcon SharedStandardIcon(QStyle* style, QStyle::StandardPixmap which);

}  // namespace corvale
