// The "Tour" tab driven through its real widgets: its edge cases as one table (keys, the floor
// to clear next, boss floors, levels, loot), a floor fought from its button, an answer without
// a battle, and screenshots at both shapes.
#include <gtest/gtest.h>

#include "battle/combat_fixture.h"
#include "engine/colors.h"
#include "engine/flat_box.h"
#include "engine/style_panel.h"
#include "battle/fight_view.h"
#include "rules/awakening_config.h"
#include "rules/gear_config.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::CombatFixture;
using testing::edited_data;

// Hands the edit only the "tower" section of the gear data and returns the whole edited file as
// text. Cases store that text under "data/gear.json", so the fixture loads the changed rules in
// place of the usual ones.
std::string gear_with(const std::function<void(Record&)>& edit) {
    return edited_data("gear", [&](Record& file) { edit(file["tower"]); });
}

// The cast is to a reference, so a row whose style is not a FlatBox throws and fails the test
// instead of comparing a meaningless colour.
QColor border(CombatFixture& f, int floor_n) {
    auto* row = f.row<StylePanel>(QStringLiteral("tower_row_%1").arg(floor_n));
    return dynamic_cast<const FlatBox&>(*row->style()).border_color;
}
Button* fight(CombatFixture& f, int floor_n) {
    return f.row<Button>(QStringLiteral("tower_fight_%1").arg(floor_n));
}
// Builds the widget name from the kind and the floor: "reward" and 1 give tower_reward_1. The
// cases use the kinds "floor", "power" and "reward".
QString line(CombatFixture& f, const char* kind, int floor_n) {
    return f.row<TextLabel>(QStringLiteral("tower_%1_%2").arg(QLatin1String(kind)).arg(floor_n))
        ->text();
}

// One row of the table. The files map holds replacement data by path, and an empty map keeps the
// normal data. The best floor and the used keys are written to the player before the tab opens,
// then the check reads the widgets.
struct TowerCase {
    const char* name;
    std::map<std::string, std::string> files;
    int64_t best;
    int64_t keys_used;
    std::function<void(CombatFixture&)> check;
};

