// The chapter map over a player state of its own: which buttons are enabled, cleared and chosen,
// their sizes at both widths, their places inside the drawn picture (a map picture of known
// size replaces the build's), a chapter of twelve stages, a decor without picture, and the
// decor ids allowed to name a picture.
#include "battle/chapter_map.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <set>

#include "battle/combat_fixture.h"
#include "engine/flat_box.h"
#include "engine/frame_fixture.h"
#include "state/player_data_fixture.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::edited_data;
using testing::png_bytes;

// A chapter of n stages first, then the rest of the packaged campaign.
std::string long_first_chapter(int n) {
    // Lengthens the first chapter to n stages by inserting copies of stage 0 after its ten own
    // stages. Only the id differs between the copies, so none of them brings a name or a picture
    // of its own. For n = 12 the loop adds "1-11" at index 10 and "1-12" at index 11.
    return edited_data("stages", [n](Record& file) {
        Record& stages = file["stages"];
        Record extra = stages[0];
        for (int k = 10; k < n; ++k) {
            extra["id"] = "1-" + std::to_string(k + 1);
            stages.insert(stages.begin() + k, extra);
        }
        // A chapter ends where the next one begins, so this shift is also what gives the inserted
        // stages to the first chapter. With n = 12 the second chapter's start moves from 10 to 12;
        // chapter 0 keeps its own start.
        for (size_t c = 1; c < file["chapters"].size(); ++c) {
            file["chapters"][c]["first_index"] = get_int(file["chapters"][c], "first_index") + n - 10;
        }
    });
}

std::string chapter_decor(const std::string& decor) {
    return edited_data("stages", [&](Record& file) { file["chapters"][0]["decor"] = decor; });
}

// One flat colour is enough: the map's geometry depends on the picture's size, not on its pixels.
QImage map_picture(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(60, 120, 80));
    return img;
}

// A player session and the map shown over it. The map holds on to the session's player, so
// `session` is declared first and destroyed last.
struct MapWorld {
    testing::PlayerSession session;
    std::unique_ptr<ChapterMap> map;
    MapWorld(std::map<std::string, std::string> files, int64_t cleared)
        : session(false, std::move(files)) {
        // Set before any map exists, because build() hands the player to a map that works out its
        // open and cleared stages from it.
        session.player->stages_cleared = cleared;
    }
    // Replaces the map of the previous call, so a reference returned earlier must not be used
    // after the next build(). `selected` counts through the whole campaign: the first stage of
    // chapter 2 is 20, not 0.
    ChapterMap& build(int chapter, int selected, QSize size) {
        map = std::make_unique<ChapterMap>(*session.player);
        map->setup(chapter, selected);
        map->resize(size);
        map->show();
        // Lets the pending show and resize events run, so that the checks read final geometry.
        QCoreApplication::processEvents();
        return *map;
    }
};

// The style of the normal state is read even for a disabled button, which lets locked and open
// stages be compared alike. The cast is to a reference: another kind of style throws instead of
// giving a wrong colour.
const FlatBox& look(const Button* b) {
    return dynamic_cast<const FlatBox&>(*b->own_style(ButtonState::Normal));
}

// One row of the table: the player's progress, the map to build, the files that replace packaged
// ones, and the check run on the finished map.
struct MapCase {
    const char* name;
    int64_t cleared;
    int chapter;
    int selected;
    QSize size;
    QSize picture;        // the forest map's picture; empty: the build's pictures
    std::string stages;   // a stage file of the pack, empty: the packaged one
    std::function<void(ChapterMap&)> check;
};

