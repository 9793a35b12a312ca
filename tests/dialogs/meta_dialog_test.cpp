// The arena meta pop-up over reports of the scripted server, and offline.

#include <gtest/gtest.h>

#include "dialogs/meta_dialog.h"
#include "overlay_fixture.h"
#include "ui/bar.h"

namespace ardanel {
namespace {

using testing::OverlayFixture;
using testing::ScriptedAnswer;

using MetaFixture = OverlayFixture<MetaDialog>;

// Finds the bar in a hero's row of the win rates. Null means the row or its bar is absent, so a
// test that expects a row has to name a hero the report and the catalogue both know.
Bar* _bar(MetaFixture& f, const char* hero) {
    QWidget* row = f.dialog->content()->findChild<QWidget*>(QStringLiteral("rate_") + hero);
    return row ? row->findChild<Bar*>(QStringLiteral("bar")) : nullptr;
}

// Reads the rate text in a hero's row. A missing row gives "<absent>", which lets a test check
// that a hero is left out without touching a null pointer.
QString _rate(MetaFixture& f, const char* hero) {
    QWidget* row = f.dialog->content()->findChild<QWidget*>(QStringLiteral("rate_") + hero);
    TextLabel* l = row ? row->findChild<TextLabel*>(QStringLiteral("rate")) : nullptr;
    return l ? l->text() : QStringLiteral("<absent>");
}

// A report with usual and odd entries side by side: names holding two kinds of markup, a hero id
// the catalogue lacks, a defence with no heroes, and more wins than fights for tibalt.
Record _report() {
    Record popular = Record::array();
    // Ten heroes, two more than the dialog shows, so the cut of the list can be seen.
    for (const char* h : {"brann", "pip", "elwin", "ilo", "tibalt", "oriane", "capucine", "anselme",
                          "perrine", "gaspard"})
        popular.push_back(Record{{"hero", h}, {"picks", 3}});
    return Record{
        {"games", 42},
        {"days", 7},
        {"rule", {{"name", "Frénésie"}, {"desc", "Les soins sont réduits."}}},
        {"top_defenses",
         Record::array({Record{{"username", "<b>moi</b>"},
                               {"rating", 1500},
                               {"heroes", Record::array({"brann", "inconnu_x"})},
                               {"synergies", Record::array({"Feu", "Garde"})}},
                        Record{{"username", "[b]x[/b]"}, {"rating", 1400}, {"heroes", Record::array()}}})},
        {"popular", popular},
        {"heroes", Record::array({Record{{"hero", "brann"}, {"games", 2}, {"wins", 2}},
                                  Record{{"hero", "pip"}, {"games", 3}, {"wins", 2}},
                                  Record{{"hero", "elwin"}, {"games", 4}, {"wins", 2}},
                                  Record{{"hero", "ilo"}, {"games", 1}, {"wins", 0}},
                                  Record{{"hero", "tibalt"}, {"games", 3}, {"wins", 9}},
                                  Record{{"hero", "fantome"}, {"games", 9}, {"wins", 9}}})}};
}

TEST(MetaDialog, AReportAsTheServerGivesIt) {
    MetaFixture f(true);
    f.session.server.answer_json("GET", "/meta", _report());
    f.dialog->open();
    // The report arrives later, so the test waits until the dialog is no longer busy before it
    // reads anything.
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    EXPECT_EQ(f.dialog->status()->text(),
              QStringLiteral("42 combats d'Arène et de GvG ces 7 derniers jours."));
    EXPECT_TRUE(f.has_line(QStringLiteral("Règle de la semaine : Frénésie")));
    EXPECT_TRUE(f.has_line(QStringLiteral("Les soins sont réduits. Elle change chaque lundi.")));
    // The rank is the place in the list, and the name is shown as typed, with its tags.
    EXPECT_TRUE(f.has_line(QStringLiteral("1. <b>moi</b> · 1500 points")));
    EXPECT_TRUE(f.has_line(QStringLiteral("2. [b]x[/b] · 1400 points")));
    EXPECT_TRUE(f.has_line(QStringLiteral("Synergies : Feu, Garde")));
    // A hero unknown to the catalogue is shown under its raw id in a defence. In the win rates
    // such a hero gets no row, as fantome shows below.
    EXPECT_TRUE(f.has_line(QStringLiteral("inconnu_x")));

    // Two fights both won: no rate yet.
    EXPECT_EQ(_rate(f, "brann"), QStringLiteral("2 combats (peu de données)"));
    // The bar stays empty although both fights were won: two fights are too few, while pip and
    // tibalt get a rate with three.
    EXPECT_EQ(_bar(f, "brann")->value(), 0);
    // 2 wins out of 3 is 66.7 %, rounded to 67 in both the text and the bar.
    EXPECT_EQ(_rate(f, "pip"), QStringLiteral("67 % · 3 combats"));
    EXPECT_EQ(_bar(f, "pip")->value(), 67);
    EXPECT_TRUE(_bar(f, "pip")->property("good").toBool());
    // The limit itself counts as good: elwin has 2 wins in 4 fights.
    EXPECT_TRUE(_bar(f, "elwin")->property("good").toBool());  // exactly 0.5
    EXPECT_EQ(_rate(f, "ilo"), QStringLiteral("1 combat (peu de données)"));
    EXPECT_FALSE(_bar(f, "ilo")->property("good").toBool());
    // 9 wins in 3 fights would give 300 %; the rate is cut to 100 so that text and bar stay in
    // range.
    EXPECT_EQ(_rate(f, "tibalt"), QStringLiteral("100 % · 3 combats"));  // held to 1
    EXPECT_EQ(_bar(f, "tibalt")->value(), 100);
    EXPECT_EQ(_rate(f, "fantome"), QStringLiteral("<absent>"));  // not in the catalogue

    QWidget* popular = f.dialog->content()->findChild<QWidget*>(QStringLiteral("popular"));
    ASSERT_NE(popular, nullptr);
    // Direct children only, so widgets nested inside a pick cannot add to the count. Eight of the
    // ten heroes are kept.
    EXPECT_EQ(popular->findChildren<QWidget*>(QStringLiteral("pick"), Qt::FindDirectChildrenOnly).size(), 8);
    f.screenshot("meta_report");
}

TEST(MetaDialog, AnEmptyReportAndAFailure) {
    MetaFixture f(true);
    // The report leaves out everything but an empty list. The missing count of fights reads as 0
    // and the missing days as 7, which gives the status line below.
    f.session.server.answer_json("GET", "/meta", {{"top_defenses", Record::array()}});
    f.dialog->open();
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    EXPECT_EQ(f.dialog->status()->text(),
              QStringLiteral("0 combats d'Arène et de GvG ces 7 derniers jours."));
    EXPECT_TRUE(f.has_line(QStringLiteral("Personne n'a encore combattu cette semaine.")));
    EXPECT_TRUE(f.has_line(QStringLiteral("Pas encore de combats cette semaine.")));
    // With no popular heroes the heading goes too, instead of standing over an empty row.
    EXPECT_FALSE(f.has_line(QStringLiteral("Héros les plus présents dans le top 10")));
    for (const QString& l : f.lines()) EXPECT_FALSE(l.startsWith(QStringLiteral("Règle de la semaine")));
    f.screenshot("meta_empty");

    // The next opening asks again and gets a 503. The reason sent by the server goes to the log,
    // while the status line keeps a general text.
    f.session.server.answer_json("GET", "/meta", {{"detail", "Indisponible."}}, 503);
    f.dialog->open();
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    EXPECT_EQ(f.dialog->status()->text(), QStringLiteral("Chargement impossible."));
    // After a failure the sections fall back on the same wording as an empty report.
    EXPECT_TRUE(f.has_line(QStringLiteral("Personne n'a encore combattu cette semaine.")));
    EXPECT_TRUE(f.log_has("error: Indisponible."));
}

// Closing does not cancel the request in flight. Opening again finds it still waiting and joins it
// instead of asking twice.
TEST(MetaDialog, ASecondOpeningWhileWaitingSendsNothing) {
    MetaFixture f(true);
    ScriptedAnswer held = ScriptedAnswer::json(_report());
    held.held = true;
    f.session.server.answer("GET", "/meta", held);
    f.dialog->open();
    // Waits until the request has left, so the second opening surely happens while the answer is
    // held.
    ASSERT_TRUE(f.wait_until([&] { return f.requests("/meta").size() == 1; }));
    EXPECT_EQ(f.dialog->status()->text(), QStringLiteral("Chargement…"));
    f.click("close");
    f.dialog->open();
    f.frame();
    EXPECT_EQ(f.requests("/meta").size(), 1u);
    f.session.server.release("/meta");
    ASSERT_TRUE(f.wait_until([&] { return !f.dialog->busy(); }));
    // The answer asked for by the first opening fills the dialog as reopened. The gear dialog's
    // comparison does the opposite and drops such an answer.
    EXPECT_NE(_bar(f, "pip"), nullptr);
}

TEST(MetaDialog, OfflineSaysItNeedsTheServer) {
    MetaFixture f;
    f.dialog->open();
    f.frame();
    EXPECT_EQ(f.dialog->status()->text(), QStringLiteral("La méta a besoin du serveur."));
    // Offline the status is set at once and no request is tried.
    EXPECT_TRUE(f.session.server.requests().empty());
    f.screenshot("meta_offline");
    // A press on the dimmed area closes it.
    QTest::mouseClick(f.dialog, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(f.dialog->isVisible());
}

}  // namespace
}  // namespace ardanel
