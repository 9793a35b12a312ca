// The summoning screen: its pure texts (pity panel, prices, tags), and the screen driven like a
// player through its real buttons, offline.
#include "screens/gacha_screen.h"

#include <gtest/gtest.h>

#include "engine/text_label.h"
#include "rules/gacha_config.h"
#include "rules/gacha_system.h"
#include "ui/button.h"
#include "ui/main_screen.h"
#include "ui/shell_fixture.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::ShellFixture;

// ---- Pure texts -----------------------------------------------------------------------------

struct PityRow {
    int pity;
    const char* hint;
};

TEST(GachaTexts, FeaturedPityHintFollowsTheSoftPity) {
    ShellFixture f;
    const PityRow rows[] = {
        {0, "Chance au prochain tirage : 1 % · soft pity dès le 50e"},
        {48, "Chance au prochain tirage : 1 % · soft pity dès le 50e"},
        {49, "Soft pity actif : 9 % de chance au prochain tirage"},
        {55, "Soft pity actif : 57 % de chance au prochain tirage"},
        {60, "Soft pity actif : 97 % de chance au prochain tirage"},
        {61, "Soft pity actif : 100 % de chance au prochain tirage"},
        {69, "Soft pity actif : 100 % de chance au prochain tirage"},
    };
    for (const PityRow& row : rows) {
        Record d = Record::object();
        d["pity_5"] = row.pity;
        f.player().gacha->from_dict(d);
        const PityTexts t = pity_texts(*f.player().gacha, QStringLiteral("featured"));
        EXPECT_EQ(t.hint, QString::fromUtf8(row.hint)) << row.pity;
        EXPECT_EQ(t.line, QStringLiteral("Tirages depuis le dernier ★5 : %1 / 70").arg(row.pity));
        EXPECT_EQ(t.guarantee, QStringLiteral("Prochain ★5 : 50/50"));
        EXPECT_FALSE(t.guarantee_accent);
    }
    Record d = Record::object();
    d["guaranteed_featured"] = true;
    f.player().gacha->from_dict(d);
    const PityTexts g = pity_texts(*f.player().gacha, QStringLiteral("voile"));
    EXPECT_EQ(g.guarantee, QStringLiteral("Prochain ★5 : vedette garantie"));
    EXPECT_TRUE(g.guarantee_accent);
}

TEST(GachaTexts, BeginnerPityCountsItsOwnPulls) {
    ShellFixture f;
    PityTexts t = pity_texts(*f.player().gacha, QStringLiteral("beginner"));
    EXPECT_EQ(t.line, QStringLiteral("Tirages débutant : 0 / 20"));
    EXPECT_EQ(t.guarantee, QStringLiteral("★5 garanti dans 20 tirages au plus tard"));
    EXPECT_EQ(t.maximum, 20);
    Record d = Record::object();
    d["beginner_pulls"] = 10;
    d["beginner_got_5"] = true;
    f.player().gacha->from_dict(d);
    t = pity_texts(*f.player().gacha, QStringLiteral("beginner"));
    EXPECT_EQ(t.line, QStringLiteral("Tirages débutant : 10 / 20"));
    EXPECT_EQ(t.guarantee, QStringLiteral("★5 obtenu sur cette bannière !"));
    EXPECT_TRUE(t.guarantee_accent);
}

TEST(GachaTexts, PriceIsTicketsWhenEnoughAreHeld) {
    EXPECT_EQ(cost_text(1, 9, 160), QStringLiteral("Tirer x1\n1 ticket"));
    EXPECT_EQ(cost_text(10, 9, 1600), QStringLiteral("Tirer x10\n1 600 gemmes"));
    EXPECT_EQ(cost_text(10, 10, 1280), QStringLiteral("Tirer x10\n10 tickets"));
    EXPECT_EQ(cost_text(10, 0, 1280), QStringLiteral("Tirer x10\n1 280 gemmes"));
}

