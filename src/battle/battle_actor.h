#pragma once
// One fighter of the battle field: the figure of a hero, monster or boss with its shadow, name,
// health and energy bars, status tags, awakening marks and shield ring, plus the short motions
// and floating texts of the replay. A painted object, not a widget: the field that holds it
// advances it on its own frame clock and paints it where it stands.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/record.h"
#include "engine/colors.h"
#include "engine/outlined_text.h"
#include "rules/battle_sim.h"

namespace ardanel {

class ArticulatedHero;
class Rng;
class Step;
struct PaintedMaterial;

class BattleActor {
  public:
    static constexpr int FRAME = 32;
    // The pose codes of strips, rigs and painted figures.
    static constexpr int F_IDLE = 0, F_BREATH = 1, F_ATTACK = 2, F_HURT = 3, F_CAST = 4,
                         F_WINDUP = 5, F_RECOVER = 6, F_CHARGE = 7, F_VICTORY = 8;

    // Draws of the idle phase and of the floating texts' offsets come from rng (the field's one
    // cosmetic generator); without one, from a generator of the run.
    explicit BattleActor(Rng* rng = nullptr);
    ~BattleActor();
    BattleActor(const BattleActor&) = delete;
    BattleActor& operator=(const BattleActor&) = delete;

    // The fighter as the battle gives it; read for "id", "name", "role", "element", "stats",
    // "awakening".
    Record unit;
    bool player_side = true;
    int px_scale = 4;
    bool dead = false;
    // The replay's speed factor: every motion and floating text started afterwards lasts its
    // time at speed 1 divided by it.
    double speed = 1.0;
    // The depth on the field (the y of its formation spot), for the stacking order.
    double depth = 0.0;

    // The strip of a role for units without art of their own, and the art of two bosses.
    static QString fallback_strip(const QString& role);
    static QString boss_sprite(const QString& name);
    // The art id of a unit record: the boss entry of its name, else its id.
    static QString art_id_of(const Record& unit);
    // Whether an art id may name a packaged picture: [a-z0-9_], 1 to 64 characters.
    static bool valid_art_id(const QString& id);

    void setup(const Record& u, bool is_player, int scale_px);
    void apply_state(const UnitSnapshot& s);

    double attack_impact_delay() const;
    void play_attack(QPointF target, bool strong = false);
    void play_cast(const QColor& color);
    void play_hurt();
    void flash(const QColor& color);
    void die(bool animated = true);
    void float_text(const QString& text, const QColor& color, bool big = false);
    void celebrate();
    QPointF center() const;

    // Placement: the top-left corner of the actor's area in field coordinates.
    QPointF position() const { return _pos; }
    void set_position(QPointF p) { _pos = p; }
    // Puts the foot line's middle on a point of the field.
    void place_feet_at(QPointF spot);
    int side() const { return FRAME * px_scale; }
    QSizeF area_size() const;
    // The figure square's top-left corner at rest, relative to the area's.
    QPointF home() const;
    // The feet relative to the area's top-left corner.
    QPointF foot_offset() const;

    // One frame of dt real seconds: clocks, idle poses, motions and floating texts.
    void advance(double dt);
    // Shadow, marks, shield ring, figure, name, bars, status text and icons.
    void paint_body(QPainter& painter) const;
    // The floating texts.
    void paint_floats(QPainter& painter) const;
    void paint(QPainter& painter) const {
        paint_body(painter);
        paint_floats(painter);
    }
    // The area the actor may paint in this frame (texts above and below its own area included).
    QRectF paint_bounds() const;

