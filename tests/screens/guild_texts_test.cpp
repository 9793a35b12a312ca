// The guild hall's plain texts, without widgets: dates, ranks, plurals, the role buttons a viewer
// sees and the raid outcome.
#include "screens/guild_texts.h"

#include <gtest/gtest.h>

#include "ui/ui_kit.h"

namespace ardanel {
namespace {

TEST(GuildTexts, FrenchDates) {
    // Input on the left, shown text on the right. A real date loses its year and leading zero:
    // 2026-03-02 gives 2 mars. The other inputs come back unchanged, so the hall shows odd text as
    // it is. They cover days outside the month, a wrong number of parts, words, and a signed
    // number such as +3, which a lenient integer parser could accept.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"2026-03-02", "2 mars"},
        {"2026-01-31", "31 janvier"},
        {"2026-08-15", "15 août"},
        {"2026-12-01", "1 décembre"},
        {"2028-02-29", "29 février"},
        {"2026-02-29", "2026-02-29"},  // not a leap year
        {"2026-13-02", "2026-13-02"},  // no thirteenth month
        {"2026-00-10", "2026-00-10"},
        {"2026-04-31", "2026-04-31"},
        {"2026-04-00", "2026-04-00"},
        {"2026-3", "2026-3"},
        {"2026-03-02-01", "2026-03-02-01"},
        {"2026-mars-02", "2026-mars-02"},
        {"2026-+3-02", "2026-+3-02"},
        {"--", "--"},
        {"", ""},
        {"lundi", "lundi"},
    };
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(GuildTexts::fr_date(QString::fromUtf8(given)), QString::fromUtf8(shown)) << given;
}

TEST(GuildTexts, RanksAndPlurals) {
    // The ending er belongs to 1 alone; 21 gives 21e, so the rule looks at the whole number and
    // not at its last digit.
    EXPECT_EQ(GuildTexts::rank_text(1), "1er");
    EXPECT_EQ(GuildTexts::rank_text(2), "2e");
    EXPECT_EQ(GuildTexts::rank_text(21), "21e");
    // French keeps the singular for zero, so the s starts at 2.
    EXPECT_EQ(GuildTexts::plural(0), "");
    EXPECT_EQ(GuildTexts::plural(1), "");
    EXPECT_EQ(GuildTexts::plural(2), "s");
}

TEST(GuildTexts, RoleButtonsAViewerSees) {
    using B = GuildTexts::RoleButton;
    // The values are the label, the action, the role to give and a flag, which is true for lead
    // and kick.
    const B demote{"Rétrograder", "role", "membre", false};
    const B promote{"Officier", "role", "officier", false};
    const B lead{"Chef", "role", "chef", true};
    const B kick{"Exclure", "kick", "", true};
    struct Case {
        const char* viewer;
        const char* member;
        bool own;
        std::vector<B> expected;
    };
    // A chef facing someone else gets three buttons: demote first for an officier, promote first
    // for the other roles, an unknown one included. An officier gets the kick alone, and just for
    // a role that is exactly membre. Neither of them gets a button on the own row.
    const std::vector<Case> cases = {
        {"chef", "officier", false, {demote, lead, kick}},
        {"chef", "membre", false, {promote, lead, kick}},
        {"chef", "chef", false, {promote, lead, kick}},
        {"chef", "inconnu", false, {promote, lead, kick}},
        {"chef", "chef", true, {}},
        {"officier", "membre", false, {kick}},
        {"officier", "officier", false, {}},
        {"officier", "chef", false, {}},
        {"officier", "inconnu", false, {}},
        {"officier", "membre", true, {}},
        {"membre", "membre", false, {}},
        {"membre", "chef", false, {}},
        {"", "membre", false, {}},
    };
    for (const Case& c : cases) {
        const auto got = GuildTexts::role_buttons(QString::fromUtf8(c.viewer),
                                                  QString::fromUtf8(c.member), c.own);
        // Comparing the vectors also fixes the order of the buttons, and the message names the
        // pair that failed.
        EXPECT_EQ(got, c.expected) << c.viewer << " on " << c.member << (c.own ? " (own)" : "");
    }
}

TEST(GuildTexts, RoleNamesAndColours) {
    EXPECT_EQ(GuildTexts::role_name("chef"), "Chef");
    EXPECT_EQ(GuildTexts::role_name("officier"), "Officier");
    EXPECT_EQ(GuildTexts::role_name("membre"), "Membre");
    // An unknown role is shown by its own key in the muted colour, so a role the hall does not
    // know stays readable.
    EXPECT_EQ(GuildTexts::role_name("tresorier"), "tresorier");
    EXPECT_EQ(GuildTexts::role_color("chef"), UIKit::RARITY_COLORS.at(5));
    EXPECT_EQ(GuildTexts::role_color("officier"), UIKit::RARITY_COLORS.at(4));
    EXPECT_EQ(GuildTexts::role_color("tresorier"), UIKit::COL_MUTED);
}

TEST(GuildTexts, RaidOutcome) {
    const QString tail = "\n\nTout est versé lundi, dans ta boîte aux lettres.";
    struct Case {
        const char* name;
        Record answer;
        QString expected;
    };
    // A kill names the next level: boss_level 4 gives niveau 5. Missing damage reads as 0 and a
    // missing killed as no kill. The reward paragraph needs an object, so a list or null drops it
    // while the rest stays. The word butin follows its count, but gemmes keeps its s even at 0.
    const std::vector<Case> cases = {
        {"a hit", Record{{"damage", 12345}, {"killed", false}, {"boss_level", 4}},
         "Dégâts infligés : 12 345" + tail},
        {"a kill at level 4", Record{{"damage", 800}, {"killed", true}, {"boss_level", 4}},
         "Coup fatal ! Le boss tombe et revient au niveau 5.\n\nDégâts infligés : 800" + tail},
        {"with a reward",
         Record{
             {"damage", 5},
             {"raid", Record{{"my_reward", Record{{"gems", 30}, {"gold", 1500}, {"drops", 1}}}}}},
         "Dégâts infligés : 5\n\nTes récompenses de fin de semaine, pour l'instant :\n30 gemmes · "
         "1 500 or · 1 butin" +
             tail},
        {"two drops",
         Record{{"damage", 5},
                {"raid", Record{{"my_reward", Record{{"gems", 0}, {"gold", 0}, {"drops", 2}}}}}},
         "Dégâts infligés : 5\n\nTes récompenses de fin de semaine, pour l'instant :\n0 gemmes · "
         "0 or · 2 butins" +
             tail},
        {"a reward that is a list",
         Record{{"damage", 5}, {"raid", Record{{"my_reward", Record::array({1, 2})}}}},
         "Dégâts infligés : 5" + tail},
        {"a null reward", Record{{"damage", 5}, {"raid", Record{{"my_reward", nullptr}}}},
         "Dégâts infligés : 5" + tail},
        {"nothing", Record::object(), "Dégâts infligés : 0" + tail},
    };
    for (const Case& c : cases) EXPECT_EQ(GuildTexts::raid_outcome(c.answer), c.expected) << c.name;
}

TEST(GuildTexts, RaidRuleAndAttackLines) {
    EXPECT_TRUE(GuildTexts::raid_rules(
                    Record{{"attacks_per_day", 0}, {"rounds", 8}, {"mvp_bonus_drops", 2}})
                    .contains("l'attaque sans limite, pendant 8 tours"));
    EXPECT_TRUE(GuildTexts::raid_rules(Record{{"attacks_per_day", 3}})
                    .contains("l'attaque 3 fois par jour"));
    // The daily limit decides the wording: with attacks_per_day at 0 the line says unlimited even
    // though attacks_left is 0.
    EXPECT_EQ(GuildTexts::raid_attacks_line(Record{{"attacks_per_day", 0}, {"attacks_left", 0}}),
              "Attaques illimitées");
    EXPECT_EQ(GuildTexts::raid_attacks_line(Record{{"attacks_per_day", 3}, {"attacks_left", 2}}),
              "Attaques restantes aujourd'hui : 2 / 3");
}

}  // namespace
}  // namespace ardanel
