// The guild hall's weekly guild objectives and the three rankings with their podium.
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/colors.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "screens/guild_screen.h"
#include "screens/guild_texts.h"
#include "state/player_data.h"
#include "state/player_data_answers.h"
#include "ui/bar.h"
#include "ui/button.h"
#include "ui/guild_emblem.h"
#include "ui/social_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

// Fetches and draws two views: the weekly objectives with their rewards, and a ranking chosen by
// _board. In both, a loader awaits the answer, stops if the screen is gone or the answer is empty,
// and passes the record to a show method that empties the list and fills it again. _board ties the
// ranking together: it goes into the request path, then selects the own line, the hint, the row
// values and the names. A pressed segment or a successful claim ends in reload, so the view
// changes through a fresh answer.
QString _q(const Record& rec, const char* key) {
    return QString::fromStdString(get_string(rec, key));
}

int _bar_value(qint64 v) {
    // Narrows a 64-bit amount to the int range of a bar without wrapping: -5 becomes 0 and
    // 3000000000 becomes 2147483647.
    return int(std::clamp<qint64>(v, 0, INT32_MAX));
}

// The own line of a ranking, from its "mine" row.
QString _own_line(const QString& board, const Record& mine) {
    const QString rank = GuildTexts::rank_text(get_amount(mine, "rank"));
    if (board == u"guilds")
        return QStringLiteral("Ta guilde : %1 · [%2] %3 · %4 points")
            .arg(rank, _q(mine, "tag"), _q(mine, "name"))
            .arg(get_amount(mine, "gvg_points"));
    if (board == u"progress") {
        const qint64 n = get_amount(mine, "stages_cleared");
        // One ending serves both words, since "étape" and "réussie" agree in number.
        const QString s = GuildTexts::plural(n);
        return QStringLiteral("Toi : %1 · %2 étape%3 réussie%4").arg(rank).arg(n).arg(s, s);
    }
    // Reached for "power" and for a key the branches above do not know; _hint and _row_value fall
    // back in the same way.
    return QStringLiteral("Toi : %1 · Puissance %2")
        .arg(rank, UIKit::fmt(get_amount(mine, "power")));
}

QString _hint(const QString& board) {
    if (board == u"guilds") return QStringLiteral("Points GvG cumulés de toutes les semaines.");
    if (board == u"progress") return QStringLiteral("Étapes du chapitre réussies.");
    return QStringLiteral("Puissance de tes 4 meilleurs héros.");
}

QString _row_value(const QString& board, const Record& row) {
    if (board == u"guilds")
        return QStringLiteral("%1 pts · %2 vict.")
            .arg(get_amount(row, "gvg_points"))
            .arg(get_amount(row, "gvg_wins"));
    if (board == u"progress")
        return QStringLiteral("%1 étapes").arg(get_amount(row, "stages_cleared"));
    return UIKit::fmt(get_amount(row, "power"));
}

// Built outside the coroutine: g++ 12 cannot keep a braced list in a coroutine frame.
std::vector<Record> _path_word(const QString& word) {
    std::vector<Record> out;
    out.emplace_back(word.toStdString());
    return out;
}

QColor _number_color(qint64 n) {
    // Number 1 has a colour of its own, 2 and 3 share the next one, and from 4 on the number is
    // muted.
    if (n == 1) return UIKit::RARITY_COLORS.at(5);
    if (n <= 3) return UIKit::RARITY_COLORS.at(4);
    return UIKit::COL_MUTED;
}

constexpr int ROW_HEIGHT = 52;
constexpr int ROW_PAD = 14;
constexpr int NUMBER_WIDTH = 40;

const QFont& _row_font() {
    // Built on the first call and then shared, so a long ranking does not make a font for each
    // row.
    static const QFont font = UIKit::sized(UIKit::body_font(), 18);
    return font;
}

}  // namespace

// ---- A ranking row ---------------------------------------------------------------------------

GuildBoardRow::GuildBoardRow(qint64 number, const QString& name, const QString& value,
                             QWidget* crest)
    : _number(number), _name(name), _value(value), _crest(crest) {
    setObjectName(QStringLiteral("board_row"));
    // The row takes whatever width the list gives it. Together with the zero minimum width below,
    // a long name is cut instead of widening the list.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Measuring and painting both read font(), so the widths computed in _name_rect match the text
    // drawn.
    setFont(_row_font());
    // As a child the crest is owned by the row, goes with it and paints itself on top; the row
    // only reserves its place and moves it.
    if (_crest) _crest->setParent(this);
}

QColor GuildBoardRow::number_color() const {
    return _number_color(_number);
}

QSize GuildBoardRow::sizeHint() const {
    return {400, ROW_HEIGHT};
}

QSize GuildBoardRow::minimumSizeHint() const {
    return {0, ROW_HEIGHT};
}

