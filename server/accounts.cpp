/*
 * Serves the account side of the game server: registration, login and logout, password changes and
 * recovery, client reports and push subscriptions. add_routes ties each endpoint to a coroutine
 * that reads the body, works through the store and the password hasher, and answers with JSON or
 * an error status. Names typed by players pass through clean_pseudo and pseudo_key before a
 * lookup, so that every spelling of one name meets the same account. Session tokens and recovery
 * codes reach the store only as hashes. Replies that carry a player state are built by
 * _state_over, which lays the account's own keys over the game's.
 */
#include "accounts.h"

#include <QString>

#include "core/dates.h"
#include "guilds.h"

namespace ardanel {

namespace {

constexpr const char* SUBSCRIPTION_INVALID = "Champ « subscription » invalide.";
constexpr const char* PLATFORM_INVALID = "Champ « platform » invalide.";
constexpr const char* NOTICE_INVALID = "Champ « age_confirmed » invalide.";

// Blank letters and joiners that draw nothing although their category is a letter or a mark.
bool _invisible(char32_t c) {
    // pseudo_problem asks this before it looks at the category, since its default branch lets
    // letters and marks through.
    switch (c) {
        case 0x034F:
        case 0x115F:
        case 0x1160:
        case 0x17B4:
        case 0x17B5:
        case 0x180E:
        case 0x2800:
        case 0x3164:
        case 0xFFA0:
            return true;
        default:
            return false;
    }
}

// The UTC day of a moment.
std::string _day_key(int64_t unix_seconds) {
    // An offset of 0 keeps the server's own time zone out: second 86 399 still falls on the first
    // day of 1970, second 86 400 on the next.
    return date_key(local_from_offset(unix_seconds, 0).date);
}

Record _ok() {
    Record r = Record::object();
    r["ok"] = true;
    return r;
}

}  // namespace

Accounts::Accounts(Store& store, PasswordHasher& hasher, const ServerConfig& config, Clock& clock)
    : _store(store), _hasher(hasher), _config(config), _clock(clock) {}

// Composing to NFC makes one text of the two ways to type an accent. "Léa" typed with a separate
// accent is four code points and becomes three, which matters for the length rule in
// pseudo_problem and for the key.
std::string Accounts::clean_pseudo(const std::string& typed) {
    return QString::fromStdString(typed)
        .trimmed()
        .normalized(QString::NormalizationForm_C)
        .toStdString();
}

// Expects the output of clean_pseudo and returns an empty string when the name is fine. Lengths
// are counted in code points, not in UTF-8 bytes or UTF-16 units, so an emoji outside the basic
// plane counts once.
std::string Accounts::pseudo_problem(const std::string& clean) {
    const QList<uint> points = QString::fromStdString(clean).toUcs4();
    if (points.isEmpty()) return PSEUDO_EMPTY;
    if (points.size() < 3 || points.size() > 16) return PSEUDO_LENGTH;
    for (const uint c : points) {
        if (c == '*' || _invisible(c)) return PSEUDO_CHARACTERS;
        switch (QChar::category(c)) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Other_Surrogate:
            case QChar::Other_PrivateUse:
            case QChar::Other_NotAssigned:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                return PSEUDO_CHARACTERS;
            case QChar::Separator_Space:
                // The plain space is the one space allowed inside a name. No-break and wide spaces
                // look like it but would make a different key.
                if (c != ' ') return PSEUDO_CHARACTERS;
                break;
            default:
                break;
        }
    }
    return {};
}

// The identity of a name: accounts are stored and looked up by this value, while the typed form is
// kept for display. "Straße" goes to "STRASSE" and then "strasse", so it collides with "strasse"
// on purpose. Changing these steps would leave accounts already stored under keys that no longer
// match.
std::string Accounts::pseudo_key(const std::string& clean) {
    // Upper case first takes the full mappings ("ß" to "SS", ligatures to their letters) that
    // plain case folding leaves out.
    return QString::fromStdString(clean)
        .toUpper()
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C)
        .toStdString();
}

// The password is judged as typed, neither trimmed nor normalised. Length is in code points:
// "Éclair12" has eight and passes, although it takes nine bytes.
std::string Accounts::password_problem(const std::string& password) {
    const QList<uint> points = QString::fromStdString(password).toUcs4();
    bool upper = false;
    bool digit = false;
    for (const uint c : points) {
        // Both tests are needed: the first rules out characters without case, such as digits, and
        // small letters; the second rules out title-case letters. Capitals of any script count,
        // but the digit below must be 0 to 9.
        if (QChar::toLower(c) != c && QChar::toUpper(c) == c) upper = true;
        if (c >= '0' && c <= '9') digit = true;
    }
    if (points.size() < 8 || points.size() > 128 || !upper || !digit) return PASSWORD_RULE;
    return {};
}

