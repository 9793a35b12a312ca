/*
 * Checks how text is broken into lines, measured and painted, and how widgets that hold it are
 * placed in a column or a flow. An OutlinedText is given its font, wrap, outline and alignment,
 * then asked for its lines or size at some width, or painted on a blue image whose pixels are
 * inspected. TextLabel carries such a text in a widget, so its tests compare size hints with
 * heights for a width. No widget is shown, so layouts are run by hand through setGeometry or
 * activate. Several limits come from QFontMetricsF or the text's own natural size, because glyph
 * widths depend on the installed font.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QVBoxLayout>

#include "engine/flow_layout.h"
#include "engine/outlined_text.h"
#include "engine/paint_support.h"
#include "engine/text_label.h"

namespace ardanel {
namespace {

using testing::painted;
using testing::pixel;

// Sized in pixels, not points, so the height does not depend on the screen's resolution. A text
// and the QFontMetricsF that judges it must share this font, or their widths could not be
// compared.
QFont _font(int px = 20) {
    QFont f;
    f.setPixelSize(px);
    return f;
}

// No outline is set here, so the whole width asked for is left to the letters.
OutlinedText _wrapped(const QString& text) {
    OutlinedText t(text, _font());
    t.set_wrap(true);
    return t;
}

TEST(OutlinedTextWrap, LinesBreakBetweenWordsAndInsideAWordLongerThanTheLine) {
    const QString note = "Les chiffres, les états et les résultats des combats restent visibles.";
    const OutlinedText t = _wrapped(note);
    const QFontMetricsF fm(_font());
    for (const double width : {120.0, 200.0, 330.0}) {
        const QStringList lines = t.lines(width);
        EXPECT_GT(lines.size(), 1) << width;
        EXPECT_EQ(lines.join(' '), note) << width;  // every break falls between two words
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), width) << line.toStdString();
    }

    // One word with no space in it, on lines a third of its width: it needs at least three pieces.
    // Joining them with nothing between must give the word back, so no letter is lost and no
    // hyphen added.
    const QString word = "Anticonstitutionnellement";
    const QStringList pieces = _wrapped(word).lines(fm.horizontalAdvance(word) / 3.0);
    EXPECT_GE(pieces.size(), 3);
    EXPECT_EQ(pieces.join(QString()), word);

    // A long word between short ones starts its own line before it is broken.
    const QStringList mixed =
        _wrapped("un " + word + " deux").lines(fm.horizontalAdvance(word) / 2.0);
    // The first line had room for some letters of the long word, yet holds "un" alone. The word's
    // last piece may share its line with "deux", so just the end of the last line is compared.
    EXPECT_EQ(mixed.front(), "un");
    EXPECT_EQ(mixed.back().right(4), "deux");

    // Without wrap a width of 50 still gives one line, and just a newline in the text starts
    // another.
    OutlinedText plain(note, _font());
    EXPECT_EQ(plain.lines(50).size(), 1);  // without wrap the width plays no part
    EXPECT_EQ(OutlinedText("Victoire\nDéfaite", _font()).lines(500),
              (QStringList{"Victoire", "Défaite"}));
}

TEST(OutlinedTextWrap, HeightFollowsTheWidthAndTheOutlineAddsItsRoom) {
    const OutlinedText t =
        _wrapped("Réglages conservés sur cet appareil, pour ce joueur seulement.");
    // 2000 pixels hold the whole sentence on one line, so this height must equal the natural one;
    // 200 and 90 force more and more lines.
    const double wide = t.height_for_width(2000);
    const double mid = t.height_for_width(200);
    const double narrow = t.height_for_width(90);
    EXPECT_LT(wide, mid);
    EXPECT_LT(mid, narrow);
    EXPECT_DOUBLE_EQ(wide, t.natural_size().height());

    // The outline is set on a copy, so t stays as the measure without one. An outline of 5 gives 3
    // pixels of padding a side, hence 6 more in width and in height.
    OutlinedText outlined = t;
    outlined.set_outline(Qt::black, 5);
    EXPECT_EQ(outlined.padding(), 3);
    EXPECT_DOUBLE_EQ(outlined.natural_size().width(), t.natural_size().width() + 6);
    // The outline's room is taken from the width before wrapping.
    EXPECT_EQ(outlined.lines(206), t.lines(200));
    // 206 less the 6 of padding leaves 200 for the letters: the same lines as t at 200, with the 6
    // added back to the height.
    EXPECT_DOUBLE_EQ(outlined.height_for_width(206), t.height_for_width(200) + 6);
    EXPECT_EQ(OutlinedText().natural_size().width(), 0);
}

// The text is shaped once and laid out again for each width asked: whatever was asked in
// between, a width gives the same lines, size and picture as on a text that was never asked
// another (a copy lays out on its own).
TEST(OutlinedTextWrap, OtherWidthsAskedInBetweenChangeNothing) {
    // The copy is taken before any width is asked, so both texts start from the same state. From
    // then on fresh is used at 150 alone and serves as the reference.
    const QString note = "Des héros, des runes et des étapes plus claires pour tout le monde.";
    OutlinedText fresh = _wrapped(note);
    fresh.set_alignment(Qt::AlignHCenter | Qt::AlignTop);
    OutlinedText asked = fresh;
    const QStringList lines = fresh.lines(150);
    const QSizeF size = fresh.size_for_width(150);
    const QRectF rect(0, 0, 150, 160);
    const QImage picture =
        painted({150, 160}, Qt::blue, [&](QPainter& p) { fresh.paint(p, rect); });

    // The second round starts from what the first left behind, its painting included, so a layout
    // kept from an earlier width would show there.
    for (int round = 0; round < 2; ++round) {
        asked.size_for_width(400);
        asked.natural_size();
        asked.lines(90);
        EXPECT_EQ(asked.lines(150), lines);
        EXPECT_EQ(asked.size_for_width(150), size);
        // 60 is the last width asked before painting, so paint has to lay the text out again for
        // the rectangle's 150.
        asked.size_for_width(60);
        const QImage again =
            painted({150, 160}, Qt::blue, [&](QPainter& p) { asked.paint(p, rect); });
        EXPECT_EQ(again, picture) << round;
    }
    // The copy must share no changing state with its source: neither a new width nor a new text
    // given to asked may reach it.
    OutlinedText copy = asked;
    asked.lines(70);
    EXPECT_EQ(copy.lines(150), lines);
    asked.set_text(note + " Fin.");
    EXPECT_EQ(copy.lines(150), lines);
    // set_text must drop the old shaping too; at 2000 the longer text fits on one line and shows
    // whole.
    EXPECT_EQ(asked.lines(2000), QStringList{note + " Fin."});
}

TEST(OutlinedTextWrap, AWrappedTextThatFitsDrawsAsUnwrappedAndKeepsItsAlignment) {
    const QString text = QStringLiteral("Tu as attaqué Mira : victoire (+14)\nRang 4");
    // The image is exactly as wide as the rectangle painted in, so a column number in the image is
    // also a distance from the rectangle's left edge.
    const auto picture = [&](bool wrap, Qt::Alignment alignment, double width) {
        OutlinedText t(text, _font());
        t.set_color(Qt::white);
        t.set_outline(Qt::black, 4);
        t.set_wrap(wrap);
        t.set_alignment(alignment | Qt::AlignTop);
        return painted({int(width), 80}, Qt::blue,
                       [&](QPainter& p) { t.paint(p, QRectF(0, 0, width, 80)); });
    };
    // The leftmost column with ink in it.
    const auto left_ink = [](const QImage& img) {
        // Scans column by column from the left, so the first pixel that is not background gives
        // the answer; an image without ink gives -1, which would fail the centred and right
        // checks.
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (pixel(img, x, y) != QColor(Qt::blue)) return x;
        return -1;
    };
    // Whole images are compared: at 600 nothing needs breaking, so turning wrap on may not move a
    // single pixel.
    EXPECT_EQ(picture(true, Qt::AlignLeft, 600), picture(false, Qt::AlignLeft, 600));
    EXPECT_LT(left_ink(picture(true, Qt::AlignLeft, 600)), 5);
    const int centred = left_ink(picture(true, Qt::AlignHCenter, 600));
    const int right = left_ink(picture(true, Qt::AlignRight, 600));
    EXPECT_GT(centred, 100);
    EXPECT_GT(right, centred + 100);

    // Just narrower than its longest line, the text wraps.
    OutlinedText t(text, _font());
    // This text has no outline, so its natural width is that of its longest line. The margin of 2
    // pixels either way keeps rounding out of it: 2 more keeps the two lines, 2 less breaks the
    // first and makes three.
    t.set_wrap(true);
    const double longest = t.natural_size().width();
    EXPECT_EQ(t.lines(longest + 2).size(), 2);
    EXPECT_EQ(t.lines(longest - 2).size(), 3);
    EXPECT_DOUBLE_EQ(t.height_for_width(longest + 2), t.natural_size().height());
}

TEST(OutlinedTextPaint, TheOutlineSurroundsTheGlyphsInItsOwnColour) {
    OutlinedText t("I", _font(40));
    t.set_color(Qt::white);
    t.set_alignment(Qt::AlignCenter);
    // Painted before the outline is set on the same text, so the outline is the one difference
    // between the two images.
    const QImage bare =
        painted({80, 80}, Qt::blue, [&](QPainter& p) { t.paint(p, QRectF(0, 0, 80, 80)); });
    t.set_outline(QColor(255, 0, 0), 8);
    const QImage outlined =
        painted({80, 80}, Qt::blue, [&](QPainter& p) { t.paint(p, QRectF(0, 0, 80, 80)); });
    // Counts exact matches, so the blended pixels along smoothed edges belong to no colour.
    auto count = [](const QImage& img, QColor c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += pixel(img, x, y) == c;
        return n;
    };
    EXPECT_EQ(count(bare, Qt::red), 0);
    EXPECT_GT(count(outlined, Qt::red), 20);
    EXPECT_GT(count(outlined, Qt::white), 5);  // the glyph is drawn over its outline
    // The -1 turns "greater than" into "at least": the outline may not add white to the glyph.
    EXPECT_GT(count(bare, Qt::white), count(outlined, Qt::white) - 1);
}

TEST(TextLabel, ShowsOutsideTextLiterallyAndTakesThePaletteColourUnlessGivenOne) {
    TextLabel label("<b>x</b>");
    label.setFont(_font());
    EXPECT_EQ(label.outlined().lines(500), QStringList{"<b>x</b>"});
    EXPECT_GT(label.sizeHint().width(), QFontMetricsF(_font()).horizontalAdvance("<b>x</b>") - 1);

    // Until set_color is called the label follows its palette; after that a new palette changes
    // nothing, and clear_color goes back to the palette then in force, here the green one.
    QPalette pal = label.palette();
    pal.setColor(QPalette::WindowText, QColor(242, 238, 227));
    label.setPalette(pal);
    EXPECT_EQ(label.color(), QColor(242, 238, 227));
    label.set_color(QColor(238, 107, 128));
    label.setPalette(QPalette(Qt::green));
    EXPECT_EQ(label.color(), QColor(238, 107, 128));
    label.clear_color();
    EXPECT_EQ(label.color(), label.palette().color(QPalette::WindowText));

    // A new font must also renew the size hint, or a layout would keep giving the old height.
    const int before = label.sizeHint().height();
    label.setFont(_font(40));
    EXPECT_GT(label.sizeHint().height(), before);
}

TEST(TextLabel, AWrappedLabelGrowsTallerInANarrowColumn) {
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new TextLabel(
        "Les chiffres, les états et les résultats des combats restent visibles.", &column);
    label->setFont(_font());
    label->set_wrap(true);
    label->set_outline(Qt::black, 4);
    layout->addWidget(label);
    EXPECT_TRUE(label->hasHeightForWidth());
    // A wrapped label has to report a small minimum width, or the column could not be made
    // narrower than the sentence.
    EXPECT_LT(label->minimumSizeHint().width(), 20);

    // With no margins and a single widget, the column's height for a width is the label's own.
    EXPECT_EQ(column.heightForWidth(600), label->heightForWidth(600));
    EXPECT_GT(column.heightForWidth(150), column.heightForWidth(600));
    // In a column of a given height the label is given the height its width needs.
    column.setGeometry(0, 0, 150, 400);
    // Applies the layout at once; no event loop runs here to do it later.
    layout->activate();
    EXPECT_EQ(label->width(), 150);
    EXPECT_GE(label->height(), label->heightForWidth(150));
}

// A flow with 4 pixels between neighbours and 6 between lines. host is declared before flow
// because members are built in that order and flow takes its address. The widgets belong to host
// as their parent; items just points at them in the order added.
struct FlowFixture {
    QWidget host;
    FlowLayout* flow = new FlowLayout(&host, 4, 6);
    std::vector<QWidget*> items;

    QWidget* add(int w, int h) {
        auto* item = new QWidget(&host);
        item->setFixedSize(w, h);
        flow->addWidget(item);
        items.push_back(item);
        return item;
    }
    // Places the items directly, without showing host; of the rectangle, the tests vary the width
    // alone.
    void lay_out(int width) { flow->setGeometry(QRect(0, 0, width, 1000)); }
};

// The minimum height of a wrapped label is read from its unwrapped layout: it must be the
// height the label needs at its natural width, whatever its lines, outline and margins.
TEST(TextLabel, AWrappedLabelsMinimumHeightIsItsHeightAtItsNaturalWidth) {
    struct Case {
        QString text;
        int outline;
        int margin;
    };
    // Empty text, a trailing newline and trailing spaces are the cases where the line count or
    // natural width is easiest to get wrong; each text is tried at three font sizes.
    const Case cases[] = {
        {"", 0, 0},
        {"Une ligne", 0, 0},
        {"Des héros, des runes et des étapes plus claires.", 4, 0},
        {"Première ligne\nseconde ligne, plus longue que la première\n", 3, 5},
        {"Fin de ligne avec des espaces   ", 0, 2},
    };
    for (const Case& c : cases) {
        for (const int px : {16, 21, 30}) {
            TextLabel label(c.text);
            label.setFont(_font(px));
            label.set_outline(Qt::black, c.outline);
            label.setContentsMargins(c.margin, c.margin, c.margin, c.margin);
            label.set_wrap(true);
            const int natural = label.sizeHint().width();
            EXPECT_EQ(label.minimumSizeHint().height(), label.heightForWidth(natural))
                << c.text.toStdString() << " at " << px;
        }
    }
}

TEST(FlowLayout, ItemsGoOntoANewLineWhenTheNextNoLongerFits) {
    FlowFixture f;
    for (int i = 0; i < 5; ++i) f.add(40, 20);
    f.items[1]->setFixedSize(40, 30);  // the tallest sets its line's height
    struct Case {
        int width, lines, height;
    };
    // At 84 two items fit exactly (40 + 4 + 40); at 83 they do not, so five lines of 20, 30, 20,
    // 20 and 20 with four gaps of 6 make 134.
    const Case cases[] = {
        {300, 1, 30},                    // everything on one line
        {100, 3, 30 + 6 + 20 + 6 + 20},  // two per line: 40 + 4 + 40 fits, a third does not
        {84, 3, 30 + 6 + 20 + 6 + 20},   // exactly two
        {83, 5, 20 + 30 + 20 * 3 + 6 * 4},
        {10, 5, 20 + 30 + 20 * 3 + 6 * 4},  // never fewer than one item a line
    };
    for (const Case& c : cases) {
        // The height is asked before the items are placed at this width, so it cannot lean on the
        // placement; line_count is read after lay_out, which sets it.
        EXPECT_EQ(f.flow->heightForWidth(c.width), c.height) << c.width;
        f.lay_out(c.width);
        EXPECT_EQ(f.flow->line_count(), c.lines) << c.width;
    }
    f.lay_out(100);
    // The second item starts at 40 + 4 = 44. The third opens the next line at 30 + 6 = 36, below
    // the taller of the first two.
    EXPECT_EQ(f.items[1]->geometry(), QRect(44, 0, 40, 30));
    EXPECT_EQ(f.items[2]->geometry(), QRect(0, 36, 40, 20));
    // The hint puts all five on one line, 216 wide; the minimum has room for the largest item
    // alone.
    EXPECT_EQ(f.flow->sizeHint(), QSize(5 * 40 + 4 * 4, 30));
    EXPECT_EQ(f.flow->minimumSize(), QSize(40, 30));

    f.items[0]->hide();  // hidden items take no room
    f.lay_out(100);
    EXPECT_EQ(f.items[1]->geometry().topLeft(), QPoint(0, 0));
}

TEST(FlowLayout, WrappedTextInsideAFlowTakesTheHeightForItsWidth) {
    FlowFixture f;
    f.add(30, 20);
    auto* label = new TextLabel("Pierres d'éveil et éclats gagnés pendant la semaine", &f.host);
    label->setFont(_font());
    label->set_wrap(true);
    f.flow->addWidget(label);
    const int width = 120;
    f.lay_out(width);
    EXPECT_EQ(label->width(), width);  // narrowed to the line, below its natural width
    EXPECT_EQ(label->height(), label->heightForWidth(width));
    // The 30-pixel item keeps the first line, 20 high, and the label takes the next one after the
    // gap of 6.
    EXPECT_EQ(f.flow->heightForWidth(width), 20 + 6 + label->heightForWidth(width));
}

}  // namespace
}  // namespace ardanel
