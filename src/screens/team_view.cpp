// The team screen's and hero sheet's texts and orders, without widgets.

#include "screens/team_view.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/player_state.h"
#include "rules/combat_config.h"
#include "rules/gacha_config.h"
#include "rules/synergy_config.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

QString _q(const std::string& s) { return QString::fromStdString(s); }

// Whether a unit's field, as text (whole numbers written out), is the value.
bool _field_is(const Record& unit, const std::string& key, const std::string& value) {
    // A field that is neither text nor a number equals only an empty value. Numbers are compared
    // through their decimal text, so a rarity stored as 5 matches the filter value "5".
    const Record& v = get_value(unit, key);
    if (v.is_string()) return v.get_ref<const std::string&>() == value;
    if (v.is_number()) return std::to_string(to_int(v)) == value;
    return value.empty();
}

// Hands back a reference into the unit itself, so it holds only while that unit exists and is not
// moved from. The static empty string gives units without a text name something lasting to refer
// to.
const std::string& _name_of(const Record& unit) {
    static const std::string none;
    const Record& v = get_value(unit, "name");
    return v.is_string() ? v.get_ref<const std::string&>() : none;
}

}  // namespace

// ---- The collection ----------------------------------------------------------------------------

Record sort_units(Record units, const std::string& mode) {
    // Sort row that points into the units array instead of copying records. The array must not
    // grow or shrink while rows exist, or both pointers would dangle.
    struct Keyed {
        std::array<int64_t, 3> keys{};
        const std::string* name = nullptr;
        Record* unit = nullptr;
    };
    std::vector<Keyed> rows;
    if (units.is_array()) {
        rows.reserve(units.size());
        for (Record& u : units) {
            // Entries that are not objects are dropped here, so the result can be shorter than the
            // input.
            if (!u.is_object()) continue;
            Keyed k;
            // Worked out once per unit before sorting, since the comparison runs many times for
            // each row. Every mode uses it, either as the main key or to separate units that tie
            // on the earlier keys.
            const int64_t power = CombatConfig::power(CombatConfig::stats_from(get_object(u, "stats")));
            if (mode == "rarity") {
                // Keys compare from left to right: rarity 5, awakening 2, power 900 comes before
                // rarity 5, awakening 1, power 2000, because power counts only when the first two
                // are equal.
                k.keys = {get_int(u, "rarity"), get_int(u, "awakening"), power};
            } else if (mode == "level") {
                k.keys = {get_int(u, "level"), power, 0};
            } else {
                k.keys = {power, 0, 0};
            }
            k.name = &_name_of(u);
            k.unit = &u;
            rows.push_back(std::move(k));
        }
    }
    // UTF-8 bytes compare in code-point order.
    std::stable_sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) {
        // Keys run from large to small while names run upwards. Units equal in both keep their
        // input order, as the sort is stable.
        if (a.keys != b.keys) return a.keys > b.keys;
        return *a.name < *b.name;
    });
    Record out = Record::array();
    // Records are moved out only after the sort has finished, because the name pointers used by
    // the comparison refer to text inside them.
    for (const Keyed& k : rows) out.push_back(std::move(*k.unit));
    return out;
}

Record filter_units(Record units, const QString& search, const UnitFilters& filters) {
    // A search of blanks only becomes empty here and therefore hides nothing.
    const QString needle = search.trimmed().toLower();
    Record out = Record::array();
    if (!units.is_array()) return out;
    for (Record& u : units) {
        if (!u.is_object()) continue;
        if (!needle.isEmpty() && !_q(_name_of(u)).toLower().contains(needle)) continue;
        bool shown = true;
        for (const auto& [key, value] : filters) {
            // A unit must pass each filter that has a value, so one mismatch settles it. The units
            // that remain keep their incoming order.
            if (!value.empty() && !_field_is(u, key, value)) {
                shown = false;
                break;
            }
        }
        if (shown) out.push_back(std::move(u));
    }
    return out;
}

// ---- Presets and synergies ---------------------------------------------------------------------

PresetInfo preset_info(const PlayerState& state, int slot) {
    PresetInfo info;
    const Record& presets = state.team_presets;
    const Record* preset = nullptr;
    // The sign is tested before the cast, because a negative slot would turn into a huge unsigned
    // index. A slot out of range ends up as the empty slot text below.
    if (slot >= 0 && presets.is_array() && static_cast<size_t>(slot) < presets.size())
        preset = &presets[static_cast<size_t>(slot)];
    if (!preset || !preset->is_array() || preset->empty()) {
        info.text = QStringLiteral("Emplacement vide");
        return info;
    }
    info.empty = false;
    QStringList names;
    for (const Record& id : *preset) {
        if (!id.is_string()) continue;
        const Record& hero = get_object(state.heroes_by_id, id.get<std::string>());
        // An unknown hero loses only its name: its stored gear still counts in the total below.
        if (hero.empty()) continue;
        names << _q(get_string(hero, "name"));
    }
    int64_t pieces = 0;
    const Record& gear = state.team_preset_gear;
    // Gear is a separate list indexed by the same slot and may be shorter than the presets, hence
    // its own bounds check. The slot cannot be negative here, as that case has already returned.
    if (gear.is_array() && static_cast<size_t>(slot) < gear.size()) {
        const Record& by_hero = gear[static_cast<size_t>(slot)];
        // Maps a hero to an object of slots, and the entries of each are added up: heroes with 3
        // and 2 entries give 5 pieces.
        if (by_hero.is_object())
            for (const auto& [hero, slots] : by_hero.items())
                if (slots.is_object()) pieces += static_cast<int64_t>(slots.size());
    }
    const QString second =
        pieces > 0 ? QStringLiteral("Équipement mémorisé : %1 pièce%2 (runes comprises), remis en "
                                    "place en utilisant l'équipe.")
                         .arg(pieces)
                         .arg(plural(pieces))
                   : QStringLiteral("Aucun équipement mémorisé : touche « Enregistrer ici » pour "
                                    "l'ajouter.");
    info.text = QStringLiteral("Enregistrée : ") + names.join(QStringLiteral(", ")) +
                QStringLiteral("\n") + second;
    return info;
}

