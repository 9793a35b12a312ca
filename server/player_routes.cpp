/*
 * Turns a player's request into a rule run on that account's stored state. A route reads the
 * call's body into a Rule; _apply runs it inside the store's cached edit, where the returned Act
 * decides whether the state is written back, and builds the view the client sees. _answer_of then
 * maps the edit's outcome and the Act to an HTTP reply, with the state added unless the route
 * declines it. Refusals, reads and changes so share one path, told apart by the Act's status and
 * write flag. The constructor also gives the accounts the functions for a player's view and a new
 * player's state.
 */
#include "player_routes.h"

#include "core/dates.h"
#include "game/save_data.h"
#include "net/endpoints.h"
#include "rules/event_config.h"
#include "rules/gear_config.h"

namespace ardanel {

// The summon machine's draws taken from the action's generator, so that one generator answers
// every draw of an action; a state kept between actions is pointed at each action's own.
class PlayerRoutes::SwitchedDraws final : public Rng {
  public:
    // The generator is borrowed, not owned: it must stay alive until use is called again. Null
    // switches back to the spare one.
    void use(Rng* rng) { _rng = rng ? rng : &_spare; }
    double randf() override { return _rng->randf(); }
    int64_t randi_range(int64_t lo, int64_t hi) override { return _rng->randi_range(lo, hi); }
    uint32_t randi() override { return _rng->randi(); }

