/*
 * Small pure functions on colours and tints, working on components from 0 to 1. Results that
 * become a QColor are clamped to that range first, while tints may go above 1 and are compared as
 * they are.
 */
#include "colors.h"

#include <algorithm>
#include <cmath>

namespace ardanel {

namespace {

double _clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The tolerance grows with x once it passes 1: around 2.0 it is 0.00002, below 1 it stays 0.00001.
bool _same_component(double x, double y) {
    return std::fabs(x - y) < 0.00001 * std::max(1.0, std::fabs(x));
}

}  // namespace

QColor hex_color(QStringView hex) {
    if (hex.startsWith(u'#')) hex = hex.mid(1);
    if (hex.size() != 6 && hex.size() != 8) return QColor(0, 0, 0);
    bool ok = false;
    // Eight hex digits fill 32 bits exactly, so the length check above also rules out overflow.
    const uint v = hex.toUInt(&ok, 16);
    if (!ok) return QColor(0, 0, 0);
    if (hex.size() == 6) return QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
    return QColor((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
}

QColor darkened(const QColor& c, double f) {
    const double k = 1.0 - f;
    return QColor::fromRgbF(_clamp01(c.redF() * k), _clamp01(c.greenF() * k),
                            _clamp01(c.blueF() * k), c.alphaF());
}

QColor lightened(const QColor& c, double f) {
    // Covers the fraction f of the distance left to 1: 0.2 with f = 0.5 gives 0.6, and f = 1 gives
    // white.
    auto up = [f](double v) { return _clamp01(v + (1.0 - v) * f); };
    return QColor::fromRgbF(up(c.redF()), up(c.greenF()), up(c.blueF()), c.alphaF());
}

QColor at_alpha(const QColor& c, double a) {
    return QColor::fromRgbF(c.redF(), c.greenF(), c.blueF(), _clamp01(a));
}

bool same_color(const QColor& a, const QColor& b) {
    return _same_component(a.redF(), b.redF()) && _same_component(a.greenF(), b.greenF()) &&
           _same_component(a.blueF(), b.blueF()) && _same_component(a.alphaF(), b.alphaF());
}

bool is_transparent(const QColor& c) {
    return c.alphaF() <= 0.0;
}

bool same_tint(const Tint& x, const Tint& y) {
    return _same_component(x.r, y.r) && _same_component(x.g, y.g) && _same_component(x.b, y.b) &&
           _same_component(x.a, y.a);
}

}  // namespace ardanel
