// The summon portal: its plan, its drawing and the reveal played on the frame clock.

#include "screens/summon_portal.h"

#include <QCoro/QCoroSignal>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "engine/audio.h"
#include "engine/colors.h"
#include "engine/frame_clock.h"
#include "engine/text_label.h"
#include "screens/gacha_screen.h"
#include "screens/summon_signature.h"
#include "state/player_data.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {

namespace {

constexpr double PI = std::numbers::pi;


// The drawing layer: paints the portal art of its portal every frame while shown.
class PortalDrawing : public QWidget {
  public:
    // The art and the opacity are held by reference to the portal's own members, so this layer
    // always reads their current values and must not be used after the portal is gone.
    PortalDrawing(PortalArt& art, const double& opacity, PlayerData& player, QWidget* parent)
        : QWidget(parent), _art(art), _opacity(opacity), _player(player) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The art is advanced from this ticker alone, so the motes and the tick marks take their
        // movement from here, while charge, halo and burst are written by the portal's reveal.
        shown_ticker(this, [this](double dt) {
            const Visuals& v = Visuals::instance();
            _art.advance(dt, v.motion(), v.particles());
            update();
        });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // A camp missing from the colour table falls back to the accent colour.
        const auto camp = UIKit::CAMP_COLORS.find(QString::fromStdString(_player.camp));
        const QColor camp_color = camp != UIKit::CAMP_COLORS.end() ? camp->second : UIKit::ACCENT;
        const Visuals& v = Visuals::instance();
        _art.paint(p, size(), camp_color, v.flashes(), v.particles(), _opacity);
    }

  private:
    PortalArt& _art;
    const double& _opacity;
    PlayerData& _player;
};

// A plain colour layer at an opacity (the flash).
class FlashLayer : public QWidget {
  public:
    // Colour, strength and opacity are references into the portal, so whoever changes them must
    // also call update() on this layer for the change to appear.
    FlashLayer(const QColor& color, const double& alpha, const double& opacity, QWidget* parent)
        : QWidget(parent), _color(color), _alpha(alpha), _opacity(opacity) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (_alpha <= 0.0) return;
        QPainter p(this);
        // The two factors multiply: a flash of 0.65 while the portal is at half opacity is filled
        // at 0.325.
        p.fillRect(rect(), at_alpha(_color, _alpha * _opacity));
    }

  private:
    const QColor& _color;
    const double& _alpha;
    const double& _opacity;
};

// The presented hero's portrait in its place, fading in and growing from 94 %.
class PortraitPlace : public QWidget {
  public:
    // Renders the portrait widget once into a pixmap and throws the widget away, so fading and
    // growing only redraw one picture instead of a tree of widgets.
    PortraitPlace(const QString& hero_id, QWidget* parent = nullptr) : QWidget(parent) {
        setFixedSize(300, 300);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QWidget* figure = UIKit::illustrated_portrait(hero_id, 230);
        // The figure has no layout around it and is not shown here, so it needs its size settled
        // before it can be rendered. An empty size leaves the pixmap null, and paintEvent then
        // draws nothing.
        figure->adjustSize();
        if (!figure->size().isEmpty()) {
            _picture = QPixmap(figure->size());
            // A new pixmap has undefined contents; without this fill, whatever the figure leaves
            // unpainted would show as garbage.
            _picture.fill(Qt::transparent);
            figure->render(&_picture, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        delete figure;
    }
    double fade = 0.0;
    double scale = 1.0;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (_picture.isNull() || fade <= 0.0) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(fade);
        // The picture is fitted into the 300 by 300 place times the scale and then centred: at
        // 0.94 a square portrait covers 282 by 282, at 1.0 the whole place.
        const QSizeF s = QSizeF(_picture.size()).scaled(QSizeF(size()) * scale, Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s),
                     _picture, QRectF(_picture.rect()));
    }

  private:
    QPixmap _picture;
};

}  // namespace

// ---- Plan ---------------------------------------------------------------------------------

