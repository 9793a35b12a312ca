// The summoning screen's reveal: the result cards of a pull.

#include <QCoro/QCoroSignal>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "engine/animation.h"
#include "engine/text_label.h"
#include "engine/style_panel.h"
#include "screens/card_burst.h"
#include "screens/gacha_screen.h"
#include "screens/summon_portal.h"
#include "state/player_data.h"
#include "rules/gacha_config.h"
#include "rules/gacha_system.h"
#include "ui/button.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

// Escapes a catalogue string for rich text, so a name holding < or & shows as typed and cannot
// open a tag. Text from records passes through here before it is joined into a line.
QString esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); }

// Inserts html as it stands, so the caller escapes any plain text first. Both values go into one
// arg call, which fills the places in a single pass: a percent sign followed by a digit inside
// html is not taken for another place.
QString colored(const QString& html, const QColor& color) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(), html);
}

// The colour lookup needs a rarity that the table holds; the callers pass the result of
// shown_rarity or one of the fixed values 5, 4 and 3.
QString stars(int rarity) {
    return colored(QString(rarity, QChar(0x2605)), UIKit::RARITY_COLORS.at(rarity));
}

// The dark veil under the overlay; a press on it does nothing.
class Veil : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // An alpha of 178 out of 255 leaves the screen below visible at about 30 %.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 178));
    }
    // The empty body matters: QWidget's own handler ignores the press, which would then travel on
    // to the screen that is the parent.
    void mousePressEvent(QMouseEvent*) override {}
};

}  // namespace

// Only part of the numbers comes from GachaConfig. The base rates (1, 8 and 91 %, together 100),
// the 50/50 and the 2,4 % average are written into the text, so a change of the rates has to be
// made here by hand too.
QString rates_text(const QString& featured_name) {
    QStringList lines;
    lines << QStringLiteral("<b>★5 : 1 %</b> de base")
          << QStringLiteral("Dès le %1e tirage sans ★5 : +%2 points par tirage.")
                 .arg(GachaConfig::SOFT_PITY_START)
                 .arg(qRound(GachaConfig::SOFT_PITY_STEP * 100))
          << QStringLiteral("★5 garanti au %1e tirage.").arg(GachaConfig::HARD_PITY)
          << QStringLiteral("Taux réel, pity compris : environ 2,4 %.") << QString()
          << QStringLiteral("<b>★4 : 8 %</b>")
          << QStringLiteral("Au moins un ★4 tous les %1 tirages.").arg(GachaConfig::PITY_4)
          << QString() << QStringLiteral("<b>★3 : 91 %</b>") << QString()
          << QStringLiteral("<b>Vedette (50/50)</b>")
          << QStringLiteral("Chaque ★5 a 50 % de chance d'être %1. Si ce n'est pas le cas, le ★5 "
                            "suivant est la vedette de la bannière choisie.")
                 .arg(featured_name.toHtmlEscaped())
          << QString() << QStringLiteral("Le compteur de pity est conservé d'une bannière à l'autre.")
          << QString() << QStringLiteral("<b>Bannière débutant</b>")
          << QStringLiteral("Mêmes taux de base. ★5 garanti au plus tard au %1e tirage, choisi "
                            "parmi les ★5 permanents (pas la vedette). %2 tirages maximum, par "
                            "multi x10 uniquement, à %3 gemmes. Compteur séparé.")
                 .arg(GachaConfig::BEGINNER_GUARANTEE)
                 .arg(GachaConfig::BEGINNER_MAX_PULLS)
                 .arg(UIKit::fmt(GachaConfig::BEGINNER_MULTI_GEMS));
    // Each empty entry in the list becomes a blank line between two sections, because the join
    // puts a break on both sides of it.
    return lines.join(QStringLiteral("<br>"));
}

