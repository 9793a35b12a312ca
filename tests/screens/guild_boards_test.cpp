// The guild hall's weekly objectives and rankings against the scripted server.
#include "screens/guild_fixture.h"
#include "ui/guild_emblem.h"

namespace ardanel::testing {
namespace {

// Progress, target and gems are the same for every objective, so the rows of a test differ only by
// id and by the two flags.
Record _objective(const std::string& id, bool claimed, bool claimable) {
    return Record{{"id", id},
                  {"name", "Objectif " + id},
                  {"description", "Faire " + id},
                  {"progress", 3},
                  {"target", 10},
                  {"gems", 50},
                  {"claimed", claimed},
                  {"claimable", claimable}};
}

// Four objectives cover the four combinations of the two flags. The claimed flag alone picks the
// button's text and the claimable flag alone its enabled state, so "d", with both set, is expected
// to read "Déjà envoyé" and still be enabled.
TEST(GuildObjectives, ClaimButtonFollowsClaimedAndClaimable) {
    GuildFixture f;
    f.answer("GET", "/guild/objectives",
             Record{{"guild_objectives",
                     Record{{"member", true},
                            {"week", "2026-02-23"},
                            {"objectives",
                             Record::array(
                                 {_objective("a", false, true), _objective("b", false, false),
                                  _objective("c", true, false), _objective("d", true, true)})}}}});
    f.answer("POST", "/guild/objectives/claim", Record{{"ok", true}});
    f.open();
    f.press_tab("objectives");
    // The answer arrives asynchronously, and the loop below indexes four buttons, so the test
    // stops here if they never appear.
    ASSERT_TRUE(f.wait_until([&] { return f.all("objective_claim").size() == 4; }));
    EXPECT_EQ(f.hall->tab(), "objectives");
    struct Row {
        const char* text;
        bool enabled;
    };
    // Same order as the objectives "a" to "d" in the answer, because row i is compared with button
    // i.
    const std::vector<Row> rows = {{"Recevoir par courrier", true},
                                   {"Recevoir par courrier", false},
                                   {"Déjà envoyé", false},
                                   {"Déjà envoyé", true}};
    const auto claims = f.all("objective_claim");
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(claims[int(i)]->text(), rows[i].text) << i;
        EXPECT_EQ(claims[int(i)]->isEnabled(), rows[i].enabled) << i;
    }
    EXPECT_TRUE(f.shows("3 / 10 · 50 gemmes par participant"));
    EXPECT_TRUE(f.texts().join("\n").contains(
        "Semaine du 2026-02-23 · remise à zéro le lundi, heure de Zurich."));
    f.screenshot("guild_objectives");
    // Drops the GET that opening the tab caused. The count of 1 at the end then stands for the
    // reload after the claim, not for the first load.
    f.server().clear_log();
    f.click(claims[0]);
    ASSERT_TRUE(f.wait_until(
        [&] { return f.log_has("notice: Récompense envoyée dans ta boîte aux lettres."); }));
    EXPECT_EQ(f.last("POST", "/guild/objectives/claim")->json(), (Record{{"id", "a"}}));
    ASSERT_TRUE(f.wait_until([&] { return f.count("GET", "/guild/objectives") == 1; }));
}

TEST(GuildObjectives, OutsideAGuildOnlyTheInvitation) {
    GuildFixture f;
    f.answer("GET", "/guild/objectives", Record{{"guild_objectives", Record{{"member", false}}}});
    f.open();
    f.press_tab("objectives");
    // The heading and the invitation are the whole page; an objective row or a week line would
    // raise the count above two.
    ASSERT_TRUE(f.wait_until([&] { return f.texts().size() == 2; }));
    EXPECT_EQ(f.texts(),
              (QStringList{"Objectifs de la semaine",
                           "Rejoins une guilde pour participer aux objectifs communs."}));
}

// The stage count is an integer division: 2000 gives 2, 500 gives 0. A null tag leaves the key out
// of the row, so passing nullptr builds the same kind of row as omitting the argument.
Record _player_row(const std::string& name, int64_t power, Record tag = Record()) {
    Record r{{"username", name}, {"power", power}, {"stages_cleared", power / 1000}};
    if (!tag.is_null()) r["guild_tag"] = tag;
    return r;
}

TEST(GuildBoards, PlayersRowsAndTheOwnLine) {
    GuildFixture f;
    // "mine" deliberately disagrees with the entries: it gives rank 1 and 12345, while the row
    // "Moi" stands fourth with 1000. The own line can therefore only come from "mine", and the row
    // only from its entry.
    f.answer("GET", "/leaderboard/power",
             Record{{"entries",
                     Record::array({_player_row("Lina", 9000, "ARD"), _player_row("Bram", 8000),
                                    _player_row("Zoé", 7000, nullptr), _player_row("Moi", 1000)})},
                    {"mine", Record{{"rank", 1}, {"username", "Moi"}, {"power", 12345}}}});
    f.answer("GET", "/leaderboard/progress",
             Record{{"entries", Record::array({_player_row("Lina", 2000)})},
                    {"mine", Record{{"rank", 2}, {"stages_cleared", 1}}}});
    f.open();
    f.press_tab("board");
    ASSERT_TRUE(f.wait_until([&] { return f.all<QWidget>("board_row").size() == 4; }));
    EXPECT_TRUE(f.shows("Toi : 1er · Puissance 12 345"));
    EXPECT_TRUE(f.shows("Puissance de tes 4 meilleurs héros."));
    QStringList names, values;
    std::vector<QColor> numbers;
    for (GuildBoardRow* r : f.all<GuildBoardRow>("board_row")) {
        names << r->name();
        values << r->value();
        numbers.push_back(r->number_color());
    }
    EXPECT_EQ(names, (QStringList{"Lina [ARD]", "Bram", "Zoé", "Moi"}));
    EXPECT_EQ(values, (QStringList{"9 000", "8 000", "7 000", "1 000"}));
    // Place 1 takes the colour of rarity 5, places 2 and 3 share that of rarity 4, and from place
    // 4 on the number is muted.
    EXPECT_EQ(numbers, (std::vector<QColor>{UIKit::RARITY_COLORS.at(5), UIKit::RARITY_COLORS.at(4),
                                            UIKit::RARITY_COLORS.at(4), UIKit::COL_MUTED}));
    ASSERT_NE(f.find<QWidget>("podium"), nullptr);
    EXPECT_NE(f.find<QWidget>("podium")->findChild<QWidget*>("podium_place_3"), nullptr);
    f.screenshot("guild_board_power");
    // Portrait is for the screenshot only; the second resize restores the landscape size before
    // the test goes on.
    f.window.resize(720, 1280);
    f.screenshot("guild_board_power_portrait");
    f.window.resize(1280, 720);

    f.click(f.find("board_progress"));
    // Covers the other forms of the own line: rank 2 gives "2e" where rank 1 gave "1er", and a
    // single stage is written in the singular.
    ASSERT_TRUE(f.wait_until([&] { return f.shows("Toi : 2e · 1 étape réussie"); }));
    EXPECT_EQ(f.hall->board(), "progress");
    EXPECT_EQ(f.hall->tab(), "board");
    // The first row is Lina's, whose power of 2000 made 2 cleared stages in the helper, hence the
    // plural here.
    EXPECT_EQ(f.find<GuildBoardRow>("board_row")->value(), "2 étapes");
    // One entry: the podium has the first place alone.
    auto* podium = f.find<QWidget>("podium");
    ASSERT_NE(podium, nullptr);
    EXPECT_EQ(podium->findChild<QWidget*>("podium_place_2"), nullptr);
    EXPECT_NE(podium->findChild<QWidget*>("podium_place_1"), nullptr);
}

TEST(GuildBoards, GuildsAndTheChoiceKeptAcrossVisits) {
    GuildFixture f;
    // No entries and a null "mine": the board shows its empty message and builds no own line at
    // all.
    f.answer("GET", "/leaderboard/power", Record{{"entries", Record::array()}, {"mine", nullptr}});
    f.answer("GET", "/leaderboard/guilds",
             Record{{"entries", Record::array({Record{{"tag", "ARD"},
                                                      {"name", "Les Ardents"},
                                                      {"gvg_points", 420},
                                                      {"gvg_wins", 5}},
                                               Record{{"tag", "LUNE"},
                                                      {"name", "Lune d'argent"},
                                                      {"gvg_points", 300},
                                                      {"gvg_wins", 2}}})},
                    {"mine", Record{{"rank", 2},
                                    {"tag", "LUNE"},
                                    {"name", "Lune d'argent"},
                                    {"gvg_points", 300}}}});
    f.open();
    f.press_tab("board");
    ASSERT_TRUE(
        f.wait_until([&] { return f.shows("Personne dans ce classement pour l'instant."); }));
    EXPECT_EQ(f.find<QWidget>("board_mine"), nullptr);
    f.click(f.find("board_guilds"));
    ASSERT_TRUE(f.wait_until([&] { return f.all<QWidget>("board_row").size() == 2; }));
    EXPECT_TRUE(f.shows("Ta guilde : 2e · [LUNE] Lune d'argent · 300 points"));
    EXPECT_EQ(f.find<GuildBoardRow>("board_row")->value(), "420 pts · 5 vict.");
    // Guild rows put the tag before the name, whereas player rows put it after, as in "Lina
    // [ARD]".
    EXPECT_EQ(f.find<GuildBoardRow>("board_row")->name(), "[ARD] Les Ardents");
    // The entries carry no emblem, yet the row still holds a crest of the fixed size.
    EXPECT_EQ(f.find<GuildBoardRow>("board_row")->findChild<GuildCrest*>()->size(), QSize(44, 44));
    // shows() compares whole label texts, so the row's "420 pts · 5 vict." cannot satisfy this; a
    // label with the points alone has to exist.
    EXPECT_TRUE(f.shows("420 pts"));
    auto* podium = f.find<QWidget>("podium");
    ASSERT_NE(podium, nullptr);
    // Two entries: the second place stands left of the first.
    auto* row = podium->layout();
    // Exactly two items also means that nothing is kept in the layout for an absent third place.
    ASSERT_EQ(row->count(), 2);
    EXPECT_EQ(row->itemAt(0)->widget()->objectName(), "podium_place_2");
    EXPECT_EQ(row->itemAt(1)->widget()->objectName(), "podium_place_1");
    f.screenshot("guild_board_guilds");
    // Back to "Puissance", away and back: still "Puissance".
    f.click(f.find("board_power"));
    ASSERT_TRUE(f.settle());
    f.press_tab("guild");
    f.press_tab("board");
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.hall->board(), "power");
    // Compares addresses: the last request for the power board must be the very last request of
    // the log. Had the return to the tab asked for another board, that request would stand at the
    // back instead.
    EXPECT_EQ(f.last("GET", "/leaderboard/power"), &f.server().requests().back());
}

