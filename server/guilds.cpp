/*
 * Serves the guild side of the social routes: founding, listing, joining, leaving, roles,
 * exclusion, description, emblem and weekly objectives, all kept in SQL tables reached through the
 * shared store. A request enters through a handler of _add_guild_routes, is checked, changes the
 * tables, and mostly ends in _guild, which reads the guild afresh for the answer. Joining,
 * leaving, role changes and exclusions run inside _locked, which makes changes of one guild take
 * turns and lets the role and member checks be repeated on settled rows. Replies to changes then
 * pass through _stated and the player routes. The name and tag cleaners, the day and week keys and
 * the daily use counters are helpers that keep no state of their own.
 */
#include "guilds.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <algorithm>

#include "core/dates.h"
#include "core/text.h"
#include "mail.h"
#include "net/endpoints.h"
#include "rules/data_cache.h"
#include "social_sql.h"

namespace ardanel {

using namespace social;

namespace {

// The role words as stored in guild_members.role. Several SQL statements below spell them out as
// literals ('chef', 'officier', 'membre'), so a changed word must be changed there too, and in the
// rows already stored.
constexpr const char* CHEF = "chef";
constexpr const char* OFFICER = "officier";
constexpr const char* MEMBER = "membre";

// The weekly objectives: what members do this week, counted from the contests' own rows.
struct Objective {
    // Selects the counting query in _objectives and is written to guild_claims.objective. Renaming
    // an id in the middle of a week would make that week's claims look unclaimed.
    const char* id;
    const char* name;
    const char* description;
    // Count the whole guild must reach together; the claiming player needs only one contribution
    // of their own.
    int64_t target;
    // Paid to each member who claims, not shared out among the guild.
    int64_t gems;
};
// A new entry needs its own branch in _objectives: any id other than "raid" and "gvg" is counted
// there as arena wins.
constexpr Objective OBJECTIVES[] = {
    {"raid", "Assaut du boss", "Attaquez le boss de raid ensemble.", 15, 60},
    {"gvg", "Front de guerre", "Attaquez les défenses de la guilde adverse.", 12, 50},
    {"arena", "Gloire de l'arène", "Gagnez des combats d'arène.", 10, 40},
};

// True for the ASCII control characters, for 0x7f to 0x9f, and for the Unicode line and paragraph
// separators. Newline (0x0a) is among them, so a text that may have several lines must let it
// through itself, as clean_description does.
bool _control(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::optional<qint64> guild_of(Store& store, qint64 account_id) {
    return one(store, "SELECT guild_id FROM guild_members WHERE account_id = ?", {i(account_id)});
}

// The short form of a player's guild, with their own role in it. An empty record stands both for a
// player without a guild and for a query that failed. The numbers passed to the readers below
// follow the order of the selected columns.
Record guild_summary(Store& store, qint64 account_id) {
    const auto found = rows(store,
                            "SELECT g.id, g.tag, g.name, m.role, g.emblem FROM guild_members m "
                            "JOIN guilds g ON g.id = m.guild_id WHERE m.account_id = ?",
                            {i(account_id)});
    if (!found || found->empty()) return Record();
    const Row& row = found->front();
    return Record{{"id", num(row, 0)},
                  {"tag", text(row, 1)},
                  {"name", text(row, 2)},
                  {"role", text(row, 3)},
                  {"emblem", record(row, 4)}};
}

SocialRoutes::SocialRoutes(Store& store, PlayerRoutes& players, const Clock& clock, RngSource rng)
    : _store(store), _players(players), _clock(clock), _rng(std::move(rng)) {
    // The callback holds a bare pointer to this object, so the object must keep its address and
    // outlive the last call the player routes make to it.
    _players.set_written([this](int64_t id, const PlayerState& s) { write_card(id, s); });
}

// Key of the running week: the date key of its Monday, in the clock's local time. A Wednesday and
// the Sunday after it give the same key, and the next Monday starts a new one. The same key fills
// the week columns and arena_fights.season, which is what lets _objectives count all contests over
// one period.
std::string SocialRoutes::week() const {
    return date_key(monday_of(days_from_civil(_clock.local_now().date)));
}

// Uses up one of the day's allowances and tells whether there was one left. The seed is the count
// a new row starts from and is ignored once the row exists. With seed 1 and limit 3, the first
// call moves the count from 1 to 2, the second to 3, and the third is refused because 3 < 3 is
// false. False also comes back when the database fails, so a caller can't read it as "limit
// reached" alone.
bool take_daily_use(Store& store, qint64 account_id, const std::string& kind,
                    const std::string& day, int64_t limit, int64_t seed) {
    // Creating the row is separate from counting, so the update below finds a row even on the
    // first use of the day. When two first uses meet, the conflict clause keeps one row and both
    // go on to the update.
    if (!run(store,
             "INSERT INTO daily_uses (account_id, kind, day, used) VALUES (?, ?, ?, ?) ON "
             "CONFLICT (account_id, kind, day) DO NOTHING",
             {i(account_id), t(kind), t(day), i(seed)})) {
        return false;
    }
    // The row's write lock is taken before its count is read again: one of two updates at
    // once waits for the other and then sees its count.
    const auto done = store.query(
        "UPDATE daily_uses SET used = used + 1 WHERE account_id = ? AND kind = ? AND day = ? AND "
        "used < ?",
        {i(account_id), t(kind), t(day), i(limit)});
    // No row is affected when the count has reached the limit; the test and the increment are one
    // statement, so nothing can slip in between them.
    return done && done->affected == 1;
}

// Undoes one take_daily_use. The day must be the one passed when the use was taken: a day computed
// again after midnight would name another row. The count doesn't go below zero, and a missing row
// is left missing.
void give_back_daily_use(Store& store, qint64 account_id, const std::string& kind,
                         const std::string& day) {
    run(store,
        "UPDATE daily_uses SET used = used - 1 WHERE account_id = ? AND kind = ? AND day = ? AND "
        "used > 0",
        {i(account_id), t(kind), t(day)});
}

// Local date key, for what is counted by the day rather than by the week.
std::string SocialRoutes::day() const {
    return date_key(_clock.local_now().date);
}

// Form under which names and tags are compared for uniqueness, stored in name_key and tag_key.
// "Élan" and "ÉLAN" fold to the same key, while "Elan" keeps a different one because accents are
// not removed. Changing the steps here would make new keys disagree with those already stored.
std::string SocialRoutes::fold(const std::string& text) {
    return QString::fromStdString(text)
        .normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .toStdString();
}

// Returns the name as it will be shown, trimmed and composed but with its case kept, or nothing
// with the reason in *problem. The pointer is written without a test, so it must not be null; on
// success it is left untouched.
std::optional<std::string> SocialRoutes::clean_name(const std::string& typed,
                                                    std::string* problem) {
    const QString clean =
        QString::fromStdString(typed).trimmed().normalized(QString::NormalizationForm_C);
    // Lengths are counted in code points, not in bytes or UTF-16 units. Because composition comes
    // first, an e followed by a combining acute accent counts as one character, as a typed é does.
    const std::u32string points = clean.toStdU32String();
    if (static_cast<int64_t>(points.size()) < GUILD_NAME_MIN ||
        static_cast<int64_t>(points.size()) > GUILD_NAME_MAX) {
        *problem = NAME_LENGTH;
        return std::nullopt;
    }
    // Markup and control characters have no place in a name shown everywhere.
    for (const char32_t c : points) {
        if (_control(c) || c == '<' || c == '>' || c == '&' || c == '"' || c == '\\') {
            *problem = NAME_CHARACTERS;
            return std::nullopt;
        }
    }
    return clean.toStdString();
}

// Same preparation as clean_name, but only letters and digits pass, so a space or a hyphen inside
// the tag is refused. One message covers both a wrong length and a wrong character.
std::optional<std::string> SocialRoutes::clean_tag(const std::string& typed, std::string* problem) {
    const QString clean =
        QString::fromStdString(typed).trimmed().normalized(QString::NormalizationForm_C);
    const std::u32string points = clean.toStdU32String();
    bool ok = static_cast<int64_t>(points.size()) >= GUILD_TAG_MIN &&
              static_cast<int64_t>(points.size()) <= GUILD_TAG_MAX;
    for (const char32_t c : points) {
        ok = ok && QChar::isLetterOrNumber(c);
    }
    if (!ok) {
        *problem = TAG_RULE;
        return std::nullopt;
    }
    return clean.toStdString();
}

// There is no lower bound, so an empty text passes and clears the description. Line breaks are
// kept, but other control characters, a tab for instance, are refused. Unlike names, the text is
// not normalized, since it is not compared with others.
std::optional<std::string> SocialRoutes::clean_description(const std::string& typed,
                                                           std::string* problem) {
    const QString clean = QString::fromStdString(typed).trimmed();
    const std::u32string points = clean.toStdU32String();
    bool ok = static_cast<int64_t>(points.size()) <= DESCRIPTION_MAX;
    for (const char32_t c : points) ok = ok && (c == '\n' || !_control(c));
    if (!ok) {
        *problem = DESCRIPTION_RULE;
        return std::nullopt;
    }
    return clean.toStdString();
}

// Accepts an emblem only if its four parts each name an entry of the matching catalogue list.
bool SocialRoutes::emblem_known(const Record& emblem) {
    // Static, so the cache object is built once and shared by all calls.
    static DataCache file("guild_emblems");
    const Record& catalogue = file.get();
    // Exactly four fields here, together with the four keys required below, leaves no room for an
    // extra one. That matters because the record is stored as it was sent.
    if (!emblem.is_object() || emblem.size() != 4) return false;
    for (const auto& [key, list] : {std::pair{"shape", "shapes"}, std::pair{"symbol", "symbols"},
                                    std::pair{"color", "colors"}, std::pair{"metal", "metals"}}) {
        const Record& value = get_value(emblem, key);
        if (!value.is_string()) return false;
        bool found = false;
        for (const Record& entry : get_array(catalogue, list)) {
            found = found || get_string(entry, "id") == value.get<std::string>();
        }
        if (!found) return false;
    }
    return true;
}

// Runs body in a transaction that holds the guild's row, and commits only if body returns true.
// False may mean a missing guild, a refusal by body or a database failure, so callers that must
// tell them apart set a captured variable inside body. The body must do its work through the
// connection it is given and must not begin or end a transaction itself.
bool SocialRoutes::_locked(int64_t guild_id, const std::function<bool(QSqlDatabase&)>& body) {
    return _store.run([&](QSqlDatabase& db) {
        if (!db.transaction()) return false;
        QSqlQuery q(db);
        // Taking the guild's row first makes every change of one guild wait for the other.
        bool done =
            Store::exec(q, "UPDATE guilds SET turn = turn + 1 WHERE id = ?", {i(guild_id)}) &&
            q.numRowsAffected() == 1;
        // A guild that no longer exists has no row to update, so body is not entered for it.
        done = done && body(db);
        if (done && db.commit()) return true;
        // Also undoes the turn increment, so a refused change leaves the guild's row as it was.
        db.rollback();
        return false;
    });
}

// Nothing is returned for an unknown guild and for a failed read alike; callers that care ask
// _store.failed() afterwards. The selected columns follow the field order of GuildRow, so both
// must be changed together.
std::optional<SocialRoutes::GuildRow> SocialRoutes::_guild_row(int64_t guild_id) {
    const auto found = rows(_store,
                            "SELECT id, name, tag, description, emblem, members, gvg_points, "
                            "gvg_wins FROM guilds WHERE id = ?",
                            {i(guild_id)});
    if (!found || found->empty()) return std::nullopt;
    const Row& r = found->front();
    return GuildRow{num(r, 0),    text(r, 1), text(r, 2), text(r, 3),
                    record(r, 4), num(r, 5),  num(r, 6),  num(r, 7)};
}

// Finds the player's one membership. *guild_id is written only when there is one, and the pointer
// may be null for a caller who merely asks whether the player has a guild. As with _guild_row, an
// empty result can also be a failed read.
std::optional<SocialRoutes::Member> SocialRoutes::_membership(int64_t account_id,
                                                              int64_t* guild_id) {
    const auto found =
        rows(_store, "SELECT guild_id, role, n FROM guild_members WHERE account_id = ?",
             {i(account_id)});
    if (!found || found->empty()) return std::nullopt;
    const Row& row = found->front();
    if (guild_id) *guild_id = num(row, 0);
    return Member{account_id, text(row, 1), num(row, 2)};
}

// Members by ascending n, the order _leave uses for seniority. A failed read gives an empty list,
// the same as a guild without members.
std::vector<SocialRoutes::Member> SocialRoutes::_members(int64_t guild_id) {
    std::vector<Member> out;
    const auto found =
        rows(_store, "SELECT account_id, role, n FROM guild_members WHERE guild_id = ? ORDER BY n",
             {i(guild_id)});
    if (!found) return out;
    for (const Row& row : *found) out.push_back(Member{num(row, 0), text(row, 1), num(row, 2)});
    return out;
}

// Builds the full guild answer, roster included. The member count and the power come from the rows
// just read, not from the stored members column, so they agree with the list sent beside them. The
// LEFT JOIN keeps a member who has no card yet, with a power of 0 and empty details.
Record SocialRoutes::_guild_record(const GuildRow& g, int64_t me, const std::string& my_role) {
    (void)me;
    Record list = Record::array();
    int64_t power = 0;
    // The chef first, then the officers, then the members, each in the order of joining.
    const auto found = rows(_store,
                            "SELECT m.account_id, a.username, m.role, COALESCE(c.power, 0), "
                            "COALESCE(c.avatar, '{}'), COALESCE(c.title, ''), "
                            "COALESCE(c.last_seen, 0) FROM guild_members m JOIN accounts a ON "
                            "a.id = m.account_id LEFT JOIN player_cards c ON c.account_id = "
                            "m.account_id WHERE m.guild_id = ? ORDER BY CASE m.role WHEN 'chef' "
                            "THEN 0 WHEN 'officier' THEN 1 ELSE 2 END, m.n",
                            {i(g.id)});
    for (const Row& row : found ? *found : std::vector<Row>{}) {
        power += num(row, 3);
        list.push_back(Record{{"user_id", num(row, 0)},
                              {"username", text(row, 1)},
                              {"role", text(row, 2)},
                              {"power", num(row, 3)},
                              {"avatar", record(row, 4)},
                              {"title", text(row, 5)},
                              {"last_seen", num(row, 6)}});
    }
    // The entries of a braced list are evaluated in order, so list.size() is read before the last
    // entry moves the list away. Keep "member_list" after "members".
    Record r{{"id", g.id},
             {"name", g.name},
             {"tag", g.tag},
             {"description", g.description},
             {"members", static_cast<int64_t>(list.size())},
             {"max_members", MAX_MEMBERS},
             {"power", power},
             {"gvg_points", g.gvg_points},
             {"gvg_wins", g.gvg_wins},
             {"my_role", my_role},
             {"member_list", std::move(list)}};
    // The field is left out rather than sent empty.
    if (!g.emblem.empty()) r["emblem"] = g.emblem;
    return r;
}

void SocialRoutes::add_routes(EndpointTable& table) {
    _add_guild_routes(table);
    _add_arena_routes(table);
    _add_war_routes(table);
    _add_raid_routes(table);
    _add_board_routes(table);
}

// Binds each guild endpoint to its method. Changes go through _stated; plain reads (the guild, the
// list, the objectives) answer directly. The handlers are kept by the table with a bare this, so
// this object must outlive the table's use of them.
void SocialRoutes::_add_guild_routes(EndpointTable& table) {
    namespace e = endpoints;
    // Reads the session without a test, so these routes rely on a call that carries one. The
    // handlers capture this helper by copy because they run after this function has returned.
    const auto me = [](const RouteCall& c) { return c.session->account_id; };
    table.handle(e::GUILD,
                 [=, this](RouteCall c) -> QCoro::Task<HttpReply> { co_return _guild(me(c)); });
    table.handle(e::GUILDS, [this](RouteCall) -> QCoro::Task<HttpReply> { co_return _guilds(); });
    table.handle(e::GUILD_CREATE, [=, this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return _stated(me(c), _create(me(c), c.body));
    });
    table.handle(e::GUILD_JOIN, [=, this](RouteCall c) -> QCoro::Task<HttpReply> {
        // The guild to join comes from the path, the other inputs of these routes from the body.
        co_return _stated(me(c), _join(me(c), c.int_param("p0")));
    });
    table.handle(e::GUILD_LEAVE, [=, this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return _stated(me(c), _leave(me(c)));
    });
    table.handle(e::GUILD_ROLE, [=, this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return _stated(me(c),
                          _set_role(me(c), get_int(c.body, "user_id"), get_string(c.body, "role")));
    });
    table.handle(e::GUILD_KICK, [=, this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return _stated(me(c), _kick(me(c), get_int(c.body, "user_id")));
    });
    table.handle(e::GUILD_DESCRIPTION, [=, this](RouteCall c) -> QCoro::Task<HttpReply> {
        std::string problem;
        // Cleaned before _edit, which stores what it is given without checking it.
        const auto text = clean_description(get_string(c.body, "text"), &problem);
        if (!text) co_return HttpReply::detail(400, problem);
        co_return _stated(me(c), _edit(me(c), "description", *text));
    });
    table.handle(e::GUILD_EMBLEM, [=, this](RouteCall c) -> QCoro::Task<HttpReply> {
        const Record emblem = get_value(c.body, "emblem");
        if (!emblem_known(emblem)) co_return HttpReply::detail(400, EMBLEM_UNKNOWN);
        co_return _stated(me(c), _edit(me(c), "emblem", dump_json(emblem)));
    });
    table.handle(e::GUILD_OBJECTIVES, [=, this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return answer("guild_objectives", _objectives(me(c)));
    });
    table.handle(e::GUILD_OBJECTIVE_CLAIM, [=, this](RouteCall c) -> QCoro::Task<HttpReply> {
        co_return _stated(me(c), _claim_objective(me(c), get_string(c.body, "id")));
    });
}

// Passes a successful answer through the player routes, which receive its body as the result of an
// action that leaves the player state untouched here. A refusal goes back unchanged. The guild
// change has already been made by then, because it is evaluated as the argument of this call.
HttpReply SocialRoutes::_stated(int64_t me, HttpReply reply) {
    if (reply.status != 200) return reply;
    return _players.run(me, [&reply](PlayerState&, ActionContext&) {
        return PlayerRoutes::Act::kept(std::move(reply.body));
    });
}

// The player's own guild, also used as the closing answer of most changes. Having no guild is a
// normal answer with an empty record, not an error.
HttpReply SocialRoutes::_guild(int64_t me) {
    _seen(me);
    int64_t guild_id = 0;
    const auto m = _membership(me, &guild_id);
    // Must come before the test of m: a failed read also leaves m empty, and would otherwise tell
    // a member that they have no guild.
    if (_store.failed()) return HttpReply::detail(503, Router::UNAVAILABLE);
    if (!m) return answer("guild", Record());
    const auto g = _guild_row(guild_id);
    // The guild can be deleted between the two reads, when its last member leaves; the player is
    // then answered as one without a guild.
    if (!g) return answer("guild", Record());
    return answer("guild", _guild_record(*g, me, m->role));
}

// The strongest guilds first, by the summed power of their members' cards, and the lower id first
// on equal power. The sum is computed in the query, so the order follows the cards as they stand,
// and a guild whose members have no cards counts as 0.
HttpReply SocialRoutes::_guilds() {
    const auto found =
        rows(_store,
             "SELECT g.id, g.tag, g.name, g.emblem, g.members, g.gvg_wins, g.description, "
             "(SELECT COALESCE(SUM(c.power), 0) FROM guild_members m JOIN player_cards c ON "
             "c.account_id = m.account_id WHERE m.guild_id = g.id) AS power FROM guilds g ORDER "
             "BY power DESC, g.id LIMIT ?",
             {i(LISTED_GUILDS)});
    if (!found) return HttpReply::detail(503, Router::UNAVAILABLE);
    Record list = Record::array();
    for (const Row& r : *found) {
        Record row{{"id", num(r, 0)},          {"tag", text(r, 1)},  {"name", text(r, 2)},
                   {"members", num(r, 4)},     {"power", num(r, 7)}, {"gvg_wins", num(r, 5)},
                   {"description", text(r, 6)}};
        const Record emblem = record(r, 3);
        if (!emblem.empty()) row["emblem"] = emblem;
        list.push_back(std::move(row));
    }
    return answer("guilds", std::move(list));
}

// Founds a guild with the caller as chef. Cheap checks come first, then a transaction that looks
// for a taken name or tag so it can give the exact reason, and last a second look at the tables if
// the transaction failed. _locked can't serve here, since there is no guild row to hold yet.
HttpReply SocialRoutes::_create(int64_t me, const Record& body) {
    std::string problem;
    const auto name = clean_name(get_string(body, "name"), &problem);
    if (!name) return HttpReply::detail(400, problem);
    const auto tag = clean_tag(get_string(body, "tag"), &problem);
    if (!tag) return HttpReply::detail(400, problem);
    const Record emblem = get_value(body, "emblem");
    if (!emblem_known(emblem)) return HttpReply::detail(400, EMBLEM_UNKNOWN);
    if (_membership(me)) return HttpReply::detail(409, ALREADY_IN_GUILD);
    _ensure_card(me);

    enum class Outcome { made, name_taken, tag_taken, member, failed } outcome = Outcome::failed;
    _store.run([&](QSqlDatabase& db) {
        // Set again at the start of the body, so that a repeated run would not inherit the result
        // of an earlier one.
        outcome = Outcome::failed;
        if (!db.transaction()) return false;
        QSqlQuery q(db);
        // The column name is placed in the SQL text, so it must be a literal of this code; the key
        // itself is bound as a value.
        const auto taken = [&](const char* column, const std::string& key) {
            return Store::exec(q, QStringLiteral("SELECT 1 FROM guilds WHERE %1 = ?").arg(column),
                               {t(key)}) &&
                   q.next();
        };
        bool done = false;
        if (taken("name_key", fold(*name))) {
            outcome = Outcome::name_taken;
        } else if (taken("tag_key", fold(*tag))) {
            outcome = Outcome::tag_taken;
        } else {
            // Closes the last SELECT before the same query object is used for the INSERT.
            q.finish();
            // The count starts at 1 for the chef, whose row follows in the same transaction, so
            // the count and the rows appear together or not at all.
            done = Store::exec(q,
                               "INSERT INTO guilds (name, name_key, tag, tag_key, emblem, "
                               "members, created) VALUES (?, ?, ?, ?, ?, 1, ?) RETURNING id",
                               {t(*name), t(fold(*name)), t(*tag), t(fold(*tag)),
                                t(dump_json(emblem)), i(_now())}) &&
                   q.next();
            if (done) {
                const int64_t id = num(q, 0);
                q.finish();
                // One guild a player: the unique account refuses a second membership.
                done = Store::exec(q,
                                   "INSERT INTO guild_members (account_id, guild_id, role, joined) "
                                   "VALUES (?, ?, 'chef', ?)",
                                   {i(me), i(id), i(_now())});
                // The rollback below then removes the guild inserted a moment ago, so no guild is
                // left without a chef.
                if (!done) outcome = Outcome::member;
            }
        }
        // If the commit itself fails, outcome is still "failed" and the lookups after the switch
        // search for the reason.
        if (done && db.commit()) {
            outcome = Outcome::made;
            return true;
        }
        db.rollback();
        // A refusal is an answer of the database, not a lost connection.
        return outcome != Outcome::failed;
    });
    switch (outcome) {
        // Read back from the tables, so the founder gets the same shape of answer as any later
        // visit to the guild.
        case Outcome::made:
            return _guild(me);
        case Outcome::name_taken:
            return HttpReply::detail(409, NAME_TAKEN);
        case Outcome::tag_taken:
            return HttpReply::detail(409, TAG_TAKEN);
        case Outcome::member:
            return HttpReply::detail(409, ALREADY_IN_GUILD);
        case Outcome::failed:
            break;
    }
    // Taken meanwhile by another process: the unique keys refused it.
    if (one(_store, "SELECT 1 FROM guilds WHERE name_key = ?", {t(fold(*name))})) {
        return HttpReply::detail(409, NAME_TAKEN);
    }
    if (one(_store, "SELECT 1 FROM guilds WHERE tag_key = ?", {t(fold(*tag))})) {
        return HttpReply::detail(409, TAG_TAKEN);
    }
    if (_membership(me)) return HttpReply::detail(409, ALREADY_IN_GUILD);
    return HttpReply::detail(503, Router::UNAVAILABLE);
}

// The checks before the lock give quick and precise refusals; the one that decides about room is
// made again under the lock.
HttpReply SocialRoutes::_join(int64_t me, int64_t guild_id) {
    if (_membership(me)) return HttpReply::detail(409, ALREADY_IN_GUILD);
    if (!_guild_row(guild_id)) {
        return _store.failed() ? HttpReply::detail(503, Router::UNAVAILABLE)
                               : HttpReply::detail(409, UNKNOWN_GUILD);
    }
    _ensure_card(me);
    bool full = false;
    const bool joined = _locked(guild_id, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!Store::exec(q, "SELECT members FROM guilds WHERE id = ?", {i(guild_id)}) ||
            !q.next()) {
            return false;
        }
        // Read while the guild is held. If one place is left and two players join at once, the
        // first takes it and raises the count to MAX_MEMBERS; the second has waited, reads the new
        // count and is refused.
        full = num(q, 0) >= MAX_MEMBERS;
        if (full) return false;
        q.finish();
        // The row and the count change in one transaction. An account that has joined elsewhere
        // meanwhile is refused by the unique account, and the count then stays as it was.
        return Store::exec(q,
                           "INSERT INTO guild_members (account_id, guild_id, role, joined) VALUES "
                           "(?, ?, 'membre', ?)",
                           {i(me), i(guild_id), i(_now())}) &&
               Store::exec(q, "UPDATE guilds SET members = members + 1 WHERE id = ?",
                           {i(guild_id)});
    });
    // Tested before joined, which is false for a full guild as well.
    if (full) return HttpReply::detail(409, GUILD_FULL);
    // _locked doesn't say why it failed, so the tables are asked: the player may have got a guild
    // meanwhile, or the guild may be gone. Otherwise the database is reported as unavailable.
    if (!joined) {
        if (_membership(me)) return HttpReply::detail(409, ALREADY_IN_GUILD);
        if (!_store.failed() && !_guild_row(guild_id)) return HttpReply::detail(409, UNKNOWN_GUILD);
        return HttpReply::detail(503, Router::UNAVAILABLE);
    }
    return _guild(me);
}

// Removes the caller, then settles what remains: an empty guild is deleted, and a guild that lost
// its chef gets a new one, all in one transaction.
HttpReply SocialRoutes::_leave(int64_t me) {
    int64_t guild_id = 0;
    const auto m = _membership(me, &guild_id);
    if (!m) {
        return _store.failed() ? HttpReply::detail(503, Router::UNAVAILABLE)
                               : HttpReply::detail(409, NO_GUILD);
    }
    const bool left = _locked(guild_id, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // The role as it stands now that the guild is held.
        if (!Store::exec(q, "SELECT role FROM guild_members WHERE account_id = ? AND guild_id = ?",
                         {i(me), i(guild_id)}) ||
            !q.next()) {
            return false;
        }
        // The role read before the lock may be out of date: the chef can have handed the guild to
        // this player in between, and then an heir is needed.
        const bool chef = text(q, 0) == CHEF;
        q.finish();
        if (!Store::exec(q, "DELETE FROM guild_members WHERE account_id = ?", {i(me)})) {
            return false;
        }
        if (!Store::exec(q, "SELECT n, role FROM guild_members WHERE guild_id = ? ORDER BY n",
                         {i(guild_id)})) {
            return false;
        }
        // Rows come by ascending n, so the first hit of each kind is the most senior. If an
        // ordinary member with n 5 and an officer with n 8 remain, officer is 8 and member is 5,
        // and the officer inherits; without any officer, 5 would.
        std::optional<int64_t> officer, member;
        int64_t left_count = 0;
        while (q.next()) {
            ++left_count;
            if (!officer && text(q, 1) == OFFICER) officer = num(q, 0);
            if (!member) member = num(q, 0);
        }
        q.finish();
        // The last member takes the guild away; a chef leaving hands over to the oldest
        // officer, else to the oldest member.
        if (left_count == 0)
            return Store::exec(q, "DELETE FROM guilds WHERE id = ?", {i(guild_id)});
        if (chef) {
            // *member is set here, because the count is above zero and the first row read fills it
            // whatever its role.
            const int64_t heir = officer ? *officer : *member;
            if (!Store::exec(q, "UPDATE guild_members SET role = 'chef' WHERE n = ?", {i(heir)})) {
                return false;
            }
        }
        // Written from the rows just counted instead of subtracting one, so the stored count
        // matches the table after each departure.
        return Store::exec(q, "UPDATE guilds SET members = ? WHERE id = ?",
                           {i(left_count), i(guild_id)});
    });
    if (!left) return HttpReply::detail(503, Router::UNAVAILABLE);
    return answer("guild", Record());
}

