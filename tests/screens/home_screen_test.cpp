// The home town driven like a player: taps on the buildings and the walkers, the header, the
// badges, the daylight and its effects, and online the guild's members with their chat lines.
#include "screens/home_screen.h"

#include <gtest/gtest.h>

#include "dialogs/afk_dialog.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "screens/afk_chest.h"
#include "screens/town_fixture.h"
#include "screens/town_fx.h"
#include "screens/town_life.h"
#include "ui/avatar_sprite.h"
#include "ui/button.h"
#include "ui/main_screen.h"
#include "ui/shell_fixture.h"

namespace ardanel {
namespace {

using testing::TownFixture;

// Key of the player's own walker. Townsfolk use npc: plus their name, and guild members u: plus
// their id.
const QString ME = QStringLiteral("@moi");

// ---- Buildings -------------------------------------------------------------------------------

TEST(HomeTown, EveryBuildingLeadsOnAfterItsDelay) {
    struct Row {
        const char* id;
        const char* then;
    };
    const Row rows[] = {
        {"tour", "navigate combat story"},
        {"hall", "navigate social"},
        {"arene", "navigate combat arena"},
        {"forge", "navigate team"},
        {"autel", "navigate gacha"},
        {"tableau", "navigate quests"},
        // The workshop only asks for the wardrobe.
        {"atelier", "wardrobe"},
    };
    TownFixture f;
    f.open();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        f.log.clear();
        f.tap(f.town->building(QString::fromLatin1(r.id)));
        // At 60 frames a second, 10 frames stay below the 0.18 s delay and 12 make 0.2 s, so the
        // two checks enclose it. Comparing the whole log also catches a tap that leads on twice.
        f.frames(10);  // 0.167 s
        EXPECT_TRUE(f.log.empty());
        f.frames(2);  // past 0.18 s
        EXPECT_EQ(f.log, std::vector<std::string>{r.then});
    }
}

TEST(HomeTown, TapFlashesTheBuildingAndSendsThePlayerToItsDoor) {
    TownFixture f;
    f.open();
    TownBuildingView* altar = f.town->building(QStringLiteral("autel"));
    f.tap(altar);
    f.frames(5);  // 0.083 s: the flash's top
    EXPECT_GT(altar->flash, 0.9);
    // The door is given in town units, not window pixels, so the value does not depend on the
    // window size.
    EXPECT_EQ(f.walker(ME)->motion.target, QPointF(148, 212));
    f.seconds(0.3);
    EXPECT_EQ(altar->flash, 0.0);
    EXPECT_EQ(f.log, std::vector<std::string>{"navigate gacha"});
    // With the flashes switch off the tint stays normal, and the tap still leads on.
    Visuals::instance().set_option("flashes", false);
    f.log.clear();
    f.tap(altar);
    f.frames(5);
    EXPECT_EQ(altar->flash, 0.0);
    f.seconds(0.2);
    EXPECT_EQ(f.log, std::vector<std::string>{"navigate gacha"});
}

TEST(HomeTown, ARightClickIsNoTap) {
    TownFixture f;
    f.open();
    QWidget* board = f.town->building(QStringLiteral("tableau"));
    // A left press alone already works as a tap in the shell test at the end, so a press without a
    // release is a fair trial here. The wait is far longer than the 0.18 s delay.
    QTest::mousePress(board, Qt::RightButton, {}, board->rect().center());
    f.seconds(0.5);
    EXPECT_TRUE(f.log.empty());
}

TEST(HomeTown, LayoutFitsThePlanAndPlacesPlatesAndBadges) {
    TownFixture f;
    f.open(1000, 1000);
    const int header = f.town->header()->height();
    // The expected fit comes from TownLayout itself, so the test checks that the town places its
    // widgets by that fit and the real header height, not that the fit is right.
    const TownFit want = TownLayout::fit(QSizeF(1000, 1000), header);
    EXPECT_NEAR(f.town->scale(), want.scale, 1e-9);
    EXPECT_EQ(f.town->avatar_scale(), want.figure_scale);
    for (const TownBuilding& b : BUILDINGS) {
        SCOPED_TRACE(b.id);
        TownBuildingView* v = f.town->building(QString::fromLatin1(b.id));
        // Widgets sit on whole pixels while the fit gives fractions, hence the tolerance of 1.
        EXPECT_NEAR(v->width(), b.width * want.scale, 1.0);
        // The foot point is the middle of the picture's bottom edge.
        const QPointF foot = want.to_screen(b.foot);
        EXPECT_NEAR(v->x() + v->width() / 2.0, foot.x(), 1.0);
        EXPECT_NEAR(v->y() + v->height(), foot.y(), 1.0);
        EXPECT_EQ(v->plate->y(), v->y() + v->height() + 2);
        EXPECT_NEAR(v->plate->x() + v->plate->width() / 2.0, v->x() + v->width() / 2.0, 1.0);
        // The badge sits near the picture's top right corner, cut down to whole pixels. A picture
        // of 100 by 80 would put it at x = 78 - 18 = 60 and y = 9, from 9.6.
        EXPECT_EQ(v->badge->pos(), QPoint(int(0.78 * v->width() - 18), int(0.12 * v->height())));
    }
    // The idle chest stands at the top right, under the header.
    EXPECT_EQ(f.town->chest()->geometry(), QRect(1000 - AfkChest::MIN_WIDTH - 10, header + 8,
                                                 AfkChest::MIN_WIDTH, AfkChest::MIN_HEIGHT));
    // In a tall narrow window the plan is wider than the view. Its origin lies more than 80 pixels
    // left of the window, so the sides are cut off instead of the town shrinking to fit.
    f.town_window.resize(720, 1600);
    f.frames(2);
    EXPECT_EQ(f.town->avatar_scale(), 4);
    EXPECT_LT(f.town->fit().origin.x(), -80);
}

TEST(HomeTown, TheChestOpensItsDialogOverTheWholeTown) {
    TownFixture f;
    f.open();
    AfkChest* chest = f.town->chest();
    ASSERT_FALSE(chest->isHidden());
    EXPECT_EQ(chest->dialog(), nullptr);
    QTest::mouseClick(chest, Qt::LeftButton, {}, chest->rect().center());
    f.frames(2);
    ASSERT_NE(chest->dialog(), nullptr);
    QWidget* dialog = chest->dialog();
    // Qt clips a child widget to its parent, so a dialog owned by the small chest could not cover
    // the town.
    EXPECT_EQ(dialog->parentWidget(), f.town);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->geometry(), f.town->rect());
    // Drawn above the header and the walkers, even after the walkers change places.
    f.seconds(2);
    EXPECT_EQ(f.town->children().back(), dialog);
    f.shot("town_chest_dialog");
}

