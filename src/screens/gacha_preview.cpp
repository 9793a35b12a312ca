// The preview figure of the summoning screen.

#include "screens/gacha_preview.h"

#include <QPainter>

#include "engine/frame_clock.h"
#include "ui/articulated_hero.h"
#include "ui/chibi_art.h"
#include "ui/illustrated_art.h"
#include "ui/ui_kit.h"
#include "ui/visuals.h"

namespace ardanel {

// Chooses one of three ways to show a hero and keeps the choice in _kind, which steers the frame
// clock and the painting. A rig is a child widget laid over the whole figure, so paintEvent()
// leaves it alone; the two picture kinds are drawn here.
PreviewFigure::PreviewFigure(int side, QWidget* parent) : QWidget(parent), _side(side) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    shown_ticker(this, [this](double dt) { _frame(dt); });
}

void PreviewFigure::set_hero(const QString& id) {
    // An id for which no art was found is looked up again at the next call, because its kind
    // stayed None.
    if (id == _hero && _kind != Kind::None) return;
    _hero = id;
    _kind = Kind::None;
    _motion.reset();
    delete _rig;
    _rig = nullptr;
    _picture = {};
    if (id.isEmpty()) {
        update();
        return;
    }
    _picture = IllustratedArt::texture(QStringLiteral("portrait_") + id);
    // Provisional: a rig or a painted figure found below replaces this kind.
    if (!_picture.isNull()) _kind = Kind::Picture;
    if (ArticulatedHero::has_rig(id)) {
        auto* rig = new ArticulatedHero(this);
        rig->setup(id, _side);
        rig->setGeometry(rect());
        rig->show();
        _rig = rig;
        _kind = Kind::Rig;
    } else if (const QImage painted = ChibiArt::texture(id); !painted.isNull()) {
        _picture = painted;
        _motion = PaintedMotion::attach(painted);
        _kind = Kind::Painted;
    }
    update();
}

void PreviewFigure::_frame(double dt) {
    if (_kind != Kind::Painted) return;
    _clock += dt;
    PaintedMotion::pose(_motion.get(), _clock, 0, false, Visuals::instance().motion());
    update();
}

void PreviewFigure::paintEvent(QPaintEvent*) {
    if (_kind == Kind::None || _kind == Kind::Rig || _picture.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF target = UIKit::art_rect(QSizeF(_picture.size()), QSizeF(size()));
    // Without a motion the painted figure is drawn as a still image.
    if (_kind == Kind::Painted && _motion) {
        PaintedMotion::paint(p, target, *_motion);
    } else {
        p.drawImage(target, _picture);
    }
}

}  // namespace ardanel
