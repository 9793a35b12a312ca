// Avatar figures: size, feet and shadow, the wave and the walk under the motion switch, the
// illustration of town characters, the anime figure on a fixture, and every look of the
// packaged cosmetics.
#include "ui/avatar_sprite.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "core/rng.h"
#include "figure_fixture.h"
#include "rules/cosmetic_config.h"
#include "support/test_output.h"
#include "support/test_support.h"
#include "ui/articulated_hero.h"
#include "ui/illustrated_art.h"

namespace ardanel {
namespace {

using testing::png_bytes;
using testing::ScopedManualClock;
using testing::ScopedMotion;

// Starts from the catalogue's default avatar and replaces the outfit alone, so a test that uses it
// differs from the default by one known slot. The id isn't checked here.
Record look(const char* outfit = "eclaireur") {
    Record av = CosmeticConfig::default_avatar();
    av["outfit"] = outfit;
    return av;
}

TEST(AvatarSprite, SizeFeetAndShadow) {
    AvatarSprite s;
    s.setup(look(), 7);
    // The second argument of setup multiplies a base of 32 pixels: 7 gives 224 here, and 2 gives
    // the 64 checked further down.
    EXPECT_EQ(s.size(), QSize(224, 224));
    EXPECT_EQ(s.minimumSize(), QSize(224, 224));
    // The feet are at half the width and 93 % of the height: 224 / 2 = 112 and 224 * 0.93 =
    // 208.32. The shadow is 44 % of the width, 98.56, its height is 30 % of that, 29.568, and it
    // is centred on the feet's height.
    EXPECT_NEAR(s.feet().x(), 112.0, 1e-9);
    EXPECT_NEAR(s.feet().y(), 208.32, 1e-9);
    EXPECT_NEAR(s.shadow_rect().width(), 98.56, 1e-9);
    EXPECT_NEAR(s.shadow_rect().height(), 29.568, 1e-9);
    EXPECT_NEAR(s.shadow_rect().center().y(), 208.32, 1e-9);
    EXPECT_TRUE(s.testAttribute(Qt::WA_TransparentForMouseEvents));
    // The shadow: black at 35 % under the feet, nothing beyond its half-axes.
    const QImage shadow = AvatarSprite::shadow_picture(224);
    // The half-axes are 49.28 across and 14.784 down, so the samples bracket the edge: 46 pixels
    // to the side is still inside, while 52 to the side and 17 above are outside.
    EXPECT_NEAR(shadow.pixelColor(112, 208).alphaF(), 0.35, 0.01);
    EXPECT_GT(shadow.pixelColor(112 + 46, 208).alpha(), 0);
    EXPECT_EQ(shadow.pixelColor(112 + 52, 208).alpha(), 0);
    EXPECT_EQ(shadow.pixelColor(112, 208 - 17).alpha(), 0);
    EXPECT_EQ(shadow.pixelColor(112, 100).alpha(), 0);
    // The look is cleaned first: unknown pieces and slots fall back to the catalogue's.
    s.setup(Record{{"outfit", "n_existe_pas"}, {"hair", 3}, {"autre", "x"}}, 2);
    // Comparing the whole record also proves that the unknown slot is dropped, not just that the
    // bad outfit and the number given as hair are replaced.
    EXPECT_EQ(s.avatar, CosmeticConfig::default_avatar());
    EXPECT_EQ(s.size(), QSize(64, 64));
    // A value that isn't even an object must give the complete default look too.
    s.setup(Record("pas un avatar"));
    EXPECT_EQ(s.avatar, CosmeticConfig::default_avatar());
}

// Each test gets motion switched on, a clock that moves only when told to, and random values it
// can script, so times and phases can be compared with exact numbers.
class Avatar : public ::testing::Test {
  protected:
    // The generator is handed over by address. The members already exist when this body runs, and
    // the destructor's body clears the address before they are destroyed, so no figure draws from
    // a dead generator.
    Avatar() { AvatarSprite::use_rng(&rng); }
    ~Avatar() override { AvatarSprite::use_rng(nullptr); }
    ScopedMotion motion{true};
    ScopedManualClock manual;
    ScriptedRng rng;
};

TEST_F(Avatar, AWaveAskedWithMotionOffPlaysInFullLater) {
    ASSERT_TRUE(ArticulatedHero::has_rig("avatar_outfit_eclaireur"));
    AvatarSprite s;
    s.setup(look(), 4);
    s.show();
    ArticulatedHero* rig = s.body()->rig();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->gesture, "avatar");
    EXPECT_FALSE(rig->updating());  // the body drives it
    motion.set(false);
    s.walking = true;
    s.wave();
    // One second is longer than the 0.9 s wave, so a wave that ran down while motion is off would
    // be gone by now. Instead the figure's time stays at 0 and the whole wave is still owed.
    FrameClock::instance().advance(1.0);
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_DOUBLE_EQ(s.wave_left(), 0.9);
    EXPECT_FALSE(s.waving());
    // The walk was asked for on the figure, but it isn't passed on to the body while motion is
    // off.
    EXPECT_FALSE(s.body()->walking);
    for (const char* bone : {"upper_l", "thigh_l", "thigh_r"})
        EXPECT_EQ(rig->bone(bone)->angle, 0.0) << bone;  // the rest pose
    motion.set(true);
    double waved = 0.0;
    // 150 steps of 0.01 s make 1.5 s, enough for the whole wave and some time after it. waving()
    // is read after each step, so the sum can be one step off, hence the tolerance of 0.011.
    for (int i = 0; i < 150; ++i) {
        FrameClock::instance().step(0.01);
        if (s.waving()) waved += 0.01;
    }
    EXPECT_NEAR(waved, 0.9, 0.011);
    EXPECT_NEAR(s.time(), 1.5, 1e-9);
}

TEST_F(Avatar, WavingWhileWalkingRaisesTheLeftArmAndKeepsTheLegsGoing) {
    AvatarSprite s;
    s.setup(look(), 4);
    s.show();
    s.walking = true;
    // Five seconds keeps the wave going through every check below, which cover only 0.63 s.
    s.wave(5.0);
    FrameClock::instance().advance(0.5, 0.01);
    ArticulatedHero* rig = s.body()->rig();
    EXPECT_EQ(rig->action, 8);
    EXPECT_TRUE(rig->moving);
    EXPECT_NEAR(rig->bone("upper_l")->angle, 0.8, 1e-9);
    EXPECT_NEAR(rig->bone("upper_r")->angle, -0.2, 1e-9);
    // The thigh is read twice, 0.13 s apart: a different angle shows that the walk cycle still
    // runs under the wave instead of being frozen by it.
    const double thigh = rig->bone("thigh_l")->angle;
    FrameClock::instance().advance(0.13, 0.01);
    EXPECT_NE(rig->bone("thigh_l")->angle, thigh);
    EXPECT_NEAR(rig->clock(), s.time(), 1e-9);  // the body shows the figure's own time
}

TEST_F(Avatar, SetupAgainKeepsTheFacingAndTheWaveAndDropsTheIllustration) {
    AvatarSprite s;
    // The scripted value is pushed after s is built and before phased is, because the phase is
    // drawn on construction. The drawn 0.25 becomes a phase of 0.5.
    rng.push(0.25);
    AvatarSprite phased;
    EXPECT_DOUBLE_EQ(phased.phase(), 0.5);
    s.setup(look(), 4);
    s.show();
    s.set_facing_left(true);
    s.set_illustration("portrait_brann");
    ASSERT_NE(s.illustration(), nullptr);
    // An illustration takes the body's place: the body is hidden, not destroyed.
    EXPECT_TRUE(s.body()->isHidden());
    s.wave();
    FrameClock::instance().advance(0.3, 0.01);
    const double t = s.time();
    s.setup(look("robe_aube"), 4);
    EXPECT_EQ(s.illustration(), nullptr);
    EXPECT_EQ(s.motion(), nullptr);
    EXPECT_TRUE(s.facing_left());
    ASSERT_NE(s.body()->rig(), nullptr);
    EXPECT_TRUE(s.body()->rig()->facing_left);
    EXPECT_EQ(s.body()->rig()->hero_id, "avatar_outfit_robe_aube");
    // Exact equality is meant: a second setup must not touch the figure's time. The wave goes on
    // as well, with 0.9 - 0.3 = 0.6 s left.
    EXPECT_EQ(s.time(), t);
    EXPECT_NEAR(s.wave_left(), 0.6, 0.011);
    // A figure set up while hidden builds its body once it is shown.
    AvatarSprite later;
    // The facing is set before there is any rig, so the figure has to remember it and apply it
    // when the body is built on show.
    later.set_facing_left(true);
    later.setup(look(), 3);
    EXPECT_EQ(later.body()->rig(), nullptr);
    later.show();
    ASSERT_NE(later.body()->rig(), nullptr);
    EXPECT_TRUE(later.body()->rig()->facing_left);
}

TEST_F(Avatar, ASheetRegionIllustrationMovesAPlainPictureStandsStill) {
    // The two portraits differ in where they come from: one is a region of a sheet named in the
    // interface description, the other a picture of its own. Only the first gets a motion.
    testing::ScopedPackagedOverride files({
        {"assets/chibi/interface.json",
         Record{{"portrait_npc_forgeron", {{"sheet", "tst_npc"}, {"region", {0, 0, 40, 60}}}}}
             .dump()},
        {"assets/chibi/tst_npc.png", png_bytes(testing::part_sheet())},
        {"assets/visuals/portrait_npc_plain.png", png_bytes(testing::part_sheet())},
    });
    AvatarSprite s;
    s.setup(look(), 4);
    s.show();
    s.set_illustration("portrait_npc_forgeron");
    ASSERT_NE(s.motion(), nullptr);
    EXPECT_TRUE(s.motion()->humanoid);
    EXPECT_EQ(s.motion()->region, QRectF(0, 0, 40, 60));
    // The region's height sets both sides of the square: 60 / 0.86 = 69.77, rounded up to 70,
    // although the region is only 40 wide.
    EXPECT_EQ(s.motion()->logical_size, QSizeF(70, 70));  // ceil(60 / 0.86)
    s.walking = true;
    s.wave();
    FrameClock::instance().step(0.02);
    EXPECT_EQ(s.motion()->action, 8);
    EXPECT_TRUE(s.motion()->moving);
    EXPECT_TRUE(s.motion()->enabled);
    // The illustration's clock includes the figure's phase, unlike the rig's clock, which equals
    // the figure's time alone.
    EXPECT_NEAR(s.motion()->clock, s.time() + s.phase(), 1e-9);
    motion.set(false);
    // The switch reaches the illustration on the next clock step, so the step has to come before
    // the check.
    FrameClock::instance().step(0.02);
    EXPECT_FALSE(s.motion()->enabled);
    s.set_illustration("portrait_npc_plain");
    EXPECT_EQ(s.motion(), nullptr);
    // Hero portraits are painted figures already: they move too.
    s.set_illustration("portrait_brann");
    // Motion is still switched off here: the switch only disables a motion and doesn't prevent one
    // from being created.
    EXPECT_NE(s.motion(), nullptr);
}

TEST_F(Avatar, TapsGoThroughToTheOwner) {
    QWidget owner;
    owner.resize(300, 300);
    // The owner widget deletes the figure, as its Qt parent.
    auto* s = new AvatarSprite(&owner);
    s->setup(look(), 4);
    owner.show();
    ASSERT_NE(s->body()->rig(), nullptr);
    s->set_illustration("portrait_brann");
    // The figure covers 128 by 128 pixels from the owner's corner, so all three points lie on it.
    // childAt skips widgets that are transparent for mouse events, so a null result means the tap
    // reaches the owner.
    for (QPoint at : {QPoint(64, 64), QPoint(64, 118), QPoint(10, 10)})
        EXPECT_EQ(owner.childAt(at), nullptr) << at.x() << "," << at.y();
}

TEST(AvatarPieces, HairColoursTintOnlyWhenSixHexDigits) {
    struct Case {
        const char* code;
        bool tinted;
    };
    // A refused code gives the identity tint, which leaves the hair as drawn. The one with "é" has
    // six characters but seven bytes in UTF-8, so it must fail on its digits, not on its length.
    for (const Case& c : {Case{"f6e09a", true}, Case{"2A1D1A", true}, Case{"", false},
                          Case{"fff", false}, Case{"zz1234", false}, Case{"#f6e09a", false},
                          Case{"f6e09a00", false}, Case{"f6é09a", false}})
        EXPECT_EQ(!ChibiAvatar::hair_tint(QString::fromUtf8(c.code)).is_identity(), c.tinted)
            << c.code;
    EXPECT_EQ(ChibiAvatar::hair_box("tresse"), QRectF(-28, -42, 56, 77));
    EXPECT_EQ(ChibiAvatar::hair_box("boucles"), QRectF(-28, -42, 56, 53));
    EXPECT_EQ(ChibiAvatar::hat_box("masque"), QRectF(-21, -18, 42, 20));
    EXPECT_EQ(ChibiAvatar::hat_box("bonnet"), QRectF(-27, -45, 54, 54));
    EXPECT_EQ(ChibiAvatar::cape_box("ailes_nuit"), QRectF(-45, -15, 90, 62));
    EXPECT_EQ(ChibiAvatar::weapon_box("lanterne_citrouille"), QRectF(-10, -14, 26, 36));
    EXPECT_EQ(ChibiAvatar::anime_weapon_box("faux"), QRectF(-11, -25, 22, 41));
}

// --- The anime figure, on a fixture --------------------------------------------------------

Record anime_avatar() {
    // Region is the part's place in the parts picture, rect its place on the figure. The layer key
    // is written only when given, so a part without one goes in front.
    auto part = [](int cell, Record rect, const char* layer = nullptr) {
        Record e = {{"region", testing::cell(cell)}, {"rect", std::move(rect)}};
        if (layer) e["layer"] = layer;
        return e;
    };
    // There is deliberately no face entry for the "dark" skin, which lets a test check the
    // fallback to the warm one.
    return Record{{"faces", {{"warm", {0, 0, 40, 44}}, {"ash", {0, 0, 30, 30}}}},
                  {"hair", {{"court", part(0, {-4, -6, 48, 40})}}},
                  {"head",
                   {{"heaume", part(1, {-2, -8, 44, 40})},
                    {"capuche", part(2, {-6, -6, 52, 56}, "back")},
                    {"chapeau", part(3, {-10, -20, 60, 30})}}},
                  {"cape", {{"cape_aube", part(4, {-20, 0, 40, 50})}}}};
}

std::map<std::string, std::string> anime_files(const std::string& description) {
    // Both rigs are supplied, so a figure that can't be anime still finds its classic body.
    auto files = testing::figure_files(Record{{"avatar_anime_eclaireur", testing::anime_rig()},
                                              {"avatar_outfit_eclaireur", testing::classic_rig()}});
    // An empty description leaves the file out altogether, while any other text is written as it
    // is, even if it isn't JSON.
    if (!description.empty()) files["assets/chibi/anime_avatar.json"] = description;
    Record faces = Record::object();
    for (const char* skin : {"warm", "ash", "dark"})
        faces[std::string("avatar_anime_head_") + skin] = {{"sheet", "tst_parts"},
                                                           {"region", testing::cell(5)}};
    files["assets/chibi/interface.json"] = faces.dump();
    files["assets/chibi/avatar_anime_parts.png"] = png_bytes(testing::part_sheet());
    return files;
}

// The picture is thrown away: the point is to run the painting code of the child widgets.
void render(QWidget& w) {
    QImage shot(w.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    w.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
}

// The figure's body, built at once.
struct Built {
    // The figure must be shown, because the rig is built only then.
    explicit Built(Record av) {
        s.setup(av, 4);
        s.show();
    }
    ArticulatedHero* rig() const { return s.body()->rig(); }
    AvatarSprite s;
};

TEST(AvatarAnime, LayersOfTheFaceHairAndHats) {
    testing::ScopedPackagedOverride files(anime_files(anime_avatar().dump()));
    Record av = look();
    av["hair"] = "court";
    av["head"] = "heaume";
    {
        Built b(av);
        ASSERT_TRUE(b.s.body()->anime());
        EXPECT_EQ(b.rig()->hero_id, "avatar_anime_eclaireur");
        // The helm has no layer, so it goes in front as avatar_hat, and the hair node isn't
        // created at all, although the look names a hair that exists.
        EXPECT_EQ(b.rig()->bone("avatar_hair"), nullptr);  // no hair under a helm
        ASSERT_NE(b.rig()->bone("avatar_hat"), nullptr);
        EXPECT_FALSE(b.rig()->bone("head")->has_picture());
    }
    av["head"] = "capuche";
    av["skin"] = "dark";  // no face entry of its own: the warm face's size
    {
        Built b(av);
        Node2D* back = b.rig()->bone("avatar_back");
        ASSERT_NE(back, nullptr);
        // The hood's part is marked "back", so it hangs under the hair bone in a node shared with
        // the face, and the hair is kept.
        EXPECT_EQ(back->parent(), b.rig()->bone("hair"));
        Node2D* hood = b.rig()->bone("avatar_hat_back");
        Node2D* face = b.rig()->bone("avatar_face");
        ASSERT_TRUE(hood && face);
        EXPECT_LT(back->index_of(hood), back->index_of(face));  // the hood behind the face
        EXPECT_EQ(b.rig()->bone("avatar_hat"), nullptr);
        ASSERT_NE(b.rig()->bone("avatar_hair"), nullptr);
        // The face sizes in the description are scaled by k and placed at origin, so the expected
        // box is computed from the rig's own values.
        const auto [origin, k] = b.rig()->anime_face();
        EXPECT_NEAR(face->box().width(), 40 * k, 1e-9);
        EXPECT_NEAR(face->box().height(), 44 * k, 1e-9);
        EXPECT_NEAR(face->box().x(), origin.x(), 1e-9);
    }
    av["skin"] = "ash";
    av["cape"] = "cape_aube";
    av["weapon"] = "";
    {
        Built b(av);
        const auto [origin, k] = b.rig()->anime_face();
        EXPECT_NEAR(b.rig()->bone("avatar_face")->box().width(), 30 * k, 1e-9);
        EXPECT_EQ(b.rig()->bone("cape")->box(), QRectF(-20, -2, 40, 50));
        EXPECT_FALSE(b.rig()->bone("weapon")->has_picture());
    }
    av["cape"] = "cape_voile";  // a cape without a part: the bone is cleared
    {
        Built b(av);
        EXPECT_FALSE(b.rig()->bone("cape")->has_picture());
    }
}

TEST(AvatarAnime, BrokenPartsLeaveTheirPlaceBare) {
    Record d = anime_avatar();
    d["hair"]["court"]["region"] = "partout";             // not a rectangle: no such part
    d["cape"]["cape_aube"]["region"] = {900, 900, 8, 8};  // off the parts picture
    d["head"]["capuche"]["rect"] = {1, 2};
    d["faces"] = 3;
    testing::ScopedPackagedOverride files(anime_files(d.dump()));
    Record av = look();
    av["hair"] = "court";
    av["head"] = "capuche";
    av["cape"] = "cape_aube";
    Built b(av);
    // Bad parts, and even bad face sizes, cost only their own pictures: the figure stays anime as
    // long as the description itself is usable.
    ASSERT_TRUE(b.s.body()->anime());
    EXPECT_EQ(b.rig()->bone("avatar_hair"), nullptr);
    EXPECT_EQ(b.rig()->bone("avatar_hat_back"), nullptr);
    EXPECT_EQ(b.rig()->bone("avatar_hat"), nullptr);
    EXPECT_FALSE(b.rig()->bone("cape")->has_picture());
    Node2D* face = b.rig()->bone("avatar_face");
    ASSERT_NE(face, nullptr);  // no face sizes: an empty face box draws nothing
    EXPECT_TRUE(face->box().isEmpty());
    render(b.s);
}

TEST(AvatarAnime, WithoutAUsableDescriptionEveryOutfitIsClassic) {
    // Four ways to be unusable: no file, text that isn't JSON, JSON that isn't an object, and an
    // object with face sizes but no parts.
    for (const std::string& text : {std::string(), std::string("not json"), std::string("[1, 2]"),
                                    Record{{"faces", {{"warm", {0, 0, 4, 4}}}}}.dump()}) {
        testing::ScopedPackagedOverride files(anime_files(text));
        Built b(look());
        EXPECT_FALSE(b.s.body()->anime()) << text;
        ASSERT_NE(b.rig(), nullptr) << text;
        EXPECT_EQ(b.rig()->hero_id, "avatar_outfit_eclaireur") << text;
    }
}

// --- The packaged looks -------------------------------------------------------------------

TEST(PackagedAvatars, EveryPieceOnEveryOutfitDrawsACompleteFigure) {
    ScopedMotion motion(true);
    const auto slots = CosmeticConfig::slot_keys();
    std::vector<Record> looks;
    // Pieces are tried one at a time over each outfit, not in every combination: 3 outfits and 10
    // other pieces would give 30 looks.
    for (const Record& outfit : CosmeticConfig::items("outfit")) {
        for (const std::string& slot : slots) {
            if (slot == "outfit") continue;
            for (const Record& piece : CosmeticConfig::items(slot)) {
                Record av = look(outfit["id"].get<std::string>().c_str());
                av[slot] = piece["id"];
                looks.push_back(av);
            }
        }
    }
    // With no looks the loop below would check nothing and still pass.
    ASSERT_FALSE(looks.empty());
    const int per_row = 18, cell = 96;
    // The row count is rounded up: 19 looks give (19 + 17) / 18 = 2 rows.
    QImage sheet(per_row * cell, int((looks.size() + per_row - 1) / per_row) * cell,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(25, 20, 49));
    QPainter p(&sheet);
    for (size_t i = 0; i < looks.size(); ++i) {
        const Record& av = looks[i];
        SCOPED_TRACE(av.dump());
        Built b(av);
        ArticulatedHero* rig = b.rig();
        ASSERT_NE(rig, nullptr);
        for (const char* bone : {"head", "fringe", "torso", "thigh_l", "shin_r"})
            EXPECT_TRUE(rig->bone(bone) && rig->bone(bone)->has_picture()) << bone;
        for (const char* slot : {"head", "cape", "weapon"}) {
            // An empty id means nothing is worn in that slot, so no picture is expected.
            if (av[slot].get<std::string>().empty()) continue;
            // The head slot is drawn on the bone "hat", since "head" is the head itself. The other
            // two slots share their bone's name.
            Node2D* bone = rig->bone(std::string(slot) == "head" ? "hat" : slot);
            EXPECT_TRUE(bone && bone->has_picture()) << slot;
        }
        b.s.wave(0.5);
        // 0.3 s into a wave of 0.5 s, the shot catches the figure with its wave still under way.
        FrameClock::instance().advance(0.3);
        QImage shot(b.s.size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        b.s.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        // Each 128-pixel shot is scaled down to a 96-pixel cell. Look 20 goes to column 2, row 1,
        // at (192, 96).
        p.drawImage(QRect(int(i % per_row) * cell, int(i / per_row) * cell, cell, cell), shot);
    }
    // The painter is closed before the sheet it paints on is saved.
    p.end();
    EXPECT_TRUE(sheet.save(QString::fromStdString(testing::screenshot_path("avatars").string())));
}

TEST(PackagedAvatars, CloseUpOfFullLooks) {
    ScopedMotion motion(true);
    const Record heads = CosmeticConfig::items("head"), capes = CosmeticConfig::items("cape");
    const Record weapons = CosmeticConfig::items("weapon"), hairs = CosmeticConfig::items("hair");
    const Record outfits = CosmeticConfig::items("outfit");
    // 192 pixels is the figure's own size at scale 6, so the shots are drawn without scaling.
    const int side = 32 * 6;
    QImage sheet(int(outfits.size()) * side, int(heads.size()) * side,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(60, 52, 100));
    QPainter p(&sheet);
    for (size_t o = 0; o < outfits.size(); ++o)
        for (size_t h = 0; h < heads.size(); ++h) {
            Record av = look(outfits[o]["id"].get<std::string>().c_str());
            av["head"] = heads[h]["id"];
            // Outfits make the columns and heads the rows, while the other pieces rotate. Weapons
            // advance by two per row and capes by one, so the pairs vary: for o = 1, h = 2, with 4
            // capes and 5 weapons, it takes cape 3 and weapon 0. The modulo needs non-empty lists.
            av["cape"] = capes[(o + h) % capes.size()]["id"];
            av["weapon"] = weapons[(o + 2 * h) % weapons.size()]["id"];
            av["hair"] = hairs[(o + h) % hairs.size()]["id"];
            av["hair_color"] = "f6e09a";
            Built b(av);
            // Built sets the figure up at scale 4, so it is set up again at 6 to fill its cell.
            b.s.setup(av, 6);
            QImage shot(b.s.size(), QImage::Format_ARGB32_Premultiplied);
            shot.fill(Qt::transparent);
            b.s.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
            p.drawImage(int(o) * side, int(h) * side, shot);
        }
    p.end();
    EXPECT_TRUE(
        sheet.save(QString::fromStdString(testing::screenshot_path("avatars_close").string())));
}

}  // namespace
}  // namespace ardanel
