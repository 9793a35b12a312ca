/*
 * Checks a flat box by painting it into a small black picture and reading back single pixels on
 * both sides of an expected edge. Most paint tests go through _paint(), which puts a box of 40 x
 * 20 at (10, 10), so it covers columns 10 to 49 and rows 10 to 29. Several tests change one box's
 * fields between paints, so later checks build on the look set before. The last two tests cover
 * margin arithmetic, copying, and a panel that takes its margins from its style.
 */
#include "engine/flat_box.h"

#include <gtest/gtest.h>

#include "engine/paint_support.h"
#include "engine/style_panel.h"

namespace ardanel {
namespace {

using testing::near_color;
using testing::painted;
using testing::pixel;

const QColor BLUE(40, 60, 200), RED(220, 30, 30), BACK(0, 0, 0);

QImage _paint(const FlatBox& box, QSize size = {60, 40}, QRectF rect = QRectF(10, 10, 40, 20)) {
    return painted(size, BACK, [&](QPainter& p) { box.paint(p, rect); });
}

TEST(FlatBox, BordersAreDrawnInsideTheBoxPerSide) {
    FlatBox box(BLUE);
    box.border_color = RED;
    // The margins run left, top, right, bottom. The top band therefore fills rows 10 to 12 and the
    // bottom band rows 28 and 29.
    box.border = QMarginsF(1, 3, 0, 2);
    box.anti_aliased = false;
    const QImage img = _paint(box);
    EXPECT_EQ(pixel(img, 9, 20), BACK);  // outside
    EXPECT_EQ(pixel(img, 10, 20), RED);  // left band of 1
    EXPECT_EQ(pixel(img, 11, 20), BLUE);
    EXPECT_EQ(pixel(img, 30, 12), RED);  // top band of 3
    EXPECT_EQ(pixel(img, 30, 13), BLUE);
    EXPECT_EQ(pixel(img, 49, 20), BLUE);  // no right band
    EXPECT_EQ(pixel(img, 30, 28), RED);   // bottom band of 2
    EXPECT_EQ(pixel(img, 30, 27), BLUE);

    box.border_color = Qt::transparent;  // a border without colour is no border
    EXPECT_EQ(pixel(_paint(box), 10, 20), BLUE);
}

TEST(FlatBox, ATranslucentFillNeverShowsTheBorderColourUnderneath) {
    FlatBox box(QColor(40, 60, 200, 128));
    box.border_color = RED;
    box.set_border_all(3);
    box.corner_radius = 6;
    const QImage img = _paint(box);
    // Over black, an alpha of 128 halves the fill: 40, 60, 200 become 20, 30, 100. Red painted
    // underneath would lift the red component to about 130.
    EXPECT_TRUE(near_color(pixel(img, 30, 20), QColor(20, 30, 100))) << pixel(img, 30, 20);
    EXPECT_EQ(pixel(img, 30, 11), RED);

    box.draw_center = false;
    const QImage hollow = _paint(box);
    EXPECT_EQ(pixel(hollow, 30, 20), BACK);
    EXPECT_EQ(pixel(hollow, 30, 11), RED);
}

TEST(FlatBox, RoundedCornersAndShadow) {
    FlatBox box(BLUE);
    box.corner_radius = 8;
    const QImage plain = _paint(box);
    // The centre of this pixel lies about 10.6 px from the centre of the corner's arc, well past
    // the radius of 8, so it stays pure background even with smoothing.
    EXPECT_EQ(pixel(plain, 10, 10), BACK);  // the corner is cut
    EXPECT_EQ(pixel(plain, 30, 10), BLUE);
    EXPECT_EQ(pixel(plain, 30, 31), BACK);  // nothing below without a shadow

    box.shadow_color = QColor(27, 20, 38, 153);
    box.shadow_size = 1;
    // The offset box spans y 14 to 34, and a size of 1 widens that to 13 to 35. Row 32 is
    // therefore in shadow and row 36 is clear.
    box.shadow_offset = QPointF(0, 4);
    const QImage shadowed = _paint(box);
    EXPECT_EQ(pixel(shadowed, 30, 29), BLUE);  // the box covers its own shadow
    const QColor below = pixel(shadowed, 30, 32);
    EXPECT_GT(below.red(), 0);
    EXPECT_TRUE(near_color(below, QColor(16, 12, 23), 3)) << below;  // INK at 0.6 over black
    EXPECT_EQ(pixel(shadowed, 30, 36), BACK);  // spread of 1 px past the offset box

    // The radius never exceeds half the smaller side.
    box.corner_radius = 500;
    box.shadow_color = Qt::transparent;
    EXPECT_EQ(pixel(_paint(box), 30, 20), BLUE);
}

TEST(FlatBox, WithoutAntiAliasingEveryPixelIsWhole) {
    FlatBox box(Qt::white);
    box.corner_radius = 9;
    box.anti_aliased = false;
    const QImage hard = _paint(box);
    box.anti_aliased = true;
    const QImage soft = _paint(box);
    // White on black makes one component enough: a red value other than 0 or 255 can only come
    // from a partly covered pixel.
    auto partial = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int v = pixel(img, x, y).red();
                if (v != 0 && v != 255) ++n;
            }
        return n;
    };
    EXPECT_EQ(partial(hard), 0);
    EXPECT_GT(partial(soft), 0);
}

