/*
 * Moves, draws and fades one figure on the town screen. step() advances the motion through
 * walker_step(), turns its events into fade targets and moves the square; the move event then
 * drags the name line and bubble along. Those two are children of the parent widget, so this class
 * must place, show, hide and delete them itself. Until rebuild() has made the sprite and set the
 * side length, step() leaves the motion still.
 */
#include "town_walker.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "core/rng.h"
#include "engine/colors.h"
#include "engine/flat_box.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "ui/avatar_sprite.h"
#include "ui/ui_kit.h"

namespace ardanel {

void WalkerName::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The pixel ratio is part of the key, so a move to a denser screen redraws the picture. Font
    // and outline are not: the walker sets them once, before the first paint.
    const QString key = QStringLiteral("%1|%2|%3x%4@%5")
                            .arg(text())
                            .arg(color().rgba())
                            .arg(width())
                            .arg(height())
                            .arg(ratio);
    if (key != _key) {
        _key = key;
        // Sized in device pixels but painted in logical ones: a 220x24 line at ratio 2 gets 440x48
        // pixels.
        _drawn = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        _drawn.setDevicePixelRatio(ratio);
        _drawn.fill(Qt::transparent);
        QPainter p(&_drawn);
        outlined().paint(p, QRectF(contentsRect()));
    }
    QPainter(this).drawImage(0, 0, _drawn);
}

TownWalker::TownWalker(WalkerInfo walker, const TownFit* fit, QWidget* parent)
    : QWidget(parent), info(std::move(walker)), _fit(fit) {
    // Reads the member, because walker has already been moved from.
    motion.me = info.me;
    motion.npc = info.npc;
    _name = new WalkerName(QString(), parent);
    _name->setAttribute(Qt::WA_TransparentForMouseEvents);
    _name->setFont(UIKit::sized(UIKit::bold_font(), 13));
    _name->set_outline(UIKit::INK, 3);
    _name->set_alignment(Qt::AlignHCenter | Qt::AlignBottom);
    _name->setObjectName(QStringLiteral("walker_name"));
}

TownWalker::~TownWalker() {
    delete _name;
    _drop_bubble();
}

void TownWalker::rebuild() {
    // Deleting the sprite also deletes the effect set on it, so _fade must be cleared before
    // _apply_opacity() runs; that call gives the new sprite its own effect if a fade is under way.
    delete _sprite;
    _fade = nullptr;
    _sprite = new AvatarSprite(this);
    _sprite->setup(info.avatar, _fit->figure_scale);
    // Only the fixed townsfolk ids reach the art lookup.
    if (info.npc && !info.portrait.isEmpty()) _sprite->set_illustration(info.portrait);
    _sprite->set_facing_left(motion.facing_left);
    _sprite->show();
    _apply_opacity();
    update_name(_name_now);
    _side = _sprite->side();
    resize(_side, _side);
    _sprite->setGeometry(0, 0, _side, _side);
    _move_on_screen();
}

void TownWalker::update_name(double now) {
    _name_now = now;
    QString text = info.username;
    QColor color = UIKit::COL_TEXT;
    // The player's own colour wins over the townsfolk's, and only the rest can get the dot. Before
    // the first refresh now is 0, which marks nobody as recently seen.
    if (info.me) {
        color = UIKit::ACCENT;
    } else if (info.npc) {
        color = UIKit::COL_MUTED;
    } else if (now > 0.0 && info.seen_recently(now)) {
        text = QStringLiteral("● ") + text;
        color = UIKit::COL_GOOD;
    }
    _name->set_text(text);
    _name->set_color(color);
}

void TownWalker::relayout(Rng& rng) {
    if (!_sprite || _sprite->px_scale != _fit->figure_scale) {
        const bool inside_now = inside();
        rebuild();
        if (inside_now) _apply_opacity();
    }
    place(motion.pos, rng);
}

void TownWalker::place(QPointF p, Rng& rng) {
    motion.pos = p;
    // A target equal to the position ends a walk under way; relayout() passes through here too.
    motion.target = p;
    motion.pause = rand_between(rng, 0.5, 3.0);
    _move_on_screen();
}

void TownWalker::go_to(QPointF p, const QString& building) {
    motion.target = p;
    motion.building = building;
    motion.pause = 0.0;
    // Cuts a stay inside short and shows the figure at once, without a fade.
    motion.inside = 0.0;
    _opacity_target = 1.0;
    _opacity = 1.0;
    _apply_opacity();
}

