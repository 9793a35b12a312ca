// The summoning screen: its pure texts (pity panel, prices, tags), and the screen driven like a
// player through its real buttons, offline.
#include "screens/gacha_screen.h"

#include <gtest/gtest.h>

#include <QTextDocument>

#include "core/packaged_files.h"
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
    // Pulls made since the last ★5, loaded as "pity_5". The hint describes the next pull, so a
    // value of 49 speaks of the 50th pull.
    int pity;
    const char* hint;
};

// The rows pin both ends of the ramp. From a pity of 49 the chance is 1 + 8 × (pity − 48) percent:
// 49 gives 9, 55 gives 1 + 56 = 57, 60 gives 97, and 61 would give 105, so it is capped at 100. At
// 48 the next pull is the 49th and still has the flat 1 %.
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
        // The state is loaded through from_dict() with a single key, so this also checks that a
        // record without "guaranteed_featured" reads as an open 50/50.
        Record d = Record::object();
        d["pity_5"] = row.pity;
        f.player().gacha->from_dict(d);
        const PityTexts t = pity_texts(*f.player().gacha, QStringLiteral("featured"));
        EXPECT_EQ(t.hint, QString::fromUtf8(row.hint)) << row.pity;
        EXPECT_EQ(t.line, QStringLiteral("Tirages depuis le dernier ★5 : %1 / 70").arg(row.pity));
        EXPECT_EQ(t.guarantee, QStringLiteral("Prochain ★5 : 50/50"));
        EXPECT_FALSE(t.guarantee_accent);
    }
    // The guarantee is loaded without naming a banner and then read through "voile", while the
    // rows above used "featured". Both banners take their guarantee line from the same flag, and
    // the accent goes with the guaranteed case.
    Record d = Record::object();
    d["guaranteed_featured"] = true;
    f.player().gacha->from_dict(d);
    const PityTexts g = pity_texts(*f.player().gacha, QStringLiteral("voile"));
    EXPECT_EQ(g.guarantee, QStringLiteral("Prochain ★5 : vedette garantie"));
    EXPECT_TRUE(g.guarantee_accent);
}

// The beginner banner counts towards its own limit of 20 rather than the 70 of the other banners.
// With no pulls made, the guarantee line announces the full 20 as the worst case.
TEST(GachaTexts, BeginnerPityCountsItsOwnPulls) {
    ShellFixture f;
    PityTexts t = pity_texts(*f.player().gacha, QStringLiteral("beginner"));
    EXPECT_EQ(t.line, QStringLiteral("Tirages débutant : 0 / 20"));
    EXPECT_EQ(t.guarantee, QStringLiteral("★5 garanti dans 20 tirages au plus tard"));
    EXPECT_EQ(t.maximum, 20);
    // Once the ★5 has come, the guarantee line stops counting down and reports success, while the
    // counter line still shows the pulls made, here 10 of 20.
    Record d = Record::object();
    d["beginner_pulls"] = 10;
    d["beginner_got_5"] = true;
    f.player().gacha->from_dict(d);
    t = pity_texts(*f.player().gacha, QStringLiteral("beginner"));
    EXPECT_EQ(t.line, QStringLiteral("Tirages débutant : 10 / 20"));
    EXPECT_EQ(t.guarantee, QStringLiteral("★5 obtenu sur cette bannière !"));
    EXPECT_TRUE(t.guarantee_accent);
}

// The arguments are the number of pulls, the tickets held and the price in gems. Tickets must
// cover the whole pull or none are used: 9 tickets pay for one pull, but ten pulls with 9 tickets
// show the full 1 600 gems, not a mix. Exactly 10 tickets are enough for ten. Thousands are set
// apart by a space.
TEST(GachaTexts, PriceIsTicketsWhenEnoughAreHeld) {
    EXPECT_EQ(cost_text(1, 9, 160), QStringLiteral("Tirer x1\n1 ticket"));
    EXPECT_EQ(cost_text(10, 9, 1600), QStringLiteral("Tirer x10\n1 600 gemmes"));
    EXPECT_EQ(cost_text(10, 10, 1280), QStringLiteral("Tirer x10\n10 tickets"));
    EXPECT_EQ(cost_text(10, 0, 1280), QStringLiteral("Tirer x10\n1 280 gemmes"));
}

