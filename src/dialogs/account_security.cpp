/*
 * Describes each account form as a record, shows it through the inherited form, and handles what
 * the player submits. A mode name ties the steps together: it selects the fields to show, the
 * route and body keys to send, and what happens with the answer. A submission is checked locally
 * where a new password is involved, then posted while a busy flag blocks another one. A failure is
 * written in the form's status line, while a success opens a page to read or, after a password
 * change, ends the session. The install function offers the same form to the login panel.
 */
#include "account_security.h"

#include <QPointer>
#include <array>
#include <exception>

#include "net/api.h"
#include "state/player_data.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

// A new mode needs its name here and a branch in both _config and _route. A name missing here
// opens the password form, and a missing branch falls through to the password case.
constexpr const char* MODES[] = {"email", "forgot", "recover", "code", "password"};

Record _field(const char* key, const char* label, const char* type, int max,
              const std::string& value = {}) {
    Record f{{"key", key}, {"label", label}, {"max", max}};
    // The type and value keys are left out when empty, so a plain text field carries neither.
    if (*type) f["type"] = type;
    if (!value.empty()) f["value"] = value;
    return f;
}

Record _current_password() {
    return _field("password", "Mot de passe actuel", "password", 256);
}

void _add_new_password(Record& fields) {
    fields.push_back(_field("new_password",
                            "Nouveau mot de passe (8 caractères min., 1 majuscule, 1 chiffre)",
                            "password", 128));
    // This second entry exists for the comparison in _send, which looks it up under the key
    // "confirm".
    fields.push_back(_field("confirm", "Confirmer le nouveau mot de passe", "password", 128));
}

// The form of a mode: title, help, fields and submit text.
Record _config(const std::string& mode, const std::string& account_email) {
    // The field keys chosen below are the ones _send reads and _route lists, so a key renamed here
    // must be renamed there too.
    Record fields = Record::array();
    Record c = Record::object();
    if (mode == "email") {
        c["title"] = "Adresse e-mail du compte";
        c["help"] = "Confirme l’adresse avec le lien reçu. Ton adresse reste privée et sert à "
                    "récupérer ton compte.";
        fields.push_back(_field("email", "Adresse e-mail", "email", 254, account_email));
        fields.push_back(_current_password());
        c["submit"] = "Envoyer le lien";
    } else if (mode == "forgot") {
        c["title"] = "Mot de passe oublié";
        c["help"] = "Un lien temporaire sera envoyé si cette adresse est confirmée sur un compte. "
                    "Aucun code à conserver.";
        fields.push_back(_field("email", "Adresse e-mail", "email", 254));
        c["submit"] = "Envoyer le lien";
    } else if (mode == "recover") {
        c["title"] = "Récupérer mon compte";
        c["help"] = "Utilise le code sauvegardé depuis Réglages → Mon compte. Il sera consommé et "
                    "les anciennes sessions seront fermées. Sans code, la récupération reste à "
                    "demander à l’administrateur.";
        fields.push_back(_field("username", "Pseudo", "", 16));
        fields.push_back(_field("code", "Code de secours", "", 80));
        _add_new_password(fields);
        c["submit"] = "Enregistrer le mot de passe";
    } else if (mode == "code") {
        c["title"] = "Sécurité du compte";
        c["help"] = "Un nouveau code remplace l’ancien. Conserve-le hors du jeu et ne le "
                    "communique à personne.";
        fields.push_back(_current_password());
        c["submit"] = "Créer un code de secours";
    } else {
        c["title"] = "Changer mon mot de passe";
        c["help"] = "Toutes les sessions seront fermées et ton ancien code de secours sera "
                    "invalidé. Ta progression reste conservée.";
        fields.push_back(_current_password());
        _add_new_password(fields);
        c["submit"] = "Enregistrer le mot de passe";
    }
    c["fields"] = std::move(fields);
    return c;
}

// The route of a mode and the keys of its body (the confirmation never leaves the game).
struct Route {
    const char* path;
    std::vector<const char*> keys;
};
// The keys are both the names read from the form and the names sent. "recover" shows four fields
// but sends three: username, code and new_password.
Route _route(const std::string& mode) {
    if (mode == "email") return {"/account/email", {"email", "password"}};
    if (mode == "forgot") return {"/auth/password/forgot", {"email"}};
    if (mode == "recover") return {"/auth/recover", {"username", "code", "new_password"}};
    if (mode == "code") return {"/account/recovery-code", {"password"}};
    return {"/account/password", {"password", "new_password"}};
}

// Builds a page to read instead of a form to send. It has no fields of its own; the page for a new
// rescue code adds one afterwards.
Record _display_only(const char* title, const std::string& help) {
    return Record{{"title", title}, {"help", help}, {"display_only", true}};
}

}  // namespace

