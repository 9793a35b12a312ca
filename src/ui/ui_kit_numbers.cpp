// The kit's number texts and its password rule.
#include <cmath>

#include "core/text.h"
#include "ui_kit.h"

namespace ardanel {

QString UIKit::fmt(qint64 n) {
    return QString::fromStdString(group_digits(n));
}

QString UIKit::fmt_pct(double v) {
    const double whole = std::round(v);
    const double off = std::abs(v - whole);
    // The second test widens the tolerance with the value, so large figures lose their decimal. At
    // 60000 it is 0.6, more than any distance to a whole number, so 60000.4 reads "60000".
    if (off < 0.00001 || (v > 1 && off < 0.00001 * v)) {
        return QString::number(static_cast<qint64>(whole));
    }
    // One decimal, always written, so 0.04 reads "0,0".
    const int64_t tenths = round_half_away(v * 10);
    // The sign is kept apart because mag / 10 would lose it: -0.4 gives -4 tenths and reads
    // "-0,4". Negating as unsigned also holds for the smallest int64_t, whose positive value does
    // not fit.
    const uint64_t mag = tenths < 0 ? 0 - static_cast<uint64_t>(tenths) : tenths;
    return QStringLiteral("%1%2,%3")
        .arg(tenths < 0 ? QStringLiteral("-") : QString())
        .arg(mag / 10)
        .arg(mag % 10);
}

QString UIKit::power_hint(qint64 ours, qint64 required) {
    return QStringLiteral("Puissance requise : %1 · %2")
        .arg(fmt(required), ours >= required ? QStringLiteral("Victoire garantie")
                                             : QStringLiteral("Victoire non garantie"));
}

QString UIKit::power_compare(qint64 ours, qint64 theirs) {
    // An opposing power of 0 counts as 1, which avoids a division by zero. With 900 against 1000
    // the ratio is 0.9, so the verdict is "Serré".
    const double ratio =
        static_cast<double>(ours) / static_cast<double>(std::max<qint64>(1, theirs));
    const QString verdict = ratio >= 1.15   ? QStringLiteral("Avantage net")
                            : ratio >= 1.0  ? QStringLiteral("Avantage")
                            : ratio >= 0.85 ? QStringLiteral("Serré")
                                            : QStringLiteral("Désavantage");
    return QStringLiteral("Puissance adverse : %1 · %2 (la composition compte)")
        .arg(fmt(theirs), verdict);
}

QString UIKit::password_problem(const QString& password) {
    // Code points, not UTF-16 units: an emoji is one character.
    const QList<uint> points = password.toUcs4();
    bool capital = false;
    bool digit = false;
    for (const uint c : points) {
        // A capital must have a different lower-case form, which rules out digits, signs and
        // letters without case. Accented capitals such as É count.
        if (QChar::toLower(c) != c && QChar::toUpper(c) == c) capital = true;
        if (c >= '0' && c <= '9') digit = true;
    }
    // An empty result means the password is accepted; any broken rule gives the same full text.
    if (points.size() < 8 || points.size() > 128 || !capital || !digit) return PASSWORD_RULE;
    return {};
}

}  // namespace ardanel
