/*
 * Turns a character's id, role, element, camp and hero flag into a Look: body, gesture, build,
 * headwear and colours. The id is hashed into a seed, and each open choice is drawn from that seed
 * with its own salt, so the same inputs give the same look on every run. Tables keyed by id then
 * replace some draws, and the palette is built in layers where a later layer overwrites an earlier
 * one. A few additional characters go through the same path and are adjusted afterwards.
 */
#include "look.h"

#include <algorithm>

namespace art {

namespace {

// Takes the hex digits without the leading '#', which is added here.
QColor _hex(const char* h) {
    return QColor(QString::fromLatin1("#") + QString::fromLatin1(h));
}

// Linear blend per channel: t = 0 gives a and t = 1 gives b, so a channel at 0.5 mixed with white
// at 0.4 becomes 0.7. The result is opaque whatever the alpha of the inputs.
QColor _mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, 1.0);
}

// A value in [0, n) drawn from the seed, different for each salt.
int _pick(uint64_t seed, int salt, int n) {
    // No state is kept between calls, so adding or skipping a draw leaves the others unchanged.
    // Changing a salt or a constant here redraws existing characters.
    uint64_t x = seed ^ (uint64_t(salt) * 0x9E3779B97F4A7C15ull);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    // The remainder is taken unsigned, so the result is never negative; n must be above zero.
    return int(x % uint64_t(n));
}

// Ids absent from this table get the Classic body.
const std::map<std::string, Body> BODIES = {
    {"loup", Body::Quadruped}, {"tortue", Body::Quadruped},     {"salamandre", Body::Quadruped},
    {"faucon", Body::Winged},  {"chauve_souris", Body::Winged}, {"wyverne", Body::Winged},
    {"harpie", Body::Winged},  {"luciole", Body::Winged},       {"valkor", Body::Anime},
    {"sylene", Body::Anime},   {"vesper", Body::Anime},
};

// Gestures that suit each role; a character draws one of them from its seed.
const std::map<std::string, std::vector<std::string>> ROLE_GESTURES = {
    {"Tank", {"fist", "blade", "staff"}},
    {"Attaquant", {"blade", "bow", "blade", "fan"}},
    {"Soutien", {"book", "lyre", "lantern", "staff"}},
    {"Contrôle", {"staff", "mask", "puppet", "fan"}},
};

// Characters whose look is set by hand: gesture, headwear and build.
struct Special {
    const char* gesture;
    int headwear;
    bool broad;
};
// An entry replaces all three drawn values together, so each one has to be stated even where only
// one matters.
const std::map<std::string, Special> SPECIAL = {
    {"brann", {"fist", 0, true}},
    {"golem", {"fist", 0, true}},
    {"golem_givre", {"fist", 0, true}},
    {"chevalier_dechu", {"blade", 3, true}},
    {"sentinelle", {"staff", 3, true}},
    {"sporelin", {"staff", 5, false}},
    {"brigand", {"blade", 1, false}},
    {"lame_voile", {"blade", 1, false}},
    {"pretresse_voile", {"book", 1, false}},
    {"liche", {"staff", 4, false}},
    {"spectre", {"lantern", 1, false}},
    {"oracle", {"mask", 0, false}},
    {"ondine", {"lyre", 0, false}},
    {"kael", {"fist", 2, true}},
    {"garrok", {"fist", 2, true}},
    {"valkor", {"blade", 0, false}},
    {"sylene", {"staff", 0, false}},
    {"vesper", {"bow", 0, false}},
    {"nyx", {"staff", 0, false}},
    {"lysandre", {"bow", 0, false}},
    {"morgane", {"blade", 2, false}},
    {"maelis", {"lyre", 4, false}},
};

}  // namespace

QColor ink() {
    return _hex("1b1426");
}

QColor element_color(const std::string& e) {
    static const std::map<std::string, const char*> colors = {
        {"Feu", "f07d5c"},  {"Eau", "5cb6f0"},     {"Terre", "c49a5e"},
        {"Vent", "82d6a0"}, {"Lumière", "f4dd8a"}, {"Ombre", "b48cf0"}};
    // Keys match byte for byte, accents included; an unknown or empty element gets the pale violet
    // fallback.
    auto it = colors.find(e);
    return _hex(it == colors.end() ? "c4b6f4" : it->second);
}

QColor camp_color(const std::string& camp) {
    if (camp == "Lumière") return _hex("f3d27e");
    if (camp == "Ombre") return _hex("a874ff");
    return _hex("c4b6f4");
}

