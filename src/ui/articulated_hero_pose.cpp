// The rig's motion: clocks, idle motion, the targets of each pose code, the blend and the walks.
#include <QLineF>
#include <algorithm>
#include <cmath>

#include "articulated_hero.h"
#include "engine/frame_clock.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

// Measured on the pose clock, so under the rig's own tick a playback_speed of 2 halves the real
// time of a blend to 0.035 s.
constexpr double BLEND_SECONDS = 0.07;

double _lerp(double a, double b, double w) {
    return a + (b - a) * w;
}

// From a to b along the shorter arc.
double _lerp_angle(double a, double b, double w) {
    // remainder gives a difference between -pi and pi. From 3.0 to -3.0 the plain difference is
    // -6, the result here +0.283, so the bone takes the small turn instead of nearly a full one.
    return a + std::remainder(b - a, 2.0 * M_PI) * w;
}

QPointF _turned(QPointF p, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {p.x() * c - p.y() * s, p.x() * s + p.y() * c};
}

// Gestures in this list get a hold with both arms bent in _pose_humanoid for attack, cast and
// charge; another gesture keeps the arms of the pose code.
bool _small_prop(const QString& g) {
    return g == QLatin1String("book") || g == QLatin1String("lyre") || g == QLatin1String("mask") ||
           g == QLatin1String("puppet") || g == QLatin1String("lantern") ||
           g == QLatin1String("fan");
}

}  // namespace

// Repeating the current code does not restart the blend, so an owner may call this every frame. A
// change of the walking flag alone starts no blend either.
void ArticulatedHero::set_pose(int frame, bool walking) {
    if (frame != action) {
        _pose_clock = 0.0;
        // The blade angle is kept apart from the bone angles because _pose_humanoid blends it in
        // rig space and derives the weapon bone from it.
        _from_blade = _blade_angle;
        _from_rotation.resize(_bones.size());
        // The snapshot has to be taken before the next apply_pose, which clears every angle. It
        // holds what is on screen, so a change in the middle of a blend goes on from there.
        for (size_t i = 0; i < _bones.size(); ++i) _from_rotation[i] = _bones[i].node->angle;
    }
    action = frame;
    moving = walking;
}

// The motion clock is set outright while the pose clock accumulates, so a delta of 0 holds a blend
// where it stands. This path does not look at the updating switch.
void ArticulatedHero::drive(double clock, double delta) {
    _clock = clock;
    _pose_clock += delta;
    apply_pose();
    update();
}

void ArticulatedHero::_tick(double dt) {
    if (!_updating || !built() || !isVisible()) return;
    // With motion off both clocks stand still, but the pose is still applied below, which brings
    // the figure to its rest pose.
    if (Visuals::instance().motion()) {
        _clock += dt * playback_speed;
        _pose_clock += dt * playback_speed;
    }
    apply_pose();
    update();
}

// Solves the triangle of thigh, shin and hip-to-foot distance with the law of cosines. Angles are
// measured from straight down, and the thigh turns back by a while the shin bends the other way.
// For stride 0 and sink 0 with the default lengths, d is 27.99 and the result is about -0.031 and
// 0.054, so a standing leg keeps a trace of a bend.
ArticulatedHero::LegAngles ArticulatedHero::leg_reach(double stride, double sink, double thigh_len,
                                                      double shin_len, QPointF step) {
    const double T = thigh_len, S = shin_len, reach = T + S;
    const double tx = stride * step.x();
    // Only a forward stride lifts the foot. At stride 1 it is 6 units higher by default, at stride
    // -1 it stays on the ground line.
    const double ty = reach - sink - std::max(0.0, stride) * step.y();
    // The upper limit stays just short of a stretched leg. With the default lengths the lower one
    // lies just above 16 - 12 = 4, the distance of a fully folded leg. The clamps around acos keep
    // rounding or other lengths from giving NaN.
    const double d = std::clamp(std::hypot(tx, ty), 4.1, reach - 0.01);
    const double a = std::acos(std::clamp((T * T + d * d - S * S) / (2.0 * T * d), -1.0, 1.0));
    const double thigh = std::atan2(ty, tx) - M_PI / 2.0 - a;
    const double shin =
        M_PI - std::acos(std::clamp((T * T + S * S - d * d) / (2.0 * T * S), -1.0, 1.0));
    return {thigh, shin};
}

