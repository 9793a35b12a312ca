#pragma once
// A hero figure of portrait size: its bone rig, else its painted figure, else its frame strip;
// it breathes, now and then makes a small flourish, and cheers on request.

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

#include "ui/painted_motion.h"

namespace ardanel {

class ArticulatedHero;
class Rng;
class Ticker;

class HeroSprite : public QWidget {
    Q_OBJECT
  public:
    static constexpr int FRAME = 32;  // frames of a strip are FRAME x FRAME pixels

    explicit HeroSprite(QWidget* parent = nullptr);
    ~HeroSprite() override;

    // The hero id of a display name from the hero catalogue, or an empty text.
    static QString id_for_name(const QString& hero_name);
    // Whether the id is a plain, non-empty name whose frame strip exists.
    static bool has_sheet(const QString& id);
    // The draws of the figures' phases and countdowns (null: a fresh generator of the run).
    static void use_rng(Rng* rng);

    void setup(const QString& id, int side);
    // The victory flourish: 0.6 s of the victory code and a hop; nothing with motion off.
    void cheer();

    bool lively = true;

    // What the figure shows, for its owner and its tests.
    bool is_setup() const { return !_id.isEmpty(); }
    bool illustrated() const { return _illustrated; }
    ArticulatedHero* rig() const { return _rig; }
    PaintedMaterial* motion() const { return _motion.get(); }
    int frame() const { return _frame; }
    int code() const { return _code; }
    double time() const { return _t; }
    double phase() const { return _phase; }
    double flourish() const { return _flourish; }
    double next_flourish() const { return _next_flourish; }
    bool victory_pose() const { return _victory_pose; }
    // The hop's current lift in pixels.
    double lift() const { return _lift; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void _tick(double dt);
    void _place_rig();
    int _frames_in_strip() const { return _strip.width() / FRAME; }

    QString _id;
    int _side = 0;
    QImage _painted;
    QImage _strip;
    bool _illustrated = false;
    ArticulatedHero* _rig = nullptr;
    std::unique_ptr<PaintedMaterial> _motion;
    Ticker* _ticker = nullptr;

    double _t = 0.0;
    double _phase = 0.0;
    double _flourish = 0.0;
    double _next_flourish = 0.0;
    bool _victory_pose = false;
    int _frame = 0;
    int _code = 0;
    double _hop_time = -1.0;  // seconds into the hop, below 0 when none runs
    double _lift = 0.0;
};

}  // namespace ardanel
