#pragma once
// Accounts: the game server's account and session routes (sign-up, log-in, log-out, age
// notice, recovery code, password change and recovery, the refused e-mail routes, client
// reports, push subscriptions, the administrators' password reset) and the bearer-token check
// of every other route. The player's state ("/me" among them) is the player routes'.

#include <QCoro/QCoroTask>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/clock.h"
#include "core/record.h"
#include "endpoint_table.h"
#include "router.h"
#include "secrets.h"
#include "server_config.h"
#include "store.h"

namespace ardanel {

class Accounts {
  public:
    static constexpr const char* PSEUDO_EMPTY = "Choisis un pseudo.";
    static constexpr const char* PSEUDO_LENGTH = "Le pseudo doit faire de 3 à 16 caractères.";
    static constexpr const char* PSEUDO_CHARACTERS = "Le pseudo contient un caractère interdit.";
    static constexpr const char* PSEUDO_TAKEN = "Ce pseudo est déjà pris.";
    static constexpr const char* PASSWORD_RULE =
        "Le mot de passe doit contenir au moins 8 caractères, dont une majuscule et un chiffre.";
    static constexpr const char* AGE_REQUIRED =
        "Pour créer un compte, confirme que tu as au moins 16 ans.";
    static constexpr const char* WRONG_LOGIN = "Pseudo ou mot de passe incorrect.";
    static constexpr const char* WRONG_PASSWORD = "Mot de passe incorrect.";
    static constexpr const char* WRONG_CODE = "Pseudo ou code de secours incorrect.";
    static constexpr const char* TOO_MANY = "Trop de tentatives. Réessaie dans quelques minutes.";
    static constexpr const char* NO_EMAIL =
        "Les e-mails ne sont pas disponibles sur ce serveur : utilise un code de secours.";
    static constexpr const char* UNKNOWN_PLAYER = "Joueur introuvable.";
    static constexpr const char* UNAVAILABLE = Router::UNAVAILABLE;
    static constexpr const char* STATE_UNREADABLE =
        "L'état de ce joueur est illisible : il est conservé tel quel. Contacte le support.";

    Accounts(Store& store, PasswordHasher& hasher, const ServerConfig& config, Clock& clock);

    void add_routes(EndpointTable& table);
    // The session of a request's bearer token, with the account's administrator flag.
    Router::Authentication authenticate(const HttpRequest& request);

    // Where the player's game state joins the account answers: the game's keys of the state
    // ("state" of every answer; none when the stored state cannot be read) and the first stored
    // state of a new account. Without them the state carries the account's keys only and a new
    // account stores an empty object.
    using PlayerView = std::function<std::optional<Record>(int64_t account_id)>;
    using NewPlayer = std::function<std::string()>;
    void set_player_view(PlayerView view) { _player_view = std::move(view); }
    void set_new_player(NewPlayer make) { _new_player = std::move(make); }
    // The whole state of an account as its answers carry it; none when its game state cannot
    // be read.
    std::optional<Record> state_of(const AccountRow& account);
    // The same over the game's keys already at hand; none when the account cannot be read.
    std::optional<Record> state_with(int64_t account_id, Record game);

    // Gives an account the administrator flag (the server program's "admin" command): false
    // when no account has that pseudo.
    bool grant_admin(const std::string& pseudo);

    // The sign-up checks. The pseudo is taken trimmed (any white space at both ends) and in
    // composed form; its key is that form case-folded.
    static std::string clean_pseudo(const std::string& typed);
    static std::string pseudo_problem(const std::string& clean);
    static std::string pseudo_key(const std::string& clean);
    static std::string password_problem(const std::string& password);

  private:
    QCoro::Task<HttpReply> _options(RouteCall call);
    QCoro::Task<HttpReply> _register(RouteCall call);
    QCoro::Task<HttpReply> _login(RouteCall call);
    QCoro::Task<HttpReply> _logout(RouteCall call);
    QCoro::Task<HttpReply> _notice(RouteCall call);
    QCoro::Task<HttpReply> _recovery_code(RouteCall call);
    QCoro::Task<HttpReply> _password(RouteCall call);
    QCoro::Task<HttpReply> _recover(RouteCall call);
    QCoro::Task<HttpReply> _email(RouteCall call);
    QCoro::Task<HttpReply> _client(RouteCall call);
    QCoro::Task<HttpReply> _push_key(RouteCall call);
    QCoro::Task<HttpReply> _push_subscribe(RouteCall call);
    QCoro::Task<HttpReply> _push_unsubscribe(RouteCall call);
    QCoro::Task<HttpReply> _admin_password(RouteCall call);

    int64_t _now() const { return _clock.unix_seconds(); }
    // True when the pseudo or the address has used up its attempts of that action.
    bool _limited(const std::string& action, const std::string& key, const QHostAddress& peer);
    void _count(const std::string& action, const std::string& key, const QHostAddress& peer);
    // A new session: its token, or empty when it could not be stored.
    std::string _open_session(int64_t account_id);
    HttpReply _logged_in(const AccountRow& account, const std::string& token);
    HttpReply _state_reply(int64_t account_id);
    Record _state_over(const AccountRow& account, Record game);
    // Checks a password against an account (or against nothing, in the same time).
    QCoro::Task<bool> _check_password(std::optional<AccountRow> account, std::string password);

    Store& _store;
    PasswordHasher& _hasher;
    const ServerConfig& _config;
    Clock& _clock;
    PlayerView _player_view;
    NewPlayer _new_player;
    std::string _decoy_hash;  // hashed once, checked when a pseudo has no account
};

}  // namespace ardanel