// Builds one line per pull in the order given, without sorting, so the caller supplies the newest
// first. Both return paths set the title, and title must not be null.
QString history_text(const std::vector<Record>& history, const Record& banners,
                     const Record& heroes_by_id, QString* title) {
    if (history.empty()) {
        *title = QStringLiteral("Historique");
        return QStringLiteral("Aucun tirage pour l'instant.");
    }
    // The title shows this clamped count, not the length of the whole history.
    const size_t n = std::min<size_t>(history.size(), GachaConfig::HISTORY_MAX);
    *title = QStringLiteral("Historique (%1 derniers)").arg(n);
    const std::string featured_name = get_string(get_object(banners, "featured"), "name");
    QStringList lines;
    for (size_t i = 0; i < n; ++i) {
        const Record& r = history[i];
        // An entry may be a bare number instead of an object. It is then read as the rarity
        // itself, and the line shows pull 0 and no name.
        const int rarity = shown_rarity(r.is_object() ? get_value(r, "rarity") : r);
        const std::string id = r.is_object() ? get_string(r, "id") : std::string();
        const Record& hero = get_object(heroes_by_id, id);
        // A hero that the catalogue lacks is listed by its id, so old pulls stay readable.
        const std::string name =
            hero.is_object() && !hero.empty() ? get_string(hero, "name") : id;
        QString line = QStringLiteral("#%1  %2  %3")
                           .arg(r.is_object() ? get_int(r, "pull") : 0)
                           .arg(stars(rarity), esc(name));
        if (rarity == 5) {
            // A ★5 line is set in bold and followed by its pity count: pity 12 with a lost 50/50
            // adds "(au 12e tirage, 50/50 perdu)".
            line = QStringLiteral("<b>%1</b>  (au %2e tirage%3)")
                       .arg(line)
                       .arg(r.is_object() ? get_int(r, "pity") : 0)
                       .arg(r.is_object() && get_bool(r, "lost_5050")
                                ? QStringLiteral(", 50/50 perdu")
                                : QString());
        }
        const std::string banner = r.is_object() ? get_string(r, "banner") : std::string();
        if (banner == "beginner") {
            line += QStringLiteral("  ") + colored(QStringLiteral("débutant"), UIKit::COL_GOOD);
        } else {
            // A banner key without an entry in the catalogue falls back to the name of the
            // featured banner, read once before the loop.
            const Record& b = get_object(banners, banner);
            const std::string bname =
                b.is_object() && !b.empty() ? get_string(b, "name") : featured_name;
            line += QStringLiteral(" · ") + esc(bname);
        }
        lines << line;
    }
    // The lines keep their double spaces.
    return QStringLiteral("<div style=\"white-space:pre-wrap\">%1</div>")
        .arg(lines.join(QStringLiteral("<br>")));
}

// Goes through the catalogue once per rarity, which groups the heroes while keeping catalogue
// order inside each group, then once more to count them. The awakening function is thus called
// twice for each hero and should be cheap and without side effects.
QString collection_text(const Record& heroes,
                        const std::function<int(const std::string&)>& awakening, QString* title) {
    QStringList lines;
    int owned = 0;
    int total = 0;
    // A factor of 143 divides the brightness by 1.43, which leaves about 70 % of the muted colour
    // for heroes not owned.
    const QColor dim = UIKit::COL_MUTED.darker(143);
    for (int rarity : {5, 4, 3}) {
        lines << QStringLiteral("<b>%1</b>").arg(stars(rarity));
        for (const Record& h : heroes) {
            // Since shown_rarity yields 3 to 5 whatever the record holds, each hero object lands
            // in exactly one of the three groups.
            if (!h.is_object() || shown_rarity(get_value(h, "rarity")) != rarity) continue;
            const int level = awakening(get_string(h, "id"));
            if (level < 0) {
                lines << colored(esc(get_string(h, "name")) + QStringLiteral(" · non obtenu"), dim);
            } else {
                // Level 0 means owned but not awakened and gets no suffix; level 2 adds " · E2".
                lines << QStringLiteral("%1 · %2 · %3%4")
                             .arg(esc(get_string(h, "name")), esc(get_string(h, "element")),
                                  esc(get_string(h, "role")),
                                  level > 0 ? QStringLiteral(" · E%1").arg(level) : QString());
            }
        }
        lines << QString();
    }
    // Counts with the same tests as the listing: three heroes at levels -1, 0 and 2 give
    // "Collection (2 / 3)".
    for (const Record& h : heroes) {
        if (!h.is_object()) continue;
        ++total;
        if (awakening(get_string(h, "id")) >= 0) ++owned;
    }
    *title = QStringLiteral("Collection (%1 / %2)").arg(owned).arg(total);
    return lines.join(QStringLiteral("<br>"));
}

