#pragma once
// Packaged pictures, each loaded once, and their tinted copies, each made once.

#include <QImage>
#include <QString>

#include "colors.h"

namespace ardanel {

class PictureCache {
  public:
    // The packaged picture at a path below the packaged root ("assets/ui/frames/panel.png"),
    // or a null image when it is missing or unreadable. Loaded once per packaged generation.
    static QImage image(const QString& path);
    static bool exists(const QString& path) { return !image(path).isNull(); }

    // A copy of the picture with each component multiplied by the tint (components above 1
    // brighten); kept per picture and tint while the copies stay within their byte budget, the
    // least recently used given up first. The identity tint gives the picture itself.
    static QImage tinted(const QImage& picture, const Tint& tint);
    // The bytes that tinted copies may hold (TINT_BUDGET by default), and what they hold now.
    static constexpr qint64 TINT_BUDGET = 16LL * 1024 * 1024;
    static void set_tint_budget(qint64 bytes);
    static qint64 tinted_bytes();

    // The part of a picture inside rect (clipped to the picture), as a picture of its own so
    // that smooth sampling never reaches beyond it; cut once per picture and rectangle.
    static QImage region(const QImage& picture, const QRect& rect);

    // The tint made afresh, without the cache.
    static QImage tint_image(const QImage& picture, const Tint& tint);

    static void clear();
};

}  // namespace ardanel