QRect GuildBoardRow::_name_rect() const {
    // The value is measured first because it is never cut; the name gets what is left.
    const int value_width = QFontMetrics(font()).horizontalAdvance(_value);
    int left = ROW_PAD + NUMBER_WIDTH;
    if (_crest) left += _crest->width() + 10;
    // At width 400 with a value 80 wide and no crest, left is 54 and the name gets 400 - 54 - 80 -
    // 28 = 238. A crest 44 wide moves left to 108 and leaves 184. The two pads are the right
    // margin and the gap before the value; a row too narrow gives 0, not a negative width.
    return QRect(left, 0, std::max(0, width() - left - value_width - 2 * ROW_PAD), height());
}

QString GuildBoardRow::shown_name() const {
    // Worked out from the present width at each call, so the cut follows a resize without any
    // stored text.
    return QFontMetrics(font()).elidedText(_name, Qt::ElideRight, _name_rect().width());
}

void GuildBoardRow::resizeEvent(QResizeEvent*) {
    // The crest starts where a name without a crest would, the same offset _name_rect adds its
    // width to. A crest 44 high in a row of 52 sits 4 from the top.
    if (_crest) _crest->move(ROW_PAD + NUMBER_WIDTH, (height() - _crest->height()) / 2);
}

void GuildBoardRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Shared by all rows, as the box depends on nothing that differs between them.
    static const StylePtr box = UIKit::box(UIKit::COL_PANEL, 10);
    box->paint(p, QRectF(rect()));
    p.setFont(font());
    // The side pads bound the number on the left and the value on the right; the name has its own
    // rectangle between them.
    const QRect line = rect().adjusted(ROW_PAD, 0, -ROW_PAD, 0);
    p.setPen(number_color());
    p.drawText(QRect(line.left(), 0, NUMBER_WIDTH, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(_number));
    p.setPen(UIKit::COL_TEXT);
    p.drawText(_name_rect(), Qt::AlignLeft | Qt::AlignVCenter, shown_name());
    p.setPen(UIKit::COL_MUTED);
    p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, _value);
}

// ---- Objectives ------------------------------------------------------------------------------

QCoro::Task<void> GuildScreen::_load_objectives() {
    QPointer<GuildScreen> self(this);
    // There is no try here: a request that throws leaves this loader and ends in the catch of
    // _reload, with the present list untouched.
    const Record answer = fit_answer(endpoints::GUILD_OBJECTIVES,
                                     co_await _player.remote(endpoints::GUILD_OBJECTIVES));
    // The screen is checked first, since it may have been destroyed during the wait and
    // show_objectives works on its members.
    if (!self || answer.empty()) co_return;
    show_objectives(answers::record(answer, "guild_objectives"));
}

void GuildScreen::show_objectives(const Record& objectives) {
    _clear();
    _add(UIKit::label(QStringLiteral("Objectifs de la semaine"), 26, UIKit::COL_TEXT));
    // Without a guild there is nothing to take part in: the note replaces both the rules and the
    // list.
    if (!get_bool(objectives, "member")) {
        _add(UIKit::label(
            QStringLiteral("Rejoins une guilde pour participer aux objectifs communs."), 19,
            UIKit::COL_TEXT, true));
        return;
    }
    _add(UIKit::label(
        QStringLiteral("Semaine du %1 · remise à zéro le lundi, heure de Zurich.\n"
                       "Participe à un combat gagné, une invocation ou une attaque de raid "
                       "pour recevoir les récompenses. Récupère-les avant la fin de la "
                       "semaine ; elles sont livrées par courrier.")
            .arg(_q(objectives, "week")),
        16, UIKit::COL_MUTED, true));
    for (const Record& o : get_array(objectives, "objectives")) {
        // An entry that is not an object is skipped, and the rest are still drawn.
        if (!o.is_object()) continue;
        StylePanel* panel = UIKit::panel(UIKit::COL_PANEL, Qt::transparent, 14);
        panel->setObjectName(QStringLiteral("guild_objective"));
        auto* col = new QVBoxLayout(panel);
        col->setSpacing(4);
        col->addWidget(UIKit::label(_q(o, "name"), 20, UIKit::COL_TEXT, true));
        col->addWidget(UIKit::label(_q(o, "description"), 16, UIKit::COL_MUTED, true));
        const qint64 progress = get_amount(o, "progress"), target = get_amount(o, "target");
        col->addWidget(UIKit::label(QStringLiteral("%1 / %2 · %3 gemmes par participant")
                                        .arg(progress)
                                        .arg(target)
                                        .arg(get_amount(o, "gems")),
                                    16, UIKit::ACCENT));
        // The maximum is at least 1, so a target of 0 still gives the bar a range.
        Bar* bar = UIKit::bar(UIKit::ACCENT, 12, std::max(1, _bar_value(target)));
        // The bar stops at its end while the text above keeps the true count: progress 12 of
        // target 10 reads "12 / 10" with a full bar.
        bar->setValue(std::min(_bar_value(progress), bar->maximum()));
        col->addWidget(bar);
        auto* claim =
            UIKit::small_button(get_bool(o, "claimed") ? QStringLiteral("Déjà envoyé")
                                                       : QStringLiteral("Recevoir par courrier"),
                                nullptr);
        claim->setObjectName(QStringLiteral("objective_claim"));
        // The text follows "claimed" and the press follows "claimable", two separate answers of
        // the server: an objective not yet reached shows the normal text on a disabled button.
        claim->setEnabled(get_bool(o, "claimable"));
        // Copied out as a string because the handler runs long after this loop, when the record
        // that o refers to may be gone.
        const QString id = _q(o, "id");
        connect(claim, &QPushButton::clicked, this, [this, id] { _claim(id); });
        col->addWidget(claim, 0, Qt::AlignLeft);
        _add(panel);
    }
}

