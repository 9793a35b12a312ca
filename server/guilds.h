#pragma once
// Guilds: membership and roles, the hall's weekly objectives, the guild war, the raid and the
// rankings; with them the arena and its statistics, which read the same public cards of the
// players (power, progress, look, defence), kept up to date at every state written.

#include <QCoro/QCoroTask>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/record.h"
#include "core/rng.h"
#include "endpoint_table.h"
#include "player_routes.h"
#include "store.h"

namespace ardanel {

// The guild the account belongs to, none when it has none (or the store cannot be reached).
std::optional<qint64> guild_of(Store& store, qint64 account_id);
// The state's guild summary: {"id", "tag", "name", "role", "emblem"}, null without a guild.
Record guild_summary(Store& store, qint64 account_id);

// The daily limits of the attacks (arena, war, raid): takes one of the account's uses of a kind
// for the day when fewer than limit are taken. The check and the count are one conditional
// update, so two attacks at once, even from two processes, cannot pass the limit. seed is the
// number of uses already counted for that day, for a counter created now. False when the limit
// is reached or the store failed.
bool take_daily_use(Store& store, qint64 account_id, const std::string& kind,
                    const std::string& day, int64_t limit, int64_t seed);
// Gives back a use taken for an attack that did not happen.
void give_back_daily_use(Store& store, qint64 account_id, const std::string& kind,
                         const std::string& day);

class SocialRoutes {
  public:
    // Guild names and texts.
    static constexpr int64_t GUILD_NAME_MIN = 3;
    static constexpr int64_t GUILD_NAME_MAX = 24;
    static constexpr int64_t GUILD_TAG_MIN = 2;
    static constexpr int64_t GUILD_TAG_MAX = 4;
    static constexpr int64_t DESCRIPTION_MAX = 200;
    static constexpr int64_t MAX_MEMBERS = 20;
    static constexpr int64_t LISTED_GUILDS = 50;
    static constexpr int64_t BOARD_ROWS = 50;

    // The arena: a season is a week (Monday to Monday, the server's calendar); everybody starts
    // it at START_RATING.
    static constexpr int64_t START_RATING = 1000;
    static constexpr int64_t ELO_K = 32;
    static constexpr int64_t ARENA_ATTACKS = 5;
    static constexpr int64_t OPPONENTS = 3;
    static constexpr int64_t OPPONENT_POOL = 10;  // the nearest ratings drawn from
    static constexpr int64_t WIN_GEMS = 10;
    static constexpr int64_t WIN_GOLD = 2000;
    static constexpr int64_t LADDER_ROWS = 20;
    static constexpr int64_t LOG_ROWS = 10;
    static constexpr int64_t META_DAYS = 7;

    // The guild war.
    static constexpr int64_t GVG_ATTACKS = 3;
    static constexpr int64_t GVG_POINTS_WIN = 3;
    static constexpr int64_t GVG_POINTS_LOSS = 1;
    static constexpr int64_t GVG_REWARD_WIN = 100;
    static constexpr int64_t GVG_REWARD_LOSS = 40;
    static constexpr int64_t GVG_MIN_MEMBERS = 1;

    // The raid boss: its pool of hit points is HP_FIGHTS times the boss unit's own.
    static constexpr int64_t RAID_HP_FIGHTS = 8;