// Results can come from a server answer, so wrong types must give a plain card instead of an
// error. A number above 5 is brought down to 5 and one below 3 up to 3; a rarity given as text,
// "5" included, counts as 3. A "dupe" that is a list gives no tag. One shard takes the singular,
// 25 the plural.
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
        // The last row is a bare string with no fields to look up, so the record itself is passed
        // as the rarity. It is not a number and falls back to 3.
        const Record& rarity = r.is_object() ? get_value(r, "rarity") : r;
        EXPECT_EQ(shown_rarity(rarity), row.rarity) << row.json;
        EXPECT_EQ(result_tag(r), QString::fromUtf8(row.tag)) << row.json;
    }
}

// ---- The screen, driven ---------------------------------------------------------------------

struct GachaFixture : ShellFixture {
    // The extra map goes from packaged file paths to the contents that replace them, which lets a
    // test swap in its own pictures or catalogue. With online set, pulls are answered by the
    // scripted server instead of the local rules.
    explicit GachaFixture(bool online = false, std::map<std::string, std::string> extra = {})
        : ShellFixture(online, std::move(extra)) {}
    GachaScreen* gacha = nullptr;
    // Brings the shell up and leaves it on the summoning screen. The screen is installed, and the
    // camp and the stories already seen are filled in, before start(), so the shell begins with a
    // player who is past the introduction. The other helpers search below gacha, so this has to
    // run before them.
    void open(int width = 1280, int height = 720) {
        install_gacha_screen();
        player().camp = "Ombre";
        UIKit::set_camp(QStringLiteral("Ombre"));
        player().story_seen = Record::array({"bienvenue"});
        // One "tuto_" entry is added for each screen of the shell's own list, so a screen added
        // there is covered without a change here.
        for (const ScreenEntry& e : MainScreen::SCREENS) {
            player().story_seen.push_back(std::string("tuto_") + e.key);
        }
        MainScreen* m = start(width, height);
        m->show_screen(QStringLiteral("gacha"));
        frames(2);
        gacha = qobject_cast<GachaScreen*>(screen()->screen(QStringLiteral("gacha")));
        // The cast gives null if the shell has another kind of screen under that name. ASSERT_NE
        // can only be used in a function returning void, which is why open() stores the screen in
        // a member instead of returning it.
        ASSERT_NE(gacha, nullptr);
    }
    Button* button(const char* name) { return find<Button>(gacha, QString::fromUtf8(name)); }
    // Gives the gems, then presses the multi pull.
    void beginner_pull(qint64 gems) {
        // The pull is made on whatever banner is selected. It is a beginner pull because a fresh
        // player opens on that banner and the callers have not changed tab.
        press_pull(gems);
        finish_reveal();
    }
    // Gives the gems and presses the multi pull, without waiting for the reveal.
    void press_pull(qint64 gems) {
        // The amount replaces the gems held rather than adding to them. The signal must come
        // before the click: the pull button is disabled while the player is short of gems, and
        // writing the field alone does not tell the screen about the new amount.
        player().gems = gems;
        Q_EMIT player().changed();
        click(button("pull_10"));
    }
    // Frames until the pull under way has laid out its last card (at most 30 s).
    void finish_reveal() {
        // The bound is 30 s at 60 frames a second. Running out of time raises no failure here, so
        // callers check card_count() or revealing() afterwards. If no reveal is running the loop
        // ends at once, so a test that waits for a server answer must let the reveal begin first.
        for (int i = 0; i < 30 * 60 && gacha->revealing(); ++i) frames(1);
        frames(2);
    }
    // A missing label gives an empty string, so a comparison fails with a readable message instead
    // of a crash.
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
    // The beginner banner is sold in tens only, so the single pull is hidden rather than disabled.
    // Its ten pulls cost 1 280 gems against 1 600 on the featured banner, and a fresh player holds
    // too few for them.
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
    // Nine tickets separate the two prices: the single pull is paid with a ticket, while the
    // ten-pull needs gems and is open because 2 000 covers 1 600.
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
    // Now 1 500 gems fall short of 1 600, so the ten-pull closes. The single pull stays open
    // because its ticket does not depend on the gems.
    f.player().gems = 1500;
    Q_EMIT f.player().changed();
    EXPECT_TRUE(f.button("pull_1")->isEnabled());
    EXPECT_FALSE(f.button("pull_10")->isEnabled());
}