// Builds the whole pose anew from rest, so calling it twice with unchanged clocks, code and flags
// gives the same picture.
void ArticulatedHero::apply_pose() {
    if (!_root) return;
    const double side = width() > 0 ? width() : _side;
    // The rig is laid out in a square of 100 units: a side of 200 pixels gives a scale of 2.
    const double s = side / 100.0;
    if (side != _prepared_side) _prepare_pictures(side);
    _root->scale = QPointF(facing_left ? -s : s, s);
    // A negative x scale mirrors about the left edge, so the origin moves to the right one. At
    // side 200, x = 30 lands at 200 - 60 = 140.
    _root->position = QPointF(facing_left ? side : 0.0, 0.0);
    // The pose functions add to positions and angles; without this reset those sums would grow
    // from frame to frame.
    for (BoneRef& b : _bones) {
        b.node->position = b.rest;
        b.node->angle = 0.0;
    }
    // A wave swaps the left forearm's picture for _wave. Undoing that on each call lets the arm
    // come back as soon as the wave ends.
    if (_wave) _wave->visible = false;
    if (_b[LOWER_L]) _b[LOWER_L]->picture_visible = true;
    if (!Visuals::instance().motion()) return;  // the rest pose, no sink

    const double t = std::clamp(_pose_clock / BLEND_SECONDS, 0.0, 1.0);
    // Smoothstep, with no jump in speed at either end: t = 0.25 gives w = 0.156, t = 0.5 gives
    // 0.5.
    const double w = t * t * (3.0 - 2.0 * t);
    if (_own.creature())
        _pose_creature(w);
    else
        _pose_humanoid(w);
}

// Expects the targets already set on the bones and pulls them back towards the snapshot. Without a
// snapshot, or with bones added since it was taken, the targets stand as they are. Positions are
// not blended.
void ArticulatedHero::_blend(double w) {
    if (_from_rotation.size() != _bones.size()) return;
    for (size_t i = 0; i < _bones.size(); ++i)
        _bones[i].node->angle = _lerp_angle(_from_rotation[i], _bones[i].node->angle, w);
}

