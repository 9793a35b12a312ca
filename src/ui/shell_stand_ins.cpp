// The stand-in pages behind every factory of the shell: a titled page per screen and per
// overlay (overlays with "Fermer"), until each screen and dialog brings its own class.

#include <QCoro/QCoroSignal>
#include <QPainter>
#include <QVBoxLayout>

#include "engine/audio.h"
#include "engine/text_label.h"
#include "shell_services.h"
#include "sound_dialog.h"
#include "ui/button.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

// Built during static initialisation, so stand_in_title must not be called from another file's
// static initialiser. A key left out, such as "sound", is no error: stand_in_title then gives the
// key itself.
const std::map<QString, QString> TITLES = {
    {"home", "Accueil"},
    {"combat", "Combat"},
    {"team", "Équipe"},
    {"social", "Guilde"},
    {"quests", "Quêtes"},
    {"gacha", "Invocation"},
    {"wardrobe", "Apparence et titre"},
    {"chat", "Chat"},
    {"profile", "Profil"},
    {"mailbox", "Boîte aux lettres"},
    {"shop", "Boutique de gemmes"},
    {"shard_shop", "Magasin d'éclats"},
    {"account", "Mon compte"},
    {"news", "Actualités"},
    {"event", "Événement"},
    {"achievements", "Succès"},
    {"friends", "Amis"},
    {"meta", "Méta de l'arène"},
    {"trials", "Épreuves du Voile"},
    {"support", "Aide et support"},
    {"notify", "Notifications"},
    {"admin_dashboard", "Tableau de bord"},
    {"story", "Scène"},
    {"camp", "Choisis ton camp"},
};

// The page every stand-in shows: its title, a line of detail, and for overlays "Fermer".
struct StandInPage {
    TextLabel* detail = nullptr;
    QVBoxLayout* column = nullptr;

    // Needs a page without a layout. The layout and the labels become the page's children, so Qt
    // frees them with it and the raw pointers here own nothing. The pages hold this struct as a
    // member, built after their QWidget base, so the page is ready for use here.
    StandInPage(QWidget* page, const QString& key, bool closable) {
        page->setObjectName(QStringLiteral("stand_in_") + key);
        // Overlays cover what lies beneath; screens let the backdrop show.
        page->setAutoFillBackground(closable);
        QPalette p = page->palette();
        p.setColor(QPalette::Window, QColor::fromRgbF(0.06, 0.05, 0.11, 0.97));
        page->setPalette(p);
        column = new QVBoxLayout(page);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        // This stretch and the one at the end share the spare height and keep the content centred.
        column->addStretch(1);
        column->addWidget(UIKit::label(stand_in_title(key), 36, UIKit::ACCENT, true, true));
        detail = UIKit::label({}, 20, UIKit::COL_MUTED, true, true);
        detail->setObjectName(QStringLiteral("detail"));
        column->addWidget(detail);
        if (closable) {
            // Closing just hides the page, so the same object can be opened again. The raw capture
            // holds because the button is a child of the page.
            auto* close = UIKit::small_button(QStringLiteral("Fermer"), [page] { page->hide(); });
            close->setObjectName(QStringLiteral("close"));
            close->setMinimumHeight(65);
            column->addWidget(close, 0, Qt::AlignHCenter);
        }
        column->addStretch(1);
        if (closable) page->hide();
    }
};

class StandInScreen : public HubScreen {
  public:
    explicit StandInScreen(const QString& key) : HubScreen(key), _page(this, key, false) {}

  private:
    StandInPage _page;
};

class StandInHome : public HomeScreen {
  public:
    StandInHome() : _page(this, QStringLiteral("home"), false) {}

  private:
    StandInPage _page;
};

// The stand-in combat screen shows its list at once and plays a handed battle until
// "Retour à la guilde".
class StandInCombat : public BattleScreen {
  public:
    StandInCombat() : _page(this, QStringLiteral("combat"), false) {
        _back = UIKit::small_button(QStringLiteral("Retour à la guilde"), [this] { _leave(); });
        _back->setObjectName(QStringLiteral("external_back"));
        _back->hide();
        // Index 3 follows the opening stretch (0), the title (1) and the detail line (2), so the
        // button stands between the detail and the closing stretch. Changing the column's order in
        // StandInPage means changing this number.
        _page.column->insertWidget(3, _back, 0, Qt::AlignHCenter);
        Q_EMIT in_battle_changed(false);
    }
    void open_mode(const QString& mode) override {
        setProperty("mode", mode);
        // During a handed battle the detail line keeps the battle's title, though the property
        // already holds the new mode; _leave then empties the line, without going back to the
        // mode.
        if (!_external) _page.detail->set_text(QStringLiteral("Mode : ") + mode);
    }
    // Runs no fight: everything but the title is ignored, and the battle lasts until _leave.
    void play_external(const QString& title, const Record&, const QString&, const QString&,
                       const QString&) override {
        _external = true;
        _page.detail->set_text(title);
        _back->show();
        Q_EMIT in_battle_changed(true);
    }

  private:
    // The state is reset before the signals go out, so a slot on external_finished can hand over
    // the next battle at once without its title and button being wiped here.
    void _leave() {
        _external = false;
        _back->hide();
        _page.detail->set_text({});
        Q_EMIT in_battle_changed(false);
        Q_EMIT external_finished();
    }
    StandInPage _page;
    Button* _back = nullptr;
    bool _external = false;
};