// Creates the overlay once, as a child of the screen, which therefore owns it. The title and body
// accessors and _open_overlay use these widgets unchecked, so this has to run before them.
void GachaScreen::_build_overlay() {
    _overlay = new Veil(this);
    _overlay->setObjectName(QStringLiteral("gacha_overlay"));
    auto* outer = new QVBoxLayout(_overlay);
    outer->setContentsMargins(40, 30, 40, 30);
    StylePanel* panel = UIKit::panel(UIKit::COL_PANEL, UIKit::ACCENT);
    auto* col = new QVBoxLayout(panel);
    _overlay_title = UIKit::label({}, 26, UIKit::COL_TEXT, false, true);
    _overlay_title->setObjectName(QStringLiteral("overlay_title"));
    _overlay_body = new QTextBrowser;
    _overlay_body->setObjectName(QStringLiteral("overlay_text"));
    // A click on a link must not make the browser load another document in place of the text.
    _overlay_body->setOpenLinks(false);
    _overlay_body->setFrameShape(QFrame::NoFrame);
    _overlay_body->setStyleSheet(QStringLiteral("background: transparent; color: %1;")
                                     .arg(UIKit::COL_TEXT.name()));
    _overlay_body->setFont(UIKit::sized(UIKit::body_font(), 17));
    Button* close = UIKit::small_button(QStringLiteral("Fermer"), [this] { _overlay->hide(); });
    close->setObjectName(QStringLiteral("close"));
    col->addWidget(_overlay_title);
    // The stretch of 1 gives the body all the height that the title and the close button leave.
    col->addWidget(_overlay_body, 1);
    col->addWidget(close, 0, Qt::AlignHCenter);
    outer->addWidget(panel);
    // Without this the overlay would appear together with the screen, as child widgets do by
    // default.
    _overlay->hide();
}

QString GachaScreen::overlay_title() const { return _overlay_title->text(); }
// Returns the document as Qt writes it back, a full HTML page, not the string that was passed to
// _open_overlay.
QString GachaScreen::overlay_text() const { return _overlay_body->toHtml(); }

// The widgets are reused for every text, so the scroll position is put back to the top after the
// new text is set. The geometry is taken from the screen at each opening, and the raise puts the
// veil above siblings such as the portal, which _reveal raises as well.
void GachaScreen::_open_overlay(const QString& title, const QString& text) {
    _overlay_title->set_text(title);
    _overlay_body->setHtml(text);
    _overlay_body->verticalScrollBar()->setValue(0);
    _overlay->setGeometry(rect());
    _overlay->show();
    _overlay->raise();
}

// When the selected banner has no catalogue entry, the hero of the "featured" banner is named
// instead.
QString GachaScreen::_featured_name() const {
    const Record& b = get_object(_player.banners, _banner.toStdString());
    const Record& banner = b.is_object() && !b.empty() ? b : get_object(_player.banners, "featured");
    const Record& hero = get_object(_player.heroes_by_id, get_string(banner, "featured_id"));
    return QString::fromStdString(get_string(hero, "name"));
}

void GachaScreen::_show_rates() {
    _open_overlay(QStringLiteral("Taux d'obtention"), rates_text(_featured_name()));
}

void GachaScreen::_show_history() {
    std::vector<Record> entries;
    // Null handles are skipped, and the rest become plain records, so that history_text needs no
    // access to the player's data.
    for (const PullHandle& h : _player.gacha->history()) {
        if (h) entries.push_back(h->to_record());
    }
    QString title;
    const QString text = history_text(entries, _player.banners, _player.heroes_by_id, &title);
    _open_overlay(title, text);
}

void GachaScreen::_show_collection() {
    QString title;
    const QString text = collection_text(
        _player.heroes, [this](const std::string& id) { return _player.awakening_of(id); },
        &title);
    _open_overlay(title, text);
}

