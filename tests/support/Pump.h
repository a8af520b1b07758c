#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace corvale::test {

// Lets queued calls and deferred deletes run, a few rounds deep: a deletion
// may queue another.
inline void Pump()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace corvale::test