const std::map<int, QColor>& SummonPortal::colors() {
    // There are keys for 3, 4 and 5 alone, and callers use at(), which throws for any other
    // rarity. Values must therefore be brought into that range first.
    static const std::map<int, QColor> table = {
        {3, hex_color(u"6f9fea")}, {4, hex_color(u"b585ff")}, {5, hex_color(u"f2c45f")}};
    return table;
}

// An animation that has already ended will not emit finished again, so waiting on it would hang;
// hence the test of running() before the wait. The guarded pointer covers one that was deleted
// earlier.
QCoro::Task<void> await_animation(QPointer<Animation> a) {
    if (a && a->running()) co_await qCoro(a.data(), &Animation::finished);
}

// Rarities 3, 5, 4, 5 give best 5, the 4-star start colour, positions 1 and 3 presented, and 2.6 s
// for each. Rarities 3, 4, 4 give best 4, position 1 alone and 1.4 s. An empty or non-array input
// leaves present empty, which play() takes as nothing to show.
PortalPlan portal_plan(const Record& results) {
    PortalPlan plan;
    std::vector<int> rarities;
    if (results.is_array()) {
        for (const Record& r : results) {
            // An entry may be an object with a "rarity" or the bare rarity itself.
            rarities.push_back(shown_rarity(r.is_object() ? get_value(r, "rarity") : r));
        }
    }
    for (int r : rarities) plan.best = std::max(plan.best, r);
    plan.start_color = SummonPortal::colors().at(plan.best == 5 ? 4 : plan.best);
    for (size_t i = 0; i < rarities.size(); ++i) {
        if (rarities[i] == 5) plan.present.push_back(int(i));
    }
    if (plan.present.empty() && !rarities.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < rarities.size(); ++i) {
            // The strict comparison keeps the first of several equally rare results.
            if (rarities[i] > rarities[best]) best = i;
        }
        plan.present.push_back(int(best));
    }
    for (int i : plan.present) {
        // Each hold is pushed in step with present, so the same index reads both lists.
        plan.holds.push_back(rarities[size_t(i)] == 5 ? SummonPortal::HOLD_5
                                                      : SummonPortal::HOLD_OTHER);
    }
    return plan;
}

// ---- Drawing ------------------------------------------------------------------------------

PortalArt::PortalArt(uint64_t seed) : color(hex_color(u"b585ff")), rng(seed) {
    motes.reserve(MOTES);
    for (int i = 0; i < MOTES; ++i) {
        Mote m;
        m.angle = rng.randf() * 2 * PI;
        m.factor = 0.5 + 0.5 * rng.randf();
        m.speed = 0.4 + 0.6 * rng.randf();
        motes.push_back(m);
    }
}

// Motes spiral inwards, and the charge speeds them up: a mote of speed 1 loses 0.15 of its factor
// per second at charge 0 and 0.75 at charge 1, while its turning rises from 0.6 to 3.6 radians per
// second.
void PortalArt::advance(double dt, bool motion, bool particles) {
    if (motion) clock += dt;
    if (!particles) return;
    for (Mote& m : motes) {
        m.factor -= dt * (0.15 + 0.6 * charge) * m.speed;
        m.angle += dt * (0.6 + 3 * charge);
        // A mote that has nearly reached the centre starts again far out, keeping its angle and
        // speed.
        if (m.factor < 0.05) m.factor = 0.8 + 0.2 * rng.randf();
    }
}