// ---- Header and badges -----------------------------------------------------------------------

TEST(HomeTown, OfflineHeaderAndBadges) {
    TownFixture f;
    // The state is set before open(), so the first drawing already uses it: two tickets light the
    // altar's badge.
    f.player().tickets = 2;
    f.player().avatar_custom = false;
    f.player().guild = Record{{"tag", "AUB"}};
    f.player().title = "";
    f.open();
    EXPECT_EQ(f.town->name_text(), QStringLiteral("[AUB] Aventurier"));
    EXPECT_EQ(f.town->title_text(), QString::fromUtf8(TownScreen::NO_TITLE));
    EXPECT_TRUE(f.town->badge_shown(QStringLiteral("autel")));
    EXPECT_TRUE(f.town->badge_shown(QStringLiteral("atelier")));
    EXPECT_FALSE(f.town->badge_shown(QStringLiteral("arene")));
    EXPECT_FALSE(f.town->badge_shown(QStringLiteral("hall")));
    EXPECT_EQ(f.town->info_text(), QString::fromUtf8(TownScreen::OFFLINE_INFO));
    // A change of state while shown redraws the badges; while hidden it is ignored.
    f.player().tickets = 0;
    Q_EMIT f.player().changed();
    EXPECT_FALSE(f.town->badge_shown(QStringLiteral("autel")));
    f.town->hide();
    f.player().tickets = 3;
    Q_EMIT f.player().changed();
    EXPECT_FALSE(f.town->badge_shown(QStringLiteral("autel")));
    // Showing the town reads the state again, which makes up for the signal ignored while it was
    // hidden.
    f.town->show();
    EXPECT_TRUE(f.town->badge_shown(QStringLiteral("autel")));
    // A worn title the catalogue lacks leaves the line empty.
    f.player().title = "titre_inconnu";
    Q_EMIT f.player().changed();
    EXPECT_EQ(f.town->title_text(), QString());
}

