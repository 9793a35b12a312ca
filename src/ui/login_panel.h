#pragma once
// The online login panel: sign-in and sign-up in one panel over its own backdrop, with the
// status line that stays behind the page's form on the web build. The request itself is handed
// in, so the panel runs the same against the player state or a test double.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/record.h"
#include "net/web_login.h"

class QCheckBox;
class QLineEdit;

namespace ardanel {

class Button;
class TextLabel;

class LoginPanel : public QWidget {
    Q_OBJECT
  public:
    // Signs in (create false) or signs up; answers the refusal text, empty on success.
    using LoginCall = std::function<QCoro::Task<QString>(QString user, QString password,
                                                         bool create, QString email,
                                                         bool age_confirmed)>;

    static constexpr int FIELD_MAX = 64;
    static constexpr int SECRET_MAX = 256;
    static constexpr int EMAIL_MAX = 254;

    static inline const QString CONNECTING = QStringLiteral("Connexion au serveur…");
    static inline const QString SIGNIN_HINT = QStringLiteral("Connecte-toi ou crée ton compte.");
    static inline const QString SIGNUP_HINT = QStringLiteral("Crée ton compte d’Invocateur.");
    static inline const QString EMAIL_NOTICE = QStringLiteral(
        "Confirme ton e-mail avec le lien reçu pour pouvoir récupérer ton compte.");

    LoginPanel(QWidget* parent, LoginCall call);

    // The page's own form, which takes the place of the game's where the page offers one; the
    // panel then stays behind it as backdrop and status line.
    void set_web_login(WebLogin* web) { _web = web; }

    // The first text of a sign-up that may not be sent, in the order the player reads them;
    // empty when it may.
    static QString signup_problem(const QString& user, const QString& password,
                                  const QString& confirmation, bool email_enabled,
                                  const QString& email, bool age_confirmed);
    // The age notice's description for a drawn form, with the site's pages and the contact.
    static Record age_notice_config(const QString& site, const QString& contact);

    // Shown with the form hidden, while the server's options are asked.
    void show_connecting();
    // Shown with the sign-in box; the e-mail field and the legacy recovery follow the server.
    void show_form(bool email_enabled);
    void set_tab(bool create);
    // Checks and sends the chosen box; a second call while one runs does nothing.
    QCoro::Task<void> submit(bool create);
    // The page's own form answered: its values fill the fields, then the same submission runs
    // once the current event is done.
    void submit_from_page(const QString& user, const QString& password, bool create,
                          const QString& email, bool age_confirmed);

    bool busy() const { return _busy; }
    bool email_enabled() const { return _email_enabled; }
    TextLabel* status_line() const { return _status; }
    QWidget* form() const { return _form; }
    QWidget* signin_box() const { return _signin_box; }
    QWidget* signup_box() const { return _signup_box; }
    QLineEdit* user_edit() const { return _user_edit; }
    QLineEdit* pass_edit() const { return _pass_edit; }
    QLineEdit* new_user_edit() const { return _new_user_edit; }
    QLineEdit* new_pass_edit() const { return _new_pass_edit; }
    QLineEdit* new_pass2_edit() const { return _new_pass2_edit; }
    QLineEdit* email_edit() const { return _email_edit; }
    QCheckBox* age_check() const { return _age_check; }
    Button* signin_button() const { return _signin_button; }
    Button* signup_button() const { return _signup_button; }
    Button* to_signup_button() const { return _to_signup; }
    Button* to_signin_button() const { return _to_signin; }
    Button* forgot_button() const { return _forgot; }
    Button* legacy_button() const { return _legacy_recovery; }

  Q_SIGNALS:
    // Accepted; `created` after a sign-up.
    void logged_in(bool created);
    // "forgot" (a link by e-mail) or "recover" (a saved recovery code).
    void recovery_requested(const QString& mode);
    // A page of the game's web site to open in the browser ("/confidentialite/").
    void page_requested(const QString& path);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void _set_status(const QString& text, const QColor& color);
    QLineEdit* _field(const QString& placeholder, bool secret, int max);

    LoginCall _call;
    QPointer<WebLogin> _web;
    bool _busy = false;
    bool _email_enabled = false;
    QWidget* _backdrop = nullptr;
    TextLabel* _status = nullptr;
    QWidget* _form = nullptr;
    QWidget* _signin_box = nullptr;
    QWidget* _signup_box = nullptr;
    QLineEdit* _user_edit = nullptr;
    QLineEdit* _pass_edit = nullptr;
    QLineEdit* _new_user_edit = nullptr;
    QLineEdit* _new_pass_edit = nullptr;
    QLineEdit* _new_pass2_edit = nullptr;
    QLineEdit* _email_edit = nullptr;
    QCheckBox* _age_check = nullptr;
    Button* _signin_button = nullptr;
    Button* _signup_button = nullptr;
    Button* _to_signup = nullptr;
    Button* _to_signin = nullptr;
    Button* _forgot = nullptr;
    Button* _legacy_recovery = nullptr;
};

}  // namespace ardanel