void Accounts::add_routes(EndpointTable& table) {
    namespace e = endpoints;
    // Binds a member function to this object, so the object must outlive the table. The call is
    // moved into the member's by-value parameter and so lives in the coroutine's own frame, valid
    // across each co_await.
    const auto route = [this](QCoro::Task<HttpReply> (Accounts::*member)(RouteCall)) {
        return [this, member](RouteCall c) { return (this->*member)(std::move(c)); };
    };
    table.handle(e::AUTH_OPTIONS, route(&Accounts::_options));
    table.handle(e::AUTH_REGISTER, route(&Accounts::_register));
    table.handle(e::AUTH_LOGIN, route(&Accounts::_login));
    table.handle(e::AUTH_LOGOUT, route(&Accounts::_logout));
    table.handle(e::ACCOUNT_NOTICE, route(&Accounts::_notice));
    table.handle(e::RECOVERY_CODE, route(&Accounts::_recovery_code));
    table.handle(e::ACCOUNT_PASSWORD, route(&Accounts::_password));
    table.handle(e::AUTH_RECOVER, route(&Accounts::_recover));
    table.handle(e::ACCOUNT_EMAIL, route(&Accounts::_email));
    table.handle(e::PASSWORD_FORGOT, route(&Accounts::_email));
    table.handle(e::ACTIVITY_CLIENT, route(&Accounts::_client));
    table.handle(e::PUSH_KEY, route(&Accounts::_push_key));
    table.handle(e::PUSH_SUBSCRIBE, route(&Accounts::_push_subscribe));
    table.handle(e::PUSH_UNSUBSCRIBE, route(&Accounts::_push_unsubscribe));
    table.handle(e::ADMIN_PASSWORD, route(&Accounts::_admin_password));
}

Router::Authentication Accounts::authenticate(const HttpRequest& request) {
    const std::string token = Router::bearer_token(request);
    // An empty or overlong token means no session, decided before any hashing or store access.
    if (token.empty() || token.size() > 256) return {};
    Session s;
    s.token_hash = sha256_hex(token);
    // The session and its account in one statement: every request asks.
    const auto owner = _store.session_owner(s.token_hash, _now());
    // The second value tells a store failure from a token that is unknown or expired, as both give
    // no owner.
    if (!owner) return {std::nullopt, _store.failed()};
    s.account_id = owner->account_id;
    s.admin = owner->admin;
    return {s};
}

// Returns nothing when the player view cannot read the game state; the callers turn that into a
// 500. Without a view installed the state holds the account keys alone.
std::optional<Record> Accounts::state_of(const AccountRow& account) {
    if (!_player_view) return _state_over(account, Record::object());
    std::optional<Record> game = _player_view(account.id);
    if (!game) return std::nullopt;
    return _state_over(account, std::move(*game));
}

// For a caller that already has the game record: only the account is read from the store.
std::optional<Record> Accounts::state_with(int64_t account_id, Record game) {
    const auto account = _store.account(account_id);
    if (!account) return std::nullopt;
    return _state_over(*account, std::move(game));
}

Record Accounts::_state_over(const AccountRow& account, Record s) {
    // Anything but an object is replaced, since the keys below need one to be set on.
    if (!s.is_object()) s = Record::object();
    // These assignments come after the game's keys and win over any of the same name. The client
    // learns that a recovery hash exists, not the hash.
    s["recovery_ready"] = !account.recovery_hash.empty();
    s["email_enabled"] = false;
    s["age_confirmed"] = account.age_confirmed;
    s["account_email"] = "";
    s["email_pending"] = "";
    s["user_id"] = account.id;
    s["username"] = account.username;
    s["admin"] = account.admin;
    s["push_devices"] = _store.push_count(account.id);
    s["guild"] = guild_summary(_store, account.id);
    // Runs last, so the hook sees the finished record and can add to it or replace keys.
    if (_state_keys) _state_keys(account.id, s);
    return s;
}

// False when no account has this name as well as when the write fails.
bool Accounts::grant_admin(const std::string& pseudo) {
    const auto account = _store.account_by_key(pseudo_key(clean_pseudo(pseudo)));
    return account && _store.set_admin(account->id, true);
}

