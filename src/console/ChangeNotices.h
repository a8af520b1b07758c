#pragma once

#include "console/ListItem.h"
#include "console/ScopeNode.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace corvale {

// Property-change news of the pages, told to the snap-in on the console's
// next turn. The same news still waiting is told once: every page of a sheet
// says "refresh" on OK, and each would have the snap-in reload its server.
// A notice whose node or item is gone since matches nothing.
class ChangeNotices {
public:
    using Deliver = std::function<void(QPointer<ScopeNode>, QPointer<ListItem>, const QString&)>;
    ChangeNotices(QObject& context, Deliver deliver);

    void Post(QPointer<ScopeNode> node, QPointer<ListItem> item, const QString& data);

private:
    struct Waiting {
        std::uint64_t id;
        QPointer<ScopeNode> node;
        QPointer<ListItem> item;
        QString data;
    };
    QObject& m_context;
    Deliver m_deliver;
    std::vector<Waiting> m_waiting;
    std::uint64_t m_lastId = 0;
};

}  // namespace corvale
