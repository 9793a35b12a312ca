// The summoning screen: frame, banners, pity panel, pull buttons and the pull request.

#include "screens/gacha_screen.h"

#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "engine/colors.h"
#include "engine/flow_layout.h"
#include "engine/frame_box.h"
#include "engine/picture_cache.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/gacha_config.h"
#include "rules/gacha_system.h"
#include "state/player_data.h"
#include "ui/bar.h"
#include "screens/card_burst.h"
#include "screens/gacha_preview.h"
#include "screens/summon_portal.h"
#include "ui/button.h"
#include "ui/camp_ornament.h"
#include "ui/interior_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

// Runs the summoning screen on top of a shared PlayerData. _build() makes the lasting widgets
// once, _arrange() lays them out again when the window changes between wide and tall, and
// _refresh() rewrites texts, visibility and enabled states from the player and _banner. The
// player's change signal leads to _refresh(), so handlers alter the player or _banner and leave
// the display to it. Pulls and test tools are coroutines: they raise _revealing or _busy while
// they wait, and check that the screen still exists before they touch it again.
QString qs(const std::string& s) { return QString::fromStdString(s); }

const QColor& rarity_color(int rarity) { return UIKit::RARITY_COLORS.at(rarity); }

// The dark outline keeps the text readable over a banner picture, whose brightness varies.
TextLabel* outlined(const QString& text, int size, const QColor& color, bool wrap = false) {
    TextLabel* l = UIKit::label(text, size, color, wrap);
    l->set_outline(QColor(0, 0, 0, 200), 2);
    return l;
}

}  // namespace

// ---- Pure texts -----------------------------------------------------------------------------

PityTexts pity_texts(const GachaSystem& gacha, const QString& banner) {
    PityTexts t;
    // The beginner banner has its own counter, maximum and guarantee, so it is answered completely
    // here and the pity below is not consulted.
    if (banner == QLatin1String("beginner")) {
        const int pulls = int(gacha.beginner_pulls());
        t.value = pulls;
        t.maximum = GachaConfig::BEGINNER_MAX_PULLS;
        t.line = QStringLiteral("Tirages débutant : %1 / %2").arg(pulls).arg(t.maximum);
        t.hint = QStringLiteral("Compteur séparé : ne change pas le pity de la bannière vedette.");
        t.guarantee_accent = true;
        t.guarantee =
            gacha.beginner_got_5()
                ? QStringLiteral("★5 obtenu sur cette bannière !")
                : QStringLiteral("★5 garanti dans %1 tirages au plus tard")
                      .arg(GachaConfig::BEGINNER_GUARANTEE - pulls);
        return t;
    }
    const int64_t pity = gacha.pity_5();
    // The bar's value is held within its range, while the line below prints the counter as it
    // stands.
    t.value = int(std::clamp<int64_t>(pity, 0, GachaConfig::HARD_PITY));
    t.maximum = GachaConfig::HARD_PITY;
    t.line = QStringLiteral("Tirages depuis le dernier ★5 : %1 / %2").arg(pity).arg(t.maximum);
    // The rate is asked for the coming pull, not the last one: after 10 pulls without a ★5 it is
    // that of the 11th. The factor 100 turns the share into a percentage.
    const QString chance = UIKit::fmt_pct(GachaConfig::rate_5_at(pity + 1) * 100.0);
    // Uses the same pity + 1 as the rate, so the hint changes exactly when the next pull is the
    // first one of the soft pity.
    if (pity + 1 >= GachaConfig::SOFT_PITY_START) {
        t.hint = QStringLiteral("Soft pity actif : %1 % de chance au prochain tirage").arg(chance);
    } else {
        t.hint = QStringLiteral("Chance au prochain tirage : %1 % · soft pity dès le %2e")
                     .arg(chance)
                     .arg(GachaConfig::SOFT_PITY_START);
    }
    t.guarantee_accent = gacha.guaranteed_featured();
    t.guarantee = t.guarantee_accent ? QStringLiteral("Prochain ★5 : vedette garantie")
                                     : QStringLiteral("Prochain ★5 : 50/50");
    return t;
}