// Takes the id by value: the coroutine waits for the server, and the button whose handler started
// it may be replaced meanwhile.
QCoro::Task<void> GuildScreen::_claim(QString id) {
    QPointer<GuildScreen> self(this);
    Record answer;
    try {
        answer = co_await _player.remote(endpoints::GUILD_OBJECTIVE_CLAIM,
                                         answers::body("id", id.toStdString()));
    } catch (...) {
    }
    // A request that threw leaves the answer as it was made, empty, so failure and an empty reply
    // both end here with no notice and no reload.
    if (!self || answer.empty()) co_return;
    Q_EMIT _player.notice(QStringLiteral("Récompense envoyée dans ta boîte aux lettres."));
    // The claimed state is not changed locally; the new answer brings the button's text and state.
    reload();
}

// ---- Rankings --------------------------------------------------------------------------------

QCoro::Task<void> GuildScreen::_load_board() {
    QPointer<GuildScreen> self(this);
    // _path_word turns the board key into the single path argument of the request.
    const Record answer = fit_answer(
        endpoints::LEADERBOARD,
        co_await _player.remote(endpoints::LEADERBOARD, std::nullopt, _path_word(_board)));
    if (!self || answer.empty()) co_return;
    show_board(answer);
}

void GuildScreen::show_board(const Record& page) {
    _clear();
    // The segment row is part of the list, so _clear removes it too and each show builds it again
    // with the current board marked.
    auto* segments = new QWidget();
    auto* seg = new QHBoxLayout(segments);
    seg->setContentsMargins(0, 0, 0, 0);
    for (const auto& [key, text] : BOARDS) {
        const QString k = QString::fromLatin1(key);
        auto* b = UIKit::small_button(QString::fromUtf8(text), [this, k] {
            // _board has to change before the reload, which reads it for the request and for the
            // drawing. Pressing the current segment simply fetches the ranking again.
            _board = k;
            reload();
        });
        b->setObjectName(QStringLiteral("board_") + k);
        if (k == _board) UIKit::style_button(b, darkened(UIKit::RARITY_COLORS.at(4), 0.45), 14, 14);
        seg->addWidget(b, 1);
    }
    _add(segments);
    const Record& mine = get_value(page, "mine");
    // With no "mine" object in the answer, the panel for the player's own place is left out.
    if (mine.is_object()) {
        StylePanel* own = UIKit::panel(UIKit::accent_panel(), UIKit::ACCENT, 12);
        own->setObjectName(QStringLiteral("board_mine"));
        auto* lay = new QVBoxLayout(own);
        lay->addWidget(UIKit::label(_own_line(_board, mine), 19, UIKit::COL_TEXT, true));
        _add(own);
    }
    _add(UIKit::label(_hint(_board), 16, UIKit::COL_MUTED, true));
    const Record entries = answers::records(page, "entries");
    if (entries.empty()) {
        _add(UIKit::label(QStringLiteral("Personne dans ce classement pour l'instant."), 18,
                          UIKit::COL_MUTED));
        return;
    }
    Record top = Record::array();
    // Takes at most three entries for the podium: two entries give a podium record of two. They
    // appear again as the first rows below.
    for (size_t i = 0; i < std::min<size_t>(3, entries.size()); ++i) top.push_back(entries[i]);
    _add(SocialArt::podium(top, _board));
    const bool guilds = _board == u"guilds";
    // The number shown is the position in the answer, counted from 1, not a field of the row; the
    // entries must therefore arrive already in ranking order.
    qint64 n = 0;
    for (const Record& row : entries) {
        ++n;
        QString name;
        QWidget* crest = nullptr;
        if (guilds) {
            // Crests belong to the guild ranking alone; the player rankings pass a null crest, and
            // GuildBoardRow then gives that space to the name.
            crest = SocialArt::crest(_q(row, "tag"), 44, get_value(row, "emblem"));
            name = QStringLiteral("[%1] %2").arg(_q(row, "tag"), _q(row, "name"));
        } else {
            name = _q(row, "username");
            const Record& tag = get_value(row, "guild_tag");
            // The tag is added only when it is a string, so a player without one shows the bare
            // name with no empty brackets.
            if (tag.is_string())
                name += QStringLiteral(" [%1]").arg(QString::fromStdString(tag.get<std::string>()));
        }
        _add(new GuildBoardRow(n, name, _row_value(_board, row), crest));
    }
}

}  // namespace ardanel
