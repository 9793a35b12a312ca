/*
 * Builds the sign-in and sign-up forms in one panel and carries a submission from the fields to
 * the login call and back. The constructor makes both boxes and leaves the form hidden; show_form
 * reveals it and set_tab picks the box. Buttons, the Return key and the web page's form all end in
 * submit, which allows one request at a time through _busy. A refusal stays on the status line,
 * while success hides the panel and emits logged_in. When a supported web form is attached, it is
 * shown instead of the panel's own form and gets the same status texts.
 */
#include "login_panel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "ardanel_bg.h"
#include "engine/text_label.h"
#include "net/web_login.h"
#include "ui/button.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

// The layout installs itself on box through its constructor, so callers only add items. Margins
// are zero because the boxes nest, and each level would otherwise add its own inset.
QVBoxLayout* _column(QWidget* box, int spacing) {
    auto* out = new QVBoxLayout(box);
    out->setContentsMargins(0, 0, 0, 0);
    out->setSpacing(spacing);
    return out;
}

Button* _switch_button(const QString& text, std::function<void()> on_press) {
    Button* out = UIKit::small_button(text, std::move(on_press));
    out->setMinimumHeight(64);
    out->set_font_size(22);
    return out;
}

// Equal minimum and maximum heights pin the button at 80 px, whatever space the column has to
// share out.
Button* _submit_button(const QString& text, std::function<void()> on_press) {
    Button* out = UIKit::big_button(std::move(on_press));
    out->setText(text);
    out->setMinimumHeight(80);
    out->setMaximumHeight(80);
    out->set_state_style(ButtonState::Normal, UIKit::primary_box(14));
    return out;
}

}  // namespace

LoginPanel::LoginPanel(QWidget* parent, LoginCall call) : QWidget(parent), _call(std::move(call)) {
    if (parent) setGeometry(parent->rect());
    // Created before the scroll area, so it lies beneath it. It is in no layout, and resizeEvent
    // has to size it.
    _backdrop = new ArdanelBg(this);
    _backdrop->setGeometry(rect());

    // The column scrolls when the window is shorter than it (the sign-up box, a long refusal):
    // squeezed, its fields would overlap.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page grows to fill the viewport, which gives the stretches above and below the column
    // room to centre it; when the column is taller, the page keeps its height and scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both the area and its viewport would otherwise paint a background over the backdrop.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    auto* centred = new QVBoxLayout(page);
    centred->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget(page);
    column->setMinimumWidth(600);
    column->setMaximumWidth(700);
    auto* items = _column(column, 18);
    centred->addStretch(1);
    centred->addWidget(column, 0, Qt::AlignHCenter);
    centred->addStretch(1);
    // The page was made without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(page);
    page->setAutoFillBackground(false);  // setWidget turned it on: the backdrop shows through
    outer->addWidget(scroll);

    items->addWidget(UIKit::label(QStringLiteral("ARDANEL"), 72, UIKit::COL_TEXT, false, true));
    items->addWidget(UIKit::label(QStringLiteral("LUMIÈRE  ·  OMBRE"), 20, UIKit::ACCENT, false,
                                  true));
    _status = UIKit::label(QStringLiteral("Connexion…"), 20, UIKit::COL_MUTED, true, true);
    items->addWidget(_status);

    _form = new QWidget(column);
    auto* form = _column(_form, 14);
    items->addWidget(_form);

    _signin_box = new QWidget(_form);
    auto* signin = _column(_signin_box, 14);
    _user_edit = _field(QStringLiteral("Pseudo"), false, FIELD_MAX);
    _pass_edit = _field(QStringLiteral("Mot de passe"), true, SECRET_MAX);
    connect(_pass_edit, &QLineEdit::returnPressed, this, [this] { submit(false); });
    _signin_button = _submit_button(QStringLiteral("Se connecter"), [this] { submit(false); });
    // The mode is read at the press, not now: _email_enabled is still false here and is set later
    // by show_form.
    _forgot = UIKit::small_button(QStringLiteral("Mot de passe oublié"), [this] {
        Q_EMIT recovery_requested(_email_enabled ? QStringLiteral("forgot")
                                                 : QStringLiteral("recover"));
    });
    _legacy_recovery = UIKit::small_button(QStringLiteral("Utiliser un ancien code de secours"),
                                           [this] { Q_EMIT recovery_requested("recover"); });
    // Hidden until show_form learns that e-mail is enabled. Without e-mail the button above
    // already emits "recover", so this one would repeat it.
    _legacy_recovery->hide();
    _to_signup = _switch_button(QStringLiteral("Créer un compte"), [this] { set_tab(true); });
    // The fields have no parent until they are added; the layout hands them to the box that owns
    // it.
    for (QWidget* w : std::initializer_list<QWidget*>{_user_edit, _pass_edit, _signin_button,
                                                      _forgot, _legacy_recovery})
        signin->addWidget(w);
    signin->addWidget(UIKit::label(QStringLiteral("Pas encore de compte ?"), 18, UIKit::COL_MUTED,
                                   false, true));
    signin->addWidget(_to_signup);
    form->addWidget(_signin_box);

    _signup_box = new QWidget(_form);
    auto* signup = _column(_signup_box, 14);
    _new_user_edit =
        _field(QStringLiteral("Pseudo (3 à 16 caractères, visible par tous)"), false, FIELD_MAX);
    _new_pass_edit = _field(
        QStringLiteral("Mot de passe (8 caractères min., 1 majuscule, 1 chiffre)"), true,
        SECRET_MAX);
    _new_pass2_edit = _field(QStringLiteral("Confirme le mot de passe"), true, SECRET_MAX);
    _email_edit = _field(QStringLiteral("E-mail (pour récupérer ton compte)"), false, EMAIL_MAX);
    _email_edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // Shown by show_form only when the server uses e-mail; signup_problem skips the address under
    // the same condition.
    _email_edit->hide();
    _age_check = new QCheckBox(QStringLiteral("J’ai au moins 16 ans"));
    QFont age_font = _age_check->font();
    age_font.setPixelSize(20);
    _age_check->setFont(age_font);
    _signup_button = _submit_button(QStringLiteral("Créer mon compte"), [this] { submit(true); });
    _to_signin = _switch_button(QStringLiteral("J’ai déjà un compte"), [this] { set_tab(false); });
    for (QWidget* w : std::initializer_list<QWidget*>{_new_user_edit, _new_pass_edit,
                                                      _new_pass2_edit, _email_edit, _age_check})
        signup->addWidget(w);
    signup->addWidget(UIKit::label(
        QStringLiteral("En créant un compte, tu acceptes les conditions du jeu. Ton e-mail reste "
                       "privé."),
        17, UIKit::COL_MUTED, true, true));
    signup->addWidget(UIKit::small_button(QStringLiteral("Confidentialité et conditions"), [this] {
        Q_EMIT page_requested(QStringLiteral("/confidentialite/"));
    }));
    signup->addWidget(_signup_button);
    signup->addWidget(_to_signin);
    _signup_box->hide();
    form->addWidget(_signup_box);

    form->addWidget(UIKit::label(
        QStringLiteral("Ta progression est enregistrée sur le serveur : tu la retrouves sur tous "
                       "tes appareils."),
        17, UIKit::COL_MUTED, true, true));
    // Nothing can be typed before show_form, which needs the server's options first.
    _form->hide();
}

