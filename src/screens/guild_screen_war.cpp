// The guild hall's weekly contests: the guild war ("GvG") with the opposing defences, and the
// raid boss with its hall, its hit points and the week's damage. Attacks are handed to the
// combat screen, which replays them and brings the player back to the same tab.
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/colors.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "rules/gear_config.h"
#include "screens/guild_screen.h"
#include "screens/guild_texts.h"
#include "state/player_data.h"
#include "state/player_data_answers.h"
#include "ui/bar.h"
#include "ui/button.h"
#include "ui/guild_emblem.h"
#include "ui/picture_box.h"
#include "ui/social_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

// Reads the bytes as UTF-8, so accented names in a record reach the labels intact.
QString _q(const Record& rec, const char* key) {
    return QString::fromStdString(get_string(rec, key));
}

// Brings a 64-bit amount into the int range the bar takes: -5 becomes 0 and 5000000000 becomes
// 2147483647. A plain cast could turn a large amount negative.
int _bar_value(qint64 v) {
    return int(std::clamp<qint64>(v, 0, INT32_MAX));
}

// Labels made here wrap, because the contest texts are whole sentences. The name is optional and
// becomes the Qt object name by which a single label can be found. It is read as Latin-1, so keep
// it to plain ASCII.
TextLabel* _line(const QString& text, int size, const QColor& color, const char* name = nullptr) {
    TextLabel* out = UIKit::label(text, size, color, true);
    if (name) out->setObjectName(QString::fromLatin1(name));
    return out;
}

}  // namespace

// ---- Guild war -------------------------------------------------------------------------------

QCoro::Task<void> GuildScreen::_load_gvg() {
    // The screen can be destroyed while the request is under way. The guarded pointer turns null
    // in that case, and it is tested after the wait before any member is touched.
    QPointer<GuildScreen> self(this);
    const Record answer = fit_answer(endpoints::GVG, co_await _player.remote(endpoints::GVG));
    // An empty answer leaves the tab as it stands, since the content is cleared only inside
    // show_gvg.
    if (!self || answer.empty()) co_return;
    show_gvg(answers::record(answer, "gvg"));
}

