#pragma once
// A battle record from outside as it was read, before the battle's size is known: the record
// reader and the text reader fill it the same way, and one finishing pass checks it, so that
// both give the same result.

#include <cstdint>
#include <string_view>
#include <vector>

#include "battle_sim.h"

namespace ardanel {

struct BattleDraft {
    // Bounds on what a record from outside may make: units per side, events kept, snapshots kept
    // (a 25-round battle of 32 units has about 800).
    static constexpr int64_t MAX_SIDE = 16;
    static constexpr size_t MAX_UNITS = 2 * MAX_SIDE;
    static constexpr size_t MAX_EVENTS = 65536;
    static constexpr size_t MAX_SNAPSHOTS = 8192;

    // Events as read: indexes below MAX_UNITS or -1, a snapshot's rows from its ref with their
    // count in n, an action's skill name in texts at its ref.
    BattleResult result;
    std::vector<uint8_t> row_given;  // per row of result.snapshots: whether it was an object
    bool units_given = false;        // "units" was a list (held in result.units)
    int64_t attackers_read = 0;
    int64_t first_rows = -1;  // the row count of the first snapshot, before any cut
    size_t snapshot_count = 0;

    // The event's type from its text, or -1 when unknown.
    static int type_of(std::string_view text);
    // A unit index as read: kept when below MAX_UNITS, else -1 (no battle is that large).
    static int16_t index(int64_t v) {
        return v >= 0 && v < static_cast<int64_t>(MAX_UNITS) ? static_cast<int16_t>(v) : -1;
    }
    static int32_t int32(int64_t v);
    // A snapshot row's member by its position among hp, max_hp, shield, energy, stun, taunt,
    // burn, wound (-1 for any other key, which changes nothing).
    static int row_index(std::string_view key);
    static void set_row(UnitSnapshot& s, int index, int64_t v);
    static HitEffect eff_of(std::string_view text);
    static std::string_view eff_text(HitEffect e);
    static BattleWinner winner_of(std::string_view text);

    // Room for one more event, or false once the log holds MAX_EVENTS (or MAX_SNAPSHOTS).
    bool room(BattleEventType type) const {
        return result.events.size() < MAX_EVENTS &&
               (type != BattleEventType::Snapshot || snapshot_count < MAX_SNAPSHOTS);
    }
    // A snapshot event about to take its rows; the caller appends them with add_row.
    void begin_snapshot(BattleEvent& e);
    // One row of the current snapshot (the last event); past MAX_UNITS rows only the count grows.
    void add_row(BattleEvent& e, const UnitSnapshot* row);

    // Sizes the battle, drops the events naming a unit outside it and fills every snapshot to
    // the battle's size.
    BattleResult finish() &&;
};

}  // namespace ardanel
