// Renders a sheet of flat and framed boxes and outlined texts into build/screenshots/engine/,
// for a reviewer to look at.
#include <gtest/gtest.h>

#include <QDir>

#include "engine/flat_box.h"
#include "engine/frame_box.h"
#include "engine/frame_fixture.h"
#include "engine/outlined_text.h"
#include "engine/paint_support.h"
#include "support/bare_root.h"
#include "support/test_output.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

// Shared by the boxes and the text outlines below, so that both use the same ink.
const QColor INK_COLOR(0x1b, 0x14, 0x26), PANEL(0x2a, 0x23, 0x48), LIGHT(0x41, 0x38, 0x6c);

// Draws the whole sheet at fixed places, so two calls differ only in which frame pieces can be
// found. Without a piece its place stays empty, and the flat boxes and texts are drawn all the
// same.
void _draw_sheet(QPainter& p) {
    FlatBox rounded(LIGHT);
    rounded.corner_radius = 16;
    rounded.border_color = INK_COLOR;
    rounded.set_border_all(3);
    rounded.shadow_color = QColor(0x1b, 0x14, 0x26, 153);
    rounded.shadow_size = 1;
    rounded.shadow_offset = QPointF(0, 4);
    rounded.paint(p, QRectF(20, 20, 200, 80));

    FlatBox square(PANEL);
    square.border_color = QColor(0xee, 0x6b, 0x80);
    square.set_border_all(1);
    square.paint(p, QRectF(240, 20, 200, 80));

    FlatBox bar(QColor(0x7c, 0xc8, 0xff));
    bar.corner_radius = 4;
    bar.border_color = QColor(0xc4, 0xe6, 0xff);
    // Only the top edge has a band, a highlight of 1 px along the bar.
    bar.border = QMarginsF(0, 1, 0, 0);
    bar.paint(p, QRectF(460, 40, 160, 9));

    if (auto panel = FrameBox::make("panel")) panel->paint(p, QRectF(20, 120, 200, 120));
    if (auto button = FrameBox::make("button_alt")) {
        // The piece is 100 px high in its picture, so at 56 px it is drawn at 0.56, below the
        // bound of 0.9.
        button->nominal = 56;
        button->max_scale = 0.9;
        button->paint(p, QRectF(240, 120, 200, 56));
        // The copy takes over the scale settings, and its darker tint leaves the first button as
        // it was. It sits 8 px below: 120 + 56 + 8 = 184.
        FrameBox pressed = button->copy();
        pressed.modulate = Tint{0.82, 0.82, 0.86, 1.0};
        pressed.paint(p, QRectF(240, 184, 200, 56));
    }
    if (auto header = FrameBox::make("header_bar")) header->paint(p, QRectF(460, 120, 300, 40));
    if (auto medallion = FrameBox::make("menu_medallion"))
        medallion->paint(p, QRectF(460, 170, 100, 100));

    FlatBox backdrop(QColor(0x9a, 0x8c, 0xd0));  // light, so that the ink outlines show
    // Painted before the texts, which would otherwise be covered by it.
    backdrop.paint(p, QRectF(10, 255, 780, 160));
    QFont title;
    title.setPixelSize(36);
    OutlinedText big("Invocation ★", title);
    big.set_color(QColor(0xf2, 0xee, 0xe3));
    big.set_outline(INK_COLOR, 6);
    big.paint(p, QRectF(20, 260, 400, 50));
    QFont body;
    body.setPixelSize(19);
    OutlinedText note(
        "Réglages conservés sur cet appareil. Les chiffres, les états et les résultats des "
        "combats restent visibles.",
        body);
    note.set_color(QColor(0xf2, 0xee, 0xe3));
    note.set_outline(INK_COLOR, 4);
    note.set_wrap(true);
    note.set_alignment(Qt::AlignHCenter | Qt::AlignTop);
    // The height is asked for last, since wrapping, font and outline all bear on it. It must be
    // asked for the same width as the rectangle, or the lines would break differently from the
    // measured ones.
    note.paint(p, QRectF(20, 320, 300, note.height_for_width(300)));
}

TEST(Gallery, SheetOfBoxesAndTextsFlatAndFramed) {
    const QSize size(800, 420);
    const QColor back(0x19, 0x14, 0x31);
    testing::BareRoot bare_root;  // the flat sheet without the generated frame pictures
    // The flat sheet has to be painted before the fixture below is made, because from then on the
    // frame pieces are found.
    const QImage flat = testing::painted(size, back, _draw_sheet);
    ASSERT_TRUE(flat.save(QString::fromStdString(testing::screenshot_path("sheet_flat").string())));

    testing::ScopedPackagedOverride fixture(testing::standard_frame_files());
    const QImage framed = testing::painted(size, back, _draw_sheet);
    ASSERT_TRUE(
        framed.save(QString::fromStdString(testing::screenshot_path("sheet_framed").string())));
    EXPECT_NE(flat, framed);  // the framed pieces are drawn only when they exist
}

}  // namespace
}  // namespace ardanel
