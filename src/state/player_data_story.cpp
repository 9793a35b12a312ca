// Story scenes of the player state: each scene plays once, and the call waits for the main
// screen to have played it.

#include <QCoro/QCoroSignal>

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
    while (_story_dones < mine) co_await qCoro(this, &PlayerData::story_done);
    if (online) {
        co_await remote(endpoints::STORY_SEEN, answers::body("id", id));
    } else {
        save_game();
    }
}

}  // namespace ardanel