// The answer to a change of another member's place: the guild as it now stands, or why not.
HttpReply SocialRoutes::_member_change_reply(int64_t me, MemberChange outcome) {
    switch (outcome) {
        case MemberChange::done:
            return _guild(me);
        case MemberChange::not_member:
            return HttpReply::detail(409, NOT_MEMBER);
        case MemberChange::not_allowed:
            return HttpReply::detail(403, NOT_ALLOWED);
        // Not a refusal: the change could not be carried out, hence the 503 below.
        case MemberChange::failed:
            break;
    }
    return HttpReply::detail(503, Router::UNAVAILABLE);
}

// Lets the chef give another member any of the three roles. The chef can't target themselves, so
// the chef role is not dropped here without a successor; it moves by naming another chef or by
// leaving.
HttpReply SocialRoutes::_set_role(int64_t me, int64_t target, const std::string& role) {
    if (role != CHEF && role != OFFICER && role != MEMBER) {
        return HttpReply::detail(400, UNKNOWN_ROLE);
    }
    if (target == me) return HttpReply::detail(409, NOT_YOURSELF);
    int64_t guild_id = 0;
    const auto m = _membership(me, &guild_id);
    if (!m) return HttpReply::detail(409, NO_GUILD);
    // Spares the transaction for a plain refusal. The same question is asked again under the lock,
    // where the answer can no longer change.
    if (m->role != CHEF) return HttpReply::detail(403, NOT_ALLOWED);
    MemberChange outcome = MemberChange::failed;
    _locked(guild_id, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!Store::exec(q, "SELECT role FROM guild_members WHERE account_id = ? AND guild_id = ?",
                         {i(me), i(guild_id)})) {
            return false;
        }
        // Two changes can be sent close together: if the first gave the guild to somebody else,
        // the second finds its sender an officer and stops here.
        if (!q.next() || text(q, 0) != CHEF) {
            outcome = MemberChange::not_allowed;
            return false;
        }
        q.finish();
        // Needed because the update below picks the row by account alone; without this check it
        // could change the role of a member of another guild.
        if (!Store::exec(q, "SELECT 1 FROM guild_members WHERE account_id = ? AND guild_id = ?",
                         {i(target), i(guild_id)})) {
            return false;
        }
        if (!q.next()) {
            outcome = MemberChange::not_member;
            return false;
        }
        q.finish();
        bool done = Store::exec(q, "UPDATE guild_members SET role = ? WHERE account_id = ?",
                                {t(role), i(target)});
        // One chef: naming another makes the old one an officer.
        if (done && role == CHEF) {
            // In the same transaction as the promotion, so the guild is not seen with two chefs or
            // with none.
            done = Store::exec(q, "UPDATE guild_members SET role = 'officier' WHERE account_id = ?",
                               {i(me)});
        }
        if (done) outcome = MemberChange::done;
        return done;
    });
    return _member_change_reply(me, outcome);
}