TEST(HomeTown, BadgePulsesOnlyWithAnAnimationSwitchOn) {
    TownFixture f;
    f.player().tickets = 1;
    f.open();
    // t is the badge's own clock: it grows while the badge pulses and keeps its value once both
    // switches are off.
    TownBadge* badge = f.town->building(QStringLiteral("autel"))->badge;
    const double t0 = badge->t;
    f.seconds(0.5);
    EXPECT_GT(badge->t, t0);
    Visuals::instance().set_option("particles", false);
    Visuals::instance().set_option("motion", false);
    const double t1 = badge->t;
    f.seconds(0.5);
    EXPECT_EQ(badge->t, t1);
}

TEST(HomeTown, EventButtonOpensTheEventWithPointsOrTheNews) {
    // Two events run: the one without points first in the file.
    const Record events{
        {"events", Record::array({Record{{"id", "simple"},
                                         {"name", "Fête simple"},
                                         {"start", "2000-01-01"},
                                         {"end", "2999-01-01"},
                                         {"color", "bad"}},
                                  Record{{"id", "flammes"},
                                         {"name", "Fête des Flammes"},
                                         {"start", "2000-01-01"},
                                         {"end", "2999-01-01"},
                                         {"points", Record{{"name", "Flammes"}}}}})}};
    {
        // The second argument replaces the events file for this town. The dates from 2000 to 2999
        // keep both events running whatever the day.
        TownFixture f(false, {{"data/events.json", dump_json(events)}});
        f.open();
        Button* b = f.town->event_button();
        ASSERT_FALSE(b->isHidden());
        // The start alone is compared, because the time left changes with the day. The event with
        // points wins although it comes second.
        EXPECT_TRUE(b->text().startsWith(QStringLiteral("Fête des Flammes\n0 Flammes · encore ")));
        // Its text takes the event's colour, the default gold here.
        const QImage face = b->grab().toImage();
        bool gold = false;
        for (int y = 0; y < face.height() && !gold; ++y)
            for (int x = 0; x < face.width() && !gold; ++x) {
                // Text edges blend into the background, so a pixel within 11 steps of f2c45f in
                // each channel counts as gold. Both loops stop at the first hit.
                const QColor c = face.pixelColor(x, y);
                gold = std::abs(c.red() - 0xf2) < 12 && std::abs(c.green() - 0xc4) < 12 &&
                       std::abs(c.blue() - 0x5f) < 12;
            }
        EXPECT_TRUE(gold);
        b->click();
        EXPECT_EQ(f.log, std::vector<std::string>{"event flammes"});
    }
    Record plain = events;
    // Removes the second entry, the one with points. What remains has no points to show, so the
    // button leads to the news.
    plain["events"].erase(1);
    {
        TownFixture f(false, {{"data/events.json", dump_json(plain)}});
        f.open();
        Button* b = f.town->event_button();
        ASSERT_FALSE(b->isHidden());
        EXPECT_TRUE(b->text().startsWith(QStringLiteral("Fête simple\nencore ")));
        b->click();
        EXPECT_EQ(f.log, std::vector<std::string>{"news"});
    }
    {
        TownFixture f(false, {{"data/events.json", R"({"events": []})"}});
        f.open();
        EXPECT_TRUE(f.town->event_button()->isHidden());
    }
}

// ---- Walkers offline -------------------------------------------------------------------------