// Rebuilds the whole tab from one state record and ends in one of three shapes: an invitation when
// the player has no guild, a waiting text when there is no match yet, or the full match. Because
// it clears first, it can be called again with a newer record without doubling the rows.
void GuildScreen::show_gvg(const Record& gvg) {
    _clear();
    if (!get_bool(gvg, "in_guild")) {
        _add(_line(QStringLiteral("Rejoins une guilde pour participer au GvG."), 20,
                   UIKit::COL_TEXT));
        return;
    }
    _add(_line(GuildTexts::gvg_rules(gvg), 17, UIKit::COL_MUTED));
    // A week without an opponent comes as a match that is not an object. That is an ordinary
    // state, so the rules stay visible above the waiting text, which takes the smallest guild size
    // from the same record.
    const Record& match = get_value(gvg, "match");
    if (!match.is_object()) {
        _add(_line(QStringLiteral(
                       "Pas encore d'adversaire cette semaine.\nIl faut au moins %1 membres dans "
                       "ta guilde ; le match commence dès qu'une autre guilde est prête.")
                       .arg(get_amount(gvg, "min_members")),
                   19, UIKit::COL_TEXT));
        return;
    }
    const Record& opponent = get_object(match, "opponent");
    const QString their_tag = _q(opponent, "tag");
    // The guild kept in the player data may be absent even though this record says in_guild. The
    // heading then uses "Nous" as the tag and an empty record as the emblem.
    const bool grouped = _player.guild.is_object();
    const QString my_tag =
        grouped ? QString::fromStdString(get_string(_player.guild, "tag")) : QStringLiteral("Nous");
    // Read once and used twice: it colours the counter in the heading and decides below whether
    // the defenders can be attacked. Both therefore agree within one build of the tab.
    const qint64 attacks_left = get_amount(match, "attacks_left");

    StylePanel* head = UIKit::panel(UIKit::accent_panel(), UIKit::ACCENT);
    head->setObjectName(QStringLiteral("gvg_match"));
    auto* col = new QVBoxLayout(head);
    col->addWidget(SocialArt::duel(
        my_tag, their_tag, get_amount(match, "my_score"), get_amount(match, "their_score"),
        grouped ? get_value(_player.guild, "emblem") : Record(), get_value(opponent, "emblem")));
    col->addWidget(_line(QStringLiteral("Contre %1 · fin de la manche lundi %2")
                             .arg(_q(opponent, "name"), GuildTexts::fr_date(_q(gvg, "ends"))),
                         18, UIKit::COL_TEXT));
    col->addWidget(_line(QStringLiteral("Attaques restantes aujourd'hui : %1 / %2")
                             .arg(attacks_left)
                             .arg(get_amount(gvg, "attacks_per_day")),
                         18, attacks_left > 0 ? UIKit::ACCENT : UIKit::COL_MUTED, "gvg_attacks"));
    _add(head);

    _add(UIKit::label(QStringLiteral("Défenses de [%1]").arg(their_tag), 24, UIKit::COL_TEXT));
    // The team's power is the same for each defender, so it is worked out once before the loop.
    const qint64 ours = _player.team_power();
    // Builds one row per defender: power, comparison with the player's team, heroes, past defeats
    // and the attack button. Entries that are not objects are passed over, so one malformed entry
    // does not stop the others from showing.
    for (const Record& defender : get_array(match, "defenders")) {
        if (!defender.is_object()) continue;
        StylePanel* row = UIKit::panel(UIKit::COL_PANEL, Qt::transparent, 12);
        row->setObjectName(QStringLiteral("gvg_defender"));
        auto* lay = new QHBoxLayout(row);
        auto* words = new QVBoxLayout();
        words->setSpacing(2);
        const qint64 power = get_amount(defender, "power");
        words->addWidget(_line(
            QStringLiteral("%1 · Puissance %2").arg(_q(defender, "username"), UIKit::fmt(power)),
            19, UIKit::COL_TEXT));
        // Equal power counts as good: with 5000 on both sides the line is green, with 4999 against
        // 5000 it is muted. The colour is chosen here, so it has to be kept in step with the
        // wording power_compare gives.
        words->addWidget(_line(UIKit::power_compare(ours, power), 16,
                               ours >= power ? UIKit::COL_GOOD : UIKit::COL_MUTED));
        QStringList heroes;
        // Each hero becomes stars, name and level: rarity 4, name A and level 30 give "★★★★ A niv.
        // 30". The rarity is held between 0 and 10, so an odd value can neither ask for a negative
        // repeat nor flood the line with stars.
        for (const Record& h : get_array(defender, "heroes"))
            heroes << QStringLiteral("%1 %2 niv. %3")
                          .arg(QString(QStringLiteral("★"))
                                   .repeated(
                                       int(std::clamp<qint64>(get_amount(h, "rarity"), 0, 10))),
                               _q(h, "name"))
                          .arg(get_amount(h, "level"));
        if (!heroes.isEmpty())
            words->addWidget(_line(heroes.join(QStringLiteral(" · ")), 15, UIKit::COL_MUTED));
        const qint64 beaten = get_amount(defender, "beaten");
        // A defender who has not been beaten this week gets no line, instead of a "0 fois".
        if (beaten > 0)
            words->addWidget(_line(QStringLiteral("Battu %1 fois cette semaine").arg(beaten), 15,
                                   UIKit::COL_GOOD));
        lay->addLayout(words, 1);
        // Created without an action. The click is connected further down, and only once the
        // defender's id has proved usable.
        auto* attack = UIKit::small_button(QStringLiteral("Attaquer"), nullptr);
        attack->setObjectName(QStringLiteral("gvg_attack"));
        const Record& uid = get_value(defender, "user_id");
        // Two conditions must hold: an attack is left today and the id is an integer. With 0
        // attacks left the button stays visible but disabled, so the player still sees the whole
        // defence.
        attack->setEnabled(attacks_left > 0 && uid.is_number_integer());
        if (attack->isEnabled()) {
            UIKit::style_button(attack, darkened(UIKit::ACCENT, 0.28));
            // Reached only under an enabled button, so the integer test above has already passed
            // for this id.
            const qint64 id = uid.get<qint64>();
            // The click comes long after this call has returned. The lambda therefore holds its
            // own copies of the id and the tag, not references into the record that was passed in.
            connect(attack, &QPushButton::clicked, this,
                    [this, id, their_tag] { _gvg_attack(id, their_tag); });
        }
        lay->addWidget(attack, 0, Qt::AlignVCenter);
        _add(row);
    }

    const Record& contributions = get_array(match, "contributions");
    // With no contributions the tab ends after the defenders, without a heading over an empty
    // list.
    if (contributions.empty()) return;
    _add(UIKit::label(QStringLiteral("Participation de ta guilde"), 24, UIKit::COL_TEXT));
    for (const Record& c : contributions) {
        const qint64 attacks = get_amount(c, "attacks"), wins = get_amount(c, "wins");
        // The two plurals are worked out separately: 3 attacks and 1 win read "3 attaques, 1
        // victoire". The placeholders are filled in order, so each suffix has to follow its own
        // number.
        _add(_line(QStringLiteral("%1 : %2 attaque%3, %4 victoire%5, %6 points")
                       .arg(_q(c, "username"))
                       .arg(attacks)
                       .arg(GuildTexts::plural(attacks))
                       .arg(wins)
                       .arg(GuildTexts::plural(wins))
                       .arg(get_amount(c, "points")),
                   17, UIKit::COL_TEXT));
    }
}

