#include "engine/node_2d.h"

#include <gtest/gtest.h>

namespace ardanel {
namespace {

// A 40 x 20 picture: its left half opaque red, its right half transparent.
QImage _half_red() {
    QImage img(40, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) img.setPixelColor(x, y, QColor(220, 30, 30));
    return img;
}

QImage _painted(const Node2D& node) {
    QImage out(40, 40, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    node.paint(p, QTransform());
    return out;
}

// Nodes of one picture, part and drawn size share one resampled copy; they draw what a node
// resampling on its own draws, and another picture, part or size gets its own copy.
TEST(NodeResample, SharedCopiesDrawLikeFreshOnes) {
    Node2D::clear_resampled();
    const QImage picture = _half_red();
    Node2D first, second;
    first.set_picture(picture, QRectF(0, 0, 20, 10));
    second.set_picture(picture, QRectF(0, 0, 20, 10));
    first.prepare(2.0);
    const qint64 after_first = Node2D::resampled_bytes();
    EXPECT_GT(after_first, 0);
    second.prepare(2.0);
    EXPECT_EQ(Node2D::resampled_bytes(), after_first);
    const QImage drawn = _painted(first);
    EXPECT_EQ(_painted(second), drawn);

    // The copy given up: a fresh resample draws the same pixels.
    Node2D::clear_resampled();
    Node2D fresh;
    fresh.set_picture(picture, QRectF(0, 0, 20, 10));
    fresh.prepare(2.0);
    EXPECT_EQ(_painted(fresh), drawn);

    // Another picture of the same size, another part, another scale: each its own copy.
    QImage blue = _half_red();
    blue.fill(QColor(30, 30, 220));
    Node2D other, part, bigger;
    other.set_picture(blue, QRectF(0, 0, 20, 10));
    part.set_picture(picture, QRectF(0, 0, 20, 10), QRectF(20, 0, 20, 20));
    bigger.set_picture(picture, QRectF(0, 0, 20, 10));
    EXPECT_EQ(drawn.pixelColor(5, 5), QColor(220, 30, 30));
    EXPECT_EQ(drawn.pixelColor(15, 5).alpha(), 0);
    qint64 held = Node2D::resampled_bytes();
    for (Node2D* node : {&other, &part, &bigger}) {
        node->prepare(node == &bigger ? 3.0 : 2.0);
        EXPECT_GT(Node2D::resampled_bytes(), held);
        held = Node2D::resampled_bytes();
    }
    EXPECT_EQ(_painted(other).pixelColor(15, 5), QColor(30, 30, 220));
    EXPECT_EQ(_painted(part).pixelColor(5, 5).alpha(), 0);  // the transparent half only
}

// The copies stay within their budget however many pictures are resampled.
TEST(NodeResample, CopiesStayWithinTheBudget) {
    Node2D::clear_resampled();
    for (int i = 0; i < 40; ++i) {
        QImage big(512, 512, QImage::Format_ARGB32_Premultiplied);
        big.fill(QColor(i, 100, 100));
        Node2D node;
        node.set_picture(big, QRectF(0, 0, 512, 512));
        node.prepare(1.0);
        EXPECT_LE(Node2D::resampled_bytes(), Node2D::RESAMPLE_BUDGET);
    }
    Node2D::clear_resampled();
    EXPECT_EQ(Node2D::resampled_bytes(), 0);
}

}  // namespace
}  // namespace ardanel
