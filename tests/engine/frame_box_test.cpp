/*
 * Checks how a picture frame is cut, scaled, described and painted. The scale and geometry tests
 * build a frame by hand and look at plan(), which turns a rectangle into source and target patches
 * plus a fill rectangle, without painting. The description tests serve packaged files from a map
 * and follow them through data(), available() and make(). The paint tests draw the result and read
 * pixels back. The packaged files are shared state, so the override has to be in place before a
 * piece is looked up.
 */
#include "engine/frame_box.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "core/packaged_files.h"
#include "engine/frame_fixture.h"
#include "engine/paint_support.h"
#include "support/bare_root.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::near_color;
using testing::painted;
using testing::pixel;
using testing::ScopedPackagedOverride;

// A frame of a given geometry with a picture of its size, as make() would give it.
FrameBox _frame(FrameGeometry geo) {
    FrameBox f;
    f.geo = geo;
    // plan() gives no patches for a frame without a picture, so even tests that look only at
    // geometry need one of the right size.
    f.texture =
        QImage(int(geo.size.width()), int(geo.size.height()), QImage::Format_ARGB32_Premultiplied);
    f.texture.fill(Qt::white);
    return f;
}

// Slices and inner margins are in picture pixels, ordered left, top, right, bottom, and are zero
// when left out.
FrameGeometry _geo(QSizeF size, FrameMode mode, QMarginsF slices = {}, QMarginsF inner = {}) {
    FrameGeometry g;
    g.size = size;
    g.mode = mode;
    g.slices = slices;
    g.inner = inner;
    return g;
}

TEST(FrameBoxScale, RowAndColumnFollowTheDrawnThicknessUpToTheirBound) {
    FrameBox row = _frame(_geo({200, 100}, FrameMode::Row));
    row.nominal = 56;
    row.max_scale = 0.9;
    EXPECT_DOUBLE_EQ(row.nominal_scale(), 0.56);
    // The thickness of a row is its height: 120 ÷ 100 = 1.2 is held to 0.9, while 40 ÷ 100 = 0.4
    // below stays as it is. The width plays no part.
    EXPECT_DOUBLE_EQ(row.scale_for({300, 120}), 0.9);
    EXPECT_DOUBLE_EQ(row.scale_for({300, 40}), 0.4);

    FrameBox column = _frame(_geo({50, 300}, FrameMode::Column));
    column.max_scale = 2.0;
    // A column is measured by its width instead: 40 ÷ 50 = 0.8, whatever the height.
    EXPECT_DOUBLE_EQ(column.scale_for({40, 999}), 0.8);
    EXPECT_DOUBLE_EQ(column.nominal_scale(), FrameBox::BASE_SCALE);  // no nominal
    column.nominal = 75;
    EXPECT_DOUBLE_EQ(column.nominal_scale(), 1.5);

    FrameBox nine = _frame(_geo({64, 64}, FrameMode::Nine));
    nine.nominal = 56;
    // A nine-slice piece follows neither the rectangle nor the nominal thickness.
    EXPECT_DOUBLE_EQ(nine.scale_for({500, 500}), FrameBox::BASE_SCALE);
    EXPECT_DOUBLE_EQ(nine.nominal_scale(), FrameBox::BASE_SCALE);
}

TEST(FrameBoxScale, BandsShrinkEachAxisByItselfInASmallRectangle) {
    struct Case {
        QSizeF rect;
        double sx, sy;
    };
    const Case cases[] = {
        {{60, 200}, 0.5, 0.5},    // (40 + 40) × 0.5 fits in 60
        {{30, 200}, 0.375, 0.5},  // 30 ÷ 80
        {{200, 10}, 0.5, 0.25},   // 10 ÷ (20 + 20)
        {{20, 10}, 0.25, 0.25},
    };
    FrameBox f = _frame(_geo({100, 100}, FrameMode::Nine, {40, 20, 40, 20}));
    // A scale set by hand keeps the expected numbers apart from BASE_SCALE. An axis gives way only
    // when its two bands together would be longer than the rectangle, and the other axis keeps
    // 0.5.
    f.fixed_scale = 0.5;
    for (const Case& c : cases) {
        const FramePlan plan = f.plan(QRectF(QPointF(0, 0), c.rect));
        EXPECT_DOUBLE_EQ(plan.sx, c.sx) << c.rect.width();
        EXPECT_DOUBLE_EQ(plan.sy, c.sy) << c.rect.height();
    }
}

