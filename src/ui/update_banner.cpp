/*
 * Offers the player a newer build: through a page reload on the web, and through a content pack or
 * the application package elsewhere. The constructor builds the panel hidden, then _start decides
 * whether checks run at all and by which road. _frame times the checks, and their answers arrive
 * later in _read_page, _on_version_answer or _on_pack_state. Those set the mode before showing the
 * panel, because the mode decides both the texts and what the main button does. While the panel is
 * visible or snoozed, check asks for nothing.
 */
#include "update_banner.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "core/clock.h"
#include "engine/flat_box.h"
#include "engine/frame_clock.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "net/api.h"
#include "state/content_pack.h"
#include "theme.h"
#include "ui/button.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

const QString WEB = QString();
const QString APK = QStringLiteral("apk");
const QString OFFER = QStringLiteral("contenu");
// This mode and the next two are also compared with the state names the pack sends, so their
// spelling has to match on both sides.
const QString DOWNLOAD = QStringLiteral("telechargement");
const QString READY = QStringLiteral("pret");
const QString FAILED = QStringLiteral("erreur");

// The version file holds one stamp: anything longer than a few lines is not one.
constexpr qint64 VERSION_MAX_BYTES = 4096;

// Where the page keeps the text of its last fetch of the version file.
constexpr const char* PAGE_WINDOW = "window";
// FETCH_SCRIPT writes this same property by name, so the two must change together.
constexpr const char* PAGE_STAMP = "ardanelOnline";

// Asks the page for its version file past every cache; the trimmed text lands in
// window.ardanelOnline (empty on a failing status, untouched when the fetch itself fails).
constexpr const char* FETCH_SCRIPT =
    "(function(){fetch('version.txt?t='+Date.now(),{cache:'no-store'})"
    ".then(function(r){return r.ok?r.text():'';})"
    ".then(function(t){window.ardanelOnline=String(t).trim();})"
    ".catch(function(){});})();";

// Drops every service worker and every cache of the page, ignoring failures, then reloads.
constexpr const char* RELOAD_SCRIPT =
    "(function(){var sw=navigator.serviceWorker?navigator.serviceWorker.getRegistrations()"
    ".then(function(rs){return Promise.all(rs.map(function(r){return r.unregister();}));})"
    ":Promise.resolve();"
    "var cs=window.caches?caches.keys().then(function(ks){return Promise.all(ks.map("
    "function(k){return caches.delete(k);}));}):Promise.resolve();"
    "Promise.all([sw.catch(function(){}),cs.catch(function(){})])"
    ".then(function(){location.reload();},function(){location.reload();});})();";

struct ModeTexts {
    QString text;
    QString action;
};

// The size matters only for OFFER; the other modes ignore it.
ModeTexts _texts(const QString& mode, int megabytes) {
    if (mode == APK) {
        return {QStringLiteral("Une nouvelle version de l'application Ardanel est disponible. "
                               "Télécharge-la puis installe-la par-dessus : ta progression est "
                               "gardée sur le serveur."),
                QStringLiteral("Télécharger")};
    }
    if (mode == OFFER) {
        return {QStringLiteral("Une mise à jour d'Ardanel est disponible (%1 Mo). Elle se "
                               "télécharge dans le jeu : pas besoin de réinstaller "
                               "l'application.")
                    .arg(megabytes),
                QStringLiteral("Mettre à jour")};
    }
    if (mode == DOWNLOAD) {
        // _frame rewrites this sentence with the real percentage while the download runs, so its
        // wording is kept in both places.
        return {QStringLiteral("Téléchargement de la mise à jour… 0 %"),
                QStringLiteral("Patiente…")};
    }
    if (mode == READY) {
        return {QStringLiteral("Mise à jour prête ! Ferme le jeu puis rouvre-le pour en profiter."),
                QStringLiteral("Fermer le jeu")};
    }
    if (mode == FAILED) {
        return {QStringLiteral("Le téléchargement de la mise à jour n'a pas abouti. Vérifie ta "
                               "connexion et réessaie."),
                QStringLiteral("Réessayer")};
    }
    // Any mode not handled above ends here with the texts for the web page.
    return {QStringLiteral("Une nouvelle version d'Ardanel vient d'être mise en ligne. "
                           "Rafraîchis la page pour en profiter."),
            QStringLiteral("Rafraîchir")};
}

}  // namespace

