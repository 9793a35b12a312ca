#pragma once
// The summon portal: the reveal that plays over the summoning screen between the server's
// answer to a pull and the result cards. It charges in the colour of the pull's best rarity,
// bursts with a flash, then presents the pull's 5-star heroes (or its best hero) one by one.
// Every phase can be cut short by a tap; every wait runs on the frame clock.

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

#include "core/record.h"
#include "core/rng.h"
#include "engine/animation.h"
#include "screens/summon_signature.h"

class QGraphicsOpacityEffect;
class QPainter;
class QVBoxLayout;

namespace ardanel {

class PlayerData;
class SummonSignature;
class TextLabel;

// The timeline of one reveal, read from the results alone.
struct PortalPlan {
    int best = 3;              // the highest rarity of the pull, at least 3
    QColor start_color;        // a 5-star pull starts in the 4-star colour
    std::vector<int> present;  // the results presented, by position, in result order
    std::vector<double> holds; // seconds each presented hero is held
};
PortalPlan portal_plan(const Record& results);

// Waits for an animation to end (at once when it is gone or over).
QCoro::Task<void> await_animation(QPointer<Animation> a);

// The portal drawing: colour, build-up, burst ring, halo, its clock and 60 motes.
struct PortalArt {
    static constexpr int MOTES = 60;
    struct Mote {
        double angle = 0;
        double factor = 1;
        double speed = 1;
    };
    QColor color;
    double charge = 0;
    double burst = 0;
    double halo = 0;
    double clock = 0;
    std::vector<Mote> motes;
    SeededRng rng;
    // Pictures of what holds still between frames: the glow and the rings' circles behind the
    // ticks, the camp sign (still through the charge) and the core in front of them, the burst
    // ring, and the motes' dots. The circles and the burst ring are painted opaque into their
    // pictures, which are blitted translucent.
    mutable HeldLayer back_layer;
    mutable HeldLayer ring_layer;
    mutable HeldLayer front_layer;
    mutable HeldLayer core_layer;
    mutable HeldLayer burst_layer;
    mutable DotSprites mote_sprites;

    explicit PortalArt(uint64_t seed = 0x5eed'9047a1ULL);
    double power() const { return std::max(charge, 0.6 * halo); }
    // One frame: the clock moves only with motion on, the motes only with particles on.
    void advance(double dt, bool motion, bool particles);
    void paint(QPainter& painter, QSizeF size, const QColor& camp_color, bool flashes,
               bool particles, double opacity = 1.0) const;
};

class SummonPortal : public QWidget {
    Q_OBJECT
  public:
    static const std::map<int, QColor>& colors();
    static constexpr double CHARGE_SECONDS = 1.5;
    static constexpr double GOLD_AFTER = 0.9;
    static constexpr double GOLD_TURN = 0.35;
    static constexpr double HOLD_5 = 2.6;
    static constexpr double HOLD_OTHER = 1.4;
    static constexpr const char* DEFAULT_HEADING = "Un héros répond à votre appel";
    static constexpr const char* HINT = "Touche pour continuer";

    explicit SummonPortal(PlayerData& player, QWidget* parent = nullptr);

    // Plays the whole reveal for a non-empty list of results; returns once hidden again.
    QCoro::Task<void> play(Record results);

    // What a test or a caller reads of the reveal in progress.
    bool playing() const { return _playing; }
    const PortalArt& art() const { return _art; }
    double flash() const { return _flash; }
    double opacity() const { return _opacity; }
    bool drawing_shown() const;
    bool emblem_shown() const;
    bool hint_shown() const;
    // The hero now presented ("" during the charge) and the column's heading and tag.
    const QString& presented() const { return _presented; }
    QString heading() const;
    QString tag() const;
    SummonSignature* emblem() const { return _emblem; }

  Q_SIGNALS:
    void finished();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QCoro::Task<void> _wait(double seconds);
    void _present(const Record& result);
    void _clear_column();
    void _set_opacity(double opacity);
    void _set_column_fade(double fade);

    PlayerData& _player;
    Timeline _timeline;
    PortalArt _art;
    bool _skip = false;
    bool _playing = false;
    double _flash = 0.0;
    QColor _flash_color;
    double _opacity = 1.0;
    double _column_fade = 1.0;
    QString _presented;

    QWidget* _drawing = nullptr;
    SummonSignature* _emblem = nullptr;
    QWidget* _column = nullptr;
    QVBoxLayout* _column_layout = nullptr;
    QGraphicsOpacityEffect* _column_effect = nullptr;
    TextLabel* _heading = nullptr;
    TextLabel* _tag = nullptr;
    TextLabel* _hint = nullptr;
    QGraphicsOpacityEffect* _hint_effect = nullptr;
    QWidget* _flash_layer = nullptr;
};

}  // namespace ardanel