TEST(FrameBoxGeometry, FitPieceIsScaledWholeAndCentred) {
    const FrameBox f = _frame(_geo({200, 100}, FrameMode::Fit, {10, 10, 10, 10}, {5, 5, 5, 5}));
    FrameBox filled = f;
    filled.fill = Qt::red;  // a fit piece draws no fill
    const FramePlan plan = filled.plan(QRectF(0, 0, 100, 100));
    ASSERT_EQ(plan.patches.size(), 1u);
    EXPECT_EQ(plan.patches[0].source, QRectF(0, 0, 200, 100));
    // The smaller ratio wins: 100 ÷ 200 = 0.5 against 100 ÷ 100 = 1. The piece is drawn 100 x 50,
    // and the 50 px left over are split into 25 above and 25 below. The slices and inner margins
    // are ignored.
    EXPECT_EQ(plan.patches[0].target, QRectF(0, 25, 100, 50));
    EXPECT_TRUE(plan.fill.isEmpty());
}

TEST(FrameBoxGeometry, FillCoversTheInnerHoleGrownByThreePixels) {
    FrameBox f = _frame(_geo({64, 64}, FrameMode::Nine, {16, 16, 16, 16}, {10, 10, 10, 10}));
    EXPECT_TRUE(f.plan(QRectF(0, 0, 100, 60)).fill.isEmpty());  // transparent: none
    f.fill = QColor(10, 20, 30);
    // The inner margin of 10 is drawn as 5 px, and growing the hole by 3 leaves an inset of 2 on
    // all four sides: 100 - 4 = 96 and 60 - 4 = 56. The overlap puts the fill's edge under the
    // frame, so no gap shows between them.
    EXPECT_EQ(f.plan(QRectF(0, 0, 100, 60)).fill, QRectF(2, 2, 96, 56));
    // The position is snapped to whole pixels first.
    EXPECT_EQ(f.plan(QRectF(10.4, 20.5, 100, 60)).fill, QRectF(12, 23, 96, 56));
}

TEST(FrameBoxGeometry, NineCellsMeetOnWholePixelsAndStretchTheMiddle) {
    FrameBox f = _frame(_geo({64, 64}, FrameMode::Nine, {16, 16, 16, 16}));
    f.fixed_scale = 0.55;  // bands of 8.8 px snap to 9
    // With bands of 9 the column edges fall at 5, 14, 97 and 106 and the row edges at 7, 16, 48
    // and 57. The middle takes what is left: 101 - 18 = 83 and 50 - 18 = 32.
    const FramePlan plan = f.plan(QRectF(5, 7, 101, 50));
    ASSERT_EQ(plan.patches.size(), 9u);
    const QRectF expect_targets[] = {
        {5, 7, 9, 9},   {14, 7, 83, 9},   {97, 7, 9, 9},    // top row
        {5, 16, 9, 32}, {14, 16, 83, 32}, {97, 16, 9, 32},  // middle row
        {5, 48, 9, 9},  {14, 48, 83, 9},  {97, 48, 9, 9},   // bottom row
    };
    // Patches come row by row from the top left, so index 4 is the middle cell.
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(plan.patches[i].target, expect_targets[i]) << i;
    EXPECT_EQ(plan.patches[4].source, QRectF(16, 16, 32, 32));

    f.draw_center = false;
    const FramePlan hollow = f.plan(QRectF(5, 7, 101, 50));
    // Only the middle patch goes; the eight around it remain.
    ASSERT_EQ(hollow.patches.size(), 8u);
    for (const FramePatch& p : hollow.patches) EXPECT_NE(p.source, QRectF(16, 16, 32, 32));
}

TEST(FrameBoxGeometry, EmptyRowsAndColumnsAndTinyRectanglesDrawNothing) {
    // A piece without top and bottom bands draws only its middle row.
    FrameBox strip = _frame(_geo({100, 20}, FrameMode::Row, {30, 0, 30, 0}));
    // Bands of height 0 make no patches, so three columns times one row are left.
    EXPECT_EQ(strip.plan(QRectF(0, 0, 200, 20)).patches.size(), 3u);
    for (const QSizeF s : {QSizeF(1.9, 50), QSizeF(50, 1.5), QSizeF(0, 0)})
        EXPECT_TRUE(strip.plan(QRectF(QPointF(0, 0), s)).patches.empty()) << s.width();
    // The geometry is the same as above, so the absent picture alone must empty the plan.
    FrameBox none;  // no picture
    none.geo = strip.geo;
    EXPECT_TRUE(none.plan(QRectF(0, 0, 200, 20)).patches.empty());
}