UpdateBanner::UpdateBanner(QWidget* window, PageHost& host, BuildDescriptor build)
    : QWidget(window),
      _host(host),
      _build(std::move(build)),
      _quit([] { QCoreApplication::quit(); }) {
    setObjectName(QStringLiteral("update_banner"));
    // Outside the main screen's tree: the banner carries the theme itself.
    UIKit::make_theme()->apply(this);

    auto look = UIKit::box(QColor::fromRgbF(0.09, 0.06, 0.16, 0.97), 14);
    // The border and margins set by box give way to a thinner gold look. This must happen before
    // the panel receives the box.
    look->set_border_all(2);
    look->border_color = UIKit::RARITY_COLORS.at(5);
    look->set_content_margins_all(14);
    // The shadow falls outside the panel, drawn by the effect below: the layer itself is no
    // larger than the panel, so that presses beside it reach the game.
    look->shadow_size = 0;
    look->shadow_offset = QPointF();
    _panel = new StylePanel(look, this);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.5));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);

    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(_panel);
    auto* column = new QVBoxLayout(_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _title = UIKit::label(QStringLiteral("Mise à jour disponible !"), 22,
                          UIKit::RARITY_COLORS.at(5), false, true);
    _title->setObjectName(QStringLiteral("update_title"));
    // The panel starts with the web texts. On the Android road _start replaces them through
    // _set_mode.
    _text = UIKit::label(_texts(WEB, 0).text, 17, UIKit::COL_TEXT, true, true);
    _text->setObjectName(QStringLiteral("update_text"));
    column->addWidget(_title);
    column->addWidget(_text);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    _later = UIKit::small_button(QStringLiteral("Plus tard"), [this] { _snooze(); });
    _later->setObjectName(QStringLiteral("update_later"));
    _action = UIKit::small_button(_texts(WEB, 0).action, [this] { _on_action(); });
    _action->setObjectName(QStringLiteral("update_action"));
    // Only the normal state takes the primary look; the other states keep the boxes given by
    // small_button.
    _action->set_state_style(ButtonState::Normal, UIKit::primary_box(12));
    row->addWidget(_later, 1);
    row->addWidget(_action, 1);
    column->addLayout(row);

    hide();
    fit();
    // Comes last because it may call _set_mode, which writes to the labels and both buttons and
    // measures the filled layout.
    _start();
}

UpdateBanner::~UpdateBanner() {
    if (_version_reply) {
        // abort emits finished at once. Without the disconnect first, _on_version_answer would run
        // on a banner that is being destroyed.
        _version_reply->disconnect(this);
        _version_reply->abort();
    }
}

// Any difference counts, since stamps have no order here: an older published stamp is offered too.
// An empty or overlong text is never an offer, which covers the empty answer of a failed page
// fetch.
bool UpdateBanner::offered(const QString& published, const QString& running) {
    const qsizetype points = published.toUcs4().size();
    return points >= 1 && points <= STAMP_MAX && published != running;
}

QString UpdateBanner::version_text(const QByteArray& body) {
    QByteArray bytes = body;
    // A version file saved with a byte-order mark would otherwise never match our own stamp.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Trimming drops a final line break, which would otherwise make an identical stamp look
    // different.
    return QString::fromUtf8(bytes).trimmed();
}

void UpdateBanner::hard_reload(PageHost& host) {
    // Outside a web page there is nothing to reload, so the call does nothing.
    if (!host.has_page()) return;
    host.run_script(RELOAD_SCRIPT);
}

// Wall-clock time, used for the snooze. The checks are timed by _elapsed instead, which adds up
// the time between frames.
double UpdateBanner::_now() const {
    return app_clock().unix_time();
}