// Sends one attack and hands the resulting fight to whoever listens to battle_requested. Both
// parameters are taken by value: they live in the coroutine's frame and stay valid across the
// wait, even if the row whose button was pressed has been removed meanwhile.
QCoro::Task<void> GuildScreen::_gvg_attack(qint64 defender, QString opponent_tag) {
    // The flag is shared with _raid_attack, so a double press, or a press in the other contest,
    // cannot send a second attack while one is waiting.
    if (_loading) co_return;
    QPointer<GuildScreen> self(this);
    _loading = true;
    Record answer;
    // A failed request is swallowed and leaves the answer empty. If the exception escaped,
    // _loading would stay true and later presses would be ignored.
    try {
        answer =
            co_await _player.remote(endpoints::GVG_ATTACK, answers::body("defender_id", defender));
    } catch (...) {
    }
    // This test has to come before _loading is written, since that member is gone if the screen
    // was destroyed during the wait.
    if (!self) co_return;
    _loading = false;
    answer = answers::fight(fit_answer(endpoints::GVG_ATTACK, std::move(answer)));
    // Covers a failed request as well as an answer with no usable fight in it. The player stays on
    // the tab and no battle is requested.
    if (answer.empty()) co_return;
    const QString name = _q(answer, "defender");
    // Set before the signal is emitted, because a directly connected slot runs inside the emit and
    // must already find the tab to come back to.
    return_tab = QStringLiteral("gvg");
    // The last text is left empty here, while _raid_attack fills that place with the kill or the
    // damage.
    Q_EMIT battle_requested(
        QStringLiteral("GvG · contre %1").arg(name), get_object(answer, "battle"),
        QStringLiteral("DÉFENSE DE %1 [%2]").arg(name.toUpper(), opponent_tag),
        QStringLiteral("+%1 points pour ta guilde.").arg(get_amount(answer, "points")), QString());
}

// ---- Raid ------------------------------------------------------------------------------------

QCoro::Task<void> GuildScreen::_load_raid() {
    QPointer<GuildScreen> self(this);
    // The status is kept as a value in the coroutine's frame, so the references show_raid takes
    // into it stay valid for the whole build.
    const Record raid = co_await _player.raid_status();
    if (!self) co_return;
    show_raid(raid);
}