TEST(ChapterMap, Table) {
    // Its ratio of 1.6 gives round figures: in a map of 1280 x 1080 it is drawn at 0.8, as 1280 x
    // 800, with (1080 - 800) / 2 = 140 units left above it.
    const QSize pic(1600, 1000);
    const std::vector<MapCase> cases = {
        {"nothing cleared", 0, 0, 0, {1280, 1080}, pic, {},
         [](ChapterMap& m) {
             ASSERT_EQ(m.buttons().size(), 10u);
             EXPECT_EQ(m.first, 0);
             for (size_t i = 0; i < 10; ++i) {
                 // The stages cleared are open, and so is the one right after them; with none
                 // cleared that is the first stage alone.
                 EXPECT_EQ(m.buttons()[i]->isEnabled(), i == 0) << i;
                 EXPECT_EQ(look(m.buttons()[i]).border_color, UIKit::ACCENT) << i;
             }
             // The chosen stage's thicker border.
             EXPECT_GT(look(m.buttons()[0]).border.left(), look(m.buttons()[1]).border.left());
         }},
        {"stages_cleared mid-chapter", 4, 0, 2, {1280, 1080}, pic, {},
         [](ChapterMap& m) {
             for (size_t i = 0; i < 10; ++i) {
                 // With 4 cleared, indices 0 to 3 can be played again and index 4 is the next one;
                 // 5 to 9 stay locked.
                 EXPECT_EQ(m.buttons()[i]->isEnabled(), i <= 4) << i;
                 EXPECT_EQ(look(m.buttons()[i]).border_color, i < 4 ? UIKit::COL_GOOD : UIKit::ACCENT)
                     << i;
                 // Button 0 is not chosen here and serves as the measure of a thin border;
                 // compared with itself it gives false, as expected for i = 0.
                 EXPECT_EQ(look(m.buttons()[i]).border.left() > look(m.buttons()[0]).border.left(),
                           i == 2)
                     << i;
             }
         }},
        {"a locked chapter", 3, 2, 20, {1280, 1080}, pic, {},
         [](ChapterMap& m) {
             // With 3 stages cleared the whole chapter is out of reach: it begins at index 20,
             // though its buttons are still drawn and numbered.
             EXPECT_EQ(m.first, 20);
             ASSERT_EQ(m.buttons().size(), 10u);
             EXPECT_EQ(m.buttons()[0]->text(), QStringLiteral("3-1"));
             for (Button* b : m.buttons()) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
         }},
        {"width 900: wide", 0, 0, 0, {900, 1000}, pic, {},
         [](ChapterMap& m) {
             // 900 is the first wide width; the next case takes one unit less and gets the narrow
             // sizes, which are larger for both plain and boss buttons.
             EXPECT_TRUE(m.wide());
             EXPECT_EQ(m.minimumHeight(), 1000);
             EXPECT_EQ(m.buttons()[0]->size(), QSize(92, 62));
             EXPECT_EQ(m.buttons()[4]->size(), QSize(120, 62));
         }},
        {"width 899: narrow", 0, 0, 0, {899, 1080}, pic, {},
         [](ChapterMap& m) {
             EXPECT_FALSE(m.wide());
             EXPECT_EQ(m.minimumHeight(), 1080);
             EXPECT_EQ(m.buttons()[0]->size(), QSize(100, 82));
             EXPECT_EQ(m.buttons()[4]->size(), QSize(130, 82));
         }},
        {"a boss button", 0, 0, 0, {1280, 1080}, pic, {},
         [](ChapterMap& m) {
             EXPECT_EQ(m.buttons()[4]->text(), QStringLiteral("1-5 · Boss"));
             EXPECT_EQ(m.buttons()[9]->text(), QStringLiteral("1-10 · Boss"));
             EXPECT_EQ(m.buttons()[3]->text(), QStringLiteral("1-4"));
             EXPECT_EQ(m.buttons()[4]->toolTip(), QStringLiteral("Le chef des brigands"));
             EXPECT_GT(m.buttons()[4]->width(), m.buttons()[3]->width());
             // At its place of the drawn picture: 1280 x 800 from y 140.
             EXPECT_EQ(m.drawn_rect(), QRectF(0, 140, 1280, 800));
             // Converted to QRectF first, since QRect::center() works in whole numbers and loses
             // the half unit.
             const QPointF c = QRectF(m.buttons()[3]->geometry()).center();
             // Place 4 is at (0.5, 0.593) of the picture, so at 640 and 140 + 474.4 = 614.4; the
             // tolerance of 1 covers geometry in whole units.
             EXPECT_NEAR(c.x(), 0.5 * 1280, 1);
             EXPECT_NEAR(c.y(), 140 + 0.593 * 800, 1);
         }},
        {"place 10 on a narrow map", 0, 0, 0, {300, 1080}, pic, {},
         [](ChapterMap& m) {
             const QRectF drawn = m.drawn_rect();
             EXPECT_EQ(drawn, UIKit::art_rect(QSizeF(1600, 1000), QSizeF(m.size())));
             EXPECT_EQ(drawn.width(), 300);
             const QRect last = m.buttons()[9]->geometry();
             // The last button is pushed back against the inner margin of the picture. x() +
             // width() is the true right edge; QRect::right() would be one less.
             EXPECT_EQ(last.x() + last.width(), int(drawn.right()) - ChapterMap::INSET);
             // Whole units: within one of the edges' four-unit margin.
             for (Button* b : m.buttons()) {
                 EXPECT_GE(b->x(), drawn.left() + ChapterMap::INSET - 1);
                 EXPECT_LE(b->x() + b->width(), drawn.right() - ChapterMap::INSET + 1);
                 EXPECT_GE(b->y(), drawn.top() + ChapterMap::INSET - 1);
             }
         }},
        {"12 stages", 0, 0, 0, {1280, 1080}, pic, long_first_chapter(12),
         [](ChapterMap& m) {
             ASSERT_EQ(m.buttons().size(), 12u);
             EXPECT_EQ(m.buttons()[11]->text(), QStringLiteral("1-12"));
             const QRectF drawn = m.drawn_rect();
             // Takes the stage number from 1, as ChapterMap::place does, hence k - 1 for the
             // button.
             const auto centre = [&](int k) { return QRectF(m.buttons()[size_t(k - 1)]->geometry()).center(); };
             const auto at = [&](QPointF f) {
                 return QPointF(drawn.left() + f.x() * drawn.width(), drawn.top() + f.y() * drawn.height());
             };
             // The ends on the first and last places, the others along the path between.
             EXPECT_LE((centre(1) - at(ChapterMap::PLACE[0])).manhattanLength(), 2);
             // A distance of 2 allows one unit of rounding on each axis.
             EXPECT_LE((centre(12) - at(ChapterMap::PLACE[9])).manhattanLength(), 2);
             // The path climbs from the bottom of the picture, so each stage must be strictly
             // higher than the one before it.
             for (int k = 2; k <= 12; ++k) EXPECT_LT(centre(k).y(), centre(k - 1).y()) << k;
             // Buttons sharing a corner would fall into one entry, so 12 entries prove 12 distinct
             // positions.
             std::set<std::pair<int, int>> spots;
             for (Button* b : m.buttons()) {
                 EXPECT_TRUE(drawn.contains(QRectF(b->geometry()))) << b->text().toStdString();
                 spots.insert({b->x(), b->y()});
             }
             EXPECT_EQ(spots.size(), 12u);
         }},
        {"no picture", 0, 0, 0, {1000, 1080}, {}, chapter_decor("marais"),
         [](ChapterMap& m) {
             // The map's own rectangle stands for the picture: every button has its place.
             EXPECT_TRUE(m.picture().isNull());
             EXPECT_EQ(m.drawn_rect(), QRectF(0, 0, 1000, 1080));
             for (int k : {0, 9}) {
                 const QPointF c = QRectF(m.buttons()[size_t(k)]->geometry()).center();
                 // The rectangle starts at 0, 0, so a place's fraction times the map's own size is
                 // the expected centre, with no offset to add.
                 EXPECT_NEAR(c.x(), ChapterMap::PLACE[k].x() * 1000, 1) << k;
                 EXPECT_NEAR(c.y(), ChapterMap::PLACE[k].y() * 1080, 1) << k;
             }
         }},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> files;
        // The same picture goes under both names because the cases show different chapters. A case
        // with an empty size adds neither file.
        if (!c.picture.isEmpty()) {
            files["assets/chibi/map_forest.png"] = png_bytes(map_picture(c.picture));
            files["assets/chibi/map_void.png"] = png_bytes(map_picture(c.picture));
        }
        // Added only when the case has one: an empty entry would stand in for the packaged file.
        if (!c.stages.empty()) files["data/stages.json"] = c.stages;
        MapWorld world(std::move(files), c.cleared);
        ChapterMap& m = world.build(c.chapter, c.selected, c.size);
        c.check(m);
    }
}