QString cost_text(int count, qint64 tickets, qint64 gem_cost) {
    // Tickets pay for the whole pull or not at all: with 7 tickets a x10 shows its gem price, with
    // 10 it shows "10 tickets".
    const QString price =
        tickets >= count
            ? QStringLiteral("%1 ticket%2").arg(count).arg(count > 1 ? QStringLiteral("s") : QString())
            : QStringLiteral("%1 gemmes").arg(UIKit::fmt(gem_cost));
    return QStringLiteral("Tirer x%1\n%2").arg(count).arg(price);
}

// Brings a result's rarity into 3 to 5, whatever the record holds: 7 reads 5, 0 reads 3, and a
// text or a missing value reads 3.
int shown_rarity(const Record& value) {
    if (!value.is_number()) return 3;
    return int(std::clamp<int64_t>(to_int(value, 3), 3, 5));
}

// One main tag is chosen in the order new, duplicate, shards, and a lost 50/50 is added to it or
// stands alone. A result with dupe 2, shards 5 and lost_5050 gives "Doublon ×2" with "50/50 perdu"
// on a second line; the shards are left out.
QString result_tag(const Record& r) {
    if (!r.is_object()) return {};
    QString tag;
    const Record& dupe = get_value(r, "dupe");
    const Record& shards = get_value(r, "shards");
    if (get_bool(r, "new")) {
        tag = QStringLiteral("NOUVEAU");
    } else if (dupe.is_number()) {
        tag = QStringLiteral("Doublon ×%1").arg(to_int(dupe));
    } else if (shards.is_number() && to_int(shards) > 0) {
        const int64_t n = to_int(shards);
        tag = QStringLiteral("+%1 éclat%2").arg(n).arg(n > 1 ? QStringLiteral("s") : QString());
    }
    if (get_bool(r, "lost_5050")) {
        tag += tag.isEmpty() ? QStringLiteral("50/50 perdu") : QStringLiteral("\n50/50 perdu");
    }
    return tag;
}

// ---- The screen -----------------------------------------------------------------------------

GachaScreen::GachaScreen(PlayerData& player, QWidget* parent)
    : HubScreen(QStringLiteral("gacha"), parent), _player(player) {
    // Chosen before the first _refresh(), which shows the panel, prices and pity of this banner.
    _banner = _player.beginner_open() ? QStringLiteral("beginner") : QStringLiteral("featured");
    _build();
    // Connected after _build(), because _refresh() uses the widgets made there without testing
    // them.
    connect(&_player, &PlayerData::changed, this, [this] { _refresh(); });
    _refresh();
}

// The number of result cards laid out; _refresh() shows the preview in their place when it is 0.
int GachaScreen::card_count() const { return _grid ? _grid->count() : 0; }