// Two ten-pulls use up the 20 beginner pulls. The gems are chosen to cover both without a refill:
// 3 000 − 1 280 = 1 720, then 440 are left.
TEST(GachaScreenDriven, TwoBeginnerPullsThenTheTabIsGone) {
    GachaFixture f;
    f.open();
    f.player().gems = 3000;
    Q_EMIT f.player().changed();
    ASSERT_TRUE(f.button("pull_10")->isEnabled());
    f.click(f.button("pull_10"));
    f.frames(5);
    // The beginner banner stays selected until the last card is shown.
    EXPECT_TRUE(f.gacha->revealing());
    EXPECT_EQ(f.gacha->banner(), "beginner");
    f.finish_reveal();
    EXPECT_EQ(f.gacha->card_count(), 10);
    EXPECT_EQ(f.gacha->banner(), "beginner");
    EXPECT_FALSE(f.find<QWidget>(f.gacha, QStringLiteral("preview"))->isVisible());
    EXPECT_EQ(f.button("tab_beginner")->text(), QStringLiteral("Débutant (10/20)"));
    f.seconds(1.0);
    f.screenshot("gacha_ten_cards_1280x720");
    // This pull completes the 20. The tab and the selection must still hold while its cards are
    // being dealt, and change to "featured" only once the reveal is over.
    f.click(f.button("pull_10"));
    f.frames(5);
    EXPECT_EQ(f.gacha->banner(), "beginner");
    EXPECT_TRUE(f.button("tab_beginner")->isVisible());
    f.finish_reveal();
    EXPECT_EQ(f.gacha->card_count(), 10);
    EXPECT_EQ(f.gacha->banner(), "featured");
    EXPECT_FALSE(f.button("tab_beginner")->isVisible());
    EXPECT_EQ(f.player().gems, 3000 - 2 * 1280);
}

// The first press only arms the button and changes its caption; the cards and the pull count must
// be untouched. The second press in a row does the reset.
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
    // The cancelled press no longer counts, so two new presses are needed. The reset then clears
    // the cards and the beginner count, and the preview comes back in place of the cards.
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
    // The count in the title comes from the single ten-pull made above.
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
    // The rates are still open here. Pressing another overlay button replaces the title and text
    // without closing first.
    f.click(f.button("overlay_Collection"));
    EXPECT_TRUE(f.gacha->overlay_title().startsWith(QStringLiteral("Collection (")));
    f.screenshot("gacha_overlay_collection_1280x720");
}