TEST(FlatBox, AKeptPictureNeverOutlivesAChangeOfLookPositionOrScale) {
    FlatBox box(BLUE);
    box.border_color = RED;
    box.set_border_all(2);
    const QImage first = _paint(box);
    box.fill = QColor(10, 200, 10);
    EXPECT_EQ(pixel(_paint(box), 30, 20), QColor(10, 200, 10));
    // The field is changed in place, with no call that tells the box, so paint() itself has to
    // notice the new look. The top band now fills rows 10 to 15.
    box.border.setTop(6);
    EXPECT_EQ(pixel(_paint(box), 30, 14), RED);
    // The same look elsewhere, and under a scale that the picture cannot follow.
    EXPECT_EQ(pixel(_paint(box, {60, 40}, QRectF(20, 15, 40, 20)), 58, 33), RED);
    const QImage scaled = painted({120, 80}, BACK, [&](QPainter& p) {
        p.scale(2, 2);
        box.paint(p, QRectF(10, 10, 40, 20));
    });
    EXPECT_EQ(pixel(scaled, 21, 40), RED);  // the left band of 2 px is 4 px wide
    EXPECT_EQ(pixel(scaled, 23, 40), RED);
    EXPECT_EQ(pixel(scaled, 25, 40), QColor(10, 200, 10));
    // Later paints must leave a picture that was already handed out unchanged.
    EXPECT_EQ(pixel(first, 30, 20), BLUE);
}

TEST(StyleBox, ContentAndMinimumSizesCountMarginsAndTheBoxOwnMinimum) {
    FlatBox box(BLUE);
    box.set_content_margins(4, 6, 8, 10);
    EXPECT_EQ(box.content_rect(QRectF(0, 0, 100, 50)), QRectF(4, 6, 88, 34));
    EXPECT_EQ(box.minimum_size(), QSizeF(12, 16));
    // The margins add 4 + 8 = 12 to the width and 6 + 10 = 16 to the height.
    EXPECT_EQ(box.size_for_content({20, 20}), QSizeF(32, 36));

    // A shared copy is its own value; a shared pointer keeps one object for two states.
    StylePtr normal = box.clone();
    StylePtr pressed = normal;
    normal->set_content_margins_all(1);
    EXPECT_EQ(pressed->content_margins, QMarginsF(1, 1, 1, 1));
    EXPECT_EQ(box.content_margins, QMarginsF(4, 6, 8, 10));
}

TEST(StylePanel, LaysItsContentInsideTheMarginsAndPaintsTheBox) {
    FlatBox box(BLUE);
    box.set_content_margins(10, 20, 30, 40);
    StylePanel panel(box.clone());
    EXPECT_EQ(panel.contentsMargins(), QMargins(10, 20, 30, 40));
    EXPECT_EQ(panel.minimumSizeHint(), QSize(40, 60));
    panel.resize(100, 80);
    // grab() renders the widget without showing it.
    const QImage img = panel.grab().toImage();
    EXPECT_EQ(pixel(img, 50, 40), BLUE);
    // Without a style the panel must drop the old margins, or its content would stay inset for a
    // box that is gone.
    panel.set_style({});
    EXPECT_EQ(panel.contentsMargins(), QMargins());
}

}  // namespace
}  // namespace ardanel