void GachaScreen::_build() {
    _shop_row = new QWidget(this);
    auto* top = new QHBoxLayout(_shop_row);
    top->setContentsMargins(0, 0, 0, 0);
    Button* shop = UIKit::small_button(QStringLiteral("Boutique"), [this] {
        // Handlers other than the reset button's own begin by disarming the reset, so a
        // confirmation cannot follow an unrelated press.
        _cancel_reset();
        Q_EMIT _player.open_shop_requested();
    });
    shop->setObjectName(QStringLiteral("gacha_shop"));
    UIKit::style_button(shop, UIKit::ACCENT);
    Button* shard_shop = UIKit::small_button(QStringLiteral("Éclats"), [this] {
        _cancel_reset();
        Q_EMIT _player.open_shard_shop_requested();
    });
    top->addWidget(shop);
    top->addWidget(shard_shop);
    _currency = new QWidget(this);
    _currency->setLayout(new QHBoxLayout);
    _currency->layout()->setContentsMargins(0, 0, 0, 0);

    _tabs_row = new QWidget(this);
    auto* tabs = new QHBoxLayout(_tabs_row);
    tabs->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> tab_list[] = {
        {"beginner", "Débutant"}, {"featured", "Aube dorée"}, {"voile", "Murmures du Voile"}};
    for (const auto& [key, caption] : tab_list) {
        // An own copy of the key for the handler below, which runs long after this loop has ended.
        const QString k = QString::fromUtf8(key);
        Button* b = UIKit::small_button(QString::fromUtf8(caption), [this, k] {
            _cancel_reset();
            // While a pull is waiting its banner stays selected, so the panel and prices do not
            // change under it.
            if (_revealing) return;
            _select_banner(k);
            _refresh();
        });
        b->setObjectName(QStringLiteral("tab_") + k);
        tabs->addWidget(b, 1);
        _tabs[k] = b;
    }

    _banner_box = new QWidget(this);
    auto* banners = new QVBoxLayout(_banner_box);
    banners->setContentsMargins(0, 0, 0, 0);
    for (const QString& k : {QStringLiteral("beginner"), QStringLiteral("featured"),
                            QStringLiteral("voile")}) {
        // Needs the tabs made above: a banner without catalogue data takes its caption from its
        // tab. All three panels exist from here on, and _refresh() shows the one selected.
        QWidget* p = _banner_panel(k);
        p->setObjectName(QStringLiteral("panel_") + k);
        _panels[k] = p;
        banners->addWidget(p);
    }

    _pity_box = new QWidget(this);
    auto* pity = new QVBoxLayout(_pity_box);
    pity->setContentsMargins(0, 0, 0, 0);
    pity->setSpacing(4);
    _pity_line = UIKit::label({}, 18, UIKit::COL_TEXT);
    _pity_line->setObjectName(QStringLiteral("pity_line"));
    _pity_bar = UIKit::bar(rarity_color(5), 14, GachaConfig::HARD_PITY);
    _pity_hint = UIKit::label({}, 15, UIKit::COL_MUTED, true);
    _pity_hint->setObjectName(QStringLiteral("pity_hint"));
    _pity_guarantee = UIKit::label({}, 16, UIKit::COL_TEXT);
    _pity_guarantee->setObjectName(QStringLiteral("pity_guarantee"));
    pity->addWidget(_pity_line);
    pity->addWidget(_pity_bar);
    pity->addWidget(_pity_hint);
    pity->addWidget(_pity_guarantee);

    _results = UIKit::panel(UIKit::COL_PANEL);
    _results->setParent(this);
    _results->setObjectName(QStringLiteral("results_panel"));
    InteriorArt::backdrop(_results, QStringLiteral("gacha"));
    auto* results_col = new QVBoxLayout(_results);
    results_col->setContentsMargins(0, 0, 0, 0);
    _grid_host = new QWidget;
    _grid = new QGridLayout(_grid_host);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(8);
    _grid_host->setObjectName(QStringLiteral("results_grid"));
    results_col->addWidget(_grid_host, 1, Qt::AlignCenter);
    // Shares the results panel with the card grid; _refresh() makes one of the two visible.
    _preview = new QWidget;
    _preview->setObjectName(QStringLiteral("preview"));
    auto* preview_col = new QVBoxLayout(_preview);
    preview_col->setContentsMargins(0, 0, 0, 0);
    preview_col->addStretch(1);
    _preview_figure = new PreviewFigure(PREVIEW_SIDE);
    _preview_figure->setObjectName(QStringLiteral("preview_figure"));
    preview_col->addWidget(_preview_figure, 0, Qt::AlignHCenter);
    preview_col->addWidget(UIKit::label(QStringLiteral("Qui répondra à ton appel ?"), 16,
                                        UIKit::COL_MUTED, false, true));
    preview_col->addStretch(1);
    results_col->addWidget(_preview, 1);

    _pull_row = new QWidget(this);
    auto* pulls = new QHBoxLayout(_pull_row);
    pulls->setContentsMargins(0, 0, 0, 0);
    _pull_1 = UIKit::big_button([this] {
        _cancel_reset();
        _summon(1);
    });
    _pull_1->setObjectName(QStringLiteral("pull_1"));
    _pull_10 = UIKit::big_button([this] {
        _cancel_reset();
        _summon(GachaConfig::MULTI_PULL_COUNT);
    });
    _pull_10->setObjectName(QStringLiteral("pull_10"));
    UIKit::style_button(_pull_10, UIKit::ACCENT);
    pulls->addWidget(_pull_1, 1);
    pulls->addWidget(_pull_10, 1);

    _small_row = new QWidget(this);
    auto* small = new FlowLayout(_small_row, 8, 8);
    small->setContentsMargins(0, 0, 0, 0);
    _gems_button = UIKit::small_button(QStringLiteral("+1 600 gemmes (test)"), [this] {
        _cancel_reset();
        _test_gems();
    });
    _gems_button->setObjectName(QStringLiteral("test_gems"));
    _reset_button = UIKit::small_button(QStringLiteral("Réinitialiser"), [this] {
        // The first press only arms the reset and asks for confirmation in the caption; the second
        // one carries it out.
        if (!_reset_armed) {
            _reset_armed = true;
            _reset_button->setText(QString::fromUtf8(RESET_CONFIRM));
            return;
        }
        _reset_armed = false;
        _reset();
    });
    _reset_button->setObjectName(QStringLiteral("test_reset"));
    const std::pair<const char*, void (GachaScreen::*)()> overlays[] = {
        {"Taux", &GachaScreen::_show_rates},
        {"Historique", &GachaScreen::_show_history},
        {"Collection", &GachaScreen::_show_collection}};
    for (const auto& [caption, show] : overlays) {
        // The member pointer is copied into the handler, since the table it comes from is local to
        // _build().
        Button* b = UIKit::small_button(QString::fromUtf8(caption), [this, show = show] {
            _cancel_reset();
            (this->*show)();
        });
        b->setObjectName(QStringLiteral("overlay_") + QString::fromUtf8(caption));
        small->addWidget(b);
    }
    small->addWidget(_gems_button);
    small->addWidget(_reset_button);
    // Has to come after the rows and boxes above, because it places each of them in the layout.
    _arrange(width() >= height());
    // Children made later lie higher: the bursts cover the result cards, and the portal, made
    // last, covers the bursts.
    _bursts = new BurstLayer(this);
    _bursts->setObjectName(QStringLiteral("card_bursts"));
    _build_overlay();
    _portal = new SummonPortal(_player, this);
    _portal->setObjectName(QStringLiteral("summon_portal"));
    _portal->hide();
}