AccountSecurity::AccountSecurity(PlayerData& player, Api& api, QWidget* parent)
    : RecoveryForm(parent), _player(player), _api(api) {
    setObjectName(QStringLiteral("account_security"));
    hide();
    // The signal hands over a reference, but _send takes its record by value, so the coroutine
    // keeps its own copy after the signal has returned.
    connect(this, &NativeForm::submitted, this, [this](const Record& values) { _send(values); });
}

void AccountSecurity::open_mode(const QString& mode) {
    // An unknown mode opens the password change, the dialog's own form.
    _mode = QStringLiteral("password");
    for (const char* m : MODES)
        if (mode == QLatin1String(m)) _mode = mode;
    open(_config(_mode.toStdString(), _player.account_email));
}

QCoro::Task<void> AccountSecurity::_send(Record values) {
    if (_busy) co_return;
    // The mode is copied before the wait because open_mode can change it meanwhile; the answer is
    // then still handled by the mode that was sent.
    const std::string mode = _mode.toStdString();
    // Values are sent as typed: no trimming.
    auto text = [&values](const char* key) { return get_string(values, key, ""); };
    // These are the two modes with a new password. Both checks come before the busy flag and the
    // request, so a refused password costs no call and the form can be submitted again at once.
    if (mode == "recover" || mode == "password") {
        const QString rule = UIKit::password_problem(QString::fromStdString(text("new_password")));
        if (!rule.isEmpty()) {
            status(rule);
            co_return;
        }
        if (text("new_password") != text("confirm")) {
            status(QString::fromUtf8(MISMATCH));
            co_return;
        }
    }
    const Route route = _route(mode);
    Record body = Record::object();
    // A value the form did not supply is sent as an empty text, so the body has every key of the
    // route.
    for (const char* key : route.keys) body[key] = text(key);

    _busy = true;
    status(QString::fromUtf8(CHECKING), true);
    QPointer<AccountSecurity> self(this);
    ApiResult r;
    try {
        r = co_await _api.call_api("POST", route.path, std::move(body));
    } catch (const std::exception&) {
        // An exception is turned into an ordinary failed result, so it takes the same path as a
        // refusal by the server.
        r = ApiResult{false, 0, Record::object(), Api::ERROR_NO_ANSWER};
    }
    // The form may have been destroyed during the wait, so no member is touched before this test.
    if (!self) co_return;
    // The flag is cleared before the result is examined, so every outcome below, failures
    // included, allows another submission.
    _busy = false;
    if (!r.ok) {
        status(QString::fromStdString(r.error));
        co_return;
    }
    if (mode == "email" || mode == "forgot") {
        // The address is kept for the account dialog, which shows it as awaiting confirmation the
        // next time it opens. "forgot" leaves the player state unchanged.
        if (mode == "email") _player.email_pending = text("email");
        _check_mail(r.data);
    } else if (mode == "code") {
        // The key is looked up only in an object that contains it. The pointer refers into r,
        // which lives until the coroutine ends.
        const Record* code = r.data.is_object() && r.data.contains("code") ? &r.data["code"] : nullptr;
        // Without a code to show, the player would be told of a code never seen.
        if (!code || !code->is_string() || code->get_ref<const std::string&>().empty()) {
            status(QString::fromUtf8(NO_CODE));
            co_return;
        }
        // This is set only once there is a code to show, since it removes the account dialog's
        // reminder to create one.
        _player.recovery_ready = true;
        Record shown = _display_only(
            "Ton code de secours",
            "Copie ce code et conserve-le hors du jeu. Il ne sera plus affiché. Ne l’envoie "
            "jamais dans le chat ou au support. Un nouveau code invalide le précédent.");
        Record field = _field("code", "Code à conserver", "", 80, code->get<std::string>());
        field["readonly"] = true;
        shown["fields"] = Record::array({std::move(field)});
        open(shown);
    } else {
        // Both "password" and "recover" end here. The session is cleared and the player marked as
        // logged out before the signals go out, so that their receivers find the state already
        // changed.
        close();
        _api.clear_session();
        _player.logged_in = false;
        Q_EMIT _player.session_required();
        Q_EMIT _player.notice(QString::fromUtf8(PASSWORD_SAVED));
    }
}

void AccountSecurity::_check_mail(const Record& answer) {
    std::string message = get_string(answer, "message", "");
    // An answer with no message, or an empty one, shows the fixed text instead of a blank page.
    if (message.empty()) message = LINK_SENT;
    open(_display_only("Vérifie ta boîte e-mail", message));
}

void install_account_security() {
    // Each call makes a new form without a parent, apart from the one the account dialog owns. The
    // player state and the API object are looked up at that moment and must exist by then.
    shell_factories().recovery = []() -> RecoveryForm* {
        return new AccountSecurity(*PlayerData::instance(), *Api::instance());
    };
}

}  // namespace ardanel