TEST(ChapterMap, PlacesAlongThePath) {
    // Ten stages or fewer: place k; more: the same path, each leg alike.
    EXPECT_EQ(ChapterMap::place(3, 5), ChapterMap::PLACE[2]);
    EXPECT_EQ(ChapterMap::place(10, 10), ChapterMap::PLACE[9]);
    EXPECT_EQ(ChapterMap::place(1, 19), ChapterMap::PLACE[0]);
    EXPECT_EQ(ChapterMap::place(19, 19), ChapterMap::PLACE[9]);
    // 19 stages make 18 steps over the 9 legs between ten places, two steps a leg. Stage 2 is thus
    // halfway between the first two places, at (0.185, 0.8155).
    const QPointF mid = ChapterMap::place(2, 19);  // half the first leg
    EXPECT_NEAR(mid.x(), (0.14 + 0.23) / 2, 1e-9);
    EXPECT_NEAR(mid.y(), (0.86 + 0.771) / 2, 1e-9);
}

TEST(ChapterMap, PressingAStageSaysWhich) {
    MapWorld world({}, 3);
    ChapterMap& m = world.build(0, 3, {1280, 1080});
    // Attached before the presses, as a spy records only what is emitted after it is made.
    QSignalSpy spy(&m, &ChapterMap::selected);
    QTest::mouseClick(m.buttons()[2], Qt::LeftButton, {}, m.buttons()[2]->rect().center());
    // A locked stage's button gives nothing.
    QTest::mouseClick(m.buttons()[7], Qt::LeftButton, {}, m.buttons()[7]->rect().center());
    // One signal for two presses: with 3 stages cleared, index 2 is open and index 7 is locked.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
}