    // Refusals (409 for an id that names nothing: 404 is an unknown route).
    static constexpr const char* NAME_LENGTH = "Le nom de guilde fait de 3 à 24 caractères.";
    static constexpr const char* NAME_CHARACTERS =
        "Le nom de guilde contient un caractère interdit.";
    static constexpr const char* TAG_RULE = "Le tag fait de 2 à 4 lettres ou chiffres.";
    static constexpr const char* NAME_TAKEN = "Ce nom de guilde est déjà pris.";
    static constexpr const char* TAG_TAKEN = "Ce tag est déjà pris.";
    static constexpr const char* EMBLEM_UNKNOWN = "Insigne inconnu.";
    static constexpr const char* DESCRIPTION_RULE =
        "La description fait au plus 200 caractères, sans caractère de contrôle.";
    static constexpr const char* ALREADY_IN_GUILD = "Tu fais déjà partie d'une guilde.";
    static constexpr const char* NO_GUILD = "Tu ne fais partie d'aucune guilde.";
    static constexpr const char* UNKNOWN_GUILD = "Guilde introuvable.";
    static constexpr const char* GUILD_FULL = "Cette guilde est complète.";
    static constexpr const char* NOT_ALLOWED = "Ton rôle dans la guilde ne le permet pas.";
    static constexpr const char* NOT_MEMBER = "Ce joueur n'est pas dans ta guilde.";
    static constexpr const char* UNKNOWN_ROLE = "Rôle inconnu.";
    static constexpr const char* NOT_YOURSELF = "Impossible sur toi-même.";
    static constexpr const char* UNKNOWN_OBJECTIVE = "Objectif inconnu.";
    static constexpr const char* OBJECTIVE_CLOSED =
        "Cet objectif n'est pas encore atteint, déjà reçu, ou tu n'y as pas participé.";
    static constexpr const char* MAIL_FAILED = "Le courrier n'a pas pu partir. Réessaie.";
    static constexpr const char* NO_ATTACKS = "Plus d'attaque aujourd'hui : reviens demain !";
    static constexpr const char* NO_MATCH = "Pas encore d'adversaire cette semaine.";
    static constexpr const char* UNKNOWN_DEFENDER =
        "Cette défense n'est pas dans la guilde adverse.";
    static constexpr const char* UNKNOWN_OPPONENT =
        "Cet adversaire n'est plus proposé : actualise la liste.";
    static constexpr const char* NO_TEAM = "Forme une équipe avant de combattre.";
    static constexpr const char* UNKNOWN_BOARD = "Classement inconnu.";

    using RngSource = std::function<std::unique_ptr<Rng>()>;

    SocialRoutes(Store& store, PlayerRoutes& players, const Clock& clock, RngSource rng);

    void add_routes(EndpointTable& table);

    // The public card of a player from its state: power of the four best heroes, progress,
    // look, the defence that others fight (the defence, else the team) and its heroes.
    void write_card(int64_t account_id, const PlayerState& s);

    // The checks of a guild's texts: the cleaned text, or none with the refusal in problem.
    static std::optional<std::string> clean_name(const std::string& typed, std::string* problem);
    static std::optional<std::string> clean_tag(const std::string& typed, std::string* problem);
    static std::optional<std::string> clean_description(const std::string& typed,
                                                        std::string* problem);
    // Every key of a crest names an entry of the packaged crest catalogue.
    static bool emblem_known(const Record& emblem);
    // The unique form of a name or tag.
    static std::string fold(const std::string& text);

    // The arena's leagues, lowest first: name, lowest rating, the title reaching it gives.
    struct League {
        const char* name;
        int64_t min;
        const char* title;
    };
    static constexpr League LEAGUES[] = {{"Bronze", 0, ""},
                                         {"Argent", 1100, "gladiateur"},
                                         {"Or", 1250, "champion"},
                                         {"Diamant", 1400, "legende"}};
    static int64_t league_of(int64_t rating);
    // The rating change of the attacker for a result (the defender moves by the opposite).
    static int64_t elo_delta(int64_t attacker, int64_t defender, bool win);

    // The week key (its Monday) and the day key of a moment, on the server's calendar.
    std::string week() const;
    std::string day() const;

  private:
    struct Member {
        int64_t account_id = 0;
        std::string role;
        int64_t n = 0;
    };
    struct GuildRow {
        int64_t id = 0;
        std::string name, tag, description;
        Record emblem = Record::object();
        int64_t members = 0, gvg_points = 0, gvg_wins = 0;
    };

    // A success answered with the whole state after it (the guild summary changed).
    HttpReply _stated(int64_t me, HttpReply reply);

