// Hero pictures, hero cards and the currency rows of the kit, in the packaged art and with small
// stand-in pictures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <optional>

#include "engine/flow_layout.h"
#include "engine/frame_fixture.h"
#include "engine/text_label.h"
#include "kit_fixture.h"
#include "support/bare_root.h"
#include "support/test_output.h"
#include "support/test_support.h"
#include "support/widget_screenshot.h"
#include "ui/hero_sprite.h"
#include "ui/illustrated_art.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

// Builds the kit's hero cards, portraits, camp tags, reward rows and resource pills straight from
// records, and checks their texts, pictures, tooltips and sizes. Children are found by object name
// or type, and _texts gathers the labels of a whole widget. What the kit draws depends on the
// packaged files, so a test may replace some of them, or the whole root, for as long as a scoped
// object lives, and that object has to exist before the widget is made. The last test lays out the
// pieces together for a screenshot.
Record _unit(int awakening, int rarity = 4) {
    return Record{{"id", "brann"},
                  {"name", "Brann"},
                  {"element", "Terre"},
                  {"role", "Tank"},
                  {"rarity", rarity},
                  {"level", 12},
                  {"awakening", awakening},
                  {"camp", "Lumière"},
                  {"stats", {{"hp", 1000}, {"atk", 100}, {"def", 80}, {"spd", 95}}}};
}

// findChildren searches the whole subtree, so labels nested in inner widgets count too, and the
// list follows the order of the children.
QStringList _texts(QWidget* root) {
    QStringList out;
    for (auto* l : root->findChildren<TextLabel*>()) out << l->text();
    return out;
}

