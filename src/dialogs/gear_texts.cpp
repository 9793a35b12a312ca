/*
 * Turns item, rune, hero and comparison records into the texts, colours and icons that other code
 * displays. Nothing is kept between calls: each function reads its arguments and builds a new
 * result. Numbers read from records have 0 as their default and are clamped before they pick a
 * colour or a star count. runes_line() gets its sockets from socket_uids(), so both follow the
 * same cut and order.
 */
#include "gear_texts.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/text.h"
#include "game/player_state.h"
#include "rules/gear_config.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString gear_stars(int64_t rarity) {
    // The clamp comes before the narrowing to int, so a huge value cannot wrap. A rarity of 7
    // gives five stars and -2 gives an empty string.
    return QString(QStringLiteral("★")).repeated(static_cast<int>(std::clamp<int64_t>(rarity, 0, 5)));
}

QColor gear_rarity_color(int64_t rarity) {
    const auto at = UIKit::RARITY_COLORS.find(static_cast<int>(std::clamp<int64_t>(rarity, 3, 5)));
    return at == UIKit::RARITY_COLORS.end() ? UIKit::COL_MUTED : at->second;
}

PictureBox* gear_icon(const std::string& id, int64_t rarity, int side) {
    PictureBox* out = nullptr;
    // The id becomes part of a picture name, so it is checked first. Both branches end with the
    // same fixed size, which keeps rows aligned whichever picture is used.
    if (safe_art_id(id)) {
        out = UIKit::icon(_q(id) + "_" + QString::number(rarity), side);
    } else {
        out = new PictureBox();
        out->setMinimumSize(side, side);
    }
    out->setFixedSize(side, side);
    return out;
}

QString item_title(const Record& item) {
    QString out = _q(GearConfig::item_name(item)) + " " + gear_stars(get_int(item, "rarity", 0));
    const int64_t level = get_int(item, "level", 0);
    if (level > 0) out += QStringLiteral("  +%1").arg(level);
    if (get_bool(item, "locked", false)) out += QStringLiteral(" · Verrouillé");
    return out;
}

std::vector<std::string> socket_uids(const Record& item) {
    std::vector<std::string> out;
    const Record& runes = get_array(item, "runes");
    // The shorter length wins: four entries with two sockets give two uids, and one entry with two
    // sockets gives one, without padding.
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(runes.size()),
                                            GearConfig::sockets(get_int(item, "rarity", 0)));
    for (int64_t i = 0; i < count; ++i) {
        const Record& uid = runes[static_cast<size_t>(i)];
        // An unreadable entry still takes its place, because a uid's position in the result is its
        // socket index.
        out.push_back(uid.is_string() ? uid.get<std::string>() : std::string());
    }
    return out;
}

QString runes_line(const Record& item, const PlayerState& player) {
    QStringList parts;
    for (const std::string& uid : socket_uids(item)) {
        const Record& rune = uid.empty() ? empty_object() : player.find_rune(uid);
        if (rune.empty()) {
            parts << QStringLiteral("—");
            continue;
        }
        const Record& type = get_object(GearConfig::runes(), get_string(rune, "type"));
        parts << _q(get_string(type, "name")) + " " + gear_stars(get_int(rune, "rarity", 0));
    }
    return QStringLiteral("Runes : ") + parts.join(QStringLiteral(", "));
}

QString hero_name(const PlayerState& player, const std::string& id) {
    const std::string name = get_string(get_object(player.heroes_by_id, id), "name");
    return _q(name.empty() ? id : name);
}

QString comparison_text(const Record& comparison, const QString& other_wearer) {
    static const std::array<std::pair<const char*, const char*>, 4> STATS{{
        {"hp", "PV"}, {"atk", "Attaque"}, {"def", "Défense"}, {"spd", "Vitesse"}}};
    const Record& before = get_object(comparison, "before");
    const Record& after = get_object(comparison, "after");
    QStringList lines;
    for (const auto& [key, name] : STATS) {
        const int64_t b = get_int(before, key, 0);
        const int64_t a = get_int(after, key, 0);
        const int64_t diff = sat_sub(a, b);
        // Each arg() fills the lowest marker left, so the calls must keep this order. A negative
        // difference prints its own minus, hence the added plus only from 0 up: 100 then 90 ends
        // in "(-10)", equal values in "(+0)".
        lines << QStringLiteral("%1 : %2 → %3 (%4%5)")
                     .arg(QString::fromUtf8(name))
                     .arg(b)
                     .arg(a)
                     .arg(diff >= 0 ? QStringLiteral("+") : QString())
                     .arg(diff);
    }
    lines << QString() << QStringLiteral("Runes et bonus de set compris.");
    if (!other_wearer.isEmpty()) lines << QStringLiteral("La pièce sera retirée de %1.").arg(other_wearer);
    return lines.join('\n');
}

}  // namespace ardanel
