/*
 * Latches the restart and calls `Links::flush` from a single-shot; nothing here clears the latch,
 * which is left to callers of `setLatched`.
 */
#include "AssociationReconnect.h"

#include <QTimer>

namespace pavo::app {

AssociationReconnect::AssociationReconnect(Links links, QObject *parent) : QObject(parent), m_links(std::move(links))
{
}

void AssociationReconnect::armSettle(int delayMs)
{
    m_latched = true;
    if (delayMs < 1) {
        QTimer::singleShot(0, this, [this] {
            if (!m_shutDown)
                m_links.flush();
        });
        return;
    }
    // The pending shot keeps its time: a call with 500 ms after one with 2000 ms changes nothing.
    if (m_settleArmed)
        return;
    m_settleArmed = true;
    QTimer::singleShot(delayMs, this, [this] {
        m_settleArmed = false;
        if (!m_shutDown)
            m_links.flush();
    });
}

} // namespace pavo::app