void UpdateBanner::fit() {
    QWidget* window = parentWidget();
    if (!window) return;
    // Never negative, even when the window is narrower than the two margins.
    const int w = std::max(0, window->width() - int(2 * MARGIN));
    QLayout* inside = layout();
    // The text wraps, so the height depends on the width: a narrow window needs more lines. The
    // size hint is the lower bound.
    const int h =
        std::max(inside->hasHeightForWidth() ? inside->heightForWidth(w) : 0, sizeHint().height());
    setGeometry(int(MARGIN), int(MARGIN), w, h);
}

// ---- Start and timers -----------------------------------------------------------------------

void UpdateBanner::_start() {
    const bool web = _build.kind == BuildKind::web;
    ContentPack* pack = ContentPack::instance();
    // Packs count only when the pack object exists and is enabled. Otherwise the Android road
    // reads the version file instead.
    const bool packs = pack && pack->enabled();
    // A desktop run with packs switched on takes the Android road; otherwise it stays idle.
    _android = _build.kind == BuildKind::android || (_build.kind == BuildKind::desktop && packs);
    // A "dev" stamp would differ from any published one, so such a build would be offered an
    // update at each check.
    if ((!web && !_android) || _build.stamp == QLatin1String("dev")) return;
    _site = packs ? pack->base_address() : QString::fromLatin1(ContentPack::SITE);
    if (_android) {
        if (packs) {
            _pack = pack;
            // The pack answers a check only through this signal, so it is connected before any
            // check can run.
            connect(pack, &ContentPack::state_changed, this, &UpdateBanner::_on_pack_state);
        }
        _set_mode(APK);
    }
    // Until this is set, check returns at once. A banner that left _start earlier therefore has no
    // ticker and stays idle.
    _active = true;
    _ticker = new Ticker(this, [this](double dt) { _frame(dt); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Coming back to the foreground checks at once, without waiting for the next
                // period.
                if (state == Qt::ApplicationActive) check();
            });
}

void UpdateBanner::_frame(double dt) {
    _elapsed += dt;
    if (!_first_done && _elapsed >= _first_due) {
        // Set before the call, so the first check runs only once.
        _first_done = true;
        check();
    }
    // The due time moves by whole periods, so late frames do not make the schedule drift. A frame
    // that spans several periods calls check once for each.
    while (_elapsed >= _periodic_due) {
        _periodic_due += CHECK_EVERY;
        check();
    }
    // Each check's page read falls due on its own; reads may overlap.
    for (size_t i = 0; i < _page_reads_due.size();) {
        if (_elapsed >= _page_reads_due[i]) {
            // The next entry slides into this position, so the index stays where it is after an
            // erase.
            _page_reads_due.erase(_page_reads_due.begin() + qsizetype(i));
            _read_page();
        } else {
            ++i;
        }
    }
    if (_mode == DOWNLOAD && isVisible() && _pack) {
        // A progress of 0.426 shows as 42 %. Only the text changes here, without the button
        // updates and new fit of _set_mode.
        const int percent = int(_pack->progress() * 100.0);
        _text->set_text(QStringLiteral("Téléchargement de la mise à jour… %1 %").arg(percent));
    }
}

// ---- Checks ---------------------------------------------------------------------------------

void UpdateBanner::check() {
    // A visible panel is not disturbed by a new check, and a snoozed one stays quiet until its
    // time is up.
    if (!_active || isVisible() || _now() < _snoozed_until) return;
    if (_android) {
        if (_pack) {
            // The answer comes through _on_pack_state, which may then turn to the version file.
            _pack->check();
        } else {
            _check_version_file();
        }
        return;
    }
    _ask_page();
}

void UpdateBanner::_ask_page() {
    _host.run_script(FETCH_SCRIPT);
    // The script returns before its fetch is done, so the result is read WEB_READ_AFTER later,
    // from _frame.
    _page_reads_due.push_back(_elapsed + WEB_READ_AFTER);
}

// After a fetch that failed outright, the property still holds the text of an earlier one, and
// that text is compared instead.
void UpdateBanner::_read_page() {
    const QString published =
        QString::fromStdString(page_text(_host.get_property(PAGE_WINDOW, PAGE_STAMP)));
    if (offered(published, _build.stamp)) {
        _set_mode(WEB);
        _show();
    }
}