TEST(ChapterMap, OnlyPlainShortDecorIdsNameAPicture) {
    // Lowercase letters and underscores pass, up to 64 characters. Capitals, accents, spaces, dots
    // and slashes are refused, so an id from the data can't lead to another folder.
    const struct {
        QString decor;
        bool named;
    } cases[] = {{QStringLiteral("forest"), true},
                 {QStringLiteral("void_boss"), true},
                 {QString(64, QLatin1Char('a')), true},
                 {QString(65, QLatin1Char('a')), false},
                 {QString(), false},
                 {QStringLiteral("Forest"), false},
                 {QStringLiteral("../ui/panel"), false},
                 {QStringLiteral("forêt"), false},
                 {QStringLiteral("a b"), false}};
    for (const auto& c : cases) {
        // An empty path is the refusal; an accepted id goes into the file name unchanged.
        const QString path = ChapterMap::picture_path(c.decor);
        EXPECT_EQ(!path.isEmpty(), c.named) << c.decor.toStdString();
        if (c.named) {
            EXPECT_EQ(path, QStringLiteral("assets/chibi/map_") + c.decor + QStringLiteral(".png"));
        }
    }
}

TEST(ChapterMap, BadChapterIndicesGiveNoButtons) {
    // Chapters out of order and one past the stage list.
    const std::string stages = edited_data("stages", [](Record& file) {
        // Chapter 1 now starts at 30 and ends at 20, where chapter 2 starts: a negative length
        // that must count as no stage.
        file["chapters"][1]["first_index"] = 30;
        file["chapters"][2]["first_index"] = 20;
        file["chapters"][3]["first_index"] = 400;
    });
    MapWorld world({{"data/stages.json", stages}}, 0);
    EXPECT_EQ(world.build(1, 30, {1280, 1080}).buttons().size(), 0u);  // 30 .. 20
    // The next chapter's start, 400, is cut to the 40 stages of the list, which leaves 20 to 39.
    EXPECT_EQ(world.build(2, 20, {1280, 1080}).buttons().size(), 20u);  // 20 .. the last
    EXPECT_EQ(world.build(3, 0, {1280, 1080}).buttons().size(), 0u);
    // The start itself is cut too, to one past the last index, so it can't be used to reach beyond
    // the list.
    EXPECT_EQ(world.build(3, 0, {1280, 1080}).first, 40);
    // Indices outside the chapter list, on either side, give an empty map.
    EXPECT_EQ(world.build(9, 0, {1280, 1080}).buttons().size(), 0u);
    EXPECT_EQ(world.build(-1, 0, {1280, 1080}).buttons().size(), 0u);
}

}  // namespace
}  // namespace ardanel
