// The summon portal and its signature emblem: the plan of a reveal, the reveal stepped on the
// manual frame clock (colours, holds, taps, sounds, the three visual switches), and the emblem's
// geometry.
#include "screens/summon_portal.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <functional>

#include "engine/colors.h"
#include "screens/summon_signature.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"
#include "support/widget_screenshot.h"

namespace ardanel {
namespace {

using testing::ShellFixture;

// Builds the results of a pull, in order, with only an id and a rarity in each record. Tests that
// need "new", "dupe" or "shards" parse JSON instead. An empty list gives an empty array. Callers
// that want a single record take [0] of a one-element list.
Record pulls(std::initializer_list<std::pair<const char*, int>> list) {
    Record out = Record::array();
    for (const auto& [id, rarity] : list) {
        Record r = Record::object();
        r["id"] = id;
        r["rarity"] = rarity;
        out.push_back(r);
    }
    return out;
}

// The colours the tests compare against exactly: BLUE when the best rarity is 3, PURPLE when it is
// 4 and also at the start of a charge that leads to a 5-star, GOLD once that charge has turned.
const QColor BLUE = hex_color(u"6f9fea");
const QColor PURPLE = hex_color(u"b585ff");
const QColor GOLD = hex_color(u"f2c45f");

// Sets the visual switches for one test and puts them back on.
struct ScopedSwitches {
    ScopedSwitches(bool particles, bool flashes, bool motion) {
        Visuals::instance().set_option("particles", particles);
        Visuals::instance().set_option("flashes", flashes);
        Visuals::instance().set_option("motion", motion);
    }
    ~ScopedSwitches() {
        // Writes true rather than the values found by the constructor, so one guard inside another
        // would switch everything back on when the inner one ends. Use one guard per scope.
        for (const char* k : {"particles", "flashes", "motion"}) Visuals::instance().set_option(k, true);
    }
};

TEST(PortalPlanTest, BestRarityColourAndHeroesPresented) {
    Record nine_and_four = Record::array();
    // Indices 0 to 8 hold the 3-star and index 9 the 4-star, which is why the first row below
    // expects {9} as the hero to present.
    for (int i = 0; i < 9; ++i) nine_and_four.push_back(pulls({{"brann", 3}})[0]);
    nine_and_four.push_back(pulls({{"garrok", 4}})[0]);
    struct Row {
        Record results;
        int best;
        QColor start;
        std::vector<int> present;
        std::vector<double> holds;
    };
    // Each 5-star is presented and held 2.6 s; without one, a single hero of the best rarity is
    // held 1.4 s. In the row with rarities 9 and 1, the 9 counts as 5. In the last row the rarity
    // is the text "5", which is not taken as a number, so the hero counts as a 3-star: blue, held
    // 1.4 s.
    const Row rows[] = {
        {nine_and_four, 4, PURPLE, {9}, {1.4}},
        {pulls({{"brann", 3}, {"nyx", 5}, {"garrok", 4}, {"aurelion", 5}}), 5, PURPLE, {1, 3},
         {2.6, 2.6}},
        {pulls({{"brann", 3}}), 3, BLUE, {0}, {1.4}},
        // The first of the highest on a tie; odd rarities are clamped to 3..5.
        {pulls({{"brann", 3}, {"garrok", 4}, {"kael", 4}}), 4, PURPLE, {1}, {1.4}},
        {pulls({{"x", 9}, {"y", 1}}), 5, PURPLE, {0}, {2.6}},
        {parse_json(R"([{"id":"a","rarity":"5"}])"), 3, BLUE, {0}, {1.4}},
    };
    for (const Row& row : rows) {
        const PortalPlan plan = portal_plan(row.results);
        EXPECT_EQ(plan.best, row.best) << dump_json(row.results);
        EXPECT_EQ(plan.start_color, row.start) << dump_json(row.results);
        EXPECT_EQ(plan.present, row.present) << dump_json(row.results);
        EXPECT_EQ(plan.holds, row.holds) << dump_json(row.results);
    }
    // An empty pull is accepted and leaves nobody to present.
    EXPECT_TRUE(portal_plan(Record::array()).present.empty());
}

// A hidden portal over a 1280x720 host, on top of the shell fixture's clock, player and recorded
// sounds. The host is a member of the derived struct, so it is destroyed, and the portal with it,
// before the base whose player the portal was given.
struct PortalFixture : ShellFixture {
    QWidget host;
    SummonPortal* portal = nullptr;
    PortalFixture() {
        host.resize(1280, 720);
        // The host owns the portal as its Qt parent; the raw pointer is only for access and must
        // not be deleted.
        portal = new SummonPortal(player(), &host);
        portal->setGeometry(host.rect());
        // Hidden explicitly, so that showing the host does not show the portal too. A visible
        // portal in a test is therefore the work of play().
        portal->hide();
        host.show();
    }
    // Sends a press without a release: the portal is expected to react to the press alone.
    void tap() { QTest::mousePress(portal, Qt::LeftButton, {}, QPoint(200, 200)); }
    std::vector<std::string> sounds() {
        // This local hides the fixture's member of the same name, hence this->out for the recorded
        // output below.
        std::vector<std::string> out;
        for (const std::string& line : this->out->log) {
            for (const char* n : {"invocation_charge", "invocation_eclat", "etoile4", "etoile5"}) {
                // Keeps lines that begin with "effect" and contain one of the four names, in the
                // order they were logged. Tests compare the whole vector, so a missing, repeated
                // or misplaced sound among these four fails them, while other sounds are ignored.
                if (line.find("effect") == 0 && line.find(n) != std::string::npos) out.push_back(n);
            }
        }
        return out;
    }
    void shot(const std::string& name) {
        testing::save_screenshot(host, name);
    }
};

// Follows one reveal from start to end. The hero is up by 1.55 s at the latest; 1.4 s of hold and
// 0.2 s of fade bring the end to 3.15 s at most, so the check at 3.25 s must find the portal
// closed.
TEST(SummonPortalTest, TenPullWithOneFourStarChargesPurpleAndHoldsIt) {
    PortalFixture f;
    Record results = Record::array();
    for (int i = 0; i < 9; ++i) results.push_back(pulls({{"brann", 3}})[0]);
    results.push_back(pulls({{"garrok", 4}})[0]);
    bool finished = false;
    QObject::connect(f.portal, &SummonPortal::finished, [&] { finished = true; });
    auto task = f.portal->play(results);
    // No frame has been stepped yet: play() shows the portal before its first wait.
    EXPECT_TRUE(f.portal->isVisible());
    f.seconds(0.75);
    EXPECT_EQ(f.portal->art().color, PURPLE);
    // Wide bounds on purpose: the charge must be under way but not complete, whatever the exact
    // curve of its rise.
    EXPECT_GT(f.portal->art().charge, 0.1);
    EXPECT_LT(f.portal->art().charge, 0.9);
    EXPECT_FALSE(f.portal->hint_shown());
    f.seconds(0.8);  // 1.55 s: past the charge
    EXPECT_EQ(f.portal->presented(), "garrok");
    // A 4-star is shown by its drawing. The emblem is kept for 5-stars that have a signature, as
    // the next test shows.
    EXPECT_TRUE(f.portal->drawing_shown());
    EXPECT_FALSE(f.portal->emblem_shown());
    EXPECT_TRUE(f.portal->hint_shown());
    f.seconds(1.3);  // 2.85 s: still held
    EXPECT_TRUE(f.portal->isVisible());
    EXPECT_FALSE(finished);
    f.seconds(0.4);  // 3.25 s: held 1.4 s, then the 0.2 s fade
    EXPECT_TRUE(finished);
    EXPECT_FALSE(f.portal->isVisible());
    EXPECT_EQ(f.sounds(), (std::vector<std::string>{"invocation_charge", "invocation_eclat",
                                                     "etoile4"}));
}

// Only nyx and aurelion, at indices 1 and 3, are presented; the others never appear. The charge
// starts purple, as for a 4-star, and gives the 5-star away only when it turns to gold.
TEST(SummonPortalTest, TwoFiveStarsTurnGoldAndArePresentedInOrder) {
    PortalFixture f;
    auto task = f.portal->play(
        pulls({{"brann", 3}, {"nyx", 5}, {"garrok", 4}, {"aurelion", 5}, {"pip", 3}}));
    f.seconds(0.85);
    EXPECT_EQ(f.portal->art().color, PURPLE);
    f.seconds(0.3);  // 1.15 s: turning
    // Being neither colour at 1.15 s shows that the change is a blend and not a jump from purple
    // to gold.
    EXPECT_NE(f.portal->art().color, PURPLE);
    EXPECT_NE(f.portal->art().color, GOLD);
    f.seconds(0.15);  // 1.3 s: gold
    EXPECT_EQ(f.portal->art().color, GOLD);
    f.shot("portal_charging_1280x720");
    f.seconds(0.3);  // 1.6 s: the first 5-star behind its emblem
    EXPECT_EQ(f.portal->presented(), "nyx");
    EXPECT_FALSE(f.portal->drawing_shown());
    EXPECT_TRUE(f.portal->emblem_shown());
    EXPECT_EQ(f.portal->emblem()->hero_id(), "nyx");
    EXPECT_EQ(f.portal->heading(), QStringLiteral("Une présence au cœur de la nuit"));
    f.seconds(0.6);
    f.shot("portal_five_star_1280x720");
    f.seconds(1.9);  // 4.1 s: the second one, 2.6 s after the first
    EXPECT_EQ(f.portal->presented(), "aurelion");
    EXPECT_EQ(f.portal->heading(), QStringLiteral("L’Aube répond à votre appel"));
    // The emblem's clock starts again for each hero. Had it run on from nyx, it would read about
    // 2.5 s here.
    EXPECT_LT(f.portal->emblem()->clock(), 0.1);
    // Enough for the second hold and the fade: 2.6 s + 0.2 s = 2.8 s, counted from a moment when
    // aurelion was already up.
    f.seconds(2.8);
    EXPECT_FALSE(f.portal->isVisible());
    // The charge and the burst sound once for the whole pull, the star sound once for each hero
    // presented.
    EXPECT_EQ(f.sounds(), (std::vector<std::string>{"invocation_charge", "invocation_eclat",
                                                     "etoile5", "etoile5"}));
}

TEST(SummonPortalTest, SingleThreeStarIsBlueAndSilent) {
    PortalFixture f;
    auto task = f.portal->play(pulls({{"brann", 3}}));
    f.seconds(0.5);
    EXPECT_EQ(f.portal->art().color, BLUE);
    f.seconds(1.1);
    EXPECT_EQ(f.portal->presented(), "brann");
    // The hero was already up at 1.6 s, so 1.4 s of hold and 0.2 s of fade are over after these
    // 1.6 s.
    f.seconds(1.6);
    EXPECT_FALSE(f.portal->isVisible());
    EXPECT_EQ(f.sounds(),
              (std::vector<std::string>{"invocation_charge", "invocation_eclat"}));
    // The second pull starts from a dark portal again.
    auto again = f.portal->play(pulls({{"brann", 3}}));
    // One frame is enough to see what the second reveal starts from: a charge or a halo carried
    // over from the first would show here.
    f.frames(1);
    EXPECT_LT(f.portal->art().charge, 0.05);
    EXPECT_EQ(f.portal->art().halo, 0.0);
    // Lets the second reveal run out, so that it is not cut off by the end of the test.
    f.seconds(4);
}

// Each tap ends the stage in progress: the first the charge at 0.3 s, the second the hold of nyx,
// the third that of aurelion. Two frames after a tap let the reveal move on before the check.
TEST(SummonPortalTest, TapsCutTheChargeThenTheHero) {
    PortalFixture f;
    auto task = f.portal->play(pulls({{"nyx", 5}, {"aurelion", 5}}));
    f.seconds(0.3);
    f.tap();
    f.frames(2);
    EXPECT_EQ(f.portal->presented(), "nyx");
    EXPECT_TRUE(f.portal->hint_shown());
    f.tap();
    f.frames(2);
    EXPECT_EQ(f.portal->presented(), "aurelion");
    f.tap();
    // After the last tap only the 0.2 s fade remains, so 0.3 s covers it without waiting for the
    // 2.6 s hold.
    f.seconds(0.3);
    EXPECT_FALSE(f.portal->isVisible());
}

TEST(SummonPortalTest, TheThreeSwitches) {
    {
        PortalFixture f;
        // The guard's arguments are particles, flashes, motion. It is declared after the fixture,
        // so the switches are back on before the portal is destroyed.
        ScopedSwitches off(true, false, true);  // flashes off
        auto task = f.portal->play(pulls({{"garrok", 4}}));
        double highest = 0.0;
        // Looks at every frame and keeps the peak, because a flash is short and a single sample
        // could miss it.
        for (int i = 0; i < 120; ++i) {
            f.frames(1);
            highest = std::max(highest, f.portal->flash());
        }
        EXPECT_EQ(highest, 0.0);
        f.seconds(2);
    }
    {
        // The same run with all switches on. It proves that the zero above comes from the switch
        // and not from looking at the wrong moment.
        PortalFixture f;
        auto task = f.portal->play(pulls({{"garrok", 4}}));
        double highest = 0.0;
        for (int i = 0; i < 120; ++i) {
            f.frames(1);
            highest = std::max(highest, f.portal->flash());
        }
        EXPECT_GT(highest, 0.5);
        f.seconds(2);
    }
    {
        PortalFixture f;
        ScopedSwitches off(true, true, false);  // motion off: still rings, the charge rises
        auto task = f.portal->play(pulls({{"garrok", 4}}));
        f.seconds(1.0);
        // The drawing's clock stands still while the charge goes on, so the two must not be driven
        // by the same value: without motion the reveal still has to advance.
        EXPECT_EQ(f.portal->art().clock, 0.0);
        EXPECT_GT(f.portal->art().charge, 0.3);
        f.seconds(3);
    }
    {
        PortalFixture f;
        ScopedSwitches off(false, true, true);  // particles off: the motes stand
        // Plain auto makes a copy, a snapshot from before the reveal. With a reference the loop
        // below would compare the motes with themselves.
        const auto before = f.portal->art().motes;
        auto task = f.portal->play(pulls({{"garrok", 4}}));
        f.seconds(1.0);
        // The clock runs here, so the motes can only be standing still because of the particles
        // switch.
        EXPECT_GT(f.portal->art().clock, 0.5);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(f.portal->art().motes[i].factor, before[i].factor);
        }
        f.seconds(3);
    }
}

// An id without a hero behind it must not stop the reveal: it goes on with neither drawing nor
// emblem, under the default heading, and the tag still follows the "new" flag.
TEST(SummonPortalTest, UnknownFiveStarHasNoEmblemAndTheDefaultHeading) {
    PortalFixture f;
    Record r = parse_json(R"([{"id":"<b>inconnu</b>","rarity":5,"new":true}])");
    auto task = f.portal->play(r);
    f.seconds(1.6);
    EXPECT_FALSE(f.portal->drawing_shown());
    EXPECT_FALSE(f.portal->emblem_shown());
    EXPECT_EQ(f.portal->heading(), QString::fromUtf8(SummonPortal::DEFAULT_HEADING));
    EXPECT_EQ(f.portal->tag(), QStringLiteral("NOUVEAU HÉROS !"));
    f.seconds(3);
}

TEST(SummonPortalTest, TagsOfThePresentedHero) {
    struct Row {
        const char* json;
        const char* tag;
    };
    // "new" and "dupe" each have their own text; a record with only "shards" gets an empty tag.
    const Row rows[] = {
        {R"([{"id":"garrok","rarity":4,"new":true}])", "NOUVEAU HÉROS !"},
        {R"([{"id":"garrok","rarity":4,"dupe":1}])", "Doublon : éveil possible (fiche du héros)"},
        {R"([{"id":"garrok","rarity":4,"shards":5}])", ""},
    };
    for (const Row& row : rows) {
        PortalFixture f;
        auto task = f.portal->play(parse_json(row.json));
        f.seconds(1.6);
        EXPECT_EQ(f.portal->tag(), QString::fromUtf8(row.tag)) << row.json;
        // With the 1.6 s above this makes 3.6 s, past the end of a 4-star reveal, so each row
        // finishes before its fixture goes.
        f.seconds(2);
    }
}

// ---- Signature --------------------------------------------------------------------------

TEST(SummonSignatureTest, GeometryOfEachHero) {
    const QSizeF area(1000, 800);  // r = 256, centre (500, 336)
    struct Row {
        const char* id;
        size_t strokes;
        size_t dots;
    };
    // Strokes and dots differ from hero to hero, while the six glow discs and fourteen sparks are
    // common to these five. For the size above, r is 0.32 x 800 = 256 and the centre lies at y =
    // 0.42 x 800 = 336.
    const Row rows[] = {{"aurelion", 13, 0}, {"nyx", 3, 0}, {"valkor", 2, 0},
                        {"sylene", 4, 0},    {"vesper", 1, 7}};
    for (const Row& row : rows) {
        // The three flags after the clock are motion, flashes, particles, in that order, which is
        // not the order of ScopedSwitches. Clock 0 leaves the figure unturned, so fixed points can
        // be checked.
        const SignatureShapes s =
            signature_shapes(QString::fromUtf8(row.id), area, 0.0, true, true, true);
        EXPECT_DOUBLE_EQ(s.r, 256.0) << row.id;
        EXPECT_EQ(s.centre, QPointF(500, 336)) << row.id;
        EXPECT_EQ(s.glow.size(), 6u) << row.id;
        EXPECT_EQ(s.strokes.size(), row.strokes) << row.id;
        EXPECT_EQ(s.dots.size(), row.dots) << row.id;
        EXPECT_EQ(s.sparks.size(), 14u) << row.id;
    }
    // The shield's outline: closed, through (0, r) below the centre.
    const SignatureShapes v = signature_shapes(QStringLiteral("valkor"), area, 0.0, true, true, true);
    EXPECT_TRUE(v.strokes[0].closed);
    // Shapes come in widget coordinates with y growing downwards, so the lowest point is at 336 +
    // 256 = 592.
    EXPECT_EQ(v.strokes[0].points[3], QPointF(500, 336 + 256));
    EXPECT_EQ(v.sparks[0].rect.size(), QSizeF(4, 7));
    // Vesper's first point stands straight above the centre; the figure stays open.
    const SignatureShapes z = signature_shapes(QStringLiteral("vesper"), area, 0.0, true, true, true);
    EXPECT_NEAR(z.dots[0].centre.x(), 500, 1e-9);
    // The seven dots sit at 0.88 r from the centre: 336 - 225.28 = 110.72. The tolerance is for
    // the rounding of the trigonometry.
    EXPECT_NEAR(z.dots[0].centre.y(), 336 - 0.88 * 256, 1e-9);
    EXPECT_FALSE(z.strokes[0].closed);
    EXPECT_EQ(z.strokes[0].points.size(), 7);
    // A hero without a signature yields empty shapes instead of an error.
    EXPECT_TRUE(signature_shapes(QStringLiteral("brann"), area, 0.0, true, true, true).empty());
}

TEST(SummonSignatureTest, SwitchesFixPulseTurnAndSparks) {
    const QSizeF area(600, 600);
    const double t = 0.7;
    const SignatureShapes on = signature_shapes(QStringLiteral("aurelion"), area, t, true, true, true);
    // The pulse is 0.8 + 0.2 sin(2t): at t = 0.7 about 0.997. With flashes or motion off it rests
    // at exactly 0.8, the middle of its swing.
    EXPECT_NEAR(on.pulse, 0.8 + 0.2 * std::sin(1.4), 1e-12);
    // Flashes off: no pulse, but it still turns.
    const SignatureShapes no_flash =
        signature_shapes(QStringLiteral("aurelion"), area, t, true, false, true);
    EXPECT_EQ(no_flash.pulse, 0.8);
    EXPECT_EQ(no_flash.strokes[0].points, on.strokes[0].points);
    const SignatureShapes still =
        signature_shapes(QStringLiteral("aurelion"), area, t, false, true, true);
    EXPECT_EQ(still.pulse, 0.8);
    // Without motion the clock is ignored for the figure too: at t = 0.7 it has the points of t =
    // 0.
    EXPECT_EQ(still.strokes[0].points,
              signature_shapes(QStringLiteral("aurelion"), area, 0, true, true, true).strokes[0].points);
    EXPECT_TRUE(signature_shapes(QStringLiteral("nyx"), area, t, true, true, false).sparks.empty());
}

TEST(SummonSignatureTest, ClockRunsOnlyWithMotionAndConfigureRestartsIt) {
    ShellFixture f;
    QWidget host;
    host.resize(600, 600);
    auto* emblem = new SummonSignature(&host);
    emblem->setGeometry(host.rect());
    emblem->configure(QStringLiteral("sylene"));
    host.show();
    f.seconds(1.0);
    // The tolerance leaves room for the frame in which the clock starts.
    EXPECT_NEAR(emblem->clock(), 1.0, 0.02);
    emblem->configure(QStringLiteral("vesper"));
    // Read without stepping a frame: configure() resets the clock itself.
    EXPECT_EQ(emblem->clock(), 0.0);
    {
        ScopedSwitches off(true, true, false);
        f.seconds(1.0);
        EXPECT_EQ(emblem->clock(), 0.0);
    }
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

// The glow's single pass matches the discs painted one over another.
TEST(SummonSignatureTest, StackedDiscsMatchDiscsPaintedOneByOne) {
    const QColor color(0xae, 0x8d, 0xcb);
    const std::vector<double> radii = {90, 78, 66, 54, 42, 30};
    // The copy below shares its pixels with this image until one of them is written; the two fills
    // separate them. An opaque black ground makes the colours comparable without regard to alpha.
    QImage one(200, 200, QImage::Format_ARGB32_Premultiplied);
    QImage many = one;
    one.fill(Qt::black);
    many.fill(Qt::black);
    {
        QPainter p(&one);
        paint_stacked_discs(p, QPointF(100, 100), radii, color, 0.2);
    }
    {
        QPainter p(&many);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // Each disc covers 0.2 of what lies below, so n discs leave 0.8^n of the ground. At the
        // centre all six overlap and the cover is 1 - 0.8^6, about 0.74; at x = 185 only the disc
        // of radius 90 reaches and it is 0.2.
        p.setOpacity(0.2);
        for (double r : radii) p.drawEllipse(QPointF(100, 100), r, r);
    }
    for (int x : {100, 110, 125, 140, 150, 160, 165, 175, 185}) {
        const QColor a = one.pixelColor(x, 100);
        const QColor b = many.pixelColor(x, 100);
        EXPECT_NEAR(a.red(), b.red(), 3) << x << " " << a.red() << "/" << b.red();
        EXPECT_NEAR(a.green(), b.green(), 3) << x;
        EXPECT_NEAR(a.blue(), b.blue(), 3) << x;
    }
}

// The largest difference of one channel between two pictures of the same size.
int largest_difference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Reads each row as 32-bit pixels, so both images must have such a format, and b must be
        // at least as large as a. Alpha is left out, which is right only for opaque frames such as
        // those of black_frame().
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max({worst, std::abs(qRed(pa[x]) - qRed(pb[x])),
                              std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                              std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
        }
    }
    return worst;
}

QImage black_frame(QSize size, const std::function<void(QPainter&)>& paint) {
    // Every frame starts from the same opaque black, so two frames differ only by what their
    // callbacks painted.
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    QPainter p(&frame);
    paint(p);
    return frame;
}

// Kept pictures are blitted from the second frame of a still drawing on: the frame must match
// the one painted shape by shape (the emblem's glow within 1/255 of its pulse).
TEST(SummonSignatureTest, KeptPicturesPaintWhatShapesPaint) {
    const QSize size(640, 360);
    for (const char* camp : {"Ombre", "Lumière"}) {
        for (double charge : {0.0, 0.7}) {
            const QColor camp_color = UIKit::CAMP_COLORS.at(QString::fromUtf8(camp));
            // Sets the same charge, halo and burst each time, which makes the drawing a still one
            // as far as the art can tell.
            auto frame = [&](PortalArt& art) {
                art.charge = charge;
                art.halo = 1.0;
                art.burst = 0.4;
                return black_frame(size, [&](QPainter& p) {
                    art.paint(p, size, camp_color, true, false, 0.8);
                });
            };
            PortalArt kept;
            // Two frames first, so that the one compared below is the third and comes from the
            // kept pictures, while fresh paints its first frame from shapes.
            frame(kept);
            frame(kept);
            PortalArt fresh;
            EXPECT_LE(largest_difference(frame(kept), frame(fresh)), 3) << camp << " " << charge;
        }
    }
    for (const auto& [id, color] : SummonSignature::colors()) {
        SignatureLayers layers;
        QImage kept;
        for (double t : {0.0, 0.4, 0.9}) {
            kept = black_frame(size, [&](QPainter& p) {
                // The same layers object serves all three clock values; only the last picture, at
                // 0.9, is kept for comparison. The direct painting passes no layers and therefore
                // has nothing to reuse. Sparks are off in both.
                paint_signature(p, signature_shapes(id, size, t, true, true, false), 0.9, &layers);
            });
        }
        const QImage direct = black_frame(size, [&](QPainter& p) {
            paint_signature(p, signature_shapes(id, size, 0.9, true, true, false), 0.9);
        });
        EXPECT_LE(largest_difference(kept, direct), 3) << id.toStdString();
    }
}

// While the charge rises, the rings and the burst ring are painted again at every frame into
// pictures kept from frame to frame: each frame must match the one painted shape by shape (a
// painter that scales, even by a millionth, gets every shape directly) up to the rounding of
// a blit, with no trace of the frame before (a ring left over differs by tens of levels).
TEST(SummonSignatureTest, RepaintedPicturesFollowTheCharge) {
    const QSize size(640, 360);
    const QColor camp_color = UIKit::CAMP_COLORS.at(QStringLiteral("Lumière"));
    PortalArt kept;
    // The last step goes down from 0.7 to 0.3, so that the rings have to move back as well. The
    // burst runs the other way, 1 - charge, and therefore changes at every step too.
    for (double charge : {0.2, 0.45, 0.7, 0.3}) {
        auto frame = [&](PortalArt& art, bool direct) {
            art.charge = charge;
            art.halo = 1.0;
            art.burst = 1.0 - charge;
            return black_frame(size, [&](QPainter& p) {
                // Over 640 pixels this scale moves a point by at most 0.00064 of a pixel:
                // invisible, yet enough to rule out the kept pictures.
                if (direct) p.setTransform(QTransform::fromScale(1.000001, 1.0));
                art.paint(p, size, camp_color, true, false, 0.8);
            });
        };
        const QImage shown = frame(kept, false);
        // New for each charge, so nothing from an earlier step can be in the reference, while kept
        // lives through the whole loop.
        PortalArt shapes;
        EXPECT_LE(largest_difference(shown, frame(shapes, true)), 6) << charge;
    }
}

// A dot from a sprite lies within an eighth of a pixel of the dot painted in place: the same
// light in all, and the same picture up to the edge's shading.
TEST(SummonSignatureTest, DotSpritesMatchDotsPaintedInPlace) {
    const QColor color(0xd4, 0xb8, 0xff);
    // Shared by all positions and radii, so a sprite kept for one dot and wrongly used for another
    // would show up here.
    DotSprites sprites;
    const QSize size(40, 40);
    // One position on whole pixels and two between them, where the sprite's rounding can matter.
    for (const QPointF at : {QPointF(20, 20), QPointF(20.3, 19.6), QPointF(11.87, 25.12)}) {
        for (double radius : {2.4, 3.3, 4.0}) {
            const QImage sprite = black_frame(size, [&](QPainter& p) {
                p.setOpacity(0.7);
                sprites.paint(p, at, radius, color);
            });
            const QImage placed = black_frame(size, [&](QPainter& p) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setOpacity(0.7);
                p.setPen(Qt::NoPen);
                p.setBrush(color);
                p.drawEllipse(at, radius, radius);
            });
            // Adds up the green channel; over black this measures the area covered times the
            // opacity, wherever the edge pixels fall.
            auto light = [](const QImage& img) {
                long sum = 0;
                for (int y = 0; y < img.height(); ++y) {
                    for (int x = 0; x < img.width(); ++x) sum += qGreen(img.pixel(x, y));
                }
                return double(sum);
            };
            // For radius 2.4 the area is about 18.1 pixels at a green level of 0.7 x 184 = 129, a
            // sum near 2330, so the two may differ by about 140.
            EXPECT_NEAR(light(sprite), light(placed), 0.06 * light(placed)) << at.x() << " " << radius;
            // A loose limit per pixel, since a small shift changes the edge a lot, but still below
            // the 129 that a missing full pixel would cost in green alone.
            EXPECT_LE(largest_difference(sprite, placed), 80) << at.x() << " " << radius;
        }
    }
}

}  // namespace
}  // namespace ardanel