TEST(GuildBoards, LongNamesAreCutWithAnEllipsis) {
    GuildFixture f;
    // Far wider than a row of the portrait window, so the label has to cut it; the second entry is
    // short and must stay whole.
    const std::string long_name(120, 'L');
    f.answer("GET", "/leaderboard/power",
             Record{{"entries", Record::array({_player_row(long_name, 500, "ARD"),
                                               _player_row("Bref", 400)})}});
    f.open(720, 1280);
    f.press_tab("board");
    ASSERT_TRUE(f.wait_until([&] { return f.all<GuildBoardRow>("board_row").size() == 2; }));
    f.frame();
    const auto rows = f.all<GuildBoardRow>("board_row");
    EXPECT_TRUE(rows[0]->shown_name().endsWith(QChar(0x2026)))
        << rows[0]->shown_name().toStdString();
    EXPECT_LT(rows[0]->shown_name().size(), 120);
    // 120 letters plus the six characters of " [ARD]". name() keeps the full text and only
    // shown_name() is cut.
    EXPECT_EQ(rows[0]->name().size(), 126);
    EXPECT_EQ(rows[1]->shown_name(), "Bref");
    // A long name must not push its row beyond the window either.
    for (QWidget* row : f.all<QWidget>("board_row")) EXPECT_LE(row->width(), f.window.width());
}

TEST(GuildBoards, RowsOfTheWrongKind) {
    GuildFixture f;
    // One entry lacks a name, one is a bare text and one has a number as its name. Two rows are
    // expected from the three, the bare text being the only one that is no record with fields.
    f.answer("GET", "/leaderboard/power",
             Record{{"entries",
                     Record::array({Record{{"power", 5}}, Record("x"), Record{{"username", 3}}})},
                    {"mine", "moi"}});
    f.open();
    f.press_tab("board");
    ASSERT_TRUE(f.wait_until([&] { return f.all<QWidget>("board_row").size() == 2; }));
    // A text in place of the "mine" record counts as having no own line.
    EXPECT_EQ(f.find<QWidget>("board_mine"), nullptr);
}

}  // namespace
}  // namespace ardanel::testing