// Two separate counts, one for the name and one for the address, and reaching either limit is
// enough. With a limit of 5 per pseudo, five attempts inside the window block the sixth. The
// action is part of the counter's name, so attempts at "recover" do not use up those of "login".
bool Accounts::_limited(const std::string& action, const std::string& key,
                        const QHostAddress& peer) {
    const int64_t since = _now() - _config.attempt_window;
    return _store.count_attempts(action + ":pseudo", key, since) >= _config.attempts_per_pseudo ||
           _store.count_attempts(action + ":address", peer.toString().toStdString(), since) >=
               _config.attempts_per_address;
}

// Must use the same counter names as _limited, or the attempts would never be found.
void Accounts::_count(const std::string& action, const std::string& key, const QHostAddress& peer) {
    const int64_t now = _now();
    _store.add_attempt(action + ":pseudo", key, now);
    _store.add_attempt(action + ":address", peer.toString().toStdString(), now);
    // Old attempts count for nothing any more.
    _store.forget_attempts(now - _config.attempt_window);
}

// Returns the token in clear, or an empty string when the session could not be stored. The store
// gets only its hash, so the token cannot be read back later.
std::string Accounts::_open_session(int64_t account_id) {
    const int64_t now = _now();
    const std::string token = random_token();
    // The cast comes before the multiplication so that the product is computed in 64 bits: 30 days
    // give 2 592 000 seconds.
    if (!_store.add_session(sha256_hex(token), account_id,
                            now + static_cast<int64_t>(_config.session_days) * 86400, now)) {
        return {};
    }
    _store.forget_sessions(now);
    return token;
}

// An empty token is how _open_session reports failure, so it is tested here for both register and
// login.
HttpReply Accounts::_logged_in(const AccountRow& account, const std::string& token) {
    if (token.empty()) return HttpReply::detail(503, UNAVAILABLE);
    Record r = Record::object();
    r["token"] = token;
    std::optional<Record> state = state_of(account);
    if (!state) return HttpReply::detail(500, STATE_UNREADABLE);
    r["state"] = std::move(*state);
    r["mail"] = Record::array();
    return HttpReply::json(std::move(r));
}

// Reads the account again rather than taking a row from the caller, so the reply shows what the
// handler has just written.
HttpReply Accounts::_state_reply(int64_t account_id) {
    const auto account = _store.account(account_id);
    if (!account) return HttpReply::detail(503, UNAVAILABLE);
    Record r = _ok();
    std::optional<Record> state = state_of(*account);
    if (!state) return HttpReply::detail(500, STATE_UNREADABLE);
    r["state"] = std::move(*state);
    return HttpReply::json(std::move(r));
}

// Both arguments are taken by value because the coroutine suspends while hashing and the caller's
// temporaries might not last.
QCoro::Task<bool> Accounts::_check_password(std::optional<AccountRow> account,
                                            std::string password) {
    if (!account) {
        // No such account: the same work as a real check, so that the answer's time does not
        // tell which pseudos exist.
        if (_decoy_hash.empty()) _decoy_hash = co_await _hasher.hash(random_token());
        co_await _hasher.verify(_decoy_hash, std::move(password));
        co_return false;
    }
    co_return co_await _hasher.verify(account->password_hash, std::move(password));
}

QCoro::Task<HttpReply> Accounts::_options(RouteCall) {
    Record r = Record::object();
    r["email_enabled"] = false;
    co_return HttpReply::json(std::move(r));
}

QCoro::Task<HttpReply> Accounts::_register(RouteCall call) {
    const std::string pseudo = clean_pseudo(get_string(call.body, "username"));
    const std::string key = pseudo_key(pseudo);
    const std::string password = get_string(call.body, "password");
    if (_limited("register", key, call.request.peer)) co_return HttpReply::detail(429, TOO_MANY);
    // Registration counts every attempt that gets this far, before the checks, so refused names
    // and passwords count too; login counts only wrong passwords.
    _count("register", key, call.request.peer);

    if (std::string p = pseudo_problem(pseudo); !p.empty()) co_return HttpReply::detail(400, p);
    if (std::string p = password_problem(password); !p.empty()) co_return HttpReply::detail(400, p);
    if (!get_bool(call.body, "age_confirmed")) co_return HttpReply::detail(400, AGE_REQUIRED);
    if (_store.account_by_key(key)) co_return HttpReply::detail(409, PSEUDO_TAKEN);
    // A lookup that finds nothing looks the same whether the name is free or the store failed;
    // only failed() separates them.
    if (_store.failed()) co_return HttpReply::detail(503, UNAVAILABLE);

    AccountRow account;
    account.username = pseudo;
    account.username_key = key;
    account.age_confirmed = true;
    // Other requests may run while the hash is computed, so the name found free above can be taken
    // by the time the account is created.
    account.password_hash = co_await _hasher.hash(password);
    if (account.password_hash.empty()) co_return HttpReply::detail(500, Router::INTERNAL);
    const int64_t now = _now();
    const std::string first_state = _new_player ? _new_player() : std::string("{}");
    account.id = _store.create_account(account, first_state, now);
    // Zero means the key is already in use, a negative value that the store failed. A positive
    // value is the new account's id.
    if (account.id == 0) co_return HttpReply::detail(409, PSEUDO_TAKEN);
    if (account.id < 0) co_return HttpReply::detail(503, UNAVAILABLE);
    co_return _logged_in(account, _open_session(account.id));
}