TEST(HomeTown, OfflineThePlayerAndFourTownsfolkWalk) {
    TownFixture f;
    f.open();
    ASSERT_EQ(f.town->walkers().size(), 5u);
    TownWalker* me = f.walker(ME);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->name_line()->text(), QStringLiteral("Toi"));
    EXPECT_EQ(me->name_line()->color(), UIKit::ACCENT);
    TownWalker* guard = f.walker(QStringLiteral("npc:Garde de l'Aube"));
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->motion.pos, QPointF(82, 111));
    EXPECT_EQ(guard->name_line()->color(), UIKit::COL_MUTED);
    // The figure's feet stand on the town point.
    const QPointF feet = f.town->to_screen(guard->motion.pos);
    // The widget is centred on the town point and its feet are 93 % of the way down, so its lower
    // edge lies a little below the point.
    EXPECT_NEAR(guard->x() + guard->width() / 2.0, feet.x(), 1.0);
    EXPECT_NEAR(guard->y() + 0.93 * guard->height(), feet.y(), 1.0);
    EXPECT_EQ(guard->width(), 32 * f.town->avatar_scale());
    // Townsfolk never move; the player strolls.
    const QPointF start = me->motion.pos;
    f.seconds(12);
    EXPECT_EQ(guard->motion.pos, QPointF(82, 111));
    EXPECT_NE(me->motion.pos, start);
}

TEST(HomeTown, TapsOnWalkers) {
    TownFixture f;
    f.open();
    f.tap(f.walker(QStringLiteral("npc:Marchand errant")));
    EXPECT_EQ(f.log, std::vector<std::string>{"shard_shop"});
    EXPECT_EQ(f.walker(QStringLiteral("npc:Marchand errant"))->bubble_text(),
              QStringLiteral("Mes éclats et mes trésors t’attendent !"));
    f.log.clear();
    f.tap(f.walker(QStringLiteral("npc:Artisan de la forge")));
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.walker(QStringLiteral("npc:Artisan de la forge"))->bubble_text(),
              QStringLiteral("Je prépare les armes pour ta prochaine bataille."));
    f.tap(f.walker(QStringLiteral("npc:Garde de l'Aube")));
    EXPECT_FALSE(f.walker(QStringLiteral("npc:Garde de l'Aube"))->bubble_text().isEmpty());
    f.tap(f.walker(ME));
    // Neither the craftsman nor the guard adds an entry, which is why the log holds just wardrobe
    // after the player's tap.
    EXPECT_EQ(f.log, std::vector<std::string>{"wardrobe"});
    EXPECT_TRUE(f.walker(ME)->sprite()->waving() || f.walker(ME)->sprite()->wave_left() > 0);
    // The bubble stays 5 s, fades over 0.5 s and goes.
    TownWalker* merchant = f.walker(QStringLiteral("npc:Marchand errant"));
    // 4.9 s falls before the fade, and 0.7 s more makes 5.6 s, past the 5.5 s at which the bubble
    // ends. The walker itself stays, so its pointer can be used throughout.
    f.seconds(4.9);
    EXPECT_NE(merchant->bubble(), nullptr);
    f.seconds(0.7);
    EXPECT_EQ(merchant->bubble(), nullptr);
}

TEST(HomeTown, MotionOffStopsWalkersButBubblesShow) {
    TownFixture f;
    f.open();
    Visuals::instance().set_option("motion", false);
    // The frame clock has its own motion switch, so the test turns off both. The bubble further
    // down must still appear, because it carries text the player has to read.
    FrameClock::instance().set_motion(false);
    TownWalker* me = f.walker(ME);
    const QPointF at = me->motion.pos;
    f.seconds(6);
    EXPECT_EQ(me->motion.pos, at);
    EXPECT_FALSE(me->motion.walking);
    f.tap(f.walker(QStringLiteral("npc:Artisan de la forge")));
    EXPECT_NE(f.walker(QStringLiteral("npc:Artisan de la forge"))->bubble(), nullptr);
}

