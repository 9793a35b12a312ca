// The home town's rules without widgets: fitting the plan, the daylight, the badges, the event
// button, the guild members who walk, the chat lines they speak and the walkers' motion.
#include "screens/town_rules.h"

#include <gtest/gtest.h>

#include "core/rng.h"
#include "rules/event_config.h"
#include "state/player_data_fixture.h"

namespace ardanel {
namespace {

using testing::PlayerSession;

// ---- Fitting ---------------------------------------------------------------------------------

TEST(TownLayoutFit, CoversUnlessTooTallThenFits) {
    // The first three values go into the fit and the others must come out of it. The top of 86 is
    // the header's 100 less 14, so the plan starts 14 px under the header's lower edge and has h −
    // 86 px of height to fill: 914, 1514 and 1600 px in the three rows.
    struct Row {
        double w, h, header;
        double top, scale, plan_w, plan_h, origin_x;
        int figure;
    };
    const Row rows[] = {
        // The cover scale 5.556 would make the plan 1667 px high, more than 1.1 × 914.
        {1000, 1000, 100, 86, 3.047, 548.4, 914, 225.8, 2},
        // A phone: the plan covers the height and its sides are cut.
        {720, 1600, 100, 86, 5.047, 908.4, 1514, -94.2, 4},
        // Within 10 % of the height the plan still covers.
        {1000, 1686, 100, 86, 5.556, 1000, 1666.7, 0, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.w) + "x" + ::testing::PrintToString(r.h));
        // The plan is 180 by 300 units, as the numbers show. For 720 × 1600 the width asks for 720
        // / 180 = 4 and the height for 1514 / 300 = 5.047; the larger one covers both, making the
        // plan 908.4 px wide. Centring it gives (720 − 908.4) / 2 = −94.2, so a negative origin
        // means that the sides are cut.
        const TownFit f = TownLayout::fit(QSizeF(r.w, r.h), r.header);
        ASSERT_TRUE(f.valid);
        EXPECT_DOUBLE_EQ(f.top, r.top);
        EXPECT_NEAR(f.scale, r.scale, 0.001);
        EXPECT_NEAR(f.plan.width(), r.plan_w, 0.1);
        EXPECT_NEAR(f.plan.height(), r.plan_h, 0.1);
        EXPECT_NEAR(f.origin.x(), r.origin_x, 0.1);
        EXPECT_DOUBLE_EQ(f.origin.y(), r.top);
        EXPECT_EQ(f.figure_scale, r.figure);
        // The square stands at plan x 90, half of the 180 units, so it lands in the middle of the
        // window whether the plan is cut or has margins: 225.8 + 90 × 3.0467 = 500 for the first
        // row. The scale comes from the fit because the row's own is rounded, while the row's
        // origin_x is exact enough for 1e-9.
        EXPECT_NEAR(f.to_screen(PLAZA).x(), r.origin_x + 90 * f.scale, 1e-9);
    }
}

// A zero or negative width gives an invalid fit, so a caller has to look at valid before it uses
// the other fields. The figure scale is a whole number worked out apart from the plan's, and it is
// still 2 at a plan scale of 1.0.
TEST(TownLayoutFit, NoWidthDoesNothing) {
    EXPECT_FALSE(TownLayout::fit(QSizeF(0, 900), 100).valid);
    EXPECT_FALSE(TownLayout::fit(QSizeF(-5, 900), 100).valid);
    EXPECT_EQ(TownLayout::figure_scale(1.0), 2);
    EXPECT_EQ(TownLayout::figure_scale(4.0), 3);
}

// ---- Daylight --------------------------------------------------------------------------------

TEST(TownDaylight, KeyframesBlendAndTheNightFollowsTheGreen) {
    // Each row is an hour and the tint expected at it. The night value follows from the green
    // alone: 0 at full green, 1 at the night's 0.55, so night = (1 − g) / 0.45. At 7.0 that is
    // 0.16 / 0.45 = 0.356.
    struct Row {
        double hour, r, g, b, night;
    };
    const Row rows[] = {
        {3.0, 0.52, 0.55, 0.85, 1.0},
        {6.0, 0.76, 0.695, 0.785, 0.678},
        {7.0, 1.0, 0.84, 0.72, 0.356},
        {12.0, 1, 1, 1, 0},
        {17.5, 1, 1, 1, 0},
        {18.5, 0.99, 0.88, 0.91, 0.267},
        {19.5, 0.98, 0.76, 0.82, 0.533},
        {20.5, 0.75, 0.655, 0.835, 0.767},
        {0.0, 0.52, 0.55, 0.85, 1.0},
        {23.99, 0.52, 0.55, 0.85, 1.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.hour);
        // The half-way hours prove the blend to be linear: 18.5 lies between 17.5 (all 1) and 19.5
        // (0.98, 0.76, 0.82), which gives 0.99, 0.88, 0.91. The rows for 23.99 and 0.0 expect the
        // same colour, so nothing jumps at midnight.
        const Daylight d = daylight(r.hour);
        EXPECT_NEAR(d.r, r.r, 1e-9);
        EXPECT_NEAR(d.g, r.g, 1e-9);
        EXPECT_NEAR(d.b, r.b, 1e-9);
        EXPECT_NEAR(d.night, r.night, 0.001);
    }
}

// ---- Badges ----------------------------------------------------------------------------------

TEST(TownBadges, EachBuildingFollowsItsRule) {
    // The player is first put into a state where none of the four offline badges has a reason to
    // light. The checks below prove that dark start, without which a lit badge in the table would
    // say nothing about the change made by its row.
    PlayerSession offline(false);
    PlayerData& p = *offline.player;
    p.tickets = 0;
    p.avatar_custom = true;
    p.stages_cleared = p.stage_data.stage_count();
    p.team = Record::array();
    p.quests->from_dict(Record::object());
    auto rules = badge_rules(p);
    EXPECT_FALSE(rules["autel"]);
    EXPECT_FALSE(rules["tour"]);
    EXPECT_FALSE(rules["atelier"]);
    EXPECT_FALSE(rules["forge"]);
    // Offline there is neither arena nor guild hall to light.
    p.today_pvp = 0;
    // The same count of 0 lights the arena in ArenaAndHallOnlineOnly, so here it is being offline
    // that keeps it dark.
    p.guild = Record{{"tag", "AUB"}};
    EXPECT_FALSE(badge_rules(p)["arene"]);
    EXPECT_FALSE(badge_rules(p)["hall"]);

    struct Row {
        const char* building;
        std::function<void(PlayerData&)> light;
    };
    const Row rows[] = {
        {"autel", [](PlayerData& q) { q.tickets = 1; }},
        {"tour", [](PlayerData& q) { q.stages_cleared = q.stage_data.stage_count() - 1; }},
        {"atelier", [](PlayerData& q) { q.avatar_custom = false; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.building);
        // The changes pile up on one player and nothing is undone between rows. This works because
        // a row looks only at its own building, which was dark until its change; a new row has to
        // use a building that no earlier row has lit.
        r.light(p);
        EXPECT_TRUE(badge_rules(p)[r.building]);
    }
}

// Gold and potions are plentiful from the start, so that cost cannot be what keeps the forge dark
// for the absent hero. Only the team changes between the first two checks.
TEST(TownBadges, ForgeLightsOnlyForOwnedTeamHeroes) {
    PlayerSession offline(false);
    PlayerData& p = *offline.player;
    p.gold = 1'000'000'000;
    p.potions = 1'000'000;
    // A team hero the collection lacks never lights the forge.
    p.team = Record::array({"heros_absent"});
    EXPECT_FALSE(badge_rules(p)["forge"]);
    p.team = Record::array({"brann"});
    // The next check means something only if the starting collection holds this hero, so the test
    // stops here if it does not.
    ASSERT_TRUE(p.owns("brann"));
    EXPECT_TRUE(badge_rules(p)["forge"]);
    p.gold = 0;
    p.potions = 0;
    // With nothing left to spend, a hero ready to awaken is the one reason left for a light. The
    // expected value is read from awaken_info instead of being written as true or false, so the
    // check holds whatever the hero's starting state is.
    EXPECT_EQ(badge_rules(p)["forge"], get_bool(p.awaken_info("brann"), "ready"));
}

TEST(TownBadges, ArenaAndHallOnlineOnly) {
    PlayerSession online(true);
    PlayerData& p = *online.player;
    ASSERT_TRUE(p.online);
    p.today_pvp = 0;
    p.today_raid = 0;
    // No raid has been done today, which alone is not enough: without a guild the hall stays dark.
    // Adding the guild lights it, and one raid puts it out again.
    p.guild = Record();
    EXPECT_TRUE(badge_rules(p)["arene"]);
    EXPECT_FALSE(badge_rules(p)["hall"]);
    p.guild = Record{{"tag", "AUB"}};
    EXPECT_TRUE(badge_rules(p)["hall"]);
    p.today_raid = 1;
    p.today_pvp = 2;
    EXPECT_FALSE(badge_rules(p)["hall"]);
    EXPECT_FALSE(badge_rules(p)["arene"]);
}

// ---- Event button ----------------------------------------------------------------------------

Record _events_file(const char* end_points, const char* end_plain, const char* color = "3cb4f2") {
    Record events = Record::array();
    if (end_plain)
        events.push_back(Record{{"id", "sans_points"},
                                {"name", "Fête simple"},
                                {"start", "2027-01-01"},
                                {"end", end_plain},
                                {"color", color}});
    if (end_points)
        events.push_back(Record{{"id", "avec_points"},
                                {"name", "Fête des Flammes"},
                                {"start", "2027-01-01"},
                                {"end", end_points},
                                {"color", color},
                                {"points", Record{{"name", "Flammes"}, {"win", 1}}}});
    return Record{{"events", events}};
}

TEST(TownEventButton, NoneLastDayDaysLeftWithAndWithoutPoints) {
    // The two end dates shape the events file and the other fields describe the button. In rows
    // that are not visible the texts are fillers that nothing compares.
    struct Row {
        const char* end_points;
        const char* end_plain;
        bool visible;
        const char* name;
        const char* line;
        const char* opens;  // "" the news
    };
    const Row rows[] = {
        {nullptr, nullptr, false, "", "", ""},
        // An event whose end is today no longer runs.
        {nullptr, "2027-01-10", false, "", "", ""},
        {nullptr, "2027-01-11", true, "Fête simple", "dernier jour !", ""},
        {nullptr, "2027-01-13", true, "Fête simple", "encore 3 jours", ""},
        {"2027-01-13", "2027-01-20", true, "Fête des Flammes", "7 Flammes · encore 3 jours",
         "avec_points"},
        {"2027-01-11", nullptr, true, "Fête des Flammes", "7 Flammes · dernier jour !",
         "avec_points"},
        // A broken end date is skipped rather than running for ever.
        {"pas une date", "2027-01-13", true, "Fête simple", "encore 3 jours", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.end_points ? r.end_points : "-") + " / " +
                     (r.end_plain ? r.end_plain : "-"));
        // The override has to live until the end of the pass, because event_button and
        // event_press_target get only the date and no events. Each pass makes its own, so no row
        // sees the file of another.
        testing::ScopedPackagedOverride files{
            {{"data/events.json", dump_json(_events_file(r.end_points, r.end_plain))}}};
        const Record progress{{"avec_points", Record{{"points", 7}}}};
        // With today at 10 January, an end on the 13th leaves 3 days and an end on the 11th leaves
        // 1, worded as the last day. The end day itself is outside the event. The 7 comes from the
        // progress stored under the event's id, and the word after it from the event's own points
        // name.
        const EventButtonView v = event_button("2027-01-10", progress);
        EXPECT_EQ(v.visible, r.visible);
        if (!r.visible) continue;
        EXPECT_EQ(v.name, QString::fromUtf8(r.name));
        EXPECT_EQ(v.line, QString::fromUtf8(r.line));
        EXPECT_EQ(v.color, QStringLiteral("3cb4f2"));
        // The press works out its event again from the date alone, so this also checks that it
        // agrees with the button: the id of an event with points, or nothing for the news.
        EXPECT_EQ(event_press_target("2027-01-10"), QString::fromUtf8(r.opens));
    }
}

// The values break the rule in different ways: a leading hash sign, letters outside a to f, five
// digits, no digits and eight digits. The event still gets its button, in the default colour.
TEST(TownEventButton, ColourThatIsNotSixHexDigitsFallsBack) {
    for (const char* color : {"#3cb4f2", "zzzzzz", "3cb4f", "", "3cb4f2ff"}) {
        SCOPED_TRACE(color);
        testing::ScopedPackagedOverride files{
            {{"data/events.json", dump_json(_events_file(nullptr, "2027-01-13", color))}}};
        EXPECT_EQ(event_button("2027-01-10", Record::object()).color, QStringLiteral("f2c45f"));
    }
}

// ---- Members ---------------------------------------------------------------------------------

Record _member(int64_t id, const char* name, Record extra = Record::object()) {
    Record m{{"user_id", id}, {"username", name}};
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    return m;
}

TEST(TownMembers, KeyedByUserIdSoNoNameTakesAnotherWalker) {
    const double now = 1'767'000'000.0;
    Record list = Record::array({
        _member(7, "moi_meme"),  // the player's own entry
        _member(11, "@moi", Record{{"last_seen", int64_t(now) - 599}}),
        _member(12, "npc:Marchand errant", Record{{"last_seen", int64_t(now) - 600}}),
        _member(11, "doublon"),           // a repeated user id
        Record{{"username", "sans_id"}},  // no user id
        Record{{"user_id", "13"}, {"username", "id_texte"}},
        _member(14, "sans_vu"),
    });
    // The player is user 7. Of the seven entries three walk: 11, 12 and 14. The player's own
    // entry, the second 11, the one without an id and the one whose id is text are left out.
    const GuildWalkers g =
        guild_walkers(Record{{"guild", Record{{"name", "Aube"}, {"member_list", list}}}}, 7, now);
    ASSERT_TRUE(g.in_guild);
    ASSERT_EQ(g.members.size(), 3u);
    // Keys are "u:" and the user id, while townsfolk have keys starting with "npc:". A member who
    // takes the name of a townsperson therefore gets neither that walker's key nor its npc flag.
    EXPECT_EQ(g.members[0].key, QStringLiteral("u:11"));
    EXPECT_EQ(g.members[0].username, QStringLiteral("@moi"));
    EXPECT_FALSE(g.members[0].me);
    EXPECT_EQ(g.members[1].key, QStringLiteral("u:12"));
    EXPECT_FALSE(g.members[1].npc);
    // Being seen recently means strictly less than 600 s ago, so 599 passes and 600 does not.
    EXPECT_TRUE(g.members[0].seen_recently(now));   // 599 s
    EXPECT_FALSE(g.members[1].seen_recently(now));  // 600 s
    EXPECT_FALSE(g.members[2].seen_recently(now));  // never seen
    // The player counts in both totals without being in members: 3 walkers + 1 = 4 people, and
    // member 11 + the player = 2 online.
    EXPECT_EQ(g.people, 4);
    EXPECT_EQ(g.online, 2);
    EXPECT_EQ(g.info, QStringLiteral("Aube · 4 membres en ville · 2 en ligne"));
}

TEST(TownMembers, BadAnswersGiveDefaults) {
    const double now = 1'767'000'000.0;
    struct Row {
        const char* name;
        Record answer;
        bool in_guild;
        size_t walking;
        const char* info;
    };
    // An entry with a good id and every other field wrong: text for the time and the avatar, a
    // number for the title, and no name at all. It must still walk, with the defaults checked in
    // the loop below.
    Record odd =
        _member(5, "bizarre", Record{{"last_seen", "hier"}, {"avatar", "cape"}, {"title", 3}});
    odd.erase("username");
    const Row rows[] = {
        {"no guild", Record::object(), false, 0, ""},
        {"guild null", Record{{"guild", nullptr}}, false, 0, ""},
        {"member_list not a list",
         Record{{"guild", Record{{"name", "Aube"}, {"member_list", "x"}}}}, true, 0,
         "Aube · 1 membre en ville · 1 en ligne"},
        {"odd entry",
         Record{{"guild",
                 Record{{"name", "Aube"}, {"member_list", Record::array({odd, 3, nullptr})}}}},
         true, 1, "Aube · 2 membres en ville · 1 en ligne"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A guild whose list cannot be read still counts as a guild, with the player as its one
        // person and the singular "membre". In the last row the number and the null are dropped,
        // so the odd entry and the player make 2.
        const GuildWalkers g = guild_walkers(r.answer, 1, now);
        EXPECT_EQ(g.in_guild, r.in_guild);
        ASSERT_EQ(g.members.size(), r.walking);
        if (r.in_guild) {
            EXPECT_EQ(g.info, QString::fromUtf8(r.info));
        }
        for (const WalkerInfo& w : g.members) {
            EXPECT_EQ(w.username, QString());
            EXPECT_TRUE(w.avatar.is_object() && w.avatar.empty());
            EXPECT_EQ(w.last_seen, 0);
            EXPECT_FALSE(w.seen_recently(now));
            EXPECT_EQ(w.title, QString());
        }
    }
}

TEST(TownMembers, FortyOfFiveHundredWalkAndTheInfoLineCountsAll) {
    const double now = 1'767'000'000.0;
    Record list = Record::array();
    for (int i = 0; i < 500; ++i)
        list.push_back(_member(100 + i, ("m" + std::to_string(i)).c_str(),
                               Record{{"last_seen", int64_t(now)}}));
    // The limit of 40 cuts the walkers but not the counts: 500 entries and the player give 501.
    // All were seen at the same moment, and the first forty of the list walk, ids 100 to 139.
    const GuildWalkers g =
        guild_walkers(Record{{"guild", Record{{"name", "Aube"}, {"member_list", list}}}}, 1, now);
    ASSERT_EQ(g.members.size(), 40u);
    EXPECT_EQ(g.members.front().key, QStringLiteral("u:100"));
    EXPECT_EQ(g.members.back().key, QStringLiteral("u:139"));
    EXPECT_EQ(g.info, QStringLiteral("Aube · 501 membres en ville · 501 en ligne"));
}

TEST(TownMembers, TownsfolkHaveFixedSpotsAndPortraits) {
    const auto folk = townsfolk();
    ASSERT_EQ(folk.size(), 4u);
    EXPECT_EQ(folk[2].key, QStringLiteral("npc:Marchand errant"));
    EXPECT_EQ(folk[2].portrait, QStringLiteral("portrait_npc_marchand"));
    EXPECT_EQ(folk[2].job, QPointF(101, 196));
    EXPECT_EQ(get_string(folk[2].avatar, "cape"), "");
    EXPECT_EQ(get_string(folk[0].avatar, "hair_color"), "f6e09a");
    for (const WalkerInfo& w : folk) EXPECT_TRUE(w.npc);
}

// ---- Chat ------------------------------------------------------------------------------------

Record _line(Record id, const char* user, Record t, const std::string& text) {
    return Record{{"id", id}, {"user", user}, {"t", t}, {"text", text}};
}

TEST(TownChat, FirstBatchSpeaksOnlyRecentLinesLaterOnesAll) {
    const double now = 1'767'000'000.0;
    const Record batch{{"available", true},
                       {"messages", Record::array({_line(4, "a", int64_t(now) - 91, "vieux"),
                                                   _line(5, "b", int64_t(now) - 90, "récent"),
                                                   _line(6, "c", "hier", "t texte"),
                                                   _line(7, "d", nullptr, "sans t")})}};
    // A last id of −1 means that nothing has been read yet. Of the four lines only the one exactly
    // 90 s old speaks: 91 s is too old, and a time that is text or null does not count as recent.
    // The last id still rises to 7, so the silent lines count as read.
    const ChatSpeech first = chat_speech(-1, batch, now);
    EXPECT_EQ(first.last_id, 7);
    ASSERT_EQ(first.lines.size(), 1u);
    EXPECT_EQ(first.lines[0].user, "b");
    // Once there is a last id, age no longer matters: ids 4 to 7 are all above 3, so even the old
    // line and those without a usable time are spoken.
    const ChatSpeech later = chat_speech(3, batch, now);
    EXPECT_EQ(later.lines.size(), 4u);
    EXPECT_EQ(later.last_id, 7);
}

TEST(TownChat, LastIdMovesOnlyUpByIntegers) {
    const double now = 1'767'000'000.0;
    struct Row {
        const char* name;
        int64_t last;
        Record batch;
        int64_t expect;
    };
    // An answer that is empty or not available leaves −1, so the next one is still the first
    // batch. An available answer without messages moves −1 to 0 but leaves a 9 alone. Only an
    // integer above the last id raises it.
    const Row rows[] = {
        {"empty answer", -1, Record::object(), -1},
        {"not available", -1, Record{{"available", false}, {"messages", Record::array()}}, -1},
        {"no messages first", -1, Record{{"available", true}, {"messages", Record::array()}}, 0},
        {"no messages later", 9, Record{{"available", true}, {"messages", Record::array()}}, 9},
        {"text id", 9,
         Record{{"available", true}, {"messages", Record::array({_line("12", "a", 0, "x")})}}, 9},
        {"lower id", 9,
         Record{{"available", true}, {"messages", Record::array({_line(3, "a", 0, "x")})}}, 9},
        {"float id", 9,
         Record{{"available", true}, {"messages", Record::array({_line(12.5, "a", 0, "x")})}}, 9},
        {"higher id", 9,
         Record{{"available", true}, {"messages", Record::array({_line(12, "a", 0, "x")})}}, 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(chat_speech(r.last, r.batch, now).last_id, r.expect);
    }
}

TEST(TownChat, BubbleHoldsNinetyCodePoints) {
    const QString two_hundred = QString(200, QLatin1Char('a'));
    EXPECT_EQ(bubble_text(two_hundred).size(), 90);
    // Characters outside the basic plane count once and are never cut in half.
    QString faces;
    for (int i = 0; i < 100; ++i) faces += QString::fromUtf8("😀");
    const QString cut = bubble_text(faces);
    // QString counts UTF-16 units and each of these faces takes two, so 90 faces are 180 units.
    // Cutting by units could leave half a pair at the end, which the next check would find as a
    // high surrogate.
    EXPECT_EQ(cut.toUcs4().size(), 90);
    EXPECT_FALSE(cut.back().isHighSurrogate());
    // Markup comes back exactly as it went in, neither removed nor escaped.
    EXPECT_EQ(bubble_text(QStringLiteral("<b>salut</b>")), QStringLiteral("<b>salut</b>"));
}

// ---- Motion ----------------------------------------------------------------------------------

TEST(TownWalkerStep, SeededWalkerReachesItsTargetAndGoesIn) {
    SeededRng rng(42);
    WalkerMotion w;
    w.pos = PLAZA;
    w.target = BUILDINGS[4].door;  // the altar's door
    w.building = QStringLiteral("autel");
    int frames = 0;
    WalkerEvent e = WalkerEvent::none;
    // The frame limit makes a walker that never arrives fail the assertion after the loop instead
    // of hanging the test. The step assigns e inside the condition, so the frame that goes in is
    // not counted.
    while (frames < 10000 && (e = walker_step(w, 1.0 / 60.0, rng)) != WalkerEvent::went_in) {
        ++frames;
        if (w.walking) {
            const QPointF d = w.target - w.pos;
            EXPECT_LE(std::hypot(d.x(), d.y()), 80.0);
        }
    }
    ASSERT_EQ(e, WalkerEvent::went_in);
    // 22 units per second over the distance from the square to the door.
    const QPointF d = BUILDINGS[4].door - PLAZA;
    // The tolerance of 0.1 s is six frames at 60 per second, so a pause on the way or a wrong
    // speed would show.
    EXPECT_NEAR(frames / 60.0, std::hypot(d.x(), d.y()) / WALKER_SPEED, 0.1);
    EXPECT_GE(w.inside, 3.0);
    EXPECT_LE(w.inside, 8.0);
    EXPECT_TRUE(w.building.isEmpty());
    // It comes out again, then pauses 0.5 to 2 s.
    while (walker_step(w, 1.0 / 60.0, rng) != WalkerEvent::came_out) {
    }
    EXPECT_GE(w.pause, 0.5);
    EXPECT_LE(w.pause, 2.0);
}

TEST(TownWalkerStep, TableOfTurns) {
    struct Row {
        const char* name;
        WalkerMotion start;
        bool motion;
        WalkerEvent event;
        bool walking;
        bool moved;
    };
    WalkerMotion me_at_door;
    // Position and target are equal, so this walker has arrived and the next step decides what
    // happens at the door. The copy made for the member differs only in the me flag, which puts
    // the different outcome down to that flag.
    me_at_door.me = true;
    me_at_door.pos = me_at_door.target = QPointF(148, 212);
    me_at_door.building = QStringLiteral("autel");
    WalkerMotion member_at_door = me_at_door;
    member_at_door.me = false;
    WalkerMotion far;
    far.pos = QPointF(10, 10);
    far.target = QPointF(100, 10);
    WalkerMotion npc;
    npc.npc = true;
    npc.pos = npc.target = QPointF(82, 111);
    // Shorter than one step of 1/60 s, so the pause runs out within the single step that each row
    // takes.
    npc.pause = 0.001;
    WalkerMotion inside = far;
    inside.inside = 2.0;
    const Row rows[] = {
        {"the player stops before a door", me_at_door, true, WalkerEvent::none, false, false},
        {"a member goes in", member_at_door, true, WalkerEvent::went_in, false, false},
        {"walks toward the target", far, true, WalkerEvent::none, true, true},
        {"motion off stands still", far, false, WalkerEvent::none, false, false},
        {"a townsperson waves", npc, true, WalkerEvent::wave, false, false},
        {"no wave with motion off", npc, false, WalkerEvent::none, false, false},
        {"inside stays inside with motion off", inside, false, WalkerEvent::none, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new generator with the same seed for each row keeps a row's result independent of the
        // rows before it.
        SeededRng rng(7);
        WalkerMotion w = r.start;
        EXPECT_EQ(walker_step(w, 1.0 / 60.0, rng, r.motion), r.event);
        EXPECT_EQ(w.walking, r.walking);
        EXPECT_EQ(w.pos != r.start.pos, r.moved);
        if (r.start.inside > 0) {
            EXPECT_GT(w.inside, 0.0);
        }
    }
}

TEST(TownWalkerStep, TargetsAreDoorsOrAroundTheSquare) {
    SeededRng rng(3);
    int doors = 0;
    for (int i = 0; i < 2000; ++i) {
        WalkerMotion w;
        // Each turn uses a new walker, so no earlier choice can sway the pick. A chosen building
        // must come with its own door as the target, or the walker would go in somewhere else.
        pick_target(w, rng);
        if (!w.building.isEmpty()) {
            ++doors;
            ASSERT_NE(building_of(w.building), nullptr);
            EXPECT_EQ(w.target, building_of(w.building)->door);
        } else {
            EXPECT_LE(std::abs(w.target.x() - PLAZA.x()), 30.0);
            EXPECT_LE(std::abs(w.target.y() - PLAZA.y()), 20.0);
        }
    }
    // About three picks in ten are doors. Over 2000 picks the share strays by about 0.01, so 0.04
    // leaves ample room, and the fixed seed makes the result repeatable.
    EXPECT_NEAR(doors / 2000.0, 0.3, 0.04);
}

}  // namespace
}  // namespace ardanel