TEST(GachaTexts, RarityAndTagsOfOddResults) {
    struct Row {
        const char* json;
        int rarity;
        const char* tag;
    };
    const Row rows[] = {
        {R"({"id":"a","rarity":5,"new":true,"lost_5050":true})", 5, "NOUVEAU\n50/50 perdu"},
        {R"({"id":"a","rarity":3,"shards":1})", 3, "+1 éclat"},
        {R"({"id":"a","rarity":5,"shards":25})", 5, "+25 éclats"},
        {R"({"id":"a","rarity":4,"dupe":2})", 4, "Doublon ×2"},
        {R"({"id":"a","rarity":9,"dupe":[1]})", 5, ""},
        {R"({"id":"a","rarity":"5","pity":"x"})", 3, ""},
        {R"({"rarity":1})", 3, ""},
        {R"("text")", 3, ""},
    };
    for (const Row& row : rows) {
        const Record r = parse_json(row.json);
        const Record& rarity = r.is_object() ? get_value(r, "rarity") : r;
        EXPECT_EQ(shown_rarity(rarity), row.rarity) << row.json;
        EXPECT_EQ(result_tag(r), QString::fromUtf8(row.tag)) << row.json;
    }
}

// ---- The screen, driven ---------------------------------------------------------------------

struct GachaFixture : ShellFixture {
    GachaScreen* gacha = nullptr;
    void open(int width = 1280, int height = 720) {
        install_gacha_screen();
        player().camp = "Ombre";
        UIKit::set_camp(QStringLiteral("Ombre"));
        player().story_seen = Record::array({"bienvenue"});
        for (const ScreenEntry& e : MainScreen::SCREENS) {
            player().story_seen.push_back(std::string("tuto_") + e.key);
        }
        MainScreen* m = start(width, height);
        m->show_screen(QStringLiteral("gacha"));
        frames(2);
        gacha = qobject_cast<GachaScreen*>(screen()->screen(QStringLiteral("gacha")));
        ASSERT_NE(gacha, nullptr);
    }
    Button* button(const char* name) { return find<Button>(gacha, QString::fromUtf8(name)); }
    // Gives the gems, then presses the multi pull.
    void beginner_pull(qint64 gems) {
        player().gems = gems;
        Q_EMIT player().changed();
        click(button("pull_10"));
        frames(5);
    }
    QString text(const char* name) {
        auto* l = find<TextLabel>(gacha, QString::fromUtf8(name));
        return l ? l->text() : QString();
    }
};

TEST(GachaScreenDriven, FreshPlayerOpensOnTheBeginnerBanner) {
    GachaFixture f;
    f.open();
    EXPECT_EQ(f.gacha->banner(), "beginner");
    EXPECT_EQ(f.button("tab_beginner")->text(), QStringLiteral("Débutant (0/20)"));
    EXPECT_FALSE(f.button("pull_1")->isVisible());
    EXPECT_EQ(f.button("pull_10")->text(), QStringLiteral("Tirer x10\n1 280 gemmes"));
    EXPECT_FALSE(f.button("pull_10")->isEnabled());
    EXPECT_EQ(f.text("pity_line"), QStringLiteral("Tirages débutant : 0 / 20"));
    EXPECT_TRUE(f.find<QWidget>(f.gacha, QStringLiteral("preview"))->isVisible());
    f.screenshot("gacha_beginner_1280x720");
}

TEST(GachaScreenDriven, FeaturedPricesAndEnabling) {
    GachaFixture f;
    f.open();
    f.player().tickets = 9;
    f.player().gems = 2000;
    Q_EMIT f.player().changed();
    f.click(f.button("tab_featured"));
    EXPECT_EQ(f.gacha->banner(), "featured");
    EXPECT_EQ(f.button("pull_1")->text(), QStringLiteral("Tirer x1\n1 ticket"));
    EXPECT_EQ(f.button("pull_10")->text(), QStringLiteral("Tirer x10\n1 600 gemmes"));
    EXPECT_TRUE(f.button("pull_1")->isEnabled());
    EXPECT_TRUE(f.button("pull_10")->isEnabled());
    f.screenshot("gacha_featured_1280x720");
    f.player().gems = 1500;
    Q_EMIT f.player().changed();
    EXPECT_TRUE(f.button("pull_1")->isEnabled());
    EXPECT_FALSE(f.button("pull_10")->isEnabled());
}

