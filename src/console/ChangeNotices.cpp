/*
 * Delivers property-change notices on a later turn of the context object's event loop, and skips a
 * notice identical to one still queued.
 */
#include "console/ChangeNotices.h"

#include <algorithm>

namespace corvale {

ChangeNotices::ChangeNotices(QObject& context, Deliver deliver) : m_context(context), m_deliver(std::move(deliver)) {}

void ChangeNotices::Post(QPointer<ScopeNode> node, QPointer<ListItem> item, const QString& data)
{
    const bool waiting = std::any_of(m_waiting.begin(), m_waiting.end(), [&](const Waiting& notice) {
        return notice.node == node && notice.item == item && notice.data == data;
    });
    if (waiting)
        return;
    const std::uint64_t id = ++m_lastId;
    m_waiting.push_back(Waiting{id, node, item, data});
    QMetaObject::invokeMethod(
        &m_context,
        [this, id, node, item, data] {
            // The notice leaves the waiting list before it is delivered, so a Post with the same
            // values made from inside m_deliver is queued again rather than dropped.
            std::erase_if(m_waiting, [id](const Waiting& notice) { return notice.id == id; });
            m_deliver(node, item, data);
        },
        Qt::QueuedConnection);
}

}  // namespace corvale