// The order matters: idle angles, then the code's targets, then the blend, and only then the
// weapon, cape, hair and walking legs, which are worked out from blended angles or replace them.
// It relies on the torso and hair bones, and on thighs and shins for an anime walk.
void ArticulatedHero::_pose_humanoid(double w) {
    const double c = _clock;
    const int code = action;
    const bool avatar = gesture == QLatin1String("avatar");
    const bool anime = _own.anime();
    const double b = std::sin(2.8 * c);
    const double g = std::sin(10.0 * c);
    // This one stride value drives legs, arms, skirt and cape, which keeps them in step; standing
    // still it is a sway of at most 0.025.
    const double st = moving ? 0.35 * g : 0.025 * std::sin(1.7 * c);

    // Idle motion.
    Node2D* torso = _b[TORSO];
    torso->position.ry() -= 0.7 * b;
    torso->angle = 0.022 * std::sin(1.9 * c);
    _set(HEAD, 0.035 * std::sin(1.5 * c + 0.7));
    _set(HAIR, 0.035 * std::sin(2.0 * c - 0.8));
    _set(CAPE, 0.05 * std::sin(2.0 * c - 1.0) + 0.18 * st);
    _set(SKIRT, -0.14 * st);
    _set(THIGH_L, st);
    _set(THIGH_R, -st);
    // Only the leg whose thigh angle is negative bends its knee: at st = -0.35 the left shin gets
    // 0.455 and the right one 0.
    _set(SHIN_L, 1.3 * std::max(0.0, -st));
    _set(SHIN_R, 1.3 * std::max(0.0, st));
    _set(UPPER_L, -0.13 - 0.7 * st);
    _set(UPPER_R, -0.2 + 0.7 * st);
    _set(LOWER_L, -0.18 + 0.04 * std::sin(2.2 * c));
    _set(LOWER_R, -0.25 + 0.04 * std::sin(2.2 * c + 0.9));

    // The right arm's target for the code, and what else the code moves.
    double U = -0.2 + 0.7 * st, E = -0.25;
    switch (code) {
        case POSE_WINDUP:
            U = -1.15, E = -1.05;
            _add(TORSO, -0.12 * w);
            break;
        case POSE_ATTACK:
            U = gesture == QLatin1String("blade") ? -1.65 : -0.9, E = 0.45;
            _add(TORSO, 0.15 * w);
            break;
        case POSE_RECOVER:
            U = -1.0, E = 0.15;
            break;
        case POSE_CHARGE:
        case POSE_CAST:
            U = -0.85, E = -1.25;
            _set(UPPER_L, _lerp(-0.13, 0.8, w));
            _set(LOWER_L, _lerp(-0.18, 1.5, w));
            _add(HEAD, -0.08 * w);
            break;
        case POSE_HURT:
            U = -0.5, E = -0.9;
            _add(TORSO, -0.16 * w);
            _add(THIGH_L, 0.12 * w);
            _add(SHIN_L, 0.2 * w);
            break;
        case POSE_VICTORY:
            _add(HEAD, 0.06 * std::sin(3.0 * c));
            // An avatar waves with its left arm and keeps the right one low; other figures raise
            // the right arm.
            if (avatar) {
                U = -0.2, E = -0.25;
                _set(UPPER_L, (anime ? 0.3 : 0.8) * w);
                _set(LOWER_L, ((anime ? 2.55 : 2.0) + 0.17 * std::sin(9.0 * c)) * w);
            } else {
                U = -0.65, E = -1.7 + 0.13 * std::sin(7.0 * c);
            }
            break;
        default:
            break;
    }
    // Gestures that hold their weapon their own way.
    if (gesture == QLatin1String("bow") &&
        (code == POSE_WINDUP || code == POSE_ATTACK || code == POSE_RECOVER)) {
        // Replaces the arm targets chosen by the switch, while the torso lean it added stays.
        U = -1.4, E = 0.15;
        _set(UPPER_L, 0.85 * w);
        _set(LOWER_L, (code == POSE_WINDUP ? -1.0 : -0.3) * w);
    } else if (_small_prop(gesture) &&
               (code == POSE_ATTACK || code == POSE_CAST || code == POSE_CHARGE)) {
        U = -0.65, E = -1.3;
        _set(UPPER_L, -0.8 * w);
        _set(LOWER_L, -1.3 * w);
    }
    // The target itself moves with w and _blend eases it again. Winding up from a still idle, w =
    // 0.5 sets -0.675 and the blend turns that into -0.4375.
    _set(UPPER_R, _lerp(-0.2 + 0.7 * st, U, w));
    _set(LOWER_R, _lerp(-0.25, E, w));
    _blend(w);

    // The weapon keeps the blade angle in rig space whatever the arm does.
    double A = 0.1;
    if (gesture == QLatin1String("blade")) {
        if (code == POSE_WINDUP) A = -0.55;
        if (code == POSE_ATTACK) A = 1.4;
        if (code == POSE_RECOVER) A = 1.7;
        if (code == POSE_HURT) A = -0.35;
    }
    _blade_angle = _lerp_angle(_from_blade, A, w);
    // Takes off the turns of torso and arm so that the sum along the chain is the blade angle.
    // With torso 0.15, arm -1.65 and 0.45 and a blade angle of 1.4, the weapon gets 2.45.
    double weapon = _blade_angle - _angle(UPPER_R) - _angle(LOWER_R) - _angle(TORSO);
    // Corrects for the direction in which the art is drawn: a weapon_angle of -pi/2 adds nothing,
    // 0 adds a quarter turn back.
    if (_own.weapon_angle) weapon += -M_PI / 2.0 - *_own.weapon_angle;
    _set(WEAPON, weapon);

    // Cape and hair follow the torso.
    if (Node2D* cape = _b[CAPE]) {
        // The cape's anchor is turned with the torso by hand, so it stays on the shoulders when
        // the torso leans.
        cape->position = torso->position + _turned(_cape_at, torso->angle);
        cape->angle += 0.7 * torso->angle;
    }
    const QPointF head_rest = _rest[HEAD];
    Node2D* hair = _b[HAIR];
    Node2D* root = _root.get();
    const double s = root->scale.y();
    if (anime) {
        const double a = _own.arm_angle;
        hair->position = torso->position + _turned(head_rest, torso->angle);
        // The hair takes the head's full turn here, without a sway of its own: an anime avatar's
        // face hangs on this bone and its fringe on the head bone, and the two must not drift
        // apart.
        hair->angle = torso->angle + _angle(HEAD);
        // An avatar's left arm hangs at rest for every code but the wave. Resting arms are set
        // after the blend, so they take the profile's arm angle at once.
        const bool left_rest =
            avatar ? code != POSE_VICTORY : (code == POSE_IDLE || code == POSE_BREATH);
        const bool right_rest = code == POSE_IDLE || code == POSE_BREATH;
        if (left_rest) {
            _set(UPPER_L, a + 0.025 * std::sin(1.6 * c));
            _set(LOWER_L, 0.0);
        }
        if (right_rest) {
            _set(UPPER_R, -a - 0.025 * std::sin(1.6 * c));
            _set(LOWER_R, 0.0);
        }
        // The swap waits until the arm is partly up; w passes 0.3 about 0.025 s into the blend.
        if (_wave && code == POSE_VICTORY && avatar && w > 0.3) {
            _wave->visible = true;
            _b[LOWER_L]->picture_visible = false;
        }
        // An anime figure walks by lifting its legs instead of bending the knees: at g = 1 the
        // left thigh rises 3.2 units and its shin 1.5, while the right leg stays down.
        if (moving) {
            const double lift_l = std::max(0.0, g), lift_r = std::max(0.0, -g);
            _b[THIGH_L]->position.ry() -= 3.2 * lift_l;
            _add(THIGH_L, -0.04 * lift_l);
            _b[THIGH_R]->position.ry() -= 3.2 * lift_r;
            _add(THIGH_R, 0.04 * lift_r);
            _set(SHIN_L, 0.0);
            _set(SHIN_R, 0.0);
            _b[SHIN_L]->position.ry() -= 1.5 * lift_l;
            _b[SHIN_R]->position.ry() -= 1.5 * lift_r;
            if (left_rest) _set(UPPER_L, a - 0.12 * g);
            if (right_rest) {
                _set(UPPER_R, -a + 0.12 * g);
                _set(LOWER_R, 0.0);
            }
            // The body is lowest when neither leg is lifted. The root's position is in pixels,
            // hence the factor s: 0.9 units are 1.8 pixels at side 200.
            root->position.ry() += 0.9 * (1.0 - std::abs(g)) * s;
        }
        return;
    }
    hair->position = torso->position + _turned(head_rest, torso->angle) + QPointF(0, -3);
    hair->angle += torso->angle + 0.7 * _angle(HEAD);
    if (moving) {
        // The body sinks as the legs part, and the solve shortens its reach by the same sink, so
        // the rear foot keeps to the ground. At g = 1 that foot is 27.56 units away, within the
        // leg's 28; without the sink it would be 28.64.
        const double sink = 1.1 * std::abs(g);
        root->position.ry() += sink * s;
        const LegAngles left = leg_reach(g, sink, _thigh_len, _shin_len, _step);
        const LegAngles right = leg_reach(-g, sink, _thigh_len, _shin_len, _step);
        _set(THIGH_L, left.thigh);
        _set(SHIN_L, left.shin);
        _set(THIGH_R, right.thigh);
        _set(SHIN_R, right.shin);
    }
}

