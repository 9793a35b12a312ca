#pragma once
// The static widget kit every screen and dialog builds from: palette, camp accent, fonts, the
// theme and the widget factories.

#include <QColor>
#include <QFont>
#include <QString>
#include <map>

#include "engine/colors.h"

namespace ardanel {

class UIKit {
  public:
    UIKit() = delete;

    // The palette, fixed for the whole run.
    static inline const QColor COL_BG = hex_color(u"191431");
    static inline const QColor COL_PANEL = hex_color(u"2a2348");
    static inline const QColor COL_PANEL_LIGHT = hex_color(u"41386c");
    static inline const QColor COL_TEXT = hex_color(u"f2eee3");
    static inline const QColor COL_MUTED = hex_color(u"bdb5d8");
    static inline const QColor COL_GOOD = hex_color(u"74d6a4");
    static inline const QColor COL_BAD = hex_color(u"ee6b80");
    static inline const QColor COL_ENERGY = hex_color(u"7cc8ff");
    static inline const QColor COL_SHIELD = hex_color(u"d9d3f2");
    static inline const QColor INK = hex_color(u"1b1426");

    static inline const std::map<int, QColor> RARITY_COLORS = {
        {5, hex_color(u"f2c45f")}, {4, hex_color(u"b585ff")}, {3, hex_color(u"6f9fea")}};
    static inline const std::map<QString, QColor> ELEMENT_COLORS = {
        {QStringLiteral("Feu"), hex_color(u"f07d5c")},
        {QStringLiteral("Eau"), hex_color(u"5cb6f0")},
        {QStringLiteral("Terre"), hex_color(u"c49a5e")},
        {QStringLiteral("Vent"), hex_color(u"82d6a0")},
        {QStringLiteral("Lumière"), hex_color(u"f4dd8a")},
        {QStringLiteral("Ombre"), hex_color(u"b48cf0")}};
    static inline const std::map<QString, QColor> CAMP_COLORS = {
        {QStringLiteral("Lumière"), hex_color(u"f3d27e")},
        {QStringLiteral("Ombre"), hex_color(u"a874ff")},
        {QString(), hex_color(u"c4b6f4")}};
    // No entry for the empty camp: each caller has its own text for "no camp".
    static inline const std::map<QString, QString> CAMP_NAMES = {
        {QStringLiteral("Lumière"), QStringLiteral("LUMIÈRE")},
        {QStringLiteral("Ombre"), QStringLiteral("OMBRE")}};

    // The camp the kit was set for, and its accent; they change only through set_camp.
    static inline QString camp;
    static inline QColor ACCENT = hex_color(u"c4b6f4");

    // Sets the camp and its accent (the no-camp accent for a camp that is not known).
    static void set_camp(const QString& c);
    // The fill of highlighted panels: the accent darkened 0.84 at alpha 0.92.
    static QColor accent_panel();

    // Registered family names of the packaged faces.
    static inline const QString BODY_FAMILY = QStringLiteral("Nunito SemiBold");
    static inline const QString BOLD_FAMILY = QStringLiteral("Nunito ExtraBold");
    static inline const QString TITLE_FAMILY = QStringLiteral("Lilita One");
    static inline const QString SYMBOLS_FAMILY = QStringLiteral("DejaVu Sans");
    static constexpr int DEFAULT_FONT_SIZE = 22;

    // The three shared fonts, loaded at their first use (at the default size).
    static const QFont& body_font();
    static const QFont& bold_font();
    static const QFont& title_font();
    // A copy of a font at another pixel size.
    static QFont sized(const QFont& font, int pixel_size);
};

}  // namespace ardanel