// Excludes another member. Leaving by oneself goes through _leave, which also finds an heir, so
// the caller is refused as a target.
HttpReply SocialRoutes::_kick(int64_t me, int64_t target) {
    if (target == me) return HttpReply::detail(409, NOT_YOURSELF);
    int64_t guild_id = 0;
    const auto m = _membership(me, &guild_id);
    if (!m) return HttpReply::detail(409, NO_GUILD);
    if (m->role == MEMBER) return HttpReply::detail(403, NOT_ALLOWED);
    MemberChange outcome = MemberChange::failed;
    _locked(guild_id, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!Store::exec(q,
                         "SELECT account_id, role FROM guild_members WHERE guild_id = ? AND "
                         "account_id IN (?, ?)",
                         {i(guild_id), i(me), i(target)})) {
            return false;
        }
        // One query fetches both roles and promises no order, so each row is sorted by its
        // account. A name left empty means that account is not in this guild.
        std::string mine, theirs;
        while (q.next()) (num(q, 0) == me ? mine : theirs) = text(q, 1);
        q.finish();
        if (theirs.empty()) {
            outcome = MemberChange::not_member;
            return false;
        }
        // A chef excludes anybody else; an officer only members.
        if (!(mine == CHEF || (mine == OFFICER && theirs == MEMBER))) {
            outcome = MemberChange::not_allowed;
            return false;
        }
        // Deleting by account alone is enough here: the target was just found in this guild, and
        // the guild is held.
        const bool done =
            Store::exec(q, "DELETE FROM guild_members WHERE account_id = ?", {i(target)}) &&
            Store::exec(q, "UPDATE guilds SET members = members - 1 WHERE id = ?", {i(guild_id)});
        if (done) outcome = MemberChange::done;
        return done;
    });
    return _member_change_reply(me, outcome);
}

