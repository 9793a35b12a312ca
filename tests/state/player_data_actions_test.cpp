#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QTest>
#include <QTimer>
#include <functional>

#include "net/endpoints.h"
#include "player_data_fixture.h"

namespace ardanel {
namespace {

using testing::PlayerSession;
using testing::ScriptedAnswer;

// A state the online limits let every action through: owned heroes, a team of one, a preset,
// cleared stages.
Record _online_state() {
    return parse_json(R"({"collection": {"brann": 1, "pip": 1}, "team": ["brann"],
        "team_presets": [["brann"], [], []], "stages_cleared": 3, "gems": 5})");
}

template <class T>
Record _wait(QCoro::Task<T> task) {
    return testing::wait_value(std::move(task));
}

using testing::OnlineRow;

const Record FIGHT = parse_json(R"({"battle": {"winner": "player", "rounds": 3},
    "reward": {"first": true, "gold": 25}})");

std::vector<OnlineRow> _rows() {
    using P = PlayerData;
    return {
        {&endpoints::SUMMON, R"({"count":10,"banner":"featured"})",
         R"({"results":[{"id":"pip","rarity":3},5]})",
         [](P& p) { return _wait(p.summon(10, "featured")); }, R"([{"id":"pip","rarity":3}])",
         "[]"},
        {&endpoints::HERO_AWAKEN, R"({"hero":"pip"})", R"({"awakening":2.0})",
         [](P& p) { return _wait(p.awaken("pip")); }, "2", "-1"},
        {&endpoints::LEVEL_UP, R"({"hero":"pip","times":5})", R"({"gained":3})",
         [](P& p) { return _wait(p.level_up("pip", 5)); }, "3", "0"},
        {&endpoints::LEVEL_UP_TEAM, "null", R"({"gained":2})",
         [](P& p) { return _wait(p.level_up_team()); }, "2", "0"},
        {&endpoints::CAMP, R"({"camp":"Ombre"})", R"({"ok":true})",
         [](P& p) { return _wait(p.set_camp("Ombre")); }, "true", "false"},
        {&endpoints::TEAM, R"({"ids":["brann","pip"]})", "{}",
         [](P& p) { return _wait(p.toggle_team("pip")); }, "true", "true"},
        {&endpoints::TEAM_AUTO, "null", "{}", [](P& p) { return _wait(p.auto_team()); }, "null",
         "null"},
        {&endpoints::DEFENSE, R"({"ids":["pip"]})", "{}",
         [](P& p) { return _wait(p.set_defense(Record::array({"pip"}))); }, "null", "null"},
        {&endpoints::PRESET_SAVE, R"({"slot":2})", R"({"ok":true})",
         [](P& p) { return _wait(p.save_team_preset(2)); }, "true", "false"},
        {&endpoints::PRESET_RENAME, R"({"slot":1,"name":"  Les as\t"})", R"({"ok":true})",
         [](P& p) { return _wait(p.rename_team_preset(1, "  Les as\t")); }, "true", "false"},
        {&endpoints::PRESET_LOAD, R"({"slot":0})", R"({"gear":{"moved":1,"missing":0}})",
         [](P& p) { return _wait(p.load_team_preset(0)); }, "true", "false"},
        {&endpoints::GEAR_EQUIP, R"({"item":"i1","hero":""})", R"({"ok":true})",
         [](P& p) { return _wait(p.equip_item("i1", "")); }, "true", "false"},
        {&endpoints::GEAR_UPGRADE, R"({"item":"i1"})", R"({"ok":true})",
         [](P& p) { return _wait(p.upgrade_item("i1")); }, "true", "false"},
        {&endpoints::GEAR_SALVAGE, R"({"uids":["i1","i2"]})", R"({"gold":150})",
         [](P& p) {
             return _wait(p.salvage_items(Record::array({"i1", "i2"})));
         },
         "150", "0"},
        {&endpoints::RUNES_SALVAGE, R"({"uids":["r2"]})", R"({"gold":80})",
         [](P& p) { return _wait(p.salvage_runes(Record::array({"r2"}))); }, "80", "0"},
        {&endpoints::GEAR_LOCK, R"({"uid":"i1","locked":true})", R"({"ok":true})",
         [](P& p) { return _wait(p.set_gear_locked("i1", true)); }, "true", "false"},
        {&endpoints::RUNES_LOCK, R"({"uid":"r2","locked":false})", R"({"ok":true})",
         [](P& p) { return _wait(p.set_gear_locked("r2", false, true)); }, "true", "false"},
        {&endpoints::GEAR_COMPARE, R"({"item":"i1","hero":"brann"})",
         R"({"comparison":{"before":{"hp":1},"after":{"hp":2}}})",
         [](P& p) { return _wait(p.compare_item("i1", "brann")); },
         R"({"before":{"hp":1},"after":{"hp":2}})", "{}"},
        {&endpoints::RUNES_SOCKET, R"({"rune":"r2","item":"i1","index":0})", R"({"ok":true})",
         [](P& p) { return _wait(p.socket_rune("r2", "i1", 0)); }, "true", "false"},
        {&endpoints::RUNES_UNSOCKET, R"({"rune":"r2"})", R"({"ok":true})",
         [](P& p) { return _wait(p.unsocket_rune("r2")); }, "true", "false"},
        {&endpoints::BATTLE_STAGE, R"({"stage":2,"support_user":7})", nullptr,
         [](P& p) { return _wait(p.fight_stage(2, 7)); }, nullptr, "{}"},
        {&endpoints::REPEAT_START, R"({"stage":1,"count":3,"automatic":true})",
         R"({"repeat":{"id":"s1","stage":1,"total":3,"done":0,"automatic":true}})",
         [](P& p) { return _wait(p.start_stage_repeat(1, 3)); },
         R"({"repeat":{"id":"s1","stage":1,"total":3,"done":0,"automatic":true}})", "{}"},
        {&endpoints::REPEAT_NEXT, R"({"id":"s1","step":1})",
         R"({"battle":{"winner":"player"},"reward":{},"repeat":{"id":"s1","done":1,"remaining":2}})",
         [](P& p) { return _wait(p.next_stage_repeat("s1", 1)); },
         R"({"battle":{"winner":"player"},"reward":{},"repeat":{"id":"s1","done":1,"remaining":2}})",
         "{}"},
        {&endpoints::REPEAT_STOP, R"({"id":"s1"})", "{}",
         [](P& p) { return _wait(p.stop_stage_repeat("s1")); }, "null", "null"},
    };
}

