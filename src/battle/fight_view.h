#pragma once
// The battle field of the combat screen: one widget that paints the backdrop, the fighters by
// depth, the replay's effects (bolts, sparkles, skill flashes) and the banner, and lays the
// fighters out on their formation spots. It is the stage a BattleReplay plays on.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "battle/battle_actor.h"
#include "battle/battle_arena.h"
#include "battle/battle_replay.h"
#include "battle/skill_effect.h"

namespace ardanel {

class OutlinedText;
class Rng;
class Ticker;

class FightView : public QWidget, public ReplayStage {
    Q_OBJECT
  public:
    // At most this many fighters a side; further units are ignored like unknown indexes.
    static constexpr int MAX_SIDE = 16;

    // Cosmetic draws (phases, offsets, sparkles, shake) come from rng, the screen's one
    // generator.
    explicit FightView(Rng& rng, QWidget* parent = nullptr);
    ~FightView() override;

    // The fighters' pixel scale for a field of that size: ceil(min(h / 210, w / 135)) in 3 .. 5.
    static int pixel_scale(QSizeF field);
    // Spot k of a side of n units, as fractions of the field, for the player's side facing
    // right (the enemy side mirrors x).
    static QPointF formation(int k, int n);

    BattleArena& arena() { return _arena; }
    // The fighter of unit i, or nothing.
    BattleActor* actor(int i) const;
    int player_count() const { return _player_count; }
    int px() const { return _px; }
    // The fighters in drawing order (smallest depth first).
    std::vector<BattleActor*> drawing_order() const;
    // Places every fighter on its spot for the field's current size.
    void layout_actors();
    // Removes every fighter and effect.
    void clear();

    // One frame of dt seconds: the fighters, the backdrop and the effects (the frame clock calls
    // it while the field is shown).
    void advance(double dt);

    // What the field shows, for tests.
    struct Bolt {
        QPointF from, to;
        QColor color;
        bool big = false;
        double age = 0.0, life = 0.24;
        QPointF position() const;
    };
    struct Spark {
        QPointF at;
        QColor color;
        double radius = 3.0, rise = 50.0, age = 0.0, life = 0.5;
    };
    const std::vector<Bolt>& bolts() const { return _bolts; }
    const std::vector<Spark>& sparks() const { return _sparks; }
    const std::vector<SkillEffect>& skill_effects() const { return _flashes; }
    const QString& banner_text() const { return _banner.text; }
    double banner_opacity() const;
    QPointF shake_offset() const { return _shake_offset; }
    double fade_of(int i) const;

    // ReplayStage
    void build(const Record& units, int player_count, double speed) override;
    int fighter_count() const override { return static_cast<int>(_actors.size()); }
    bool has(int i) const override { return actor(i) != nullptr; }
    QPointF center(int i) const override;
    double attack_impact_delay(int i) const override;
    void set_speed(double speed) override;
    void apply_state(int i, const UnitSnapshot& s) override;
    void play_attack(int i, QPointF target, bool strong) override;
    void play_cast(int i, const QColor& color) override;
    void play_hurt(int i) override;
    void flash(int i, const QColor& color) override;
    void float_text(int i, const QString& text, const QColor& color, bool big) override;
    void die(int i, bool animated) override;
    void fade_in(int i, double seconds) override;
    void bolt(QPointF from, QPointF to, const QColor& color, bool big, double seconds) override;
    void sparkles(QPointF at, const QColor& color, double speed) override;
    void shake(double amount) override;
    void banner(const QString& text, double speed) override;
    void skill_flash(const QString& hero_id, QPointF at, const QColor& color,
                     double lifetime) override;
    void round_line(const QString& text) override;
    void log_line(const QString& html) override;
    void sound(const QString& name, double gain_db, double pitch) override;

    // Paints the whole field into a painter (the widget's paint event and the benchmark).
    void paint_field(QPainter& painter);

  Q_SIGNALS:
    void round_changed(const QString& text);
    void log_added(const QString& html);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Banner {
        QString text;
        double age = 0.0, in = 0.12, hold = 0.45, out = 0.25;
        bool active = false;
    };
    struct Fade {
        double age = 0.0, life = 0.0;
    };
    void _paint_banner(QPainter& p);
    // A bolt's disc and halos drawn once per colour, size and flash switch.
    const QImage& _bolt_picture(const QColor& color, bool big, bool halos, qreal ratio);

    Rng& _rng;
    Ticker* _ticker = nullptr;
    BattleArena _arena;
    std::vector<std::unique_ptr<BattleActor>> _actors;  // by unit index; null when ignored
    std::vector<Fade> _fades;
    int _player_count = 0;
    int _px = 3;
    double _speed = 1.0;

    std::vector<Bolt> _bolts;
    std::vector<Spark> _sparks;
    std::vector<SkillEffect> _flashes;
    Banner _banner;
    std::map<std::tuple<QRgb, bool, bool, qreal>, QImage> _bolt_pictures;
    // The banner's text, laid out and outlined once per text.
    std::unique_ptr<OutlinedText> _banner_text;
    // The shake: four jumps, then back to rest.
    std::vector<QPointF> _shake_steps;
    double _shake_age = -1.0;
    QPointF _shake_offset;
};

}  // namespace ardanel