TEST(FrameBoxGeometry, CentreOrnamentKeepsItsWidthWhileTheSidesShareTheRest) {
    FrameGeometry g = _geo({300, 60}, FrameMode::Row, {40, 10, 40, 10});
    // The ornament is given as its left and right edges in the picture, not as a position and a
    // width.
    g.center = std::make_pair(130.0, 170.0);
    FrameBox f = _frame(g);
    // Drawn 30 high: scale 0.5, bands 20 px, middle column 20..380, ornament 20 px wide.
    const FramePlan plan = f.plan(QRectF(0, 0, 400, 30));
    // The rows share their column spans, so picking the patches that start at y 0 is enough to
    // check them. The five are left band, left side, ornament, right side and right band.
    std::vector<FramePatch> top;
    for (const FramePatch& p : plan.patches)
        if (p.target.y() == 0) top.push_back(p);
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[1].source.left(), 40);
    EXPECT_EQ(top[1].source.right(), 130);
    // The middle column is 360 px wide and the ornament takes 20, leaving 340. The sides are 90 px
    // each in the picture, so each gets half, 170.
    EXPECT_EQ(top[1].target, QRectF(20, 0, 170, 5));  // room 340 × 90 ÷ 180
    EXPECT_EQ(top[2].source, QRectF(130, 0, 40, 10));
    EXPECT_EQ(top[2].target, QRectF(190, 0, 20, 5));
    EXPECT_EQ(top[3].target, QRectF(210, 0, 170, 5));
    EXPECT_EQ(plan.patches.size(), 15u);  // the same spans serve all three rows

    // An ornament wider than the room leaves the middle column one stretched span.
    const FramePlan narrow = f.plan(QRectF(0, 0, 58, 30));
    // Two bands of 20 leave 58 - 40 = 18 px, less than the ornament's 20. The middle is then not
    // split, and its source runs from 40 to 260, ornament included.
    ASSERT_EQ(narrow.patches.size(), 9u);
    EXPECT_EQ(narrow.patches[1].source, QRectF(40, 0, 220, 10));
}

TEST(FrameBoxMargins, FitContentAndOwnMinimumFollowTheNominalScale) {
    FrameBox f = _frame(_geo({120, 100}, FrameMode::Row, {30, 20, 30, 20}, {4, 20, 10, 0}));
    f.nominal = 50;  // nominal scale 0.5
    f.fit_content(2, 8);
    // Scaled by 0.5 the inner margins are 2, 10, 5, 0, and adding 2 gives 4, 12, 7, 2. The floor
    // of 8 then lifts all but the top.
    EXPECT_EQ(f.content_margins, QMarginsF(8, 12, 8, 8));  // max(8, inner × 0.5 + 2)
    // The call returns the frame itself for chaining. It works from the inner margins again, so
    // the result does not build on the margins set before.
    EXPECT_EQ(&f.fit_content(0), &f);
    EXPECT_EQ(f.content_margins, QMarginsF(2, 10, 5, 0));

    EXPECT_EQ(f.own_minimum_size(), QSizeF(30, 0));  // (30 + 30) × 0.5
    // The width would be 10 + 2 + 5 = 17, but the two side bands need 30, so the larger wins. The
    // height is 40 + 10 = 50.
    EXPECT_EQ(f.size_for_content({10, 40}), QSizeF(30, 50));
    f.nominal = 0;
    // Without a nominal thickness there is no scale to count the bands at, so the piece asks for
    // no minimum.
    EXPECT_EQ(f.own_minimum_size(), QSizeF(0, 0));
    FrameBox nine = _frame(_geo({64, 64}, FrameMode::Nine, {16, 16, 16, 16}));
    nine.nominal = 56;
    EXPECT_EQ(nine.own_minimum_size(), QSizeF(0, 0));
}

