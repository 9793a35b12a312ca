/*
 * Shows a pop-up menu over its parent and turns presses on its lines into requests. open() empties
 * the list, builds one of two pages, writes the counts, places the panel and then starts the
 * pop-up animation, in that order. Lines mainly emit signals of the shared PlayerData, so the menu
 * needs no knowledge of who answers them; the dialogs it makes itself are laid over its parent.
 * While the animation runs the real panel is hidden and paintEvent draws a picture of it. The
 * lines that carry a count are remembered apart, so that a change in the player state rewrites
 * them without a rebuild.
 */
#include "main_menu.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <map>

#include "engine/animation.h"
#include "engine/flat_box.h"
#include "engine/frame_box.h"
#include "engine/frame_clock.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "illustrated_art.h"
#include "net/page_host.h"
#include "shell_services.h"
#include "state/player_data.h"
#include "theme.h"
#include "ui_kit.h"
#include "visual_dialog.h"
#include "visuals.h"

namespace ardanel {

namespace {

// Keyed by the exact label given to _item: a label changed in a page builder must change here too,
// or its line falls back to the "account" icon. Two labels may share an icon, as "Actualités" and
// "Notifications" do.
const std::map<QString, QString> ICONS = {
    {"Boîte aux lettres", "mail"},    {"Boutique de gemmes", "shop"},
    {"Actualités", "news"},           {"Magasin d'éclats", "shards"},
    {"Chat", "chat"},                 {"Installer l'application", "install"},
    {"Aide et support", "support"},   {"Son", "sound"},
    {"Amis", "friends"},              {"Notifications", "news"},
    {"Apparence et titre", "wardrobe"}, {"Graphismes", "graphics"},
    {"Épreuves du Voile", "trials"},  {"Mon compte", "account"},
    {"Succès", "achievements"},       {"Tableau de bord", "achievements"},
    {"Réglages", "settings"},
};

// The framed pictures are used only when both load, so that a line can't rest in one style and
// light up in the other.
ButtonBoxes _entry_boxes() {
    const auto normal = UIKit::frame(QStringLiteral("menu_line"), QMarginsF(34, 10, 30, 10), 72, 0.6);
    const auto active =
        UIKit::frame(QStringLiteral("menu_line_active"), QMarginsF(34, 10, 30, 10), 72, 0.6);
    ButtonBoxes boxes;
    if (normal && active) {
        boxes.normal = share(*normal);
        boxes.hover = boxes.pressed = boxes.hover_pressed = share(*active);
    } else {
        // The flat fallback needs its own content margins, because MenuEntry::paintEvent lays the
        // icon and the text inside the content rectangle of the style.
        auto flat_normal = UIKit::box(QColor::fromRgbF(1, 1, 1, 0.03), 10);
        flat_normal->set_content_margins_all(14);
        QColor lit = UIKit::ACCENT;
        lit.setAlphaF(0.25);
        auto flat_lit = UIKit::box(lit, 10);
        flat_lit->set_content_margins_all(14);
        boxes.normal = flat_normal;
        boxes.hover = boxes.pressed = boxes.hover_pressed = flat_lit;
    }
    // A disabled line looks the same as a resting one.
    boxes.disabled = boxes.normal;
    return boxes;
}

// The page runs as an installed application.
bool _standalone(const PageHost& host) {
    // Either sign is enough. _build_settings uses the answer to leave out the line that offers the
    // installation.
    const PageTraits t = host.traits();
    return t.display_mode == "standalone" || t.standalone;
}

}  // namespace

// ---- One line -------------------------------------------------------------------------------

MenuEntry::MenuEntry(const QString& label_text, bool keep, QWidget* parent)
    : Button({}, parent), label(label_text), keep_open(keep), _text(label_text),
      _color(UIKit::COL_TEXT) {
    // "Magasin d'éclats" maps to "shards" and so loads "icon_menu_shards". A null picture is
    // allowed: paintEvent then starts the text at the left edge.
    _icon = IllustratedArt::texture(QStringLiteral("icon_menu_") + icon_of(label));
    setMinimumHeight(72);
    // The base button is given an empty text, since paintEvent draws the label itself; the
    // accessible name is what still tells assistive tools which line this is.
    setAccessibleName(label);
    const ButtonBoxes boxes = _entry_boxes();
    for (ButtonState state : ButtonBoxes::STATES) set_state_style(state, boxes[state]);
}

QString MenuEntry::icon_of(const QString& label) {
    const auto it = ICONS.find(label);
    return it == ICONS.end() ? QStringLiteral("account") : it->second;
}

// Changes what is drawn and leaves `label` alone, so MainMenu::entry still finds "Amis" while the
// line reads "Amis   (2 demandes)".
void MenuEntry::set_shown(const QString& text, const QColor& color) {
    _text = text;
    _color = color;
    update();
}

void MenuEntry::paintEvent(QPaintEvent* event) {
    // The base paints first, so that the icon and the text lie on top of what it draws.
    Button::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The style of the current state decides the content rectangle, so two states with different
    // margins would shift the icon and the text.
    const StylePtr style = style_for(button_state(*this));
    const QRectF content = style ? style->content_rect(rect()) : QRectF(rect());
    double x = content.left();
    if (!_icon.isNull()) {
        // The icon shrinks when the line is low: with the flat box's margins of 14, a height of 72
        // leaves 44, and the icon is drawn at 44 instead of 48.
        const double side = std::min(48.0, content.height());
        const QRectF square(x, content.center().y() - side / 2, side, side);
        p.drawImage(UIKit::art_rect(_icon.size(), square.size()).translated(square.topLeft()),
                    _icon);
        // Advances by the full square, not by the width of the picture drawn in it, so labels line
        // up whatever the shape of their icons.
        x += side + 14;
    }
    p.setFont(UIKit::sized(UIKit::bold_font(), 22));
    p.setPen(_color);
    p.drawText(QRectF(x, content.top(), content.right() - x, content.height()),
               Qt::AlignLeft | Qt::AlignVCenter, _text);
}

// ---- The menu -------------------------------------------------------------------------------

MainMenu::MainMenu(PlayerData& player, QWidget* parent) : QWidget(parent), _player(player) {
    setObjectName(QStringLiteral("main_menu"));
    // The menu covers its whole parent, not just the panel, so that it can dim what lies behind
    // and catch presses outside the panel.
    if (parent) setGeometry(parent->rect());
    hide();
    StylePtr look;
    if (auto framed = UIKit::frame(QStringLiteral("menu_panel"), QMarginsF(24, 40, 24, 26))) {
        look = share(*framed);
    } else {
        QColor border = UIKit::ACCENT;
        border.setAlphaF(0.7);
        auto flat = UIKit::box(QColor::fromRgbF(0.07, 0.06, 0.12, 0.98), 16, border, 2);
        flat->set_content_margins_all(12);
        flat->shadow_color = QColor::fromRgbF(0, 0, 0, 0.6);
        flat->shadow_size = 16;
        look = flat;
    }
    _panel = new StylePanel(look, this);
    _panel->setMinimumWidth(420);
    auto* inside = new QVBoxLayout(_panel);
    inside->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea;
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setFrameShape(QFrame::NoFrame);
    // Lets the list take the width of the viewport; its height beyond the viewport is what
    // scrolls.
    _scroll->setWidgetResizable(true);
    _scroll->viewport()->setAutoFillBackground(false);
    _list = new QWidget;
    _list->setAutoFillBackground(false);
    _lines = new QVBoxLayout(_list);
    _lines->setContentsMargins(0, 0, 0, 0);
    _lines->setSpacing(8);
    _scroll->setWidget(_list);
    _list->setAutoFillBackground(false);  // setWidget fills it: the panel shows through
    inside->addWidget(_scroll);
    // Changes are ignored while the menu is hidden, since open() builds the lines and refreshes
    // their counts anyway.
    connect(&_player, &PlayerData::changed, this, [this] {
        if (isVisible()) _refresh_mail();
    });
}

// Searches by the fixed label, not the shown text, and answers null when the current page lacks
// the line. The pointer is good until the next open(), which deletes the lines.
MenuEntry* MainMenu::entry(const QString& label) const {
    for (MenuEntry* e : _entries) {
        if (e->label == label) return e;
    }
    return nullptr;
}

void MainMenu::open(double bottom, const QString& page) {
    _bottom = bottom;
    // An unknown page name falls back to "main", so _page holds one of the two names once the menu
    // has been opened.
    _page = page == QStringLiteral("settings") ? page : QStringLiteral("main");
    // takeAt hands over the layout item, and deleting its widget takes effect at once. A line must
    // therefore not call open() straight from its own click handler, as it would be deleted while
    // still running.
    while (QLayoutItem* item = _lines->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    // These raw pointers now point at deleted lines, so the vector is emptied before a builder
    // fills it again.
    _entries.clear();
    // The settings page sets none of the three, and _refresh_mail skips those that are null.
    _mail = _news = _friends = nullptr;
    if (_page == QStringLiteral("settings")) {
        _build_settings();
    } else {
        _build_main();
    }
    _refresh_mail();
    show();
    // Placing comes after the lines and counts are in, and before _pop_up, which takes a picture
    // of the panel at its final size.
    _place_panel();
    _pop_up();
}

// Only hides: the lines live on until the next open(), which is why a clicked line can close the
// menu and then still run its action.
void MainMenu::close() { hide(); }

void MainMenu::_build_main() {
    const bool online = _player.online;
    // Offline these five lines are left out, and _mail, _news and _friends stay null.
    if (online) {
        _mail = _item(QStringLiteral("Boîte aux lettres"),
                      [this] { Q_EMIT _player.open_mail_requested(); });
        _news = _item(QStringLiteral("Actualités"), [this] { Q_EMIT _player.open_news_requested(); });
        _item(QStringLiteral("Chat"), [this] {
            // Looked up at the press, not when the page is built, so a guild joined or left in
            // between is taken into account. Both a null and an empty record count as no guild.
            const bool in_guild = !_player.guild.is_null() && !_player.guild.empty();
            Q_EMIT _player.open_chat_requested(in_guild ? QStringLiteral("guild")
                                                        : QStringLiteral("world"));
        });
        _item(QStringLiteral("Aide et support"),
              [this] { Q_EMIT _player.open_support_requested(); });
        _friends = _item(QStringLiteral("Amis"), [this] { Q_EMIT _player.open_friends_requested(); });
    }
    _item(QStringLiteral("Apparence et titre"), [this] { Q_EMIT _player.open_wardrobe_requested(); });
    _item(QStringLiteral("Épreuves du Voile"), [this] { Q_EMIT _player.open_trials_requested(); });
    _item(QStringLiteral("Succès"), [this] { Q_EMIT _player.open_achievements_requested(); });
    _item(QStringLiteral("Boutique de gemmes"), [this] { Q_EMIT _player.open_shop_requested(); });
    _item(QStringLiteral("Magasin d'éclats"), [this] { Q_EMIT _player.open_shard_shop_requested(); });
    // The page change frees every line, the pressed one too: it waits for the end of the frame.
    _item(
        QStringLiteral("Réglages"),
        [this] { at_frame_end(this, [this] { open(_bottom, QStringLiteral("settings")); }); },
        true);
    if (online && _player.admin) {
        _item(QStringLiteral("Tableau de bord"), [this] {
            // Without a registered dashboard the press just closes the menu.
            if (shell_factories().admin_dashboard) {
                _open_own_dialog(shell_factories().admin_dashboard(), false);
            }
        });
    }
}

void MainMenu::_build_settings() {
    auto* head = new QWidget;
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* back = UIKit::small_button(QStringLiteral("‹ Retour"), [this] {
        // The way back rebuilds the page and so frees this very button; like the change to the
        // settings, it waits for the end of the frame.
        at_frame_end(this, [this] { open(_bottom, QStringLiteral("main")); });
    });
    back->setObjectName(QStringLiteral("menu_back"));
    row->addWidget(back);
    auto* title = UIKit::label(QStringLiteral("Réglages"), 30, UIKit::COL_TEXT);
    row->addWidget(title, 1, Qt::AlignVCenter);
    // The heading goes into the layout but not into _entries, so entry() can't find it; the
    // clearing loop in open() frees it with the lines.
    _lines->addWidget(head);
    PageHost& host = page_host();
    const bool web = build_kind(host) == BuildKind::web;
    _item(QStringLiteral("Son"), [this] { Q_EMIT _player.open_sound_requested(); });
    // This dialog is passed as freeing itself, so _open_own_dialog puts no watcher on it.
    _item(QStringLiteral("Graphismes"),
          [this] { _open_own_dialog(new VisualDialog(Visuals::instance()), true); });
    if (_player.online && web) {
        _item(QStringLiteral("Notifications"), [this] { Q_EMIT _player.open_notify_requested(); });
    }
    // Offered to a web build still running in a browser tab; once the page runs as an installed
    // application the line is gone.
    if (web && !_standalone(host)) _item(QStringLiteral("Installer l'application"), [this] { _install(); });
    _item(QStringLiteral("Mon compte"), [this] { Q_EMIT _player.open_account_requested(); });
}

// Creates a line, appends it to the page and remembers it in _entries, in the order of the calls.
// The layout gives it to _list as parent, so the result is a borrowed pointer.
MenuEntry* MainMenu::_item(const QString& label, std::function<void()> action, bool keep_open) {
    auto* e = new MenuEntry(label, keep_open);
    connect(e, &QPushButton::clicked, this, [this, keep_open, action = std::move(action)] {
        // Closes before acting, so that what the action opens isn't left with the menu's dim
        // around it. A line with keep_open, like "Réglages", changes the page and needs the menu
        // to stay.
        if (!keep_open) close();
        action();
    });
    _lines->addWidget(e);
    _entries.push_back(e);
    return e;
}

// Updates all three counted lines, not just the mail. Text and colour are set in both branches, so
// a count that falls back to 0 also restores the plain look.
void MainMenu::_refresh_mail() {
    if (_friends) {
        // One request reads "Amis   (1 demande)", three read "Amis   (3 demandes)"; zero or a
        // negative number shows the bare label.
        const qint64 n = _player.friend_requests;
        if (n > 0) {
            _friends->set_shown(QStringLiteral("Amis   (%1 demande%2)")
                                    .arg(n)
                                    .arg(n > 1 ? QStringLiteral("s") : QString()),
                                COUNT_COLOR);
        } else {
            _friends->set_shown(QStringLiteral("Amis"), UIKit::COL_TEXT);
        }
    }
    if (_news) {
        if (_player.has_unseen_news()) {
            _news->set_shown(QStringLiteral("Actualités   (nouveau)"), COUNT_COLOR);
        } else {
            _news->set_shown(QStringLiteral("Actualités"), UIKit::COL_TEXT);
        }
    }
    if (_mail) {
        const qint64 n = _player.mail_count;
        if (n > 0) {
            _mail->set_shown(_mail->label + QStringLiteral("   (%1)").arg(n), COUNT_COLOR);
        } else {
            _mail->set_shown(_mail->label, UIKit::COL_TEXT);
        }
    }
}

void MainMenu::_place_panel() {
    _list->adjustSize();
    const int list_h = _lines->sizeHint().height();
    // The height left above `_bottom`, less 70 px for the panel's edges and gaps, but at least
    // 200. For a menu 720 high with a bottom of 100 this gives 550: a list of 400 is shown whole,
    // one of 700 scrolls inside 550.
    const int room = std::max(200, int(height() - _bottom - 70));
    _scroll->verticalScrollBar()->setValue(0);
    // The minimum and maximum heights are made equal, so the panel's layout can neither squeeze
    // nor stretch the visible part of the list.
    _scroll->setMinimumSize(380, std::min(list_h, room));
    _scroll->setMaximumHeight(std::min(list_h, room));
    _panel->adjustSize();
    _panel->resize(_panel->minimumSizeHint().expandedTo(_panel->sizeHint()));
    const QSize s = _panel->size();
    // Leaves 12 px at the right and 10 px above `_bottom`: a panel 400 high in a menu of 720 with
    // a bottom of 100 starts at 210 and ends at 610.
    _panel->move(int(width() - s.width() - 12), int(height() - _bottom - s.height() - 10));
}

void MainMenu::_pop_up() {
    // An earlier pop still running would go on writing _scale and _opacity and fight with the new
    // one.
    if (_pop) _pop->stop();
    const bool motion = Visuals::instance().motion();
    // With motion turned off the scale runs from 1 to 1, which leaves the fade alone.
    _scale = motion ? START_SCALE : 1.0;
    _opacity = 0.0;
    // Taken before the panel is hidden, though grab() also paints a hidden widget, as when an
    // earlier pop was stopped halfway.
    _grab = _panel->grab();
    _panel->hide();
    update();
    // The start value is copied, because _scale itself changes at each step. OutBack carries the
    // scale slightly past 1 before it settles.
    auto scale = tween(
        POP_SECONDS,
        [this, from = _scale](double t) {
            _scale = lerp(from, 1.0, t);
            update();
        },
        QEasingCurve::OutBack);
    auto fade = tween(FADE_SECONDS, [this](double t) {
        _opacity = t;
        update();
    });
    // Once both tweens are over, the picture is dropped and the real panel takes its place. An
    // empty _grab is also what popping() and paintEvent read as the end of the animation.
    _pop = Timeline::shared().play(
        sequence(steps(parallel(steps(std::move(scale), std::move(fade))), call([this] {
                           _grab = QPixmap();
                           _scale = _opacity = 1.0;
                           _panel->show();
                       }))),
        this);
}

void MainMenu::_open_own_dialog(QWidget* dialog, bool frees_itself) {
    QWidget* host = parentWidget();
    // This method takes over the dialog, so without a parent to show it on it has to delete it.
    if (!host) {
        delete dialog;
        return;
    }
    // The dialog goes to the menu's parent rather than to the menu, which has just been hidden and
    // would hide its children with it.
    dialog->setParent(host);
    dialog->setGeometry(host->rect());
    dialog->raise();
    // Looked up by name, so the menu doesn't depend on the class of its parent. A parent without
    // this method leaves the dialog at its full size.
    const int fit = host->metaObject()->indexOfMethod("fit_overlay(QWidget*)");
    if (fit >= 0) {
        QMetaObject::invokeMethod(host, "fit_overlay", Q_ARG(QWidget*, dialog));
    }
    if (!frees_itself) {
        // Freed once the player closes it.
        struct HideWatch : QObject {
            using QObject::QObject;
            bool eventFilter(QObject* watched, QEvent* event) override {
                // deleteLater, because the dialog is still in the middle of handling this event.
                // The watcher is the dialog's child and goes with it.
                if (event->type() == QEvent::Hide) watched->deleteLater();
                return false;
            }
        };
        dialog->installEventFilter(new HideWatch(dialog));
    }
    if (auto* overlay = qobject_cast<Overlay*>(dialog)) {
        overlay->open();
    } else if (auto* visual = qobject_cast<VisualDialog*>(dialog)) {
        visual->open();
    }
}

void MainMenu::_install() {
    PageHost& host = page_host();
    if (page_truth(host.get_property("window", "ardanelInstall"))) {
        host.call("window.ardanelInstall", "prompt");
        // Cleared after one use, so the next press takes the other road and shows the written
        // instructions.
        host.set_property("window", "ardanelInstall", Record());
        return;
    }
    const std::string agent = host.traits().user_agent;
    const bool apple = agent.find("iPhone") != std::string::npos ||
                       agent.find("iPad") != std::string::npos ||
                       agent.find("iPod") != std::string::npos;
    // Goes out as a notice of the player state, which MainScreen shows as a toast.
    Q_EMIT _player.notice(
        apple ? QStringLiteral("Sur iPhone : touche le bouton Partager de Safari, puis « Sur "
                               "l'écran d'accueil ».")
              : QStringLiteral("Dans le menu du navigateur (les trois points), choisis « "
                               "Installer l'application » ou « Ajouter à l'écran d'accueil »."));
}

void MainMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.45));
    // Outside the animation the panel is visible and paints itself; just the dim is needed.
    if (_grab.isNull()) return;
    const QRectF g = _panel->geometry();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set after the dim is painted, so the dim is there in full from the first frame and only the
    // panel fades in.
    p.setOpacity(_opacity);
    // Moves the origin to the panel's bottom-right corner, the point that stays fixed. At a scale
    // of 0.92 a panel 420 wide starts about 386 px to the left of it and grows to 420.
    p.translate(g.bottomRight());
    p.scale(_scale, _scale);
    p.drawPixmap(QRectF(-g.width(), -g.height(), g.width(), g.height()), _grab,
                 QRectF(_grab.rect()));
}

void MainMenu::mousePressEvent(QMouseEvent* event) {
    // A press on the dim, anywhere outside the panel, closes the menu.
    if (!_panel->geometry().contains(event->position().toPoint())) close();
    // Accepted inside the panel as well, so that a press doesn't pass on to the parent widget
    // behind the menu.
    event->accept();
}

void MainMenu::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) _place_panel();
}

}  // namespace ardanel
