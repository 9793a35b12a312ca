// Story scenes of the player state: each scene plays once, and the call waits for the main
// screen to have played it.

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QTimer>

#include "state/player_data.h"
#include "state/player_data_answers.h"

namespace ardanel {

QCoro::Task<void> PlayerData::story(std::string id) {
    if (id.empty() || story_was_seen(id) || !has_scene(id)) co_return;
    if (!story_seen.is_array()) story_seen = Record::array();
    story_seen.push_back(id);
    // The main screen plays the scenes one at a time in request order and finishes each with
    // one story_done: this request's is the one whose number it carries.
    const int64_t mine = ++_story_requests;
    Q_EMIT story_requested(QString::fromStdString(id));
    if (_story_dones < mine) {
        // One wake-up however many story_done arrive together: an awaited signal resumes
        // through a queued call, and a second emission before that call runs would resume the
        // finished coroutine again.
        QTimer waker;
        waker.setSingleShot(true);
        bool woken = false;
        connect(this, &PlayerData::story_done, &waker, [this, mine, &waker, &woken] {
            if (woken || _story_dones < mine) return;
            woken = true;
            waker.start(0);
        });
        // The last main screen finishes its scenes as it goes, and the wake-up comes once the
        // event loop turns again: the player state may be gone by then (the end of the run).
        QPointer<PlayerData> self(this);
        co_await qCoro(&waker, &QTimer::timeout);
        if (!self) co_return;
    }
    if (online) {
        co_await remote(endpoints::STORY_SEEN, answers::body("id", id));
    } else {
        save_game();
    }
}

}  // namespace ardanel