// Paints from back to front: glow, circles, ticks, camp sign, core, motes, burst ring. It changes
// nothing of the reveal's state; the held pictures are mutable so that a const art can still renew
// them.
void PortalArt::paint(QPainter& p, QSizeF size, const QColor& camp_color, bool flashes,
                      bool particles, double opacity) const {
    if (opacity <= 0.0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Every radius below is a share of this length. A 1000 by 800 area gives base 288 and a centre
    // at (500, 352), a little above the middle.
    const double base = 0.36 * std::min(size.width(), size.height());
    const QPointF c(size.width() / 2, size.height() / 2 - 0.06 * size.height());
    const QRect area(QPoint(0, 0), size.toSize());
    const double pw = power();
    // Each strength is clamped before the portal's opacity is applied, so the whole drawing fades
    // evenly.
    auto op = [&](QPainter& q, double a) { q.setOpacity(std::clamp(a, 0.0, 1.0) * opacity); };
    auto around = [&](double rx, double ry) {
        return QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    };
    const double a = 0.25 + 0.6 * pw;
    // The rings widen with the charge: their radii go from 0.44, 0.616 and 0.792 of base at charge
    // 0 to 0.5775, 0.8085 and 1.0395 at charge 1.
    auto ring_radius = [&](int i) { return base * (0.55 + 0.22 * i) * (0.8 + 0.25 * charge); };

    // Glow, then the rings' circles, squashed to 90 % of their height.
    {
        std::vector<double> radii;
        // The discs run from largest to smallest, 1.4 down to 0.41 of base before the power
        // factor, so the first radius also bounds the picture.
        for (int k = 0; k < 10; ++k) radii.push_back(base * (1.4 - 0.11 * k) * (0.6 + 0.5 * pw));
        const double outer = radii.front();
        // The braces list the values the painting below draws from. Opacity is among them because
        // it is painted into this picture, which is then blitted at 1.0; a new input to the
        // painting belongs in the list too.
        back_layer.paint(p, around(outer, outer), area,
                         {double(color.rgba()), base, c.x(), c.y(), pw, opacity}, 1.0,
                         [&](QPainter& q) {
                             paint_stacked_discs(q, c, radii, color, opacity * (0.02 + 0.03 * pw));
                         });
        // The extra pixel makes room for the outer half of the 2-pixel pen.
        const double rings = ring_radius(2) + 1;
        // Opacity is left out of the list here because it is applied at the blit, so fading the
        // portal does not alter the picture. The circles get half the strength of the ticks.
        ring_layer.paint(
            p, around(rings, rings), area, {double(color.rgba()), base, c.x(), c.y(), charge},
            std::clamp(a / 2, 0.0, 1.0) * opacity,
            [&](QPainter& q) {
                q.setBrush(Qt::NoBrush);
                q.setPen(QPen(color, 2));
                for (int i = 0; i < 3; ++i) {
                    const double rad = ring_radius(i);
                    q.drawEllipse(c, rad, rad * 0.9);
                }
            },
            HeldLayer::Changed::repaint);
    }

    // The rings' tick marks, turning with the clock.
    const QColor tick_color = lightened(color, 0.3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tick_color, 3, Qt::SolidLine, Qt::FlatCap));
    op(p, a);
    std::vector<QLineF> lines;
    for (int i = 0; i < 3; ++i) {
        const double rad = ring_radius(i);
        const double dir = i == 1 ? -1.0 : 1.0;
        // The middle ring turns against the other two. At charge 0 the rings turn at 0.6, 0.95 and
        // 1.3 radians per second of the clock, and a full charge multiplies the angle by 4.
        const double turn = dir * clock * (0.6 + 0.35 * i) * (1 + 3 * charge);
        const int ticks = 12 + 6 * i;
        const double out = 10 + 2 * i;
        for (int k = 0; k < ticks; ++k) {
            const double ang = turn + k * 2 * PI / ticks;
            // The same 0.9 squash as the circles' makes each tick start exactly on its circle.
            const QPointF d(std::cos(ang), 0.9 * std::sin(ang));
            lines.emplace_back(c + d * rad, c + d * (rad + out));
        }
    }
    // All 54 ticks (12, 18 and 24) share one pen and go out in a single call.
    p.drawLines(lines.data(), int(lines.size()));

    // Camp sign, still through the charge, and core.
    front_layer.paint(
        p, around(0.45 * base, 0.45 * base), area,
        {double(camp_color.rgba()), base, c.x(), c.y(), opacity}, 1.0, [&](QPainter& q) {
            // The art receives only a colour, so the sign is chosen by comparing colours: the
            // "Ombre" colour gets an open arc, any other colour eight rays.
            if (camp_color == UIKit::CAMP_COLORS.at(QStringLiteral("Ombre"))) {
                QPolygonF arc;
                for (int k = 0; k <= 48; ++k) {
                    // The 49 points sweep from -0.7 to 1.5 PI, about 310 degrees, which leaves the
                    // ring open by about 50.
                    const double ang = -0.7 + (1.5 * PI + 0.7) * k / 48;
                    arc << c + QPointF(std::cos(ang), std::sin(ang)) * 0.38 * base;
                }
                q.setPen(QPen(camp_color, 5, Qt::SolidLine, Qt::RoundCap));
                op(q, 0.5);
                q.drawPolyline(arc);
            } else {
                q.setPen(QPen(camp_color, 3, Qt::SolidLine, Qt::RoundCap));
                op(q, 0.45);
                for (int k = 0; k < 8; ++k) {
                    const QPointF d(std::cos(k * PI / 4), std::sin(k * PI / 4));
                    q.drawLine(c + d * 0.22 * base, c + d * 0.43 * base);
                }
            }
        });
    // The core grows from 0.12 to 0.42 of base with the charge. Its outer disc, 1.6 times as wide,
    // sets the bounds of the picture.
    const double core = base * (0.12 + 0.3 * charge);
    core_layer.paint(
        p, around(1.6 * core, 1.6 * core), area,
        {double(color.rgba()), base, c.x(), c.y(), pw, charge, opacity}, 1.0, [&](QPainter& q) {
            q.setPen(Qt::NoPen);
            q.setBrush(color);
            op(q, 0.25 * pw);
            q.drawEllipse(c, 1.6 * core, 1.6 * core);
            q.setBrush(lightened(color, 0.5));
            op(q, 0.5 + 0.4 * charge);
            q.drawEllipse(c, core, core);
            q.setBrush(Qt::white);
            // The white heart follows the charge alone, so it is gone once the heroes are
            // presented.
            op(q, 0.6 * charge);
            q.drawEllipse(c, core / 2, core / 2);
        });

    // Motes.
    if (particles) {
        const QColor mote_color = lightened(color, 0.4);
        op(p, 0.3 + 0.6 * pw);
        for (const Mote& m : motes) {
            const QPointF at =
                c + QPointF(std::cos(m.angle), 0.9 * std::sin(m.angle)) * m.factor * 1.3 * base;
            mote_sprites.paint(p, at, 2 + 2 * m.speed, mote_color);
        }
    }

    // Burst ring.
    if (burst > 0.0 && flashes) {
        // Burst runs from 1 down to 0, so the ring widens from 0.6 to 2.2 of base while its pen
        // thins from 10 pixels and its strength fades.
        const double rad = base * (2.2 - 1.6 * burst);
        // Half the pen's width lies outside the radius, hence 5 for a pen of 10, plus a pixel of
        // margin.
        const double reach = rad + 5 * burst + 1;
        burst_layer.paint(
            p, around(reach, reach), area, {double(color.rgba()), base, c.x(), c.y(), burst},
            std::clamp(burst, 0.0, 1.0) * opacity,
            [&](QPainter& q) {
                q.setBrush(Qt::NoBrush);
                q.setPen(QPen(lightened(color, 0.6), 10 * burst));
                q.drawEllipse(c, rad, rad);
            },
            HeldLayer::Changed::repaint);
    }
    p.restore();
}