    // What the actor shows, for the field and its tests.
    const QString& art_id() const { return _art_id; }
    // The name shown under or over the figure, always as plain text.
    const QString& name() const { return _name; }
    // Empty for the player's side: only enemies move as creatures.
    const QString& creature() const { return _creature; }
    bool illustrated() const { return _illustrated; }
    bool has_rig() const { return _rig != nullptr; }
    // The strip shown when not illustrated: its packaged path, or empty for the disc.
    const QString& strip_path() const { return _strip_path; }
    bool shows_disc() const { return !_illustrated && _strip.isNull(); }
    int pose() const { return _pose; }
    // The strip frame the current pose shows, and the frame a pose shows on a strip of that width
    // (a strip too short for a pose shows frame 4 or 2, else its last whole frame).
    int strip_frame() const;
    static int frame_for(int pose, int strip_width);
    bool busy() const { return _busy; }
    bool celebrating() const { return _celebrating; }
    double clock() const { return _clock; }
    double phase() const { return _phase; }
    QPointF offset() const { return _offset; }
    double figure_scale() const { return _scale; }
    double tilt() const { return _tilt; }
    double topple() const { return _topple; }
    // The figure's tint (the identity when none; components above 1 brighten) and opacity.
    Tint tint() const { return _tint; }
    double figure_opacity() const { return _opacity; }
    double bars_opacity() const { return _bars_opacity; }
    // Bars as fractions held within 0 .. 1.
    double hp_fraction() const { return _hp_frac; }
    double energy_fraction() const { return _energy_frac; }
    int64_t shield() const { return _shield; }
    QString status_text() const;
    const QStringList& status_icons() const { return _icons; }
    double shield_radius() const;
    int awakening_marks() const;
    struct FloatingText {
        QString text;
        QColor color;
        bool big = false;
        double x_offset = 0.0;
        // Seconds, at the speed it was started at: it rises over rise_time, fades out over
        // fade_time from fade_after on, and is gone at life.
        double rise_time = 0.75, fade_after = 0.3, fade_time = 0.5, life = 0.8;
        double age = 0.0;
        double rise = 0.0;  // units above its start
        double opacity = 1.0;
        std::shared_ptr<OutlinedText> label;
    };
    const std::vector<FloatingText>& floating_texts() const { return _floats; }
    // Whether something moves this frame (a motion, a text, the idle cycle, a pulsing ring).
    bool animating() const;

  private:
    void _choose_art();
    void _set_pose(int code);
    void _idle_pose();
    void _play(std::unique_ptr<Step> step);
    double _windup() const;
    bool _heavy() const;
    bool _flyer() const;
    bool _ghost() const;
    bool _wolf() const;
    void _paint_figure(QPainter& p) const;
    void _paint_picture(QPainter& p, const QRectF& target) const;

    Rng* _rng = nullptr;
    QPointF _pos;
    QString _art_id;
    QString _creature;
    QString _name;
    std::shared_ptr<OutlinedText> _name_text;
    std::shared_ptr<OutlinedText> _status_label;
    std::shared_ptr<OutlinedText> _initial;  // the disc's letter, without any art
    QColor _element_color;
    int _awakening = 0;

    bool _illustrated = false;
    QImage _painted;
    QImage _strip;
    QString _strip_path;
    std::unique_ptr<ArticulatedHero> _rig;
    std::unique_ptr<PaintedMaterial> _motion;

    double _clock = 0.0;
    double _rig_clock = 0.0;
    double _phase = 0.0;
    int _pose = F_IDLE;
    bool _busy = false;
    bool _celebrating = false;
    QPointF _offset;
    double _scale = 1.0;
    double _tilt = 0.0;
    double _topple = 0.0;  // degrees about the feet, signed toward the foes
    Tint _tint;
    double _opacity = 1.0;
    double _bars_opacity = 1.0;

    double _hp_frac = 1.0;
    double _energy_frac = 0.0;
    int64_t _shield = 0;
    bool _stunned = false, _taunting = false, _ready = false;
    QStringList _icons;

    std::vector<std::unique_ptr<Step>> _motions;
    std::vector<FloatingText> _floats;
    // The figure drawn at its drawn size for an animated tint, reused frame after frame.
    mutable QImage _scratch;
    mutable QImage _tinted;
    mutable bool _tinted_settled = false;
};

}  // namespace ardanel
