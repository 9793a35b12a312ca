// The camp choice page in both modes over an offline player, driven through its buttons.
#include "ui/camp_screen.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "engine/text_label.h"
#include "figure_fixture.h"
#include "state/player_data_fixture.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "ui/ardanel_bg.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

// Both names serve as the lookup keys of the page's buttons, hero lines and emblems, and as the
// value carried by camp_chosen, so they must keep the accented spelling of the hero catalogue.
const QString LIGHT = QStringLiteral("Lumière");
const QString SHADOW = QStringLiteral("Ombre");

// Each test builds its own fixture, sets the player's fields, then calls open(), which reads them.
// The session is declared before the window, so it is destroyed after it and the page never
// outlives the player it refers to. The window owns the page as its parent, which is why the raw
// pointer is not deleted here.
struct CampFixture {
    testing::PlayerSession session;
    QWidget window;
    CampScreen* screen = nullptr;

    // The map replaces packaged files by path for the life of the session; the default empty map
    // leaves the real catalogue in place.
    explicit CampFixture(std::map<std::string, std::string> files = {})
        : session(false, std::move(files)) {
        theme_root(&window);
        window.resize(1280, 900);
        screen = new CampScreen(*session.player, &window);
        window.show();
    }
    PlayerData& player() { return *session.player; }
    // Pending layout and paint events run first, so the picture shows the state the test has just
    // set.
    void screenshot(const std::string& name) {
        QCoreApplication::processEvents();
        testing::save_screenshot(window, name);
    }
};

TEST(CampScreen, FirstChoiceBothCampsOpenNoWayOut) {
    CampFixture f;
    // An empty camp stands for a player who has not chosen yet.
    f.player().camp.clear();
    EXPECT_FALSE(f.screen->isVisible());
    f.screen->open(false);
    EXPECT_TRUE(f.screen->isVisible());
    EXPECT_EQ(f.screen->title()->text(), "Choisis ton camp");
    EXPECT_EQ(f.screen->camp_button(LIGHT)->text(), QStringLiteral("Rejoindre la Lumière"));
    EXPECT_EQ(f.screen->camp_button(SHADOW)->text(), QStringLiteral("Rejoindre l'Ombre"));
    EXPECT_TRUE(f.screen->camp_button(LIGHT)->isEnabled());
    EXPECT_TRUE(f.screen->camp_button(SHADOW)->isEnabled());
    // Visibility is asked relative to the page, so the answer depends on the button's own hidden
    // state and not on whether the window is on screen.
    EXPECT_FALSE(f.screen->cancel_button()->isVisibleTo(f.screen));
    EXPECT_EQ(f.screen->footer()->text(),
              QStringLiteral("Les héros de ton camp gagnent +8 % de PV et d'attaque. Tu pourras "
                             "changer de camp une fois gratuitement, puis pour 500 gemmes."));
    // The spy must be connected before the click, since it records only what is emitted
    // afterwards.
    QSignalSpy chosen(f.screen, &CampScreen::camp_chosen);
    QTest::mouseClick(f.screen->camp_button(SHADOW), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    // The first index picks the emission, the second its argument.
    EXPECT_EQ(chosen[0][0].toString(), SHADOW);
    EXPECT_TRUE(f.screen->isVisible()) << "the main screen applies the choice";
    f.screenshot("camp_first_choice");
}

// The footer depends on the number of past changes first and on the gems second: with 0 changes
// the 300 gems are not mentioned, while with 1 change the 1234 gems appear, grouped as 1 234.
TEST(CampScreen, ChangeModeFooterByCostAndTheCurrentCampDisabled) {
    struct Case {
        const char* name;
        int64_t changes;
        int64_t gems;
        const char* footer;
    };
    const Case cases[] = {
        {"first change", 0, 300,
         "Changer de camp est gratuit cette fois-ci. Les fois suivantes, cela coûtera 500 "
         "gemmes."},
        {"later change", 1, 1234, "Changer de camp coûte 500 gemmes (tu en as 1 234)."},
        {"later, short of gems", 2, 120, "Changer de camp coûte 500 gemmes (tu en as 120)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each case keeps one case's texts and button states from carrying over
        // into the next.
        CampFixture f;
        f.player().camp = "Lumière";
        f.player().camp_changes = c.changes;
        f.player().gems = c.gems;
        f.screen->open(true);
        EXPECT_EQ(f.screen->title()->text(), "Changer de camp");
        EXPECT_EQ(f.screen->footer()->text(), QString::fromUtf8(c.footer));
        EXPECT_EQ(f.screen->camp_button(LIGHT)->text(), "Ton camp actuel");
        EXPECT_FALSE(f.screen->camp_button(LIGHT)->isEnabled());
        EXPECT_EQ(f.screen->camp_button(SHADOW)->text(), QStringLiteral("Passer à l'Ombre"));
        // Enabled even short of gems: set_camp refuses and says why.
        EXPECT_TRUE(f.screen->camp_button(SHADOW)->isEnabled());
        EXPECT_TRUE(f.screen->cancel_button()->isVisibleTo(f.screen));
        // Only the case with one past change takes the picture, so the three cases do not write
        // over the same file.
        if (c.changes == 1) f.screenshot("camp_change");
        QTest::mouseClick(f.screen->cancel_button(), Qt::LeftButton);
        EXPECT_FALSE(f.screen->isVisible());
    }
    // The mirror case, with Ombre as the current camp, shows that the disabled button follows the
    // player's camp and is not tied to one side.
    CampFixture f;
    f.player().camp = "Ombre";
    f.screen->open(true);
    EXPECT_EQ(f.screen->camp_button(LIGHT)->text(), QStringLiteral("Passer à la Lumière"));
    EXPECT_EQ(f.screen->camp_button(SHADOW)->text(), "Ton camp actuel");
    // Back to the first choice: the texts follow the mode.
    f.player().camp.clear();
    // The same page is opened again in the other mode, so whatever the change mode disabled,
    // renamed or showed has to be undone by open().
    f.screen->open(false);
    EXPECT_EQ(f.screen->camp_button(SHADOW)->text(), QStringLiteral("Rejoindre l'Ombre"));
    EXPECT_TRUE(f.screen->camp_button(SHADOW)->isEnabled());
    EXPECT_FALSE(f.screen->cancel_button()->isVisibleTo(f.screen));
}

// The page is never opened here: the hero lines are already filled once it is constructed.
TEST(CampScreen, HeroLinesByCampAndRarityInCatalogueOrder) {
    CampFixture f;
    EXPECT_EQ(f.screen->heroes_line(LIGHT, 5)->text(),
              QStringLiteral("★5  Aurelion, Valkor, Sylène"));
    EXPECT_EQ(f.screen->heroes_line(SHADOW, 5)->text(), QStringLiteral("★5  Nyx, Vesper"));
    // Only the first three names are compared, so heroes placed later in the catalogue can be
    // added without breaking the test.
    EXPECT_TRUE(f.screen->heroes_line(SHADOW, 4)->text().startsWith(
        QStringLiteral("★4  Garrok, Kaël, Rhoran")));
}

// The small catalogue has no five-star hero at all and one four-star hero, Kael of Ombre. The
// three-star heroes must appear on neither line.
TEST(CampScreen, ACatalogueWithoutFourStarHeroesOfACampLeavesTheStarAlone) {
    const std::string heroes = R"({"heroes": [
        {"id": "brann", "name": "Brann", "role": "Tank", "element": "Terre", "rarity": 3, "camp": "Lumière"},
        {"id": "pip", "name": "Pip", "role": "Soutien", "element": "Vent", "rarity": 3, "camp": "Lumière"},
        {"id": "elwin", "name": "Elwin", "role": "Attaquant", "element": "Feu", "rarity": 3, "camp": "Ombre"},
        {"id": "ilo", "name": "Ilo", "role": "Contrôle", "element": "Eau", "rarity": 3, "camp": "Ombre"},
        {"id": "kael", "name": "Kael", "role": "Attaquant", "element": "Ombre", "rarity": 4, "camp": "Ombre"}
    ]})";
    CampFixture f({{"data/heroes.json", heroes}});
    // The star and its two spaces remain when no name follows, so the label is never blank.
    EXPECT_EQ(f.screen->heroes_line(LIGHT, 4)->text(), QStringLiteral("★4  "));
    EXPECT_EQ(f.screen->heroes_line(LIGHT, 5)->text(), QStringLiteral("★5  "));
    EXPECT_EQ(f.screen->heroes_line(SHADOW, 4)->text(), QStringLiteral("★4  Kael"));
}

