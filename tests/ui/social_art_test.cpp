// The social pages' pictures: stage art ids, the avatar stage, the match header and the podium.
#include "ui/social_art.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/text_label.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "ui/avatar_sprite.h"
#include "ui/guild_emblem.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

// Gathers the text of the labels at any depth below the widget. The tests look for a text in the
// list and don't rely on its order.
QStringList _texts(QWidget* w) {
    QStringList out;
    for (auto* l : w->findChildren<TextLabel*>()) out << l->text();
    return out;
}

// Only the exact name "Ombre" selects a shadow picture; an empty or unknown camp gets the light
// one. The raid hall keeps a single id whatever the camp.
TEST(SocialArtStage, ArtIdFollowsTheCamp) {
    struct Case {
        const char* kind;
        const char* camp;
        const char* id;
    };
    for (const Case& c : std::vector<Case>{{"profile", "Ombre", "profile_shadow"},
                                           {"profile", "Lumière", "profile_light"},
                                           {"profile", "", "profile_light"},
                                           {"dressing", "Ombre", "dressing_shadow"},
                                           {"dressing", "Autre", "dressing_light"},
                                           {"raid_hall", "Ombre", "raid_hall"},
                                           {"raid_hall", "Lumière", "raid_hall"}})
        EXPECT_EQ(SocialArt::stage_art(QString::fromUtf8(c.kind), QString::fromUtf8(c.camp)),
                  QString::fromUtf8(c.id))
            << c.kind << " " << c.camp;
}

TEST(SocialArtStage, PictureCoversTheStageUnderTheFigure) {
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    // An empty avatar record is enough to get a figure. Adding the stage to the layout gives it to
    // the window, which deletes it.
    SocialStage* stage = SocialArt::avatar_stage(Record::object(), QStringLiteral("Ombre"),
                                                 QStringLiteral("profile"));
    lay->addWidget(stage);
    window.resize(400, 300);
    window.show();
    // The layout sizes the stage once the window is shown and its events have run. Before that the
    // geometry checks would read default sizes.
    QCoreApplication::processEvents();
    EXPECT_EQ(stage->minimumHeight(), 260);
    // Child widgets stack in the order of this list, so being first places the picture beneath the
    // figure.
    auto* picture = qobject_cast<PictureBox*>(stage->children().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->cover());
    EXPECT_EQ(picture->geometry(), stage->rect());
    auto* figure = stage->findChild<AvatarSprite*>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->size(), QSize(192, 192));
    // Only the horizontal centre is checked, so the figure is free to stand lower or higher on the
    // stage.
    EXPECT_EQ(figure->geometry().center().x(), stage->rect().center().x());
    // Mouse events pass through to whatever lies behind the stage.
    EXPECT_TRUE(stage->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(SocialArtDuel, ScoresWithAnEnDash) {
    // The widget comes back without a parent, so the pointer has to delete it, along with its
    // children.
    std::unique_ptr<QWidget> duel(
        SocialArt::duel(QStringLiteral("ARD"), QStringLiteral("LUNE"), 3, 12));
    const QStringList texts = _texts(duel.get());
    EXPECT_TRUE(texts.contains(QStringLiteral("3  –  12")));
    EXPECT_TRUE(texts.contains(QStringLiteral("FACE À FACE")));
    EXPECT_TRUE(texts.contains(QStringLiteral("[ARD]")));
    EXPECT_TRUE(texts.contains(QStringLiteral("[LUNE]")));
    const auto crests = duel->findChildren<GuildCrest*>();
    // Stops the test here on a wrong count, since the lines below index the list.
    ASSERT_EQ(crests.size(), 2);
    EXPECT_EQ(crests[0]->size(), QSize(92, 92));
    // duel() is given tags and no emblems, so the crest has to derive its picture from the tag
    // alone.
    EXPECT_EQ(crests[0]->emblem(), GuildEmblem::default_for(QStringLiteral("ARD")));
}

// Rows already in ranking order: power 9000, 8000, 7000 and stages 30, 29, 28 for the first three.
// None has an avatar, which the podium test relies on.
Record _players(int n) {
    Record out = Record::array();
    for (int i = 0; i < n; ++i)
        out.push_back(Record{{"username", "Joueur" + std::to_string(i + 1)},
                             {"power", 9000 - 1000 * i},
                             {"stages_cleared", 30 - i}});
    return out;
}

// The place panels in their left-to-right order.
std::vector<QString> _columns(QWidget* podium) {
    std::vector<QString> out;
    auto* row = podium->layout();
    // Spacers and nested layouts have no widget and are skipped, leaving just the panels' object
    // names.
    for (int i = 0; i < row->count(); ++i)
        if (QWidget* w = row->itemAt(i)->widget()) out.push_back(w->objectName());
    return out;
}

TEST(SocialArtPodium, PlacesSecondFirstThird) {
    using V = std::vector<QString>;
    // Second place stands left of the first and third to its right. With fewer entries the missing
    // places leave no panel, and entries past the third are ignored.
    struct Case {
        int entries;
        V columns;
    };
    for (const Case& c :
         std::vector<Case>{{0, {}},
                           {1, {"podium_place_1"}},
                           {2, {"podium_place_2", "podium_place_1"}},
                           {3, {"podium_place_2", "podium_place_1", "podium_place_3"}},
                           {5, {"podium_place_2", "podium_place_1", "podium_place_3"}}}) {
        std::unique_ptr<QWidget> podium(
            SocialArt::podium(_players(c.entries), QStringLiteral("power")));
        EXPECT_EQ(_columns(podium.get()), c.columns) << c.entries;
    }
    // Ranked by "progress", the places show stages cleared instead of power, hence "30 étapes" for
    // the first player.
    std::unique_ptr<QWidget> podium(SocialArt::podium(_players(3), QStringLiteral("progress")));
    // The first place starts highest: 0 units against 26 and 40.
    for (const auto& [name, space] : std::vector<std::pair<QString, int>>{
             {"podium_place_1", 0}, {"podium_place_2", 26}, {"podium_place_3", 40}}) {
        auto* place = podium->findChild<QWidget*>(name);
        ASSERT_NE(place, nullptr);
        QLayoutItem* first = place->layout()->itemAt(0);
        // The -1 stands for a missing spacer, so first place must have one too, with a height of
        // 0. The taller spacers push the other panels down.
        EXPECT_EQ(first->spacerItem() ? first->sizeHint().height() : -1, space)
            << name.toStdString();
    }
    const QStringList texts = _texts(podium.get());
    EXPECT_TRUE(texts.contains(QStringLiteral("30 étapes")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1er")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2e")));
    EXPECT_TRUE(texts.contains(QStringLiteral("3e")));
    // A player without avatar stands in the default look, at pixel scale 3.
    const auto figures = podium->findChildren<AvatarSprite*>();
    ASSERT_EQ(figures.size(), 3);
    // The avatar is filled in even though the player rows carry none.
    EXPECT_EQ(figures[0]->side(), 96);
    EXPECT_FALSE(figures[0]->avatar.empty());
}

