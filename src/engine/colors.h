#pragma once
// The colour operations of the interface (darkened, lightened, at alpha, the same colour) and
// the tints that multiply a picture's components, brightening above 1.

#include <QColor>
#include <QString>

namespace ardanel {

// "191431" or "#191431" (alpha 1); eight digits rrggbbaa carry alpha. Anything else is black.
QColor hex_color(QStringView hex);

// Red, green and blue multiplied by (1 - f); alpha kept.
QColor darkened(const QColor& c, double f);
// Red, green and blue moved toward 1 by the fraction f; alpha kept.
QColor lightened(const QColor& c, double f);
// The red, green and blue of c with alpha a.
QColor at_alpha(const QColor& c, double a);
// Every component within 0.00001 (relative above 1).
bool same_color(const QColor& a, const QColor& b);
// Alpha 0 or below: "no colour of its own".
bool is_transparent(const QColor& c);

// Multiplies each component of a picture; components above 1 brighten.
struct Tint {
    double r = 1.0, g = 1.0, b = 1.0, a = 1.0;
    static Tint of(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }
    bool is_identity() const { return r == 1.0 && g == 1.0 && b == 1.0 && a == 1.0; }
    bool brightens() const { return r > 1.0 || g > 1.0 || b > 1.0; }
    // The same tint with alpha a.
    Tint with_alpha(double alpha) const { return {r, g, b, alpha}; }
};

bool same_tint(const Tint& x, const Tint& y);

}  // namespace ardanel