// Wide windows put the banner and its counters beside the results; tall ones stack them.
void GachaScreen::_arrange(bool landscape) {
    // Resizing that keeps the orientation costs nothing. The test of layout() lets the first call
    // through, whatever _landscape holds by then.
    if (layout() && landscape == _landscape) return;
    _landscape = landscape;
    // A widget takes a new layout only once the old one is gone. Deleting it removes the nested
    // layouts too but not the widgets, which remain children of the screen and are placed again
    // below.
    delete layout();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(_shop_row);
    if (landscape) {
        top->addSpacing(8);
        top->addWidget(_tabs_row, 1);
        top->addSpacing(8);
    } else {
        top->addStretch(1);
    }
    top->addWidget(_currency);
    column->addLayout(top);
    _pull_1->setFixedHeight(landscape ? 84 : 110);
    _pull_10->setFixedHeight(landscape ? 84 : 110);
    if (landscape) {
        auto* body = new QHBoxLayout;
        body->setSpacing(14);
        auto* left = new QVBoxLayout;
        left->setSpacing(10);
        left->addWidget(_banner_box);
        left->addWidget(_pity_box);
        left->addStretch(1);
        left->addWidget(_small_row);
        auto* right = new QVBoxLayout;
        right->setSpacing(8);
        right->addWidget(_results, 1);
        right->addWidget(_pull_row);
        // The stretches 5 and 6 share the width: of 1100 free pixels the banner side gets 500 and
        // the results 600.
        body->addLayout(left, 5);
        body->addLayout(right, 6);
        column->addLayout(body, 1);
    } else {
        column->addWidget(_tabs_row);
        column->addWidget(_banner_box);
        column->addWidget(_pity_box);
        column->addWidget(_results, 1);
        column->addWidget(_pull_row);
        column->addWidget(_small_row);
    }
}

