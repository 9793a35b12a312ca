#pragma once
// The home town's rules without widgets: the plan and its fitting to the screen, the buildings,
// the attention badges, the daylight, the event button, the walkers' motion, the guild members
// who walk and the guild-chat lines they speak.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/record.h"

namespace ardanel {

class PlayerData;
class Rng;

// ---- The plan --------------------------------------------------------------------------------
// Town units: 180 wide, 300 high, y growing downward.
inline constexpr double TOWN_W = 180.0;
inline constexpr double TOWN_H = 300.0;
inline const QPointF PLAZA{90.0, 168.0};

struct TownBuilding {
    const char* id;
    QPointF foot;  // middle of the picture's bottom edge
    double width;  // drawn width in town units
    QPointF door;
    const char* name;
    const char* sub;
    const char* screen;  // screen key, or "wardrobe" for the wardrobe dialog
    const char* mode;
};
// In drawing order.
extern const std::array<TownBuilding, 7> BUILDINGS;
const TownBuilding* building_of(const QString& id);

// Where the plan lands on a screen of that size under a header of that height.
struct TownFit {
    bool valid = false;  // false while the width is 0 or less: nothing changes
    double top = 0.0;
    double scale = 4.0;  // pixels per town unit
    QSizeF plan;         // drawn size in pixels
    QPointF origin;      // pixel position of the plan's top-left corner
    int figure_scale = 3;
    QPointF to_screen(QPointF p) const { return origin + p * scale; }
};
struct TownLayout {
    static TownFit fit(QSizeF size, double header);
    // The pixel scale of every town figure at a plan scale.
    static int figure_scale(double scale);
};

// ---- Badges ----------------------------------------------------------------------------------
// Building id -> whether its badge shows, from the player's local state.
std::map<QString, bool> badge_rules(const PlayerData& player);

// ---- Daylight --------------------------------------------------------------------------------
struct Daylight {
    double r = 1.0, g = 1.0, b = 1.0;
    double night = 0.0;  // 0 by day, 1 by night
};
// hour: the device's local hour with minutes as a fraction (0 to 24).
Daylight daylight(double hour);

// ---- The header's event button ---------------------------------------------------------------
inline constexpr const char* EVENT_DEFAULT_COLOR = "f2c45f";
struct EventButtonView {
    bool visible = false;
    QString event_id;
    QString name;
    QString line;   // "dernier jour !", "encore 3 jours" or "12 Flammes · encore 3 jours"
    QString color;  // six hex digits
    QString text() const { return name + QStringLiteral("\n") + line; }
};
// The running events of that day whose dates are both day keys (an event with a broken date
// never runs here).
Record town_events(const std::string& day);
EventButtonView event_button(const std::string& day, const Record& event_progress);
// What a press opens: the first running event with points, or the news (empty id).
QString event_press_target(const std::string& day);

// ---- Walkers ---------------------------------------------------------------------------------
inline constexpr double WALKER_SPEED = 22.0;  // town units per second
inline constexpr double SEEN_RECENTLY = 600.0;
inline constexpr int MAX_MEMBERS_WALKING = 40;
inline constexpr int BUBBLE_LENGTH = 90;
inline constexpr const char* ME_KEY = "@moi";

// The record behind one walker.
struct WalkerInfo {
    QString key;  // "@moi", "u:" + user id, "npc:" + name
    QString username;
    Record avatar = Record::object();
    QString title;
    bool me = false;
    bool npc = false;
    QPointF job;  // a townsperson's fixed spot
    int64_t user_id = 0;
    int64_t last_seen = 0;
    QString role;
    QString portrait;  // the townsperson's art id
    // What a profile request carries as the fallback.
    Record to_record() const;
    bool seen_recently(double now) const;
};

struct TownsPerson {
    const char* name;
    const char* skin;
    const char* hair;
    const char* hair_color;
    const char* outfit;
    const char* cape;
    const char* head;
    const char* weapon;
    QPointF spot;
    const char* portrait;
};
extern const std::array<TownsPerson, 4> NPCS;
std::vector<WalkerInfo> townsfolk();

// The walkers of a "/guild" answer: the guild's members but the player, keyed by user id, at
// most MAX_MEMBERS_WALKING of them; the info line counts every member of the answer.
struct GuildWalkers {
    bool in_guild = false;
    std::vector<WalkerInfo> members;
    int people = 1;  // the player and every member
    int online = 1;  // the player and the members seen recently
    QString info;    // "%s · %d membre%s en ville · %d en ligne"
};
GuildWalkers guild_walkers(const Record& answer, int64_t my_user_id, double now);

// The guild-chat lines to speak from a poll's answer.
struct TownChatLine {
    std::string user;
    QString text;  // the bubble's text
};
struct ChatSpeech {
    int64_t last_id = -1;
    std::vector<TownChatLine> lines;
};
// last_id: -1 before the first answer. A first batch speaks only lines at most 90 s old.
ChatSpeech chat_speech(int64_t last_id, const Record& batch, double now);
// The first 90 code points of a text.
QString bubble_text(const QString& text);

// A walker's motion in town units. walker_step runs one frame of it.
struct WalkerMotion {
    QPointF pos, target;
    double pause = 0.0;
    double inside = 0.0;  // seconds left inside a building
    QString building;     // the building it is heading into
    bool me = false;
    bool npc = false;
    bool walking = false;
    bool facing_left = false;
};
enum class WalkerEvent { none, wave, went_in, came_out };
double rand_between(Rng& rng, double lo, double hi);
WalkerEvent walker_step(WalkerMotion& state, double dt, Rng& rng, bool motion = true);
// A new target: a door (which the walker will go into) or a point around the square.
void pick_target(WalkerMotion& state, Rng& rng);
// A new walker's first place.
QPointF start_spot(const WalkerInfo& info, Rng& rng);

// What a tap on a townsperson makes it say (the empty text: nothing).
QString npc_line(const QString& name, Rng& rng);

}  // namespace ardanel