TEST(HomeTown, OwnLookFollowsTheState) {
    TownFixture f;
    f.open();
    TownWalker* me = f.walker(ME);
    AvatarSprite* before = me->sprite();
    Record look = f.player().avatar;
    look["hair_color"] = "ff0000";
    f.player().avatar = look;
    Q_EMIT f.player().changed();
    // A changed look replaces the sprite. The second signal brings the same look and must keep the
    // new sprite, so other state changes do not rebuild it.
    EXPECT_NE(me->sprite(), before);
    EXPECT_EQ(me->info.avatar, look);
    AvatarSprite* after = me->sprite();
    Q_EMIT f.player().changed();
    EXPECT_EQ(me->sprite(), after);
}

// ---- Daylight and ambient life ---------------------------------------------------------------

TEST(HomeTown, DaylightReadsTheDeviceHourAndLightsTheNight) {
    TownFixture f;
    f.at_hour(3, 0);
    f.open();
    EXPECT_NEAR(f.town->light().g, 0.55, 1e-9);
    EXPECT_NEAR(f.town->fx()->night, 1.0, 1e-9);
    // The game's day offset does not move the light.
    f.player().day_offset = 5;
    f.at_hour(12, 0);
    // The light does not follow the hour at once, so the test waits 30.1 s for it to be read
    // again.
    f.seconds(30.1);
    EXPECT_EQ(f.town->light().g, 1.0);
    EXPECT_EQ(f.town->fx()->night, 0.0);
}

TEST(HomeTown, EffectsFollowTheSwitches) {
    TownFixture f;
    f.open();
    TownFx* fx = f.town->fx();
    EXPECT_EQ(fx->fireflies.size(), 16u);
    // Set by hand to full day so that crows may come whatever the light was at opening.
    fx->night = 0.0;
    // Crows come by day with motion on; smoke rises with particles on.
    f.seconds(10);
    EXPECT_FALSE(fx->crows.empty());
    EXPECT_FALSE(fx->puffs.empty());
    // A puff lives less than 3.2 s. Once no new ones start, 3.3 s is enough for the last to go.
    for (const auto& p : fx->puffs) EXPECT_LT(p.age, 3.2);
    // Particles off: no new smoke, so the old puffs age away.
    Visuals::instance().set_option("particles", false);
    f.seconds(3.3);
    EXPECT_TRUE(fx->puffs.empty());
    // Both off: the layer stands still.
    Visuals::instance().set_option("motion", false);
    const double t = fx->t;
    f.seconds(1);
    EXPECT_EQ(fx->t, t);
    // Motion off with particles on: smoke goes on, no flock is sent.
    Visuals::instance().set_option("particles", true);
    // With an empty sky and the next flock due at once, the missing crows can be put down to the
    // motion switch.
    fx->crows.clear();
    fx->next_flock = 0.0;
    f.seconds(2);
    EXPECT_TRUE(fx->crows.empty());
    EXPECT_FALSE(fx->puffs.empty());
    EXPECT_GT(fx->t, t);
    // Past dusk no new flock comes, but the crows in the sky fly on.
    Visuals::instance().set_option("motion", true);
    // A flock is due again, but the night value is past the limit for new ones. The single crow
    // set by hand moves from x = 50 to about 72 in one second, and the count of 1 shows that no
    // flock joined it.
    fx->night = 0.53;
    fx->crows = {{QPointF(50, 40), 0.0}};
    fx->next_flock = 0.0;
    f.seconds(1);
    ASSERT_EQ(fx->crows.size(), 1u);
    EXPECT_NEAR(fx->crows[0].pos.x(), 72, 1.0);
}