void TownWalker::say(const QString& text) {
    _drop_bubble();
    _bubble = new StylePanel(nullptr, parentWidget());
    auto fill = UIKit::box(QColor::fromRgbF(0.98, 0.97, 0.94), 10, UIKit::INK, 2);
    fill->set_content_margins(10, 6, 10, 6);
    _bubble->set_style(fill);
    _bubble->setObjectName(QStringLiteral("bubble"));
    _bubble->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* lay = new QVBoxLayout(_bubble);
    lay->setContentsMargins(0, 0, 0, 0);
    // Plain text: chat lines are written by players.
    _bubble_label = UIKit::label(ardanel::bubble_text(text), 14, UIKit::INK, true, true);
    lay->addWidget(_bubble_label);
    // The width is settled first because the wrapped height depends on it: a hint of 400 becomes
    // 260, one of 100 becomes 220.
    const int w = std::clamp(_bubble->sizeHint().width(), 220, 260);
    const int h =
        _bubble->hasHeightForWidth() ? _bubble->heightForWidth(w) : _bubble->sizeHint().height();
    _bubble->resize(w, std::max(h, _bubble->minimumSizeHint().height()));
    // A hidden walker gets a hidden bubble, which showEvent() reveals later.
    _bubble->setVisible(isVisible());
    _bubble->raise();
    _bubble_age = 0.0;
    // Speaking brings the walker out of its building at once.
    motion.inside = 0.0;
    _opacity = _opacity_target = 1.0;
    _apply_opacity();
    _place_followers();
}

QString TownWalker::bubble_text() const {
    // _bubble turns null by itself when the panel dies, but the label is a plain pointer into that
    // panel, so _bubble is tested first.
    return _bubble && _bubble_label ? _bubble_label->text() : QString();
}

void TownWalker::wave(double seconds) {
    if (_sprite) _sprite->wave(seconds);
}

void TownWalker::step(double dt, Rng& rng, bool motion_on) {
    if (_sprite) {
        // Taken before the step, so that a stay ending without a came_out event still starts the
        // fade back in.
        const bool was_inside = inside();
        const WalkerEvent e = walker_step(motion, dt, rng, motion_on);
        if (e == WalkerEvent::wave) wave(0.6);
        if (e == WalkerEvent::went_in) _opacity_target = 0.0;
        if (e == WalkerEvent::came_out || (was_inside && !inside())) _opacity_target = 1.0;
        _sprite->walking = motion.walking;
        if (_sprite->facing_left() != motion.facing_left)
            _sprite->set_facing_left(motion.facing_left);
        _move_on_screen();
    }
    // Fades run with motion off too.
    if (_opacity != _opacity_target) {
        // A frame of 0.03 s changes the opacity by 0.1. The min and max land exactly on the
        // target, which is what ends the fade.
        const double d = dt / FADE_SECONDS;
        _opacity = _opacity < _opacity_target ? std::min(_opacity_target, _opacity + d)
                                              : std::max(_opacity_target, _opacity - d);
        _apply_opacity();
    }
    if (_bubble) {
        _bubble_age += dt;
        // Opaque up to 5 s, then fading: at 5.25 s the opacity is 0.5, and at 5.5 s the bubble
        // goes.
        if (_bubble_age >= BUBBLE_SECONDS + BUBBLE_FADE) {
            _drop_bubble();
        } else if (_bubble_age > BUBBLE_SECONDS) {
            if (!_bubble_fade) {
                _bubble_fade = new QGraphicsOpacityEffect(_bubble);
                _bubble->setGraphicsEffect(_bubble_fade);
            }
            _bubble_fade->setOpacity(1.0 - (_bubble_age - BUBBLE_SECONDS) / BUBBLE_FADE);
        }
    }
}

void TownWalker::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT tapped();
}

void TownWalker::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    _place_followers();
}

void TownWalker::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _name->hide();
    if (_bubble) _bubble->hide();
}

void TownWalker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _name->show();
    if (_bubble) _bubble->show();
    _place_followers();
}

void TownWalker::_move_on_screen() {
    // The town position is a point at the middle of the square, 93% of the way down: with a side
    // of 100, the screen point (300, 400) puts the corner at (250, 307).
    const QPointF at = _fit->to_screen(motion.pos) - QPointF(_side / 2.0, 0.93 * _side);
    const QPoint px = at.toPoint();
    // Steps smaller than a pixel cause no move event, so the followers stay put as well.
    if (px != pos()) move(px);
}

void TownWalker::_place_followers() {
    const int w = _side + 120;
    const int h = 24;
    const int name_top = y() + int(_side * 0.18) - 18;
    _name->setGeometry(x() + _side / 2 - w / 2, name_top, w, h);
    if (_bubble) {
        const QSize s = _bubble->size();
        _bubble->move(x() + _side / 2 - s.width() / 2, y() - 6 - s.height());
    }
}

void TownWalker::_apply_opacity() {
    if (!_sprite) return;
    if (_opacity >= 1.0) {
        if (_fade) _sprite->setGraphicsEffect(nullptr);  // deletes the effect
        _fade = nullptr;
        _sprite->show();
    } else if (_opacity <= 0.0) {
        // Hides the figure only; the square keeps taking taps and the name line stays.
        _sprite->hide();
    } else {
        if (!_fade) {
            _fade = new QGraphicsOpacityEffect(_sprite);
            _sprite->setGraphicsEffect(_fade);
        }
        _fade->setOpacity(_opacity);
        _sprite->show();
    }
}

void TownWalker::_drop_bubble() {
    // Deletion waits for the event loop, so the panel is hidden now. Its label and effect die with
    // it, hence the cleared pointers.
    if (_bubble) _bubble->deleteLater();
    if (_bubble) _bubble->hide();
    _bubble = nullptr;
    _bubble_label = nullptr;
    _bubble_fade = nullptr;
}

}  // namespace ardanel
