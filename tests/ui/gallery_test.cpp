// Every factory rendered offscreen, flat and with a small frame description, saved as pictures
// under build/screenshots/ui/ for a reviewer.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "kit_fixture.h"
#include "kit_gallery.h"
#include "support/bare_root.h"
#include "support/test_output.h"
#include "support/test_support.h"
#include "ui/main_window.h"

namespace ardanel {
namespace {

QImage render_gallery(const char* name) {
    QWidget root;
    theme_root(&root);
    testing::fill_gallery(&root);
    root.resize(1280, 860);
    root.show();
    const QImage image = root.grab().toImage();
    const auto path = testing::screenshot_path(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
    return image;
}

TEST(Gallery, FlatAndFramed) {
    UIKit::set_camp(QStringLiteral("Lumière"));
    // The kit with the generated frame pictures and icons, to look at.
    EXPECT_FALSE(render_gallery("kit_generated").isNull());
    QImage flat, framed;
    {
        testing::BareRoot bare_root;  // without the generated frame pictures
        flat = render_gallery("kit_flat");
        testing::ScopedPackagedOverride frames(testing::kit_frame_files());
        framed = render_gallery("kit_framed");
    }
    UIKit::set_camp(QString());
    ASSERT_FALSE(flat.isNull());
    EXPECT_NE(flat, framed);
    // The flat look draws in the palette's colours only: no fixture colour shows.
    const QColor fixture_edge(200, 40, 40);
    auto count = [&](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) n += img.pixelColor(x, y) == fixture_edge;
        return n;
    };
    EXPECT_EQ(count(flat), 0);
    EXPECT_GT(count(framed), 100);
}

TEST(Gallery, WeightsDifferAndTheStarInks) {
    auto draw = [](const QFont& font, const QString& text) {
        QImage img(260, 50, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(img.rect(), Qt::AlignCenter, text);
        return img;
    };
    const QString text = QStringLiteral("Invocation");
    const QImage semi = draw(UIKit::body_font(), text);
    const QImage extra = draw(UIKit::bold_font(), text);
    EXPECT_NE(semi, extra);
    auto ink = [](const QImage& img) {
        qint64 sum = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) sum += qRed(img.pixel(x, y));
        return sum;
    };
    EXPECT_GT(ink(extra), ink(semi) * 1.1);  // 800 is visibly heavier
    EXPECT_GT(ink(draw(UIKit::body_font(), QStringLiteral("★"))), 0);
}

}  // namespace
}  // namespace ardanel
