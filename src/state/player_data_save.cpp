// The offline save: the fields written whole after every offline change, and read back once at
// the offline start, repaired.

#include <QDebug>
#include <QTimer>
#include <cstdio>

#include "core/clock.h"
#include "game/rule_books.h"
#include "game/save_data.h"
#include "state/player_data.h"

namespace ardanel {

namespace {

constexpr const char* SAVE_SET_ASIDE =
    "Ta sauvegarde était illisible : elle a été mise de côté et une nouvelle partie commence.";
constexpr const char* SAVE_KEPT =
    "Ta sauvegarde est illisible et n'a pas pu être mise de côté : cette partie ne sera pas "
    "enregistrée.";

// The local time of day a set-aside save is named after: 20261231-235959.
std::string _stamp(const Clock& clock) {
    const LocalDateTime t = clock.local_at(static_cast<int64_t>(clock.unix_time()));
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.date.year, t.date.month,
                  t.date.day, t.hour, t.minute, t.second);
    return text;
}

}  // namespace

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
    load_save(SaveData::repair(read.stored, ctx));
    return true;
}

}  // namespace ardanel