SynergyLine synergy_line(const Record& units) {
    SynergyLine line;
    const std::vector<Synergy> active = SynergyConfig::active(units);
    if (active.empty()) {
        line.text = QStringLiteral(
            "Synergies : aucune. Astuce : 2 héros du même élément, un héros de chaque rôle ou 4 "
            "héros du même camp donnent des bonus.");
        return line;
    }
    line.active = true;
    QStringList parts;
    // The two-argument form of arg fills both places in one pass, so a percent sign followed by a
    // digit in a name or bonus text is not taken for a placeholder.
    for (const Synergy& s : active)
        parts << QStringLiteral("%1 (%2)").arg(_q(s.name), _q(SynergyConfig::bonus_text(s.bonus)));
    line.text = QStringLiteral("Synergies : ") + parts.join(QStringLiteral(" · "));
    return line;
}

// ---- The hero sheet ----------------------------------------------------------------------------

SealLine seal_line(int awakening) {
    SealLine seal;
    // The highest step is tested first, because it would also satisfy the E3 test.
    if (awakening >= GachaConfig::MAX_AWAKENING) {
        seal.text = QStringLiteral("Sceau accompli · E6");
        seal.accomplished = true;
    } else if (awakening >= 3) {
        seal.text = QStringLiteral("Sceau éveillé · E3");
    }
    return seal;
}

LevelSection level_section(int level, int cap, int awakening, const Record& cost, bool can_level,
                           int next_cap) {
    LevelSection s;
    // A level above the cap is treated like one at it. Cost and can_level are not read on this
    // path, so no next-level price is needed there.
    if (level >= cap) {
        s.at_cap = true;
        // next_cap matters only while an awakening is left: level 40 at cap 40 with a next cap of
        // 50 names 40 as the maximum and 50 as the goal.
        s.line = awakening >= GachaConfig::MAX_AWAKENING
                     ? QStringLiteral("Niveau maximum atteint.")
                     : QStringLiteral("Niveau maximum (%1) : éveille ce héros pour monter jusqu'au "
                                      "niveau %2.")
                           .arg(cap)
                           .arg(next_cap);
        return s;
    }
    const int64_t potions = get_int(cost, "potions");
    s.line = QStringLiteral("Niveau suivant : %1 or · %2 potion%3 d'XP")
                 .arg(UIKit::fmt(get_int(cost, "gold")))
                 .arg(potions)
                 .arg(plural(potions));
    // Taken from the caller as it is; the cost is only displayed here, never compared with what
    // the player owns.
    s.can_level = can_level;
    if (!can_level) s.hint = QStringLiteral("Gagne de l'or et des potions en rejouant des étapes.");
    return s;
}

AwakenPanel awaken_panel(int awakening, int cap, const Record& info, int target_cap) {
    AwakenPanel p;
    p.title = QStringLiteral("Éveil E%1 / %2").arg(awakening).arg(GachaConfig::MAX_AWAKENING);
    // An empty info, not the awakening number, selects the finished panel. The early return leaves
    // the button, hint and both counters at their defaults.
    if (!info.is_object() || info.empty()) {
        p.maxed = true;
        p.line = QStringLiteral("Éveil maximum : niveau %1 débloqué et tous les passifs actifs.")
                     .arg(cap);
        return p;
    }
    const int64_t target = get_int(info, "target");
    const int64_t dupes = get_int(info, "dupes");
    const int64_t stones = get_int(info, "stones");
    const int64_t cost = get_int(info, "cost");
    p.line = QStringLiteral("Prochain éveil (E%1) : niveau maximum %2 → %3.")
                 .arg(target)
                 .arg(cap)
                 .arg(target_cap);
    p.dupes = QStringLiteral("Doublons : %1 / 1").arg(dupes);
    // The threshold matches the fixed "/ 1" in the text above and has to change together with it.
    p.dupes_ok = dupes >= 1;
    p.stones = QStringLiteral("%1 / %2").arg(UIKit::fmt(stones), UIKit::fmt(cost));
    // Each flag covers its own requirement: 1 duplicate with 30 stones against a cost of 50 gives
    // dupes_ok true and stones_ok false.
    p.stones_ok = stones >= cost;
    p.button = QStringLiteral("Éveiller (E%1)").arg(target);
    // Read from info rather than derived from the two flags above, so the rule for being ready
    // stays with whoever fills info.
    p.ready = get_bool(info, "ready");
    if (!p.ready)
        p.hint = QStringLiteral("Doublons : invocation ou Magasin d'éclats. Pierres d'éveil : Tour "
                                "d'Ardanel (premier passage de chaque étage, puis en rejouant).");
    return p;
}

QString targeting_line(const std::string& role) {
    // Roles are matched by exact text, including case and accents.
    if (role == "Attaquant") return QStringLiteral("Cible de la compétence : l’ennemi avec le moins de PV.");
    if (role == "Tank")
        return QStringLiteral("La compétence protège ce héros et attire les attaques ennemies.");
    if (role == "Soutien") return QStringLiteral("Cible de la compétence : tous les alliés encore en vie.");
    if (role == "Contrôle")
        return QStringLiteral("Cible de la compétence : tous les ennemis encore en vie.");
    return {};
}

}  // namespace ardanel