// Fills the tab from top to bottom: rules, the boss panel with hit points, attack button and
// rewards, then the week's ranking. Like show_gvg it starts by clearing, so an empty or malformed
// record leaves a blank tab rather than last time's boss.
void GuildScreen::show_raid(const Record& raid) {
    _clear();
    if (!raid.is_object() || raid.empty()) return;
    if (!get_bool(raid, "in_guild")) {
        _add(_line(QStringLiteral("Rejoins une guilde pour participer au raid."), 20,
                   UIKit::COL_TEXT));
        return;
    }
    // The rule text and the weekly bonuses come from the packaged configuration, whereas the boss,
    // the attacks left and the ranking come from the record passed in.
    const Record& rules = GearConfig::raid();
    _add(_line(GuildTexts::raid_rules(rules), 17, UIKit::COL_MUTED));

    const Record& boss = get_object(raid, "boss");
    const QString element = _q(boss, "element");
    const auto known = UIKit::ELEMENT_COLORS.find(element);
    // An element without an entry in the table takes the accent colour. The lookup goes through
    // find so that a new element name does not break the tab. The colour then tints the panel, the
    // boss name and the frame of the hit point bar.
    const QColor color = known == UIKit::ELEMENT_COLORS.end() ? UIKit::ACCENT : known->second;
    StylePanel* panel = UIKit::panel(at_alpha(darkened(color, 0.85), 0.94), color);
    panel->setObjectName(QStringLiteral("raid_boss"));
    auto* col = new QVBoxLayout(panel);
    col->setSpacing(6);
    SocialStage* hall = SocialArt::stage(QStringLiteral("raid_hall"), UIKit::camp, QSize(0, 250));
    auto* on_stage = new QVBoxLayout(hall);
    on_stage->setContentsMargins(0, 0, 0, 0);
    const QString name = _q(boss, "name");
    // The picture is chosen by the exact displayed name, accent included. Every other name, the
    // empty one too, gets the second picture, so renaming the boss or adding one means changing
    // this test as well.
    PictureBox* figure = UIKit::art(
        name == u"Séraphin déchu" ? QStringLiteral("raid_seraphin") : QStringLiteral("raid_neant"),
        QSizeF(0, 250));
    figure->setObjectName(QStringLiteral("raid_figure"));
    on_stage->addWidget(figure);
    col->addWidget(hall);
    col->addWidget(UIKit::label(name, 34, color, true, true));
    col->addWidget(
        UIKit::label(QStringLiteral("Niveau %1 · %2").arg(get_amount(boss, "level")).arg(element),
                     18, UIKit::COL_TEXT, false, true));
    const qint64 ours = _player.team_power();
    // The power hint and the note about its threshold appear together, and only when the record
    // gives a power for the boss.
    if (has_key(boss, "power")) {
        const qint64 power = get_amount(boss, "power");
        col->addWidget(_line(UIKit::power_hint(ours, power), 17,
                             ours >= power ? UIKit::COL_GOOD : UIKit::COL_MUTED));
        col->addWidget(
            _line(QStringLiteral("Seuil calculé sur les PV restants. Le serveur vérifie le boss "
                                 "et ton équipe au lancement."),
                  15, UIKit::COL_MUTED));
    }
    // The floor of 1 keeps the bar's range from being empty when the maximum is 0. The label under
    // the bar reads the record again and shows the maximum as received.
    const qint64 hp_max = std::max<qint64>(1, get_amount(boss, "hp_max"));
    const qint64 hp_left = get_amount(boss, "hp_left");
    StylePanel* frame = UIKit::panel(hex_color(u"171020"), color, 6);
    auto* frame_lay = new QVBoxLayout(frame);
    frame_lay->setContentsMargins(0, 0, 0, 0);
    Bar* hp = UIKit::bar(UIKit::COL_BAD, 28, _bar_value(hp_max));
    hp->setObjectName(QStringLiteral("raid_hp"));
    // The bar stops at its maximum: 1200 points left out of 1000 draw a full bar, while the text
    // below still says what was received.
    hp->setValue(_bar_value(std::min(hp_left, hp_max)));
    frame_lay->addWidget(hp);
    col->addWidget(frame);
    col->addWidget(
        UIKit::label(QStringLiteral("%1 / %2 PV")
                         .arg(UIKit::fmt(hp_left), UIKit::fmt(get_amount(boss, "hp_max"))),
                     17, UIKit::COL_TEXT, false, true));
    // The button goes by this amount alone, even when the line above it reads "Attaques
    // illimitées". A raid without a daily limit must therefore still come with a positive
    // attacks_left for the button to work.
    const qint64 attacks_left = get_amount(raid, "attacks_left");
    auto* attacks = UIKit::label(GuildTexts::raid_attacks_line(raid), 18,
                                 attacks_left > 0 ? UIKit::ACCENT : UIKit::COL_MUTED, false, true);
    attacks->setObjectName(QStringLiteral("raid_attacks"));
    col->addWidget(attacks);
    auto* attack =
        UIKit::small_button(QStringLiteral("Attaquer le boss"), [this] { _raid_attack(); });
    attack->setObjectName(QStringLiteral("raid_attack"));
    attack->setMinimumHeight(70);
    attack->set_font_size(24);
    UIKit::style_button(attack, darkened(UIKit::ACCENT, 0.28));
    attack->setEnabled(attacks_left > 0);
    col->addWidget(attack);

    StylePanel* reward =
        UIKit::panel(at_alpha(Qt::black, 0.35), at_alpha(UIKit::RARITY_COLORS.at(5), 0.5), 12);
    reward->setObjectName(QStringLiteral("raid_reward"));
    auto* rcol = new QVBoxLayout(reward);
    rcol->addWidget(_line(QStringLiteral("Récompenses de fin de semaine · lundi %1")
                              .arg(GuildTexts::fr_date(_q(raid, "week_end"))),
                          17, UIKit::RARITY_COLORS.at(5)));
    // A reward record exists only for someone with a share to show. Otherwise the same place
    // explains how to get one.
    const Record& mine = get_value(raid, "my_reward");
    rcol->addWidget(
        _line(mine.is_object()
                  ? QStringLiteral("Si la semaine finissait maintenant : ") +
                        GuildTexts::raid_reward(mine)
                  : QStringLiteral("Attaque le boss au moins une fois pour recevoir ta part."),
              16, UIKit::COL_TEXT));
    rcol->addWidget(_line(
        QStringLiteral("Chaque boss vaincu : +%1 gemmes et +%2 butins pour tous les participants.")
            .arg(get_amount(rules, "weekly_gems_per_level"))
            .arg(get_amount(rules, "weekly_drops_per_kill")),
        16, UIKit::COL_MUTED));
    col->addWidget(reward);
    _add(panel);

    _add(UIKit::label(QStringLiteral("Dégâts de la semaine"), 24, UIKit::COL_TEXT));
    const Record& ranking = get_array(raid, "ranking");
    if (ranking.empty()) {
        _add(
            _line(QStringLiteral("Personne n'a encore attaqué cette semaine. À toi de commencer !"),
                  17, UIKit::COL_MUTED));
        return;
    }
    qint64 rank = 0;
    // The rank is the position in the received list. Nothing is sorted here, and equal damage
    // still gives successive ranks, so the order has to be right on arrival.
    for (const Record& entry : ranking) {
        ++rank;
        const QString who = _q(entry, "username");
        // The player's own row is recognised by username. It gets an accent border and its own
        // object name, raid_rank_me.
        const bool me = who.toStdString() == _player.username;
        StylePanel* row =
            UIKit::panel(UIKit::COL_PANEL, me ? UIKit::ACCENT : QColor(Qt::transparent), 8);
        row->setObjectName(me ? QStringLiteral("raid_rank_me") : QStringLiteral("raid_rank"));
        auto* lay = new QHBoxLayout(row);
        lay->addWidget(UIKit::label(GuildTexts::rank_text(rank), 18,
                                    rank == 1 ? UIKit::RARITY_COLORS.at(5) : UIKit::COL_MUTED));
        lay->addWidget(UIKit::label(who, 18, UIKit::COL_TEXT), 1);
        const qint64 attacks_n = get_amount(entry, "attacks");
        lay->addWidget(UIKit::label(QStringLiteral("%1 dégâts · %2 attaque%3")
                                        .arg(UIKit::fmt(get_amount(entry, "damage")))
                                        .arg(attacks_n)
                                        .arg(GuildTexts::plural(attacks_n)),
                                    16, UIKit::COL_MUTED));
        _add(row);
    }
}

