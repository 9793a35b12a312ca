// The kit's styles: flat boxes, button states, panels, tabs, bars and picture rectangles, in the
// flat look and with a small frame description.
#include <gtest/gtest.h>

#include "support/bare_root.h"
#include "kit_fixture.h"
#include "support/test_support.h"
#include "ui/bar.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

// Copies, so that a style made for the check alone may die at the end of the statement.
FlatBox flat(const StylePtr& style) {
    // The cast gives null for a null style or one of another kind. EXPECT_NE records the failure
    // and goes on, so the empty box stands in and the checks that follow have something to read.
    const auto* f = dynamic_cast<const FlatBox*>(style.get());
    EXPECT_NE(f, nullptr);
    static const FlatBox none;
    return f ? *f : none;
}

// The same as flat() for picture frames: a style that fell back to the flat look fails here, which
// is how the framed tests notice a missing piece.
FrameBox framed(const StylePtr& style) {
    const auto* f = dynamic_cast<const FrameBox*>(style.get());
    EXPECT_NE(f, nullptr);
    static const FrameBox none;
    return f ? *f : none;
}

QMarginsF all(double m) {
    return QMarginsF(m, m, m, m);
}

// The flat look: a root without the generated frame pictures (the framed suites lay their own
// over it).
class KitStyles : public ::testing::Test {
  protected:
    // The camp is static state of UIKit and outlives a test, so it is cleared on both sides. The
    // bare root is a member, so it is in place before SetUp and still there during TearDown.
    void SetUp() override { UIKit::set_camp(QString()); }
    void TearDown() override { UIKit::set_camp(QString()); }
    testing::BareRoot bare_root;
};

class KitStylesFramed : public KitStyles {
  protected:
    // Base members are built first and destroyed last, so these files are laid over the bare root
    // and lifted off before it goes.
    testing::ScopedPackagedOverride frames{testing::kit_frame_files()};
};

