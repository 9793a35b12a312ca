// The palette, the colour operations the kit relies on, the camp accent and the fonts.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "ui/ui_kit.h"

namespace ardanel {
namespace {

// Expected channels as fractions from 0 to 1, the scale of QColor's redF() family, so a case can
// give a colour as a plain braced list.
struct Rgba {
    double r, g, b, a;
};

// QColor keeps 16 bits a channel, which rounds a fraction by less than 0.00001. The default
// tolerance lets that through but still fails on a one-step error in an 8-bit channel, about
// 0.0039.
void expect_rgba(const QColor& c, Rgba want, double tolerance = 0.00005) {
    EXPECT_NEAR(c.redF(), want.r, tolerance);
    EXPECT_NEAR(c.greenF(), want.g, tolerance);
    EXPECT_NEAR(c.blueF(), want.b, tolerance);
    EXPECT_NEAR(c.alphaF(), want.a, tolerance);
}

TEST(Palette, ColourOperations) {
    const QColor c = QColor::fromRgbF(0.5, 0.2, 1.0, 0.8);
    // Darkening by 0.3 multiplies each colour channel by 0.7, so 0.5 becomes 0.35 and 0.2 becomes
    // 0.14. Alpha stays at 0.8.
    expect_rgba(darkened(c, 0.3), {0.35, 0.14, 0.7, 0.8});
    // Lightening by 0.5 covers half the distance left to 1: 0.2 + 0.8 * 0.5 = 0.6, and a channel
    // already at 1 stays there.
    expect_rgba(lightened(c, 0.5), {0.75, 0.6, 1.0, 0.8});
    expect_rgba(at_alpha(c, 0.25), {0.5, 0.2, 1.0, 0.25});
    // A blend toward white, not QColor::lighter.
    expect_rgba(lightened(QColor(0, 0, 0), 0.08), {0.08, 0.08, 0.08, 1.0});
    expect_rgba(UIKit::COL_BG, {0x19 / 255.0, 0x14 / 255.0, 0x31 / 255.0, 1.0});
}

TEST(Palette, SameColour) {
    const QColor gold = darkened(UIKit::ACCENT, 0.28);
    // The same darkening is computed a second time, so the match rests on the colour's value and
    // not on a shared object.
    EXPECT_TRUE(same_color(gold, darkened(UIKit::ACCENT, 0.28)));
    EXPECT_TRUE(same_color(UIKit::COL_PANEL_LIGHT, hex_color(u"#41386c")));
    EXPECT_FALSE(same_color(UIKit::COL_PANEL_LIGHT, UIKit::COL_PANEL));
    // A colour at another alpha is another colour.
    EXPECT_FALSE(same_color(UIKit::ACCENT, at_alpha(UIKit::ACCENT, 0.5)));
    EXPECT_FALSE(same_color(UIKit::INK, hex_color(u"1b1427")));
}

// set_camp() changes static state that accent_panel() then reads, so each case sets its camp
// before looking at any colour. Names are matched exactly: the empty string, an unknown camp and
// "lumière" in lower case all get the neutral accent.
TEST(Palette, CampAccent) {
    struct Case {
        QString camp;
        Rgba accent_panel;
        QString accent;
    };
    // Each panel colour is the accent times 0.16, at alpha 0.92. For Ombre, #a874ff has red 0xa8 =
    // 168, and 168 / 255 * 0.16 = 0.1054. Changing an accent therefore means recomputing its panel
    // row.
    const Case cases[] = {
        {QStringLiteral("Lumière"), {0.1525, 0.1318, 0.0791, 0.92}, QStringLiteral("#f3d27e")},
        {QStringLiteral("Ombre"), {0.1054, 0.0728, 0.16, 0.92}, QStringLiteral("#a874ff")},
        {QString(), {0.123, 0.1142, 0.1531, 0.92}, QStringLiteral("#c4b6f4")},
        {QStringLiteral("Neutre"), {0.123, 0.1142, 0.1531, 0.92}, QStringLiteral("#c4b6f4")},
        {QStringLiteral("lumière"), {0.123, 0.1142, 0.1531, 0.92}, QStringLiteral("#c4b6f4")},
    };
    for (const auto& c : cases) {
        // Names the camp in a failure message, since the checks in the loop share the same lines
        // for every case.
        SCOPED_TRACE(c.camp.toStdString());
        UIKit::set_camp(c.camp);
        EXPECT_EQ(UIKit::camp, c.camp);  // kept as passed, even when unknown
        EXPECT_EQ(UIKit::ACCENT.name(), c.accent);
        const QColor p = UIKit::accent_panel();
        // Four decimals, as the values are written.
        const Rgba got{std::round(p.redF() * 1e4) / 1e4, std::round(p.greenF() * 1e4) / 1e4,
                       std::round(p.blueF() * 1e4) / 1e4, std::round(p.alphaF() * 1e4) / 1e4};
        // Both sides now carry four decimals, so a gap of one unit in the last place, 0.0001,
        // exceeds the tolerance and fails. The 0.00006 only absorbs the rounding of the trip back
        // through QColor.
        expect_rgba(QColor::fromRgbF(got.r, got.g, got.b, got.a), c.accent_panel, 0.00006);
    }
    // The camp outlives this test, so it goes back to empty for whatever runs next in the same
    // process. UIKit::ACCENT follows it.
    UIKit::set_camp(QString());
}

// The families that actually drew each glyph of a text.
QStringList drawn_families(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    // The line has to be created between beginLayout() and endLayout(). A width of 2000 keeps the
    // short texts used here from wrapping.
    layout.createLine().setLineWidth(2000);
    layout.endLayout();
    QStringList out;
    // A glyph run holds glyphs of one font, so a text that needs a fallback yields an entry for
    // each stretch. rawFont() names the face that supplied the glyphs, whereas the QFont only
    // names what was asked for.
    for (const auto& run : layout.glyphRuns()) out << run.rawFont().familyName();
    return out;
}

TEST(Palette, FontsAreThePackagedFaces) {
    // QFontInfo reports the font Qt matched, not the one requested, so a packaged face that failed
    // to load shows up here as a substitute family.
    EXPECT_EQ(QFontInfo(UIKit::body_font()).family(), UIKit::BODY_FAMILY);
    EXPECT_EQ(QFontInfo(UIKit::bold_font()).family(), UIKit::BOLD_FAMILY);
    EXPECT_EQ(QFontInfo(UIKit::title_font()).family(), UIKit::TITLE_FAMILY);
    EXPECT_EQ(UIKit::body_font().pixelSize(), 22);
    // With absolute spacing the 1.0 below is an extra pixel between letters. As a percentage it
    // would mean something else entirely.
    EXPECT_EQ(UIKit::title_font().letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_DOUBLE_EQ(UIKit::title_font().letterSpacing(), 1.0);

    // 600 and 800 are two faces, not one face drawn twice.
    const QString text = QStringLiteral("Invocation héroïque");
    // If the bold weight fell back to the body face, both advances could come out equal although
    // the family names differ.
    EXPECT_NE(QFontMetrics(UIKit::body_font()).horizontalAdvance(text),
              QFontMetrics(UIKit::bold_font()).horizontalAdvance(text));
}

TEST(Palette, SymbolsComeFromTheFallbackFace) {
    for (const QFont& font : {UIKit::body_font(), UIKit::bold_font(), UIKit::title_font()}) {
        SCOPED_TRACE(font.families().join(",").toStdString());
        const QStringList star = drawn_families(QStringLiteral("★★★"), font);
        // A single run means all three stars came from one face. The assertion also guards front()
        // against an empty list.
        ASSERT_EQ(star.size(), 1);
        EXPECT_EQ(star.front(), UIKit::SYMBOLS_FAMILY);
        EXPECT_TRUE(drawn_families(QStringLiteral("→"), font).contains(UIKit::SYMBOLS_FAMILY));
        // And the star leaves ink.
        QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels. Clearing it to transparent makes alpha a measure of
        // what the text drew.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("★"));
        p.end();
        int inked = 0;
        // Each comparison adds 0 or 1, so this counts the pixels more than half opaque among 2400.
        // Faint antialiased edges don't count, and a blank glyph leaves the total at 0.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(inked, 40);
    }
}

}  // namespace
}  // namespace ardanel
