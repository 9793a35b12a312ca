/*
 * Checks tinted copies, packaged pictures and cut-out regions by their pixels and by their
 * cacheKey(). Two QImages with the same key share the same data, so an equal key shows that a
 * stored picture was handed back and a different key that a new one was made. The tinted copies
 * and their byte budget are static state of the cache, so the budget test clears them first and
 * puts the budget back at the end.
 */
#include "engine/picture_cache.h"

#include <gtest/gtest.h>

#include "engine/frame_fixture.h"
#include "engine/paint_support.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

using testing::near_color;
using testing::pixel;

// One pixel per case: opaque, half transparent, fully transparent.
QImage _swatch() {
    // The colours are set in the plain format and converted afterwards. The conversion rounds the
    // half transparent pixel, which is why the comparisons below allow a difference of 3.
    QImage img(3, 1, QImage::Format_ARGB32);
    img.setPixelColor(0, 0, QColor(100, 200, 40, 255));
    img.setPixelColor(1, 0, QColor(100, 200, 40, 128));
    img.setPixelColor(2, 0, QColor(0, 0, 0, 0));
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(PictureTint, MultipliesComponentsKeepingAlphaAndBrightensAboveOne) {
    struct Case {
        const char* name;
        Tint tint;
        QColor opaque, half;
    };
    // Products above 255 are held there: 200 × 1.5 = 300 gives 255. The fourth factor scales only
    // the alpha, so 128 × 0.5 = 64 while the colour under it stays 100, 200, 40.
    const Case cases[] = {
        {"darker", {0.5, 0.5, 0.5, 1.0}, {50, 100, 20, 255}, {50, 100, 20, 128}},
        {"red only", {1.0, 0.0, 0.0, 1.0}, {100, 0, 0, 255}, {100, 0, 0, 128}},
        {"brighter", {1.5, 1.5, 1.5, 1.0}, {150, 255, 60, 255}, {150, 255, 60, 128}},
        {"mixed", {2.0, 0.5, 1.0, 1.0}, {200, 100, 40, 255}, {200, 100, 40, 128}},
        {"faded", {1.0, 1.0, 1.0, 0.5}, {100, 200, 40, 128}, {100, 200, 40, 64}},
        {"bright and faded", {1.2, 1.2, 1.2, 0.5}, {120, 240, 48, 128}, {120, 240, 48, 64}},
    };
    for (const Case& c : cases) {
        const QImage out = PictureCache::tint_image(_swatch(), c.tint);
        EXPECT_TRUE(near_color(pixel(out, 0, 0), c.opaque, 3)) << c.name << pixel(out, 0, 0);
        EXPECT_TRUE(near_color(pixel(out, 1, 0), c.half, 3)) << c.name << pixel(out, 1, 0);
        EXPECT_EQ(pixel(out, 2, 0).alpha(), 0) << c.name;  // transparent stays transparent
    }
}

TEST(PictureTint, CopiesAreMadeOnceAndTheIdentityIsThePictureItself) {
    const QImage picture = _swatch();
    // A tint of all ones needs no work, so no copy is made and none is stored.
    EXPECT_EQ(PictureCache::tinted(picture, Tint{}).cacheKey(), picture.cacheKey());
    const QImage a = PictureCache::tinted(picture, Tint{1.12, 1.12, 1.12, 1.0});
    const QImage b = PictureCache::tinted(picture, Tint{1.12, 1.12, 1.12, 1.0});
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    EXPECT_NE(PictureCache::tinted(picture, Tint{0.82, 0.82, 0.86, 1.0}).cacheKey(), a.cacheKey());
    // A picture that is null stays null and does not fail.
    EXPECT_TRUE(PictureCache::tinted(QImage(), Tint{0.5, 0.5, 0.5, 1.0}).isNull());
}

// A flash fade makes a new tint at every frame: the copies stay within their budget, the least
// recently used given up first.
TEST(PictureTint, CopiesStayWithinTheirByteBudget) {
    PictureCache::clear();
    QImage figure(256, 256, QImage::Format_ARGB32_Premultiplied);
    figure.fill(QColor(120, 80, 200));
    // 256 x 256 pixels of 4 bytes are 262144 bytes, so the budget set next holds exactly four
    // copies.
    const qint64 one = figure.sizeInBytes();
    PictureCache::set_tint_budget(4 * one);
    const QImage kept = PictureCache::tinted(figure, Tint{2.0, 2.0, 2.0, 1.0});
    qint64 first_key = 0;
    for (int frame = 0; frame < 22; ++frame) {
        // The factors run from 1 + 1/23 to 1 + 22/23. They reach neither 1.0, which would make no
        // copy, nor 2.0, which is the tint being kept.
        const double f = 1.0 + (frame + 1) / 23.0;
        const qint64 key = PictureCache::tinted(figure, Tint{f, f, f, 1.0}).cacheKey();
        if (frame == 0) first_key = key;
        // The tint used at every frame stays, as the most recently used.
        EXPECT_EQ(PictureCache::tinted(figure, Tint{2.0, 2.0, 2.0, 1.0}).cacheKey(),
                  kept.cacheKey());
        EXPECT_LE(PictureCache::tinted_bytes(), 4 * one);
    }
    // The four places are taken by the kept tint and the last three of the fade.
    EXPECT_EQ(PictureCache::tinted_bytes(), 4 * one);
    // The latest of the fade's tints is kept; the first was given up and is made anew.
    const double last = 1.0 + 22 / 23.0;
    // The factor is worked out with the same expression as in the loop, so it is the same double
    // and finds the stored copy.
    const qint64 latest = PictureCache::tinted(figure, Tint{last, last, last, 1.0}).cacheKey();
    EXPECT_EQ(PictureCache::tinted(figure, Tint{last, last, last, 1.0}).cacheKey(), latest);
    const double first = 1.0 + 1 / 23.0;
    // A QImage made anew gets a new key even when its pixels are the same, so a changed key shows
    // that the first copy was dropped.
    EXPECT_NE(PictureCache::tinted(figure, Tint{first, first, first, 1.0}).cacheKey(), first_key);
    // A smaller budget gives up copies at once; a copy larger than the budget is not kept.
    PictureCache::set_tint_budget(one);
    EXPECT_EQ(PictureCache::tinted_bytes(), one);
    PictureCache::set_tint_budget(one / 2);
    EXPECT_EQ(PictureCache::tinted_bytes(), 0);
    PictureCache::tinted(figure, Tint{0.5, 0.5, 0.5, 1.0});
    EXPECT_EQ(PictureCache::tinted_bytes(), 0);
    // The budget outlives the test; left at half a copy it would keep later tests from storing a
    // picture of this size.
    PictureCache::set_tint_budget(PictureCache::TINT_BUDGET);
    PictureCache::clear();
}

TEST(PictureCache, PackagedPicturesAndTheirRegions) {
    testing::ScopedPackagedOverride fixture(testing::standard_frame_files());
    const QImage panel = PictureCache::image("assets/ui/frames/panel.png");
    ASSERT_EQ(panel.size(), QSize(64, 64));
    EXPECT_EQ(PictureCache::image("assets/ui/frames/panel.png").cacheKey(), panel.cacheKey());
    EXPECT_FALSE(PictureCache::exists("assets/ui/frames/none.png"));
    fixture.set("assets/ui/frames/broken.png", "not a picture");
    // The bytes are there but do not decode, and exists() answers for a usable picture, not for a
    // file.
    EXPECT_FALSE(PictureCache::exists("assets/ui/frames/broken.png"));

    // The rectangle covers -8 to 15 on both axes, and only 0 to 15 lies in the picture.
    const QImage corner = PictureCache::region(panel, QRect(-8, -8, 24, 24));  // clipped
    EXPECT_EQ(corner.size(), QSize(16, 16));
    // The stored region is found by its clipped rectangle, so both requests lead to one copy.
    EXPECT_EQ(PictureCache::region(panel, QRect(0, 0, 16, 16)).cacheKey(), corner.cacheKey());
    EXPECT_EQ(PictureCache::region(panel, QRect(0, 0, 64, 64)).cacheKey(), panel.cacheKey());
    // The rectangle starts at column 70 of a picture 64 wide, so nothing is left after clipping.
    EXPECT_TRUE(PictureCache::region(panel, QRect(70, 0, 5, 5)).isNull());
}

}  // namespace
}  // namespace ardanel
