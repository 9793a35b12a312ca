#pragma once
// Two steps the widget tests share: letting the pending layouts and deferred deletions run, and
// waiting in real time (the network's) for a condition.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <functional>

namespace ardanel::testing {

// Two rounds of pending layouts and queued calls, then the deferred deletions.
inline void settle_widgets() {
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop until pred() holds or ms pass; answers pred().
inline bool wait_for(const std::function<bool()>& pred, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

}  // namespace ardanel::testing
