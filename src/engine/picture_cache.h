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
    // brighten); made once per picture and tint. The identity tint gives the picture itself.
    static QImage tinted(const QImage& picture, const Tint& tint);

    // The part of a picture inside rect (clipped to the picture), as a picture of its own so
    // that smooth sampling never reaches beyond it; cut once per picture and rectangle.
    static QImage region(const QImage& picture, const QRect& rect);

    // The tint made afresh, without the cache.
    static QImage tint_image(const QImage& picture, const Tint& tint);

    static void clear();
};

}  // namespace ardanel