QCoro::Task<HttpReply> Accounts::_login(RouteCall call) {
    const std::string key = pseudo_key(clean_pseudo(get_string(call.body, "username")));
    if (_limited("login", key, call.request.peer)) co_return HttpReply::detail(429, TOO_MANY);
    const auto account = _store.account_by_key(key);
    // Checked before the password, so that a store failure is not answered as a wrong login or
    // counted against the player.
    if (_store.failed()) co_return HttpReply::detail(503, UNAVAILABLE);
    if (!co_await _check_password(account, get_string(call.body, "password"))) {
        _count("login", key, call.request.peer);
        co_return HttpReply::detail(401, WRONG_LOGIN);
    }
    // The account is certain to exist here: _check_password returns false without one.
    co_return _logged_in(*account, _open_session(account->id));
}

QCoro::Task<HttpReply> Accounts::_logout(RouteCall call) {
    // Ends this session only; the account's other ones stay open.
    if (!_store.delete_session(call.session->token_hash))
        co_return HttpReply::detail(503, UNAVAILABLE);
    co_return HttpReply::json(_ok());
}

QCoro::Task<HttpReply> Accounts::_notice(RouteCall call) {
    // Only true is accepted, so a confirmation cannot be withdrawn through this route.
    if (!get_bool(call.body, "age_confirmed")) co_return HttpReply::detail(400, NOTICE_INVALID);
    if (!_store.set_age_confirmed(call.session->account_id, true)) {
        co_return HttpReply::detail(503, UNAVAILABLE);
    }
    co_return _state_reply(call.session->account_id);
}

QCoro::Task<HttpReply> Accounts::_recovery_code(RouteCall call) {
    const auto account = _store.account(call.session->account_id);
    if (!account) co_return HttpReply::detail(503, UNAVAILABLE);
    // Asking for a code needs the password again, and wrong ones share the "login" counters with
    // _login and _password. The stored username_key is the same value that _login computes from
    // the typed name.
    if (_limited("login", account->username_key, call.request.peer)) {
        co_return HttpReply::detail(429, TOO_MANY);
    }
    if (!co_await _check_password(account, get_string(call.body, "password"))) {
        _count("login", account->username_key, call.request.peer);
        co_return HttpReply::detail(400, WRONG_PASSWORD);
    }
    const std::string code = random_recovery_code();
    // Only the hash of the code's key form is stored, and it replaces the former one, so an older
    // code stops working. _recover must derive its value in the same way.
    if (!_store.set_recovery(account->id, sha256_hex(recovery_code_key(code)))) {
        co_return HttpReply::detail(503, UNAVAILABLE);
    }
    HttpReply reply = _state_reply(account->id);
    reply.body["code"] = code;
    co_return reply;
}

QCoro::Task<HttpReply> Accounts::_password(RouteCall call) {
    const auto account = _store.account(call.session->account_id);
    if (!account) co_return HttpReply::detail(503, UNAVAILABLE);
    const std::string fresh = get_string(call.body, "new_password");
    // The new password is judged first: one that breaks the rule costs no hash and no counted
    // attempt.
    if (std::string p = password_problem(fresh); !p.empty()) co_return HttpReply::detail(400, p);
    if (_limited("login", account->username_key, call.request.peer)) {
        co_return HttpReply::detail(429, TOO_MANY);
    }
    if (!co_await _check_password(account, get_string(call.body, "password"))) {
        _count("login", account->username_key, call.request.peer);
        co_return HttpReply::detail(400, WRONG_PASSWORD);
    }
    const std::string hash = co_await _hasher.hash(fresh);
    // An empty hash is the hasher's sign of failure and must not be stored as a password.
    if (hash.empty()) co_return HttpReply::detail(500, Router::INTERNAL);
    // Every session ends with the old password, this one included.
    if (!_store.set_password(account->id, hash)) co_return HttpReply::detail(503, UNAVAILABLE);
    co_return HttpReply::json(_ok());
}