  private:
    SeededRng _spare{random_seed()};  // between actions nothing draws; never left dangling
    Rng* _rng = &_spare;
};

namespace {

using Act = PlayerRoutes::Act;

Record _ok() {
    Record r = Record::object();
    r["ok"] = true;
    return r;
}

// One key of a route's answer.
Record _answer(std::string_view key, Record value) {
    Record r = Record::object();
    r[std::string(key)] = std::move(value);
    return r;
}

// An action's value under key when it went through.
template <class T>
Act _of(const Action<T>& done, std::string_view key, const char* silent = PlayerRoutes::REFUSED) {
    // On success the value under its key takes the place of the {"ok": true} answer, while the
    // write flag stays as the rule's outcome set it. On a refusal the value is dropped.
    Act a = Act::of(done, silent);
    if (a.status == 200) a.answer = _answer(key, Record(done.value));
    return a;
}

// A list of uids no longer than the bag it names.
bool _fits_bag(const Record& uids, const Record& bag) {
    // Compares lengths and nothing else: three uids against a bag of two do not fit. A bag that is
    // not an array counts as empty.
    return uids.size() <= (bag.is_array() ? bag.size() : 0);
}

}  // namespace

// The write flag needs no care here, because _apply looks at the status first and keeps the stored
// state on anything but 200.
Act Act::refused(std::string text, int status) {
    Act a;
    a.status = status;
    a.detail = std::move(text);
    return a;
}

Act Act::wrote(Record answer) {
    Act a;
    a.write = true;
    // An answer that is not an object, or an empty one, becomes {"ok": true}. A caller that sets
    // the answer afterwards goes round this replacement.
    a.answer = answer.is_object() ? std::move(answer) : _ok();
    if (a.answer.empty()) a.answer = _ok();
    return a;
}

// Same answer as wrote, with the state left unwritten. Some rules start from it and raise the
// write flag themselves once they know that something changed.
Act Act::kept(Record answer) {
    Act a = wrote(std::move(answer));
    a.write = false;
    return a;
}

Act Act::of(const ActionOutcome& outcome, const char* silent) {
    // The rule's own error text goes first; silent speaks for a rule that refuses without giving
    // one.
    if (outcome.refused) return refused(outcome.error.empty() ? silent : outcome.error);
    Act a = wrote();
    // A rule that went through without anything to keep writes nothing.
    a.write = outcome.save;
    return a;
}

PlayerRoutes::PlayerRoutes(Store& store, Accounts& accounts, const Clock& clock, RngSource rng,
                           std::shared_ptr<const Catalogue> catalogue)
    : _store(store),
      _accounts(accounts),
      _clock(clock),
      _rng(std::move(rng)),
      _catalogue(catalogue ? std::move(catalogue) : Catalogue::packaged()) {
    // A loaded state takes some hundred kilobytes: the players of the moment only.
    _cache.limit = 256;
    // Both functions hold this object's address, so it must not move and must live as long as the
    // accounts may call them.
    _accounts.set_player_view([this](int64_t id) { return view(id); });
    _accounts.set_new_player([this] { return new_player(); });
}

// The state owns the switch but not the generator behind it, so rng must outlive each draw the
// state makes, or be switched out first.
std::unique_ptr<PlayerState> PlayerRoutes::fresh_state(Rng& rng) const {
    auto draws = std::make_unique<SwitchedDraws>();
    draws->use(&rng);
    return std::make_unique<PlayerState>(_catalogue, std::move(draws));
}

// The defence is put beside the save record under the key that load reads back; the two must agree
// on it, or a defence would be lost on the next load.
Record PlayerRoutes::stored_record(const PlayerState& s) {
    Record r = s.save_record();
    r["defense"] = s.defense;
    return r;
}

void PlayerRoutes::load(PlayerState& s, const Record& stored) const {
    // The stored record goes through repair before the state takes it in. The heroes come from the
    // state itself, which has to be built on the catalogue before this call.
    s.load_save(SaveData::repair(stored, SaveContext{s.heroes_by_id, _clock.unix_seconds()}));
    // The defence follows the team's rule; one that no longer holds is dropped.
    const Record defense = PlayerRules::checked_team(s, get_value(stored, "defense"));
    // A dropped defence becomes an empty array, so the field does not turn null.
    s.defense = defense.is_null() ? Record::array() : defense;
}

// For a state that is not being written. The writing path in _apply calls _view_of itself, to
// reuse the record it has just built.
Record PlayerRoutes::game_view(const PlayerState& s) const {
    return _view_of(s, stored_record(s));
}

// Works on its own copy, so the keys erased or replaced here are still in the stored text.
Record PlayerRoutes::_view_of(const PlayerState& s, Record v) const {
    // The stored record is most of it: the counters of the server's own keep out of it.
    v.erase("next_uid");
    v.erase("gear_starter");
    const int64_t now = _clock.unix_seconds();
    // The idle chest as the client counts it: the seconds it has been filling.
    v["afk_view"] = Record{{"seconds", std::max<int64_t>(0, now - get_int(s.afk, "since", now))}};
    // Replaces the stored chest whole, so the client gets the elapsed seconds above and not the
    // start time itself.
    v["afk"] = Record{{"quick_day", get_string(s.afk, "quick_day")},
                      {"quick_used", get_int(s.afk, "quick_used")}};
    v["tower_keys_left"] = GearConfig::tower_keys_left(s.tower, s.today(_clock));
    // From here on the values are fixed, and a key of the same name in the stored record would be
    // overwritten.
    v["today"] = Record{{"pvp", 0}, {"raid", 0}};
    v["guild"] = Record();
    v["mail_count"] = 0;
    v["friend_requests"] = 0;
    v["support_remaining"] = 0;
    return v;
}

std::string PlayerRoutes::new_player() {
    // Declared before the state so that it is destroyed after it: the state's draws point at this
    // generator.
    const std::unique_ptr<Rng> rng = _rng();
    const auto s = fresh_state(*rng);
    PlayerRules::new_game(*s, _clock);
    return dump_json(stored_record(*s));
}

using Applied = PlayerRoutes::Applied;

// The state as it stands, the quest periods of the day renewed (written when they changed).
static Act _day_renewed(PlayerState& s, ActionContext& ctx) {
    // Has the shape of a Rule, so view and the plain state routes pass it as it is. It never
    // refuses, and a second call that finds the quests current leaves the store alone.
    Act act = Act::kept();
    act.write = PlayerRules::refresh_quests(s, ctx);
    return act;
}

std::optional<PlayerRoutes::Loaded> PlayerRoutes::_parsed(const std::string& text) const {
    const Record stored = parse_json(text, {.depth = Router::MAX_DEPTH});
    // Text that does not parse, and valid JSON that is not an object such as "[]", both give no
    // state.
    if (stored.is_discarded() || !stored.is_object()) return std::nullopt;
    auto draws = std::make_unique<SwitchedDraws>();
    Loaded loaded;
    // Taken before the move below, which empties the unique_ptr. The object itself stays where it
    // is, owned by the state, so the pointer holds as long as loaded.state does.
    loaded.draws = draws.get();
    loaded.state = std::make_unique<PlayerState>(_catalogue, std::move(draws));
    load(*loaded.state, stored);
    return loaded;
}

// The one way to a stored state for the routes, view and read. The act is set when the rule runs,
// so a caller must look at the outcome before it uses the act: a missing or unreadable state
// leaves it unset.
Applied PlayerRoutes::_apply(int64_t account_id, const Rule& rule) {
    Applied applied;
    // A rule that refuses changes nothing, so a state it leaves is kept as the offline game
    // keeps it in memory.
    Store::StateForm<Loaded> form;
    form.parse = [this](const std::string& text) { return _parsed(text); };
    const PlayerState* written = nullptr;
    form.edit = [&](Loaded& loaded, std::string& text) {
        const std::unique_ptr<Rng> rng = _rng();
        PlayerState& s = *loaded.state;
        written = &s;
        ActionContext ctx{_clock, *rng};
        // The generator lives for this one edit while the state stays in the cache. It is switched
        // in before the rule and out right after it, or the cached state would later draw from a
        // destroyed generator.
        loaded.draws->use(rng.get());
        applied.act = rule(s, ctx);
        loaded.draws->use(nullptr);
        // A refusal leaves the game view unset. _answer_of sends the refusal text before it would
        // need the view.
        if (applied.act->status != 200) return StateEdit::keep;
        if (!applied.act->write) {
            // Nothing is stored, but the view is still built, since most answers carry the state.
            applied.game = game_view(s);
            return StateEdit::keep;
        }
        Record stored = stored_record(s);
        // The text must be made before the record is moved into _view_of, which also strips the
        // server's own counters. In the other order the stored text would be made from a
        // moved-from record.
        text = dump_json(stored);
        applied.game = _view_of(s, std::move(stored));
        return StateEdit::write;
    };
    applied.outcome = _store.edit_cached(account_id, _cache, form);
    // The state lives on in the cache (its own allocation) until the next action.
    if (applied.outcome == EditOutcome::written && _written && written) {
        _written(account_id, *written);
    }
    return applied;
}

// Reading can write: the day's quest periods are renewed on the way. Gives nothing when the state
// is missing or unreadable, or when the store fails or reports a conflict.
std::optional<Record> PlayerRoutes::view(int64_t account_id) {
    Applied a = _apply(account_id, _day_renewed);
    if (a.outcome != EditOutcome::written && a.outcome != EditOutcome::kept) return std::nullopt;
    return std::move(a.game);
}

std::optional<Record> PlayerRoutes::read(int64_t account_id,
                                         const std::function<Record(const PlayerState&)>& fn) {
    Applied a = _apply(account_id, [&fn](PlayerState& s, ActionContext&) {
        // The value is wrapped under a key because Act::kept turns an empty answer into {"ok":
        // true}. An fn that returns an empty object so gives back {} and not that.
        return Act::kept(Record{{"read", fn(s)}});
    });
    // An act made by kept asks for no write, so kept is the one outcome that stands for success
    // here.
    if (a.outcome != EditOutcome::kept || !a.act || a.act->status != 200) return std::nullopt;
    return get_value(a.act->answer, "read");
}

HttpReply PlayerRoutes::_with_state(int64_t account_id, Record answer, Record game) {
    // The edit has ended by now, so a 503 from here concerns the view of the state and not the
    // action.
    std::optional<Record> state = _accounts.state_with(account_id, std::move(game));
    if (!state) return HttpReply::detail(503, Router::UNAVAILABLE);
    answer["state"] = std::move(*state);
    return HttpReply::json(std::move(answer));
}

HttpReply PlayerRoutes::run(int64_t account_id, const Rule& rule, bool with_state) {
    return _answer_of(account_id, _apply(account_id, rule), with_state);
}

HttpReply PlayerRoutes::_answer_of(int64_t account_id, Applied a, bool with_state) {
    // The outcomes that return here may come without the rule having run, so none of them touches
    // the act. After the switch the act is set and can be read.
    switch (a.outcome) {
        case EditOutcome::unreadable:
            return HttpReply::detail(500, UNREADABLE);
        case EditOutcome::missing:
            return HttpReply::detail(500, NO_STATE);
        case EditOutcome::conflict:
            return HttpReply::detail(503, BUSY);
        case EditOutcome::failed:
            return HttpReply::detail(503, Router::UNAVAILABLE);
        case EditOutcome::written:
        case EditOutcome::kept:
            break;
    }
    if (a.act->status != 200) return HttpReply::detail(a.act->status, a.act->detail);
    // For routes that ask for no state the view built by _apply is dropped.
    if (!with_state) return HttpReply::json(std::move(a.act->answer));
    return _with_state(account_id, std::move(a.act->answer), std::move(a.game));
}

RouteHandler PlayerRoutes::_route(std::function<Rule(const RouteCall&)> make, bool with_state) {
    return [this, make = std::move(make), with_state](RouteCall call) -> QCoro::Task<HttpReply> {
        // The rule is built from the call before the state is opened. Rules copy what they need
        // from the body, so they hold no reference into the call.
        const Rule rule = make(call);
        // Needs a call with a session: the account id is read from it without a test.
        co_return run(call.session->account_id, rule, with_state);
    };
}

// Plays a step of a series once and answers a repeated request from a stored reply. With done at
// 3, step 4 is played, step 3 gets its stored reply again, and step 2 is refused with 409 because
// a reply for step 3 exists.
HttpReply PlayerRoutes::_next_step(int64_t account_id, const std::string& run_id, int64_t step) {
    // A step asked for again after its answer was lost: the stored answer, unpaid.
    bool again = false;
    Applied a = _apply(account_id, [&](PlayerState& s, ActionContext& ctx) {
        const Record& run = s.battle_repeat;
        const bool current = get_string(run, "id") == run_id;
        // Another id counts as asked again too. That lets the last step of a series be answered
        // after the state has gone on to a different one, as long as its reply is stored; an id
        // without a reply ends in the 409 below.
        if (!current || step <= get_int(run, "done")) {
            again = true;
            return Act::kept();
        }
        // Set on both paths, so that the flag tells of the latest run of the rule should the edit
        // run it more than once.
        again = false;
        const Action<Record> done = PlayerRules::next_stage_repeat(s, ctx, run_id, step);
        Act act = Act::of(done, STAGE_CLOSED);
        if (act.status == 200) act.answer = done.value;
        return act;
    });
    // A reply is stored once its step is written to the state, so a refused or failed step leaves
    // none behind to be given out later.
    if (a.outcome == EditOutcome::written && a.act && a.act->status == 200 && !again) {
        // Only this series can be asked again now.
        if (step == 1) _store.forget_series_replies(account_id, run_id);
        // Stored without the state, which is added to the reply afterwards. A repeated answer so
        // carries the state as it is then, not as it was when the step was played.
        _store.save_series_reply(account_id, run_id, step, dump_json(a.act->answer));
    }
    if (again && (a.outcome == EditOutcome::kept || a.outcome == EditOutcome::written)) {
        // Only the last step played is answered again; an older one was already seen.
        const std::optional<std::string> reply = _store.series_reply(account_id, run_id, step);
        // The reply is the latest when the step after it has none.
        const bool latest = reply && !_store.series_reply(account_id, run_id, step + 1);
        if (!latest) return HttpReply::detail(409, PlayerRules::REPEAT_STEP);
        Record answer = parse_json(*reply, {.depth = Router::MAX_DEPTH});
        if (!answer.is_object()) return HttpReply::detail(500, Router::INTERNAL);
        return _with_state(account_id, std::move(answer), std::move(a.game));
    }
    // Steps played now, refusals and store failures take the usual way out.
    return _answer_of(account_id, std::move(a));
}

PlayerRoutes::Rule PlayerRoutes::_stage_rule(int64_t stage) {
    return [stage](PlayerState& s, ActionContext& ctx) {
        Action<Record> done = PlayerRules::fight_stage(s, ctx, stage);
        // An empty result is refused before the outcome is looked at, so the closed-stage text
        // replaces any error the rule gave.
        if (done.value.empty()) return Act::refused(STAGE_CLOSED);
        Act act = Act::of(done, STAGE_CLOSED);
        act.answer = std::move(done.value);
        return act;
    };
}

HttpReply PlayerRoutes::_reset(int64_t account_id, bool confirm) {
    // Checked before the state is opened, so a request without the confirmation touches nothing.
    if (!confirm) return HttpReply::detail(400, RESET_CONFIRM);
    return run(account_id, [](PlayerState& s, ActionContext& ctx) {
        // The offline reset: a new game that keeps the look and what was bought.
        return Act::of(PlayerRules::reset(s, ctx));
    });
}

void PlayerRoutes::add_routes(EndpointTable& table) {
    namespace e = endpoints;
    using R = PlayerRules;
    // This helper and the next are copied into the handlers that use them, since the handlers stay
    // in the table after this method returns. They give values, not references into the body.
    const auto body_text = [](const RouteCall& c, const char* key) {
        return get_string(c.body, key);
    };
    const auto body_int = [](const RouteCall& c, const char* key) { return get_int(c.body, key); };

    table.handle(e::ME, _route([](const RouteCall&) -> Rule { return _day_renewed; }));
    table.handle(e::ACCOUNT_RESET, [this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return _reset(c.session->account_id, get_bool(c.body, "confirm"));
    });

    // Heroes and summons.
    table.handle(e::SUMMON, _route([=](const RouteCall& c) -> Rule {
                     const int64_t count = body_int(c, "count");
                     const std::string banner = body_text(c, "banner");
                     // 1 and MOST_PULLS pass, 0 and MOST_PULLS + 1 do not. The refusal is itself a
                     // rule, because the maker has to return one; it runs on the loaded state, so
                     // a missing state is reported before a wrong count.
                     if (count < 1 || count > MOST_PULLS) {
                         return [](PlayerState&, ActionContext&) {
                             return Act::refused(SUMMON_COUNT, 400);
                         };
                     }
                     return [=](PlayerState& s, ActionContext& ctx) {
                         return _of(R::summon(s, ctx, count, banner), "results", SUMMON_REFUSED);
                     };
                 }));
    table.handle(e::HERO_AWAKEN, _route([=](const RouteCall& c) -> Rule {
                     const std::string hero = body_text(c, "hero");
                     return [=](PlayerState& s, ActionContext& ctx) {
                         return _of(R::awaken(s, ctx, hero), "awakening", UNKNOWN_ITEM);
                     };
                 }));
    table.handle(e::LEVEL_UP, _route([=](const RouteCall& c) -> Rule {
                     const std::string hero = body_text(c, "hero");
                     const int64_t times = body_int(c, "times");
                     // The same bounds check as for the summons, here on the number of levels
                     // asked for at once.
                     if (times < 1 || times > MOST_LEVELS) {
                         return [](PlayerState&, ActionContext&) {
                             return Act::refused(LEVEL_TIMES, 400);
                         };
                     }
                     return [=](PlayerState& s, ActionContext& ctx) {
                         return _of(R::level_up(s, ctx, hero, times), "gained");
                     };
                 }));
    table.handle(e::LEVEL_UP_TEAM, _route([](const RouteCall&) -> Rule {
                     return [](PlayerState& s, ActionContext& ctx) {
                         return _of(R::level_up_team(s, ctx), "gained");
                     };
                 }));
    table.handle(e::CAMP, _route([=](const RouteCall& c) -> Rule {
                     const std::string camp = body_text(c, "camp");
                     return [=](PlayerState& s, ActionContext& ctx) {
                         return Act::of(R::set_camp(s, ctx, camp));
                     };
                 }));

    // Teams.
    table.handle(e::TEAM, _route([](const RouteCall& c) -> Rule {
                     // Passed on as it came, in whatever shape: set_team judges it, and
                     // TEAM_INVALID is the text when it refuses without one.
                     const Record ids = get_value(c.body, "ids");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::set_team(s, ids), TEAM_INVALID);
                     };
                 }));
    table.handle(e::TEAM_AUTO, _route([](const RouteCall&) -> Rule {
                     return [](PlayerState& s, ActionContext&) { return Act::of(R::auto_team(s)); };
                 }));
    table.handle(e::PRESET_SAVE, _route([=](const RouteCall& c) -> Rule {
                     const int64_t slot = body_int(c, "slot");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::save_team_preset(s, slot));
                     };
                 }));
    table.handle(e::PRESET_RENAME, _route([=](const RouteCall& c) -> Rule {
                     const int64_t slot = body_int(c, "slot");
                     const Record name = get_value(c.body, "name");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::rename_team_preset(s, slot, name));
                     };
                 }));
    table.handle(e::PRESET_LOAD, _route([=](const RouteCall& c) -> Rule {
                     const int64_t slot = body_int(c, "slot");
                     return [=](PlayerState& s, ActionContext&) {
                         return _of(R::load_team_preset(s, slot), "gear");
                     };
                 }));
    table.handle(e::DEFENSE, _route([](const RouteCall& c) -> Rule {
                     const Record ids = get_value(c.body, "ids");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::set_defense(s, ids), TEAM_INVALID);
                     };
                 }));

    // Gear and runes.
    table.handle(e::GEAR_EQUIP, _route([=](const RouteCall& c) -> Rule {
                     const std::string item = body_text(c, "item");
                     const std::string hero = body_text(c, "hero");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::equip_item(s, item, hero), UNKNOWN_ITEM);
                     };
                 }));
    table.handle(e::GEAR_UPGRADE, _route([=](const RouteCall& c) -> Rule {
                     const std::string item = body_text(c, "item");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::upgrade_item(s, item), UNKNOWN_ITEM);
                     };
                 }));
    // Makes the maker for either bag; the flag picks both the list that is measured and the rule
    // that runs, so the two cannot differ.
    const auto salvage = [](bool runes) {
        return [runes](const RouteCall& c) -> Rule {
            const Record uids = get_value(c.body, "uids");
            return [=](PlayerState& s, ActionContext&) {
                // The length can be checked only here, where the state is at hand. It comes before
                // the rule, so a list longer than the bag is never walked by it.
                if (!_fits_bag(uids, runes ? s.runes : s.items)) {
                    return Act::refused(LIST_TOO_LONG, 400);
                }
                return _of(runes ? R::salvage_runes(s, uids) : R::salvage_items(s, uids), "gold",
                           UNKNOWN_ITEM);
            };
        };
    };
    table.handle(e::GEAR_SALVAGE, _route(salvage(false)));
    table.handle(e::RUNES_SALVAGE, _route(salvage(true)));
    // One maker for items and runes: the flag is handed on to set_gear_locked, which serves both.
    const auto lock = [=](bool rune) {
        return [=](const RouteCall& c) -> Rule {
            const std::string uid = body_text(c, "uid");
            const bool locked = get_bool(c.body, "locked");
            return [=](PlayerState& s, ActionContext&) {
                return Act::of(R::set_gear_locked(s, uid, locked, rune), UNKNOWN_ITEM);
            };
        };
    };
    table.handle(e::GEAR_LOCK, _route(lock(false)));
    table.handle(e::RUNES_LOCK, _route(lock(true)));
    table.handle(e::GEAR_COMPARE, _route([=](const RouteCall& c) -> Rule {
                     const std::string item = body_text(c, "item");
                     const std::string hero = body_text(c, "hero");
                     return [=](PlayerState& s, ActionContext&) {
                         Record comparison = s.compare_item(item, hero);
                         // An empty comparison has to be caught here, as it would otherwise go out
                         // with status 200 under its key.
                         if (comparison.empty()) return Act::refused(UNKNOWN_ITEM);
                         return Act::kept(_answer("comparison", std::move(comparison)));
                     };
                 }));
    table.handle(e::RUNES_SOCKET, _route([=](const RouteCall& c) -> Rule {
                     const std::string rune = body_text(c, "rune");
                     const std::string item = body_text(c, "item");
                     const int64_t index = body_int(c, "index");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::socket_rune(s, rune, item, index), UNKNOWN_ITEM);
                     };
                 }));
    table.handle(e::RUNES_UNSOCKET, _route([=](const RouteCall& c) -> Rule {
                     const std::string rune = body_text(c, "rune");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::unsocket_rune(s, rune), UNKNOWN_ITEM);
                     };
                 }));

    // Battles.
    table.handle(e::BATTLE_STAGE, [=, this](RouteCall c) -> QCoro::Task<HttpReply> {
        // Lender 0 means a fight without support. Otherwise the unit is borrowed before the edit
        // starts, and the rule works on its own copy of the loan.
        const int64_t me = c.session->account_id;
        const int64_t stage = body_int(c, "stage");
        const int64_t lender = body_int(c, "support_user");
        if (lender == 0) co_return run(me, _stage_rule(stage));
        if (!_lend) co_return HttpReply::detail(409, NO_SUPPORT);
        const Lent lent = _lend(me, lender);
        if (lent.status != 200) co_return HttpReply::detail(lent.status, lent.detail);
        HttpReply reply = run(me, [=](PlayerState& s, ActionContext& ctx) {
            Action<Record> done = R::fight_stage_supported(s, ctx, stage, lent.unit, lent.name);
            if (done.value.empty()) return Act::refused(STAGE_CLOSED);
            Act act = Act::of(done, STAGE_CLOSED);
            act.answer = std::move(done.value);
            return act;
        });
        // Whatever kept the reply from being 200, a refusal by the rule or trouble with the store,
        // the loan is given back. The call names the borrower, not the lender.
        if (reply.status != 200 && _give_back) _give_back(me);
        co_return reply;
    });
    table.handle(e::REPEAT_START, _route([=](const RouteCall& c) -> Rule {
                     const int64_t stage = body_int(c, "stage");
                     const int64_t count = body_int(c, "count");
                     const bool automatic = get_bool(c.body, "automatic");
                     return [=](PlayerState& s, ActionContext& ctx) {
                         Action<Record> done = R::start_stage_repeat(s, ctx, stage, count);
                         Act act = Act::of(done);
                         if (act.status == 200) {
                             act.answer = std::move(done.value);
                             // An automatic series is resumed by the combat screen from the
                             // state alone.
                             if (automatic) {
                                 // Set in the state and in the answer alike so that they agree. It
                                 // must happen inside the rule, because _apply makes the stored
                                 // text as soon as the rule returns.
                                 s.battle_repeat["automatic"] = true;
                                 act.answer["repeat"]["automatic"] = true;
                             }
                         }
                         return act;
                     };
                 }));
    table.handle(e::REPEAT_NEXT, [=, this](RouteCall c) -> QCoro::Task<HttpReply> {
        // Does not go through _route, since the stored replies have to be read and saved around
        // the edit.
        co_return _next_step(c.session->account_id, body_text(c, "id"), body_int(c, "step"));
    });
    table.handle(e::REPEAT_STOP, _route([=](const RouteCall& c) -> Rule {
                     const std::string id = body_text(c, "id");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::stop_stage_repeat(s, id));
                     };
                 }));
    _add_progress_routes(table);
    _add_shop_routes(table);

    // Stories.
    table.handle(e::STORY_SEEN, _route([=](const RouteCall& c) -> Rule {
                     const std::string id = body_text(c, "id");
                     return [=](PlayerState& s, ActionContext&) {
                         if (!s.has_scene(id)) return Act::refused(UNKNOWN_SCENE);
                         Act act = Act::kept();
                         // A scene seen before is answered with ok but not added a second time,
                         // and nothing is written.
                         act.write = !s.story_was_seen(id);
                         if (act.write) s.story_seen.push_back(id);
                         return act;
                     };
                 }));
}

