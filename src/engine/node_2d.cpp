#include "node_2d.h"

#include <algorithm>
#include <cmath>

namespace ardanel {

void Node2D::set_picture(const QImage& picture, const QRectF& box, const QRectF& source) {
    _picture = picture;
    _box = box;
    _source = source.isEmpty() ? QRectF(picture.rect()) : source;
}

void Node2D::clear_picture() {
    _picture = QImage();
    _box = {};
    _source = {};
}

Node2D* Node2D::add_child() {
    _children.push_back(std::make_unique<Node2D>());
    _children.back()->_parent = this;
    return _children.back().get();
}

int Node2D::index_of(const Node2D* child) const {
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child) return int(i);
    return -1;
}

void Node2D::move_child(Node2D* child, int index) {
    const int from = index_of(child);
    if (from < 0) return;
    auto node = std::move(_children[size_t(from)]);
    _children.erase(_children.begin() + from);
    index = std::clamp(index, 0, int(_children.size()));
    _children.insert(_children.begin() + index, std::move(node));
}

QTransform Node2D::local_transform() const {
    // Scale first, then turn, then place: a child's point p lands at position + R(angle) S p.
    const double c = std::cos(angle), s = std::sin(angle);
    return QTransform(c * scale.x(), s * scale.x(), -s * scale.y(), c * scale.y(), position.x(),
                      position.y());
}

QTransform Node2D::tree_transform() const {
    QTransform t = local_transform();
    for (const Node2D* p = _parent; p; p = p->_parent) t = t * p->local_transform();
    return t;
}

double Node2D::tree_angle() const {
    double a = 0.0;
    for (const Node2D* n = this; n; n = n->_parent) a += n->angle;
    return a;
}

void Node2D::paint(QPainter& painter, const QTransform& base) const {
    if (!visible) return;
    const QTransform t = local_transform() * base;
    const size_t beneath = std::min(_children.size(), size_t(std::max(0, children_beneath)));
    for (size_t i = 0; i < beneath; ++i) _children[i]->paint(painter, t);
    if (picture_visible && !_picture.isNull() && !_box.isEmpty()) {
        painter.setTransform(t);
        painter.drawImage(_box, _picture, _source);
    }
    for (size_t i = beneath; i < _children.size(); ++i) _children[i]->paint(painter, t);
}

}  // namespace ardanel