// ---- The portal ---------------------------------------------------------------------------

SummonPortal::SummonPortal(PlayerData& player, QWidget* parent)
    : QWidget(parent), _player(player), _timeline(this) {
    // Siblings stack in the order they are created: the drawing lies lowest, then the emblem, the
    // column and the hint, with the flash over them all.
    _drawing = new PortalDrawing(_art, _opacity, _player, this);
    _drawing->setObjectName(QStringLiteral("portal_drawing"));
    _emblem = new SummonSignature(this);
    _emblem->setObjectName(QStringLiteral("portal_emblem"));
    _emblem->hide();
    _column = new QWidget(this);
    _column->setObjectName(QStringLiteral("portal_column"));
    _column->setAttribute(Qt::WA_TransparentForMouseEvents);
    _column_layout = new QVBoxLayout(_column);
    _column_layout->setSpacing(6);
    // This stretch stays at index 0 for the portal's whole life; _clear_column removes only what
    // comes after it.
    _column_layout->addStretch(1);
    _column_effect = new QGraphicsOpacityEffect(_column);
    _column->setGraphicsEffect(_column_effect);
    _hint = UIKit::label(QString::fromUtf8(HINT), 18, UIKit::COL_MUTED, false, true);
    _hint->setParent(this);
    _hint->setObjectName(QStringLiteral("portal_hint"));
    _hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    _hint_effect = new QGraphicsOpacityEffect(_hint);
    _hint->setGraphicsEffect(_hint_effect);
    _hint->hide();
    _flash_layer = new FlashLayer(_flash_color, _flash, _opacity, this);
    _flash_layer->setObjectName(QStringLiteral("portal_flash"));
}

