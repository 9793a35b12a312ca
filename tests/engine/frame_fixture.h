#pragma once
// Small frame pictures and their description, to serve as packaged files in a test or a
// benchmark; the pieces are painted in plain colours so that a drawing can be checked.

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <map>
#include <string>

namespace ardanel::testing {

inline std::string png_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A picture whose border bands of `band` px are `edge` and whose middle is `middle`.
inline QImage banded_picture(int w, int h, int band, QColor edge, QColor middle) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(edge);
    QPainter p(&img);
    p.fillRect(band, band, w - 2 * band, h - 2 * band, middle);
    return img;
}

// The description and pictures of a few pieces: nine-slice panels, row buttons, a fit medallion
// and a row header with a centre ornament (packaged path -> bytes).
inline std::map<std::string, std::string> standard_frame_files() {
    std::map<std::string, std::string> files;
    files["assets/ui/frames.json"] = R"({
        "panel": {"size": [64, 64], "slices": [16, 16, 16, 16], "inner": [10, 10, 10, 10]},
        "panel_light": {"size": [64, 64], "slices": [16, 16, 16, 16], "inner": [10, 10, 10, 10]},
        "button": {"size": [120, 100], "slices": [30, 20, 30, 20], "inner": [24, 20, 24, 28],
                   "mode": "row"},
        "button_alt": {"size": [120, 100], "slices": [30, 20, 30, 20], "inner": [24, 20, 24, 28],
                       "mode": "row"},
        "menu_medallion": {"size": [200, 100], "mode": "fit"},
        "header_bar": {"size": [300, 60], "slices": [40, 10, 40, 10], "inner": [8, 8, 8, 8],
                       "mode": "row", "center": [130, 170]}
    })";
    auto add = [&](const std::string& piece, const QImage& img) {
        files["assets/ui/frames/" + piece + ".png"] = png_bytes(img);
    };
    add("panel", banded_picture(64, 64, 16, QColor(200, 40, 40), QColor(40, 40, 200)));
    add("panel_light", banded_picture(64, 64, 16, QColor(220, 90, 90), QColor(90, 90, 220)));
    add("button", banded_picture(120, 100, 20, QColor(230, 180, 60), QColor(120, 80, 20)));
    add("button_alt", banded_picture(120, 100, 20, QColor(150, 140, 200), QColor(70, 60, 110)));
    add("menu_medallion", banded_picture(200, 100, 10, QColor(240, 200, 90), QColor(90, 60, 20)));
    add("header_bar", banded_picture(300, 60, 10, QColor(60, 50, 90), QColor(30, 25, 50)));
    return files;
}

}  // namespace ardanel::testing