TEST(TowerTab, EdgeCases) {
    // Some checks capture this colour by reference, which holds because the cases run inside the
    // same function.
    const QColor boss_gold = darkened(UIKit::RARITY_COLORS.at(5), 0.3);
    const std::vector<TowerCase> cases = {
        {"before any clear", {}, 0, 0,
         [&](CombatFixture& f) {
             EXPECT_EQ(f.text("list_title"), QStringLiteral("Tour des Échos"));
             EXPECT_TRUE(f.find("info_line")->isVisible());
             EXPECT_EQ(f.text("info_line"),
                       QStringLiteral("Clés aujourd'hui : 5 / 5 (une clé par victoire) · Meilleur "
                                      "étage : 0 / 50\nChaque victoire donne un équipement ou une rune."));
             // With a best floor of 0, floor 1 is the next to clear: it can be fought and carries
             // the accent outline. Floor 2 stays locked until floor 1 is beaten.
             EXPECT_TRUE(fight(f, 1)->isEnabled());
             EXPECT_EQ(fight(f, 1)->text(), QStringLiteral("Combattre"));
             EXPECT_EQ(border(f, 1), UIKit::ACCENT);
             EXPECT_EQ(fight(f, 2)->text(), QStringLiteral("Verrouillé"));
             EXPECT_FALSE(fight(f, 2)->isEnabled());
             EXPECT_EQ(border(f, 2), UIKit::INK);  // the kit's plain outline
             EXPECT_EQ(line(f, "floor", 5), QStringLiteral("Étage 5 · Boss"));
             EXPECT_EQ(line(f, "floor", 4), QStringLiteral("Étage 4"));
             // Floor 5 is still locked here, yet it shows the boss gold and not the plain outline
             // of floor 2, so the boss colour wins over the locked one.
             EXPECT_EQ(border(f, 5), boss_gold);
             // The first clear pays gems and stones on top of the loot. Passing true to
             // tower_stones asks for the first-clear amount; the replay case below passes false.
             EXPECT_EQ(line(f, "reward", 1),
                       QStringLiteral("30 gemmes, %1 pierres d'éveil + butin ★3/★4/★5")
                           .arg(AwakeningConfig::tower_stones(1, true)));
         }},
        {"a floor's enemies one level above it", {}, 12, 0,
         [](CombatFixture& f) {
             // Floor 10 gives enemies of level 10 + 1 = 11. Only the start of the text is
             // compared, as the lines after it are not this case's concern.
             EXPECT_TRUE(line(f, "power", 10).startsWith(QStringLiteral("Ennemis niv. 11\n")));
             EXPECT_EQ(fight(f, 10)->text(), QStringLiteral("Rejouer"));
             // Gold and stones are read from the configuration, so a balance change does not break
             // the test while the wording stays pinned.
             EXPECT_EQ(line(f, "reward", 10),
                       QStringLiteral("Butin ★3/★4/★5 · rejouer : +%1 or, +%2 pierres d'éveil")
                           .arg(get_int(GearConfig::tower(), "replay_gold"))
                           .arg(AwakeningConfig::tower_stones(10, false)));
             // The next floor is best + 1, here 12 + 1 = 13.
             EXPECT_EQ(border(f, 13), UIKit::ACCENT);
         }},
        {"no key left", {}, 3, 5,
         [](CombatFixture& f) {
             EXPECT_TRUE(f.text("info_line").startsWith(QStringLiteral("Clés aujourd'hui : 0 / 5")));
             // Five keys used of five leave 0. The range covers cleared floors (1 to 3), the next
             // one (4) and locked ones (5 and 6), and the missing key disables them all.
             for (int floor_n = 1; floor_n <= 6; ++floor_n) {
                 EXPECT_FALSE(fight(f, floor_n)->isEnabled()) << floor_n;
             }
             // The captions still follow progress when the buttons are disabled, so the player can
             // tell a replay from a first attempt.
             EXPECT_EQ(fight(f, 2)->text(), QStringLiteral("Rejouer"));
             EXPECT_EQ(fight(f, 4)->text(), QStringLiteral("Combattre"));
         }},
        {"unlimited keys", {{"data/gear.json", gear_with([](Record& t) { t["keys_per_day"] = 0; })}},
         3, 40,
         [](CombatFixture& f) {
             // A keys_per_day of 0 means no limit, so 40 used keys take nothing away and the line
             // shows no count.
             EXPECT_TRUE(f.text("info_line").startsWith(QStringLiteral("Clés illimitées · Meilleur étage : 3 / 50")));
             for (int floor_n = 1; floor_n <= 4; ++floor_n) {
                 EXPECT_TRUE(fight(f, floor_n)->isEnabled()) << floor_n;
             }
         }},
        {"every floor cleared", {}, 50, 0,
         [&](CombatFixture& f) {
             // The next floor would be 51, which does not exist, so no row may keep the accent
             // outline.
             for (int floor_n = 1; floor_n <= 50; ++floor_n) {
                 EXPECT_NE(border(f, floor_n), UIKit::ACCENT) << floor_n;
                 EXPECT_EQ(fight(f, floor_n)->text(), QStringLiteral("Rejouer"));
             }
             EXPECT_EQ(border(f, 50), boss_gold);
             EXPECT_EQ(f.row(QStringLiteral("tower_row_51")), nullptr);
         }},
        {"a tier without rarity 3",
         {{"data/gear.json", gear_with([](Record& t) { t["tiers"][0]["drop"]["3"] = 0; })}}, 0, 0,
         [](CombatFixture& f) {
             // A drop weight of 0 removes that rarity from the text. Only the first tier is
             // edited, so floor 11, which belongs to another tier, still lists ★3.
             EXPECT_TRUE(line(f, "reward", 1).endsWith(QStringLiteral("butin ★4/★5")));
             EXPECT_TRUE(line(f, "reward", 11).endsWith(QStringLiteral("butin ★3/★4/★5")));
         }},
        {"no boss floor without a step", {{"data/gear.json", gear_with([](Record& t) { t["boss_every"] = 0; })}},
         0, 0,
         [](CombatFixture& f) { EXPECT_EQ(line(f, "floor", 5), QStringLiteral("Étage 5")); }},
    };
    for (const TowerCase& c : cases) {
        SCOPED_TRACE(c.name);
        CombatFixture f(false, c.files);
        // The record is stamped with today so that keys_used counts against today's keys. It must
        // be set before the screen opens, since the tab shows what the player holds.
        f.player().tower = Record{{"best", c.best}, {"keys_day", f.player().today()},
                                  {"keys_used", c.keys_used}};
        f.open();
        f.click("tab_tower");
        c.check(f);
    }
}

