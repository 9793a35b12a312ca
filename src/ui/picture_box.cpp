/*
 * Paints one stored picture scaled into the widget: the setters store a value and ask for a
 * repaint, and paintEvent works out the target rectangle from the box's current size, so a resize
 * needs no handling.
 */
#include "picture_box.h"

#include <QPainter>

#include "ui_kit.h"

namespace ardanel {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void PictureBox::set_picture(const QImage& picture) {
    _picture = picture;
    update();
}

void PictureBox::set_cover(bool cover) {
    _cover = cover;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (_picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setClipRect(rect());
    const QRectF target = UIKit::art_rect(_picture.size(), size(), _cover);
    painter.drawImage(target, _picture);
}

}  // namespace ardanel
