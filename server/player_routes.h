#pragma once
// PlayerRoutes: the game server's player-state routes. Each one loads the stored state, repairs
// it the way the offline save is repaired, runs the game's rule with a fresh generator, writes
// the result only if nobody wrote in between, and answers the whole new state with the route's
// own keys. The stored state is the offline save's record plus the defence team.

#include <QCoro/QCoroTask>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "accounts.h"
#include "core/clock.h"
#include "core/record.h"
#include "core/rng.h"
#include "endpoint_table.h"
#include "game/catalogue.h"
#include "game/player_rules.h"
#include "game/player_state.h"
#include "store.h"

namespace ardanel {

class PlayerRoutes {
  public:
    // Refusals of ours, where the game refuses without a word.
    static constexpr const char* UNREADABLE =
        "L'état de ce joueur est illisible : il est conservé tel quel. Contacte le support.";
    static constexpr const char* NO_STATE = "Aucun état de jeu pour ce compte.";
    static constexpr const char* BUSY = "Trop d'actions en même temps sur ce compte. Réessaie.";
    static constexpr const char* REFUSED = "Action impossible dans l'état actuel du jeu.";
    static constexpr const char* SUMMON_REFUSED =
        "Pas assez de gemmes ni de tickets pour cette invocation.";
    static constexpr const char* SUMMON_COUNT = "Le nombre d'invocations va de 1 à 10.";
    static constexpr const char* LEVEL_TIMES = "Le nombre de niveaux va de 1 à 90.";
    static constexpr const char* STAGE_CLOSED = "Cette étape n'est pas encore ouverte.";
    static constexpr const char* NO_SUPPORT =
        "Les renforts d'amis ne sont pas encore ouverts sur ce serveur.";
    static constexpr const char* TEAM_INVALID =
        "Une équipe compte de 1 à 4 héros possédés, chacun une fois.";
    static constexpr const char* LIST_TOO_LONG = "La liste est plus longue que le sac.";
    static constexpr const char* UNKNOWN_ITEM = "Équipement ou héros inconnu.";
    static constexpr const char* UNKNOWN_SCENE = "Scène d'histoire inconnue.";
    static constexpr const char* RESET_CONFIRM = "Confirme la remise à zéro du compte.";
    static constexpr const char* TOWER_CLOSED = "Cet étage de la tour n'est pas encore ouvert.";
    static constexpr const char* TRIAL_CLOSED = "Cette épreuve n'est pas ouverte.";
    static constexpr const char* UNKNOWN_OFFER = "Offre inconnue ou épuisée.";
    static constexpr const char* UNKNOWN_COSMETIC = "Apparence ou titre indisponible.";
    static constexpr const char* UNKNOWN_TEST = "Outil de test inconnu.";

    static constexpr int64_t MOST_PULLS = 10;
    static constexpr int64_t MOST_LEVELS = 90;

    using RngSource = std::function<std::unique_ptr<Rng>()>;

    PlayerRoutes(Store& store, Accounts& accounts, const Clock& clock, RngSource rng,
                 std::shared_ptr<const Catalogue> catalogue);

    void add_routes(EndpointTable& table);

    // A friend's hero lent for one stage fight: reserved from the player's supports of the
    // day, or refused with a status and its reason; handed back when the fight does not run.
    struct Lent {
        int status = 200;
        std::string detail;
        Record unit;
        std::string name;  // the friend's pseudo
    };
    using SupportLender = std::function<Lent(int64_t account_id, int64_t friend_id)>;
    using SupportReturn = std::function<void(int64_t account_id)>;
    void set_supports(SupportLender lend, SupportReturn give_back) {
        _lend = std::move(lend);
        _give_back = std::move(give_back);
    }

    // The game's keys of a player's state, the day's quest periods renewed on the way; none
    // when the state cannot be read.
    std::optional<Record> view(int64_t account_id);
    // What fn reads of a player's state, nothing written; none when it cannot be read.
    std::optional<Record> read(int64_t account_id,
                               const std::function<Record(const PlayerState&)>& fn);
    // A new account's first stored state: the offline new game's.
    std::string new_player();

    // What one rule did to a loaded state.
    struct Act {
        int status = 200;  // a refusal's status otherwise
        std::string detail;
        bool write = false;
        Record answer = Record::object();  // the route's own keys

        static Act refused(std::string text, int status = 409);
        // A change to write, answering these keys.
        static Act wrote(Record answer = Record::object());
        // Nothing to write, answering these keys.
        static Act kept(Record answer = Record::object());
        // The refusal of an offline rule (its text, else the silent one), or a write.
        static Act of(const ActionOutcome& outcome, const char* silent = REFUSED);
    };
    using Rule = std::function<Act(PlayerState&, ActionContext&)>;

    // The whole road of a state route for one account: the answer, "state" included unless
    // the row answers without it.
    HttpReply run(int64_t account_id, const Rule& rule, bool with_state = true);

    // The stored record of a state, and a state from a stored record (repaired).
    static Record stored_record(const PlayerState& s);
    void load(PlayerState& s, const Record& stored) const;
    // The game's keys of the state as every answer carries them.
    Record game_view(const PlayerState& s) const;
    // A state whose summon machine draws from the action's generator.
    std::unique_ptr<PlayerState> fresh_state(Rng& rng) const;

    // What a rule did through the store.
    struct Applied {
        EditOutcome outcome = EditOutcome::failed;
        std::optional<Act> act;
        Record game;
    };
    // The two halves of run, for a route that adds keys of its own between them.
    Applied apply(int64_t account_id, const Rule& rule) { return _apply(account_id, rule); }
    HttpReply answer(int64_t account_id, Applied applied, bool with_state = true) {
        return _answer_of(account_id, std::move(applied), with_state);
    }
    // Told of every state written, with the state as written (the players' public cards).
    using Written = std::function<void(int64_t account_id, const PlayerState& s)>;
    void set_written(Written written) { _written = std::move(written); }

  private:
    class SwitchedDraws;
    // A state kept between actions, with the draws of its summon machine.
    struct Loaded {
        std::unique_ptr<PlayerState> state;
        SwitchedDraws* draws = nullptr;  // owned by the state's summon machine
    };
    std::optional<Loaded> _parsed(const std::string& text) const;
    Applied _apply(int64_t account_id, const Rule& rule);
    // The game's keys from the state and its stored record.
    Record _view_of(const PlayerState& s, Record stored) const;
    // The answer of an applied rule: its refusal, or its keys and the state.
    HttpReply _answer_of(int64_t account_id, Applied applied, bool with_state = true);
    void _add_progress_routes(EndpointTable& table);
    void _add_shop_routes(EndpointTable& table);
    // A route whose rule reads the call.
    RouteHandler _route(std::function<Rule(const RouteCall&)> make, bool with_state = true);
    HttpReply _next_step(int64_t account_id, const std::string& run_id, int64_t step);
    HttpReply _reset(int64_t account_id, bool confirm);
    static Rule _stage_rule(int64_t stage);
    HttpReply _with_state(int64_t account_id, Record answer, Record game);

    Store& _store;
    Accounts& _accounts;
    const Clock& _clock;
    RngSource _rng;
    std::shared_ptr<const Catalogue> _catalogue;
    Store::StateCache<Loaded> _cache;
    SupportLender _lend;
    SupportReturn _give_back;
    Written _written;
};

}  // namespace ardanel
