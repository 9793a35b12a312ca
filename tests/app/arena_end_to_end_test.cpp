// The arena end to end against the stand-in game server in this process (SQLite): two players,
// the arena tab of the main screen's combat screen, an attack on the other player and its
// result, and the tab drawn again from the status that came with it.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/combat_screen.h"
#include "core/clock.h"
#include "engine/text_label.h"
#include "server/server_support.h"
#include "ui/button.h"
#include "ui/main_screen.h"
#include "ui/shell_fixture.h"
#include "support/widget_screenshot.h"

namespace ardanel {
namespace {

using testing::LocalServer;
using testing::ShellFixture;

TEST(ArenaEndToEnd, TwoPlayersAnAttackAndItsResult) {
    const ShellFactories saved = shell_factories();
    install_combat_screen();
    ManualClock server_clock{1767225600.0 + 12 * 3600};
    LocalServer local("sqlite", server_clock);
    ASSERT_TRUE(local.ok()) << local.error();
    {
        // The other player, with a defence the arena can offer.
        testing::Client other(local.url());
        ASSERT_TRUE(other.sign_up("Mira", "Secret123").ok);
        ASSERT_TRUE(other.call("POST", "/camp", Record{{"camp", "Ombre"}}).ok);
        ASSERT_TRUE(other.call("GET", "/pvp").ok);
    }
    Record config = Record::object();
    config["url"] = local.url();
    ShellFixture f(true, {{Api::SERVER_CONFIG, dump_json(config)}});
    ASSERT_EQ(f.session.login("Lina", "Secret123", true, {}, true), "");
    ASSERT_FALSE(f.session.remote("POST", "/camp", Record{{"camp", "Lumière"}}).empty());
    MainScreen* m = f.start(1280, 720);
    ASSERT_TRUE(f.until([&] { return f.player().logged_in; }));

    auto* combat = dynamic_cast<CombatScreen*>(m->screen(QStringLiteral("combat")));
    ASSERT_NE(combat, nullptr);
    m->show_screen(QStringLiteral("combat"));
    f.click(combat->findChild<Button*>(QStringLiteral("tab_arena")));
    const auto pseudos = [&] {
        QStringList out;
        for (TextLabel* l : combat->findChildren<TextLabel*>(QStringLiteral("opponent_pseudo")))
            if (l->isVisibleTo(combat)) out << l->text();
        return out;
    };
    ASSERT_TRUE(f.until([&] { return pseudos().contains(QStringLiteral("Mira")); }, 10000))
        << combat->findChild<TextLabel*>(QStringLiteral("info_line"))->text().toStdString();
    const int64_t rating = get_int(combat->pvp(), "rating", -1);
    // The combat screen alone: the welcome scene plays over the main screen meanwhile.
    const auto shot = [&](const char* name) {
        testing::save_screenshot(*combat, name);
    };
    shot("arena_online_1280x720");

    Button* fight = nullptr;
    for (Button* b : combat->findChildren<Button*>(QStringLiteral("arena_fight")))
        if (b->isVisibleTo(combat)) fight = b;
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(fight->isEnabled());
    f.click(fight);
    ASSERT_TRUE(f.until([&] { return combat->fight_shown(); }, 10000));
    EXPECT_EQ(combat->findChild<TextLabel*>(QStringLiteral("enemy_caption"))->text(),
              QStringLiteral("MIRA"));
    f.click(combat->findChild<Button*>(QStringLiteral("skip_button")));
    ASSERT_TRUE(f.until([&] { return combat->result_shown(); }, 10000));
    const QString text = combat->findChild<TextLabel*>(QStringLiteral("result_text"))->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Contre Mira.\n\nCote : %1 → ").arg(rating)))
        << text.toStdString();
    EXPECT_EQ(combat->result_back()->text(), QStringLiteral("Retour à l'Arène"));
    shot("arena_online_result_1280x720");
    f.click(combat->result_back());
    f.frames(2);
    EXPECT_FALSE(combat->fight_shown());
    EXPECT_TRUE(combat->findChild<QWidget*>(QStringLiteral("list_view"))->isVisible());
    EXPECT_TRUE(pseudos().size() >= 1);
    shell_factories() = saved;
}

}  // namespace
}  // namespace ardanel
