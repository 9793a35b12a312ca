#pragma once
// A hero, monster or avatar drawn as a rig of bones, each carrying one cut-out part picture of
// its sheet, moved in code every frame by the pose codes of its owner.

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/colors.h"
#include "engine/node_2d.h"
#include "ui/rig_profile.h"

namespace ardanel {

class Ticker;

// The pose code shared by rigs, painted figures and frame strips.
enum PoseCode : int {
    POSE_IDLE = 0,
    POSE_BREATH = 1,
    POSE_ATTACK = 2,
    POSE_HURT = 3,
    POSE_CAST = 4,
    POSE_WINDUP = 5,
    POSE_RECOVER = 6,
    POSE_CHARGE = 7,
    POSE_VICTORY = 8,
};

class ArticulatedHero : public QWidget {
    Q_OBJECT
  public:
    // The bones every body may have, in the order of the humanoid's draw table.
    enum Bone : int {
        CAPE,
        HAIR,
        THIGH_R,
        SHIN_R,
        THIGH_L,
        SHIN_L,
        TORSO,
        SKIRT,
        UPPER_L,
        LOWER_L,
        UPPER_R,
        LOWER_R,
        WEAPON,
        HEAD,
        BONE_COUNT
    };
    static const std::array<const char*, BONE_COUNT> BONE_KEYS;

    explicit ArticulatedHero(QWidget* parent = nullptr);
    ~ArticulatedHero() override;

    // Whether the rig description has a buildable entry for the id.
    static bool has_rig(const QString& id);
    // The part picture of one rig cut from its sheet, or a null image.
    static QImage part_texture(const QString& id, const QString& key);

    // Builds the rig of that id in a square of side pixels; an id without a rig builds nothing.
    void setup(const QString& id, int side);
    bool built() const { return _root != nullptr; }

    // Dresses a bone with other art (a null image leaves it bare), stretched over bounds.
    void replace_art(const QString& key, const QImage& art, const QRectF& bounds,
                     const Tint& tint = {});
    // The face frame of an anime rig: origin and the size of one face-layer pixel, in rig units.
    std::pair<QPointF, double> anime_face() const;
    // The holder of a named bone, or null.
    Node2D* bone(const QString& key) const;
    // An extra bone under a parent bone, at rest (0, 0), without art.
    Node2D* add_bone(const QString& key, const QString& parent_key);
    // A bone's rest position relative to its parent.
    QPointF rest_position(const QString& key) const;
    // The weapon box chosen at build time, in rig units.
    QRectF weapon_box() const { return _weapon_box; }

    QString hero_id;
    QString anatomy;
    QString gesture;
    bool facing_left = false;

    // Pose members.
    int action = POSE_IDLE;
    bool moving = false;
    double playback_speed = 1.0;
    void set_pose(int frame, bool walking = false);
    // For an owner that runs the rig itself: sets the motion clock, adds delta to the pose clock
    // and applies the pose at once.
    void drive(double clock, double delta);
    // The rig's own per-frame update; an owner may switch it off (the rig then keeps its pose).
    void set_updating(bool on);
    bool updating() const { return _updating; }
    // Sets every bone from the clocks, the code and the walking flag.
    void apply_pose();

    double clock() const { return _clock; }
    double pose_clock() const { return _pose_clock; }
    double blade_angle() const { return _blade_angle; }
    const Node2D* root() const { return _root.get(); }

    // Paints the figure into its square at the painter's current origin.
    void paint_figure(QPainter& painter) const;

    // The two-bone solve of one classic leg: thigh and shin angles for a stride and a sink.
    struct LegAngles {
        double thigh, shin;
    };
    static LegAngles leg_reach(double stride, double sink, double thigh_len = 12.0,
                               double shin_len = 16.0, QPointF step = {6.0, 6.0});

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    struct BoneRef {
        QString key;
        Node2D* node = nullptr;
        QPointF rest;
    };
    Node2D* _make_bone(int bone, Node2D* parent, QPointF rest, const QRectF& box);
    Node2D* _register(const QString& key, Node2D* node, QPointF rest);
    void _build_classic();
    void _build_anime();
    void _build_creature(bool quadruped);
    QRectF _anime_box(const QString& key) const;
    QPointF _anime_end(const QString& key, QPointF fallback) const;
    QPointF _rest_map(QPointF p) const;
    void _tick(double dt);
    double _angle(int b) const { return _b[size_t(b)] ? _b[size_t(b)]->angle : 0.0; }
    void _set(int b, double a) {
        if (_b[size_t(b)]) _b[size_t(b)]->angle = a;
    }
    void _add(int b, double a) {
        if (_b[size_t(b)]) _b[size_t(b)]->angle += a;
    }
    void _pose_humanoid(double w);
    void _pose_creature(double w);
    void _blend(double w);

    const RigProfile* _profile = nullptr;
    RigProfile _own;  // a copy: the catalogue may be read again while the rig lives
    std::unique_ptr<Node2D> _root;
    std::array<Node2D*, BONE_COUNT> _b{};
    std::array<QPointF, BONE_COUNT> _rest{};
    std::vector<BoneRef> _bones;  // every bone, standard and extra, in order of creation
    std::map<QString, size_t> _bone_index;
    Node2D* _wave = nullptr;
    QPointF _cape_at;
    QRectF _weapon_box;
    double _side = 0.0;
    double _prepared_side = 0.0;  // the size the bones' pictures were resampled for
    void _prepare_pictures(double side);

    double _clock = 0.0;
    double _pose_clock = 0.0;
    std::vector<double> _from_rotation;  // by bone of _bones; empty before the first change
    double _from_blade = 0.1;
    double _blade_angle = 0.1;
    double _thigh_len = 12.0, _shin_len = 16.0;
    QPointF _step{6.0, 6.0};

    bool _updating = true;
    Ticker* _ticker = nullptr;
};

}  // namespace ardanel