TEST(GachaScreenDriven, PortraitLayout) {
    GachaFixture f;
    f.open(720, 1280);
    f.beginner_pull(3000);
    f.seconds(1.0);
    f.screenshot("gacha_ten_cards_720x1280");
    EXPECT_EQ(f.gacha->card_count(), 10);
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

// Each entry tests a different fallback. The first has no catalogue entry for "beginner", so the
// coloured word "débutant" stands in for a banner name. The second takes its banner's name from
// the catalogue. The third has no banner, so it gets the name of "featured", and its unknown id is
// printed as it is.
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
    // Names and ids end up in rich text, so a tag inside one must be shown as characters and not
    // act as formatting.
    EXPECT_FALSE(text.contains(QStringLiteral("<i>")));
    // Rich text keeps the double spaces between the number, the stars and the name.
    QTextDocument doc;
    // HTML folds runs of ordinary spaces into one, so looking at the markup would not prove the
    // spacing. The text is laid out and read back as the player sees it.
    doc.setHtml(text);
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("#11  ★★★  Bo · Voile")))
        << doc.toPlainText().toStdString();

    // With 250 entries the title stops at 200, the most the history shows. An empty history gets a
    // sentence of its own and a title without a count.
    std::vector<Record> long_history(250, parse_json(R"({"pull":1,"id":"h3","rarity":3})"));
    history_text(long_history, banners, heroes, &title);
    EXPECT_EQ(title, QStringLiteral("Historique (200 derniers)"));
    EXPECT_EQ(history_text({}, banners, heroes, &title),
              QStringLiteral("Aucun tirage pour l'instant."));
    EXPECT_EQ(title, QStringLiteral("Historique"));
}

// The callback gives −1 for a hero not owned and otherwise the number of duplicates, so 0 still
// counts as owned: "a" and "b" make 2 of 3.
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
    // The line break directly after the role shows that a hero with 0 duplicates gets no "E0".
    EXPECT_TRUE(text.contains(QStringLiteral("B · Eau · Tank<br>")));
    EXPECT_TRUE(text.contains(QStringLiteral("C · non obtenu")));
    // The order goes down by rarity, ★5 then ★4 then ★3, whether or not the hero is owned: C comes
    // before B although C is missing.
    EXPECT_LT(text.indexOf(QStringLiteral("A ·")), text.indexOf(QStringLiteral("C ·")));
    EXPECT_LT(text.indexOf(QStringLiteral("C ·")), text.indexOf(QStringLiteral("B ·")));
}

// These sentences must agree with the rules the pity texts follow: the rise of 8 points begins at
// the 50th pull, the ★5 is certain at the 70th, and the beginner banner costs 1 280 gems with a
// counter of its own.
TEST(GachaOverlayTexts, RatesNameTheFeaturedHero) {
    const QString text = rates_text(QStringLiteral("Séléna"));
    EXPECT_TRUE(text.contains(QStringLiteral("Dès le 50e tirage sans ★5 : +8 points par tirage.")));
    EXPECT_TRUE(text.contains(QStringLiteral("★5 garanti au 70e tirage.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Chaque ★5 a 50 % de chance d'être Séléna.")));
    EXPECT_TRUE(text.contains(QStringLiteral("à 1 280 gemmes. Compteur séparé.")));
}

}  // namespace
}  // namespace ardanel

// ---- The reveal, the art and the online pulls -----------------------------------------------

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include "screens/card_burst.h"
#include "screens/gacha_preview.h"
#include "screens/summon_portal.h"
#include "ui/visuals.h"