void UpdateBanner::_check_version_file() {
    // Only one request runs at a time; a check made meanwhile is dropped, not queued.
    if (_version_reply) return;
    // The time in the query changes each second, so a cached copy stored under an earlier address
    // is not reused.
    const QUrl url(_site + QLatin1String(APK_VERSION_PATH) +
                   QStringLiteral("?t=%1").arg(app_clock().unix_seconds()));
    // Tested before any network object is made; a refused address ends the check silently.
    if (!Api::address_allowed(url.toString().toStdString())) return;
    if (!_net) _net = new QNetworkAccessManager(this);
    // The whole request gets 15 s, silence or not.
    _version_reply = get_small_file(*_net, url, VERSION_TIMEOUT_MS, VERSION_MAX_BYTES);
    connect(_version_reply, &QNetworkReply::finished, this, &UpdateBanner::_on_version_answer);
}

void UpdateBanner::_on_version_answer() {
    // The pointer is cleared before any early return. Left set, it would make _check_version_file
    // refuse all later checks.
    QNetworkReply* reply = std::exchange(_version_reply, nullptr);
    if (!reply) return;
    // The reply is still emitting its signal here, so it cannot be deleted directly.
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is invalid when no HTTP answer came. Failures show nothing to the player, and a
    // later check tries again.
    if (reply->error() != QNetworkReply::NoError || !status.isValid() || status.toInt() != 200) {
        return;
    }
    const QString published = version_text(reply->read(VERSION_MAX_BYTES));
    if (!offered(published, _build.stamp)) return;
    // An offer of a pack, a download, a ready pack or a failed download keeps its own mode.
    if (_mode != WEB && _mode != APK) return;
    _set_mode(APK);
    _show();
}

void UpdateBanner::_on_pack_state(const QString& state) {
    // The pack's name for this state differs from the mode's, so it is translated; the next three
    // states serve as modes directly.
    if (state == QLatin1String("disponible")) {
        _set_mode(OFFER);
        _show();
    } else if (state == DOWNLOAD || state == READY || state == FAILED) {
        _set_mode(state);
        _show();
    } else if (state == QLatin1String("apk") || state == QLatin1String("absent")) {
        // A desktop run has no application package to offer.
        if (_build.kind == BuildKind::android) _check_version_file();
    }
}

// ---- The panel ------------------------------------------------------------------------------

void UpdateBanner::_set_mode(const QString& mode) {
    _mode = mode;
    // Without a pack the size falls back to 1, which no text shows, since OFFER is only set from a
    // pack state.
    const ModeTexts texts = _texts(mode, _pack ? _pack->offer_mb() : 1);
    _text->set_text(texts.text);
    _action->setText(texts.action);
    const bool downloading = mode == DOWNLOAD;
    // During a download there is nothing to press and no way to put the panel off. Any other mode
    // brings both buttons back.
    _action->setEnabled(!downloading);
    _later->setVisible(!downloading);
    // The texts differ in length, so the wrapped height has to be measured again.
    fit();
}

void UpdateBanner::_show() {
    // The window may have changed width while the panel was hidden.
    fit();
    show();
    // The panel is a child of the window, so widgets added later would otherwise cover it.
    raise();
}

void UpdateBanner::_snooze() {
    hide();
    // Kept only in memory, so a restart forgets it.
    _snoozed_until = _now() + SNOOZE;
}

void UpdateBanner::_on_action() {
    if (!_android) {
        hard_reload(_host);
        return;
    }
    // After a failure the same button starts the download again. The pack's next state change
    // updates the panel.
    if (_pack && (_mode == OFFER || _mode == FAILED)) {
        _pack->download();
        return;
    }
    if (_mode == READY) {
        // Calling an empty function would throw.
        if (_quit) _quit();
        return;
    }
    if (_mode == DOWNLOAD) return;
    QDesktopServices::openUrl(QUrl(apk_url()));
    // Opening the address may take the player out of the game, and coming back triggers a check.
    // The snooze keeps the same offer from returning at once.
    _snooze();
}

}  // namespace ardanel