// Returns a field without a parent, so the caller must add it to a layout, which then gives it an
// owner.
QLineEdit* LoginPanel::_field(const QString& placeholder, bool secret, int max) {
    auto* out = new QLineEdit();
    out->setPlaceholderText(placeholder);
    out->setMinimumHeight(68);
    QFont font = out->font();
    font.setPixelSize(26);
    out->setFont(font);
    if (secret) out->setEchoMode(QLineEdit::Password);
    UIKit::limit_length(out, max);
    return out;
}

void LoginPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _backdrop->setGeometry(rect());
}

// Works on its arguments alone and touches no widget, so it can be called without a panel. The
// first failing rule wins: with an empty name and an unticked age box, only the name is mentioned.
QString LoginPanel::signup_problem(const QString& user, const QString& password,
                                   const QString& confirmation, bool email_enabled,
                                   const QString& email, bool age_confirmed) {
    if (user.trimmed().isEmpty()) return QStringLiteral("Choisis un pseudo.");
    if (QString rule = UIKit::password_problem(password); !rule.isEmpty()) return rule;
    // Passwords are compared exactly as typed, so a trailing space in one of them counts as a
    // difference.
    if (password != confirmation)
        return QStringLiteral("Les deux mots de passe ne sont pas identiques.");
    // Only the presence of an @ is tested: "ab" is refused and "a@b" passes.
    if (email_enabled && !email.trimmed().contains(u'@'))
        return QStringLiteral("Renseigne ton e-mail : il sert à récupérer ton compte.");
    if (!age_confirmed)
        return QStringLiteral("Pour créer un compte, confirme que tu as au moins 16 ans.");
    return {};
}

// The site address is joined directly to paths that begin with a slash, so it must come without a
// trailing one. The empty field list leaves a notice with a text, two links and one button.
Record LoginPanel::age_notice_config(const QString& site, const QString& contact) {
    const std::string base = site.toStdString();
    return Record{
        {"title", "Ardanel : 16 ans et plus"},
        {"help",
         "Le jeu est réservé aux personnes de 16 ans ou plus. Consulte les conditions et la "
         "confidentialité avant de continuer. Si tu n’as pas 16 ans, ferme cette fenêtre et "
         "contacte " +
             contact.toStdString() + " pour ton compte."},
        {"fields", Record::array()},
        {"submit", "J’ai au moins 16 ans et j’accepte les conditions"},
        {"links", Record::array({Record{{"label", "Confidentialité"},
                                        {"url", base + "/confidentialite/"}},
                                 Record{{"label", "Conditions"}, {"url", base + "/conditions/"}}})}};
}

