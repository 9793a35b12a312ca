#pragma once
// ServerConfig: the settings of one game server process, read from its "serveur.cfg".

#include <string>

#include "core/settings_file.h"
#include "store.h"

namespace ardanel {

struct ServerConfig {
    // [server]: where it listens; off the machine itself only with a certificate and its key
    // (PEM files).
    std::string address = "127.0.0.1";
    int port = 8000;
    std::string certificate;
    std::string private_key;
    // [database]: driver QSQLITE (file, in the data folder by default) or QPSQL.
    StoreConfig store;
    // [security]: the password hashing cost ("interactive"; "minimum" only for tests) and its
    // threads, the session length, and the log-in attempts allowed in a window of seconds.
    std::string hash_cost = "interactive";
    int hash_threads = 2;
    int session_days = 30;
    int attempts_per_pseudo = 10;
    int attempts_per_address = 50;
    int attempt_window = 900;
    // [push]: the public key the web page subscribes with; empty means no notifications.
    std::string push_key;

    // Reads the settings; a relative database file is taken in the data folder.
    static ServerConfig from_settings(const SettingsFile& file, const std::string& data_dir);
};

}  // namespace ardanel
