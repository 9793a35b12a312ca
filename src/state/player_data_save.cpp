// The offline save: the fields written whole after every offline change, and read back once at
// the offline start, repaired.

#include <QDebug>
#include <QTimer>
#include <cstdio>
#include <type_traits>

#include "core/clock.h"
#include "state/player_data.h"
#include "state/rule_books.h"
#include "state/save_data.h"

namespace ardanel {

namespace {

constexpr const char* SAVE_SET_ASIDE =
    "Ta sauvegarde était illisible : elle a été mise de côté et une nouvelle partie commence.";
constexpr const char* SAVE_KEPT =
    "Ta sauvegarde est illisible et n'a pas pu être mise de côté : cette partie ne sera pas "
    "enregistrée.";

// One key of the save and the field it comes from and goes back to, so that the writer and
// the reader cannot disagree.
struct SaveField {
    std::string_view key;
    Record (*get)(const PlayerData&);
    void (*set)(PlayerData&, Record&&);
};

template <auto Member>
constexpr SaveField _field(std::string_view key) {
    return {key, [](const PlayerData& p) { return Record(p.*Member); },
            [](PlayerData& p, Record&& v) {
                using T = std::remove_reference_t<decltype(p.*Member)>;
                if constexpr (std::is_same_v<T, Record>)
                    p.*Member = std::move(v);
                else
                    p.*Member = v.template get<T>();
            }};
}

using P = PlayerData;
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

// The local time of day a set-aside save is named after: 20261231-235959.
std::string _stamp(const Clock& clock) {
    const LocalDateTime t = clock.local_at(static_cast<int64_t>(clock.unix_time()));
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.date.year, t.date.month,
                  t.date.day, t.hour, t.minute, t.second);
    return text;
}

}  // namespace

Record PlayerData::save_record() const {
    Record save = Record::object();
    for (const SaveField& f : SAVE_FIELDS) save[std::string(f.key)] = f.get(*this);
    return save;
}

void PlayerData::save_game() {
    if (online || _save_held) return;
    if (!SaveData::write_file(save_path(), save_record())) {
        qWarning("The save file could not be written; the previous one is kept.");
    }
}

bool PlayerData::load_game() {
    if (online) return false;
    const SaveFileRead read = SaveData::read_file(save_path(), _stamp(app_clock()));
    if (read.kind == SaveFileRead::Kind::unreadable) {
        // A file that stayed in place is never written over during this run.
        _save_held = read.set_aside.empty();
        // Told once, at the end of the frame, when the main screen listens.
        const QString text = QString::fromUtf8(_save_held ? SAVE_KEPT : SAVE_SET_ASIDE);
        QTimer::singleShot(0, this, [this, text] { Q_EMIT error(text); });
        return false;
    }
    if (read.kind != SaveFileRead::Kind::save) return false;
    const SaveContext ctx{heroes_by_id, static_cast<int64_t>(app_clock().unix_time())};
    Record repaired = SaveData::repair(read.stored, ctx);
    for (const SaveField& f : SAVE_FIELDS) f.set(*this, std::move(repaired[std::string(f.key)]));
    return true;
}

}  // namespace ardanel
