// ardanel-serveur: the stand-in game server.
//   ardanel-serveur [--config FILE] [--data DIR] [--port N]   serves (port 0: any free port)
//   ardanel-serveur [--config FILE] [--data DIR] admin PSEUDO  makes an account administrator
// The first line it prints is "listening on ADDRESS:PORT".

#include <QCoreApplication>
#include <QDir>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "game_server.h"

namespace {

// Gives back 2 so that a caller can end with it directly; failures while running end with 1
// instead.
int _usage() {
    std::fprintf(stderr,
                 "usage: ardanel-serveur [--config FILE] [--data DIR] [--port N]\n"
                 "       ardanel-serveur [--config FILE] [--data DIR] admin PSEUDO\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    app.setApplicationName("ardanel-serveur");

    std::string config_path;
    std::string data_dir = "serveur-donnees";
    std::optional<int> port;
    std::vector<std::string> words;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that is the last word has no value, so it falls through to the "--" branch
        // below and ends in the usage text.
        const bool has_value = i + 1 < args.size();
        if (a == "--config" && has_value) {
            config_path = args[++i];
        } else if (a == "--data" && has_value) {
            data_dir = args[++i];
        } else if (a == "--port" && has_value) {
            const std::string& v = args[++i];
            int n = -1;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The whole word must be a number in range: "80x" stops at the x and is refused, and
            // so is "70000"; 0 passes.
            if (ec != std::errc() || end != v.data() + v.size() || n < 0 || n > 65535)
                return _usage();
            port = n;
        } else if (a.rfind("--", 0) == 0) {
            return _usage();
        } else {
            words.push_back(a);
        }
    }
    // Either no plain word at all, which serves, or exactly "admin" and a pseudo.
    if (!words.empty() && !(words.size() == 2 && words[0] == "admin")) return _usage();

    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    // Without --config the settings are looked for in the data directory, so --data alone moves
    // both.
    if (config_path.empty())
        config_path = (std::filesystem::path(data_dir) / "serveur.cfg").string();
    ardanel::SettingsFile settings;
    // A missing file leaves every default.
    if (std::filesystem::exists(config_path) && !settings.load(config_path)) {
        std::fprintf(stderr, "ardanel-serveur: cannot read %s\n", config_path.c_str());
        return 1;
    }
    ardanel::ServerConfig config = ardanel::ServerConfig::from_settings(settings, data_dir);
    // The command line wins over the settings file. The optional tells a given port 0 from no port
    // given.
    if (port) config.port = *port;

    ardanel::GameServer server(config);
    std::string error;
    // The admin command opens the store without starting the server, and ends before the event
    // loop.
    if (!words.empty()) {
        if (!server.open_store(&error)) {
            std::fprintf(stderr, "ardanel-serveur: %s\n", error.c_str());
            return 1;
        }
        if (!server.accounts().grant_admin(words[1])) {
            std::fprintf(stderr, "ardanel-serveur: no account is named %s\n", words[1].c_str());
            return 1;
        }
        std::printf("%s is now an administrator\n", words[1].c_str());
        return 0;
    }
    if (!server.start(&error)) {
        std::fprintf(stderr, "ardanel-serveur: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on %s\n", server.listening_address().c_str());
    // Standard output to a pipe is buffered and exec() blocks while serving, so without the flush
    // a program waiting for this line would not see it.
    std::fflush(stdout);
    // Goes to stderr, which keeps the address line the first one on stdout.
    if (config.hash_cost != "interactive") {
        std::fprintf(stderr,
                     "ardanel-serveur: passwords are hashed at the cost \"%s\", for tests only\n",
                     config.hash_cost.c_str());
    }
    return app.exec();
}