class StandInSocial : public SocialScreen {
  public:
    StandInSocial() : _page(this, QStringLiteral("social"), false) {}
    void open_tab(const QString& tab) override {
        // A dynamic property, readable from outside with property("tab"); several other pages keep
        // their last argument the same way.
        setProperty("tab", tab);
        _page.detail->set_text(QStringLiteral("Onglet : ") + tab);
    }

  private:
    StandInPage _page;
};

class StandInOverlay : public Overlay {
  public:
    explicit StandInOverlay(const QString& key) : _page(this, key, true) {}
    void open() override { show(); }

  private:
    StandInPage _page;
};

class StandInChat : public ChatOverlay {
  public:
    StandInChat() : _page(this, QStringLiteral("chat"), true) {}
    void open_channel(const QString& channel) override {
        setProperty("channel", channel);
        _page.detail->set_text(channel);
        show();
    }

  private:
    StandInPage _page;
};

class StandInProfile : public ProfileOverlay {
  public:
    StandInProfile() : _page(this, QStringLiteral("profile"), true) {}
    // The fallback summary is ignored and the detail line stays empty. open comes through here
    // with user id 0.
    void open_profile(qint64 user_id, const Record&) override {
        setProperty("user_id", user_id);
        show();
    }

  private:
    StandInPage _page;
};

class StandInEvent : public EventOverlay {
  public:
    StandInEvent() : _page(this, QStringLiteral("event"), true) {}
    void open_event(const QString& event_id) override {
        setProperty("event_id", event_id);
        _page.detail->set_text(event_id);
        show();
    }

  private:
    StandInPage _page;
};

// The sound settings are the real dialog.
class SoundOverlay : public Overlay {
  public:
    SoundOverlay() {
        auto* fill = new QVBoxLayout(this);
        fill->setContentsMargins(0, 0, 0, 0);
        _dialog = new SoundDialog(Audio::instance(), this);
        fill->addWidget(_dialog);
        // The dialog's hiding is the one sign of its closing that is used here; without this
        // filter an empty overlay would stay on top of its parent.
        _dialog->installEventFilter(this);
    }
    void open() override {
        // The overlay comes first, as a child widget can't become visible while its parent is
        // hidden.
        show();
        _dialog->open();
    }

  protected:
    // The dialog hides itself; the overlay goes with it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _dialog && event->type() == QEvent::Hide) hide();
        return false;
    }

  private:
    SoundDialog* _dialog = nullptr;
};

// The recovery form until the account security forms come: the mode's title and help, shown
// only (nothing is sent).
class StandInRecovery : public RecoveryForm {
    Q_OBJECT
  public:
    StandInRecovery() { setObjectName(QStringLiteral("stand_in_recovery")); }
    void open_mode(const QString& mode) override {
        _mode = mode;
        // Any mode but "forgot" gets the recovery text, while _mode keeps the string as passed.
        const bool forgot = mode == QLatin1String("forgot");
        open(Record{{"title", forgot ? "Mot de passe oublié" : "Récupérer mon compte"},
                    {"help", forgot ? "Un lien temporaire sera envoyé si cette adresse est "
                                      "confirmée sur un compte. Aucun code à conserver."
                                    : "Utilise le code sauvegardé depuis Réglages → Mon compte. "
                                      "Il sera consommé et les anciennes sessions seront fermées. "
                                      "Sans code, la récupération reste à demander à "
                                      "l’administrateur."},
                    {"display_only", true}});
    }
};

// The lambda keeps the pointer, not the characters, so key must outlive the factory; the string
// literals passed by _defaults do. T needs a constructor taking a QString.
template <class T>
std::function<Overlay*()> _overlay(const char* key) {
    return [key] { return new T(QString::fromLatin1(key)); };
}

// Each factory makes a new widget without a parent, so the caller has to give it one or delete it.
ShellFactories _defaults() {
    ShellFactories f;
    f.home = [] { return new StandInHome; };
    f.combat = [] { return new StandInCombat; };
    f.social = [] { return new StandInSocial; };
    for (const char* key : {"team", "quests", "gacha"}) {
        // key is captured by value because the loop variable is gone by the time the factory runs.
        f.screens[QString::fromLatin1(key)] = [key] {
            return new StandInScreen(QString::fromLatin1(key));
        };
    }
    for (const char* key : {"wardrobe", "mailbox", "shop", "shard_shop", "account", "news",
                            "achievements", "friends", "meta", "trials", "support", "notify"}) {
        f.overlays[QString::fromLatin1(key)] = _overlay<StandInOverlay>(key);
    }
    f.overlays[QStringLiteral("sound")] = [] { return new SoundOverlay; };
    f.chat = [] { return new StandInChat; };
    f.profile = [] { return new StandInProfile; };
    f.event = [] { return new StandInEvent; };
    f.admin_dashboard = [] { return new StandInOverlay(QStringLiteral("admin_dashboard")); };
    f.recovery = [] { return new StandInRecovery; };
    return f;
}

}  // namespace

// Filled at the first call and returned by reference, so an entry replaced through it is what
// later callers get.
ShellFactories& shell_factories() {
    static ShellFactories factories = _defaults();
    return factories;
}

QString stand_in_title(const QString& key) {
    const auto it = TITLES.find(key);
    return it == TITLES.end() ? key : it->second;
}

}  // namespace ardanel

#include "shell_stand_ins.moc"