TEST(PlayerDataOnline, EveryActionSpeaksItsRoute) {
    for (const OnlineRow& row : _rows()) testing::expect_online_row(row, _online_state(), FIGHT);
}

TEST(PlayerDataOnline, AnswersOfTheWrongKindGiveTheEmptyValue) {
    PlayerSession s;
    s.player->apply_state(_online_state());
    s.server.answer_json("POST", "/summon", Record{{"results", "trois héros"}});
    EXPECT_EQ(_wait(s.player->summon(1)), Record::array());
    s.server.answer_json("POST", "/team/preset/load", Record{{"gear", Record::array({1})}});
    EXPECT_EQ(_wait(s.player->load_team_preset(0)), false);
    s.server.answer_json("POST", "/hero/awaken", Record{{"awakening", "2"}});
    EXPECT_EQ(_wait(s.player->awaken("pip")), -1);
    s.server.answer_json("POST", "/gear/compare", Record{{"comparison", 12}});
    EXPECT_EQ(_wait(s.player->compare_item("i1", "pip")), Record::object());
    s.server.answer_json("POST", "/level-up", Record{{"gained", Record::array()}});
    EXPECT_EQ(_wait(s.player->level_up("pip", 2)), 0);
    s.server.answer_json("POST", "/battle/stage", Record{{"battle", "x"}, {"reward", 3}});
    EXPECT_EQ(_wait(s.player->fight_stage(0)), Record::object());
    s.server.answer_json("POST", "/gear/salvage", Record{{"gold", "beaucoup"}});
    EXPECT_EQ(_wait(s.player->salvage_items(Record::array({"i1"}))), 0);
}

TEST(PlayerDataOnline, LimitsHoldBeforeAnythingIsSent) {
    PlayerSession s;
    s.player->apply_state(parse_json(R"({"collection": {"a": 1, "b": 1, "c": 1, "d": 1, "e": 1},
        "team": ["a", "b", "c", "d"], "stages_cleared": 3})"));
    EXPECT_FALSE(_wait(s.player->toggle_team("e")));        // a full team
    EXPECT_FALSE(_wait(s.player->toggle_team("inconnu")));  // not owned
    EXPECT_FALSE(_wait(s.player->save_team_preset(3)));
    EXPECT_FALSE(_wait(s.player->rename_team_preset(-1, "x")));
    EXPECT_FALSE(_wait(s.player->load_team_preset(1)));  // an empty preset
    EXPECT_EQ(_wait(s.player->start_stage_repeat(3, 3)), Record::object());
    EXPECT_EQ(_wait(s.player->start_stage_repeat(0, 1)), Record::object());
    EXPECT_EQ(_wait(s.player->salvage_items(Record::array())), 0);
    EXPECT_TRUE(s.server.requests().empty());
    EXPECT_EQ(
        std::count(s.log.begin(), s.log.end(), std::string("error: ") + PlayerRules::REPEAT_START),
        2);
}

TEST(PlayerDataOnline, NoticesMadeFromTheAnswer) {
    PlayerSession s;
    s.player->apply_state(_online_state());
    s.server.answer_json("POST", "/level-up/team", Record{{"gained", 1}});
    s.server.answer_json("POST", "/team/preset/load",
                         Record{{"gear", Record{{"moved", 2}, {"missing", 1}}}});
    s.log.clear();
    _wait(s.player->level_up_team());
    _wait(s.player->load_team_preset(0));
    EXPECT_EQ(s.log, (std::vector<std::string>{
                         "notice: Équipe : +1 niveau",
                         "notice: Équipe chargée · 2 pièces rééquipées · 1 pièce introuvable "
                         "(recyclée ?)."}));
}

TEST(PlayerDataOnline, ALostAnswerHasStatusZero) {
    PlayerSession s;
    s.api->set_timeout_ms(200);
    ScriptedAnswer silent;
    silent.silent = true;
    s.server.answer("POST", "/battle/repeat/next", silent);
    EXPECT_EQ(_wait(s.player->next_stage_repeat("s1", 2)), Record::object());
    EXPECT_EQ(s.player->last_status(), 0);
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

TEST(PlayerDataOnline, ANewDayAsksForOneFreshStateAtMostEachMinute) {
    testing::ScopedClock clock;
    testing::PlayerSession s;
    s.player->apply_state(_online_state());
    s.server.answer_json("GET", "/me", Record{{"state", _online_state()}});
    s.player->refresh_quests();  // within the first minute of the run: nothing
    EXPECT_EQ(s.server.count("/me"), 0);
    clock.clock.advance(61);
    s.player->refresh_quests();
    s.player->refresh_quests();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.server.count("/me") >= 1; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(s.server.count("/me"), 1);
}

}  // namespace
}  // namespace ardanel