QCoro::Task<HttpReply> Accounts::_recover(RouteCall call) {
    const std::string key = pseudo_key(clean_pseudo(get_string(call.body, "username")));
    const std::string fresh = get_string(call.body, "new_password");
    if (std::string p = password_problem(fresh); !p.empty()) co_return HttpReply::detail(400, p);
    if (_limited("recover", key, call.request.peer)) co_return HttpReply::detail(429, TOO_MANY);
    const auto account = _store.account_by_key(key);
    if (_store.failed()) co_return HttpReply::detail(503, UNAVAILABLE);
    const std::string typed = sha256_hex(recovery_code_key(get_string(call.body, "code")));
    // An unknown name, an account without a code and a wrong code get the same answer, so the
    // reply does not tell which it was.
    if (!account || account->recovery_hash.empty() || !same_secret(typed, account->recovery_hash)) {
        _count("recover", key, call.request.peer);
        co_return HttpReply::detail(400, WRONG_CODE);
    }
    const std::string hash = co_await _hasher.hash(fresh);
    if (hash.empty()) co_return HttpReply::detail(500, Router::INTERNAL);
    // The code serves once; the new password ends every session.
    if (!_store.set_password(account->id, hash) || !_store.set_recovery(account->id, "")) {
        co_return HttpReply::detail(503, UNAVAILABLE);
    }
    co_return HttpReply::json(_ok());
}

QCoro::Task<HttpReply> Accounts::_email(RouteCall) {
    // No mail leaves this server: the same refusal whatever the address.
    co_return HttpReply::detail(400, NO_EMAIL);
}

QCoro::Task<HttpReply> Accounts::_client(RouteCall call) {
    const std::string platform = get_string(call.body, "platform");
    // A closed list: any other text, the empty one included, is refused before it can reach the
    // reports.
    if (platform != "android" && platform != "installe" && platform != "mobile" &&
        platform != "ordinateur") {
        co_return HttpReply::detail(400, PLATFORM_INVALID);
    }
    const int64_t now = _now();
    if (!_store.add_client_report(call.session->account_id, platform, _day_key(now), now)) {
        co_return HttpReply::detail(503, UNAVAILABLE);
    }
    co_return HttpReply::json(_ok());
}

QCoro::Task<HttpReply> Accounts::_push_key(RouteCall) {
    Record r = Record::object();
    r["key"] = _config.push_key;
    co_return HttpReply::json(std::move(r));
}

QCoro::Task<HttpReply> Accounts::_push_subscribe(RouteCall call) {
    const Record& subscription = get_object(call.body, "subscription");
    const std::string endpoint = get_string(subscription, "endpoint");
    // The whole subscription is stored as text under its endpoint; the size limits below are in
    // bytes.
    const std::string text = dump_json(subscription);
    // A push service address, as the browser gives it.
    if (endpoint.rfind("https://", 0) != 0 || endpoint.size() > 2048 || text.size() > 8192) {
        co_return HttpReply::detail(400, SUBSCRIPTION_INVALID);
    }
    if (!_store.save_push(call.session->account_id, endpoint, text, _now())) {
        co_return HttpReply::detail(503, UNAVAILABLE);
    }
    co_return _state_reply(call.session->account_id);
}

QCoro::Task<HttpReply> Accounts::_push_unsubscribe(RouteCall call) {
    // The account id goes along with the endpoint, so the request names a device of the session's
    // own account.
    if (!_store.delete_push(call.session->account_id, get_string(call.body, "endpoint"))) {
        co_return HttpReply::detail(503, UNAVAILABLE);
    }
    co_return _state_reply(call.session->account_id);
}

QCoro::Task<HttpReply> Accounts::_admin_password(RouteCall call) {
    const auto account =
        _store.account_by_key(pseudo_key(clean_pseudo(get_string(call.body, "username"))));
    // Without this test a store failure would be answered as an unknown player.
    if (_store.failed()) co_return HttpReply::detail(503, UNAVAILABLE);
    if (!account) co_return HttpReply::detail(404, UNKNOWN_PLAYER);
    const std::string password = random_password();
    const std::string hash = co_await _hasher.hash(password);
    if (hash.empty()) co_return HttpReply::detail(500, Router::INTERNAL);
    if (!_store.set_password(account->id, hash)) co_return HttpReply::detail(503, UNAVAILABLE);
    Record r = Record::object();
    r["username"] = account->username;
    // The generated password leaves in clear in this reply alone; the store has only its hash.
    r["password"] = password;
    co_return HttpReply::json(std::move(r));
}

}  // namespace ardanel