    // Guilds (guilds.cpp).
    void _add_guild_routes(EndpointTable& table);
    HttpReply _guild(int64_t me);
    HttpReply _guilds();
    HttpReply _create(int64_t me, const Record& body);
    HttpReply _join(int64_t me, int64_t guild_id);
    HttpReply _leave(int64_t me);
    HttpReply _set_role(int64_t me, int64_t target, const std::string& role);
    HttpReply _kick(int64_t me, int64_t target);
    enum class MemberChange { done, not_member, not_allowed, failed };
    HttpReply _member_change_reply(int64_t me, MemberChange outcome);
    HttpReply _edit(int64_t me, const char* column, const std::string& value);
    std::optional<GuildRow> _guild_row(int64_t guild_id);
    std::optional<Member> _membership(int64_t account_id, int64_t* guild_id = nullptr);
    std::vector<Member> _members(int64_t guild_id);
    // The guild record of one guild id, member list included.
    Record _guild_record(const GuildRow& g, int64_t me, const std::string& my_role);
    // Runs body in a transaction that holds the guild's row first; false when the guild is gone
    // or the database failed.
    bool _locked(int64_t guild_id, const std::function<bool(QSqlDatabase&)>& body);

    // Objectives (guilds.cpp).
    Record _objectives(int64_t me);
    HttpReply _claim_objective(int64_t me, const std::string& id);
    // The objective's gems, by mail.
    bool _pay_objective(int64_t me, const Record& objective);

    // Cards and players' public rows.
    void _ensure_card(int64_t account_id);
    void _seen(int64_t account_id);
    struct Card {
        int64_t account_id = 0;
        std::string username, title, camp, guild_tag;
        Record avatar = Record::object();
        Record defense = Record::array();
        Record heroes = Record::array();
        int64_t power = 0, stages_cleared = 0, defense_power = 0, last_seen = 0;
    };
    std::optional<Card> _card(int64_t account_id);
    static Record _hero_list(const Record& units);

    // Arena (arena.cpp).
    void _add_arena_routes(EndpointTable& table);
    struct ArenaRow {
        int64_t rating = START_RATING, wins = 0, losses = 0;
        Record opponents = Record::array();
    };
    ArenaRow _arena_row(int64_t account_id);
    Record _pvp_status(int64_t me);
    Record _draw_opponents(int64_t me, int64_t rating, Rng& rng);
    HttpReply _pvp_attack(int64_t me, const std::string& key);
    Record _meta();
    int64_t _arena_attacks_today(int64_t me);

    // Guild war (guild_war.cpp).
    void _add_war_routes(EndpointTable& table);
    std::optional<int64_t> _opponent_guild(int64_t guild_id, int64_t members);
    Record _gvg(int64_t me);
    HttpReply _gvg_attack(int64_t me, int64_t defender);

    // Raid (raid.cpp).
    void _add_raid_routes(EndpointTable& table);
    struct Boss {
        int64_t level = 1, hp_max = 0, hp_left = 0, kills = 0;
    };
    Boss _boss(int64_t guild_id);
    static Record _boss_unit(int64_t level);
    Record _raid(int64_t me);
    HttpReply _raid_attack(int64_t me);

    // Rankings (leaderboards.cpp).
    void _add_board_routes(EndpointTable& table);
    Record _board(int64_t me, const std::string& kind);

    // The rewards of the week before, paid by mail once (by whichever process comes first):
    // the raid's shares, the war's gems and the win it counts, the arena's season bands. Each
    // kind's week is paid whole or not at all: true when it is paid (now or before).
    void _settle();
    bool _settle_raid(const std::string& wk);
    bool _settle_war(const std::string& wk);
    bool _settle_arena(const std::string& wk);
    // The arena's season reward bands: last rank of the band, gems.
    static Record _bands();

    // A fight of the player's team against units, without the power guarantee unless asked.
    static BattleResult _fight(ActionContext& ctx, const Record& team, const Record& enemies,
                               bool guarantee, int rounds = 0);
    int64_t _now() const { return _clock.unix_seconds(); }

    Store& _store;
    PlayerRoutes& _players;
    const Clock& _clock;
    RngSource _rng;
    std::string _settled;  // the week whose previous weeks are all paid
};

}  // namespace ardanel