// Sets one text column of the caller's guild, for a chef or an officer. The column goes into the
// SQL text, so it must be a literal, as both handlers pass; the value is bound. The value must
// already be checked, by clean_description or emblem_known.
HttpReply SocialRoutes::_edit(int64_t me, const char* column, const std::string& value) {
    int64_t guild_id = 0;
    const auto m = _membership(me, &guild_id);
    if (!m) return HttpReply::detail(409, NO_GUILD);
    if (m->role != CHEF && m->role != OFFICER) return HttpReply::detail(403, NOT_ALLOWED);
    if (!run(_store, QStringLiteral("UPDATE guilds SET %1 = ? WHERE id = ?").arg(column),
             {t(value), i(guild_id)})) {
        return HttpReply::detail(503, Router::UNAVAILABLE);
    }
    return _guild(me);
}

// State of the weekly objectives for one player. Raid and war attacks are counted by the guild
// written in their own rows, so they stay with the guild after the attacker leaves; arena wins are
// counted through present membership, so they follow the player. A count that can't be read
// becomes 0, which keeps the objective closed.
Record SocialRoutes::_objectives(int64_t me) {
    // Read once, so that all counts and the "week" sent back use the same key even if the week
    // turns during the queries.
    const std::string wk = week();
    int64_t guild_id = 0;
    const auto m = _membership(me, &guild_id);
    Record out{{"member", m.has_value()}, {"week", wk}, {"objectives", Record::array()}};
    if (!m) return out;
    for (const Objective& o : OBJECTIVES) {
        int64_t progress = 0;
        int64_t mine = 0;
        const std::string id = o.id;
        if (id == "raid") {
            progress =
                one(_store, "SELECT COUNT(*) FROM raid_attacks WHERE guild_id = ? AND week = ?",
                    {i(guild_id), t(wk)})
                    .value_or(0);
            mine = one(_store,
                       "SELECT COUNT(*) FROM raid_attacks WHERE guild_id = ? AND week = ? AND "
                       "account_id = ?",
                       {i(guild_id), t(wk), i(me)})
                       .value_or(0);
        } else if (id == "gvg") {
            progress =
                one(_store, "SELECT COUNT(*) FROM gvg_attacks WHERE guild_id = ? AND week = ?",
                    {i(guild_id), t(wk)})
                    .value_or(0);
            mine = one(_store,
                       "SELECT COUNT(*) FROM gvg_attacks WHERE guild_id = ? AND week = ? AND "
                       "account_id = ?",
                       {i(guild_id), t(wk), i(me)})
                       .value_or(0);
        } else {
            // Arena wins of the guild's present members.
            progress = one(_store,
                           "SELECT COUNT(*) FROM arena_fights f JOIN guild_members m ON "
                           "m.account_id = f.attacker WHERE m.guild_id = ? AND f.season = ? AND "
                           "f.win = 1",
                           {i(guild_id), t(wk)})
                           .value_or(0);
            mine = one(_store,
                       "SELECT COUNT(*) FROM arena_fights WHERE attacker = ? AND season = ? AND "
                       "win = 1",
                       {i(me), t(wk)})
                       .value_or(0);
        }
        // Claims are per player: one member's claim doesn't close the objective for the others.
        const bool claimed =
            one(_store,
                "SELECT 1 FROM guild_claims WHERE guild_id = ? AND week = ? AND objective = ? AND "
                "account_id = ?",
                {i(guild_id), t(wk), t(id), i(me)})
                .has_value();
        // The shown progress is capped at the target, but the test uses the real count. With 18
        // raid attacks for a target of 15, the player sees 15 of 15 and may claim if at least one
        // attack was theirs; with none of their own, the objective stays closed to them.
        out["objectives"].push_back(
            Record{{"id", id},
                   {"name", o.name},
                   {"description", o.description},
                   {"progress", std::min(progress, o.target)},
                   {"target", o.target},
                   {"gems", o.gems},
                   {"claimed", claimed},
                   {"claimable", !claimed && progress >= o.target && mine > 0}});
    }
    return out;
}