void PlayerRoutes::_add_progress_routes(EndpointTable& table) {
    namespace e = endpoints;
    using R = PlayerRules;
    // A route of a rule that reads nothing of the call, its value under one key.
    const auto plain = [this](auto rule, std::string_view key) {
        // The key is a view that the handler keeps, so it must point at text that lives as long as
        // the program, as the string literals passed below do.
        return _route([rule, key](const RouteCall&) -> Rule {
            return
                [rule, key](PlayerState& s, ActionContext& ctx) { return _of(rule(s, ctx), key); };
        });
    };

    // Tower and trials.
    table.handle(e::TOWER_FIGHT, _route([](const RouteCall& c) -> Rule {
                     const int64_t floor = get_int(c.body, "floor");
                     return [=](PlayerState& s, ActionContext& ctx) {
                         Action<Record> done = R::fight_tower(s, ctx, floor);
                         // An empty value must not become the answer. Act::of gives the refusal
                         // here, with the rule's own text if it has one, or else the plain ok.
                         if (done.value.empty()) return Act::of(done, TOWER_CLOSED);
                         Act act = Act::of(done, TOWER_CLOSED);
                         act.answer = std::move(done.value);
                         return act;
                     };
                 }));
    table.handle(e::TRIALS, _route(
                                [](const RouteCall&) -> Rule {
                                    return [](PlayerState& s, ActionContext& ctx) {
                                        // Answered without the state, yet the rule may still have
                                        // it written: that follows from its outcome, not from the
                                        // missing state in the reply.
                                        return _of(R::trials_status(s, ctx), "trials");
                                    };
                                },
                                false));
    table.handle(e::TRIALS_FIGHT, _route([](const RouteCall& c) -> Rule {
                     const int64_t tier = get_int(c.body, "tier");
                     return [=](PlayerState& s, ActionContext& ctx) {
                         Action<Record> done = R::fight_trial(s, ctx, tier);
                         Act act = Act::of(done, TRIAL_CLOSED);
                         // A refusal keeps its own text; an accepted fight with nothing to show is
                         // refused as closed.
                         if (act.status == 200 && done.value.empty())
                             return Act::refused(TRIAL_CLOSED);
                         if (act.status == 200) act.answer = std::move(done.value);
                         return act;
                     };
                 }));

    // Quests, idle chest and achievements.
    table.handle(e::AFK_CLAIM, plain(&R::claim_afk, "reward"));
    table.handle(e::AFK_QUICK, plain(&R::quick_afk, "reward"));
    table.handle(e::QUEST_CLAIM, _route([](const RouteCall& c) -> Rule {
                     const std::string id = get_string(c.body, "id");
                     return [=](PlayerState& s, ActionContext& ctx) {
                         return _of(R::claim_quest(s, ctx, id), "reward");
                     };
                 }));
    table.handle(e::QUEST_CLAIM_ALL, plain(&R::claim_all_quests, "reward"));
    table.handle(e::LOGIN_REWARD, plain(&R::claim_login, "reward"));
    // Answers like ME, with ok and the renewed state.
    table.handle(e::ACHIEVEMENTS, _route([](const RouteCall&) -> Rule { return _day_renewed; }));
    table.handle(e::ACHIEVEMENT_CLAIM, _route([](const RouteCall& c) -> Rule {
                     const std::string id = get_string(c.body, "id");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::claim_achievement(s, id));
                     };
                 }));
    table.handle(e::ACHIEVEMENT_CLAIM_ALL, _route([](const RouteCall&) -> Rule {
                     return [](PlayerState& s, ActionContext&) {
                         return _of(R::claim_all_achievements(s), "reward");
                     };
                 }));
    table.handle(e::NEWS, [this](RouteCall call) -> QCoro::Task<HttpReply> {
        // The packaged feed, with the events of the player's game day.
        std::string day = date_key(_clock.local_now().date);
        // The day set above is the fallback: if the state cannot be opened the rule does not run,
        // the result of the edit is ignored, and the feed is still sent with the clock's date.
        _apply(call.session->account_id, [&day](PlayerState& s, ActionContext& ctx) {
            day = s.today(ctx.clock);
            return Act::kept();
        });
        Record feed{{"news", EventConfig::local_news()}, {"events", EventConfig::upcoming(day)}};
        co_return HttpReply::json(std::move(feed));
    });
}