TEST(HomeTown, DetailsFollowTheCampAndMotion) {
    TownFixture f;
    f.open();
    TownLife* life = f.town->life();
    EXPECT_EQ(life->banner_color(), UIKit::CAMP_COLORS.at(QStringLiteral("Lumière")));
    f.player().camp = "Ombre";
    // No signal is sent here: the banner's colour is worked out from the player's camp when it is
    // asked for.
    EXPECT_EQ(life->banner_color(), UIKit::CAMP_COLORS.at(QStringLiteral("Ombre")));
    f.player().camp = "";
    EXPECT_EQ(life->banner_color(), UIKit::ACCENT);
    // At most 20 redraws a second while motion is on.
    const int before = life->redraws;
    f.seconds(1);
    // The limit of 21 leaves room for one redraw at the edge of the second. The lower limit of 10
    // makes sure the layer moves at all.
    EXPECT_LE(life->redraws - before, 21);
    EXPECT_GE(life->redraws - before, 10);
    // Motion off: the clock stands still and cats sit at their resting spots.
    Visuals::instance().set_option("motion", false);
    const double t = life->t;
    f.seconds(1);
    EXPECT_EQ(life->t, t);
    EXPECT_EQ(life->cat_point(0, false), QPointF(70, 238));
    EXPECT_EQ(life->cat_point(1, false), QPointF(135, 250));
}

TEST(HomeTown, Screenshots) {
    TownFixture f;
    f.player().tickets = 1;
    f.open();
    f.seconds(1);
    f.shot("town_noon");
    f.at_hour(23, 0);
    // Applies the new hour at once, which saves the long wait of the daylight test.
    f.town->apply_daylight();
    f.seconds(1);
    f.shot("town_night");
    f.at_hour(12, 0);
    f.town->apply_daylight();
    f.tap(f.walker(QStringLiteral("npc:Marchand errant")));
    f.frames(2);
    f.shot("town_bubble");
}

// ---- Online: the guild's members and chat ----------------------------------------------------

Record _guild(Record members) {
    return Record{
        {"guild", Record{{"name", "Aube"}, {"tag", "AUB"}, {"member_list", std::move(members)}}}};
}

// A town whose player is lina, id 7, in the guild AUB. The base class is built first, so the
// server exists when the empty chat is scripted; with it, tests that do not care about chat still
// get a valid reply. Call members() before open(), because the first load needs the list.
struct OnlineTown : TownFixture {
    OnlineTown() : TownFixture(true) {
        player().logged_in = true;
        player().username = "lina";
        player().user_id = 7;
        player().guild = Record{{"name", "Aube"}, {"tag", "AUB"}};
        session.server.answer_json("GET", "/chat",
                                   Record{{"available", true}, {"messages", Record::array()}});
    }
    void members(Record list) {
        session.server.answer_json("GET", "/guild", _guild(std::move(list)));
    }
};

TEST(HomeTownOnline, MembersWalkKeyedByIdAndTheInfoLineCounts) {
    OnlineTown f;
    const int64_t now = int64_t(f.now());
    // Two members bear names that look like the keys of the player and the merchant; keys built
    // from the id keep them apart. Their times lie on either side of the ten-minute limit: 599 s
    // ago counts as online, 600 s ago does not.
    f.members(Record::array({
        Record{{"user_id", 7}, {"username", "lina"}},
        Record{{"user_id", 11}, {"username", "@moi"}, {"last_seen", now - 599}},
        Record{{"user_id", 12}, {"username", "npc:Marchand errant"}, {"last_seen", now - 600}},
    }));
    f.open();
    // Seven is the player, four townsfolk and two members. The list also holds the player's own id
    // 7, which gets no second walker.
    ASSERT_TRUE(f.until([&] { return f.town->walkers().size() == 7u; }));
    EXPECT_EQ(f.town->info_text(), QStringLiteral("Aube · 3 membres en ville · 2 en ligne"));
    EXPECT_EQ(f.walker(ME)->name_line()->text(), QStringLiteral("lina"));
    // Their names take nothing from the player or the merchant.
    EXPECT_EQ(f.walker(QStringLiteral("u:11"))->name_line()->text(), QStringLiteral("● @moi"));
    EXPECT_EQ(f.walker(QStringLiteral("u:11"))->name_line()->color(), UIKit::COL_GOOD);
    EXPECT_EQ(f.walker(QStringLiteral("u:12"))->name_line()->text(),
              QStringLiteral("npc:Marchand errant"));
    EXPECT_EQ(f.walker(QStringLiteral("npc:Marchand errant"))->info.npc, true);
    EXPECT_EQ(f.town->name_text(), QStringLiteral("[AUB] lina"));
    // A walker inside a building still takes taps, and speaking brings it out.
    TownWalker* inside = f.walker(QStringLiteral("u:12"));
    // Set by hand to put the walker in a building. Speaking must bring it out, or its bubble would
    // belong to a walker nobody sees.
    inside->motion.inside = 5.0;
    f.tap(inside);
    EXPECT_EQ(f.log, std::vector<std::string>{"profile 12 npc:Marchand errant"});
    inside->say(QStringLiteral("salut"));
    EXPECT_FALSE(inside->inside());
    EXPECT_EQ(inside->opacity(), 1.0);
}

