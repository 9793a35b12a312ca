/*
 * Holds the town's decisions as tables and plain functions that return their result or change the
 * motion passed in. For the walkers, start_spot gives a first place, pick_target chooses where to
 * go, and walker_step moves them frame by frame. guild_walkers and chat_speech turn answers into
 * walkers and spoken lines, checking field types as they go. event_button and event_press_target
 * both start from town_events, so they apply the same filter. Random choices draw from the
 * caller's Rng.
 */
#include "town_rules.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <set>

#include "core/dates.h"
#include "core/rng.h"
#include "core/text.h"
#include "rules/event_config.h"
#include "state/player_data.h"

namespace ardanel {

// The ids are also the keys badge_rules writes, so a renamed id must change in both places.
const std::array<TownBuilding, 7> BUILDINGS = {{
    {"tour", {90, 80}, 54, {90, 82}, "Tour d'Ardanel", "Combat", "combat", "story"},
    {"hall", {38, 120}, 55, {38, 122}, "Hall de guilde", "Guilde", "social", ""},
    {"arene", {142, 120}, 55, {142, 122}, "Arène", "JcJ", "combat", "arena"},
    {"forge", {32, 208}, 48, {30, 210}, "Forge", "Équipe", "team", ""},
    {"autel", {148, 210}, 48, {148, 212}, "Autel", "Invocation", "gacha", ""},
    {"tableau", {56, 264}, 39, {56, 266}, "Tableau", "Quêtes", "quests", ""},
    {"atelier", {126, 268}, 48, {126, 270}, "Atelier", "Apparence", "wardrobe", ""},
}};

// Null for an unknown id; otherwise the pointer leads into the static table and stays valid.
const TownBuilding* building_of(const QString& id) {
    for (const TownBuilding& b : BUILDINGS)
        if (id == QLatin1String(b.id)) return &b;
    return nullptr;
}

// ---- Fitting ---------------------------------------------------------------------------------

int TownLayout::figure_scale(double scale) {
    // Three quarters of the plan scale, rounded, and at least 2: a scale of 4 gives 3, a scale of
    // 1 still gives 2.
    return std::max<int>(2, int(round_half_away(scale * 0.75)));
}

TownFit TownLayout::fit(QSizeF size, double header) {
    TownFit f;
    if (size.width() <= 0) return f;
    f.valid = true;
    f.top = header - 14.0;
    const double avail_w = size.width();
    const double avail_h = size.height() - f.top;
    const double by_w = avail_w / TOWN_W;
    const double by_h = avail_h / TOWN_H;
    // The larger ratio fills the space and lets the plan run over, but a plan more than a tenth
    // too tall falls back to the smaller ratio, which fits whole. With 720 pixels of width and
    // 1100 of height left, scale 4 gives a height of 1200 and stays; with 1000 left the limit is
    // 1100, so the scale drops to about 3.33.
    f.scale = std::max(by_w, by_h);
    if (TOWN_H * f.scale > 1.1 * avail_h) f.scale = std::min(by_w, by_h);
    f.plan = QSizeF(TOWN_W * f.scale, TOWN_H * f.scale);
    // Centred across: x turns negative when the plan is wider than the screen, and both sides lose
    // the same amount.
    f.origin = QPointF((size.width() - f.plan.width()) / 2.0, f.top);
    f.figure_scale = figure_scale(f.scale);
    return f;
}

// ---- Badges ----------------------------------------------------------------------------------

std::map<QString, bool> badge_rules(const PlayerData& p) {
    std::map<QString, bool> out;
    out[QStringLiteral("tableau")] =
        p.quests && (p.quests->claimable_count() > 0 || p.quests->can_claim_login());
    out[QStringLiteral("autel")] = p.tickets > 0;
    out[QStringLiteral("tour")] = p.stages_cleared < p.stage_data.stage_count();
    bool forge = false;
    if (p.team.is_array()) {
        for (const Record& id : p.team) {
            // Team entries that are not strings, or name a hero the player does not own, are
            // skipped and cannot light the badge; one hero that is ready is enough.
            if (!id.is_string()) continue;
            const std::string hero = id.get<std::string>();
            if (!p.owns(hero)) continue;
            if (p.can_level_up(hero) || get_bool(p.awaken_info(hero), "ready")) forge = true;
        }
    }
    out[QStringLiteral("forge")] = forge;
    out[QStringLiteral("arene")] = p.online && p.today_pvp == 0;
    out[QStringLiteral("hall")] = p.online && p.guild.is_object() && p.today_raid == 0;
    out[QStringLiteral("atelier")] = !p.avatar_custom;
    return out;
}

// ---- Daylight --------------------------------------------------------------------------------

namespace {
struct Key {
    double hour, r, g, b;
};
// Hours must rise from 0 to 24, since daylight looks for the pair around the hour. The first and
// last colours are equal so that midnight shows no jump, and equal neighbours hold a colour, as
// from 9 to 17.5.
constexpr Key DAYLIGHT[] = {{0, 0.52, 0.55, 0.85},    {5, 0.52, 0.55, 0.85},
                            {7, 1.0, 0.84, 0.72},     {9, 1, 1, 1},
                            {17.5, 1, 1, 1},          {19.5, 0.98, 0.76, 0.82},
                            {21.5, 0.52, 0.55, 0.85}, {24, 0.52, 0.55, 0.85}};
}  // namespace

Daylight daylight(double hour) {
    // The midnight colour remains when the hour lies outside 0 to 24 and no pair matches.
    Daylight d{DAYLIGHT[0].r, DAYLIGHT[0].g, DAYLIGHT[0].b, 0.0};
    for (size_t i = 0; i + 1 < std::size(DAYLIGHT); ++i) {
        const Key& a = DAYLIGHT[i];
        const Key& b = DAYLIGHT[i + 1];
        if (a.hour <= hour && hour <= b.hour) {
            // Linear blend: at 6, halfway between the keys at 5 and 7, green is 0.695 and night
            // comes out near 0.68. The lower bound prevents a division by zero if two keys share
            // an hour.
            const double f = (hour - a.hour) / std::max(b.hour - a.hour, 0.01);
            d.r = a.r + (b.r - a.r) * f;
            d.g = a.g + (b.g - a.g) * f;
            d.b = a.b + (b.b - a.b) * f;
            break;
        }
    }
    d.night = std::clamp((1.0 - d.g) / 0.45, 0.0, 1.0);
    return d;
}

// ---- Event button ----------------------------------------------------------------------------

Record town_events(const std::string& day) {
    Record out = Record::array();
    for (const Record& e : EventConfig::active(day)) {
        if (!parse_date_key(get_string(e, "start")) || !parse_date_key(get_string(e, "end")))
            continue;
        out.push_back(e);
    }
    return out;
}

namespace {
// The pointer refers into the array passed in, so the caller must keep that array alive and
// unchanged while using it.
const Record* _first_with_points(const Record& events) {
    for (const Record& e : events)
        if (get_value(e, "points").is_object()) return &e;
    return nullptr;
}
// Takes six digits without a leading hash; an empty colour, or one written as #f2c45f, gets the
// default.
QString _hex_or_default(const std::string& color) {
    static const QRegularExpression six(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    const QString c = QString::fromStdString(color);
    return six.match(c).hasMatch() ? c : QString::fromLatin1(EVENT_DEFAULT_COLOR);
}
}  // namespace

EventButtonView event_button(const std::string& day, const Record& event_progress) {
    EventButtonView v;
    const Record events = town_events(day);
    if (events.empty()) return v;
    const Record* with_points = _first_with_points(events);
    const Record& e = with_points ? *with_points : events[0];
    v.visible = true;
    v.event_id = QString::fromStdString(get_string(e, "id"));
    v.name = QString::fromStdString(get_string(e, "name"));
    const int64_t days = EventConfig::days_between(day, get_string(e, "end"));
    const QString days_text =
        days <= 1 ? QStringLiteral("dernier jour !") : QStringLiteral("encore %1 jours").arg(days);
    if (with_points) {
        const int64_t points = EventConfig::points_of(event_progress, get_string(e, "id"));
        const QString points_name =
            QString::fromStdString(get_string(get_object(e, "points"), "name"));
        // The two texts go in with a single arg call, so a percent sign and digit inside the
        // points name are not taken for a placeholder.
        v.line = QStringLiteral("%1 %2 · %3").arg(points).arg(points_name, days_text);
    } else {
        v.line = days_text;
    }
    v.color = _hex_or_default(get_string(e, "color"));
    return v;
}

// Unlike event_button, this does not fall back to the first event: the button can show an event
// without points while a press gives an empty id.
QString event_press_target(const std::string& day) {
    const Record events = town_events(day);
    const Record* e = _first_with_points(events);
    return e ? QString::fromStdString(get_string(*e, "id")) : QString();
}

// ---- Walkers ---------------------------------------------------------------------------------

const std::array<TownsPerson, 4> NPCS = {{
    {"Garde de l'Aube",
     "warm",
     "court",
     "f6e09a",
     "armure_solaire",
     "cape_aube",
     "heaume",
     "epee",
     {82, 111},
     "garde"},
    {"Veilleuse du Voile",
     "ash",
     "long",
     "eef0ff",
     "manteau_voile",
     "cape_voile",
     "capuche",
     "lanterne",
     {137, 236},
     "veilleuse"},
    {"Marchand errant",
     "dark",
     "rase",
     "2a1d1a",
     "eclaireur",
     "",
     "chapeau",
     "baton",
     {101, 196},
     "marchand"},
    {"Artisan de la forge",
     "warm",
     "court",
     "8a5a2c",
     "armure_solaire",
     "",
     "",
     "epee",
     {51, 199},
     "artisan"},
}};

Record WalkerInfo::to_record() const {
    Record r = Record::object();
    r["username"] = username.toStdString();
    r["title"] = title.toStdString();
    r["avatar"] = avatar.is_object() ? avatar : Record::object();
    if (!npc && !me) {
        r["user_id"] = user_id;
        r["last_seen"] = last_seen;
        r["role"] = role.toStdString();
    }
    return r;
}

bool WalkerInfo::seen_recently(double now) const {
    // A last_seen of 0 never counts. The limit is strict: 599 seconds ago counts, 600 does not.
    return !me && !npc && last_seen > 0 && now - double(last_seen) < SEEN_RECENTLY;
}

std::vector<WalkerInfo> townsfolk() {
    std::vector<WalkerInfo> out;
    for (const TownsPerson& n : NPCS) {
        WalkerInfo w;
        w.key = QStringLiteral("npc:") + QString::fromUtf8(n.name);
        w.username = QString::fromUtf8(n.name);
        w.avatar = Record{{"skin", n.skin},     {"hair", n.hair}, {"hair_color", n.hair_color},
                          {"outfit", n.outfit}, {"cape", n.cape}, {"head", n.head},
                          {"weapon", n.weapon}};
        w.npc = true;
        w.job = n.spot;
        w.portrait = QStringLiteral("portrait_npc_") + QString::fromLatin1(n.portrait);
        out.push_back(std::move(w));
    }
    return out;
}

GuildWalkers guild_walkers(const Record& answer, int64_t my_user_id, double now) {
    GuildWalkers g;
    const Record& guild = get_object(answer, "guild");
    if (guild.empty()) return g;
    g.in_guild = true;
    std::set<int64_t> seen;
    int members = 0;
    for (const Record& m : get_array(guild, "member_list")) {
        const Record& uid = get_value(m, "user_id");
        if (!uid.is_number_integer()) continue;
        const int64_t id = to_int(uid);
        // The player is left out because both counts start at 1 for them; the set drops a member
        // listed twice, so nobody is counted double.
        if (id == my_user_id || !seen.insert(id).second) continue;
        WalkerInfo w;
        w.key = QStringLiteral("u:%1").arg(id);
        w.user_id = id;
        w.username = QString::fromStdString(get_string(m, "username"));
        const Record& av = get_value(m, "avatar");
        w.avatar = av.is_object() ? av : Record::object();
        w.title = QString::fromStdString(get_string(m, "title"));
        const Record& ls = get_value(m, "last_seen");
        w.last_seen = ls.is_number() ? to_int(ls) : 0;
        w.role = QString::fromStdString(get_string(m, "role"));
        ++members;
        if (w.seen_recently(now)) ++g.online;
        // The limit applies to the walkers only: 45 other members give 46 people and 40 walkers.
        if (int(g.members.size()) < MAX_MEMBERS_WALKING) g.members.push_back(std::move(w));
    }
    g.people = 1 + members;
    g.info = QStringLiteral("%1 · %2 membre%3 en ville · %4 en ligne")
                 .arg(QString::fromStdString(get_string(guild, "name")))
                 .arg(g.people)
                 .arg(g.people > 1 ? QStringLiteral("s") : QString())
                 .arg(g.online);
    return g;
}

QString bubble_text(const QString& text) {
    return QString::fromStdString(utf8_left(text.toStdString(), BUBBLE_LENGTH));
}

ChatSpeech chat_speech(int64_t last_id, const Record& batch, double now) {
    ChatSpeech s;
    s.last_id = last_id;
    // An unusable answer leaves last_id as it was, so -1 survives and the next usable answer is
    // still treated as the first.
    if (!batch.is_object() || batch.empty() || !get_bool(batch, "available")) return s;
    const Record& messages = get_array(batch, "messages");
    if (messages.empty()) {
        // An empty first answer ends the first-batch state, so the next messages are spoken
        // whatever their age.
        if (s.last_id == -1) s.last_id = 0;
        return s;
    }
    // Later batches are spoken whole, with no check against last_id, so they must hold new
    // messages only.
    const bool first = last_id == -1;
    for (const Record& m : messages) {
        const Record& id = get_value(m, "id");
        // Raised before the age test, so that a skipped line also counts as received: ids 7 (200 s
        // old) and 8 (10 s old) in a first batch give last_id 8 and one line.
        if (id.is_number_integer() && to_int(id) > s.last_id) s.last_id = to_int(id);
        if (first) {
            const Record& t = get_value(m, "t");
            if (!t.is_number() || to_double(t) < now - 90.0) continue;
        }
        TownChatLine line;
        line.user = get_string(m, "user");
        line.text = bubble_text(QString::fromStdString(get_string(m, "text")));
        s.lines.push_back(std::move(line));
    }
    return s;
}

// ---- Motion ----------------------------------------------------------------------------------

double rand_between(Rng& rng, double lo, double hi) {
    return lo + (hi - lo) * rng.randf();
}

void pick_target(WalkerMotion& w, Rng& rng) {
    if (rng.randf() < 0.3) {
        const TownBuilding& b = BUILDINGS[size_t(rng.pick(int64_t(BUILDINGS.size())))];
        w.target = b.door;
        w.building = QString::fromLatin1(b.id);
        return;
    }
    const double a = rand_between(rng, 0.0, 2.0 * M_PI);
    const double r1 = rand_between(rng, 4.0, 30.0);
    const double r2 = rand_between(rng, 3.0, 20.0);
    w.target = PLAZA + QPointF(std::cos(a) * r1, std::sin(a) * r2);
    // Must be emptied: a leftover id would make walker_step send the walker indoors on reaching
    // this open spot.
    w.building.clear();
}

// The checks run in order of priority: townsperson, motion switch, time indoors, pause, then
// walking. Each branch returns, so one frame handles a single state.
WalkerEvent walker_step(WalkerMotion& w, double dt, Rng& rng, bool motion) {
    if (w.npc) {
        w.walking = false;
        // For a townsperson, pause counts down to the next wave. It keeps falling while motion is
        // off, so a wave that came due meanwhile happens on the first frame with motion.
        w.pause -= dt;
        if (w.pause <= 0.0 && motion) {
            w.pause = rand_between(rng, 5.0, 9.0);
            return WalkerEvent::wave;
        }
        return WalkerEvent::none;
    }
    if (!motion) {
        w.walking = false;
        return WalkerEvent::none;
    }
    if (w.inside > 0.0) {
        w.walking = false;
        w.inside -= dt;
        if (w.inside <= 0.0) {
            w.inside = 0.0;
            w.pause = rand_between(rng, 0.5, 2.0);
            return WalkerEvent::came_out;
        }
        return WalkerEvent::none;
    }
    if (w.pause > 0.0) {
        w.walking = false;
        w.pause -= dt;
        if (w.pause <= 0.0) {
            w.pause = 0.0;
            const QPointF d = w.target - w.pos;
            if (std::hypot(d.x(), d.y()) <= 0.5) pick_target(w, rng);
        }
        return WalkerEvent::none;
    }
    const QPointF d = w.target - w.pos;
    const double left = std::hypot(d.x(), d.y());
    if (left < 0.6) {
        w.walking = false;
        // Only other walkers disappear indoors; the player's own figure stops at the door and
        // pauses there.
        if (!w.building.isEmpty() && !w.me) {
            w.inside = rand_between(rng, 3.0, 8.0);
            w.building.clear();
            return WalkerEvent::went_in;
        }
        w.building.clear();
        w.pause = rand_between(rng, 1.5, 5.0);
        return WalkerEvent::none;
    }
    w.walking = true;
    if (std::abs(d.x()) > 1e-9) w.facing_left = d.x() < 0;
    // Capped at the distance left, so the walker cannot overshoot: a frame of 0.05 s allows 1.1
    // units, but with 0.8 left it moves 0.8. At this point left is at least 0.6, so the division
    // below never meets zero.
    const double step = std::min(WALKER_SPEED * dt, left);
    w.pos += d * (step / left);
    return WalkerEvent::none;
}

// The player starts near the square, at most 26 units to the side, 16 above or 18 below; guild
// members start at a random building's door.
QPointF start_spot(const WalkerInfo& info, Rng& rng) {
    if (info.npc) return info.job;
    if (info.me) return PLAZA + QPointF(rand_between(rng, -26, 26), rand_between(rng, -16, 18));
    return BUILDINGS[size_t(rng.pick(int64_t(BUILDINGS.size())))].door;
}

QString npc_line(const QString& name, Rng& rng) {
    // These names must match the ones in NPCS exactly; another name gets one of the general lines
    // below.
    if (name == QStringLiteral("Marchand errant"))
        return QStringLiteral("Mes éclats et mes trésors t’attendent !");
    if (name == QStringLiteral("Artisan de la forge"))
        return QStringLiteral("Je prépare les armes pour ta prochaine bataille.");
    static const char* lines[] = {"Bienvenue à Ardanel !",
                                  "La Lumière et l'Ombre veillent sur toi.",
                                  "As-tu essayé l'Arène ?", "L'Atelier a de nouvelles tenues !"};
    return QString::fromUtf8(lines[rng.pick(4)]);
}

}  // namespace ardanel