namespace ardanel {
namespace {

// Sets one visual option for the length of a scope. Visuals is shared by the whole process, so an
// option left off would change the tests that run later. The destructor turns the option on rather
// than restoring an earlier value, so this suits options that are normally on.
struct VisualSwitch {
    std::string key;
    VisualSwitch(const char* k, bool on) : key(k) { Visuals::instance().set_option(key, on); }
    ~VisualSwitch() { Visuals::instance().set_option(key, true); }
};

// Frames until the portal has gone and the first card is in (at most 20 s).
void until_cards(GachaFixture& f) {
    // Both conditions matter: the wait goes on while there is no card, and also while the portal
    // is still playing over the first one.
    for (int i = 0; i < 20 * 60 && (f.gacha->card_count() == 0 || f.gacha->portal()->playing());
         ++i) {
        f.frames(1);
    }
}

// Null means that the card has not been laid out yet or carries no pop effect, so tests assert on
// the result before reading its scale.
PopEffect* pop_of(GachaFixture& f, int i) {
    QWidget* card = f.find<QWidget>(f.gacha, QStringLiteral("result_%1").arg(i));
    return card ? qobject_cast<PopEffect*>(card->graphicsEffect()) : nullptr;
}

TEST(GachaReveal, PortalThenCardsOneEveryGapWithBursts) {
    GachaFixture f;
    f.open();
    f.press_pull(3000);
    f.frames(3);
    EXPECT_TRUE(f.gacha->portal()->isVisible());
    EXPECT_TRUE(f.gacha->revealing());
    EXPECT_FALSE(f.button("pull_10")->isEnabled());
    until_cards(f);
    EXPECT_EQ(f.gacha->card_count(), 1);
    // The first card starts small and transparent, then pops in.
    ASSERT_NE(pop_of(f, 0), nullptr);
    // One frame lets the effect take its first step, early enough to catch the card while it is
    // still small and faint.
    f.frames(1);
    EXPECT_LT(pop_of(f, 0)->scale(), 0.8);
    EXPECT_LT(pop_of(f, 0)->opacity(), 0.5);
    f.seconds(0.3);
    // The bounds leave room for frame timing while still fixing the pace. At most five cards after
    // about 0.32 s means a gap above 0.06 s, and ten cards after about 1.02 s means nine gaps of
    // at most 0.11 s. The first card must also have finished its pop by now.
    EXPECT_GE(f.gacha->card_count(), 3);
    EXPECT_LE(f.gacha->card_count(), 5);
    EXPECT_NEAR(pop_of(f, 0)->scale(), 1.0, 1e-9);
    EXPECT_EQ(pop_of(f, 0)->opacity(), 1.0);
    f.seconds(0.7);
    EXPECT_EQ(f.gacha->card_count(), 10);
    EXPECT_FALSE(f.gacha->revealing());
    // A ten-pull holds a 4-star at least: its card burst.
    EXPECT_GE(f.gacha->bursts()->count(), 1);
    f.screenshot("gacha_cards_bursting_1280x720");
    // Bursts are short-lived: they must remove themselves after the last card without another pull
    // or a change of screen.
    f.seconds(1.6);
    EXPECT_EQ(f.gacha->bursts()->count(), 0);
}

TEST(GachaReveal, SwitchesOffMeanNoBurstAndNoGrowth) {
    GachaFixture f;
    f.open();
    // The options are changed after the screen is open, so they must be read when the pull is
    // revealed and not just when the screen is built.
    VisualSwitch particles("particles", false);
    VisualSwitch motion("motion", false);
    f.press_pull(3000);
    until_cards(f);
    f.frames(1);
    ASSERT_NE(pop_of(f, 0), nullptr);
    // Without motion the card has its full size from the start but still fades in. The effect is
    // therefore present in both modes, and only the growth is dropped.
    EXPECT_EQ(pop_of(f, 0)->scale(), 1.0);
    EXPECT_LT(pop_of(f, 0)->opacity(), 1.0);
    f.finish_reveal();
    EXPECT_EQ(f.gacha->bursts()->count(), 0);
}

TEST(GachaReveal, PreviewShowsTheFeaturedHeroOfTheBanner) {
    GachaFixture f;
    f.open();
    // The expected heroes are read from the loaded banners, so a new featured hero in the
    // catalogue does not break this test.
    const std::string featured = get_string(get_object(f.player().banners, "featured"), "featured_id");
    const std::string voile = get_string(get_object(f.player().banners, "voile"), "featured_id");
    // The beginner banner shows the "featured" banner's hero.
    EXPECT_EQ(f.gacha->preview_figure()->hero().toStdString(), featured);
    EXPECT_NE(f.gacha->preview_figure()->kind(), PreviewFigure::Kind::None);
    f.click(f.button("tab_voile"));
    EXPECT_EQ(f.gacha->preview_figure()->hero().toStdString(), voile);
    f.screenshot("gacha_voile_1280x720");
}

// A picture for every banner: the illustrated panels.
std::string banner_png(const QColor& a, const QColor& b) {
    // Draws a striped gradient in memory and returns it as PNG bytes in a std::string, the form in
    // which the fixture takes replacement files. No picture has to be kept on disk for the tests.
    QImage img(800, 300, QImage::Format_ARGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 800, 300);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 90), 6));
    for (int x = 0; x < 800; x += 60) p.drawLine(x, 300, x + 200, 0);
    // The painter has to let go of the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes.toStdString();
}

