#pragma once
// What every picture of the generators is painted on and saved as, the files they read, and the
// packing of pictures onto a shared sheet.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace art {

inline QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

inline bool save_png(const QImage& img, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return img.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
}

// Ids and piece names become file names: only plain ones get art.
inline bool plain_name(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// A JSON file of the data or assets folder; an empty object when missing or unreadable.
inline nlohmann::ordered_json read_json(const std::string& path) {
    std::ifstream in(path);
    if (!in) return nlohmann::ordered_json::object();
    try {
        return nlohmann::ordered_json::parse(in);
    } catch (const std::exception&) {
        return nlohmann::ordered_json::object();
    }
}

// Rows of cells filled left to right.
struct Shelf {
    int width, x = 0, y = 0, row = 0, gap;
    Shelf(int w, int g) : width(w), gap(g) {}
    QPoint place(QSize s) {
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += row + gap;
            row = 0;
        }
        const QPoint at(x, y);
        x += s.width() + gap;
        row = std::max(row, s.height());
        return at;
    }
    int height() const { return y + row; }
};

}  // namespace art
