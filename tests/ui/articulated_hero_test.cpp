// Building bone rigs from their description: bodies, boxes, defaults, contours and bad entries.
#include "ui/articulated_hero.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "figure_fixture.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::classic_rig;
using testing::figure_files;
using testing::ScopedMotion;
using testing::ScopedPackagedOverride;

// A rect in the rig's root space (rig units) from a bone's box.
QRectF in_rig(const ArticulatedHero& rig, const QString& key) {
    const Node2D* bone = rig.bone(key);
    // tree_transform() leads from the bone to the widget, and the inverse of the root's own
    // transform then takes the widget's scale off again. Qt applies the left factor first, so the
    // order matters. The result is the same at every widget size.
    const QTransform to_root = bone->tree_transform() * rig.root()->local_transform().inverted();
    return to_root.mapRect(bone->box());
}

QImage render(const ArticulatedHero& rig, int side) {
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    // Cleared to transparent, so that a pixel's alpha tells whether the figure covers it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    rig.paint_figure(p);
    return img;
}

void expect_rect(const QRectF& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x(), x, 1e-9);
    EXPECT_NEAR(r.y(), y, 1e-9);
    EXPECT_NEAR(r.width(), w, 1e-9);
    EXPECT_NEAR(r.height(), h, 1e-9);
}

TEST(RigBuild, ClassicRestStandsOnTheFootLineUnderItsHead) {
    ScopedPackagedOverride files(figure_files({{"tst_classic", classic_rig()}}));
    ScopedMotion still(false);
    ArticulatedHero rig;
    ASSERT_TRUE(ArticulatedHero::has_rig("tst_classic"));
    // Built at 200, twice the 100 units of rig space. The foot line at 93 and the head's top at 4
    // are still expected in rig units, and that top then falls on pixel 8 of the widget.
    rig.setup("tst_classic", 200);
    EXPECT_EQ(rig.size(), QSize(200, 200));
    EXPECT_NEAR(in_rig(rig, "shin_l").bottom(), 93.0, 1e-9);
    EXPECT_NEAR(in_rig(rig, "shin_r").bottom(), 93.0, 1e-9);
    EXPECT_NEAR(in_rig(rig, "head").top(), 4.0, 1e-9);
    // The widget square is rig space scaled by side / 100.
    const Node2D* head = rig.bone("head");
    EXPECT_NEAR(head->tree_transform().map(head->box().topLeft()).y(), 8.0, 1e-9);
    EXPECT_EQ(rig.anatomy, "humanoid");
}

TEST(RigBuild, FacingLeftIsTheMirrorInTheSameSquare) {
    ScopedPackagedOverride files(figure_files({{"tst_classic", classic_rig()}}));
    ScopedMotion still(false);
    ArticulatedHero rig;
    rig.setup("tst_classic", 120);
    const QImage right = render(rig, 120);
    // A plain field: the turn takes effect when the pose is applied again.
    rig.facing_left = true;
    rig.apply_pose();
    const QImage left = render(rig, 120);
    const QImage mirrored = right.mirrored(true, false);
    // A figure that looks the same both ways would pass the comparison without being turned at
    // all, so the two drawings must differ first.
    ASSERT_NE(right, left);
    long diff = 0, ink = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const QColor a = left.pixelColor(x, y), b = mirrored.pixelColor(x, y);
            // Sums the differences in red and alpha over the picture. Scaled and rotated edges may
            // round differently on the two sides, so an exact match is not asked for.
            diff += std::abs(a.red() - b.red()) + std::abs(a.alpha() - b.alpha());
            ink += a.alpha() > 0;
        }
    // Two empty pictures would also match, so a fair part of the 14400 pixels must be covered.
    EXPECT_GT(ink, 2000);
    EXPECT_LT(double(diff) / (120 * 120), 2.0);  // the same pixels, to rounding
}