uint64_t seed_of(const std::string& id) {
    uint64_t h = 1469598103934665603ull;
    // Reading bytes as unsigned keeps accented letters from being sign-extended, which would make
    // the seed depend on the platform. The multiplication wraps at 64 bits by design of unsigned
    // arithmetic.
    for (unsigned char c : id) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

Look describe(const std::string& id, const std::string& role, const std::string& element,
              const std::string& camp, bool hero) {
    Look l;
    l.id = id;
    l.role = role;
    l.element = element;
    l.camp = camp;
    l.hero = hero;
    l.seed = seed_of(id);
    auto body = BODIES.find(id);
    l.body = body == BODIES.end() ? Body::Classic : body->second;

    auto gestures = ROLE_GESTURES.find(role);
    const std::vector<std::string> fallback = {"staff"};
    // Both choices are existing vectors, so this binds without a copy; the fallback must therefore
    // outlive the reference.
    const auto& list = gestures == ROLE_GESTURES.end() ? fallback : gestures->second;
    l.gesture = list[size_t(_pick(l.seed, 1, int(list.size())))];
    l.broad = role == "Tank" && _pick(l.seed, 2, 2) == 0;
    l.hair_style = _pick(l.seed, 3, 4);
    // One draw in six gives headwear 1, the rest 0; other values come from the table below or from
    // callers.
    l.headwear = _pick(l.seed, 4, 6) == 0 ? 1 : 0;
    // Runs after the draws so the table wins: "morgane" ends with blade, headwear 2 and a narrow
    // build whatever her role and seed gave.
    if (auto s = SPECIAL.find(id); s != SPECIAL.end()) {
        l.gesture = s->second.gesture;
        l.headwear = s->second.headwear;
        l.broad = s->second.broad;
    }
    if (id == "aurelion") {
        // The blade is this rig's default gesture: the description leaves it unsaid.
        l.gesture = "blade";
        l.write_gesture = false;
    }
    l.long_hair = id == "nyx";
    l.grip = id == "lysandre" || id == "rhoran";
    l.sized = hero && l.body == Body::Classic && _pick(l.seed, 7, 2) == 0;
    l.stone = id == "golem" || id == "golem_givre";
    l.spectral = id == "spectre" || id == "liche" || id == "neant";

    // Colours: the element leads the clothes, the camp the trim; creatures wear their element.
    const QColor el = element_color(element);
    const QColor cp = camp_color(camp);
    static const char* skins[] = {"f6d7bf", "eec2a0", "d9a37e", "b7805c", "f3e0d2"};
    static const char* hairs[] = {"3b2a4f", "f0d27a", "c8643c", "e9e4f2",
                                  "5a3a2a", "2e4d7a", "8a4fb8", "d98aa8"};
    l.skin = _hex(skins[_pick(l.seed, 5, 5)]);
    l.hair = _hex(hairs[_pick(l.seed, 6, 8)]);
    // Only a light pull, 18 percent, towards a dark or a cream tone, so the element stays
    // dominant.
    l.cloth = _mix(el, QColor(camp == "Ombre" ? "#2a2348" : "#fff8e8"), 0.18);
    l.cloth_dark = _mix(el, ink(), 0.45);
    // Tests for an empty camp, not an unknown one: an unrecognised name still takes the fallback
    // of camp_color.
    l.trim = camp.empty() ? _mix(el, Qt::white, 0.4) : cp;
    l.metal = camp == "Ombre" ? _hex("9aa0c8") : _hex("d8dde8");
    l.eye = _mix(el, ink(), 0.35);
    l.glow = _mix(el, Qt::white, 0.35);
    // From here on, each block overwrites part of the palette above, so their order decides which
    // colour survives. Eye and glow are not touched again and keep the element's tint.
    if (!hero) {
        l.skin = _mix(el, _hex("d8c8b8"), 0.55);
        l.hair = _mix(el, ink(), 0.25);
    }
    if (l.body == Body::Quadruped || l.body == Body::Winged) {
        l.skin = _mix(el, _hex("8a7a6a"), 0.35);
        l.cloth = _mix(el, Qt::white, 0.1);
        l.hair = _mix(el, ink(), 0.3);
    }
    if (id == "golem" || id == "golem_givre") {
        // The skin comes first because the four colours after it are mixed from it.
        l.skin = id == "golem" ? _hex("9c8f80") : _hex("a9d2ea");
        l.cloth = _mix(l.skin, ink(), 0.15);
        l.cloth_dark = _mix(l.skin, ink(), 0.45);
        l.metal = _mix(l.skin, Qt::white, 0.25);
        l.trim = _mix(l.skin, ink(), 0.3);
    }
    if (l.spectral) {
        l.skin = _hex("cfd8f0");
        l.cloth = _mix(el, _hex("3a3060"), 0.5);
    }
    return l;
}

// Each character is described first and then altered through out.back(), so the changes must
// directly follow their own push_back. Colours already derived are not recomputed.
std::vector<Look> extra_characters() {
    std::vector<Look> out;
    out.push_back(describe("gardien", "Tank", "Lumière", "Lumière", true));
    out.back().broad = true;
    out.back().headwear = 3;
    out.back().gesture = "staff";
    out.push_back(describe("heraut_neant", "Contrôle", "Ombre", "Ombre", true));
    out.back().headwear = 1;
    out.back().gesture = "book";
    out.push_back(describe("seraphin", "Soutien", "Lumière", "Lumière", true));
    out.back().headwear = 4;
    out.back().gesture = "lyre";
    out.push_back(describe("neant", "Contrôle", "Ombre", "", false));
    out.back().spectral = true;
    out.back().headwear = 2;
    out.back().gesture = "mask";
    // Replaces the pale skin that describe gave this id as a spectral one; its cloth stays as
    // mixed there.
    out.back().skin = QColor("#2d2448");
    for (Look& l : out) l.rigged = false;
    return out;
}

}  // namespace art