// Runs four cases, pictures or flat panels in landscape and in portrait, with a new fixture for
// each because the replacement files are handed over when it is built.
TEST(GachaReveal, BannerPanelsWithAndWithoutPictures) {
    for (const bool pictures : {true, false}) {
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
            // Without pictures the files are unreadable: the flat panels.
            GachaFixture f(
                false,
                {{"assets/ui/banners/banniere_aube.png",
                  pictures ? banner_png(QColor(240, 190, 90), QColor(120, 60, 140)) : ""},
                 {"assets/ui/banners/banniere_debutant.png",
                  pictures ? banner_png(QColor(60, 160, 120), QColor(20, 40, 60)) : ""},
                 {"assets/ui/banners/banniere_voile.png",
                  pictures ? banner_png(QColor(90, 60, 160), QColor(20, 10, 40)) : ""}});
            f.open(w, h);
            const std::string name = std::string(pictures ? "picture_" : "flat_") +
                                     std::to_string(w) + "x" + std::to_string(h);
            QWidget* beginner = f.find<QWidget>(f.gacha, QStringLiteral("panel_beginner"));
            ASSERT_NE(beginner, nullptr);
            // The flat panel is a StylePanel and the illustrated one is not, so the class tells
            // which was built. inherits() compares class names, hence the namespace in the string.
            EXPECT_EQ(beginner->inherits("ardanel::StylePanel"), !pictures) << name;
            if (pictures) {
                EXPECT_GE(beginner->height(), 250) << name;
            }
            f.screenshot("gacha_beginner_" + name);
            f.click(f.button("tab_featured"));
            QWidget* featured = f.find<QWidget>(f.gacha, QStringLiteral("panel_featured"));
            if (pictures) {
                EXPECT_GE(featured->height(), 250) << name;
            }
            // The texts never overlap: each line starts below the one above.
            const QList<TextLabel*> lines =
                featured->findChildren<TextLabel*>(QString(), Qt::FindDirectChildrenOnly);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                // The labels are compared in the order in which the panel holds them, with one
                // pixel of tolerance: a label at y = 20 and 30 high allows the next from y = 49.
                EXPECT_GE(lines[i]->y(), lines[i - 1]->y() + lines[i - 1]->height() - 1) << name;
            }
            f.screenshot("gacha_featured_" + name);
        }
    }
}

// ---- Online -----------------------------------------------------------------------------------

struct OnlineGacha : GachaFixture {
    OnlineGacha() : GachaFixture(true) {}
};

// Wraps the results in the body that /summon answers with. The value is not checked to be a list,
// which the broken-answer test relies on.
Record answer_of(const char* results) {
    Record body = Record::object();
    body["results"] = parse_json(results);
    return body;
}

// Logs the player in before the screen opens, with gems for several pulls, and then moves to
// "featured", since a fresh player would otherwise start on the beginner banner.
void online_open(OnlineGacha& f) {
    f.player().logged_in = true;
    f.player().age_confirmed = true;
    f.player().gems = 5000;
    f.open();
    Q_EMIT f.player().changed();
    f.click(f.button("tab_featured"));
    ASSERT_EQ(f.gacha->banner(), "featured");
}