// Decides from the same record the player is shown, then records the claim, then pays. The claim
// row is what prevents a second payment, since two requests can both find the objective claimable.
HttpReply SocialRoutes::_claim_objective(int64_t me, const std::string& id) {
    const Record status = _objectives(me);
    if (!get_bool(status, "member")) return HttpReply::detail(409, NO_GUILD);
    const Record* found = nullptr;
    for (const Record& o : get_array(status, "objectives")) {
        if (get_string(o, "id") == id) found = &o;
    }
    if (!found) return HttpReply::detail(409, UNKNOWN_OBJECTIVE);
    if (!get_bool(*found, "claimable")) return HttpReply::detail(409, OBJECTIVE_CLOSED);
    const auto guild_id = guild_of(_store, me);
    if (!guild_id) return HttpReply::detail(409, NO_GUILD);
    // The claim row first: a second claim, here or in another process, finds it taken.
    if (!run(_store,
             "INSERT INTO guild_claims (guild_id, week, objective, account_id) VALUES (?, ?, ?, ?)",
             {i(*guild_id), t(get_string(status, "week")), t(id), i(me)})) {
        return _store.failed() ? HttpReply::detail(503, Router::UNAVAILABLE)
                               : HttpReply::detail(409, OBJECTIVE_CLOSED);
    }
    if (!_pay_objective(me, *found)) {
        // Takes the claim back, so the player can try again after a failed payment. The week comes
        // from status, as in the insert, so the same row is found even if a new week has begun.
        run(_store,
            "DELETE FROM guild_claims WHERE guild_id = ? AND week = ? AND objective = ? AND "
            "account_id = ?",
            {i(*guild_id), t(get_string(status, "week")), t(id), i(me)});
        return HttpReply::detail(503, MAIL_FAILED);
    }
    // Computed again, so the answer already shows the objective as claimed.
    return answer("guild_objectives", _objectives(me));
}

// Pays by mail instead of touching the player's state. For the raid objective the text ends in
// "Assaut du boss" and 60 gems are attached. The result tells the caller whether to keep the
// claim.
bool SocialRoutes::_pay_objective(int64_t me, const Record& objective) {
    const QString text = QStringLiteral("Objectif de guilde atteint : %1")
                             .arg(QString::fromStdString(get_string(objective, "name")));
    return send_mail(_store, me, QStringLiteral("Guilde"), text,
                     Record{{"gems", get_int(objective, "gems")}});
}

}  // namespace ardanel