TEST(GachaScreenDriven, TwoBeginnerPullsThenTheTabIsGone) {
    GachaFixture f;
    f.open();
    f.player().gems = 3000;
    Q_EMIT f.player().changed();
    ASSERT_TRUE(f.button("pull_10")->isEnabled());
    f.click(f.button("pull_10"));
    f.frames(5);
    EXPECT_EQ(f.gacha->card_count(), 10);
    EXPECT_EQ(f.gacha->banner(), "beginner");
    EXPECT_FALSE(f.find<QWidget>(f.gacha, QStringLiteral("preview"))->isVisible());
    EXPECT_EQ(f.button("tab_beginner")->text(), QStringLiteral("Débutant (10/20)"));
    f.screenshot("gacha_ten_cards_1280x720");
    f.click(f.button("pull_10"));
    f.frames(5);
    EXPECT_EQ(f.gacha->card_count(), 10);
    EXPECT_EQ(f.gacha->banner(), "featured");
    EXPECT_FALSE(f.button("tab_beginner")->isVisible());
    EXPECT_EQ(f.player().gems, 3000 - 2 * 1280);
}

TEST(GachaScreenDriven, ResetTakesTwoPresses) {
    GachaFixture f;
    f.open();
    f.beginner_pull(3000);
    ASSERT_EQ(f.gacha->card_count(), 10);
    Button* reset = f.button("test_reset");
    f.click(reset);
    EXPECT_EQ(reset->text(), QString::fromUtf8(GachaScreen::RESET_CONFIRM));
    EXPECT_EQ(f.gacha->card_count(), 10);
    EXPECT_EQ(f.player().gacha->beginner_pulls(), 10);
    // Any other press cancels.
    f.click(f.button("tab_beginner"));
    EXPECT_EQ(reset->text(), QStringLiteral("Réinitialiser"));
    f.click(reset);
    f.click(reset);
    f.frames(5);
    EXPECT_EQ(f.gacha->card_count(), 0);
    EXPECT_EQ(f.player().gacha->beginner_pulls(), 0);
    EXPECT_TRUE(f.find<QWidget>(f.gacha, QStringLiteral("preview"))->isVisible());
    EXPECT_EQ(f.gacha->banner(), "beginner");
}