void LoginPanel::_set_status(const QString& text, const QColor& color) {
    _status->set_text(text);
    _status->set_color(color);
}

// Hides the web form too, so that neither form can be filled in while the options are pending.
// What was already typed stays in the fields.
void LoginPanel::show_connecting() {
    if (_web) _web->hide();
    show();
    raise();
    _form->hide();
    _set_status(CONNECTING, UIKit::COL_MUTED);
}

// Keeps email_enabled for later, since the sign-up check and the forgotten-password button both
// read it after this call.
void LoginPanel::show_form(bool email_enabled) {
    _email_enabled = email_enabled;
    show();
    raise();
    _form->show();
    _email_edit->setVisible(email_enabled);
    _legacy_recovery->setVisible(email_enabled);
    // Runs before the web form is considered, so the status line behind that form already shows
    // the sign-in hint.
    set_tab(false);
    // The web form starts with the name already typed here. Only _form is hidden; the panel stays
    // visible as its background.
    if (_web && _web->is_supported()) {
        _form->hide();
        _web->show(_user_edit->text().toStdString(), email_enabled);
    }
}

// Also resets the status line, so a refusal shown for one box does not linger over the other.
void LoginPanel::set_tab(bool create) {
    _signup_box->setVisible(create);
    _signin_box->setVisible(!create);
    // A name typed for sign-in is carried over, but only into an empty field, so a sign-up name
    // already chosen is kept.
    if (create && _new_user_edit->text().isEmpty()) _new_user_edit->setText(_user_edit->text());
    _set_status(create ? SIGNUP_HINT : SIGNIN_HINT, UIKit::COL_MUTED);
}

// A coroutine that runs straight through to the login call and resumes when the answer arrives.
// Only a sign-up is checked beforehand; a sign-in goes out as typed, apart from the trimmed name.
QCoro::Task<void> LoginPanel::submit(bool create) {
    if (_busy) co_return;
    const QString user = (create ? _new_user_edit : _user_edit)->text().trimmed();
    const QString password = (create ? _new_pass_edit : _pass_edit)->text();
    if (create) {
        const QString problem =
            signup_problem(user, password, _new_pass2_edit->text(), _email_enabled,
                           _email_edit->text(), _age_check->isChecked());
        if (!problem.isEmpty()) {
            _set_status(problem, UIKit::COL_BAD);
            co_return;
        }
    }
    // Set after the checks, so a refused sign-up leaves the panel free for another try. Nothing
    // waits between the test at the top and this line, so two submissions cannot both get through.
    _busy = true;
    const QString sending =
        create ? QStringLiteral("Création du compte…") : QStringLiteral("Connexion…");
    _set_status(sending, UIKit::COL_MUTED);
    if (_web) _web->set_status(sending.toStdString(), true);
    // A login can rebuild the whole interface (an account of the other camp): the panel may
    // be gone when the answer comes.
    QPointer<LoginPanel> self(this);
    // The call takes its arguments by value, so later edits in the fields do not alter a running
    // request. The e-mail and age values are passed for a sign-in as well.
    const QString refusal = co_await _call(user, password, create, _email_edit->text(),
                                           _age_check->isChecked());
    // This must come before any use of a member, including _busy.
    if (!self) co_return;
    _busy = false;
    // A refusal keeps the passwords in place, so the player can correct one field and send again.
    if (!refusal.isEmpty()) {
        _set_status(refusal, UIKit::COL_BAD);
        if (_web) _web->set_status(refusal.toStdString(), false, true);
        co_return;
    }
    // Both boxes are emptied, whichever was used, so no password waits in a hidden field.
    _pass_edit->clear();
    _new_pass_edit->clear();
    _new_pass2_edit->clear();
    // The new name is ready in the sign-in box the next time the form is shown.
    if (create) _user_edit->setText(user);
    if (_web) _web->hide();
    hide();
    // Emitted last, with the panel already hidden and idle, so nothing here touches a member after
    // the slots have run.
    Q_EMIT logged_in(create);
}

// Passes the values through the fields rather than straight to the call, so submit reads and
// checks them like typed ones. While a request runs, the fields are left alone.
void LoginPanel::submit_from_page(const QString& user, const QString& password, bool create,
                                  const QString& email, bool age_confirmed) {
    if (_busy) return;
    // The tab comes first because it can copy the old sign-in name into an empty sign-up field;
    // the page's name then overwrites it.
    set_tab(create);
    if (create) {
        _new_user_edit->setText(user);
        _new_pass_edit->setText(password);
        // The page hands over a single password, so it fills both fields and the comparison in
        // signup_problem passes.
        _new_pass2_edit->setText(password);
    } else {
        _user_edit->setText(user);
        _pass_edit->setText(password);
    }
    _email_edit->setText(email);
    _age_check->setChecked(age_confirmed);
    // With the panel as context, the timer's call is dropped if the panel is destroyed first.
    QTimer::singleShot(0, this, [this, create] { submit(create); });
}

}  // namespace ardanel