// isHidden() reads the widget's own flag, so these answers do not depend on whether the portal
// itself is on screen.
bool SummonPortal::drawing_shown() const { return !_drawing->isHidden(); }
bool SummonPortal::emblem_shown() const { return !_emblem->isHidden(); }
bool SummonPortal::hint_shown() const { return !_hint->isHidden(); }
QString SummonPortal::heading() const { return _heading ? _heading->text() : QString(); }
QString SummonPortal::tag() const { return _tag ? _tag->text() : QString(); }

void SummonPortal::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cast gives the list one element type, which the loop needs to deduce it.
    for (QWidget* w : {_drawing, static_cast<QWidget*>(_emblem), _column, _flash_layer}) {
        w->setGeometry(rect());
    }
    const int h = _hint->sizeHint().height();
    _hint->setGeometry(0, height() - h - 24, width(), h);
}

void SummonPortal::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgbF(0.01f, 0.0f, 0.03f, float(0.9 * _opacity)));
}

void SummonPortal::mousePressEvent(QMouseEvent* event) {
    // The running wait watches this flag. It stays set until play() clears it, so one tap during
    // the charge cuts both waits of a 5-star charge.
    _skip = true;
    // Accepting the press keeps it from passing on to the screen underneath.
    event->accept();
}

// The column, hint and emblem must be handed the new value, while the backdrop, drawing and flash
// read _opacity as they paint and only need a repaint.
void SummonPortal::_set_opacity(double opacity) {
    _opacity = opacity;
    _column_effect->setOpacity(_column_fade * _opacity);
    _hint_effect->setOpacity(_opacity);
    _emblem->set_opacity(_opacity);
    update();
    _drawing->update();
    _flash_layer->update();
}

// The column's own fade and the portal's opacity are kept apart and multiplied, so either can
// change without losing the other.
void SummonPortal::_set_column_fade(double fade) {
    _column_fade = fade;
    _column_effect->setOpacity(_column_fade * _opacity);
}

QCoro::Task<void> SummonPortal::_wait(double seconds) {
    co_await await_animation(_timeline.play(wait_step(seconds, &_skip), this));
}

// takeAt() only detaches an item, so both the widget and the item are deleted here. A stretch has
// no widget, and deleting null does nothing. The label pointers are reset because heading() and
// tag() would otherwise read deleted labels.
void SummonPortal::_clear_column() {
    while (_column_layout->count() > 1) {
        QLayoutItem* item = _column_layout->takeAt(1);
        delete item->widget();
        delete item;
    }
    _heading = nullptr;
    _tag = nullptr;
    _presented.clear();
}

