#pragma once
// A small tree of 2D nodes that its owner widget paints with QPainter transforms: each node has a
// position, an angle (radians, clockwise on screen) and a scale (negative to mirror) relative to
// its parent, at most one picture drawn beneath its children, and children in draw order.

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <memory>
#include <vector>

namespace ardanel {

// The smallest rectangle holding every pixel that is not wholly transparent (empty for none).
QRect opaque_bounds(const QImage& premultiplied);

class Node2D {
  public:
    Node2D() = default;
    Node2D(const Node2D&) = delete;
    Node2D& operator=(const Node2D&) = delete;

    QPointF position;
    double angle = 0.0;
    QPointF scale{1.0, 1.0};
    bool visible = true;

    // The node's art: the picture (or its part `source`, the whole when empty) stretched over
    // `box` in the node's own units. A null picture draws nothing.
    void set_picture(const QImage& picture, const QRectF& box, const QRectF& source = {});
    void clear_picture();
    bool has_picture() const { return !_picture.isNull(); }
    const QImage& picture() const { return _picture; }
    const QRectF& box() const { return _box; }
    // Resamples the picture once for drawing at `scale` pixels per unit of the node (the owner's
    // size), without its transparent margin; the picture itself stays as it was set. Nodes of
    // the same picture, part and drawn size share one copy, kept while the copies stay within
    // RESAMPLE_BUDGET bytes (the least recently used given up first).
    void prepare(double scale);
    static constexpr qint64 RESAMPLE_BUDGET = 16LL * 1024 * 1024;
    static qint64 resampled_bytes();
    static void clear_resampled();

    // Whether the picture itself is drawn (the node's children are not affected).
    bool picture_visible = true;
    // How many of the first children are drawn beneath the picture (0: all above it).
    int children_beneath = 0;

    // A new child, drawn after (above) the existing ones.
    Node2D* add_child();
    // Moves a child to a place among its siblings (0: drawn first, beneath the others).
    void move_child(Node2D* child, int index);
    int index_of(const Node2D* child) const;
    Node2D* parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node2D>>& children() const { return _children; }

    // Parent space from the node's own.
    QTransform local_transform() const;
    // Space of the tree's top node from the node's own.
    QTransform tree_transform() const;
    // The node's angle in the top node's space (the sum of the angles up the tree).
    double tree_angle() const;

    // Paints the node and its subtree under `base` (the painter's transform for the parent).
    void paint(QPainter& painter, const QTransform& base) const;

  private:
    QImage _picture;
    QRectF _box;
    QRectF _source;
    bool _prepared = false;
    QImage _drawn;  // the prepared copy (null when nothing of it shows)
    QRectF _drawn_box;
    Node2D* _parent = nullptr;
    std::vector<std::unique_ptr<Node2D>> _children;
};

}  // namespace ardanel