TEST(TowerTab, AFloorIsFoughtFromItsButton) {
    CombatFixture f;
    f.open();
    f.click("tab_tower");
    f.click(fight(f, 1));
    EXPECT_TRUE(f.screen->fight_shown());
    // The screen is already free right after the click: this fight does not wait for a server
    // answer.
    EXPECT_FALSE(f.screen->busy());
    EXPECT_EQ(f.screen->mode(), QStringLiteral("tower"));
    EXPECT_EQ(f.text("title_line"), QStringLiteral("Tour · Étage 1"));
    EXPECT_EQ(f.text("enemy_caption"), QStringLiteral("ENNEMIS"));
    EXPECT_EQ(f.screen->field()->arena().environment, QStringLiteral("tower"));
    f.click("skip_button");
    // The result panel must exist before its button is read, so a timeout stops the test here.
    ASSERT_TRUE(f.until_result());
    EXPECT_EQ(f.screen->result_back()->text(), QStringLiteral("Retour à la Tour"));
    f.click("result_back");
    EXPECT_EQ(f.screen->list_mode(), QStringLiteral("tower"));
    // The fight is really played and may be lost. Only a win raises the best floor to 1, which
    // turns floor 1 into a replay and moves the accent to floor 2.
    if (get_int(f.player().tower, "best") == 1) {
        EXPECT_EQ(fight(f, 1)->text(), QStringLiteral("Rejouer"));
        EXPECT_EQ(border(f, 2), UIKit::ACCENT);
    }
}

TEST(TowerTab, AnAnswerWithoutBattleLeavesTheTab) {
    CombatFixture f(true);
    // One hero in the team, no floor cleared and five keys left make floor 1 fightable, so the
    // click below really sends a request.
    f.player().apply_state(parse_json(R"({"collection": {"brann": 1}, "levels": {"brann": 1},
        "team": ["brann"], "tower": {"best": 0}, "tower_keys_left": 5})"));
    f.open();
    f.click("tab_tower");
    testing::TestServer& server = f.shell.session.server;
    server.answer_json("POST", "/tower/fight", Record{{"reward", Record::array()}});
    f.click(fight(f, 1));
    // The request count alone is not enough: it can reach 1 while the answer is still being
    // handled. Waiting for the screen to be free as well makes the next checks see the final
    // state.
    ASSERT_TRUE(f.shell.until([&] { return server.count("/tower/fight") == 1 && !f.screen->busy(); }));
    // Two extra frames give a fight view that opens late the time to appear and be caught.
    f.shell.frames(2);
    EXPECT_FALSE(f.screen->fight_shown());
    EXPECT_EQ(server.requests().back().json(), parse_json(R"({"floor": 1})"));
    // A list where the reward should be: played, with an empty reward.
    server.answer_json("POST", "/tower/fight",
                       Record{{"battle", testing::stored_battle().to_record()}, {"reward", Record::array()}});
    // The second click also shows that the answer without a battle left the button usable.
    f.click(fight(f, 1));
    ASSERT_TRUE(f.shell.until([&] { return f.screen->fight_shown(); }));
    EXPECT_EQ(f.text("title_line"), QStringLiteral("Tour · Étage 1"));
}

TEST(TowerTab, Screenshots) {
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        CombatFixture f;
        // A best floor of 3 puts cleared, next, boss and locked rows in the same picture, and one
        // used key makes the count differ from the full 5.
        f.player().tower = Record{{"best", 3}, {"keys_day", f.player().today()}, {"keys_used", 1}};
        f.open(size);
        f.click("tab_tower");
        f.screenshot("tower_" + std::to_string(size.width()) + "x" + std::to_string(size.height()));
    }
}

}  // namespace
}  // namespace ardanel
