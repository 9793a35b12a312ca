// The story speakers' faces: for every speaker of the story file pictured by a "portrait", its
// painted figure framed from the head down, once per expression, with a sign of the mood.
// Deterministic: everything comes from the files, nothing from the clock.
//
//   ardanel_portraits <data folder> <assets folder>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "art/canvas.h"

using nlohmann::ordered_json;
using namespace art;

namespace {

constexpr int WIDTH = 160, HEIGHT = 208;  // the story player shows faces 160 px wide, 1 : 1.3

struct Mood {
    const char* name;
    QColor glow;
};

const Mood MOODS[] = {{"calme", QColor(120, 150, 210)},
                      {"inquiet", QColor(150, 120, 220)},
                      {"determine", QColor(235, 120, 80)},
                      {"joie", QColor(245, 205, 100)}};

// A four-pointed sparkle.
void _sparkle(QPainter& p, QPointF c, double s, const QColor& color) {
    QPainterPath path;
    path.moveTo(c + QPointF(0, -s));
    path.quadTo(c, c + QPointF(s, 0));
    path.quadTo(c, c + QPointF(0, s));
    path.quadTo(c, c + QPointF(-s, 0));
    path.quadTo(c, c + QPointF(0, -s));
    p.fillPath(path, color);
}

// The sign of a mood beside the head, in the top right of the frame.
void _sign(QPainter& p, const std::string& mood) {
    p.setRenderHint(QPainter::Antialiasing, true);
    if (mood == "joie") {
        _sparkle(p, QPointF(128, 26), 11, QColor(255, 240, 170));
        _sparkle(p, QPointF(144, 52), 6, QColor(255, 250, 220));
    } else if (mood == "inquiet") {
        QPainterPath drop;  // a drop of sweat
        drop.moveTo(136, 20);
        drop.cubicTo(146, 34, 146, 44, 136, 46);
        drop.cubicTo(126, 44, 126, 34, 136, 20);
        p.fillPath(drop, QColor(150, 205, 255, 230));
        p.setPen(QPen(QColor(40, 60, 110), 1.5));
        p.drawPath(drop);
    } else if (mood == "determine") {
        p.setPen(QPen(QColor(255, 110, 70), 3.5, Qt::SolidLine, Qt::RoundCap));
        for (int k = 0; k < 4; ++k) {  // a cross of four short strokes
            const double a = k * 3.14159265 / 2 + 0.785398;
            const QPointF d(std::cos(a), std::sin(a));
            p.drawLine(QPointF(136, 32) + 4 * d, QPointF(136, 32) + 11 * d);
        }
    }
}

QImage _face(const QImage& painting, const Mood& mood) {
    QImage img = canvas(WIDTH, HEIGHT);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QRadialGradient glow(QPointF(WIDTH / 2.0, HEIGHT * 0.45), WIDTH * 0.5);
    QColor inner = mood.glow;
    inner.setAlpha(120);
    QColor outer = mood.glow;
    outer.setAlpha(0);
    glow.setColorAt(0, inner);
    glow.setColorAt(1, outer);
    p.fillRect(img.rect(), glow);
    // The figure from the head down: the painting's width fills 1.1 frames, cut at the bottom.
    const double scale = WIDTH * 1.1 / painting.width();
    const QSizeF size(painting.width() * scale, painting.height() * scale);
    p.drawImage(QRectF((WIDTH - size.width()) / 2, 8, size.width(), size.height()), painting);
    _sign(p, mood.name);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ardanel_portraits <data folder> <assets folder>\n");
        return 2;
    }
    const std::string data = argv[1], assets = argv[2];
    const ordered_json story = read_json(data + "/story.json");
    const ordered_json atlas = read_json(assets + "/chibi/atlas.json");
    const QString out_dir = QString::fromStdString(assets + "/visuals");
    QDir().mkpath(out_dir);
    int written = 0;
    const ordered_json speakers = story.value("speakers", ordered_json::object());
    for (const auto& [key, speaker] : speakers.items()) {
        if (!speaker.is_object() || !speaker.contains("portrait") ||
            !speaker["portrait"].is_string())
            continue;
        const std::string id = speaker["portrait"].get<std::string>();
        const ordered_json entry = atlas.value(id, ordered_json());
        if (!plain_name(id) || !entry.is_object()) continue;
        const std::string sheet = entry.value("sheet", std::string());
        const ordered_json region = entry.value("region", ordered_json());
        if (!plain_name(sheet) || !region.is_array() || region.size() != 4) continue;
        const QImage whole(QString::fromStdString(assets + "/chibi/" + sheet + ".png"));
        const QImage painting = whole.copy(region[0].get<int>(), region[1].get<int>(),
                                           region[2].get<int>(), region[3].get<int>());
        if (painting.isNull()) continue;
        for (const Mood& mood : MOODS) {
            const QString path = QStringLiteral("%1/portrait_%2_%3.png")
                                     .arg(out_dir, QString::fromStdString(id), mood.name);
            if (!save_png(_face(painting, mood), path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            ++written;
        }
    }
    std::ofstream stamp((out_dir + "/story_faces.stamp").toStdString());
    stamp << written << " faces\n";
    return 0;
}
