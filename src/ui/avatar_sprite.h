#pragma once
// A player's look as a small animated figure: the chibi avatar (a bone rig of the outfit dressed
// with the look's head, hair, hat, cape and weapon), a soft ground shadow, idle motion, a walk
// when told, a wave on request; a town character may show a painted illustration instead.

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <memory>

#include "core/record.h"
#include "engine/colors.h"
#include "ui/painted_motion.h"

namespace ardanel {

class ArticulatedHero;
class Rng;
class Ticker;

// The body of an avatar figure: the outfit's rig dressed with the look's pieces. It builds as
// soon as it is part of the screen; the owner drives it every frame.
class ChibiAvatar : public QWidget {
    Q_OBJECT
  public:
    explicit ChibiAvatar(const Record& look, QWidget* parent = nullptr);

    Record avatar;
    bool walking = false;
    bool waving = false;
    double phase = 0.0;

    // One frame of the owner's: the rig takes the body's size, the pose code and the walk.
    void drive(double dt);
    void set_facing_left(bool left);
    ArticulatedHero* rig() const { return _rig; }
    // Whether the anime figure was built (else the classic one, or nothing).
    bool anime() const { return _anime; }

    // Boxes of the classic figure's pieces, in rig units relative to their bone.
    static QRectF head_box();
    static QRectF hair_box(const QString& cut);
    static QRectF hat_box(const QString& head);
    static QRectF cape_box(const QString& cape);
    static QRectF weapon_box(const QString& weapon);
    static QRectF anime_weapon_box(const QString& weapon);
    // The hair colour code as a tint; none unless it is six hex digits.
    static Tint hair_tint(const QString& code);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void _build();
    void _dress_classic();
    bool _dress_anime();
    ArticulatedHero* _rig = nullptr;
    bool _built = false;
    bool _anime = false;
    bool _facing_left = false;
};

class AvatarSprite : public QWidget {
    Q_OBJECT
  public:
    static constexpr int FRAME = 32;
    static constexpr double FOOT_LINE = 0.93;

    explicit AvatarSprite(QWidget* parent = nullptr);
    ~AvatarSprite() override;

    // The draws of the figures' phases (null: a fresh generator of the run).
    static void use_rng(Rng* rng);

    // Shows the look at that pixel scale; may be called again at any time (the time, the phase,
    // a running wave and the facing carry over, an illustration does not).
    void setup(const Record& av, int scale_px = 4);
    // Shows the interface picture of that art id in place of the body.
    void set_illustration(const QString& id);
    void set_facing_left(bool left);
    bool facing_left() const { return _facing_left; }
    // Waves for that many seconds of running motion.
    void wave(double duration = 0.9);

    Record avatar;
    int px_scale = 4;
    bool walking = false;
    bool shadow = true;

    int side() const { return FRAME * px_scale; }
    QPointF feet() const { return {side() / 2.0, FOOT_LINE * side()}; }
    QRectF shadow_rect() const;
    // The ground shadow of a figure of that side, painted once per side: the picture of the
    // square, transparent but for the shadow.
    static QImage shadow_picture(int side);

    // What the figure shows, for its owner and its tests.
    ChibiAvatar* body() const { return _chibi; }
    QWidget* illustration() const { return _illustration; }
    PaintedMaterial* motion() const { return _motion.get(); }
    double time() const { return _t; }
    double phase() const { return _phase; }
    double wave_left() const { return _wave_left; }
    bool waving() const { return _waving; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void _tick(double dt);
    void _drop_illustration();

    QWidget* _holder = nullptr;
    ChibiAvatar* _chibi = nullptr;
    QWidget* _illustration = nullptr;
    std::unique_ptr<PaintedMaterial> _motion;
    Ticker* _ticker = nullptr;
    double _t = 0.0;
    double _phase = 0.0;
    double _wave_left = 0.0;
    bool _waving = false;
    bool _facing_left = false;
};

}  // namespace ardanel