namespace {

// A banner's picture covering the panel, darkened from the left edge, with the hollow frame
// over the whole when it exists.
class BannerPicture : public QWidget {
  public:
    explicit BannerPicture(QImage picture, QWidget* parent = nullptr)
        : QWidget(parent), _picture(std::move(picture)), _frame(FrameBox::make(QStringLiteral("panel_hollow"))) {
        setMinimumHeight(250);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 14, 14);
        p.setClipPath(clip);
        p.drawImage(UIKit::art_rect(QSizeF(_picture.size()), QSizeF(size()), true), _picture);
        QLinearGradient shade(0, 0, width(), 0);
        const QColor dark = QColor::fromRgbF(0.04f, 0.03f, 0.09f, 0.84f);
        shade.setColorAt(0.0, dark);
        // The shade fades out at 68 % of the width: on a panel 1000 wide the picture is undimmed
        // from 680 on, and texts at the left keep a dark ground. The end stops keep the same
        // colour at alpha 0, so the fade does not shift in hue.
        shade.setColorAt(0.68, at_alpha(dark, 0.0));
        shade.setColorAt(1.0, at_alpha(dark, 0.0));
        p.fillRect(rect(), shade);
        // The frame is painted unclipped, as the rounded path would cut its corners.
        p.setClipping(false);
        if (_frame) _frame->paint(p, QRectF(rect()));
    }

  private:
    QImage _picture;
    std::optional<FrameBox> _frame;
};

// Looks up the picture's name for a banner key; a key without an entry in BANNER_ART serves as the
// name itself. The result can be null, and _banner_panel() then builds a plain coloured panel.
QImage banner_picture(const QString& key) {
    const auto it = GachaScreen::BANNER_ART.find(key);
    const QString name = it != GachaScreen::BANNER_ART.end() ? it->second : key;
    return PictureCache::image(QStringLiteral("assets/ui/banners/banniere_%1.png").arg(name));
}

}  // namespace

