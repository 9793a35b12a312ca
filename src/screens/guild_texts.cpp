// The guild hall's plain texts.
#include "screens/guild_texts.h"

#include <QStringList>
#include <array>

#include "ui/social_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

// Indexed with month - 1. The accented names are UTF-8 bytes, so they have to be read with
// fromUtf8.
constexpr std::array<const char*, 12> MONTHS = {"janvier",   "février", "mars",     "avril",
                                                "mai",       "juin",    "juillet",  "août",
                                                "septembre", "octobre", "novembre", "décembre"};

// Accepts 1 to 9 characters, each from 0 to 9. The largest text that passes, 999999999, still fits
// in an int, so the toInt calls in fr_date cannot overflow. Signs, spaces and empty groups are
// refused.
bool _digits(const QString& s) {
    if (s.isEmpty() || s.size() > 9) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The month must already be between 1 and 12, since it indexes the table. February has 29 days in
// 2024 and 2000, but 28 in 1900 and 2025.
int _days_in(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

}  // namespace

// Each check that fails hands back the original text, so an empty or unexpected value shows as it
// came. "2024-02-29" gives "29 février", but "2025-02-29" comes back unchanged because that
// February has 28 days.
QString GuildTexts::fr_date(const QString& text) {
    const QStringList parts = text.split(u'-');
    // A time after the date is not cut off: in "2026-03-02T10:00" the third group is not made of
    // digits, so the text is returned whole.
    if (parts.size() != 3) return text;
    for (const QString& p : parts)
        if (!_digits(p)) return text;
    const int year = parts[0].toInt(), month = parts[1].toInt(), day = parts[2].toInt();
    // The order matters: the month is checked before _days_in uses it as an index.
    if (month < 1 || month > 12 || day < 1 || day > _days_in(year, month)) return text;
    return QStringLiteral("%1 %2").arg(day).arg(QString::fromUtf8(MONTHS[size_t(month - 1)]));
}

// Suits words that form their plural with an s. "Niveau" takes an x, and the hero sheet adds that
// itself.
QString GuildTexts::plural(qint64 n) {
    return n > 1 ? QStringLiteral("s") : QString();
}

QString GuildTexts::rank_text(qint64 rank) {
    return SocialArt::rank_text(rank);
}

QString GuildTexts::role_name(const QString& role) {
    if (role == u"chef") return QStringLiteral("Chef");
    if (role == u"officier") return QStringLiteral("Officier");
    if (role == u"membre") return QStringLiteral("Membre");
    return role;
}

QColor GuildTexts::role_color(const QString& role) {
    if (role == u"chef") return UIKit::RARITY_COLORS.at(5);
    if (role == u"officier") return UIKit::RARITY_COLORS.at(4);
    return UIKit::COL_MUTED;
}

// The list is in display order. A chef looking at an officier gets "Rétrograder", "Chef" and
// "Exclure"; an officier gets only "Exclure", and only on a plain membre. Other viewers, and the
// viewer's own row, give an empty list.
std::vector<GuildTexts::RoleButton> GuildTexts::role_buttons(const QString& viewer_role,
                                                             const QString& member_role,
                                                             bool own_row) {
    std::vector<RoleButton> out;
    if (own_row) return out;
    // Both branches offer the same exclusion, with an empty role because the action gives none.
    const RoleButton kick{QStringLiteral("Exclure"), QStringLiteral("kick"), {}, true};
    if (viewer_role == u"chef") {
        // Any role other than officier, an unknown one included, is offered the promotion.
        if (member_role == u"officier")
            out.push_back({QStringLiteral("Rétrograder"), QStringLiteral("role"),
                           QStringLiteral("membre"), false});
        else
            out.push_back({QStringLiteral("Officier"), QStringLiteral("role"),
                           QStringLiteral("officier"), false});
        out.push_back(
            {QStringLiteral("Chef"), QStringLiteral("role"), QStringLiteral("chef"), true});
        out.push_back(kick);
    } else if (viewer_role == u"officier" && member_role == u"membre") {
        out.push_back(kick);
    }
    return out;
}

QString GuildTexts::gvg_rules(const Record& gvg) {
    const Record& rewards = get_object(gvg, "rewards");
    // Each arg fills the lowest placeholder still open, so these calls must stay in the order of
    // %1 to %5.
    return QStringLiteral(
               "Chaque semaine, ta guilde affronte une autre guilde. Chaque membre a %1 attaques "
               "par jour contre les défenses adverses : victoire +%2 points, défaite +%3. À la "
               "fin de la semaine, chaque membre de la guilde gagnante reçoit %4 gemmes (%5 pour "
               "l'autre).")
        .arg(get_amount(gvg, "attacks_per_day"))
        .arg(get_amount(gvg, "points_win"))
        .arg(get_amount(gvg, "points_loss"))
        .arg(get_amount(rewards, "win"))
        .arg(get_amount(rewards, "loss"));
}

QString GuildTexts::raid_rules(const Record& rules) {
    // Zero or less means no daily limit, the same reading as in raid_attacks_line: 3 gives "3 fois
    // par jour", 0 gives "sans limite".
    const int64_t per_day = get_amount(rules, "attacks_per_day");
    const QString times = per_day <= 0 ? QStringLiteral("sans limite")
                                       : QStringLiteral("%1 fois par jour").arg(per_day);
    return QStringLiteral(
               "Chaque semaine, ta guilde affronte un boss géant aux PV partagés. Chaque membre "
               "l'attaque %1, pendant %2 tours : tous les dégâts s'additionnent. Quand il tombe, "
               "il revient plus fort. Les récompenses sont versées en fin de semaine à chaque "
               "participant : gemmes et butins selon le nombre de boss vaincus, or selon ses "
               "dégâts, +%3 butins pour le meilleur de la guilde.")
        .arg(times)
        .arg(get_amount(rules, "rounds"))
        .arg(get_amount(rules, "mvp_bonus_drops"));
}

QString GuildTexts::raid_attacks_line(const Record& raid) {
    if (get_amount(raid, "attacks_per_day") <= 0) return QStringLiteral("Attaques illimitées");
    return QStringLiteral("Attaques restantes aujourd'hui : %1 / %2")
        .arg(get_amount(raid, "attacks_left"))
        .arg(get_amount(raid, "attacks_per_day"));
}

QString GuildTexts::raid_reward(const Record& reward) {
    // Kept apart because it gives both the number and its plural: 1 reads "1 butin", 2 reads "2
    // butins".
    const int64_t drops = get_amount(reward, "drops");
    return QStringLiteral("%1 gemmes · %2 or · %3 butin%4")
        .arg(get_amount(reward, "gems"))
        .arg(UIKit::fmt(get_amount(reward, "gold")))
        .arg(drops)
        .arg(plural(drops));
}

// Starts from the damage line and builds around it: a kill goes in front, the reward and the
// payment note go behind. This is why the kill text is joined before out rather than appended.
QString GuildTexts::raid_outcome(const Record& answer) {
    QString out =
        QStringLiteral("Dégâts infligés : %1").arg(UIKit::fmt(get_amount(answer, "damage")));
    // The answer carries the level that was beaten, so a kill at boss_level 4 announces a return
    // at level 5.
    if (get_bool(answer, "killed"))
        out = QStringLiteral("Coup fatal ! Le boss tombe et revient au niveau %1.\n\n")
                  .arg(sat_add(get_amount(answer, "boss_level"), 1)) +
              out;
    const Record& reward = get_value(get_object(answer, "raid"), "my_reward");
    // Without a reward record the paragraph is left out, and the payment note follows the damage
    // directly.
    if (reward.is_object())
        out += QStringLiteral("\n\nTes récompenses de fin de semaine, pour l'instant :\n") +
               raid_reward(reward);
    out += QStringLiteral("\n\nTout est versé lundi, dans ta boîte aux lettres.");
    return out;
}

}  // namespace ardanel
