#pragma once
// What the gear dialog, its comparison box and the socket diagram show of items and runes:
// titles, stars, rarity colours, icons of outside ids, hero names and the comparison text. Every
// reader takes records as the server or a replaced gear.json may give them.

#include <QColor>
#include <QString>
#include <string>
#include <vector>

#include "core/record.h"

namespace ardanel {

class PictureBox;
class PlayerState;

// The star repeated by a rarity, at most five times (none for 0 or below).
QString gear_stars(int64_t rarity);
// The rarity's colour, a rarity outside 3 to 5 taking the nearest one's.
QColor gear_rarity_color(int64_t rarity);
// The icon "icon_" + id + "_" + rarity; an empty picture of that side when the id holds
// anything outside [a-z0-9_].
PictureBox* gear_icon(const std::string& id, int64_t rarity, int side);
// "Épée de fer ★★★", then "  +2" above level 0 and " · Verrouillé" when locked.
QString item_title(const Record& item);
// The rune uids of an item's sockets: its "runes" list cut to the socket count of its rarity,
// every entry that is not a text read as empty. Nothing when "runes" is no list.
std::vector<std::string> socket_uids(const Record& item);
// "Runes : —, Aube ★★★": each socket in order, "—" when empty or its rune is missing.
QString runes_line(const Record& item, const PlayerState& player);
// The catalogue name of a hero, or its id as it is when the catalogue lacks it.
QString hero_name(const PlayerState& player, const std::string& id);
// The comparison box's text: one line per stat "PV : 100 → 120 (+20)", then an empty line,
// "Runes et bonus de set compris." and, when the item is worn by another hero,
// "La pièce sera retirée de %s.".
QString comparison_text(const Record& comparison, const QString& other_wearer);

}  // namespace ardanel