TEST(HomeTownOnline, OnlyThePlayerListedCountsOne) {
    OnlineTown f;
    f.members(Record::array({Record{{"user_id", 7}, {"username", "lina"}}}));
    f.open();
    // The town has 5 walkers with or without this answer, so the filled info line is the sign that
    // the load is done.
    ASSERT_TRUE(f.until([&] { return !f.town->info_text().isEmpty(); }));
    EXPECT_EQ(f.town->info_text(), QStringLiteral("Aube · 1 membre en ville · 1 en ligne"));
    EXPECT_EQ(f.town->walkers().size(), 5u);
}

TEST(HomeTownOnline, BadGuildAnswersGiveDefaults) {
    // From top to bottom: a list that is text, members with missing or wrong fields next to a
    // number and a null, a guild that is text, and an answer that is an array.
    const char* answers[] = {
        R"({"guild": {"name": "Aube", "member_list": "pas une liste"}})",
        R"({"guild": {"name": "Aube", "member_list": [{"user_id": 3}, {"user_id": 4, "username": "x",
            "last_seen": "hier", "avatar": "cape", "title": 5}, 17, null]}})",
        R"({"guild": "Aube"})",
        R"([1, 2])",
    };
    for (const char* body : answers) {
        SCOPED_TRACE(body);
        OnlineTown f;
        f.session.server.answer("GET", "/guild",
                                testing::ScriptedAnswer::text(body, 200, "application/json"));
        f.open();
        ASSERT_TRUE(f.until([&] { return f.session.server.count("/guild") > 0; }));
        // The count shows that the request came in, not that the answer was handled, so half a
        // second is added.
        f.seconds(0.5);
        for (const auto& [key, w] : f.town->walkers()) {
            if (!key.startsWith(QStringLiteral("u:"))) continue;
            // Runs for the member walkers made from usable entries, if any. A last_seen that is
            // text gives no online dot, and an avatar that is text gives an empty look.
            EXPECT_FALSE(w->name_line()->text().startsWith(QStringLiteral("●")));
            EXPECT_TRUE(w->info.avatar.empty());
        }
        EXPECT_NE(f.walker(ME), nullptr);
    }
}

TEST(HomeTownOnline, FailedLoadLeavesOnlyThePlayerAndTownsfolk) {
    OnlineTown f;
    f.members(Record::array({Record{{"user_id", 11}, {"username", "ana"}}}));
    f.open();
    ASSERT_TRUE(f.until([&] { return f.walker(QStringLiteral("u:11")) != nullptr; }));
    // The first load succeeded. The next one, within 30.1 s, fails with 500, and the members must
    // then leave instead of staying as they were.
    f.session.server.answer_json("GET", "/guild", Record{{"detail", "Erreur"}}, 500);
    f.seconds(30.1);
    ASSERT_TRUE(f.until([&] { return f.walker(QStringLiteral("u:11")) == nullptr; }));
    EXPECT_EQ(f.town->walkers().size(), 5u);
}

