// A small program for the save tests: an offline game in the folder given first (packaged files
// from the folder given second) that saves after every change, forever, printing the gems of
// each save once it is written. The tests kill it at random points.

#include <QCoreApplication>
#include <cstdio>

#include "core/packaged_files.h"
#include "net/api.h"
#include "net/user_folder.h"
#include "state/player_data.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    QCoreApplication app(argc, argv);
    ardanel::UserFolder::set_override(argv[1]);
    ardanel::PackagedFiles::set_root(argv[2]);
    ardanel::Api api;
    ardanel::PlayerData player(api);
    if (player.online) return 3;
    for (;;) {
        player.gems += 1;
        // A bag that grows and then starts again, so that saves differ in length.
        if (player.items.size() >= 400) player.items = ardanel::Record::array();
        const std::string uid = "i" + std::to_string(player.next_uid++);
        player.items.push_back(ardanel::Record{{"uid", uid},
                                               {"slot", "arme"},
                                               {"rarity", 4},
                                               {"level", 3},
                                               {"runes", {"", ""}},
                                               {"hero", ""},
                                               {"locked", false}});
        player.save_game();
        std::printf("%lld\n", static_cast<long long>(player.gems));
        std::fflush(stdout);
    }
}