TEST(FrameBoxDescription, PiecesNeedBothAnEntryAndAPicture) {
    testing::BareRoot bare_root;  // only the fixture's pieces exist
    auto files = testing::standard_frame_files();
    files.erase("assets/ui/frames/panel_light.png");  // entry without picture
    files["assets/ui/frames/tab.png"] = files["assets/ui/frames/panel.png"];  // picture only
    ScopedPackagedOverride fixture(files);

    EXPECT_TRUE(FrameBox::available("panel"));
    EXPECT_FALSE(FrameBox::available("panel_light"));
    EXPECT_FALSE(FrameBox::available("tab"));
    EXPECT_FALSE(FrameBox::make("tab").has_value());
    // The picture is in the map, yet without an entry in the description it is not handed out.
    EXPECT_TRUE(FrameBox::texture_of("tab").isNull());

    const auto panel = FrameBox::make("panel", Tint{1.2, 1.0, 0.5, 1.0});
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ(panel->piece, "panel");
    EXPECT_EQ(panel->texture.size(), QSize(64, 64));
    EXPECT_EQ(panel->geo.slices, QMarginsF(16, 16, 16, 16));
    EXPECT_TRUE(same_tint(panel->modulate, Tint{1.2, 1.0, 0.5, 1.0}));
    EXPECT_DOUBLE_EQ(panel->fixed_scale, FrameBox::BASE_SCALE);
    // make() leaves the content margins at zero; a caller that wants them taken from the piece
    // calls fit_content().
    EXPECT_EQ(panel->content_margins, QMarginsF());
    // Every frame of a piece shares its one picture.
    EXPECT_EQ(FrameBox::make("panel")->texture.cacheKey(), panel->texture.cacheKey());

    const auto header = FrameBox::make("header_bar");
    ASSERT_TRUE(header.has_value());
    // The mode comes from the description. An entry that names none, such as the panel, is a
    // nine-slice piece.
    EXPECT_EQ(header->geo.mode, FrameMode::Row);
    ASSERT_TRUE(header->geo.center.has_value());
    EXPECT_EQ(*header->geo.center, std::make_pair(130.0, 170.0));
    EXPECT_EQ(FrameBox::make("menu_medallion")->geo.mode, FrameMode::Fit);
}

TEST(FrameBoxDescription, AMissingOrMalformedDescriptionMakesNoPieceAndIsReadOncePerGeneration) {
    testing::BareRoot bare_root;
    auto files = testing::standard_frame_files();
    const std::string description = files["assets/ui/frames.json"];
    // The first and last texts are valid JSON but not an object, and the second does not parse.
    // All three must end in an empty description, not in an error.
    for (const char* text : {"[1, 2]", "{not json", "\"panel\""}) {
        files["assets/ui/frames.json"] = text;
        ScopedPackagedOverride fixture(files);
        EXPECT_TRUE(FrameBox::data().empty()) << text;
        EXPECT_FALSE(FrameBox::make("panel").has_value()) << text;
    }
    files.erase("assets/ui/frames.json");
    int reads = 0;
    // This override counts the requests for the description alone. A path that is not in the map
    // answers nullopt, which stands for an absent file.
    PackagedFiles::set_override([&](std::string_view rel) -> std::optional<std::string> {
        if (rel == "assets/ui/frames.json") ++reads;
        const auto it = files.find(std::string(rel));
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    // The failed read has to be remembered too, or a piece that is absent would cost a file read
    // at each lookup.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(FrameBox::available("panel"));
    EXPECT_EQ(reads, 1);  // not at every lookup
    // The override starts from a map that still lacks the description, and set() then adds it.
    ScopedPackagedOverride fixture(files);
    fixture.set("assets/ui/frames.json", description);  // a new generation reads it again
    EXPECT_TRUE(FrameBox::available("panel"));
}

TEST(FrameBoxDescription, EntriesWithMissingFieldsReadAsZerosAndThePictureSize) {
    auto files = testing::standard_frame_files();
    // Each entry is broken in its own way: a slice list that is too short and an unknown mode,
    // numbers that are out of range or of the wrong type, and an entry that is not an object.
    files["assets/ui/frames.json"] = R"({"panel": {"slices": [16, 16], "mode": "spiral"},
        "panel_light": {"size": [-5, 1e300], "slices": [-4, "x", 1e300, 8], "center": [2, 1e9]},
        "badge": 3})";
    ScopedPackagedOverride fixture(files);
    const auto panel = FrameBox::make("panel");
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ(panel->geo.size, QSizeF(64, 64));
    // A list of two is dropped as a whole; its valid numbers are not used for the first two sides.
    EXPECT_EQ(panel->geo.slices, QMarginsF());
    EXPECT_EQ(panel->geo.mode, FrameMode::Nine);
    EXPECT_FALSE(panel->geo.center.has_value());
    // A malformed entry is left out by itself, while its neighbours still load.
    EXPECT_EQ(FrameBox::data().count("badge"), 0u);

    // Lengths that are negative, not numbers or past any picture read as 0, so nothing is cut
    // outside the picture.
    const auto light = FrameBox::make("panel_light");
    ASSERT_TRUE(light.has_value());
    EXPECT_EQ(light->geo.size, QSizeF(64, 64));
    // The sides are judged one by one, so the valid 8 survives beside three bad values.
    EXPECT_EQ(light->geo.slices, QMarginsF(0, 0, 0, 8));
    EXPECT_FALSE(light->geo.center.has_value());  // [2, 0] is reversed
    const QImage img = testing::painted(
        {100, 100}, Qt::black, [&](QPainter& p) { light->paint(p, QRectF(0, 0, 100, 100)); });
    EXPECT_NE(pixel(img, 50, 50), QColor(Qt::black));
}

