// Team, preset and stage fight actions of the player state, online and offline.

#include "rules/strategy_config.h"
#include "state/player_data.h"
#include "state/player_data_answers.h"

namespace ardanel {

// The rules work out the whole team as it would be after the toggle, without the field changing
// yet; a null result is their refusal.
QCoro::Task<bool> PlayerData::toggle_team(std::string id) {
    // The team size rule holds in both modes: a full team sends nothing.
    Record next = PlayerRules::toggled_team(*this, id);
    if (next.is_null()) co_return false;
    if (online) {
        // The full list of ids is sent, not the one toggled. The team field follows from the state
        // in the answer, and true means the change was allowed and sent: a failed call shows its
        // error through remote.
        co_await remote(endpoints::TEAM, answers::body("ids", std::move(next)));
        co_return true;
    }
    co_return _finish(PlayerRules::toggle_team(*this, id));
}

QCoro::Task<void> PlayerData::auto_team() {
    if (online) {
        co_await remote(endpoints::TEAM_AUTO);
        co_return;
    }
    _finish(PlayerRules::auto_team(*this));
}

QCoro::Task<void> PlayerData::set_defense(Record ids) {
    // Only the server keeps a defence.
    if (online) co_await remote(endpoints::DEFENSE, answers::body("ids", std::move(ids)));
}

QCoro::Task<bool> PlayerData::save_team_preset(int64_t slot) {
    // The slot is checked before the mode is looked at, so a refused one costs no request.
    if (!PlayerRules::preset_slot_ok(*this, slot)) co_return false;
    if (online) {
        const Record answer = co_await remote(endpoints::PRESET_SAVE, answers::body("slot", slot));
        co_return !answer.empty();
    }
    co_return _finish(PlayerRules::save_team_preset(*this, slot));
}

QCoro::Task<bool> PlayerData::rename_team_preset(int64_t slot, std::string value) {
    // The order of the tests matters: the size is read only once the names are known to be a list.
    // With three names, slots 0 to 2 pass, and -1 and 3 are refused.
    if (slot < 0 || !team_preset_names.is_array() ||
        slot >= static_cast<int64_t>(team_preset_names.size())) {
        co_return false;
    }
    if (online) {
        const Record answer =
            co_await remote(endpoints::PRESET_RENAME, answers::body("slot", slot, "name", value));
        co_return !answer.empty();
    }
    co_return _finish(PlayerRules::rename_team_preset(*this, slot, Record(value)));
}

QCoro::Task<bool> PlayerData::load_team_preset(int64_t slot) {
    // The slot bounds and an empty preset are refused in both modes.
    if (slot < 0 || !team_presets.is_array() || slot >= static_cast<int64_t>(team_presets.size()))
        co_return false;
    // This is a reference into the field, not a copy. Applying the state of an answer can replace
    // or shorten team_presets, so preset must not be read after the co_await below.
    const Record& preset = team_presets[static_cast<size_t>(slot)];
    if (!preset.is_array() || preset.empty()) co_return false;
    Record gear;
    if (online) {
        const Record answer = co_await remote(endpoints::PRESET_LOAD, answers::body("slot", slot));
        // A "gear" of another kind is no answer the notice can be made from.
        const Record& sent = get_value(answer, "gear");
        // A null gear is accepted, while a list or a text is refused. By this point remote has
        // applied any state the answer carried, so false here means no notice, not that the fields
        // are unchanged.
        if (answer.empty() || !(sent.is_null() || sent.is_object())) co_return false;
        gear = answers::record(answer, "gear");
    } else {
        // The outcome is kept in a variable because the refusal flag and the value are both needed
        // here; elsewhere it goes straight to _finish. A refusal returns before the gear notice.
        Action<Record> done = PlayerRules::load_team_preset(*this, slot);
        if (done.refused) co_return false;
        gear = done.value;
        _finish(done);
    }
    Q_EMIT notice(QString::fromStdString(StrategyConfig::gear_text(gear)));
    co_return true;
}

// Each mode uses one of the last two parameters: support_user is sent to the server, and series
// reaches only the offline rules.
QCoro::Task<Record> PlayerData::fight_stage(int64_t i, int64_t support_user, bool series) {
    if (online) {
        Record answer = co_await remote(endpoints::BATTLE_STAGE,
                                        answers::body("stage", i, "support_user", support_user));
        co_return answers::fight(std::move(answer));
    }
    // A friend's support fights only on the server.
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::fight_stage(*this, ctx, i, series));
}

QCoro::Task<Record> PlayerData::start_stage_repeat(int64_t stage, int64_t count) {
    // The local fields decide first in both modes, so a repeat that is not allowed shows its error
    // without a request.
    if (!PlayerRules::repeat_allowed(*this, stage, count)) {
        Q_EMIT error(QString::fromUtf8(PlayerRules::REPEAT_START));
        co_return Record::object();
    }
    if (online) {
        const Record answer =
            co_await remote(endpoints::REPEAT_START,
                            answers::body("stage", stage, "count", count, "automatic", true));
        // The caller can rely on a "repeat" record in any answer that is not empty.
        if (!get_value(answer, "repeat").is_object()) co_return Record::object();
        co_return answer;
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::start_stage_repeat(*this, ctx, stage, count));
}

QCoro::Task<Record> PlayerData::next_stage_repeat(std::string run_id, int64_t step) {
    if (online) {
        Record answer =
            co_await remote(endpoints::REPEAT_NEXT, answers::body("id", run_id, "step", step));
        answer = answers::fight(std::move(answer));
        // The test is made on what answers::fight returned, so a step counts only when a "repeat"
        // record is still there after it. Otherwise the caller gets an empty record, as after a
        // failed call.
        if (!get_value(answer, "repeat").is_object()) co_return Record::object();
        co_return answer;
    }
    ActionContext ctx = action_context();
    co_return _finish(PlayerRules::next_stage_repeat(*this, ctx, run_id, step));
}

QCoro::Task<void> PlayerData::stop_stage_repeat(std::string run_id) {
    if (online) {
        co_await remote(endpoints::REPEAT_STOP, answers::body("id", run_id));
        co_return;
    }
    _finish(PlayerRules::stop_stage_repeat(*this, run_id));
}

}  // namespace ardanel