TEST(GachaOnline, ADoublePressSendsOnePostAndTabsWaitMeanwhile) {
    OnlineGacha f;
    online_open(f);
    testing::ScriptedAnswer held = testing::ScriptedAnswer::json(answer_of(
        R"([{"id":"nyx","rarity":5,"new":true,"lost_5050":true,"pity":40,"banner":"featured"},
            {"id":"brann","rarity":3,"shards":1},{"id":"aurelion","rarity":5,"shards":25}])"));
    // The server takes the request but keeps its answer until release(). This gives the test a
    // steady moment in which the pull is pending, for the second press and the change of tab.
    held.held = true;
    f.session.server.answer("POST", "/summon", held);
    // Requests made while the shell was starting are dropped, so the count and the last request
    // below belong to the pull.
    f.session.server.clear_log();
    f.click(f.button("pull_10"));
    f.click(f.button("pull_10"));
    ASSERT_TRUE(f.until([&] { return f.session.server.count("/summon") >= 1; }));
    f.click(f.button("tab_voile"));  // changes nothing while the answer is pending
    EXPECT_EQ(f.gacha->banner(), "featured");
    // A second POST would need a little time to show up, so a few frames run before the count is
    // trusted.
    f.frames(10);
    EXPECT_EQ(f.session.server.count("/summon"), 1);
    const Record sent = f.session.server.requests().back().json();
    EXPECT_EQ(to_int(get_value(sent, "count")), 10);
    EXPECT_EQ(get_string(sent, "banner"), "featured");
    f.session.server.release("/summon");
    // The portal starts only once the answer is in, so the test waits for it before running the
    // reveal to its end.
    ASSERT_TRUE(f.until([&] { return f.gacha->portal()->playing(); }));
    f.finish_reveal();
    // Ten pulls were asked for and three results came back: the cards follow the answer, not the
    // number requested.
    ASSERT_EQ(f.gacha->card_count(), 3);
    auto tag = [&](int i) {
        QWidget* card = f.find<QWidget>(f.gacha, QStringLiteral("result_%1").arg(i));
        auto* t = card ? card->findChild<TextLabel*>(QStringLiteral("tag")) : nullptr;
        return t ? t->text() : QString();
    };
    EXPECT_EQ(tag(0), QStringLiteral("NOUVEAU\n50/50 perdu"));
    EXPECT_EQ(tag(1), QStringLiteral("+1 éclat"));
    EXPECT_EQ(tag(2), QStringLiteral("+25 éclats"));
    f.seconds(1.0);
    f.screenshot("gacha_online_tags_1280x720");
    EXPECT_TRUE(f.button("pull_10")->isEnabled());
}

// A pull that brings nothing usable must not leave the screen waiting. An empty list and a string
// in place of the list give no cards, while a list of odd records still gives one card per record.
// In each case the single pull must be open again.
TEST(GachaOnline, EmptyOrBrokenAnswersReEnableTheButtons) {
    struct Row {
        const char* results;
        int cards;
    };
    const Row rows[] = {
        {"[]", 0},
        {R"("pas une liste")", 0},
        {R"([{"rarity":"5","dupe":[1]},{"id":"nyx","pity":"x","rarity":5,"dupe":"2"},
             {"id":"[b]<i>x</i>","rarity":4}])", 3},
    };
    for (const Row& row : rows) {
        OnlineGacha f;
        online_open(f);
        f.session.server.answer_json("POST", "/summon", answer_of(row.results));
        f.click(f.button("pull_1"));
        ASSERT_TRUE(f.until([&] { return f.session.server.count("/summon") == 1; }));
        // The request has been counted but its answer may not have been handled yet. These frames
        // let the reveal begin, if there is one, before finish_reveal() looks for it.
        f.frames(5);
        f.finish_reveal();
        EXPECT_EQ(f.gacha->card_count(), row.cards) << row.results;
        EXPECT_FALSE(f.gacha->revealing()) << row.results;
        EXPECT_TRUE(f.button("pull_1")->isEnabled()) << row.results;
        if (row.cards) {
            // The unknown id is shown as its text, with defaults and no tag.
            QWidget* first = f.find<QWidget>(f.gacha, QStringLiteral("result_0"));
            ASSERT_NE(first, nullptr);
            // A card without a tag has no tag label at all, rather than an empty one.
            EXPECT_EQ(first->findChild<TextLabel*>(QStringLiteral("tag")), nullptr);
            f.screenshot("gacha_online_odd_results_1280x720");
        }
    }
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