// A size past any picture (3e9 does not fit a QRect) reads as none: the picture's own size.
TEST(FrameBoxDescription, HugeSizesReadAsThePictureSize) {
    auto files = testing::standard_frame_files();
    files["assets/ui/frames.json"] =
        R"({"panel": {"size": [3e9, 3e9], "slices": [16, 16, 16, 16], "inner": [3e9, 0, 0, 0]}})";
    ScopedPackagedOverride fixture(files);
    const auto panel = FrameBox::make("panel");
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ(panel->geo.size, QSizeF(64, 64));
    EXPECT_EQ(panel->geo.inner, QMarginsF());
    // Painting carries the corrected geometry through to the pixels: the centre must show the
    // picture, not the black background.
    const QImage img = testing::painted(
        {100, 100}, Qt::black, [&](QPainter& p) { panel->paint(p, QRectF(0, 0, 100, 100)); });
    EXPECT_NE(pixel(img, 50, 50), QColor(Qt::black));
}

TEST(FrameBoxPaint, BandsAndMiddleKeepTheirOwnColoursAndTheTint) {
    ScopedPackagedOverride fixture(testing::standard_frame_files());
    auto frame = FrameBox::make("panel");  // red bands of 16 px around a blue middle
    ASSERT_TRUE(frame.has_value());
    // At scale 1 a band of 16 picture pixels is 16 px on screen, so the middle covers columns 16
    // to 183 of the 200.
    frame->fixed_scale = 1.0;
    const QImage img = painted({200, 120}, Qt::black,
                               [&](QPainter& p) { frame->paint(p, QRectF(0, 0, 200, 120)); });
    EXPECT_EQ(pixel(img, 3, 3), QColor(200, 40, 40));
    EXPECT_EQ(pixel(img, 100, 60), QColor(40, 40, 200));
    // Smooth sampling stays inside each cell: the middle's first pixels are not mixed with red.
    EXPECT_EQ(pixel(img, 16, 60), QColor(40, 40, 200));
    EXPECT_EQ(pixel(img, 183, 60), QColor(40, 40, 200));
    EXPECT_EQ(pixel(img, 15, 60), QColor(200, 40, 40));

    FrameBox dark = frame->copy();
    dark.modulate = Tint{0.5, 0.5, 0.5, 1.0};
    dark.fill = Qt::green;
    dark.draw_center = false;
    const QImage tinted =
        painted({200, 120}, Qt::black, [&](QPainter& p) { dark.paint(p, QRectF(0, 0, 200, 120)); });
    // Half of 200, 40, 40 is 100, 20, 20. The tint applies to the picture only: the fill checked
    // next keeps its full green.
    EXPECT_TRUE(near_color(pixel(tinted, 3, 3), QColor(100, 20, 20))) << pixel(tinted, 3, 3);
    EXPECT_EQ(pixel(tinted, 100, 60), QColor(Qt::green));  // the fill shows through the hole
    EXPECT_EQ(dark.piece, frame->piece);
    EXPECT_EQ(frame->fill, QColor(Qt::transparent));  // the copy is its own value
}

}  // namespace
}  // namespace ardanel
