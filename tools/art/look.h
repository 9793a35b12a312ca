#pragma once
// One description per character, from which the rig's part sheet, the painted figure and the
// pixel strip are all drawn, so the three read as the same character.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace art {

enum class Body { Classic, Anime, Quadruped, Winged };

struct Look {
    std::string id;
    std::string role;     // "Tank", "Attaquant", "Soutien", "Contrôle"
    std::string element;  // "Feu", "Eau", ...
    std::string camp;     // "Lumière", "Ombre" or empty for creatures
    bool hero = false;
    bool rigged = true;  // the extra painted characters have no rig and no strip
    uint64_t seed = 0;

    Body body = Body::Classic;
    std::string gesture;        // how the right hand holds its weapon
    bool write_gesture = true;  // false leaves the gesture to the rig's default
    bool broad = false;
    bool long_hair = false;
    bool grip = false;   // the weapon is placed by its grip point
    bool sized = false;  // the rig's regions are measured in a drawing half the sheet's size
    int hair_style = 0;
    int headwear = 0;  // 0 none, 1 hood, 2 horns, 3 helm, 4 crown, 5 mushroom cap
    bool spectral = false;
    bool stone = false;  // a golem: a head of rock, no hair
    bool tiny = false;   // drawn for a small pixel frame: bolder eyes
    // An avatar outfit or piece: the head is bare (the look's own fringe and hat are worn over
    // it), and the outfit has no hair, cape or weapon of its own.
    bool avatar = false;

    QColor skin, hair, cloth, cloth_dark, trim, metal, eye, glow;
};

// The palette of the interface kit, repeated here: the generator stands below the interface.
QColor ink();
QColor element_color(const std::string& element);
QColor camp_color(const std::string& camp);

// A stable number from an id (FNV-1a), the seed of everything drawn for it.
uint64_t seed_of(const std::string& id);

// The description of a hero, a monster or one of the extra painted characters.
Look describe(const std::string& id, const std::string& role, const std::string& element,
              const std::string& camp, bool hero);
// The extra painted characters that the portraits name and no catalogue lists.
std::vector<Look> extra_characters();

}  // namespace art