TEST_F(KitStyles, Box) {
    const QColor red(255, 0, 0);
    struct Case {
        const char* name;
        std::shared_ptr<FlatBox> box;
        double corner;
        QMarginsF border;
        QColor border_color;
        QPointF shadow_offset;
        double shadow_size;
    };
    // A positive radius comes out 4 larger (12 gives 16, 4 gives 8) and its border is thickened, 1
    // to 3 and 5 to 6. A radius of zero or less gives a square box: corner 0, the border exactly
    // as passed, and no shadow.
    const Case cases[] = {
        {"defaults", UIKit::box(UIKit::COL_PANEL), 16, all(3), UIKit::INK, {0, 4}, 1},
        {"thin border widened",
         UIKit::box(UIKit::COL_PANEL, 12, red, 1),
         16,
         all(3),
         red,
         {0, 4},
         1},
        {"thick border", UIKit::box(UIKit::COL_PANEL, 4, red, 5), 8, all(6), red, {0, 4}, 1},
        {"square, no border", UIKit::box(UIKit::COL_PANEL, 0), 0, all(0), UIKit::INK, {}, 0},
        {"square red border", UIKit::box(UIKit::COL_PANEL, 0, red, 1), 0, all(1), red, {}, 0},
        {"negative radius", UIKit::box(UIKit::COL_PANEL, -3, red, 2), 0, all(2), red, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(same_color(c.box->fill, UIKit::COL_PANEL));
        EXPECT_DOUBLE_EQ(c.box->corner_radius, c.corner);
        EXPECT_EQ(c.box->border, c.border);
        EXPECT_TRUE(same_color(c.box->border_color, c.border_color));
        EXPECT_EQ(c.box->shadow_offset, c.shadow_offset);
        EXPECT_DOUBLE_EQ(c.box->shadow_size, c.shadow_size);
        // The content margins stay at 16 whatever the radius and border, so a thicker border does
        // not push the text inwards.
        EXPECT_EQ(c.box->content_margins, all(16));
        EXPECT_TRUE(c.box->anti_aliased);
        // The colour matters only where a shadow is drawn; the square rows have size 0.
        if (c.shadow_size > 0) {
            EXPECT_TRUE(same_color(c.box->shadow_color, at_alpha(UIKit::INK, 0.6)));
        }
    }
}

TEST_F(KitStyles, FlatButtonStates) {
    const QColor fill = UIKit::COL_PANEL_LIGHT;
    const ButtonBoxes b = UIKit::button_boxes(fill, 14);
    // Comparing the pointers compares addresses, so two equal copies would fail here.
    EXPECT_EQ(b.hover_pressed, b.pressed);  // one object
    // flat() returns a copy, and binding it to a const reference keeps that copy alive to the end
    // of the test.
    const FlatBox& normal = flat(b.normal);
    EXPECT_DOUBLE_EQ(normal.corner_radius, 18);
    // The order is left, top, right, bottom, so the thin edge of 2 is the top one. The corner
    // follows the same rule as in Box: 14 + 4 = 18.
    EXPECT_EQ(normal.border, QMarginsF(4, 2, 4, 4));
    EXPECT_EQ(normal.shadow_offset, QPointF(0, 5));
    EXPECT_TRUE(same_color(flat(b.hover).fill, lightened(fill, 0.12)));
    const FlatBox& pressed = flat(b.pressed);
    EXPECT_TRUE(same_color(pressed.fill, darkened(fill, 0.12)));
    EXPECT_EQ(pressed.shadow_offset, QPointF(0, 1));
    // The text sinks 4 px.
    EXPECT_DOUBLE_EQ(pressed.content_margins.top(), 20);
    // 20 above and 12 below is 16 moved by 4 each way. The sum stays 32, so the text moves without
    // these margins asking for another height, and the shadow offset drops by the same 4, from 5
    // to 1.
    EXPECT_DOUBLE_EQ(pressed.content_margins.bottom(), 12);
    const FlatBox& disabled = flat(b.disabled);
    // The fill is darkened first and then made partly transparent; the border fades by its own
    // amount.
    EXPECT_TRUE(same_color(disabled.fill, at_alpha(darkened(fill, 0.45), 0.85)));
    EXPECT_TRUE(same_color(disabled.border_color, at_alpha(UIKit::INK, 0.7)));
    EXPECT_EQ(disabled.shadow_offset, QPointF(0, 2));

    // Square buttons keep the 3 px sides and the thinner top.
    EXPECT_EQ(flat(UIKit::button_boxes(fill, 0).normal).border, QMarginsF(3, 2, 3, 3));
    // Without frame pictures every fill is flat, the gold ones too.
    EXPECT_NE(
        dynamic_cast<FlatBox*>(UIKit::button_boxes(darkened(UIKit::ACCENT, 0.28)).normal.get()),
        nullptr);
    EXPECT_NE(dynamic_cast<FlatBox*>(UIKit::primary_box().get()), nullptr);
    EXPECT_TRUE(same_color(flat(UIKit::primary_box()).fill, darkened(UIKit::ACCENT, 0.28)));
}

TEST_F(KitStylesFramed, FramedButtonStatesOnlyForGoldAndLightFills) {
    struct Case {
        const char* name;
        QColor fill;
        QString piece;  // empty: flat
        QString pressed_piece;
    };
    // The table below reads ACCENT while it is being built, so the camp has to be set first. It
    // also makes the Lumière row a colour of a camp that is not the current one.
    UIKit::set_camp(QStringLiteral("Ombre"));
    // Being near the accent is not enough for a frame: ACCENT undarkened and another camp's
    // primary both stay flat. The light fill uses one piece for both states, the gold fills have a
    // second one for pressed.
    const Case cases[] = {
        {"light panel", UIKit::COL_PANEL_LIGHT, "button_alt", "button_alt"},
        {"primary", darkened(UIKit::ACCENT, 0.28), "button", "button_pressed"},
        {"awakening", darkened(UIKit::RARITY_COLORS.at(5), 0.35), "button", "button_pressed"},
        {"quick harvest", hex_color(u"b7802a"), "button", "button_pressed"},
        {"panel", UIKit::COL_PANEL, "", ""},
        {"accent itself", UIKit::ACCENT, "", ""},
        {"another camp's primary", darkened(UIKit::CAMP_COLORS.at("Lumière"), 0.28), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ButtonBoxes b = UIKit::button_boxes(c.fill);
        // A flat row ends here, since framed() on its style would report a failure.
        if (c.piece.isEmpty()) {
            EXPECT_NE(dynamic_cast<FlatBox*>(b.normal.get()), nullptr);
            continue;
        }
        const FrameBox& normal = framed(b.normal);
        EXPECT_EQ(normal.piece, c.piece);
        EXPECT_DOUBLE_EQ(normal.nominal, 56);
        EXPECT_DOUBLE_EQ(normal.max_scale, 0.9);
        EXPECT_EQ(normal.content_margins, QMarginsF(22, 12, 22, 14));
        EXPECT_TRUE(same_tint(framed(b.hover).modulate, Tint{1.12, 1.12, 1.12, 1}));
        const FrameBox& pressed = framed(b.pressed);
        EXPECT_EQ(pressed.piece, c.pressed_piece);
        // 12 + 14 and 15 + 11 both make 26, so a press moves the text without changing the height
        // the margins take.
        EXPECT_EQ(pressed.content_margins, QMarginsF(22, 15, 22, 11));  // sinks 3 px
        EXPECT_DOUBLE_EQ(pressed.nominal, 56);
        // With a single picture for both states, only a darker tint can show the press. A piece
        // with its own pressed picture is drawn untinted.
        if (c.pressed_piece == c.piece) {
            EXPECT_TRUE(same_tint(pressed.modulate, Tint{0.82, 0.82, 0.86, 1}));
        } else {
            EXPECT_TRUE(pressed.modulate.is_identity());
        }
        EXPECT_EQ(b.hover_pressed, b.pressed);
        EXPECT_TRUE(same_tint(framed(b.disabled).modulate, Tint{0.5, 0.5, 0.58, 0.9}));
    }
    EXPECT_EQ(framed(UIKit::primary_box()).piece, "button");
}

TEST_F(KitStylesFramed, StyleButtonSetsSideMarginsOfEveryState) {
    Button button(QStringLiteral("Ok"));
    // COL_PANEL stays flat even with frames present, as the "panel" row above shows. The arguments
    // are the radius, which gives a corner of 12 + 4 = 16, and the side margin.
    UIKit::style_button(&button, UIKit::COL_PANEL, 12, 14);  // flat
    for (ButtonState s : ButtonBoxes::STATES) {
        SCOPED_TRACE(ButtonBoxes::name(s));
        // ASSERT ends the test here, because the next lines would read through a null style.
        ASSERT_TRUE(button.own_style(s));
        EXPECT_DOUBLE_EQ(button.own_style(s)->content_margins.left(), 14);
        EXPECT_DOUBLE_EQ(button.own_style(s)->content_margins.right(), 14);
    }
    EXPECT_DOUBLE_EQ(flat(button.own_style(ButtonState::Normal)).corner_radius, 16);
    // The second call must replace the flat styles on the same button. With no side margin passed,
    // the frame's 22 shows instead of the earlier 14.
    UIKit::style_button(&button, UIKit::COL_PANEL_LIGHT);  // framed, margins untouched
    EXPECT_EQ(button.own_style(ButtonState::Pressed)->content_margins, QMarginsF(22, 15, 22, 11));
}

TEST_F(KitStylesFramed, Panels) {
    struct Case {
        const char* name;
        QColor color, border;
        double pad;
        bool framed;
        QMarginsF margins;
        double fixed_scale;
    };
    const QColor none = Qt::transparent;
    // Framed pads of 24 and 18 grow by 6 at the sides and 2 above and below (24 gives 30 and 26),
    // while 12 and 10 both end at 20 and 16 with the smaller scale. Flat rows use the pad as it
    // is. Alpha counts in the match: the accent at half alpha is not taken as the accent. The 0
    // scale of the flat rows is not checked.
    const Case cases[] = {
        {"accent border", UIKit::COL_PANEL, UIKit::ACCENT, 24, true, {30, 26, 30, 26}, 0.5},
        {"light, small pad", UIKit::COL_PANEL_LIGHT, none, 12, true, {20, 16, 20, 16}, 0.4},
        {"ink border", UIKit::COL_PANEL, UIKit::INK, 18, true, {24, 20, 24, 20}, 0.5},
        {"muted border", UIKit::COL_PANEL_LIGHT, UIKit::COL_MUTED, 10, true, {20, 16, 20, 16}, 0.4},
        {"accent at half alpha", UIKit::COL_PANEL, at_alpha(UIKit::ACCENT, 0.5), 18, false, all(18),
         0},
        {"pad 8", UIKit::COL_PANEL, none, 8, false, all(8), 0},
        {"other fill", UIKit::COL_BG, none, 18, false, all(18), 0},
        {"good border", UIKit::COL_PANEL, UIKit::COL_GOOD, 18, false, all(18), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is made without a parent, so the test owns it and must delete it.
        std::unique_ptr<StylePanel> p(UIKit::panel(c.color, c.border, c.pad));
        EXPECT_EQ(p->style()->content_margins, c.margins);
        // The widget's own margins have to follow the style, or a layout inside the panel would
        // run over its border.
        EXPECT_EQ(p->contentsMargins(), c.margins.toMargins());
        if (c.framed) {
            EXPECT_DOUBLE_EQ(framed(p->style()).fixed_scale, c.fixed_scale);
            EXPECT_TRUE(UIKit::framed_panel(c.color, c.border, c.pad).has_value());
        } else {
            const FlatBox& f = flat(p->style());
            EXPECT_DOUBLE_EQ(f.corner_radius, 20);
            EXPECT_EQ(f.border, all(4));
            // A transparent border stands for no choice, and the flat panel then uses ink.
            EXPECT_TRUE(
                same_color(f.border_color, is_transparent(c.border) ? UIKit::INK : c.border));
            // framed_panel() has to agree with panel(): where one falls back to flat, the other
            // returns nothing for the same arguments.
            EXPECT_FALSE(UIKit::framed_panel(c.color, c.border, c.pad).has_value());
        }
    }
}

TEST_F(KitStyles, PanelsAreFlatWithoutFrames) {
    // These are the arguments of the "accent border" row in Panels. Without frames the margins
    // stay at 24 all round instead of 30 and 26.
    std::unique_ptr<StylePanel> p(UIKit::panel(UIKit::COL_PANEL, UIKit::ACCENT, 24));
    EXPECT_TRUE(same_color(flat(p->style()).border_color, UIKit::ACCENT));
    EXPECT_EQ(p->style()->content_margins, all(24));
    EXPECT_FALSE(UIKit::frame(QStringLiteral("panel"), all(4)).has_value());
}

TEST_F(KitStylesFramed, FrameAndTabs) {
    // Margins, nominal size and largest scale must arrive in the box unchanged, the fraction in
    // 43.2 included.
    const auto f = UIKit::frame(QStringLiteral("tab"), QMarginsF(10, 3, 20, 4), 43.2, 0.8);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->content_margins, QMarginsF(10, 3, 20, 4));
    EXPECT_DOUBLE_EQ(f->nominal, 43.2);
    EXPECT_DOUBLE_EQ(f->max_scale, 0.8);
    // A piece that frames.json does not describe gives an empty result, even with other frames
    // loaded.
    EXPECT_FALSE(UIKit::frame(QStringLiteral("resource_pill"), all(1)).has_value());

    const FrameBox& active = framed(UIKit::tab_box(true, 12));
    EXPECT_TRUE(active.modulate.is_identity());
    // A pad of 12 gives 12 on three sides and 16 at the top. The flat tab in FlatTabs has no such
    // extra.
    EXPECT_EQ(active.content_margins, QMarginsF(12, 16, 12, 12));
    EXPECT_DOUBLE_EQ(active.nominal, 56);
    EXPECT_TRUE(same_tint(framed(UIKit::tab_box(false, 8)).modulate, Tint{0.62, 0.6, 0.72, 1}));
}

TEST_F(KitStyles, FlatTabs) {
    // ACCENT is read after this call on both sides of the comparison. The inactive tab keeps the
    // light panel colour and takes nothing from the camp.
    UIKit::set_camp(QStringLiteral("Lumière"));
    const FlatBox& active = flat(UIKit::tab_box(true, 8));
    EXPECT_TRUE(same_color(active.fill, darkened(UIKit::ACCENT, 0.55)));
    EXPECT_DOUBLE_EQ(active.corner_radius, 14);
    EXPECT_EQ(active.content_margins, all(8));
    EXPECT_TRUE(same_color(flat(UIKit::tab_box(false)).fill, UIKit::COL_PANEL_LIGHT));
}

TEST_F(KitStyles, FlatBars) {
    struct Case {
        QColor fill;
        int height;
        int min_height;
        double radius;
        double top_edge;
    };
    // The minimum height is the height plus a 2 px border on both edges: 5 gives 9. The corner is
    // half of that, rounded down: 9 gives 4, 32 gives 16, 6 gives 3. Even the 2 px bar keeps a top
    // edge of 1.
    for (const Case& c : {Case{UIKit::COL_ENERGY, 5, 9, 4, 1}, Case{UIKit::COL_BAD, 28, 32, 16, 8},
                          Case{UIKit::COL_GOOD, 2, 6, 3, 1}}) {
        SCOPED_TRACE(c.height);
        std::unique_ptr<Bar> bar(UIKit::bar(c.fill, c.height, 250));
        EXPECT_EQ(bar->minimumHeight(), c.min_height);
        EXPECT_EQ(bar->maximum(), 250);
        EXPECT_FALSE(bar->isTextVisible());
        const FlatBox& rail = flat(bar->background);
        EXPECT_DOUBLE_EQ(rail.corner_radius, c.radius);
        EXPECT_EQ(rail.border, all(2));
        EXPECT_EQ(rail.content_margins, all(0));
        const FlatBox& fill = flat(bar->fill);
        EXPECT_DOUBLE_EQ(fill.corner_radius, c.radius);
        // Only the top edge has a width, so the lighter border colour shows as a strip along the
        // top of the fill.
        EXPECT_EQ(fill.border, QMarginsF(0, c.top_edge, 0, 0));
        EXPECT_TRUE(same_color(fill.border_color, lightened(c.fill, 0.45)));
        // The inset equals the rail's border of 2, which keeps the fill from covering it.
        EXPECT_DOUBLE_EQ(bar->fill_inset, 2);
    }
}

TEST_F(KitStylesFramed, FramedBarsAndFillArea) {
    std::unique_ptr<Bar> bar(UIKit::bar(UIKit::COL_BAD, 20, 200));
    EXPECT_EQ(framed(bar->background).piece, "bar_rail");
    const FrameBox& fill = framed(bar->fill);
    EXPECT_EQ(fill.piece, "bar_fill");
    // 20 + 4 = 24, the same allowance as for the flat bars, though here the fill has no inset and
    // spans the rail's whole rectangle.
    EXPECT_DOUBLE_EQ(fill.nominal, 24);
    EXPECT_TRUE(same_tint(fill.modulate, Tint::of(lightened(UIKit::COL_BAD, 0.08))));
    EXPECT_DOUBLE_EQ(bar->fill_inset, 0);
    bar->setValue(50);
    // 50 out of 200 is a quarter, so 100 of the 400 px. Zero must give an empty rectangle rather
    // than a sliver, and the maximum the full width.
    EXPECT_EQ(bar->fill_rect(QRectF(0, 0, 400, 24)), QRectF(0, 0, 100, 24));
    bar->setValue(0);
    EXPECT_TRUE(bar->fill_rect(QRectF(0, 0, 400, 24)).isEmpty());
    bar->setValue(200);
    EXPECT_EQ(bar->fill_rect(QRectF(0, 0, 400, 24)), QRectF(0, 0, 400, 24));
}

TEST_F(KitStyles, ArtRect) {
    // The picture is scaled to fit and centred: the smaller of 100/200 and 100/100 is 0.5, giving
    // 100 by 50 with 25 left above. With cover the larger ratio, 1, is used, so the width of 200
    // sticks out 50 on each side. Small pictures are enlarged: 50 by 50 doubles to 100 by 100. A
    // side of zero has no ratio and gives an empty rectangle.
    EXPECT_EQ(UIKit::art_rect({200, 100}, {100, 100}), QRectF(0, 25, 100, 50));
    EXPECT_EQ(UIKit::art_rect({200, 100}, {100, 100}, true), QRectF(-50, 0, 200, 100));
    EXPECT_EQ(UIKit::art_rect({50, 50}, {200, 100}), QRectF(50, 0, 100, 100));
    EXPECT_TRUE(UIKit::art_rect({0, 10}, {100, 100}).isEmpty());
}

TEST_F(KitStyles, ArtWithoutPictureIsAnEmptyBoxOfItsSize) {
    std::unique_ptr<PictureBox> a(UIKit::art(QStringLiteral("portrait_personne"), {120, 156}));
    EXPECT_TRUE(a->picture().isNull());
    EXPECT_EQ(a->minimumSize(), QSize(120, 156));
    // Art is decoration: with this attribute, clicks on it go to the widget beneath.
    EXPECT_TRUE(a->testAttribute(Qt::WA_TransparentForMouseEvents));
    std::unique_ptr<PictureBox> i(UIKit::icon(QStringLiteral("gemmes")));
    EXPECT_EQ(i->minimumSize(), QSize(32, 32));
}

TEST_F(KitStyles, EventArtCoversItsBox) {
    // Icon_gemmes and event_nuit do have pictures in the visuals folder, so a null picture for
    // those ids below shows a refusal and not a file that was absent. The images are never painted
    // in; the 40 by 20 and 16 by 16 sizes tell which one was loaded.
    testing::ScopedPackagedOverride files({
        {"assets/ui/events/event_fete.png",
         testing::png_bytes(QImage(40, 20, QImage::Format_RGB32))},
        {"assets/visuals/icon_gemmes.png",
         testing::png_bytes(QImage(16, 16, QImage::Format_RGB32))},
        {"assets/visuals/event_nuit.png", testing::png_bytes(QImage(16, 16, QImage::Format_RGB32))},
        {"assets/ui/events/../visuals/icon_gemmes.png",
         testing::png_bytes(QImage(16, 16, QImage::Format_RGB32))},
        {"assets/visuals/Icon_gemmes.png",
         testing::png_bytes(QImage(16, 16, QImage::Format_RGB32))},
    });
    std::unique_ptr<PictureBox> event(UIKit::art(QStringLiteral("event_fete"), {100, 100}));
    EXPECT_EQ(event->picture().size(), QSize(40, 20));
    // Event art fills its box and may be cropped; an icon is shown whole.
    EXPECT_TRUE(event->cover());
    std::unique_ptr<PictureBox> icon(UIKit::icon(QStringLiteral("gemmes"), 24));
    EXPECT_EQ(icon->picture().size(), QSize(16, 16));
    EXPECT_FALSE(icon->cover());
    // Ids from outside become paths only when they are plain lowercase names; an "event_" id
    // without its picture never reaches the visuals folder (it asks for a landscape instead).
    for (const char* id : {"event_../visuals/icon_gemmes", "../visuals/icon_gemmes", "Icon_gemmes",
                           "event_fete.png", "event_fête", "event_nuit", ""}) {
        std::unique_ptr<PictureBox> refused(UIKit::art(QString::fromUtf8(id), {10, 10}));
        EXPECT_TRUE(refused->picture().isNull()) << id;
    }
}

}  // namespace
}  // namespace ardanel