// The results are taken by value because the coroutine still reads them after its caller's
// argument may be gone. The portal itself may be deleted during a wait, so self is tested after
// each one before any member is touched.
QCoro::Task<void> SummonPortal::play(Record results) {
    QPointer<SummonPortal> self(this);
    const PortalPlan plan = portal_plan(results);
    // Nothing to present means an immediate return: the portal is not shown and finished is not
    // emitted.
    if (plan.present.empty()) co_return;
    _playing = true;
    _skip = false;
    if (parentWidget()) setGeometry(parentWidget()->rect());
    show();
    raise();
    _clear_column();
    _set_opacity(1.0);
    // An earlier reveal that ended on a 5-star hero left the drawing hidden.
    _drawing->show();
    _emblem->hide();
    _hint->hide();
    _flash = 0.0;
    _art.color = plan.start_color;
    _art.charge = 0.0;
    _art.halo = 0.0;
    _art.burst = 0.0;
    Audio::instance().sfx(QStringLiteral("invocation_charge"));

    // Charge.
    QPointer<Animation> rise = _timeline.play(
        tween(CHARGE_SECONDS, [this](double k) { _art.charge = k; }, QEasingCurve::InSine), this);
    QPointer<Animation> gold;
    if (plan.best == 5) {
        // The turn to gold starts at 0.9 s and lasts 0.35 s, so it is over at 1.25 s. The second
        // wait takes the remaining 0.6 s, which keeps the charge at 1.5 s for every pull.
        co_await _wait(GOLD_AFTER);
        if (!self) co_return;
        const QColor from = _art.color;
        const QColor to = colors().at(5);
        gold = _timeline.play(
            tween(GOLD_TURN, [this, from, to](double k) { _art.color = lerp(from, to, k); }),
            this);
        co_await _wait(CHARGE_SECONDS - GOLD_AFTER);
    } else {
        co_await _wait(CHARGE_SECONDS);
    }
    if (!self) co_return;
    // After a tap these tweens may still be running. Left alone, they would go on writing charge
    // and colour over the values set below, so they are stopped and the gold is set outright.
    if (rise) rise->stop();
    if (gold) {
        gold->stop();
        _art.color = colors().at(5);
    }

    // Flash and burst.
    const Visuals& v = Visuals::instance();
    _flash_color = lightened(colors().at(plan.best), 0.6);
    // With flashes off the peak is 0: the same steps run, but nothing is painted.
    const double peak = v.flashes() ? 0.65 : 0.0;
    // The flash rises in 0.08 s and falls in 0.45 s. Neither it nor the burst is awaited, so the
    // first hero appears while both are still fading.
    _timeline.play(sequence(steps(tween(0.08,
                                        [this, peak](double k) {
                                            _flash = peak * k;
                                            _flash_layer->update();
                                        }),
                                  tween(0.45,
                                        [this, peak](double k) {
                                            _flash = peak * (1.0 - k);
                                            _flash_layer->update();
                                        }))),
                   this);
    _art.charge = 0.0;
    _art.burst = 1.0;
    _timeline.play(tween(0.7, [this](double k) { _art.burst = 1.0 - k; }), this);
    Audio::instance().sfx(QStringLiteral("invocation_eclat"));

    // The heroes.
    for (size_t i = 0; i < plan.present.size(); ++i) {
        // Cleared for each hero, so a tap ends only the current hold, and one made during the
        // charge does not skip the first hero.
        _skip = false;
        _present(results[size_t(plan.present[i])]);
        _hint->show();
        co_await _wait(plan.holds[i]);
        if (!self) co_return;
    }

    // Fade out.
    co_await await_animation(
        _timeline.play(tween(0.2, [this](double k) { _set_opacity(1.0 - k); }), this));
    if (!self) co_return;
    hide();
    // Opacity is restored while the portal is hidden, so the finished fade does not flash back
    // into view.
    _set_opacity(1.0);
    _flash = 0.0;
    _art.halo = 0.0;
    _art.burst = 0.0;
    _clear_column();
    _emblem->hide();
    // The flag drops before the signal, so a listener already sees playing() as false.
    _playing = false;
    Q_EMIT finished();
}