// Uses the humanoid's bone slots for other bodies. Every change goes through _set or _add, which
// pass over a bone the rig lacks.
void ArticulatedHero::_pose_creature(double w) {
    const double c = _clock;
    const int code = action;
    const double g = std::sin(9.0 * c);
    const double b = std::sin(2.8 * c);
    _set(TORSO, 0.018 * b);
    _set(HEAD, 0.035 * std::sin(1.8 * c));
    _set(CAPE, 0.15 * std::sin(3.1 * c));
    if (anatomy == QLatin1String("quadruped")) {
        if (moving) {
            for (int side = 0; side < 2; ++side) {
                // The thigh turns against the upper limb of its own side, so diagonal pairs move
                // together: UPPER_L and THIGH_R both get 0.24 * g.
                const double st = side == 0 ? g : -g;  // left, then right
                _set(side == 0 ? UPPER_L : UPPER_R, 0.24 * st);
                _set(side == 0 ? THIGH_L : THIGH_R, -0.24 * st);
                _set(side == 0 ? LOWER_L : LOWER_R, 0.4 * std::max(0.0, -st));
                _set(side == 0 ? SHIN_L : SHIN_R, 0.4 * std::max(0.0, -st));
            }
        } else {
            for (int bone : {UPPER_L, UPPER_R, LOWER_L, LOWER_R, THIGH_L, THIGH_R, SHIN_L, SHIN_R})
                _set(bone, 0.02 * b);
        }
        switch (code) {
            case POSE_WINDUP:
                _add(TORSO, -0.13 * w);
                _add(HEAD, -0.15 * w);
                break;
            case POSE_ATTACK:
            case POSE_RECOVER:
                _add(TORSO, 0.12 * w);
                _add(HEAD, 0.22 * w);
                break;
            case POSE_CAST:
            case POSE_CHARGE:
                _add(HEAD, -0.3 * w);
                break;
            case POSE_HURT:
                _add(TORSO, -0.2 * w);
                break;
            case POSE_VICTORY:
                _set(CAPE, 0.3 * std::sin(3.1 * c));
                _add(HEAD, -0.15);
                break;
            default:
                break;
        }
    } else {
        const bool quick =
            moving || code == POSE_ATTACK || code == POSE_CAST || code == POSE_CHARGE;
        // The beat nearly doubles when the creature moves or acts. The upper limbs swing between
        // -0.05 and 0.55, mirrored by sign for the right side.
        const double f = quick ? std::sin(11.0 * c) : std::sin(6.0 * c);
        for (int side = 0; side < 2; ++side) {
            const double sign = side == 0 ? 1.0 : -1.0;
            _set(side == 0 ? UPPER_L : UPPER_R, sign * (0.25 + 0.3 * f));
            _set(side == 0 ? LOWER_L : LOWER_R, sign * (0.15 + 0.2 * std::sin(6.0 * c - 0.7)));
            _set(side == 0 ? THIGH_L : THIGH_R, sign * 0.15);
            _set(side == 0 ? SHIN_L : SHIN_R, 0.3);
        }
        switch (code) {
            case POSE_WINDUP:
                _add(TORSO, -0.15 * w);
                break;
            case POSE_ATTACK:
            case POSE_RECOVER:
                _add(TORSO, 0.2 * w);
                _add(HEAD, 0.15 * w);
                break;
            case POSE_HURT:
                _add(TORSO, -0.22 * w);
                break;
            default:
                break;
        }
    }
    // Nothing is derived from the blended angles here, so the blend can come last.
    _blend(w);
}

}  // namespace ardanel
