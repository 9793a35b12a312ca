// The save's field table: one key of the save and the field it comes from and goes back to, so
// that the writer and the reader cannot disagree.

#include <type_traits>

#include "game/player_state.h"
#include "game/save_data.h"

namespace ardanel {

namespace {

// Both members are plain function pointers, so only lambdas without a capture fit here, and that
// is what allows the table to be built at compile time. get hands back a Record by value, and set
// may empty the Record it is given.
struct SaveField {
    std::string_view key;
    Record (*get)(const PlayerState&);
    void (*set)(PlayerState&, Record&&);
};

// The member pointer is a template argument rather than a parameter: each instance gets its own
// pair of lambdas with nothing to capture, as SaveField requires.
template <auto Member>
constexpr SaveField _field(std::string_view key) {
    return {key, [](const PlayerState& p) { return Record(p.*Member); },
            [](PlayerState& p, Record&& v) {
                using T = std::remove_reference_t<decltype(p.*Member)>;
                // A field that is itself a Record takes the stored value whole, without a copy.
                // Other types are converted, so the value must already have the right type by the
                // time it gets here.
                if constexpr (std::is_same_v<T, Record>)
                    p.*Member = std::move(v);
                else
                    p.*Member = v.template get<T>();
            }};
}

using P = PlayerState;
// The size comes from KEYS, so one entry too many does not compile. One too few leaves a last
// entry with an empty key and null functions, which the check below turns into a build error. The
// key can differ from the member's name, as with "story" and story_seen. The gacha and quests
// entries go through pointers, which must be set before a save is written or loaded.
constexpr std::array<SaveField, SaveData::KEYS.size()> SAVE_FIELDS{{
    _field<&P::gems>("gems"),
    _field<&P::tickets>("tickets"),
    _field<&P::gold>("gold"),
    _field<&P::shards>("shards"),
    _field<&P::potions>("potions"),
    _field<&P::collection>("collection"),
    _field<&P::levels>("levels"),
    _field<&P::stones>("stones"),
    _field<&P::awakening>("awakening"),
    _field<&P::dupes>("dupes"),
    _field<&P::team>("team"),
    _field<&P::stages_cleared>("stages_cleared"),
    _field<&P::team_presets>("team_presets"),
    _field<&P::team_preset_gear>("team_preset_gear"),
    _field<&P::team_preset_names>("team_preset_names"),
    _field<&P::stage_challenges>("stage_challenges"),
    _field<&P::battle_repeat>("battle_repeat"),
    _field<&P::battle_repeat_last>("battle_repeat_last"),
    _field<&P::trials>("trials"),
    {"gacha", [](const P& p) { return p.gacha->to_dict(); },
     [](P& p, Record&& v) { p.gacha->from_dict(v); }},
    {"quests", [](const P& p) { return p.quests->to_dict(); },
     [](P& p, Record&& v) { p.quests->from_dict(v); }},
    _field<&P::day_offset>("day_offset"),
    _field<&P::camp>("camp"),
    _field<&P::camp_changes>("camp_changes"),
    _field<&P::items>("items"),
    _field<&P::runes>("runes"),
    _field<&P::next_uid>("next_uid"),
    _field<&P::gear_starter>("gear_starter"),
    _field<&P::tower>("tower"),
    _field<&P::avatar>("avatar"),
    _field<&P::avatar_custom>("avatar_custom"),
    _field<&P::cosmetics>("cosmetics"),
    _field<&P::titles>("titles"),
    _field<&P::title>("title"),
    _field<&P::shard_shop>("shard_shop"),
    _field<&P::story_seen>("story"),
    _field<&P::achievements>("achievements"),
    _field<&P::event_progress>("event_progress"),
    _field<&P::afk>("afk"),
}};

constexpr bool _fields_follow_keys() {
    for (size_t i = 0; i < SAVE_FIELDS.size(); ++i) {
        if (SAVE_FIELDS[i].key != SaveData::KEYS[i]) return false;
    }
    return true;
}
static_assert(_fields_follow_keys(), "the save's fields follow its keys, in order");

}  // namespace

Record PlayerState::save_record() const {
    Record save = Record::object();
    for (const SaveField& f : SAVE_FIELDS) save[std::string(f.key)] = f.get(*this);
    return save;
}

// The record is taken by value because its values are moved out one by one. Fields are set in
// table order, so gacha and quests are loaded before day_offset.
void PlayerState::load_save(Record repaired) {
    for (const SaveField& f : SAVE_FIELDS) f.set(*this, std::move(repaired[std::string(f.key)]));
}

}  // namespace ardanel
