/*
 * Turns server answers into player state and checks what comes of them: the fields, the log of
 * signals and the stored session. The state tests hand records straight to apply_state and compare
 * snapshots of the fields, with the snapshot left by an empty state as the baseline that missing
 * and bad values must fall back to. The request tests go through the scripted server, where a
 * success applies its state and then shows its mail, and a failure shows its error and applies
 * nothing. The log-in tests add what is stored, sent and cleared around a session.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "core/clock.h"
#include "player_data_fixture.h"
#include "game/rule_books.h"

namespace ardanel {
namespace {

using testing::PlayerSession;
using testing::ScopedClock;
using testing::ScriptedAnswer;

// Every field a server state fills, as one record to compare states by (the story list is
// merged rather than replaced, so it is checked on its own).
Record _fields(const PlayerData& p) {
    // A field left out here goes unnoticed in the snapshot comparisons below. The names are those
    // of this snapshot, not always the state's keys: the state's today becomes today_pvp and
    // today_raid, and the differences a test expects have to use these names. gacha and quests are
    // objects of their own and are compared through to_dict.
    return Record{{"recovery_ready", p.recovery_ready},
                  {"email_enabled", p.email_enabled},
                  {"age_confirmed", p.age_confirmed},
                  {"account_email", p.account_email},
                  {"email_pending", p.email_pending},
                  {"gems", p.gems},
                  {"tickets", p.tickets},
                  {"gold", p.gold},
                  {"shards", p.shards},
                  {"potions", p.potions},
                  {"stones", p.stones},
                  {"collection", p.collection},
                  {"levels", p.levels},
                  {"awakening", p.awakening},
                  {"dupes", p.dupes},
                  {"team", p.team},
                  {"team_presets", p.team_presets},
                  {"team_preset_gear", p.team_preset_gear},
                  {"team_preset_names", p.team_preset_names},
                  {"trials", p.trials},
                  {"battle_repeat", p.battle_repeat},
                  {"battle_repeat_last", p.battle_repeat_last},
                  {"stage_challenges", p.stage_challenges},
                  {"defense", p.defense},
                  {"stages_cleared", p.stages_cleared},
                  {"achievements", p.achievements},
                  {"event_progress", p.event_progress},
                  {"afk", p.afk},
                  {"camp", p.camp},
                  {"camp_changes", p.camp_changes},
                  {"items", p.items},
                  {"runes", p.runes},
                  {"tower", p.tower},
                  {"tower_keys_left", PlayerDataProbe::tower_keys_online(p)},
                  {"avatar", p.avatar},
                  {"avatar_custom", p.avatar_custom},
                  {"cosmetics", p.cosmetics},
                  {"titles", p.titles},
                  {"title", p.title},
                  {"user_id", p.user_id},
                  {"today_pvp", p.today_pvp},
                  {"today_raid", p.today_raid},
                  {"shard_shop", p.shard_shop},
                  {"gacha", p.gacha->to_dict()},
                  {"quests", p.quests->to_dict()},
                  {"day_offset", p.day_offset},
                  {"username", p.username},
                  {"admin", p.admin},
                  {"guild", p.guild},
                  {"mail_count", p.mail_count},
                  {"friend_requests", p.friend_requests},
                  {"support_remaining", p.support_remaining},
                  {"push_devices", p.push_devices},
                  {"logged_in", p.logged_in}};
}

// A state with every key away from its default.
Record _full_state() {
    // Each value has to differ from what an empty state leaves, or the check that every field was
    // filled fails. A new key belongs here and in _fields; the bad-value test then picks it up by
    // itself, since it walks the keys of this record.
    return parse_json(R"({
        "recovery_ready": true, "email_enabled": true, "age_confirmed": true,
        "account_email": "lina@exemple.fr", "email_pending": "neuf@exemple.fr",
        "gems": 120, "tickets": 3, "gold": 4500, "shards": 40, "potions": 12, "stones": 7,
        "collection": {"brann": 2, "pip": 1}, "levels": {"brann": 9}, "awakening": {"brann": 1},
        "dupes": {"brann": 1}, "team": ["brann", "pip"],
        "team_presets": [["brann"], [], []], "team_preset_gear": [{"brann": {"arme": "i1"}}, {}, {}],
        "team_preset_names": ["Attaque", "Équipe 2", "Équipe 3"],
        "trials": {"week": "2026-12-28", "best": 2},
        "battle_repeat": {"id": "s1", "stage": 2, "total": 5, "done": 1, "automatic": true},
        "battle_repeat_last": {"repeat": {"done": 1, "total": 5}},
        "stage_challenges": {"2": ["sans_perte"]}, "defense": ["pip"], "stages_cleared": 3,
        "achievements": {"claimed": ["premier_pas"], "pvp_wins": 2, "raid_attacks": 1},
        "event_progress": {"fete": {"points": 30}},
        "afk_view": {"seconds": 3600}, "afk": {"quick_day": "2026-12-29", "quick_used": 1},
        "camp": "Ombre", "camp_changes": 1, "items": [{"uid": "i1", "slot": "arme"}],
        "runes": [{"uid": "r1", "type": "force"}],
        "tower": {"best": 4, "keys_day": "2026-12-29", "keys_used": 1, "bonus": 2},
        "tower_keys_left": 3, "avatar_custom": true, "cosmetics": ["hair:court"],
        "titles": ["pionnier"], "title": "pionnier", "user_id": 42,
        "today": {"pvp": 2, "raid": 1}, "shard_shop": {"week": "2026-12-28", "bought": {"o1": 1}},
        "gacha": {"pity_5": 12, "pity_4": 3, "total_pulls": 40},
        "quests": {"day_key": "2026-12-29", "week_key": "2026-12-28"}, "day_offset": 1,
        "username": "Lina", "admin": true, "guild": {"tag": "ABC"}, "story": ["intro"],
        "mail_count": 1, "friend_requests": 2, "support_remaining": 3, "push_devices": 1
    })");
}

TEST(PlayerDataState, EveryKeyFillsItsFieldAndAMissingKeyResetsIt) {
    ScopedClock time;
    PlayerSession s;
    PlayerData& p = *s.player;
    // The baseline comes from an applied empty state, not from an untouched player, because
    // applying has effects of its own, such as logged_in turning true.
    p.apply_state(Record::object());
    const Record reset = _fields(p);

    p.apply_state(_full_state());
    const Record full = _fields(p);
    EXPECT_TRUE(p.logged_in);
    EXPECT_EQ(p.gems, 120);
    EXPECT_EQ(p.collection, (Record{{"brann", 2}, {"pip", 1}}));
    EXPECT_EQ(p.guild, (Record{{"tag", "ABC"}}));
    EXPECT_EQ(PlayerDataProbe::tower_keys_online(p), 3);
    EXPECT_EQ(p.tower["bonus"], 2);
    EXPECT_EQ(p.today_pvp, 2);
    EXPECT_EQ(p.today_raid, 1);
    // The chest counts from the server's figure on the device's clock.
    EXPECT_EQ(
        p.afk,
        (Record{{"since", 1'767'000'000 - 3600}, {"quick_day", "2026-12-29"}, {"quick_used", 1}}));
    // The look is cleaned against the wardrobe, which knows none of these pieces.
    for (const auto& [key, value] : full.items()) {
        if (key != "logged_in" && key != "avatar") {
            EXPECT_NE(value, reset[key]) << key << " was not filled";
        }
    }

    // A state without a key resets its field: no gear bag, no guild, no currencies.
    p.apply_state(Record::object());
    // Applying replaces the state as a whole; it does not patch it. A server answer that omits a
    // key therefore clears that field, to an empty list for items and to null for guild.
    EXPECT_EQ(_fields(p), reset);
    EXPECT_TRUE(p.items.empty());
    EXPECT_TRUE(p.guild.is_null());
}

TEST(PlayerDataState, StoryScenesSeenHereAreKept) {
    PlayerSession s;
    PlayerData& p = *s.player;
    // The merged list starts with the server's scenes in their order, then adds those known only
    // here: intro is in both and moves to the front, ici follows chap2. A missing story key leaves
    // the list alone, unlike the other fields, which keeps a scene already played from playing
    // again.
    p.story_seen = Record::array({"ici", "intro"});
    p.apply_state(Record{{"story", {"intro", "chap2"}}});
    EXPECT_EQ(p.story_seen, Record::array({"intro", "chap2", "ici"}));
    p.apply_state(Record::object());
    EXPECT_EQ(p.story_seen, Record::array({"intro", "chap2", "ici"}));
}

// A state taken apart (the road of a dropped answer) fills the fields exactly as one read,
// over a run of states where lists grow, shrink, change one entry or change kind.
TEST(PlayerDataState, ATakenStateFillsTheFieldsAsAReadOne) {
    ScopedClock time;
    PlayerSession s;
    // Both players receive the same states in the same order, so any difference comes from whether
    // the state was read or taken. Each state is applied over what the last one left, which is why
    // the order of the list matters.
    PlayerData& read = *s.player;
    PlayerSession t;
    PlayerData& taken = *t.player;

    const Record full = _full_state();
    Record more = full;
    more["items"].push_back(Record{{"uid", "i2"}, {"slot", "tete"}});
    more["runes"] = Record::array({Record{{"uid", "r1"}, {"type", "vie"}}});
    more["collection"]["ilo"] = 3.0;  // a whole real: the map is made whole
    Record one_changed = more;
    one_changed["items"][1]["level"] = 4;
    Record kinds = full;
    kinds["items"] = Record::object();
    kinds["tower"] = Record::array();
    kinds["guild"] = "ABC";
    kinds["story"] = Record::array({"chap9", 3, "intro"});

    // items goes from one entry to two, has one entry changed, shrinks back to one, becomes a
    // record where a list belongs, and is then emptied, refilled and emptied again.
    for (const Record& state :
         {full, more, one_changed, full, kinds, Record::object(), more, Record::object()}) {
        read.apply_state(state);
        Record copy = state;
        taken.apply_state(std::move(copy));
        EXPECT_EQ(_fields(taken), _fields(read)) << state;
        EXPECT_EQ(taken.story_seen, read.story_seen) << state;
    }
}

// A subtree equal to what a field holds is left as it is; in a list, only the entries that
// changed are replaced.
TEST(PlayerDataState, WhatDidNotChangeIsNotReplaced) {
    PlayerSession s;
    PlayerData& p = *s.player;
    Record state = _full_state();
    state["items"].push_back(Record{{"uid", "i2"}, {"slot", "tete"}});
    p.apply_state(state);
    // The held texts themselves: a replaced value would hold new ones.
    const auto text = [](const Record& v) { return v.get_ptr<const std::string*>(); };
    // These addresses are compared, never read through: after the next apply a replaced text is
    // gone and its pointer dangles. Equal addresses show that the very same string object is still
    // held, which comparing the contents could not tell.
    const std::string* first_item = text(p.items[0]["uid"]);
    const std::string* second_item = text(p.items[1]["uid"]);
    const std::string* rune = text(p.runes[0]["uid"]);
    const std::string* trials = text(p.trials["week"]);
    const std::string* team = text(p.team[0]);

    state["gems"] = 999;
    // Gives the second item a level and leaves its uid alone. The entry is replaced whole, so even
    // the unchanged uid lives at a new address, while the first item in the same list keeps its
    // own.
    state["items"][1]["level"] = 3;
    p.apply_state(state);  // read, as `remote` does
    EXPECT_EQ(p.gems, 999);
    EXPECT_EQ(p.items[1]["level"], 3);
    EXPECT_EQ(text(p.items[0]["uid"]), first_item);
    EXPECT_NE(text(p.items[1]["uid"]), second_item);
    EXPECT_EQ(text(p.runes[0]["uid"]), rune);
    EXPECT_EQ(text(p.trials["week"]), trials);
    EXPECT_EQ(text(p.team[0]), team);

    // Nothing changed since the last apply, so the held values must stay even though this record
    // could simply be moved in.
    p.apply_state(Record(state));  // taken, as `login` does
    EXPECT_EQ(text(p.items[0]["uid"]), first_item);
    EXPECT_EQ(text(p.runes[0]["uid"]), rune);
    EXPECT_EQ(text(p.trials["week"]), trials);
}

// The story list is merged through a set and bounded: a state of 30 000 scene ids, applied
// again and again, keeps the server's first STORY_SEEN_MAX and never grows.
TEST(PlayerDataState, StoryListsAreMergedOnceAndBounded) {
    PlayerSession s;
    PlayerData& p = *s.player;
    Record story = Record::array();
    for (int i = 0; i < 30000; ++i) story.push_back("scene_" + std::to_string(i));
    const Record state{{"story", story}};
    // From the second pass on, the list is merged with what the previous one kept, so ids not
    // recognised as known would pile up. The last id kept is number STORY_SEEN_MAX - 1, which
    // shows that the cut falls at the end and keeps the server's order.
    for (int pass = 0; pass < 3; ++pass) {
        p.apply_state(state);
        ASSERT_EQ(p.story_seen.size(), PlayerData::STORY_SEEN_MAX);
        EXPECT_EQ(p.story_seen[0], "scene_0");
        EXPECT_EQ(p.story_seen.back(), "scene_" + std::to_string(PlayerData::STORY_SEEN_MAX - 1));
    }
    // Scenes seen here and not yet acknowledged follow the server's, once each.
    p.story_seen = Record::array({"ici", "intro", "ici", "la", 7});
    // The server's list is taken as it is, its double intro included. From the local one, intro is
    // dropped as known, the second ici as a repeat and 7 because it is no text, which leaves ici
    // and la at the end.
    p.apply_state(Record{{"story", {"intro", "intro", "chap2"}}});
    EXPECT_EQ(p.story_seen, Record::array({"intro", "intro", "chap2", "ici", "la"}));
}

TEST(PlayerDataState, PresetsAreCleanedAgainstTheNewCollection) {
    PlayerSession s;
    PlayerData& p = *s.player;
    // The first state makes brann owned and ilo not; the next one swaps that. If presets were
    // cleaned before the collection was replaced, brann would stay and ilo would vanish, so the
    // order inside apply_state matters.
    p.apply_state(Record{{"collection", {{"brann", 1}, {"pip", 1}}}});
    p.apply_state(parse_json(R"({"collection": {"pip": 1, "ilo": 2},
        "team_presets": [["brann", "pip", "pip"], ["ilo"]],
        "team_preset_gear": [{"brann": {"arme": "i1"}, "pip": {"arme": "i2"}},
                             {"ilo": {"arme": 7, "tete": "i3"}}],
        "team_preset_names": ["  Raid\tdu   soir ", ""]})"));
    // brann goes because it is no longer owned and the second pip because it repeats. The lists
    // are filled up to three presets, hence the empty third one.
    EXPECT_EQ(p.team_presets, parse_json(R"([["pip"], ["ilo"], []])"));
    EXPECT_EQ(p.team_preset_gear,
              parse_json(R"([{"pip": {"arme": "i2"}}, {"ilo": {"tete": "i3"}}, {}])"));
    // Outer blanks are cut and inner runs of blanks, the tab included, become one space. An empty
    // or missing name gets the numbered default of its place.
    EXPECT_EQ(p.team_preset_names, Record::array({"Raid du soir", "Équipe 2", "Équipe 3"}));
}

TEST(PlayerDataState, NewMailNotices) {
    struct Case {
        int64_t before, after;
        std::vector<std::string> log;
    } cases[] = {
        {0, 1, {"notice: Nouveau courrier ! Menu → Boîte aux lettres", "changed"}},
        {0, 3, {"notice: 3 courriers t'attendent : Menu → Boîte aux lettres", "changed"}},
        {2, 5, {"notice: 5 courriers t'attendent : Menu → Boîte aux lettres", "changed"}},
        {4, 5, {"notice: Nouveau courrier ! Menu → Boîte aux lettres", "changed"}},
        {3, 2, {"changed"}},
        {3, 3, {"changed"}},
    };
    PlayerSession s;
    // The wording follows the rise, the figure the total. 4 to 5 is a rise of one and gives the
    // single-mail text, though five are waiting; 2 to 5 is a rise of three and names 5. An equal
    // or lower count says nothing. The notice comes before the redraw.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
        s.player->mail_count = c.before;
        s.log.clear();
        s.player->apply_state(Record{{"mail_count", c.after}});
        EXPECT_EQ(s.log, c.log);
        EXPECT_EQ(s.player->mail_count, c.after);
    }
}

// A value of another kind than each key expects, by the kind expected.
Record _wrong_kind(const std::string& kind, int variant) {
    // The values look like what the key wants, such as "12" or [12] for a number, so a lenient
    // conversion would let them through and be noticed. variant must be 0 to 2, as the index is
    // not checked; an unknown kind throws from at.
    static const std::map<std::string, std::vector<Record>> wrong = {
        {"int", {"12", Record::array({12}), Record{{"v", 12}}}},
        {"bool", {"true", Record::array({true}), Record{{"v", true}}}},
        {"text", {5, Record::array({"a"}), Record{{"a", "b"}}}},
        {"list", {Record{{"0", "brann"}}, "brann", 3}},
        {"map", {Record::array({1, 2}), "abc", 3}},
    };
    return wrong.at(kind)[static_cast<size_t>(variant)];
}

std::string _kind_of(const Record& v) {
    // Whatever none of these checks catches counts as a map, so null would too; _full_state holds
    // no null. Reals and integers both count as int.
    if (v.is_boolean()) return "bool";
    if (v.is_number()) return "int";
    if (v.is_string()) return "text";
    if (v.is_array()) return "list";
    return "map";
}

TEST(PlayerDataState, BadValuesKeepTheDefaults) {
    ScopedClock time;
    PlayerSession s;
    PlayerData& p = *s.player;
    p.apply_state(Record::object());
    const Record reset = _fields(p);

    struct Case {
        std::string name;
        Record state;
        Record expect = Record::object();  // fields that differ from the reset ones
    };
    std::vector<Case> cases;
    const Record full = _full_state();
    const char* names[] = {"texts for numbers, numbers for texts", "lists for records and values",
                           "records for lists and values"};
    for (int variant = 0; variant < 3; ++variant) {
        Record state = Record::object();
        for (const auto& [key, value] : full.items()) {
            state[key] = _wrong_kind(_kind_of(value), variant);
        }
        cases.push_back({names[variant], state});
    }
    Record nulls = Record::object();
    for (const auto& [key, value] : full.items()) nulls[key] = nullptr;
    cases.push_back({"null everywhere", nulls});
    // Below the top level the treatment differs by field. Counts in collection are made whole,
    // with 0 for what is no number and 2 for 2.7, and the hero stays listed; tower is kept as it
    // came, text "4" included; today and afk fall back to their defaults.
    cases.push_back({"wrong kinds one level down",
                     parse_json(R"({"collection": {"brann": "deux", "pip": [1], "ilo": 2.7},
                         "today": {"pvp": "2", "raid": {}}, "afk_view": {"seconds": [3600]},
                         "afk": {"quick_day": 5, "quick_used": "1"}, "mail": 3,
                         "tower": {"best": "4"}, "story": [1, {"a": 2}]})"),
                     parse_json(R"({"collection": {"brann": 0, "pip": 0, "ilo": 2},
                         "tower": {"best": "4"}})")});
    // Reals outside the 64-bit range stop at its ends instead of wrapping: 1e19 is above about
    // 9.22e18 and becomes the maximum. For the chest, -9.3e18 seconds stop at the minimum, and the
    // clock minus that minimum would overflow, so since stops at the maximum.
    cases.push_back({"numbers beyond every integer",
                     parse_json(R"({"gems": 1e300, "gold": -1e300, "levels": {"brann": 1e19},
                         "afk_view": {"seconds": -9.3e18}, "mail_count": -1e30})"),
                     Record{{"gems", std::numeric_limits<int64_t>::max()},
                            {"gold", std::numeric_limits<int64_t>::min()},
                            {"mail_count", std::numeric_limits<int64_t>::min()},
                            {"levels", {{"brann", std::numeric_limits<int64_t>::max()}}},
                            {"afk",
                             {{"since", std::numeric_limits<int64_t>::max()},
                              {"quick_day", ""},
                              {"quick_used", 0}}}}});
    cases.push_back({"a state that is no record", Record::array({1, 2})});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From a full state, so that a bad value shows as a field left over.
        p.apply_state(_full_state());
        // story_seen is merged rather than reset, so the intro of the full state would otherwise
        // survive. Emptied here, it can only hold what the bad state brought in, and none of that
        // may be anything but text.
        p.story_seen = Record::array();
        p.apply_state(c.state);
        Record expected = reset;
        for (const auto& [key, value] : c.expect.items()) expected[key] = value;
        EXPECT_EQ(_fields(p), expected);
        for (const Record& id : p.story_seen) EXPECT_TRUE(id.is_string()) << id;
    }
}

TEST(PlayerDataRemote, AnswersAreNormalisedAppliedAndTheirMailShown) {
    PlayerSession s;
    // The answer is normalised throughout, also in nested records and in keys outside the state:
    // 1.0 becomes 1, -0.0 becomes an integer, 2.5 stays a real. The number in mail is skipped as a
    // notice but stays in the answer, so its size is 3.
    s.server.answer_json("POST", "/gear/equip",
                         parse_json(R"({"state": {"gems": 5.0, "collection": {"brann": 2.0}},
                             "list": [1.0, 2.5, -0.0], "o": {"n": 7.0, "d": [{"m": -2.0}]},
                             "mail": ["Colis reçu.", 3, "Merci !"]})"));
    const Record answer = s.remote("POST", "/gear/equip", Record{{"item", "i1"}});
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"changed", "notice: Colis reçu.", "notice: Merci !"}));
    EXPECT_EQ(s.player->gems, 5);
    // The kind has to be checked apart, because 1.0 and 1 compare equal.
    EXPECT_TRUE(answer["list"][0].is_number_integer());
    EXPECT_TRUE(answer["list"][1].is_number_float());
    EXPECT_TRUE(answer["list"][2].is_number_integer());
    EXPECT_TRUE(answer["o"]["n"].is_number_integer());
    EXPECT_EQ(answer["o"]["d"][0]["m"], -2);
    EXPECT_TRUE(answer["o"]["d"][0]["m"].is_number_integer());
    EXPECT_TRUE(answer["state"]["gems"].is_number_integer());
    EXPECT_EQ(answer["mail"].size(), 3u);
    EXPECT_EQ(s.server.requests().at(0).json(), (Record{{"item", "i1"}}));
}

TEST(PlayerDataRemote, FailuresShowTheirErrorAndA401EndsTheSession) {
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        bool ends_session;
        std::vector<std::string> log;
    } cases[] = {
        {"401",
         ScriptedAnswer::json(Record{{"detail", "Session expirée."}}, 401),
         true,
         {"session_required", "error: Session expirée."}},
        {"400 with a detail",
         ScriptedAnswer::json(Record{{"detail", "Pas assez d'or."}}, 400),
         false,
         {"error: Pas assez d'or."}},
        {"500 without a detail",
         ScriptedAnswer::text("<html>oups</html>", 500),
         false,
         {"error: Erreur du serveur (500)."}},
        {"404 page",
         ScriptedAnswer::text("<html>absent</html>", 404),
         false,
         {"error: Erreur du serveur (404)."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSession s;
        s.api->save_session("jeton");
        s.player->apply_state(Record{{"gems", 9}});
        s.log.clear();
        s.server.answer("POST", "/gear/equip", c.answer);
        // A failure is answered with an empty record, whatever the body held. Callers learn of it
        // from that alone; the message has already been logged. On a 401 session_required comes
        // first, then the text.
        EXPECT_EQ(s.remote("POST", "/gear/equip", Record{{"item", "i1"}}), Record::object());
        EXPECT_EQ(s.log, c.log);
        EXPECT_EQ(s.player->logged_in, !c.ends_session);
        EXPECT_EQ(s.api->has_session(), !c.ends_session);
        EXPECT_EQ(std::filesystem::exists(s.folder.file("session.json")), !c.ends_session);
        EXPECT_EQ(s.player->gems, 9);  // a failure applies nothing
    }
    // No answer at all: the fixed text, and the session stays.
    PlayerSession s;
    s.api->save_session("jeton");
    // Keeps the wait for a server that does not answer short. Unlike a 401, silence says nothing
    // about the session, so the stored one stays.
    s.api->set_timeout_ms(200);
    ScriptedAnswer silent;
    silent.silent = true;
    s.server.answer("GET", "/me", silent);
    EXPECT_EQ(s.remote("GET", "/me"), Record::object());
    EXPECT_EQ(s.log, std::vector<std::string>{"error: Serveur injoignable. Vérifie ta connexion."});
    EXPECT_TRUE(s.api->has_session());
}

TEST(PlayerDataRemote, SuccessWithoutARecordIsEmpty) {
    PlayerSession s;
    // A 200 with no body and one with a list both come back as an empty record, and neither counts
    // as a state: no redraw, no error and no log-in.
    s.server.answer("GET", "/me", ScriptedAnswer::text("", 200, "application/json"));
    s.server.answer("GET", "/liste", ScriptedAnswer::text("[1, 2]", 200, "application/json"));
    EXPECT_EQ(s.remote("GET", "/me"), Record::object());
    EXPECT_EQ(s.remote("GET", "/liste"), Record::object());
    EXPECT_TRUE(s.log.empty());
    EXPECT_FALSE(s.player->logged_in);
}

TEST(PlayerDataLogin, RequestBodies) {
    struct Case {
        const char* name;
        bool create;
        std::string email;
        bool age;
        std::string path;
        Record body;
    } cases[] = {
        {"log-in sends only the name and password", false, "lina@exemple.fr", true, "/auth/login",
         Record{{"username", "Lina"}, {"password", "s3cret"}}},
        {"sign-up trims the e-mail", true, "  lina@exemple.fr \n", true, "/auth/register",
         Record{{"username", "Lina"},
                {"password", "s3cret"},
                {"email", "lina@exemple.fr"},
                {"age_confirmed", true}}},
        {"sign-up with spaces only sends an empty e-mail", true, "   ", false, "/auth/register",
         Record{{"username", "Lina"},
                {"password", "s3cret"},
                {"email", ""},
                {"age_confirmed", false}}},
        {"sign-up without e-mail", true, "", false, "/auth/register",
         Record{{"username", "Lina"}, {"password", "s3cret"}, {"age_confirmed", false}}},
    };
    // Whether an e-mail is sent is decided before trimming, its value after. Three spaces are not
    // empty, so the key goes out with an empty text; an empty string leaves the key out. Log-in
    // passes over both the e-mail and the age, though the caller gives them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSession s;
        s.server.answer_json("POST", c.path,
                             Record{{"token", "jeton"}, {"state", {{"username", "Lina"}}}});
        EXPECT_EQ(s.login("Lina", "s3cret", c.create, c.email, c.age), "");
        ASSERT_EQ(s.server.requests().size(), 1u);
        EXPECT_EQ(s.server.requests()[0].method, "POST");
        EXPECT_EQ(s.server.requests()[0].path, c.path);
        EXPECT_EQ(s.server.requests()[0].json(), c.body);
    }
}

TEST(PlayerDataLogin, OnlyACompleteAnswerOpensASession) {
    const Record state = Record{{"username", "Lina"}, {"mail_count", 2}};
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        std::string result;
    } cases[] = {
        {"refused with a detail",
         ScriptedAnswer::json(Record{{"detail", "Pseudo déjà pris."}}, 400), "Pseudo déjà pris."},
        {"401 is only an answer",
         ScriptedAnswer::json(Record{{"detail", "Mot de passe incorrect."}}, 401),
         "Mot de passe incorrect."},
        {"no token", ScriptedAnswer::json(Record{{"state", state}}), Api::ERROR_REFUSED},
        {"empty token", ScriptedAnswer::json(Record{{"token", ""}, {"state", state}}),
         Api::ERROR_REFUSED},
        {"token not a text", ScriptedAnswer::json(Record{{"token", 12}, {"state", state}}),
         Api::ERROR_REFUSED},
        {"no state", ScriptedAnswer::json(Record{{"token", "neuf"}}), Api::ERROR_REFUSED},
        {"state not a record", ScriptedAnswer::json(Record{{"token", "neuf"}, {"state", {1, 2}}}),
         Api::ERROR_REFUSED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSession s;
        // An earlier session is in place so that a refused log-in can be seen to leave it alone.
        // Even a 401 is only a text returned to the caller here, while through remote it ends the
        // session.
        s.api->save_session("ancien");
        s.server.answer("POST", "/auth/login", c.answer);
        EXPECT_EQ(s.login("Lina", "s3cret", false), c.result);
        EXPECT_EQ(s.server.requests().at(0).header("Authorization"), "Bearer ancien");
        EXPECT_TRUE(s.log.empty());
        EXPECT_FALSE(s.player->logged_in);
        EXPECT_EQ(s.player->username, "");
        EXPECT_EQ(s.api->token(), "ancien");
    }

    PlayerSession s;
    s.server.answer_json("POST", "/auth/login",
                         Record{{"token", "neuf"}, {"state", state}, {"mail", {"Bienvenue !"}}});
    EXPECT_EQ(s.login("Lina", "s3cret", false), "");
    // mail_count rises from 0 to 2 while the state is applied, so that notice comes before the
    // redraw; the answer's own mail follows only once the state is in place.
    EXPECT_EQ(s.log, (std::vector<std::string>{
                         "notice: 2 courriers t'attendent : Menu → Boîte aux lettres", "changed",
                         "notice: Bienvenue !"}));
    EXPECT_TRUE(s.player->logged_in);
    EXPECT_EQ(s.player->username, "Lina");
    EXPECT_EQ(s.api->token(), "neuf");
    EXPECT_TRUE(std::filesystem::exists(s.folder.file("session.json")));
}

TEST(PlayerDataLogin, ResumeLogOutAndLogInAgain) {
    PlayerSession s;
    // Without a stored session nothing is sent.
    EXPECT_FALSE(QCoro::waitFor(s.player->resume_session()));
    EXPECT_TRUE(s.server.requests().empty());

    s.api->save_session("jeton");
    s.server.answer_json(
        "GET", "/me",
        Record{{"state", {{"username", "Lina"}, {"mail_count", 1}, {"story", {"intro"}}}}});
    EXPECT_TRUE(QCoro::waitFor(s.player->resume_session()));
    EXPECT_TRUE(s.player->logged_in);
    EXPECT_EQ(s.server.requests().at(0).header("Authorization"), "Bearer jeton");

    s.log.clear();
    // The token is still on the request, so it is sent before the session is dropped. This test
    // scripts no answer for the path, and the log shows nothing but session_required: log-out does
    // not wait for the server's consent.
    QCoro::waitFor(s.player->logout());
    ASSERT_EQ(s.server.requests().size(), 2u);
    EXPECT_EQ(s.server.requests()[1].path, "/auth/logout");
    EXPECT_EQ(s.server.requests()[1].header("Authorization"), "Bearer jeton");
    EXPECT_EQ(s.log, std::vector<std::string>{"session_required"});
    EXPECT_FALSE(s.player->logged_in);
    EXPECT_FALSE(s.api->has_session());
    EXPECT_FALSE(std::filesystem::exists(s.folder.file("session.json")));
    // Mail count and seen scenes are cleared because the next state is compared or merged with
    // them. Had the count stayed at 1, the next account's 2 would be a rise of one and give the
    // single-mail text; scenes left over would count as seen for that account.
    EXPECT_EQ(s.player->mail_count, 0);
    EXPECT_TRUE(s.player->story_seen.empty());
    EXPECT_EQ(s.player->username, "Lina");  // kept until the next state replaces it

    // The next account's two waiting mails are news again.
    s.log.clear();
    s.server.answer_json("POST", "/auth/login",
                         Record{{"token", "autre"}, {"state", {{"mail_count", 2}}}});
    EXPECT_EQ(s.login("Mo", "s3cret", false), "");
    EXPECT_EQ(s.log.at(0), "notice: 2 courriers t'attendent : Menu → Boîte aux lettres");
    EXPECT_EQ(s.player->username, "");

    // A stored session the server no longer knows: the log-in form comes back.
    s.server.answer_json("GET", "/me", Record{{"detail", "Session expirée."}}, 401);
    s.log.clear();
    // A stored token is no proof of a session: resuming asks the server, and its 401 clears the
    // token and returns false.
    EXPECT_FALSE(QCoro::waitFor(s.player->resume_session()));
    EXPECT_EQ(s.log, (std::vector<std::string>{"session_required", "error: Session expirée."}));
    EXPECT_FALSE(s.api->has_session());
}

// The wait has to be longer than 60 seconds, not equal to it: at 60 nothing is due, at 61 it is. A
// refresh starts the count again, so 59 seconds later the answer is no and at 61 yes. The run's
// start counts like a refresh.
TEST(PlayerDataRemote, DayChangeRefreshAtMostOnceAMinute) {
    ScopedClock time;
    PlayerSession s;
    PlayerData& p = *s.player;
    s.server.answer_json("GET", "/me", Record{{"state", {{"gems", 3}}}});
    EXPECT_FALSE(p.remote_refresh_due());  // not logged in
    p.apply_state(Record::object());
    time.clock.advance(60);
    EXPECT_FALSE(p.remote_refresh_due());  // never in the first minute of the run
    time.clock.advance(1);
    EXPECT_TRUE(p.remote_refresh_due());
    QCoro::waitFor(p.refresh_remote());
    EXPECT_EQ(p.gems, 3);
    EXPECT_EQ(s.server.requests().size(), 1u);
    EXPECT_FALSE(p.remote_refresh_due());
    time.clock.advance(59);
    EXPECT_FALSE(p.remote_refresh_due());
    time.clock.advance(2);
    EXPECT_TRUE(p.remote_refresh_due());
}

}  // namespace
}  // namespace ardanel