TEST(SocialArtPodium, GuildsShowCrestsAndPoints) {
    QWidget window;
    theme_root(&window);
    auto* lay = new QVBoxLayout(&window);
    // Deliberately uneven rows: one without an emblem, one with an emblem that is just "x", and a
    // plain string where an object is expected. The podium has to be built from them all the same.
    const Record guilds = Record::array(
        {Record{{"tag", "ARD"}, {"name", "Les Ardents"}, {"gvg_points", 420}, {"gvg_wins", 5}},
         Record{{"tag", "LUNE"}, {"name", "Lune d'argent"}, {"gvg_points", 300}, {"emblem", "x"}},
         Record("pas une ligne")});
    QWidget* podium = SocialArt::podium(guilds, QStringLiteral("guilds"));
    lay->addWidget(podium);
    lay->addWidget(SocialArt::podium(_players(3), QStringLiteral("power")));
    window.resize(720, 760);
    window.show();
    QCoreApplication::processEvents();
    const QStringList texts = _texts(podium);
    EXPECT_TRUE(texts.contains(QStringLiteral("420 pts")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Lune d'argent")));
    // The row that isn't an object still takes third place with a crest of its own.
    EXPECT_EQ(podium->findChildren<GuildCrest*>().size(), 3);
    EXPECT_EQ(podium->findChildren<GuildCrest*>()[0]->size(), QSize(70, 70));
    EXPECT_EQ(SocialArt::rank_text(1), "1er");
    // The short ending belongs to the number 1 itself, not to any number ending in 1.
    EXPECT_EQ(SocialArt::rank_text(11), "11e");
    testing::save_screenshot(window, "podiums");
}

}  // namespace
}  // namespace ardanel