void PlayerRoutes::_add_shop_routes(EndpointTable& table) {
    namespace e = endpoints;
    using R = PlayerRules;
    table.handle(e::SHARDS_SHOP,
                 _route(
                     [](const RouteCall&) -> Rule {
                         return [](PlayerState& s, ActionContext& ctx) {
                             // Copied before the status call, which can change the counts in the
                             // state. Comparing the two afterwards is what decides whether this
                             // read is written.
                             const Record before = s.shard_shop;
                             Act act = Act::kept(_answer("shop", R::shard_shop_status(s, ctx)));
                             // A new week starts the counts again.
                             act.write = s.shard_shop != before;
                             return act;
                         };
                     },
                     false));
    table.handle(e::SHARDS_BUY, _route([](const RouteCall& c) -> Rule {
                     const std::string offer = get_string(c.body, "offer");
                     return [=](PlayerState& s, ActionContext& ctx) {
                         Action<Record> done = R::shard_buy(s, ctx, offer);
                         Act act = Act::of(done, UNKNOWN_OFFER);
                         // On a refusal the value is left out and the reply carries the refusal
                         // text.
                         if (act.status == 200) act.answer = std::move(done.value);
                         return act;
                     };
                 }));
    table.handle(e::SHOP_GEMS, _route([](const RouteCall& c) -> Rule {
                     const std::string pack = get_string(c.body, "pack");
                     return [=](PlayerState& s, ActionContext&) {
                         return _of(R::buy_gems(s, pack), "gems_added", UNKNOWN_OFFER);
                     };
                 }));
    table.handle(e::AVATAR, _route([](const RouteCall& c) -> Rule {
                     // Kept as raw JSON for set_avatar to judge, as with the team lists.
                     const Record avatar = get_value(c.body, "avatar");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::set_avatar(s, avatar), UNKNOWN_COSMETIC);
                     };
                 }));
    table.handle(e::COSMETICS_BUY, _route([](const RouteCall& c) -> Rule {
                     const std::string slot = get_string(c.body, "slot");
                     const std::string id = get_string(c.body, "id");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::buy_cosmetic(s, slot, id), UNKNOWN_COSMETIC);
                     };
                 }));
    table.handle(e::TITLE, _route([](const RouteCall& c) -> Rule {
                     const std::string id = get_string(c.body, "id");
                     return [=](PlayerState& s, ActionContext&) {
                         return Act::of(R::set_title(s, id), UNKNOWN_COSMETIC);
                     };
                 }));
    // The test tools, for administrators.
    table.handle(e::TEST, _route([](const RouteCall& c) -> Rule {
                     const std::string action = get_string(c.body, "action");
                     return [=](PlayerState& s, ActionContext& ctx) {
                         if (action == "next_day") return Act::of(R::test_next_day(s, ctx));
                         if (action == "gems") return Act::of(R::add_test_gems(s));
                         if (action == "resources") return Act::of(R::add_test_resources(s));
                         // The same rule as the account reset, without the confirmation asked for
                         // there.
                         if (action == "reset") return Act::of(R::reset(s, ctx));
                         // An unknown name gets a 400 and leaves the state as it was.
                         return Act::refused(UNKNOWN_TEST, 400);
                     };
                 }));
}

}  // namespace ardanel
