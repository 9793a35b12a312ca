/*
 * Checks the French texts, picture ids and bar values that the overlays derive from loosely typed
 * records. Most tests run a table of short JSON texts through one function and compare the result,
 * with missing keys, wrong types and out-of-range numbers beside the good input. The current day
 * or time is passed in as an argument, so the results do not depend on the clock, and the tests
 * share no state.
 */
#include "rules/overlay_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dates.h"

namespace ardanel {
namespace {

Record _j(const char* text) { return Record::parse(text); }

// Whole days since the epoch plus whole hours, in seconds; hour 23 is thus one hour before the
// next day begins.
int64_t _unix(int y, int m, int d, int hour) {
    return days_from_civil(y, m, d) * 86400 + hour * 3600;
}

TEST(OverlayTexts, NewsDates) {
    // The year and the leading zero of the day are dropped. Text that is not exactly three numeric
    // parts with a month from 1 to 12 comes back unchanged, so a feed may also send free text such
    // as "hier".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2025-03-07", "7 mars"},      {"2025-12-31", "31 décembre"},
        {"2025-01-01", "1 janvier"},   {"2025-08-15", "15 août"},
        {"2025-13-07", "2025-13-07"},  {"2025-00-07", "2025-00-07"},
        {"2025-03", "2025-03"},        {"hier", "hier"},
        {"2025-ab-07", "2025-ab-07"},  {"", ""},
        {"2025-03-07-1", "2025-03-07-1"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(news_date(in), out) << in;
}

TEST(OverlayTexts, EventColourAndPictures) {
    EXPECT_EQ(event_color(_j(R"({"color": "7cc8ff"})")), "7cc8ff");
    // A colour is six hex digits without "#"; a single wrong digit, as in "7cc8fz", already gives
    // the default.
    for (const char* bad : {R"({"color": "red"})", R"({"color": "#7cc8ff"})",
                            R"({"color": 12})", "{}", R"({"color": "7cc8fz"})"}) {
        EXPECT_EQ(event_color(_j(bad)), "f2c45f") << bad;
    }
    EXPECT_EQ(event_art_id(_j(R"({"illustration": "event_fete"})")), "event_fete");
    EXPECT_EQ(event_art_id(_j(R"({"illustration": "../../etc/passwd"})")), "event_default");
    EXPECT_EQ(event_art_id(_j("{}")), "event_default");
    // Tags match without regard to case, and graphics wins when a tag fits two pictures, as
    // "Nouveau graphisme" does. A usable illustration beats the tag, but a rejected one ("a/b")
    // goes straight to news_update and the tag is not tried.
    const std::vector<std::pair<const char*, const char*>> notes = {
        {R"({"tag": "GRAPHISMES"})", "news_graphics"},
        {R"({"tag": "Nouveautés"})", "news_trials"},
        {R"({"tag": "Nouveau graphisme"})", "news_graphics"},
        {R"({"tag": "Équilibrage"})", "news_update"},
        {R"({"illustration": "news_x", "tag": "graph"})", "news_x"},
        {R"({"illustration": "a/b", "tag": "graph"})", "news_update"}};
    for (const auto& [note, id] : notes) EXPECT_EQ(note_art_id(_j(note)), id) << note;
}

TEST(OverlayTexts, EventCardWhen) {
    // Before the start the days to "start" are counted, from then on the days to "end": the 1st
    // gives 5 - 1 = 4, the 9th gives 12 - 9 = 3.
    const Record e = _j(R"({"start": "2026-10-05", "end": "2026-10-12"})");
    struct Case {
        const char* day;
        const char* text;
        bool running;
    };
    for (const Case& c : {Case{"2026-10-11", "Dernier jour !", true},
                          Case{"2026-10-09", "Encore 3 jours", true},
                          Case{"2026-10-04", "Demain", false},
                          Case{"2026-10-01", "Dans 4 jours", false}}) {
        const WhenText w = event_card_when(e, c.day);
        EXPECT_EQ(w.text, c.text) << c.day;
        EXPECT_EQ(w.running, c.running) << c.day;
    }
    // The feed's own flag wins over the dates.
    Record coming = e;
    coming["active"] = false;
    EXPECT_FALSE(event_card_when(coming, "2026-10-09").running);
}

TEST(OverlayTexts, EventPageWhen) {
    const Record e = _j(R"({"start": "2026-10-05", "end": "2026-10-12"})");
    // "end" is the first day without the event. The 5th therefore leaves 12 - 5 = 7 days, the 11th
    // is the last day, and on the 12th the event is already over.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"2026-10-11", "Dernier jour !"},         {"2026-10-12", "Événement terminé."},
        {"2026-10-20", "Événement terminé."},     {"2026-10-04", "Commence demain"},
        {"2026-10-02", "Commence dans 3 jours"},  {"2026-10-05", "Encore 7 jours"}};
    for (const auto& [day, text] : cases) EXPECT_EQ(event_page_when(e, day).text, text) << day;
    EXPECT_TRUE(event_page_when(e, "2026-10-05").running);
    EXPECT_FALSE(event_page_when(e, "2026-10-12").running);
}

TEST(OverlayTexts, GemPacksFromAReplacedFile) {
    // Two of the eight entries pass. A pack needs a text id and a whole, non-negative amount
    // stored as a number: 1200.0 counts as 1200, while 2.5 and "500" drop the pack.
    const Record shop = _j(R"({"beta_free": true, "packs": [
        {"id": "a", "name": "Bourse", "gems": 300},
        {"name": "Sans id", "gems": 10},
        {"id": 4, "gems": 10},
        {"id": "b", "gems": "500"},
        {"id": "c", "gems": 2.5},
        {"id": "d", "gems": -1},
        {"id": "e", "name": "Coffre", "gems": 1200.0},
        "pas un pack"]})");
    const std::vector<GemPack> packs = gem_packs(shop);
    // ASSERT ends the test here on a wrong count, since the lines below index the list directly.
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].id, "a");
    EXPECT_EQ(packs[1].id, "e");
    EXPECT_EQ(packs[1].gems, 1200);
    EXPECT_TRUE(gem_packs(_j(R"({"packs": {"id": "a", "gems": 1}})")).empty());
    EXPECT_TRUE(gem_shop_open(shop));
    // The shop opens on the boolean true alone; the text "true" and the number 1 leave it closed.
    EXPECT_FALSE(gem_shop_open(_j(R"({"beta_free": "true"})")));
    EXPECT_FALSE(gem_shop_open(_j(R"({"beta_free": 1})")));
    EXPECT_FALSE(gem_shop_open(_j("{}")));
}

