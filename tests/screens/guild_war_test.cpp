// The guild hall's war and raid tabs against the scripted server: the counters and their
// buttons, the battles handed over, and answers of the wrong kinds.
#include "screens/guild_fixture.h"
#include "ui/bar.h"

namespace ardanel::testing {
namespace {

// The two heroes have rarity 5 and 3, which the hall turns into five and three stars. With a
// beaten count above 0 the row also says how often the defence fell.
Record _defender(int64_t id, const std::string& name, int64_t power, int64_t beaten = 0) {
    return Record{
        {"user_id", id},
        {"username", name},
        {"power", power},
        {"heroes", Record::array({Record{{"rarity", 5}, {"name", "Aelis"}, {"level", 30}},
                                  Record{{"rarity", 3}, {"name", "Brom"}, {"level", 12}}})},
        {"beaten", beaten}};
}

// The caller picks the attacks left, which decide whether the buttons work, and the contributions,
// which are moved into the answer. The defenders are fixed: 21 is Orin, beaten twice, and 22 is
// Sel.
Record _gvg(int64_t attacks_left, Record contributions = Record::array()) {
    return Record{
        {"gvg",
         Record{{"in_guild", true},
                {"attacks_per_day", 3},
                {"points_win", 3},
                {"points_loss", 1},
                {"rewards", Record{{"win", 300}, {"loss", 100}}},
                {"min_members", 3},
                {"ends", "2026-03-02"},
                {"match", Record{{"opponent", Record{{"name", "Lune d'argent"}, {"tag", "LUNE"}}},
                                 {"my_score", 3},
                                 {"their_score", 12},
                                 {"attacks_left", attacks_left},
                                 {"defenders", Record::array({_defender(21, "Orin", 900, 2),
                                                              _defender(22, "Sel", 99000)})},
                                 {"contributions", std::move(contributions)}}}}}};
}

Record _raid(int64_t attacks_left, int64_t per_day, Record extra = Record::object()) {
    Record raid{
        {"in_guild", true},
        {"boss", Record{{"name", "Séraphin déchu"},
                        {"element", "Lumière"},
                        {"level", 4},
                        {"power", 5000},
                        {"hp_max", 200000},
                        {"hp_left", 120000}}},
        {"attacks_left", attacks_left},
        {"attacks_per_day", per_day},
        {"ranking", Record::array({Record{{"username", "Lina"}, {"damage", 50000}, {"attacks", 2}},
                                   Record{{"username", "Moi"}, {"damage", 1000}, {"attacks", 1}}})},
        {"week_end", "2026-03-02"}};
    // A shallow merge: a key in extra replaces or adds a top-level field of the raid, so passing a
    // boss would replace the whole boss and not single values in it.
    for (auto it = extra.begin(); it != extra.end(); ++it) raid[it.key()] = it.value();
    return Record{{"raid", raid}};
}

// One battle_requested signal, kept for checking. The signal sends the battle second, while this
// struct keeps it last, so the handlers reorder the values; as the other four are all strings, a
// swap among them would still compile.
struct Battle {
    QString title, enemy, outcome, result;
    Record battle;
};

TEST(GuildWar, MatchCountersAndDefences) {
    GuildFixture f;
    f.player().guild = Record{{"tag", "ARD"}, {"name", "Les Ardents"}};
    // Scripted before the tab is pressed, so that its first fetch finds the match. The points
    // agree with the rules in the answer: Moi has one win at 3, Lina two losses at 1 each, which
    // makes 2.
    f.answer(
        "GET", "/gvg",
        _gvg(2, Record::array(
                    {Record{{"username", "Moi"}, {"attacks", 1}, {"wins", 1}, {"points", 3}},
                     Record{{"username", "Lina"}, {"attacks", 2}, {"wins", 0}, {"points", 2}}})));
    ScriptedAnswer attack = ScriptedAnswer::json(
        Record{{"points", 3},
               {"defender", "Orin"},
               {"battle", Record{{"won", true}, {"events", Record::array()}}}});
    // The server keeps this reply back until release(), which gives the test a stretch in which
    // the attack is still under way.
    attack.held = true;
    f.server().answer("POST", "/gvg/attack", attack);
    f.open();
    f.press_tab("gvg");
    ASSERT_TRUE(f.wait_until([&] { return f.find<QWidget>("gvg_match") != nullptr; }));
    for (const char* text :
         {"3  –  12", "[ARD]", "Contre Lune d'argent · fin de la manche lundi 2 mars"})
        EXPECT_TRUE(f.shows(QString::fromUtf8(text))) << text;
    EXPECT_EQ(f.find<TextLabel>("gvg_attacks")->color(), UIKit::ACCENT);
    // The rival's tag comes from the answer, whereas [ARD] above comes from the player's own guild
    // record. Zero victories take the singular.
    for (const char* text :
         {"Défenses de [LUNE]", "★★★★★ Aelis niv. 30 · ★★★ Brom niv. 12",
          "Battu 2 fois cette semaine", "Participation de ta guilde",
          "Moi : 1 attaque, 1 victoire, 3 points", "Lina : 2 attaques, 0 victoire, 2 points"})
        EXPECT_TRUE(f.shows(QString::fromUtf8(text))) << text;
    const auto attacks = f.all("gvg_attack");
    ASSERT_EQ(attacks.size(), 2);
    // Orin was already beaten twice and can still be attacked; what counts is the number of
    // attacks left.
    EXPECT_TRUE(attacks[0]->isEnabled());
    EXPECT_TRUE(attacks[1]->isEnabled());
    f.screenshot("guild_gvg");
    f.window.resize(720, 1280);
    f.screenshot("guild_gvg_portrait");
    // Back to the wide layout before clicking, with one frame for the relayout. The button
    // pointers taken above are used after these resizes, so the test relies on a resize keeping
    // the rows.
    f.window.resize(1280, 720);
    f.frame();

    std::vector<Battle> seen;
    QObject::connect(f.hall, &SocialScreen::battle_requested,
                     [&](const QString& t, const Record& b, const QString& e, const QString& o,
                         const QString& r) {
                         seen.push_back({t, e, o, r, b});
                     });
    f.click(attacks[0]);
    ASSERT_TRUE(f.wait_until([&] { return f.count("POST", "/gvg/attack") == 1; }));
    // A second press while the attack waits is ignored, and so is a reload.
    f.click(attacks[1]);
    f.hall->reload();
    // A request sent by mistake needs time to reach the server; without this wait the unchanged
    // counts would prove little.
    QTest::qWait(30);
    EXPECT_EQ(f.count("POST", "/gvg/attack"), 1);
    EXPECT_EQ(f.count("GET", "/gvg"), 1);
    f.server().release("/gvg/attack");
    ASSERT_TRUE(f.wait_until([&] { return !seen.empty(); }));
    // 21 is the id of the first defender, so the first button is tied to the first row.
    EXPECT_EQ(f.last("POST", "/gvg/attack")->json(), (Record{{"defender_id", 21}}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "GvG · contre Orin");
    EXPECT_EQ(seen[0].enemy, "DÉFENSE DE ORIN [LUNE]");
    EXPECT_EQ(seen[0].outcome, "+3 points pour ta guilde.");
    EXPECT_EQ(seen[0].result, "");
    EXPECT_TRUE(seen[0].battle["won"].get<bool>());
    EXPECT_EQ(f.hall->return_tab, "gvg");
}

TEST(GuildWar, NoAttackLeftDisablesEveryAttack) {
    GuildFixture f;
    f.answer("GET", "/gvg", _gvg(0));
    f.open();
    f.press_tab("gvg");
    ASSERT_TRUE(f.wait_until([&] { return f.find<QWidget>("gvg_match") != nullptr; }));
    for (Button* b : f.all("gvg_attack")) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(f.find<TextLabel>("gvg_attacks")->color(), UIKit::COL_MUTED);
    // The contributions default to an empty array, and then the heading is left out too.
    EXPECT_FALSE(f.shows("Participation de ta guilde"));
    // Without a guild summary the own side is "Nous".
    EXPECT_TRUE(f.shows("[Nous]"));
}

TEST(GuildWar, NoMatchAndNoGuild) {
    GuildFixture f;
    Record gvg = _gvg(1);
    // A null match with the rest of the answer in place: the 3 in the text comes from min_members.
    gvg["gvg"]["match"] = nullptr;
    f.answer("GET", "/gvg", gvg);
    f.open();
    f.press_tab("gvg");
    ASSERT_TRUE(f.wait_until([&] {
        return f.shows(
            "Pas encore d'adversaire cette semaine.\nIl faut au moins 3 "
            "membres dans ta guilde ; le match commence dès qu'une autre "
            "guilde est prête.");
    }));
    EXPECT_TRUE(f.all("gvg_attack").empty());
    f.answer("GET", "/gvg", Record{{"gvg", Record{{"in_guild", false}}}});
    f.hall->reload();
    // Comparing the whole list of texts also proves that nothing of the earlier message remains.
    ASSERT_TRUE(f.wait_until(
        [&] { return f.texts() == QStringList{"Rejoins une guilde pour participer au GvG."}; }));
    // A failed load keeps the list.
    f.answer("GET", "/gvg", Record{{"detail", "Panne"}}, 500);
    f.hall->reload();
    ASSERT_TRUE(f.settle());
    // Leaves time for a late redraw, which would show up as changed texts.
    QTest::qWait(50);
    f.frame();
    EXPECT_EQ(f.texts(), QStringList{"Rejoins une guilde pour participer au GvG."});
}

TEST(GuildRaid, UnlimitedAttacksStillFollowTheCounter) {
    struct Case {
        int64_t left, per_day;
        const char* line;
        bool enabled;
    };
    // The two numbers do different jobs. per_day picks the wording, where 0 means unlimited, and
    // left alone decides the button and the colour. The first row shows the split: the text says
    // unlimited, yet with 0 left the button is off.
    for (const Case& c :
         std::vector<Case>{{0, 0, "Attaques illimitées", false},
                           {4, 0, "Attaques illimitées", true},
                           {0, 3, "Attaques restantes aujourd'hui : 0 / 3", false},
                           {2, 3, "Attaques restantes aujourd'hui : 2 / 3", true}}) {
        GuildFixture f;
        f.answer("GET", "/raid", _raid(c.left, c.per_day));
        f.open();
        f.press_tab("raid");
        ASSERT_TRUE(f.wait_until([&] { return f.find("raid_attack") != nullptr; }));
        EXPECT_EQ(f.find<TextLabel>("raid_attacks")->text(), c.line);
        EXPECT_EQ(f.find("raid_attack")->isEnabled(), c.enabled) << c.line;
        EXPECT_EQ(f.find<TextLabel>("raid_attacks")->color(),
                  c.left > 0 ? UIKit::ACCENT : UIKit::COL_MUTED);
    }
}

TEST(GuildRaid, HallAndWeekDamage) {
    GuildFixture f;
    f.answer(
        "GET", "/raid",
        _raid(1, 3, Record{{"my_reward", Record{{"gems", 40}, {"gold", 2500}, {"drops", 1}}}}));
    f.open();
    f.press_tab("raid");
    ASSERT_TRUE(f.wait_until([&] { return f.find("raid_attack") != nullptr; }));
    for (const char* text : {"Séraphin déchu", "Niveau 4 · Lumière", "120 000 / 200 000 PV",
                             "Récompenses de fin de semaine · lundi 2 mars",
                             "Si la semaine finissait maintenant : 40 gemmes · 2 500 or · 1 butin",
                             "1er", "2e", "50 000 dégâts · 2 attaques", "1 000 dégâts · 1 attaque"})
        EXPECT_TRUE(f.shows(QString::fromUtf8(text))) << text;
    EXPECT_EQ(f.all<QWidget>("raid_rank_me").size(), 1);
    auto* hp = f.find<Bar>("raid_hp");
    ASSERT_NE(hp, nullptr);
    // The bar takes the raw hit points instead of a percentage, so 120000 of 200000 fills it to 60
    // %.
    EXPECT_EQ(hp->maximum(), 200000);
    EXPECT_EQ(hp->value(), 120000);
    f.screenshot("guild_raid");
    f.window.resize(720, 1280);
    f.screenshot("guild_raid_portrait");
}

TEST(GuildRaid, WrongKindsAndAFailedLoad) {
    GuildFixture f;
    Record raid = _raid(1, 3, Record{{"my_reward", Record::array({1})}, {"ranking", "personne"}});
    // A boss with no hit points at all would give the bar an empty range; the check below wants a
    // maximum of at least 1.
    raid["raid"]["boss"]["hp_max"] = 0;
    raid["raid"]["boss"]["hp_left"] = 0;
    // One row lacks its name and attack count, the other is not an object. The first must still be
    // drawn, with 0 for the missing count.
    raid["raid"]["ranking"] = Record::array({Record{{"damage", 3}}, Record("x")});
    f.answer("GET", "/raid", raid);
    f.open();
    f.press_tab("raid");
    ASSERT_TRUE(f.wait_until([&] { return f.find("raid_attack") != nullptr; }));
    EXPECT_GE(f.find<Bar>("raid_hp")->maximum(), 1);
    // A reward that is a list is treated as no reward, so the hall shows the call to attack.
    EXPECT_TRUE(f.shows("Attaque le boss au moins une fois pour recevoir ta part."));
    EXPECT_TRUE(f.shows("3 dégâts · 0 attaque"));
    // A failed raid load empties the tab.
    f.answer("GET", "/raid", Record{{"detail", "Panne"}}, 500);
    f.hall->reload();
    ASSERT_TRUE(f.wait_until([&] { return f.texts().isEmpty(); }));
}

TEST(GuildRaid, AttackHandsTheBattleOver) {
    GuildFixture f;
    f.answer("GET", "/raid", _raid(2, 3));
    f.answer("POST", "/raid/attack",
             Record{{"damage", 800},
                    {"killed", true},
                    {"boss_level", 4},
                    {"battle", Record{{"won", true}, {"events", Record::array()}}}});
    f.open();
    f.press_tab("raid");
    ASSERT_TRUE(f.wait_until([&] { return f.find("raid_attack") != nullptr; }));
    std::vector<Battle> seen;
    QObject::connect(f.hall, &SocialScreen::battle_requested,
                     [&](const QString& t, const Record& b, const QString& e, const QString& o,
                         const QString& r) {
                         seen.push_back({t, e, o, r, b});
                     });
    f.click(f.find("raid_attack"));
    ASSERT_TRUE(f.wait_until([&] { return !seen.empty(); }));
    EXPECT_EQ(f.last("POST", "/raid/attack")->body, "");
    EXPECT_EQ(seen[0].title, "Raid · Boss");
    EXPECT_EQ(seen[0].enemy, "BOSS DE RAID");
    // The start alone is compared, because the damage and the payment note follow. The level shown
    // is boss_level 4 plus one.
    EXPECT_TRUE(seen[0].outcome.startsWith("Coup fatal ! Le boss tombe et revient au niveau 5."));
    EXPECT_EQ(seen[0].result, "Boss vaincu !");
    EXPECT_EQ(f.hall->return_tab, "raid");
    // A refusal replays nothing.
    f.answer("POST", "/raid/attack", Record{{"detail", "Plus d'attaque aujourd'hui."}}, 400);
    // The button is looked up again because the hall may have rebuilt its list since the first
    // attack.
    f.click(f.find("raid_attack"));
    ASSERT_TRUE(f.wait_until([&] { return f.log_has("error: Plus d'attaque aujourd'hui."); }));
    QTest::qWait(30);
    EXPECT_EQ(seen.size(), 1u);
    // A refusal must end the busy state, or the hall would go on ignoring presses as it does while
    // an attack waits.
    EXPECT_FALSE(f.hall->loading());
}

}  // namespace
}  // namespace ardanel::testing
