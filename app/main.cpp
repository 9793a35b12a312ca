// The ardanel executable: packaged files beside the program, the run's singletons in their
// order, then the window with the main screen.
#include <QApplication>
#include <memory>

#include "battle/combat_screen.h"
#include "core/packaged_files.h"
#include "dialogs/account_dialog.h"
#include "dialogs/account_security.h"
#include "dialogs/achievements_dialog.h"
#include "dialogs/admin_dashboard.h"
#include "dialogs/event_dialog.h"
#include "dialogs/news_dialog.h"
#include "dialogs/notify_dialog.h"
#include "dialogs/shard_shop_dialog.h"
#include "dialogs/shop_dialog.h"
#include "dialogs/support_dialog.h"
// Chat, friends, mail, profiles, wardrobe and the arena meta.
#include "dialogs/chat_panel.h"
#include "dialogs/friends_dialog.h"
#include "dialogs/mailbox_dialog.h"
#include "dialogs/meta_dialog.h"
#include "dialogs/profile_dialog.h"
#include "dialogs/wardrobe_dialog.h"
#include "dialogs/trials_dialog.h"
#include "engine/audio.h"
#include "engine/audio_output.h"
#include "net/api.h"
#include "net/page_host.h"
#include "net/user_folder.h"
#include "screens/gacha_screen.h"
#include "screens/home_screen.h"
#include "screens/quest_screen.h"
#include "screens/guild_screen.h"
#include "screens/team_screen.h"
#include "state/content_pack.h"
#include "state/player_data.h"
#include "ui/main_screen.h"
#include "ui/visuals.h"

namespace ardanel {
namespace {

// ---- Start-up of the run's singletons -------------------------------------------------------
// Content packs first (a pack must be mounted before any packaged file is read), then the
// server link, then the settings singletons, then the player state, which reads all of them.
// They live until the end of main, after the main window is gone.
struct RunSingletons {
    // The desktop has no hosting web page: the game's own log-in form, no push notifications.
    NullPageHost page;
    std::unique_ptr<ContentPack> content;
    std::unique_ptr<Api> api;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<PlayerData> player;
};

void start_run_singletons(RunSingletons& run) {
    set_page_host(&run.page);
    run.content = std::make_unique<ContentPack>();
    run.api = std::make_unique<Api>();
    Visuals::instance();
    // Silent without a display or an audio device.
    run.audio = std::make_unique<Audio>(UserFolder::file(Audio::SETTINGS), make_audio_output());
    run.player = std::make_unique<PlayerData>(*run.api);
}
// ---------------------------------------------------------------------------------------------

}  // namespace
}  // namespace ardanel

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ardanel"));
    ardanel::PackagedFiles::set_root(QApplication::applicationDirPath().toStdString());
    ardanel::RunSingletons run;
    ardanel::start_run_singletons(run);
    ardanel::install_gacha_screen();
    ardanel::install_team_screen();
    ardanel::install_combat_screen();
    ardanel::install_shop_dialog();
    ardanel::install_shard_shop_dialog();
    ardanel::install_news_dialog();
    ardanel::install_event_dialog();
    ardanel::install_notify_dialog();
    ardanel::install_achievements_dialog();
    ardanel::install_account_security();
    ardanel::install_account_dialog();
    ardanel::install_support_dialog();
    ardanel::install_admin_dashboard();
    // Chat, friends, mail, profiles, wardrobe and the arena meta.
    ardanel::install_chat_panel();
    ardanel::install_friends_dialog();
    ardanel::install_mailbox_dialog();
    ardanel::install_meta_dialog();
    ardanel::install_wardrobe_dialog();
    ardanel::install_profile_dialog();
    ardanel::install_trials_dialog();
    // The home town and its quest board.
    ardanel::install_home_screen();
    ardanel::install_quest_screen();
    // The guild hall.
    ardanel::install_guild_screen();
    auto window = std::make_unique<ardanel::ShellWindow>(*run.player, *run.audio);
    window->show();
    const int code = QApplication::exec();
    // The interface goes before the singletons it reads.
    window.reset();
    return code;
}