TEST(OverlayTexts, ShardCountdown) {
    const std::string tail = ". Les éclats viennent des héros en double à l'invocation.";
    // 2026-10-11 is a Sunday; the stock renews on Monday 2026-10-12.
    struct Case {
        int64_t now;
        int64_t offset;
        const char* ends;
        const char* bracket;
    };
    // Calendar days are counted, not hours: Sunday 23:00 is one hour before the renewal and still
    // reads 1 day. The bracket is left out on the day itself, for a date 12 days off, and for an
    // "ends" that is no real date.
    const std::vector<Case> cases = {
        {_unix(2026, 10, 11, 23), 0, "2026-10-12", " (dans 1 jour)"},
        {_unix(2026, 10, 9, 0), 0, "2026-10-12", " (dans 3 jours)"},
        {_unix(2026, 10, 12, 0), 0, "2026-10-12", ""},
        {_unix(2026, 10, 12, 5), 0, "2026-10-12", ""},
        {_unix(2026, 9, 30, 0), 0, "2026-10-12", ""},
        // The test tool's day offset moves "ends" on; the count follows it.
        {_unix(2026, 9, 30, 0), 9, "2026-10-12", " (dans 3 jours)"},
        {_unix(2026, 10, 11, 23), 0, "lundi", ""},
        {_unix(2026, 10, 11, 23), 0, "2026-02-30", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(shard_countdown(c.ends, c.now, c.offset),
                  std::string("Nouveau stock lundi") + c.bracket + tail)
            << c.ends << " " << c.now;
    }
    // The plain count does report 12 here, so leaving out distant dates is the work of
    // shard_countdown.
    EXPECT_EQ(days_until("2026-10-12", _unix(2026, 9, 30, 0), 0), 12);
}

TEST(OverlayTexts, ShardOffersFromOutside) {
    EXPECT_EQ(offer_count(_j(R"({"left": 2})"), "left"), 2);
    for (const char* bad : {"{}", R"({"left": -3})", R"({"left": "2"})", R"({"left": 1.5})"}) {
        EXPECT_EQ(offer_count(_j(bad), "left"), 0) << bad;
    }
    EXPECT_EQ(offer_rarity(_j("{}")), 3);
    EXPECT_EQ(offer_rarity(_j(R"({"rarity": 9})")), 5);
    EXPECT_EQ(offer_rarity(_j(R"({"rarity": 0})")), 3);
    // Missing fields fall back to type aube, slot arme and 3 stars. A slot with path characters or
    // capitals gives no icon at all, whereas an unknown kind gets the shard icon.
    const std::vector<std::pair<const char*, const char*>> icons = {
        {R"({"kind": "rune", "rarity": 4})", "aube_4"},
        {R"({"kind": "item", "slot": "casque", "rarity": 5})", "casque_5"},
        {R"({"kind": "item"})", "arme_3"},
        {R"({"kind": "item", "slot": "../x", "rarity": 5})", ""},
        {R"({"kind": "item", "slot": "Casque"})", ""},
        {R"({"kind": "tower_key"})", "cles"},
        {R"({"kind": "tickets"})", "tickets"},
        {R"({"kind": "potions"})", "potions"},
        {R"({"kind": "gold"})", "or"},
        {R"({"kind": "dragon"})", "eclats"},
        {"{}", "eclats"}};
    for (const auto& [offer, icon] : icons) EXPECT_EQ(offer_icon(_j(offer)), icon) << offer;
}

TEST(OverlayTexts, PurchaseNotices) {
    EXPECT_EQ(purchase_notice(_j(R"({"got": {"kind": "hero", "new": true}})"), "Lyra"),
              "Nouveau héros : Lyra !");
    EXPECT_EQ(purchase_notice(_j(R"({"got": {"kind": "hero", "dupe": 1}})"), "Lyra"),
              "Doublon de Lyra : éveil possible dans sa fiche.");
    EXPECT_EQ(purchase_notice(_j(R"({"got": {"kind": "rune"}})"), "Rune"), "Acheté : Rune");
}

TEST(OverlayTexts, IdleNotices) {
    // Amounts of zero or less are left out, and when none remains the whole notice is empty,
    // without its heading. One shard takes the singular, "éclat".
    const std::vector<std::tuple<const char*, bool, std::string>> cases = {
        {R"({"gold": 1500, "potions": 12, "shards": 1})", false,
         "Coffre récupéré : +1 500 or, +12 potions, +1 éclat"},
        {R"({"shards": 3})", false, "Coffre récupéré : +3 éclats"},
        {R"({"gold": 200, "potions": 0})", true, "Récolte rapide : +200 or"},
        {R"({"gold": -50, "potions": 4})", true, "Récolte rapide : +4 potions"},
        {R"({})", false, ""},
        {R"({"gold": 0, "potions": -2})", false, ""}};
    for (const auto& [reward, quick, text] : cases) {
        EXPECT_EQ(afk_notice(_j(reward), quick), text) << reward;
    }
}

TEST(OverlayTexts, Multipliers) {
    // One decimal at most, with halves rounded up: 1.25 gives 1,3, where printf's "%.1f" would
    // usually give 1.2. A decimal of 0 is dropped, so 1.04 reads 1.
    const std::vector<std::pair<double, const char*>> cases = {
        {1.5, "1,5"}, {2.0, "2"}, {1.0, "1"}, {1.25, "1,3"}, {1.04, "1"}, {3.75, "3,8"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(multiplier_text(value), text) << value;
}

TEST(OverlayTexts, GuardedStageAndChestFill) {
    // Stages count from 1 and the index from 0. A stage past the end is held at the last one, 45
    // of 30 giving 29; -1 means there is no stage to show.
    EXPECT_EQ(guarded_stage_index(0, 30), -1);
    EXPECT_EQ(guarded_stage_index(1, 30), 0);
    EXPECT_EQ(guarded_stage_index(45, 30), 29);
    EXPECT_EQ(guarded_stage_index(5, 0), -1);
    EXPECT_EQ(guarded_stage_index(-4, 30), -1);

    struct Case {
        const char* status;
        int64_t value, max;
        bool full;
    };
    // Seconds are held between 0 and the cap. A cap of 0 becomes a full bar of 1 out of 1, so the
    // maximum stays above zero.
    for (const Case& c : {Case{R"({"seconds": 1800, "cap": 3600})", 1800, 3600, false},
                          Case{R"({"seconds": 0, "cap": 0})", 1, 1, true},
                          Case{R"({"seconds": 9000, "cap": 3600})", 3600, 3600, true},
                          Case{R"({"seconds": -20, "cap": 3600})", 0, 3600, false},
                          Case{R"({"seconds": 3600, "cap": 3600})", 3600, 3600, true}}) {
        const ChestFill f = chest_fill(_j(c.status));
        EXPECT_EQ(f.value, c.value) << c.status;
        EXPECT_EQ(f.max, c.max) << c.status;
        EXPECT_EQ(f.full, c.full) << c.status;
    }
}

TEST(OverlayTexts, AchievementRows) {
    struct Case {
        const char* row;
        int64_t value, max;
        bool finished;
        const char* line;
    };
    // Progress is capped at the target, 9 of 5 showing 5 / 5. For a target of zero or less the bar
    // is 1 of 1 and finished, while the text keeps 0 / 0, even with a progress of 2.
    for (const Case& c : {Case{R"({"target": 5, "progress": 9, "gems": 50})", 5, 5, true,
                               "5 / 5 · 50 gemmes"},
                          Case{R"({"target": 10, "progress": 3, "gems": 20})", 3, 10, false,
                               "3 / 10 · 20 gemmes"},
                          Case{R"({"target": 0, "progress": 0, "gems": 5})", 1, 1, true,
                               "0 / 0 · 5 gemmes"},
                          Case{R"({"target": -3, "progress": 2})", 1, 1, true,
                               "0 / 0 · 0 gemmes"}}) {
        const RowFill f = achievement_fill(_j(c.row));
        EXPECT_EQ(f.value, c.value) << c.row;
        EXPECT_EQ(f.max, c.max) << c.row;
        EXPECT_EQ(f.finished, c.finished) << c.row;
        EXPECT_EQ(achievement_line(_j(c.row), ""), c.line) << c.row;
    }
    EXPECT_EQ(achievement_line(_j(R"({"target": 1, "progress": 1, "gems": 100})"), "Héros"),
              "1 / 1 · 100 gemmes · titre « Héros »");
    EXPECT_EQ(claim_all_notice(_j(R"({"count": 3, "gems": 200})")),
              "3 succès récupérés : +200 gemmes !");
    EXPECT_EQ(claim_all_notice(_j(R"({"count": 0, "gems": 0})")), "");
    EXPECT_EQ(claim_all_notice(_j("{}")), "");
}

}  // namespace
}  // namespace ardanel
