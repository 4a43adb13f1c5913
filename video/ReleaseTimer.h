#pragma once

#include <QTimer>

namespace pavo::video {

// Stops a timer the caller made and holds through `timer`, releases it once
// control is back in the event loop (it may be the one whose timeout runs
// now) and clears the pointer. GUI thread.
inline void releaseTimer(QTimer *&timer)
{
    if (!timer)
        return;
    timer->stop();
    timer->deleteLater();
    timer = nullptr;
}

} // namespace pavo::video