// Leaving the screen during a reveal stops nothing: the cards are laid out on the hidden screen.
TEST(GachaReveal, LeavingTheScreenDuringTheRevealLetsItEnd) {
    GachaFixture f;
    f.open();
    f.press_pull(3000);
    f.seconds(0.5);
    ASSERT_TRUE(f.gacha->portal()->playing());
    f.screen()->show_screen(QStringLiteral("home"));
    EXPECT_FALSE(f.gacha->isVisible());
    // Eight seconds must be enough for the rest of the portal and all ten cards, so this also sets
    // an upper limit on the length of a reveal.
    f.seconds(8.0);
    EXPECT_FALSE(f.gacha->revealing());
    EXPECT_EQ(f.gacha->card_count(), 10);
    f.screen()->show_screen(QStringLiteral("gacha"));
    f.frames(2);
    EXPECT_FALSE(f.gacha->portal()->isVisible());
    // The ten-pull is open again because 3 000 − 1 280 = 1 720 gems still pay for the second
    // beginner pull.
    EXPECT_TRUE(f.button("pull_10")->isEnabled());
}

TEST(GachaReveal, TallWindowPortalAndOverlays) {
    GachaFixture f;
    f.open(720, 1280);
    EXPECT_FALSE(f.gacha->landscape());
    f.press_pull(3000);
    f.seconds(1.0);
    f.screenshot("gacha_portal_charging_720x1280");
    f.finish_reveal();
    // Each overlay is closed by its own button before the next is opened, so the close button is
    // tried in the tall layout for all three.
    for (const char* o : {"overlay_Taux", "overlay_Historique", "overlay_Collection"}) {
        f.click(f.button(o));
        EXPECT_TRUE(f.gacha->overlay()->isVisible());
        f.screenshot(std::string("gacha_") + o + "_720x1280");
        f.click(f.gacha->overlay()->findChild<Button*>(QStringLiteral("close")));
    }
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

// A content pack whose catalogue lacks the banner "voile": that tab shows its caption and no
// hero, its pulls stay closed and the preview falls back to the "featured" banner's hero.
TEST(GachaReveal, ACatalogueWithoutABannerKeepsItsPullsClosed) {
    // Starts from the real catalogue and takes out one banner, so the rest of the data stays valid
    // and the missing entry is the one difference.
    Record heroes = parse_json(*PackagedFiles::read("data/heroes.json"));
    Record kept = Record::array();
    for (const Record& b : heroes["banners"]) {
        if (get_string(b, "id") != "voile") kept.push_back(b);
    }
    heroes["banners"] = kept;
    GachaFixture f(false, {{"data/heroes.json", dump_json(heroes)}});
    f.open();
    // With 5 000 gems and 20 tickets both pulls could be paid, so the disabled buttons can only
    // come from the missing banner.
    f.player().gems = 5000;
    f.player().tickets = 20;
    Q_EMIT f.player().changed();
    f.click(f.button("tab_voile"));
    EXPECT_EQ(f.gacha->banner(), "voile");
    EXPECT_FALSE(f.button("pull_1")->isEnabled());
    EXPECT_FALSE(f.button("pull_10")->isEnabled());
    QWidget* panel = f.find<QWidget>(f.gacha, QStringLiteral("panel_voile"));
    ASSERT_NE(panel, nullptr);
    const QList<TextLabel*> lines =
        panel->findChildren<TextLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // The caption is the panel's one label: it does not depend on the catalogue entry, while the
    // lines about the hero do and are left out.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->text(), QStringLiteral("Murmures du Voile"));
    EXPECT_EQ(f.gacha->preview_figure()->hero(), QStringLiteral("aurelion"));
    // Pressing the closed button must start no reveal and take no gems.
    f.click(f.button("pull_10"));
    f.frames(3);
    EXPECT_FALSE(f.gacha->revealing());
    EXPECT_EQ(f.player().gems, 5000);
    f.screenshot("gacha_missing_banner_1280x720");
}

}  // namespace
}  // namespace ardanel