// Follows the same course as _gvg_attack: refuse while busy, wait, check that the screen still
// exists, release the flag, then pass the fight on. It needs no target, because there is a single
// boss.
QCoro::Task<void> GuildScreen::_raid_attack() {
    if (_loading) co_return;
    QPointer<GuildScreen> self(this);
    _loading = true;
    Record answer;
    // As with the guild war, a failure ends as an empty answer, so the flag is released below and
    // the tab stays unchanged.
    try {
        answer = co_await _player.raid_attack();
    } catch (...) {
    }
    if (!self) co_return;
    _loading = false;
    if (answer.empty()) co_return;
    const bool killed = get_bool(answer, "killed");
    const Record& raid = get_value(answer, "raid");
    // The boss name comes from the raid state inside the answer. If that state is missing, the
    // title falls back to "Raid · Boss" and the fight is still shown.
    const QString boss =
        raid.is_object() ? _q(get_object(raid, "boss"), "name") : QStringLiteral("Boss");
    return_tab = QStringLiteral("raid");
    // The last text sums up the attack: a kill takes precedence, otherwise the damage dealt is
    // given.
    Q_EMIT battle_requested(
        QStringLiteral("Raid · %1").arg(boss), get_object(answer, "battle"),
        QStringLiteral("BOSS DE RAID"), GuildTexts::raid_outcome(answer),
        killed ? QStringLiteral("Boss vaincu !")
               : QStringLiteral("%1 dégâts").arg(UIKit::fmt(get_amount(answer, "damage"))));
}

}  // namespace ardanel