// Taking an item out of the layout does not delete its widget, so the card and its layout item are
// deleted separately. Index 0 is right each time because the remaining items move up.
void GachaScreen::_clear_cards() {
    while (QLayoutItem* item = _grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Plays the portal, then adds the cards one by one. The results are taken by value because the
// coroutine outlives the call: a reference could dangle after the first suspension.
QCoro::Task<void> GachaScreen::_reveal(Record results) {
    // The screen can be destroyed while the coroutine is suspended. After each wait this pointer
    // is tested before any member or card is touched.
    QPointer<GachaScreen> self(this);
    _revealing = true;
    _set_buttons_enabled();
    _preview->hide();
    _portal->setGeometry(rect());
    _portal->raise();
    co_await _portal->play(results);
    if (!self) co_return;
    _clear_cards();
    _grid_host->show();
    // Ten results fill two rows of five: index 7 goes to row 1, column 2. A single result gets one
    // column.
    const int columns = results.size() > 1 ? 5 : 1;
    const bool multi = results.size() > 1;
    int i = 0;
    for (const Record& r : results) {
        QWidget* card = _hero_card(r);
        card->setObjectName(QStringLiteral("result_%1").arg(i));
        // The card starts fully transparent, so it is not seen at full size before _pop_in starts
        // its animation. The card owns the effect once it is set.
        auto* pop = new PopEffect(card);
        pop->set_opacity(0.0);
        card->setGraphicsEffect(pop);
        _grid->addWidget(card, i / columns, i % columns);
        ++i;
        // The pause before the next card counts from this one's arrival.
        QPointer<Animation> gap;
        // The index has already been raised, so the last card starts no pause. The pause begins
        // before the one-frame wait below, which therefore does not lengthen the interval between
        // cards.
        if (multi && i < int(results.size())) gap = Timeline::shared().wait(CARD_GAP_SECONDS, this);
        // After one frame the card has its size.
        co_await await_animation(Timeline::shared().wait(0.0, card));
        if (!self) co_return;
        _pop_in(card, shown_rarity(r.is_object() ? get_value(r, "rarity") : r));
        co_await await_animation(gap);
        if (!self) co_return;
    }
    // The flag drops before the refresh, so that the refresh sees the reveal as finished.
    _revealing = false;
    _refresh();
}

// Runs the fade and the growth side by side, then adds a burst for the higher rarities. It relies
// on the effect that _reveal attached; a card without one is left as it is.
void GachaScreen::_pop_in(QWidget* card, int rarity) {
    auto* pop = qobject_cast<PopEffect*>(card->graphicsEffect());
    if (!pop) return;
    const Visuals& v = Visuals::instance();
    // Without motion the card only fades in.
    const bool grow = v.motion();
    // Sets the starting size at once, so that the first frame drawn does not show the card at full
    // scale.
    if (grow) pop->set_scale(0.6);
    Timeline::shared().play(
        parallel(steps(tween(0.15, [pop](double k) { pop->set_opacity(k); }),
                       tween(
                           0.2,
                           [pop, grow](double k) {
                               // The scale runs from 0.6 at k = 0 to 1.0 at k = 1. The OutBack
                               // curve passes 1 before it settles, at about 1.1, so the card
                               // briefly swells to about 1.04.
                               if (grow) pop->set_scale(0.6 + 0.4 * k);
                           },
                           QEasingCurve::OutBack))),
        card);
    // A ★3 gets no burst, a ★4 gets 18 particles and a ★5 gets 40.
    if (rarity >= 4 && v.particles()) {
        _bursts->add(card, UIKit::RARITY_COLORS.at(rarity), rarity == 5 ? 40 : 18);
    }
}

QWidget* GachaScreen::_hero_card(const Record& r) { return result_card(r, _player.heroes_by_id); }

// Returns a card without a parent: the caller takes ownership, which _reveal does by adding it to
// the grid.
QWidget* result_card(const Record& r, const Record& heroes_by_id) {
    const int rarity = shown_rarity(get_value(r, "rarity"));
    const std::string id = r.is_object() ? get_string(r, "id") : std::string();
    // An unknown hero ends up as an empty record here, and the reads below then go by the known
    // flag or use whatever an absent field yields.
    const Record& hero = id.empty() ? empty_object() : get_object(heroes_by_id, id);
    const bool known = hero.is_object() && !hero.empty();
    auto* card = new StylePanel(UIKit::card_box(rarity, rarity == 5, 118));
    card->setMinimumSize(118, 170);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(6, 6, 6, 6);
    col->setSpacing(1);
    const QColor& color = UIKit::RARITY_COLORS.at(rarity);
    col->addWidget(UIKit::label(QString(rarity, QChar(0x2605)), 14, color, false, true));
    const QString name = known ? QString::fromStdString(get_string(hero, "name"))
                               : QString::fromStdString(id);
    const QString element = QString::fromStdString(get_string(hero, "element"));
    if (known) {
        QWidget* disc =
            UIKit::portrait(name, element, QString::fromStdString(get_string(hero, "camp")), 64);
        disc->setMinimumSize(64, 64);
        col->addWidget(disc, 0, Qt::AlignHCenter);
    }
    col->addWidget(UIKit::label(name, 14, UIKit::COL_TEXT, true, true));
    // An element missing from the colour table is written in the muted colour.
    const auto ec = UIKit::ELEMENT_COLORS.find(element);
    col->addWidget(UIKit::label(element, 12,
                                ec != UIKit::ELEMENT_COLORS.end() ? ec->second : UIKit::COL_MUTED,
                                false, true));
    col->addWidget(UIKit::label(QString::fromStdString(get_string(hero, "role")), 12,
                                UIKit::COL_MUTED, false, true));
    const QString tag = result_tag(r);
    // An empty tag adds no label, so a search for the object name "tag" finds nothing on such a
    // card.
    if (!tag.isEmpty()) {
        TextLabel* t = UIKit::label(tag, 12, rarity >= 4 ? UIKit::COL_TEXT : UIKit::COL_MUTED,
                                    true, true);
        t->setObjectName(QStringLiteral("tag"));
        col->addWidget(t);
    }
    return card;
}

}  // namespace ardanel