// 40 by 52 has the proportions of a 160 by 208 portrait, and a single colour makes the picture
// easy to recognise by one pixel.
QImage _face(QColor c) {
    QImage img(40, 52, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

TEST(HeroCard, AwakeningSealsAndLevelLine) {
    struct Case {
        int awakening;
        const char* seal;     // nullptr: none
        const char* tooltip;  // the portrait's
        const char* level;
    };
    // Covers each awakening from 0 to 6: no seal up to 2, the same seal from 3 to 5, another at 6.
    // The level line names the awakening from 1 on, while the portrait's tooltip stays empty until
    // there is a seal.
    const Case cases[] = {
        {0, nullptr, "", "Niv. 12"},
        {1, nullptr, "", "Niv. 12 · E1"},
        {2, nullptr, "", "Niv. 12 · E2"},
        {3, "eveil_4", "Éveil E3 · Sceau éveillé", "Niv. 12 · E3"},
        {4, "eveil_4", "Éveil E4 · Sceau éveillé", "Niv. 12 · E4"},
        {5, "eveil_4", "Éveil E5 · Sceau éveillé", "Niv. 12 · E5"},
        {6, "eveil_5", "Éveil E6 · Sceau accompli", "Niv. 12 · E6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.awakening);
        // The card comes back without a parent, so the test owns it.
        std::unique_ptr<StylePanel> card(UIKit::hero_card(_unit(c.awakening)));
        auto* portrait = card->findChild<QWidget*>(QStringLiteral("portrait"));
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->minimumWidth(), 96);
        auto* seal = card->findChild<PictureBox*>(QStringLiteral("seal"));
        EXPECT_EQ(portrait->toolTip(), QString::fromUtf8(c.tooltip));
        EXPECT_EQ(card->findChild<TextLabel*>(QStringLiteral("level"))->text(),
                  QString::fromUtf8(c.level));
        // A card without a seal must lack the child altogether, not hold an empty one; the checks
        // below would then dereference null.
        if (!c.seal) {
            EXPECT_EQ(seal, nullptr);
            continue;
        }
        ASSERT_NE(seal, nullptr);
        EXPECT_EQ(seal->parentWidget(), portrait);
        EXPECT_EQ(seal->pos(), QPoint(93, 2));
        EXPECT_EQ(seal->size(), QSize(22, 22));
        const QImage expected = IllustratedArt::texture(QStringLiteral("icon_") + c.seal);
        ASSERT_FALSE(expected.isNull()) << "the packaged seals";
        // Equal cache keys mean the same shared image data and not merely equal pixels, so the
        // seal shows the texture as loaded, neither scaled nor redrawn.
        EXPECT_EQ(seal->picture().cacheKey(), expected.cacheKey());
    }
}

TEST(HeroCard, ShowsStarsNamePowerAndTooltips) {
    Record unit = _unit(0, 5);
    // With the allegiance on, the second line of the tooltip tells the bonus; once the key is
    // erased below, the same line names the camp.
    unit["allegiance"] = true;
    std::unique_ptr<StylePanel> card(UIKit::hero_card(unit));
    EXPECT_EQ(card->minimumWidth(), 150);
    EXPECT_EQ(card->findChild<TextLabel*>(QStringLiteral("stars"))->text(),
              QStringLiteral("★★★★★"));
    EXPECT_EQ(card->findChild<TextLabel*>(QStringLiteral("name"))->text(), "Brann");
    // CombatConfig::power of those figures, grouped.
    const QString power = card->findChild<TextLabel*>(QStringLiteral("power"))->text();
    // Only the opening word is checked, so the power formula can change without touching this
    // test.
    EXPECT_TRUE(power.startsWith(QStringLiteral("Puissance "))) << power.toStdString();
    EXPECT_EQ(card->toolTip(),
              QStringLiteral("Brann · Terre · Tank\nAllégeance active : PV et ATK +8 %"));
    unit.erase("allegiance");
    std::unique_ptr<StylePanel> plain(UIKit::hero_card(unit));
    EXPECT_EQ(plain->toolTip(), QStringLiteral("Brann · Terre · Tank\nLumière"));
    // The element and role icons take the pointer, so that their names show as tooltips.
    QStringList tips;
    // Pictures without a tooltip are passed over, which leaves the element and then the role, in
    // the order they were added.
    for (auto* icon : plain->findChildren<PictureBox*>()) {
        if (!icon->toolTip().isEmpty()) {
            tips << icon->toolTip();
            EXPECT_FALSE(icon->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
    }
    EXPECT_EQ(tips, QStringList({"Terre", "Tank"}));
}

TEST(HeroCard, AUnitWithoutLevelOrAwakeningReadsLevelOne) {
    // The record also lacks stats, element, role and camp: the level falls back to 1 and the power
    // to 0 instead of the card failing.
    std::unique_ptr<StylePanel> card(
        UIKit::hero_card(Record{{"id", "inconnu"}, {"name", "Anonyme"}, {"rarity", 3}}));
    EXPECT_EQ(card->findChild<TextLabel*>(QStringLiteral("level"))->text(), "Niv. 1");
    EXPECT_EQ(card->findChild<TextLabel*>(QStringLiteral("power"))->text(), "Puissance 0");
}

TEST(CardBox, FlatLookByRarityAndHighlight) {
    testing::BareRoot flat;  // no card frames
    for (bool highlight : {false, true}) {
        const auto* flat = dynamic_cast<const FlatBox*>(UIKit::card_box(5, highlight).get());
        ASSERT_NE(flat, nullptr);
        const QColor gold = UIKit::RARITY_COLORS.at(5);
        // The border has the rarity's colour in both cases, but at 35 % opacity unless the card is
        // highlighted.
        EXPECT_TRUE(same_color(flat->border_color, highlight ? gold : at_alpha(gold, 0.35)));
        EXPECT_TRUE(same_color(flat->fill, highlight ? UIKit::COL_PANEL_LIGHT : UIKit::COL_PANEL));
        EXPECT_EQ(flat->border, QMarginsF(3, 3, 3, 3));
        EXPECT_EQ(flat->corner_radius, 8);
        EXPECT_EQ(flat->content_margins, QMarginsF(10, 10, 10, 10));
        EXPECT_EQ(flat->shadow_offset, QPointF(0, 4));
        EXPECT_EQ(flat->shadow_size, 3);
    }
}

TEST(CardBox, FramedPieceClampedToTheRarities) {
    // Starts from the standard files, then replaces the description with one that knows only the
    // three card pieces.
    auto files = testing::standard_frame_files();
    std::string description = R"({)";
    for (int r : {3, 4, 5}) {
        const std::string piece = "card_" + std::to_string(r);
        // The comma goes before each entry but the first, r being 3 there, so the joined text
        // stays valid JSON.
        description +=
            (r > 3 ? "," : "") + std::string("\"") + piece +
            R"(": {"size": [100, 140], "slices": [20, 20, 20, 20], "inner": [12, 12, 12, 12]})";
        // The red part grows with the rarity, 120, 160 and 200, so the three pictures differ.
        files["assets/ui/frames/" + piece + ".png"] = testing::png_bytes(
            testing::banded_picture(100, 140, 20, QColor(40 * r, 90, 160), QColor(30, 25, 50)));
    }
    files["assets/ui/frames.json"] = description + "}";
    testing::ScopedPackagedOverride frames(files);
    // Rarities outside 3 to 5 take the nearest piece: 2 uses card_3 and 6 uses card_5.
    const struct {
        int rarity;
        const char* piece;
    } cases[] = {{2, "card_3"}, {3, "card_3"}, {4, "card_4"}, {5, "card_5"}, {6, "card_5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rarity);
        const auto* framed = dynamic_cast<const FrameBox*>(UIKit::card_box(c.rarity, false).get());
        ASSERT_NE(framed, nullptr);
        EXPECT_EQ(framed->piece, c.piece);
        // A card that is not highlighted is dimmed a little by its tint; the highlighted one below
        // has the identity tint and shows the picture as it is.
        EXPECT_TRUE(same_tint(framed->modulate, Tint{0.86, 0.86, 0.9, 1.0}));
        EXPECT_TRUE(same_color(framed->fill, UIKit::COL_PANEL));
        EXPECT_EQ(framed->nominal, 150);
    }
    const auto* lit = dynamic_cast<const FrameBox*>(UIKit::card_box(4, true, 118).get());
    ASSERT_NE(lit, nullptr);
    EXPECT_TRUE(lit->modulate.is_identity());
    EXPECT_TRUE(same_color(lit->fill, UIKit::COL_PANEL_LIGHT));
    EXPECT_EQ(lit->nominal, 118);
}

// The expression picture that the story player asks for used to lose against the hero's
// painted art: a face that exists now comes first.
TEST(IllustratedPortrait, AnExistingExpressionComesBeforeThePaintedArt) {
    // Pip speaks by its figure: no face of its own is painted.
    testing::ScopedPackagedOverride faces(
        {{"assets/visuals/portrait_pip_joie.png", testing::png_bytes(_face(Qt::green))}});
    // The override adds a face only, so the hero's painted portrait is still found and serves as
    // the reference for the fallback rows.
    const QImage painted = IllustratedArt::texture(QStringLiteral("portrait_pip"));
    ASSERT_FALSE(painted.isNull()) << "every packaged hero has a portrait";
    struct Case {
        const char* expression;
        bool face;  // the expression picture, else the painted art
    };
    // Only "joie" has a picture. A mood without one, an empty mood and one with a path in it must
    // each end at the painted art.
    for (const Case& c : {Case{"joie", true}, Case{"inquiet", false}, Case{"", false},
                          Case{"colere", false}, Case{"../joie", false}}) {
        SCOPED_TRACE(c.expression);
        std::unique_ptr<QWidget> w(
            UIKit::illustrated_portrait("pip", 160, QString::fromUtf8(c.expression)));
        auto* box = qobject_cast<PictureBox*>(w.get());
        ASSERT_NE(box, nullptr);
        // The height is 1.3 times the width asked for: 160 gives 208.
        EXPECT_EQ(box->minimumSize(), QSize(160, 208));
        if (c.face) {
            // The box keeps the picture at its source size of 40 by 52, although it asks for 160
            // by 208 on screen.
            EXPECT_EQ(box->picture().size(), QSize(40, 52));
            EXPECT_EQ(box->picture().pixel(5, 5), QColor(Qt::green).rgba());
        } else {
            EXPECT_EQ(box->picture().cacheKey(), painted.cacheKey());
        }
    }
    EXPECT_TRUE(UIKit::has_expression("pip", "joie"));
    EXPECT_FALSE(UIKit::has_expression("pip", "inquiet"));
    // An id with a path in it is refused, just as such an expression is.
    EXPECT_FALSE(UIKit::has_expression("Brann/..", "joie"));
}

TEST(IllustratedPortrait, WithoutArtAFigureOrAnEmptyOne) {
    testing::TempDir empty;
    // Declared after the directory, so it is destroyed first and the packaged root is given back
    // before the folder goes away.
    testing::ScopedPackagedRoot bare(empty.path());
    std::unique_ptr<QWidget> none(UIKit::illustrated_portrait("brann", 96));
    auto* sprite = qobject_cast<HeroSprite*>(none.get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->is_setup());
    EXPECT_EQ(sprite->minimumSize(), QSize(0, 0));
}

TEST(Portrait, FirstLetterWithoutASheetAndTheDiscLook) {
    testing::TempDir empty;
    testing::ScopedPackagedRoot bare(empty.path());
    // The letters test more than ASCII: "É" takes two bytes in UTF-8 and "𝔄" two UTF-16 units, so
    // taking one byte or one QChar would cut them. The sizes fit half the diameter with 30 as the
    // lowest: 64 gives 32, 100 gives 50, but 40 gives 30 and not 20.
    const struct {
        const char* name;
        int diameter;
        const char* letter;
        int size;
    } cases[] = {{"Brann", 64, "B", 32}, {"Élise", 40, "É", 30}, {"𝔄lpha", 100, "𝔄", 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> w(
            UIKit::portrait(QString::fromUtf8(c.name), "Feu", "Ombre", c.diameter));
        auto* disc = w->findChild<StylePanel*>(QStringLiteral("portrait_disc"));
        ASSERT_NE(disc, nullptr);
        EXPECT_EQ(disc->minimumSize(), QSize(c.diameter, c.diameter));
        const auto* look = dynamic_cast<const FlatBox*>(disc->style().get());
        ASSERT_NE(look, nullptr);
        // A radius of half the diameter turns the square box into a disc.
        EXPECT_EQ(look->corner_radius, c.diameter / 2);
        EXPECT_TRUE(same_color(look->fill, darkened(UIKit::ELEMENT_COLORS.at("Feu"), 0.62)));
        EXPECT_TRUE(same_color(look->border_color, UIKit::CAMP_COLORS.at("Ombre")));
        auto labels = w->findChildren<TextLabel*>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0]->text(), QString::fromUtf8(c.letter));
        EXPECT_EQ(labels[0]->font().pixelSize(), c.size);
    }
}

TEST(Portrait, AHeroWithAStripShowsItsFigure) {
    std::unique_ptr<QWidget> w(UIKit::portrait("Brann", "Terre", "", 64));
    auto* sprite = w->findChild<HeroSprite*>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->is_setup());
    // 60.8 is cut down to 60, not rounded up.
    EXPECT_EQ(sprite->minimumWidth(), 60);  // 64 × 0.95
    // The letter only stands in for a missing figure, so the two must not appear together.
    EXPECT_TRUE(w->findChildren<TextLabel*>().isEmpty());
}

TEST(CampTag, NameAllegianceAndColour) {
    std::unique_ptr<TextLabel> light(UIKit::camp_tag("Lumière", true));
    // The accented letter has to be raised as well, which a conversion of ASCII alone would leave
    // as it was.
    EXPECT_EQ(light->text(), QStringLiteral("LUMIÈRE · +8 %"));
    EXPECT_EQ(light->font().pixelSize(), 13);
    std::unique_ptr<TextLabel> none(UIKit::camp_tag("", false, 16));
    EXPECT_EQ(none->text(), "");
    std::unique_ptr<TextLabel> odd(UIKit::camp_tag("Chaos", false));
    // A camp the kit does not know gets the muted colour instead of failing the lookup.
    EXPECT_TRUE(same_color(odd->color(), UIKit::COL_MUTED));
}

TEST(RewardRow, ShowsTheTableKeysAbove0InOrder) {
    struct Case {
        const char* reward;
        const char* prefix;
        QStringList texts;
        QStringList tips;
    };
    // Amounts show only when they are numbers above 0: the 0, the -5 and the text "3" are dropped.
    // A key outside the table, such as event_points, is ignored, a fraction is cut so 2.7 reads 2,
    // and a reward that is a list gives an empty row. The order is the table's, so gems come first
    // although stones are written first.
    const Case cases[] = {
        {R"({"gems": 0, "gold": 50})", "", {"50"}, {"Or"}},
        {R"({"gold": 50})", "+", {"+50"}, {"Or"}},
        {R"({"event_points": 40})", "", {}, {}},
        {R"({"stones": 2, "gold": 1234567, "gems": 30, "tickets": "3", "shards": -5})",
         "",
         {"30", "1 234 567", "2"},
         {"Gemmes", "Or", "Pierres d'éveil"}},
        {R"({"potions": 2.7, "keys": 1})", "+", {"+2", "+1"}, {"Potions d'XP", "Clés de la Tour"}},
        {R"([1, 2])", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        std::unique_ptr<QWidget> row(
            UIKit::reward_row(parse_json(c.reward), 16, UIKit::COL_TEXT, c.prefix));
        EXPECT_TRUE(row->testAttribute(Qt::WA_TransparentForMouseEvents));
        auto* flow = qobject_cast<FlowLayout*>(row->layout());
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(flow->h_spacing(), 12);
        EXPECT_EQ(flow->v_spacing(), 4);
        QStringList tips;
        // Each amount is one item of the layout and carries its own tooltip, so the tips are read
        // from the items and not from the labels inside them.
        for (int i = 0; i < flow->count(); ++i) tips << flow->itemAt(i)->widget()->toolTip();
        EXPECT_EQ(_texts(row.get()), c.texts);
        EXPECT_EQ(tips, c.tips);
    }
}

TEST(Amount, AReadyTextShowsUnchangedAndAnUnknownKindNamesItself) {
    std::unique_ptr<QWidget> stones(
        UIKit::amount("pierres", UIKit::fmt(1200) + " / " + UIKit::fmt(40), 18));
    // A text is taken as it is, while the plain number 7 below is turned into text by amount
    // itself.
    EXPECT_EQ(_texts(stones.get()), QStringList{"1 200 / 40"});
    EXPECT_EQ(stones->toolTip(), "Pierres d'éveil");
    auto* icon = stones->findChild<PictureBox*>();
    ASSERT_NE(icon, nullptr);
    // The icon grows with the font: 18 × 1.6 is 28.8, cut down to 28.
    EXPECT_EQ(icon->minimumSize(), QSize(28, 28));  // 18 × 1.6
    std::unique_ptr<QWidget> odd(UIKit::amount("plumes", 7));
    EXPECT_EQ(odd->toolTip(), "plumes");
    EXPECT_EQ(_texts(odd.get()), QStringList{"7"});
}

TEST(ResourcePill, FramedWhenThePieceExistsElseTheBareRow) {
    // Held in an optional so that the bare root can be ended in the middle of the test. In-place
    // construction builds it there without a copy or a move.
    std::optional<testing::BareRoot> flat(std::in_place);  // no pill frame
    std::unique_ptr<QWidget> bare(UIKit::resource_pill("gemmes", 1234));
    EXPECT_EQ(qobject_cast<StylePanel*>(bare.get()), nullptr);
    EXPECT_EQ(_texts(bare.get()), QStringList{"1 234"});
    // Ends the bare root before the framed files are installed, so the second half does not run on
    // top of the first one's override.
    flat.reset();

    auto files = testing::standard_frame_files();
    files["assets/ui/frames.json"] =
        R"({"resource_pill": {"size": [120, 40], "slices": [20, 8, 20, 8], "inner": [8, 4, 8, 4], "mode": "row"}})";
    files["assets/ui/frames/resource_pill.png"] = testing::png_bytes(
        testing::banded_picture(120, 40, 8, QColor(90, 70, 40), QColor(20, 15, 30)));
    testing::ScopedPackagedOverride frames(files);
    std::unique_ptr<QWidget> pill(UIKit::resource_pill("gemmes", 1234, 20));
    auto* panel = qobject_cast<StylePanel*>(pill.get());
    ASSERT_NE(panel, nullptr);
    const auto* frame = dynamic_cast<const FrameBox*>(panel->style().get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->content_margins, QMarginsF(10, 3, 20, 3));
    EXPECT_DOUBLE_EQ(frame->nominal, 48);
    EXPECT_EQ(panel->toolTip(), "Gemmes");
    // An empty name matches any child. Looking at direct children only makes this the row inside
    // the panel and not something deeper.
    auto* row = panel->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(row, nullptr);
    // The pointer has to pass through the row to reach the panel, which holds the tooltip.
    EXPECT_TRUE(row->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(HeroCards, Screenshot) {
    QWidget window;
    theme_root(&window);
    auto* column = new QVBoxLayout(&window);
    auto* cards = new QHBoxLayout;
    int awakening = 0;
    for (const char* id : {"brann", "pip", "elwin", "ilo", "aurelion", "nyx", "garrok"}) {
        // The seven heroes take awakenings 0 to 6, and the remainder spreads the rarities as 3, 4,
        // 5, 3, 4, 5, 3, so one picture covers each seal and each frame.
        Record unit = _unit(awakening, awakening % 3 + 3);
        unit["id"] = id;
        // The name is the id with its first letter raised, so "brann" becomes "Brann".
        unit["name"] = QString::fromUtf8(id)
                           .replace(0, 1, QString::fromUtf8(id).left(1).toUpper())
                           .toStdString();
        unit["allegiance"] = awakening % 2 == 0;
        // Only the last card, with awakening 6, is highlighted, so both looks stand side by side.
        cards->addWidget(UIKit::hero_card(unit, 150, awakening == 6));
        ++awakening;
    }
    column->addLayout(cards);
    auto* discs = new QHBoxLayout;
    discs->addWidget(UIKit::portrait("Brann", "Terre", "Lumière", 64));
    discs->addWidget(UIKit::portrait("Inconnue", "Feu", "Ombre", 64));
    discs->addWidget(UIKit::camp_tag("Lumière", true, 16));
    discs->addWidget(UIKit::camp_tag("Ombre", false, 16));
    discs->addWidget(UIKit::resource_pill("gemmes", 1234));
    discs->addWidget(UIKit::amount("pierres", QStringLiteral("12 / 40")));
    column->addLayout(discs);
    column->addWidget(UIKit::reward_row(
        Record{{"gems", 120}, {"gold", 15000}, {"potions", 3}, {"shards", 40}, {"keys", 2}}, 16,
        UIKit::COL_GOOD, "+"));
    column->addStretch(1);
    window.resize(1200, 460);
    window.show();
    // Gives the window its show and layout events, so that the picture is taken of a finished
    // layout.
    QCoreApplication::processEvents();
    ASSERT_TRUE(testing::save_screenshot(window, "hero_cards"));
}

}  // namespace
}  // namespace ardanel