TEST(RigBuild, HairGestureAndTorsoDefaultsFollowTheProfile) {
    Record broad = classic_rig();
    broad["broad"] = true;
    broad["gesture"] = "bow";
    Record sized = classic_rig();
    sized["source_size"] = {256, 64};
    // The first three entries have the same description under different ids, so the long hair of
    // nyx and the blade of aurelion come from the id alone. The last two change the description
    // instead.
    ScopedPackagedOverride files(figure_files({{"nyx", classic_rig()},
                                               {"aurelion", classic_rig()},
                                               {"tst_classic", classic_rig()},
                                               {"tst_broad", broad},
                                               {"tst_sized", sized}}));
    struct Case {
        const char* id;
        QRectF hair, torso, weapon;
        const char* gesture;
    } cases[] = {
        {"nyx", {-29, -35, 58, 67}, {-18, -25, 36, 30}, {-9, -48, 18, 57}, "staff"},
        {"aurelion", {-23, -35, 46, 35}, {-18, -25, 36, 30}, {-8, -43, 16, 51}, "blade"},
        {"tst_classic", {-23, -35, 46, 35}, {-18, -25, 36, 30}, {-9, -48, 18, 57}, "staff"},
        {"tst_broad", {-23, -35, 46, 35}, {-23, -27, 46, 37}, {-11, -30, 22, 39}, "bow"},
        {"tst_sized", {-23, -35, 46, 35}, {-19, -25, 38, 37}, {-9, -48, 18, 57}, "staff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ArticulatedHero rig;
        rig.setup(c.id, 100);
        EXPECT_EQ(rig.gesture, c.gesture);
        EXPECT_EQ(rig.bone("hair")->box(), c.hair);
        EXPECT_EQ(rig.bone("torso")->box(), c.torso);
        // The weapon's default box goes with the gesture: the three staff rows share one box,
        // while blade and bow have their own.
        EXPECT_EQ(rig.weapon_box(), c.weapon);
    }
}

TEST(RigBuild, WeaponGripScalesTheLongerSideTo43) {
    // A weapon picture twice as high as wide: 16 x 32 pixels.
    Record grip = classic_rig();
    grip["parts"]["weapon"] = {0, 32, 16, 32};
    grip["weapon_grip"] = {0.5, 0.8};
    grip["gesture"] = "blade";
    // Copied once the grip entry is complete, so the two variants differ from it in nothing but
    // the weapon part.
    Record no_weapon = grip;
    no_weapon["parts"].erase("weapon");
    Record outside = grip;
    outside["parts"]["weapon"] = {900, 900, 16, 32};  // off the sheet: no usable picture
    ScopedPackagedOverride files(figure_files(
        {{"tst_grip", grip}, {"tst_grip_none", no_weapon}, {"tst_grip_out", outside}}));
    ArticulatedHero rig;
    rig.setup("tst_grip", 100);
    // The longer side, 32, becomes 43, and the width follows: 16 x 43 / 32 = 21.5. The grip point
    // then lies on the bone's origin, so the box starts at -0.5 x 21.5 = -10.75 and -0.8 x 43 =
    // -34.4.
    expect_rect(rig.weapon_box(), -10.75, -34.4, 21.5, 43);
    expect_rect(rig.bone("weapon")->box(), -10.75, -34.4, 21.5, 43);
    for (const char* id : {"tst_grip_none", "tst_grip_out"}) {
        ArticulatedHero keeps;
        keeps.setup(id, 100);
        // Without a usable picture the grip is ignored and the box is the blade's default, the
        // same as for aurelion above.
        EXPECT_EQ(keeps.weapon_box(), QRectF(-8, -43, 16, 51)) << id;
        EXPECT_FALSE(keeps.bone("weapon")->has_picture()) << id;
    }
}

TEST(RigBuild, AnimeRestDrawingMapsToRigSpace) {
    ScopedPackagedOverride files(figure_files({{"tst_anime", testing::anime_rig()}}));
    ArticulatedHero rig;
    ASSERT_TRUE(ArticulatedHero::has_rig("tst_anime"));
    // With these numbers a point of the drawing maps to x = 50 + (px - 188) / 8 and y = 6 + (py -
    // 20) / 8. So (212, 460) becomes (53, 61), and (150, 160) becomes (45.25, 23.5).
    rig.setup("tst_anime", 100);
    // R(212, 460) with axis 188, top 20 and unit 8.
    EXPECT_EQ(rig.rest_position("thigh_r"), QPointF(53, 61));
    expect_rect(rig.bone("thigh_r")->box(), -1.25, -0.5, 3, 8);
    // The torso's box is placed from the rest drawing; hip = (50, 61), R(150, 160) = (45.25, 23.5).
    expect_rect(rig.bone("torso")->box(), 45.25 - 50, 23.5 - 61, 4, 4);
    // No picture on the anime hair and skirt; the forearm hangs at the upper arm's default end.
    EXPECT_FALSE(rig.bone("hair")->has_picture());
    EXPECT_FALSE(rig.bone("skirt")->has_picture());
    // Rest positions are relative to the parent bone, so this is 16 units down the upper arm and
    // not a point in the figure's square.
    EXPECT_EQ(rig.rest_position("lower_l"), QPointF(0, 16));
    EXPECT_EQ(rig.rest_position("weapon"), QPointF(0, 15));
    expect_rect(rig.weapon_box(), -6, -26, 12, 34);

    // origin is where the face drawing's top left corner falls on the head, and k is the number of
    // rig units per pixel of that drawing.
    const auto [origin, k] = rig.anime_face();
    EXPECT_NEAR(origin.x(), -0.1875, 1e-9);
    EXPECT_NEAR(origin.y(), -12.4, 1e-9);
    EXPECT_NEAR(k, 0.040875, 1e-12);
    // A drawing of 400 x 480 pixels at that scale covers 400 x 0.040875 = 16.35 by 480 x 0.040875
    // = 19.62 units.
    const QRectF face(origin + QPointF(0, 0) * k, QSizeF(400, 480) * k);
    expect_rect(face, -0.1875, -12.4, 16.35, 19.62);
}

TEST(RigBuild, AnimeHeadGoesBeneathTheTorsoOnlyWithItsOwnPart) {
    Record headless = testing::anime_rig();
    headless["parts"].erase("head");
    ScopedPackagedOverride files(
        figure_files({{"tst_anime", testing::anime_rig()}, {"tst_headless", headless}}));
    ArticulatedHero with;
    with.setup("tst_anime", 100);
    Node2D* torso = with.bone("torso");
    EXPECT_EQ(torso->children().front().get(), with.bone("head"));
    // The first children_beneath children are drawn before the bone's own picture. With a count of
    // 1, the head at the front of the list lies under the torso's drawing. The forearms go beneath
    // the upper arms in the same way.
    EXPECT_EQ(torso->children_beneath, 1);
    EXPECT_EQ(with.bone("upper_l")->children().front().get(), with.bone("lower_l"));
    EXPECT_EQ(with.bone("upper_r")->children_beneath, 1);

    ArticulatedHero without;
    without.setup("tst_headless", 100);
    Node2D* t2 = without.bone("torso");
    // Without a head part the head moves to the end of the list and the count is 0, so whatever it
    // wears is drawn over the torso.
    EXPECT_EQ(t2->children().back().get(), without.bone("head"));
    EXPECT_EQ(t2->children_beneath, 0);
}

TEST(RigBuild, CreatureBodiesHangTheirBonesOnTheTorso) {
    ScopedPackagedOverride files(figure_files({{"tst_quad", testing::creature_rig("quadruped")},
                                               {"tst_wing", testing::creature_rig("winged")}}));
    ArticulatedHero quad, wing;
    quad.setup("tst_quad", 100);
    wing.setup("tst_wing", 100);
    EXPECT_EQ(quad.anatomy, "quadruped");
    EXPECT_EQ(wing.anatomy, "winged");
    // Creatures lack these two bones entirely, so a caller has to check for null. The weapon bone
    // does exist and is merely hidden.
    EXPECT_EQ(quad.bone("hair"), nullptr);
    EXPECT_EQ(quad.bone("skirt"), nullptr);
    EXPECT_FALSE(quad.bone("weapon")->visible);
    EXPECT_EQ(quad.bone("head")->box(), QRectF(-13, -21, 32, 30));
    EXPECT_EQ(wing.bone("lower_l")->box(), QRectF(-3, -8, 26, 24));
    EXPECT_EQ(wing.rest_position("upper_r"), QPointF(-12, -19));
    // Feet on the line too: torso 65, thigh 12, shin box ending 16 below the knee.
    ScopedMotion still(false);
    // Motion was switched off after setup(), so the pose has to be applied again before the feet
    // are measured.
    quad.apply_pose();
    EXPECT_NEAR(in_rig(quad, "shin_l").bottom(), 93.0, 1e-9);
    // The cape (a tail) is drawn above the torso's picture and beneath the limbs.
    EXPECT_EQ(quad.bone("torso")->children().front().get(), quad.bone("cape"));
}

TEST(RigArt, ContoursOnlyWhileTheBoneWearsItsOwnPart) {
    Record r = classic_rig();
    // A triangle inside the cape's cell, and two faulty contours that are dropped.
    r["polygons"] = {
        {"cape", {{{0, 0}, {32, 0}, {0, 32}}, {{0, 0}, {5, 5}}, {{0, 0}, {"a", 1}, {3, 3}}}}};
    ScopedPackagedOverride files(figure_files({{"tst_contour", r}}));
    ArticulatedHero rig;
    rig.setup("tst_contour", 100);
    const QImage own = rig.bone("cape")->picture();
    ASSERT_FALSE(own.isNull());
    // The triangle's slanted edge runs where x + y = 32. (4, 4) adds up to 8 and is kept, while
    // (28, 28) adds up to 56 and is cut away.
    EXPECT_GT(own.pixelColor(4, 4).alpha(), 200);  // inside the triangle
    EXPECT_EQ(own.pixelColor(28, 28).alpha(), 0);  // outside it
    // Other art on that bone is a plain stretched picture.
    QImage other(10, 10, QImage::Format_ARGB32_Premultiplied);
    other.fill(Qt::red);
    rig.replace_art("cape", other, QRectF(0, 0, 5, 5));
    // The far corner of the new picture is filled, so the cape's triangle was not applied to it;
    // scaled to this picture, it would have cut that corner off.
    EXPECT_EQ(rig.bone("cape")->picture().pixelColor(9, 9), QColor(Qt::red));
    // Its own part again: contours again.
    rig.replace_art("cape", ArticulatedHero::part_texture("tst_contour", "cape"),
                    QRectF(-31, -2, 62, 46));
    EXPECT_EQ(rig.bone("cape")->picture().pixelColor(28, 28).alpha(), 0);
}

TEST(RigArt, ReplacingWithNothingKeepsTheChildBones) {
    ScopedPackagedOverride files(figure_files({{"tst_classic", classic_rig()}}));
    ArticulatedHero rig;
    rig.setup("tst_classic", 100);
    Node2D* torso = rig.bone("torso");
    // Counted before the picture goes. Removing the torso's art must not take the head, arms and
    // other bones hanging on it along.
    const size_t children = torso->children().size();
    rig.replace_art("torso", QImage(), {});
    EXPECT_FALSE(torso->has_picture());
    EXPECT_EQ(torso->children().size(), children);
    EXPECT_TRUE(rig.bone("head")->has_picture());
    // An extra bone: dressed, and back at rest after each pose.
    Node2D* hat = rig.add_bone("hat", "head");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(rig.bone("hat"), hat);
    // Moves the extra bone by hand. Applying a pose must undo that, so an offset set on such a
    // bone lasts only until the next pose.
    hat->angle = 1.0;
    hat->position = {3, 3};
    rig.apply_pose();
    EXPECT_EQ(hat->angle, 0.0);
    EXPECT_EQ(hat->position, QPointF());
    // A key already in use and an unknown parent are both refused with null, and the bone added
    // first stays as it is.
    EXPECT_EQ(rig.add_bone("hat", "head"), nullptr);
    EXPECT_EQ(rig.add_bone("x", "no_such_bone"), nullptr);
}

TEST(RigArt, PartsAreCutFromTheSheetAndClipped) {
    Record r = classic_rig();
    r["parts"]["head"] = {240, 48, 40, 40};  // runs off the sheet's right and bottom
    r["parts"]["cape"] = {300, 0, 10, 10};   // wholly outside
    r["parts"]["skirt"] = {0, 0, 0, 10};     // empty
    r["parts"]["hair"] = {0, "x", 4, 4};     // not numbers
    Record sized = classic_rig();
    // The sheet is 256 x 64, so a description written for 128 x 32 has its regions multiplied by
    // 2: the 32 x 32 thigh is cut as 64 x 64.
    sized["source_size"] = {128, 32};  // half the sheet: regions double
    ScopedPackagedOverride files(figure_files({{"tst_cut", r}, {"tst_half", sized}}));
    // The sheet ends at 256 x 64, so from (240, 48) only 16 x 16 of the 40 x 40 region is left.
    EXPECT_EQ(ArticulatedHero::part_texture("tst_cut", "head").size(), QSize(16, 16));
    EXPECT_TRUE(ArticulatedHero::part_texture("tst_cut", "cape").isNull());
    EXPECT_TRUE(ArticulatedHero::part_texture("tst_cut", "skirt").isNull());
    EXPECT_TRUE(ArticulatedHero::part_texture("tst_cut", "hair").isNull());
    EXPECT_TRUE(ArticulatedHero::part_texture("tst_cut", "nothing").isNull());
    EXPECT_TRUE(ArticulatedHero::part_texture("no_rig", "head").isNull());
    EXPECT_EQ(ArticulatedHero::part_texture("tst_half", "thigh_r").size(), QSize(64, 64));
    ArticulatedHero rig;
    rig.setup("tst_cut", 100);
    // One faulty region costs only its own bone the picture; the rig is still built and the head
    // is dressed.
    EXPECT_FALSE(rig.bone("cape")->has_picture());
    EXPECT_TRUE(rig.bone("head")->has_picture());
    // The same region gives the same shared picture.
    EXPECT_EQ(ArticulatedHero::part_texture("tst_cut", "torso").cacheKey(),
              ArticulatedHero::part_texture("tst_cut", "torso").cacheKey());
}

// Entries that cannot be built are no rig; the owner then falls back to other art.
TEST(RigBroken, UnbuildableEntriesHaveNoRig) {
    Record anime = testing::anime_rig();
    // Takes the entry by value, so the caller's rig stays whole. It walks to the parent of the
    // last key and erases that key there: for rest, joints, knee_l it stops at joints and removes
    // knee_l.
    auto without = [](Record r, const std::vector<std::string>& path) {
        Record* at = &r;
        for (size_t i = 0; i + 1 < path.size(); ++i) at = &(*at)[path[i]];
        at->erase(path.back());
        return r;
    };
    auto with = [](Record r, const std::string& key, Record v) {
        r[key] = std::move(v);
        return r;
    };
    // The name carries the expected answer: ids that start with ok_ must build, and all others
    // must be refused. Keep to this when adding a case, as the loop reads nothing else.
    Record rigs = {
        {"ok_classic", classic_rig()},
        {"ok_anime", anime},
        {"not_object", Record::array({1, 2})},
        {"text", "rig"},
        {"no_sheet", without(classic_rig(), {"sheet"})},
        {"sheet_number", with(classic_rig(), "sheet", 3)},
        {"no_parts", without(classic_rig(), {"parts"})},
        {"parts_list", with(classic_rig(), "parts", Record::array())},
        {"size_zero", with(classic_rig(), "source_size", {0, 64})},
        {"size_negative", with(classic_rig(), "source_size", {256, -1})},
        {"size_text", with(classic_rig(), "source_size", "big")},
        {"anime_no_unit", without(anime, {"unit"})},
        {"anime_unit_zero", with(anime, "unit", 0)},
        {"anime_unit_negative", with(anime, "unit", -8)},
        {"anime_no_rest", without(anime, {"rest"})},
        {"anime_no_joint", without(anime, {"rest", "joints", "knee_l"})},
        {"anime_no_placed", without(anime, {"rest", "placed", "torso"})},
        {"anime_no_torso", without(anime, {"parts", "torso"})},
        {"anime_no_pivot", without(anime, {"pivots", "upper_r"})},
    };
    ScopedPackagedOverride files(figure_files(rigs));
    for (auto it = rigs.begin(); it != rigs.end(); ++it) {
        const QString id = QString::fromStdString(it.key());
        EXPECT_EQ(ArticulatedHero::has_rig(id), id.startsWith("ok_")) << it.key();
        ArticulatedHero rig;
        rig.setup(id, 100);  // refused without a rig: nothing is built, nothing divides by 0
        // has_rig() and setup() must agree, so whoever asks first is never left with an empty
        // figure.
        EXPECT_EQ(rig.built(), id.startsWith("ok_")) << it.key();
        // These three calls are made on the refused rigs too, where no bone exists. An owner may
        // go on driving a figure that was never built.
        rig.apply_pose();
        rig.set_pose(2);
        rig.drive(1.0, 1.0);
    }
    // A skeleton other than "anime" builds the classic body; a humanoid without unit is fine.
    EXPECT_TRUE(ArticulatedHero::has_rig("ok_classic"));
}

TEST(RigBroken, MissingOrUnsafeSheetsLeaveTheBonesBare) {
    ScopedPackagedOverride files(figure_files({{"tst_nosheet", classic_rig("no_such_sheet")},
                                               {"tst_escape", classic_rig("../tst_parts")}}));
    for (const char* id : {"tst_nosheet", "tst_escape"}) {
        // Only the description decides whether there is a rig. The sheet is not looked at here, so
        // an entry with an unusable sheet still counts.
        ASSERT_TRUE(ArticulatedHero::has_rig(id)) << id;
        ArticulatedHero rig;
        rig.setup(id, 100);
        // The skeleton stands, with its bones and boxes, and just lacks pictures; art can still be
        // put on it later.
        EXPECT_TRUE(rig.built());
        EXPECT_FALSE(rig.bone("torso")->has_picture()) << id;
        EXPECT_TRUE(render(rig, 100).isNull() == false);
    }
}

TEST(RigBroken, AFileWithoutEntriesIsReadAgain) {
    ScopedPackagedOverride files(
        std::map<std::string, std::string>{{"assets/chibi/rigs.json", "not json"}});
    // This answer must not stick: once the file has entries, the same question has to be answered
    // from the new text.
    EXPECT_FALSE(ArticulatedHero::has_rig("tst_classic"));
    files.set("assets/chibi/rigs.json", Record{{"tst_classic", classic_rig()}}.dump());
    EXPECT_TRUE(ArticulatedHero::has_rig("tst_classic"));
}

}  // namespace
}  // namespace ardanel