TEST(GachaScreenDriven, OverlaysOpenAndCloseByTheirButton) {
    GachaFixture f;
    f.open();
    f.beginner_pull(3000);
    f.click(f.button("overlay_Historique"));
    EXPECT_TRUE(f.gacha->overlay()->isVisible());
    EXPECT_EQ(f.gacha->overlay_title(), QStringLiteral("Historique (10 derniers)"));
    EXPECT_TRUE(f.gacha->overlay_text().contains(QStringLiteral("débutant")));
    f.screenshot("gacha_overlay_history_1280x720");
    // A press on the veil does nothing.
    QTest::mouseClick(f.gacha->overlay(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f.gacha->overlay()->isVisible());
    f.click(f.gacha->overlay()->findChild<Button*>(QStringLiteral("close")));
    EXPECT_FALSE(f.gacha->overlay()->isVisible());
    f.click(f.button("overlay_Taux"));
    EXPECT_EQ(f.gacha->overlay_title(), QStringLiteral("Taux d'obtention"));
    f.screenshot("gacha_overlay_rates_1280x720");
    f.click(f.button("overlay_Collection"));
    EXPECT_TRUE(f.gacha->overlay_title().startsWith(QStringLiteral("Collection (")));
    f.screenshot("gacha_overlay_collection_1280x720");
}

TEST(GachaScreenDriven, PortraitLayout) {
    GachaFixture f;
    f.open(720, 1280);
    f.beginner_pull(3000);
    f.screenshot("gacha_ten_cards_720x1280");
    EXPECT_EQ(f.gacha->card_count(), 10);
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

TEST(GachaOverlayTexts, HistoryLinesAndLimits) {
    const Record banners = parse_json(
        R"({"featured":{"name":"Aube <b>","featured_id":"x"},"voile":{"name":"Voile"}})");
    const Record heroes = parse_json(R"({"h5":{"name":"Lia"},"h3":{"name":"Bo"}})");
    std::vector<Record> history = {
        parse_json(R"({"pull":12,"id":"h5","rarity":5,"pity":12,"lost_5050":true,"banner":"beginner"})"),
        parse_json(R"({"pull":11,"id":"h3","rarity":3,"banner":"voile"})"),
        parse_json(R"({"pull":10,"id":"[x]<i>","rarity":"4"})"),
    };
    QString title;
    const QString text = history_text(history, banners, heroes, &title);
    EXPECT_EQ(title, QStringLiteral("Historique (3 derniers)"));
    EXPECT_TRUE(text.contains(QStringLiteral("Lia</b>  (au 12e tirage, 50/50 perdu)")));
    EXPECT_TRUE(text.contains(UIKit::COL_GOOD.name() + QStringLiteral("\">débutant")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bo · Voile")));
    // An unknown id is shown as plain text, with the "featured" banner's name escaped.
    EXPECT_TRUE(text.contains(QStringLiteral("[x]&lt;i&gt; · Aube &lt;b&gt;")));
    EXPECT_FALSE(text.contains(QStringLiteral("<i>")));

    std::vector<Record> long_history(250, parse_json(R"({"pull":1,"id":"h3","rarity":3})"));
    history_text(long_history, banners, heroes, &title);
    EXPECT_EQ(title, QStringLiteral("Historique (200 derniers)"));
    EXPECT_EQ(history_text({}, banners, heroes, &title),
              QStringLiteral("Aucun tirage pour l'instant."));
    EXPECT_EQ(title, QStringLiteral("Historique"));
}

TEST(GachaOverlayTexts, CollectionCountsCatalogueHeroes) {
    const Record heroes = parse_json(
        R"([{"id":"a","name":"A","rarity":5,"element":"Feu","role":"Mage"},
            {"id":"b","name":"B","rarity":3,"element":"Eau","role":"Tank"},
            {"id":"c","name":"C","rarity":4}])");
    const std::map<std::string, int> owned = {{"a", 2}, {"b", 0}};
    QString title;
    const QString text = collection_text(
        heroes,
        [&](const std::string& id) {
            const auto it = owned.find(id);
            return it == owned.end() ? -1 : it->second;
        },
        &title);
    EXPECT_EQ(title, QStringLiteral("Collection (2 / 3)"));
    EXPECT_TRUE(text.contains(QStringLiteral("A · Feu · Mage · E2")));
    EXPECT_TRUE(text.contains(QStringLiteral("B · Eau · Tank<br>")));
    EXPECT_TRUE(text.contains(QStringLiteral("C · non obtenu")));
    EXPECT_LT(text.indexOf(QStringLiteral("A ·")), text.indexOf(QStringLiteral("C ·")));
    EXPECT_LT(text.indexOf(QStringLiteral("C ·")), text.indexOf(QStringLiteral("B ·")));
}

TEST(GachaOverlayTexts, RatesNameTheFeaturedHero) {
    const QString text = rates_text(QStringLiteral("Séléna"));
    EXPECT_TRUE(text.contains(QStringLiteral("Dès le 50e tirage sans ★5 : +8 points par tirage.")));
    EXPECT_TRUE(text.contains(QStringLiteral("★5 garanti au 70e tirage.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Chaque ★5 a 50 % de chance d'être Séléna.")));
    EXPECT_TRUE(text.contains(QStringLiteral("à 1 280 gemmes. Compteur séparé.")));
}

}  // namespace
}  // namespace ardanel