// Rebuilds the column for one result, from top to bottom: heading (5 stars only), stars, portrait,
// name, details and tag. A hero missing from the catalogue gets no portrait or details, and its id
// stands in for the name.
void SummonPortal::_present(const Record& r) {
    _clear_column();
    const int rarity = shown_rarity(r.is_object() ? get_value(r, "rarity") : r);
    const std::string id = r.is_object() ? get_string(r, "id") : std::string();
    const Record& hero = id.empty() ? empty_object() : get_object(_player.heroes_by_id, id);
    // Only catalogue heroes reach the art lookups.
    const bool known = hero.is_object() && !hero.empty();
    const QString qid = QString::fromStdString(id);
    const QColor& color = colors().at(rarity);
    _presented = qid;
    _art.color = color;
    // With the charge back at 0, this halo alone holds the art's power at 0.6.
    _art.halo = 1.0;
    if (rarity == 5) {
        // A 5-star hero is shown over its emblem instead of the portal drawing; if the hero is
        // unknown, both stay hidden.
        _drawing->hide();
        if (known) {
            _emblem->configure(qid);
            _emblem->show();
        } else {
            _emblem->hide();
        }
        const auto title = SummonSignature::titles().find(qid);
        _heading = UIKit::label(known && title != SummonSignature::titles().end()
                                    ? title->second
                                    : QString::fromUtf8(DEFAULT_HEADING),
                                26, colors().at(5), false, true);
        _heading->setObjectName(QStringLiteral("portal_heading"));
        _column_layout->addWidget(_heading);
        Audio::instance().sfx(QStringLiteral("etoile5"));
    } else {
        _drawing->show();
        _emblem->hide();
        if (rarity == 4) Audio::instance().sfx(QStringLiteral("etoile4"));
    }
    // One star character per point of rarity, so 4 gives a row of four.
    _column_layout->addWidget(UIKit::label(QString(rarity, QChar(0x2605)), 28, color, false, true));
    if (known) {
        auto* place = new PortraitPlace(qid);
        _column_layout->addWidget(place, 0, Qt::AlignHCenter);
        const bool grow = Visuals::instance().motion();
        place->scale = grow ? 0.94 : 1.0;
        // The step writes through the bare place pointer, which the next _clear_column deletes, so
        // the animation is started with place rather than the portal as its second argument. With
        // motion off only the fade runs.
        _timeline.play(tween(0.3,
                             [place, grow](double k) {
                                 place->fade = k;
                                 if (grow) place->scale = 0.94 + 0.06 * k;
                                 place->update();
                             }),
                       place);
    }
    const QString name = known ? QString::fromStdString(get_string(hero, "name")) : qid;
    _column_layout->addWidget(UIKit::label(name, 40, UIKit::COL_TEXT, false, true));
    if (known) {
        const QString element = QString::fromStdString(get_string(hero, "element"));
        const auto camp = UIKit::CAMP_NAMES.find(QString::fromStdString(get_string(hero, "camp")));
        const auto ec = UIKit::ELEMENT_COLORS.find(element);
        // Passing the three texts in one arg() call fills all the places at once, so a percent
        // sign inside one text is not taken for a marker.
        _column_layout->addWidget(UIKit::label(
            QStringLiteral("%1 · %2 · %3")
                .arg(element, QString::fromStdString(get_string(hero, "role")),
                     camp != UIKit::CAMP_NAMES.end() ? camp->second : QString()),
            18, ec != UIKit::ELEMENT_COLORS.end() ? ec->second : UIKit::COL_MUTED, false, true));
    }
    QString tag;
    // "new" wins over "dupe", and any number under "dupe" counts, even 0. A bare rarity carries
    // neither, so it gets no tag.
    if (r.is_object() && get_bool(r, "new")) {
        tag = QStringLiteral("NOUVEAU HÉROS !");
    } else if (r.is_object() && get_value(r, "dupe").is_number()) {
        tag = QStringLiteral("Doublon : éveil possible (fiche du héros)");
    }
    if (!tag.isEmpty()) {
        _tag = UIKit::label(tag, 20, UIKit::ACCENT, false, true);
        _tag->setObjectName(QStringLiteral("portal_tag"));
        _column_layout->addWidget(_tag);
    }
    // Together with the permanent stretch at the top, this one centres the column vertically.
    _column_layout->addStretch(1);
    // Set to 0 before the tween starts, so the new content is not seen at full strength for a
    // frame.
    _set_column_fade(0.0);
    _timeline.play(tween(0.35, [this](double k) { _set_column_fade(k); }), _column);
}

}  // namespace ardanel