TEST(HomeTownOnline, ChatLinesSpeakInBubbles) {
    OnlineTown f;
    const int64_t now = int64_t(f.now());
    // The player is not in this list but is still counted, so the info line gives two members.
    f.members(Record::array({Record{{"user_id", 11}, {"username", "ana"}}}));
    const std::string long_line(200, 'z');
    // An author without a walker gets no bubble, yet the line still moves the last id on to 6. The
    // text of 200 letters is cut to 90 in its bubble.
    f.session.server.answer_json(
        "GET", "/chat",
        Record{
            {"available", true},
            {"messages",
             Record::array({Record{{"id", 3}, {"user", "ana"}, {"t", now - 120}, {"text", "vieux"}},
                            Record{{"id", 4}, {"user", "lina"}, {"t", now - 10}, {"text", "moi"}},
                            Record{{"id", 5}, {"user", "ana"}, {"t", now - 5}, {"text", long_line}},
                            Record{{"id", 6}, {"user", "absent"}, {"t", now}, {"text", "x"}}})}});
    f.open();
    ASSERT_TRUE(f.until([&] { return f.walker(QStringLiteral("u:11")) != nullptr; }));
    // The first poll comes 5 s after the screen is shown.
    f.seconds(4.8);
    EXPECT_EQ(f.session.server.count("/chat"), 0);
    ASSERT_TRUE(f.until([&] { return f.town->last_chat_id() == 6; }));
    EXPECT_EQ(f.walker(ME)->bubble_text(), QStringLiteral("moi"));
    EXPECT_EQ(f.walker(QStringLiteral("u:11"))->bubble_text(), QString(90, QLatin1Char('z')));
    EXPECT_EQ(f.session.server.requests().back().path, "/chat?channel=guild&after=0");
    EXPECT_EQ(f.town->info_text(), QStringLiteral("Aube · 2 membres en ville · 1 en ligne"));
    f.shot("town_chat_bubbles");
    // The next poll asks after the last id, and every line speaks.
    f.session.server.answer_json(
        "GET", "/chat",
        Record{{"available", true},
               {"messages",
                Record::array(
                    {Record{{"id", 9}, {"user", "ana"}, {"t", now - 500}, {"text", "tard"}}})}});
    f.seconds(5.1);
    ASSERT_TRUE(f.until([&] { return f.town->last_chat_id() == 9; }));
    // This line is 500 s old and still speaks, so age does not matter once the first poll is done.
    EXPECT_EQ(f.walker(QStringLiteral("u:11"))->bubble_text(), QStringLiteral("tard"));
    bool asked_after_six = false;
    for (const auto& r : f.session.server.requests())
        asked_after_six |= r.path == "/chat?channel=guild&after=6";
    EXPECT_TRUE(asked_after_six);
}

// ---- In the shell ----------------------------------------------------------------------------

TEST(HomeTownShell, TheShellOpensTheTownAndATapSwitchesScreens) {
    testing::ShellFixture f;
    f.player().camp = "Lumière";
    // Marks the welcome and the tutorial of each screen as seen, so that no story covers the town
    // and takes the press.
    f.player().story_seen = Record::array({"bienvenue"});
    for (const ScreenEntry& e : MainScreen::SCREENS)
        f.player().story_seen.push_back(std::string("tuto_") + e.key);
    ShellFactories saved = shell_factories();
    install_home_screen();
    MainScreen* m = f.start(1280, 800);
    auto* town = qobject_cast<TownScreen*>(m->screen(QStringLiteral("home")));
    ASSERT_NE(town, nullptr);
    if (m->current() != QStringLiteral("home")) m->show_screen(QStringLiteral("home"));
    f.frames(2);
    QTest::mousePress(town->building(QStringLiteral("forge")), Qt::LeftButton);
    // 0.25 s is past the building's 0.18 s delay. Here the shell acts on the tap, which the other
    // tests just read from the log.
    f.seconds(0.25);
    EXPECT_EQ(m->current(), QStringLiteral("team"));
    // The window goes first, while the factories it was built with are still in place.
    f.window.reset();
    shell_factories() = saved;
}

}  // namespace
}  // namespace ardanel
