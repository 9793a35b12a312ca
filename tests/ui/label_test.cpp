// Kit labels: fonts and outlines by size, plain text, smart wrap.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>

#include "engine/text_label.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

TEST(Label, TitleFaceAndOutlineFromSize30) {
    struct Case {
        int size;
        bool title;
        int outline;
    };
    // From 30 up the outline is the size divided by 6, rounded down: 35 gives 5, 36 gives 6, 47
    // gives 7. The pairs sit on both sides of each step, and below 30 there is none.
    for (const Case& c : {Case{22, false, 0}, Case{29, false, 0}, Case{30, true, 5},
                          Case{35, true, 5}, Case{36, true, 6}, Case{41, true, 6},
                          Case{42, true, 7}, Case{47, true, 7}, Case{60, true, 10}}) {
        SCOPED_TRACE(c.size);
        std::unique_ptr<TextLabel> l(UIKit::label(QStringLiteral("Tour"), c.size, UIKit::COL_TEXT));
        EXPECT_EQ(l->font().pixelSize(), c.size);
        // QFontInfo reports the font really in use, so this also fails when the title font is
        // asked for but not loaded.
        EXPECT_EQ(QFontInfo(l->font()).family() == UIKit::TITLE_FAMILY, c.title);
        EXPECT_EQ(l->outline_size(), c.outline);
        if (c.title) {
            EXPECT_TRUE(same_color(l->outline_color(), UIKit::INK));
        }
    }
}

TEST(Label, TextFromOutsideIsShownAsWritten) {
    const QString outside = QStringLiteral("<b>x</b> <img src=\"/etc/passwd\">");
    std::unique_ptr<TextLabel> l(UIKit::label(outside, 22, UIKit::COL_TEXT));
    EXPECT_EQ(l->text(), outside);
    // Laid out as the characters themselves, tags and all.
    const double written = QFontMetricsF(l->font()).horizontalAdvance(outside);
    EXPECT_NEAR(l->sizeHint().width(), written, 3.0);
    // At 2000 px nothing needs to wrap, so the single line must be the whole string.
    EXPECT_EQ(l->outlined().lines(2000), QStringList{outside});
    std::unique_ptr<TextLabel> bare(UIKit::label(QStringLiteral("x"), 22, UIKit::COL_TEXT));
    // Read as markup, the text would be little more than one "x" wide.
    EXPECT_GT(l->sizeHint().width(), 4 * bare->sizeHint().width());
}

TEST(Label, SmartWrap) {
    std::unique_ptr<TextLabel> words(UIKit::label(QStringLiteral("Les chiffres restent visibles"),
                                                  22, UIKit::COL_TEXT, true, true));
    EXPECT_TRUE(words->hasHeightForWidth());
    const int one_line = words->heightForWidth(2000);
    // Heights are compared with the one-line height, not with pixel counts, so the check does not
    // depend on the font's metrics.
    EXPECT_GT(words->heightForWidth(120), 2 * one_line);
    // A word longer than the line is broken inside.
    std::unique_ptr<TextLabel> word(
        UIKit::label(QStringLiteral("Anticonstitutionnellement"), 22, UIKit::COL_TEXT, true));
    EXPECT_GT(word->heightForWidth(80), 2 * word->heightForWidth(2000));
    // Without wrap the label keeps one line.
    std::unique_ptr<TextLabel> flat(
        UIKit::label(QStringLiteral("Les chiffres"), 22, UIKit::COL_TEXT));
    EXPECT_FALSE(flat->hasHeightForWidth());
    // 40 px is too narrow for the text, yet without wrapping it must not be split.
    EXPECT_EQ(flat->outlined().lines(40).size(), 1);
}

TEST(Label, CentredAndColoured) {
    std::unique_ptr<TextLabel> l(
        UIKit::label(QStringLiteral("Fermer"), 18, UIKit::COL_BAD, false, true));
    // alignment() holds horizontal and vertical flags together, so the one of interest is masked
    // out.
    EXPECT_TRUE(l->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(same_color(l->color(), UIKit::COL_BAD));
    std::unique_ptr<TextLabel> left(UIKit::label(QStringLiteral("Fermer"), 18, UIKit::COL_BAD));
    EXPECT_TRUE(left->alignment() & Qt::AlignLeft);
}

}  // namespace
}  // namespace ardanel
