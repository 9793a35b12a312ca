/*
 * Answers lookups on the stage file and builds the unit records that describe heroes and enemies.
 * The constructor copies the three sections, and the lookups only read them, falling back to
 * defaults for a bad index or entry. hero_unit and enemy_units both start from
 * CombatConfig::stats, adjust the numbers, then write them under "stats". team_power reads them
 * back from there, so it must be given finished units.
 */
#include "stage_data.h"

#include <cmath>

#include "awakening_config.h"
#include "combat_config.h"
#include "core/packaged_files.h"
#include "core/text.h"

namespace ardanel {

StageData::StageData() : StageData(PackagedFiles::data("stages")) {}

StageData::StageData(const Record& file) {
    _chapters = get_array(file, "chapters");
    _monsters = get_object(file, "monsters");
    _stages = get_array(file, "stages");
}

// The empty object lets callers carry on with defaults: enemy_units then finds no enemies and
// returns an empty array.
const Record& StageData::stage(int index) const {
    if (index < 0 || index >= stage_count()) return empty_object();
    const Record& s = _stages[static_cast<size_t>(index)];
    return s.is_object() ? s : empty_object();
}

int StageData::chapter_index(int stage_index) const {
    // Searching from the last chapter back relies on first_index rising through the file. With
    // chapters starting at 0, 10 and 20, stage 14 fails 20 and stops at chapter 1. A stage before
    // every start, or a file without chapters, gives 0.
    for (int c = static_cast<int>(_chapters.size()) - 1; c >= 0; --c) {
        if (get_int(_chapters[static_cast<size_t>(c)], "first_index", 0) <= stage_index) return c;
    }
    return 0;
}

int StageData::chapter_end(int chapter_index) const {
    const auto next = static_cast<size_t>(chapter_index) + 1;
    if (chapter_index >= 0 && next < _chapters.size()) {
        // The end is exclusive, being the first stage of the following chapter. The last chapter,
        // like an index outside the list, ends at the stage count.
        return static_cast<int>(get_int(_chapters[next], "first_index", stage_count()));
    }
    return stage_count();
}

std::string StageData::chapter_decor(int chapter_index) const {
    if (chapter_index < 0 || static_cast<size_t>(chapter_index) >= _chapters.size()) {
        return "forest";
    }
    const std::string decor =
        get_string(_chapters[static_cast<size_t>(chapter_index)], "decor", "forest");
    // The id names the map and backdrop pictures: one outside the art-id alphabet is none.
    return safe_art_id(decor) ? decor : "forest";
}

Record StageData::hero_unit(const Record& hero, int awakening, int level,
                            const std::string& player_camp, const Record& bonus_in) {
    const std::string role = get_string(hero, "role");
    const int rarity = static_cast<int>(get_int(hero, "rarity", 3));
    UnitStats s = CombatConfig::stats(role, rarity, awakening, level);

    const std::string camp = get_string(hero, "camp");
    // An empty player camp matches nobody, not even a hero whose own camp is empty.
    const bool allegiance = !player_camp.empty() && camp == player_camp;
    // Allegiance is applied and rounded before the percentages below, which work on the rounded
    // value. Merging the two steps could shift a result by a point.
    if (allegiance) {
        s.hp = round_half_away(static_cast<double>(s.hp) * (1 + CombatConfig::ALLEGIANCE_BONUS));
        s.atk = round_half_away(static_cast<double>(s.atk) * (1 + CombatConfig::ALLEGIANCE_BONUS));
    }

    Record bonus = bonus_in.is_object() ? bonus_in : Record::object();
    const Record awakened = AwakeningConfig::bonus(hero, awakening > 0 ? awakening : 0);
    bool any = false;
    for (const auto key : BONUS_KEYS) any = any || get_int(awakened, key, 0) != 0;
    // Awakening percentages are added to the incoming ones, not compounded: 10 and 5 make 15. The
    // sum holds the BONUS_KEYS alone, so other keys of the incoming record are lost here; without
    // an awakening bonus the record is used as it came.
    if (any) {
        Record sum = Record::object();
        for (const auto key : BONUS_KEYS) {
            sum[std::string(key)] = get_int(bonus, key, 0) + get_int(awakened, key, 0);
        }
        bonus = std::move(sum);
    }

    // These four do not change the stats; they travel with the unit under "bonus". They start at 0
    // so that all of them exist even for a hero without bonuses.
    Record battle_bonus = Record::object();
    for (const char* key : {"dmg_pct", "heal_pct", "kill_energy", "start_energy"}) {
        battle_bonus[key] = 0;
    }
    if (!bonus.empty()) {
        const auto pct = [&](const char* key) {
            return 1.0 + static_cast<double>(get_int(bonus, key, 0)) / 100.0;
        };
        // Percentages are whole numbers and halves round away from zero: 1002 hp with hp_pct 25
        // gives 1252.5, so 1253. Speed below takes a flat amount instead.
        s.hp = round_half_away(static_cast<double>(s.hp) * pct("hp_pct"));
        s.atk = round_half_away(static_cast<double>(s.atk) * pct("atk_pct"));
        s.def = round_half_away(static_cast<double>(s.def) * pct("def_pct"));
        s.spd = s.spd + get_int(bonus, "spd", 0);
        for (const char* key : {"dmg_pct", "heal_pct", "kill_energy", "start_energy"}) {
            battle_bonus[key] = get_int(bonus, key, 0);
        }
    }

    Record u = Record::object();
    u["id"] = get_string(hero, "id");
    u["name"] = get_string(hero, "name");
    u["role"] = role;
    u["element"] = get_string(hero, "element");
    u["rarity"] = rarity;
    u["awakening"] = awakening > 0 ? awakening : 0;
    u["level"] = level;
    u["camp"] = camp;
    // This holds the player's camp whether or not the hero shares it; "allegiance" tells if they
    // match.
    u["passive"] = player_camp;
    u["allegiance"] = allegiance;
    u["bonus"] = std::move(battle_bonus);
    u["stats"] = CombatConfig::stats_record(s);
    return u;
}

Record StageData::enemy_units(int stage_index) const {
    Record out = Record::array();
    const Record& st = stage(stage_index);
    const int level = static_cast<int>(get_int(st, "level", 1));
    for (const auto& entry : get_array(st, "enemies")) {
        const std::string id = get_string(entry, "m");
        // An id the file does not know still yields a unit, with its name, role and element read
        // from an empty object.
        const Record& monster = get_object(_monsters, id);
        const int rarity = static_cast<int>(get_int(entry, "r", 3));
        const bool boss = get_bool(entry, "boss", false);
        UnitStats s = CombatConfig::stats(get_string(monster, "role"), rarity, 0, level);
        if (boss) {
            // Boss health is cut to a whole number, unlike the hero stats, which are rounded. It
            // must be scaled before enemy_unit, which writes the stats as given.
            s.hp = static_cast<int64_t>(
                std::trunc(static_cast<double>(s.hp) * CombatConfig::BOSS_HP_MULT));
        }
        out.push_back(enemy_unit(id, monster, rarity, boss, level, s));
    }
    return out;
}

Record StageData::enemy_unit(const std::string& id, const Record& monster, int64_t rarity,
                             bool boss, int64_t level, const UnitStats& stats,
                             const std::string& boss_mechanic) {
    Record u = Record::object();
    u["id"] = id;
    u["name"] = get_string(monster, "name");
    u["role"] = get_string(monster, "role");
    u["element"] = get_string(monster, "element");
    u["rarity"] = rarity;
    u["boss"] = boss;
    // The key is written only when there is a mechanic, so readers must allow for its absence.
    if (!boss_mechanic.empty()) u["boss_mechanic"] = boss_mechanic;
    u["level"] = level;
    u["stats"] = CombatConfig::stats_record(stats);
    return u;
}

int64_t StageData::team_power(const Record& units) {
    int64_t total = 0;
    if (!units.is_array()) return 0;
    // Power comes from the final "stats" alone, so what a unit carries under "bonus" does not
    // count towards it.
    for (const auto& u : units)
        total += CombatConfig::power(CombatConfig::stats_from(get_object(u, "stats")));
    return total;
}

}  // namespace ardanel
