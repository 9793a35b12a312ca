#pragma once
// Steps the widget tests share: letting the pending layouts and deferred deletions run, and
// running the event loop in real time (the network's), for a condition or for a while.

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

// Runs the event loop for ms, for answers that must change nothing.
inline void run_events_for(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace ardanel::testing
