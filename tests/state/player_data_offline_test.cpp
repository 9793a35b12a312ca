#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "player_data_fixture.h"

namespace ardanel {
namespace {

using testing::PlayerSession;
using testing::ScopedClock;
using testing::ScriptedAnswer;

std::string _save_text(const PlayerSession&) {
    std::ifstream in(PlayerData::save_path());
    return {std::istreambuf_iterator<char>(in), {}};
}

// Lets the resumed requests run.
void _settle() {
    for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
}

TEST(PlayerDataOffline, RulesFollowedByTheirMessagesSaveAndRedraw) {
    ScopedClock clock;
    PlayerSession s(false);
    PlayerData& p = *s.player;
    s.log.clear();
    EXPECT_EQ(QCoro::waitFor(p.awaken("brann")), -1);
    EXPECT_EQ(s.log,
              (std::vector<std::string>{
                  "error: Il faut un doublon de ce héros (invocation ou Magasin d'éclats)."}));
    s.log.clear();
    p.gold = 80;  // level 1 -> 2 of each starter
    p.potions = 100;
    EXPECT_EQ(QCoro::waitFor(p.level_up_team()), 4);
    ASSERT_GE(s.log.size(), 2u);
    EXPECT_EQ(s.log.front(), "changed");
    EXPECT_EQ(s.log.back(), "notice: Équipe : +4 niveaux répartis");
    EXPECT_EQ(p.level_of("brann"), 2);
    EXPECT_NE(_save_text(s).find("\"levels\":{"), std::string::npos);
    s.log.clear();
    p.tickets = 10;
    EXPECT_EQ(QCoro::waitFor(p.summon(10)).size(), 10u);
    EXPECT_EQ(s.log, (std::vector<std::string>{"changed"}));
    EXPECT_EQ(p.tickets, 0);
    s.log.clear();
    EXPECT_TRUE(QCoro::waitFor(p.summon(10)).empty());  // nothing to pay with: silent
    EXPECT_TRUE(s.log.empty());
    // A series start saves without a redraw.
    p.stages_cleared = 2;
    const Record run = QCoro::waitFor(p.start_stage_repeat(0, 2));
    EXPECT_EQ(get_int(run["repeat"], "total"), 2);
    EXPECT_TRUE(s.log.empty());
    EXPECT_NE(_save_text(s).find(get_string(run["repeat"], "id")), std::string::npos);
}

TEST(PlayerDataOffline, StoryPlaysEachSceneOnceInRequestOrder) {
    ScopedClock clock;
    PlayerSession s(false);
    PlayerData& p = *s.player;
    std::vector<std::string> asked;
    QObject::connect(&p, &PlayerData::story_requested,
                     [&](const QString& id) { asked.push_back(id.toStdString()); });
    QCoro::waitFor(p.story(""));
    QCoro::waitFor(p.story("inconnue"));
    EXPECT_TRUE(asked.empty());

    QCoro::Task<void> first = p.story("bienvenue");
    QCoro::Task<void> second = p.story("tuto_home");
    EXPECT_EQ(asked, (std::vector<std::string>{"bienvenue", "tuto_home"}));
    EXPECT_TRUE(p.story_was_seen("bienvenue"));  // marked before it plays
    EXPECT_FALSE(first.isReady());
    Q_EMIT p.story_done();  // the first scene ends: only its request resumes
    _settle();
    EXPECT_TRUE(first.isReady());
    EXPECT_FALSE(second.isReady());
    EXPECT_NE(_save_text(s).find("bienvenue"), std::string::npos);
    Q_EMIT p.story_done();
    _settle();
    EXPECT_TRUE(second.isReady());
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    QCoro::waitFor(p.story("bienvenue"));  // already seen: nothing
    EXPECT_EQ(asked.size(), 2u);
}

// Scenes finished together (a discarded main screen settles what it owed in one go): every
// waiting request resumes once, none twice.
TEST(PlayerDataOffline, StoryDonesArrivingTogetherResumeEachRequestOnce) {
    ScopedClock clock;
    PlayerSession s(false);
    PlayerData& p = *s.player;
    QCoro::Task<void> first = p.story("bienvenue");
    QCoro::Task<void> second = p.story("tuto_home");
    QCoro::Task<void> third = p.story("tuto_team");
    Q_EMIT p.story_done();
    Q_EMIT p.story_done();
    _settle();
    EXPECT_TRUE(first.isReady());
    EXPECT_TRUE(second.isReady());
    EXPECT_FALSE(third.isReady());
    Q_EMIT p.story_done();
    Q_EMIT p.story_done();  // one too many: nobody waits for it
    _settle();
    EXPECT_TRUE(third.isReady());
    QCoro::Task<void> later = p.story("tuto_quests");
    _settle();
    EXPECT_TRUE(later.isReady());  // the surplus done was already counted: no wait
}

// The last main screen finishes its scenes on its way out, and the player state goes right
// after it: the wake-up that comes later finds nobody and does nothing.
TEST(PlayerDataOffline, AWakeUpAfterThePlayerStateIsGoneDoesNothing) {
    ScopedClock clock;
    PlayerSession s(false);
    QCoro::Task<void> scene = s.player->story("bienvenue");
    Q_EMIT s.player->story_done();
    s.player.reset();
    std::filesystem::remove(PlayerData::save_path());
    _settle();
    EXPECT_TRUE(scene.isReady());
    // Nothing of the gone state was saved.
    EXPECT_FALSE(std::filesystem::exists(PlayerData::save_path()));
}

TEST(PlayerDataOffline, StoryOnlineTellsTheServerAfterTheScene) {
    PlayerSession s;
    PlayerData& p = *s.player;
    s.server.answer_json("POST", "/story/seen", Record::object());
    QObject::connect(
        &p, &PlayerData::story_requested, &p, [&] { Q_EMIT p.story_done(); }, Qt::QueuedConnection);
    QCoro::waitFor(p.story("ch1_debut"));
    ASSERT_EQ(s.server.requests().size(), 1u);
    EXPECT_EQ(s.server.requests()[0].path, "/story/seen");
    EXPECT_EQ(s.server.requests()[0].json(), (Record{{"id", "ch1_debut"}}));
}

}  // namespace
}  // namespace ardanel