// Builds one of three contents: the fixed beginner texts, a limited banner with its featured hero,
// or a bare caption. Each can stand on a picture or on a plain panel, which also decides where the
// portrait goes.
QWidget* GachaScreen::_banner_panel(const QString& key) {
    const bool beginner = key == QLatin1String("beginner");
    const QImage picture = banner_picture(key);
    const Record& b = get_object(_player.banners, key.toStdString());
    const std::string hero_id = get_string(b, "featured_id");
    const Record& hero = get_object(_player.heroes_by_id, hero_id);
    // Both the banner and its hero must be in the catalogue, since the texts below draw on the two
    // records.
    const bool known = !beginner && b.is_object() && !b.empty() && hero.is_object() && !hero.empty();
    QWidget* panel = nullptr;
    if (!picture.isNull()) {
        panel = new BannerPicture(picture, this);
        panel->setObjectName(QStringLiteral("banner_picture"));
    } else if (beginner) {
        panel = UIKit::panel(QColor::fromRgbF(0.06f, 0.13f, 0.11f, 0.9f), UIKit::COL_GOOD);
    } else {
        panel = UIKit::panel(UIKit::accent_panel(), UIKit::ACCENT);
    }
    auto* row = new QHBoxLayout(panel);
    if (!picture.isNull()) row->setContentsMargins(28, 18, 22, 18);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Together with the stretch added after the texts, this centres them vertically in the panel.
    texts->addStretch(1);
    if (beginner) {
        texts->addWidget(outlined(QStringLiteral("BANNIÈRE DÉBUTANT"), 15, UIKit::COL_GOOD));
        texts->addWidget(outlined(QStringLiteral("Premiers pas"), 28, UIKit::COL_TEXT));
        texts->addWidget(outlined(QStringLiteral("★5 garanti au plus tard au %1e tirage")
                                      .arg(GachaConfig::BEGINNER_GUARANTEE),
                                  17, rarity_color(5)));
        texts->addWidget(outlined(
            QStringLiteral("Multi x10 à %1 gemmes au lieu de %2. Limitée à %3 tirages. Les ★5 "
                           "viennent de la sélection permanente.")
                .arg(UIKit::fmt(GachaConfig::BEGINNER_MULTI_GEMS))
                .arg(UIKit::fmt(10 * GachaConfig::GEMS_PER_PULL))
                .arg(GachaConfig::BEGINNER_MAX_PULLS),
            14, UIKit::COL_MUTED, true));
        texts->addStretch(1);
        if (picture.isNull()) {
            row->addLayout(texts, 1);
        } else {
            // The text column takes 1.6 times the empty space at the right.
            row->addLayout(texts, 16);
            row->addStretch(10);
        }
        return panel;
    }
    if (known) {
        // On a plain panel the portrait leads the row. On a picture it is added last instead, at
        // the right, where the shade has faded.
        if (picture.isNull()) row->addWidget(UIKit::illustrated_portrait(qs(hero_id), 140));
        texts->addWidget(outlined(QStringLiteral("BANNIÈRE LIMITÉE"), 15, UIKit::ACCENT));
        texts->addWidget(outlined(qs(get_string(b, "name")), 28, UIKit::COL_TEXT));
        texts->addWidget(outlined(QStringLiteral("Vedette ★5 : %1 · %2 · %3")
                                      .arg(qs(get_string(hero, "name")),
                                           qs(get_string(hero, "element")),
                                           qs(get_string(hero, "role"))),
                                  17, UIKit::COL_TEXT, true));
        texts->addWidget(outlined(QStringLiteral("Chaque ★5 a 50 % de chance d'être la vedette. "
                                                 "Perdu ? Le suivant l'est forcément."),
                                  14, UIKit::COL_MUTED, true));
        texts->addWidget(outlined(
            QStringLiteral("Pity et garantie partagés entre les deux bannières vedettes."), 14,
            UIKit::COL_MUTED, true));
    } else {
        // A content pack without this banner: its caption only, and its pulls stay closed.
        texts->addWidget(outlined(_tabs.count(key) ? _tabs[key]->text() : key, 28,
                                  UIKit::COL_TEXT));
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    if (known && !picture.isNull()) {
        row->addWidget(UIKit::illustrated_portrait(qs(hero_id), 150), 0, Qt::AlignVCenter);
    } else if (known) {
        auto* ornament = new CampOrnament;
        row->addWidget(ornament, 0, Qt::AlignTop);
    }
    return panel;
}

// Changes the selection alone; the caller follows with _refresh() to bring panels, prices and
// buttons in line.
void GachaScreen::_select_banner(const QString& key) { _banner = key; }

void GachaScreen::_cancel_reset() {
    // Does nothing unless the reset is armed, so handlers can call it without a test of their own.
    if (!_reset_armed) return;
    _reset_armed = false;
    _reset_button->setText(QStringLiteral("Réinitialiser"));
}

void GachaScreen::hideEvent(QHideEvent* event) {
    // Leaving the screen disarms the reset; on return a single press cannot carry it out.
    _cancel_reset();
    HubScreen::hideEvent(event);
}

void GachaScreen::resizeEvent(QResizeEvent* event) {
    HubScreen::resizeEvent(event);
    _arrange(width() >= height());
    // The overlay, the portal and the bursts belong to no layout, so they have to be stretched
    // over the screen by hand.
    if (_overlay) _overlay->setGeometry(rect());
    if (_portal) _portal->setGeometry(rect());
    if (_bursts) _bursts->setGeometry(rect());
}

void GachaScreen::_refresh() {
    // Currency.
    QLayout* cur = _currency->layout();
    // The pills are made anew at each refresh. takeAt() hands over the layout item but leaves its
    // widget alive, so both are deleted; otherwise old pills would pile up.
    while (QLayoutItem* item = cur->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    cur->addWidget(UIKit::resource_pill(QStringLiteral("gemmes"), _player.gems));
    cur->addWidget(UIKit::resource_pill(QStringLiteral("tickets"), _player.tickets));
    _currency->setToolTip(QStringLiteral("Éclats %1 · Or %2")
                              .arg(_player.shards)
                              .arg(UIKit::fmt(_player.gold)));

    _preview_figure_refresh();
    const bool empty = card_count() == 0;
    _preview->setVisible(empty);
    _grid_host->setVisible(!empty);

    const bool beginner_left = _player.beginner_open();
    // When the last beginner pull is spent the screen moves on to the featured banner, but not
    // while that pull is still running. Until then the tab stays visible, because the line below
    // also accepts the current selection.
    if (_banner == QLatin1String("beginner") && !beginner_left && !_revealing) {
        _banner = QStringLiteral("featured");
    }
    _tabs[QStringLiteral("beginner")]->setVisible(beginner_left ||
                                                   _banner == QLatin1String("beginner"));
    _tabs[QStringLiteral("beginner")]->setText(
        QStringLiteral("Débutant (%1/%2)")
            .arg(_player.gacha->beginner_pulls())
            .arg(GachaConfig::BEGINNER_MAX_PULLS));
    const bool tools = _player.test_tools_allowed();
    _gems_button->setVisible(tools);
    _reset_button->setVisible(tools);
    for (auto& [k, tab] : _tabs) {
        const bool active = k == _banner;
        tab->set_state_style(ButtonState::Normal, UIKit::tab_box(active));
        // Hovering uses the same box as the normal state, so the active tab is told apart by its
        // style alone.
        tab->set_state_style(ButtonState::Hover, UIKit::tab_box(active));
        // Relies on tabs and panels having the same keys: a tab added in _build() needs a panel
        // under its key.
        _panels[k]->setVisible(active);
    }
    // The beginner banner offers the multi pull alone.
    _pull_1->setVisible(_banner != QLatin1String("beginner"));
    const std::string b = _banner.toStdString();
    _pull_1->setText(cost_text(1, _player.tickets, _player.gem_cost(1, b)));
    _pull_10->setText(cost_text(GachaConfig::MULTI_PULL_COUNT, _player.tickets,
                                _player.gem_cost(GachaConfig::MULTI_PULL_COUNT, b)));
    // Follows the possible change of banner above, since affordability is tested for the banner
    // now selected.
    _set_buttons_enabled();
    _refresh_pity();
}

// Runs at every refresh without rebuilding the figure each time, because set_hero() returns early
// for the hero it already shows.
void GachaScreen::_preview_figure_refresh() {
    // The featured hero of the selected banner; the beginner banner shows the "featured" one.
    const Record& selected = get_object(_player.banners, _banner.toStdString());
    const Record& b = selected.is_object() && !selected.empty()
                          ? selected
                          : get_object(_player.banners, "featured");
    const std::string id = get_string(b, "featured_id");
    const Record& hero = get_object(_player.heroes_by_id, id);
    // Only catalogue heroes reach the art lookups.
    _preview_figure->set_hero(hero.is_object() && !hero.empty() ? qs(id) : QString());
}

void GachaScreen::_refresh_pity() {
    const PityTexts t = pity_texts(*_player.gacha, _banner);
    _pity_line->set_text(t.line);
    // The range is set before the value, as the two kinds of banner have different maximums and
    // the value is meant for the new one.
    _pity_bar->setMaximum(t.maximum);
    _pity_bar->setValue(std::clamp(t.value, 0, t.maximum));
    _pity_hint->set_text(t.hint);
    _pity_guarantee->set_text(t.guarantee);
    _pity_guarantee->set_color(t.guarantee_accent ? UIKit::ACCENT : UIKit::COL_TEXT);
}

void GachaScreen::_set_buttons_enabled() {
    const std::string b = _banner.toStdString();
    const bool beginner = _banner == QLatin1String("beginner");
    // A banner missing from the catalogue keeps its pulls closed.
    const bool known = beginner || !get_string(get_object(_player.banners, b), "featured_id").empty();
    const bool free = !_revealing && known;
    _pull_1->setEnabled(free && _player.can_pay(1, b));
    _pull_10->setEnabled(free && _player.can_pay(GachaConfig::MULTI_PULL_COUNT, b));
    // The test tools wait for a pull and for each other: either flag closes both.
    _gems_button->setEnabled(!_busy && !_revealing);
    _reset_button->setEnabled(!_busy && !_revealing);
}

QCoro::Task<void> GachaScreen::_summon(int count) {
    // Copied into the coroutine, so the request keeps its banner across the wait. The same key
    // serves the payment test and the pull.
    const std::string b = _banner.toStdString();
    if (_revealing || !_player.can_pay(count, b)) co_return;
    QPointer<GachaScreen> self(this);
    // Raised before the wait: the buttons close at once, and a second call would stop at the test
    // above.
    _revealing = true;
    _set_buttons_enabled();
    Record results;
    try {
        results = co_await _player.summon(count, b);
    } catch (...) {
        // A failed request becomes an empty record, so it takes the same way out as an answer
        // without results.
        results = Record();
    }
    // The screen may have been destroyed during the wait. No member may be touched before this
    // test, not even the flag.
    if (!self) co_return;
    _revealing = false;
    // Without results there is nothing to reveal; the refresh opens the buttons again and shows
    // the player's present state.
    if (!results.is_array() || results.empty()) {
        _refresh();
        co_return;
    }
    co_await _reveal(std::move(results));
}

QCoro::Task<void> GachaScreen::_test_gems() {
    if (_busy || _revealing) co_return;
    QPointer<GachaScreen> self(this);
    _busy = true;
    _set_buttons_enabled();
    co_await _player.add_test_gems();
    // As in _summon(), the flag is lowered only if the screen outlived the wait.
    if (!self) co_return;
    _busy = false;
    _refresh();
}

QCoro::Task<void> GachaScreen::_reset() {
    if (_busy || _revealing) co_return;
    QPointer<GachaScreen> self(this);
    _busy = true;
    _set_buttons_enabled();
    co_await _player.reset();
    if (!self) co_return;
    _busy = false;
    _select_banner(QStringLiteral("beginner"));
    // The cards go before the refresh, which counts them to decide between grid and preview. If
    // the beginner banner is closed, that refresh also moves the selection on to the featured one.
    _clear_cards();
    _refresh();
}

void install_gacha_screen() {
    // Registers a maker and builds nothing yet. PlayerData::instance() is read when the maker is
    // called, so the player has to exist by then, not at installation.
    shell_factories().screens[QStringLiteral("gacha")] = []() -> HubScreen* {
        return new GachaScreen(*PlayerData::instance());
    };
}

}  // namespace ardanel