TEST(CampScreen, TheEmblemsMoveEvenWithMotionOff) {
    // The manual clock is installed before the page is built, so time moves only through advance()
    // and the expected clock values are exact.
    testing::ScopedManualClock manual;
    testing::ScopedMotion still(false);
    CampFixture f;
    f.screen->open(false);
    CampScreen::Emblem* sun = f.screen->emblem(LIGHT);
    CampScreen::Emblem* moon = f.screen->emblem(SHADOW);
    ASSERT_TRUE(sun && moon);
    EXPECT_EQ(sun->height(), 150);
    QCoreApplication::processEvents();
    // Grabbed after the pending events and before the clock moves, this picture is the reference
    // that one second of animation must differ from.
    const QImage before = sun->grab().toImage();
    FrameClock::instance().advance(1.0);
    EXPECT_NEAR(sun->clock(), 1.0, 1e-9);
    EXPECT_NEAR(moon->clock(), 1.0, 1e-9);
    EXPECT_NE(sun->grab().toImage(), before);
    // The backdrop behind them stands still.
    EXPECT_EQ(f.screen->backdrop()->clock(), 0.0);
}

// Child widgets are stacked in the order of the children list, so the first child lies beneath all
// the others.
TEST(CampScreen, TheBackdropIsTheRearmostLayerAndThePageTakesEveryPress) {
    CampFixture f;
    f.screen->open(false);
    // value(0) gives null for an empty list, so a page without children fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(f.screen->children().value(0), f.screen->backdrop());
    EXPECT_EQ(f.screen->backdrop()->size(), f.screen->size());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A new mouse event starts out accepted. Clearing the flag first means that it can be set at
    // the end only because the page took the press rather than letting it pass to its parent.
    press.ignore();
    QCoreApplication::sendEvent(f.screen, &press);
    EXPECT_TRUE(press.isAccepted());
}

TEST(CampScreen, TheMoonsCutIsThePanelColour) {
    CampFixture f;
    CampScreen::Emblem* moon = f.screen->emblem(SHADOW);
    // A translucent colour would let what lies under the cut show through, so it has to be fully
    // opaque as well as the right shade.
    EXPECT_EQ(moon->bg.alphaF(), 1.0);
    EXPECT_TRUE(same_color(moon->bg, darkened(UIKit::CAMP_COLORS.at(SHADOW), 0.88)));
}

}  // namespace
}  // namespace ardanel
