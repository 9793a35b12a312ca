#pragma once
// The static widget kit every screen and dialog builds from: palette, camp accent, fonts, the
// theme and the widget factories.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "button.h"
#include "core/record.h"
#include "engine/colors.h"
#include "engine/flat_box.h"
#include "engine/frame_box.h"
#include "engine/style_panel.h"

class QPushButton;

namespace ardanel {
class Bar;
class TextLabel;
class PictureBox;
class Theme;
}  // namespace ardanel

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

    // The theme of a root widget and everything below it (buttons, line edits, check boxes and
    // option lists included), with the accent as it is now.
    static Theme* make_theme();

    // Widget factories: each call builds a new object that the caller places and may still
    // restyle.

    // The kit's flat rounded box (a transparent border means "no colour of its own").
    static std::shared_ptr<FlatBox> box(const QColor& color, double radius = 12,
                                        const QColor& border = Qt::transparent,
                                        double border_width = 2);
    // The five button states of a fill: framed for the gold fills and the light panel fill
    // when their pieces exist, else flat.
    static ButtonBoxes button_boxes(const QColor& fill, double radius = 14);
    // Gives a button the states of a fill over the theme's; margin >= 0 sets the left and right
    // content margins of every state.
    static void style_button(Button* button, const QColor& fill, double radius = 14,
                             double margin = -1);
    // The gold call-to-action look.
    static StylePtr primary_box(double radius = 12);
    // An empty panel container, framed or flat; the caller adds a layout with its content.
    static StylePanel* panel(const QColor& color, const QColor& border = Qt::transparent,
                             double pad = 18);
    static std::optional<FrameBox> framed_panel(const QColor& color,
                                                const QColor& border = Qt::transparent,
                                                double pad = 18);
    // A framed piece with content margins left, top, right, bottom; nothing when it is missing.
    static std::optional<FrameBox> frame(const QString& piece, const QMarginsF& margins,
                                         double nominal = 0, double max_scale = 1);
    static StylePtr tab_box(bool active, double margin = 12);
    // Text from outside is shown as it is written, never as rich text.
    static TextLabel* label(const QString& text, int font_size, const QColor& color,
                            bool wrap = false, bool center = false);
    static Button* small_button(const QString& text, std::function<void()> on_press);
    static Button* big_button(std::function<void()> on_press);
    static Bar* bar(const QColor& fill, int height, int max_value);
    // The picture of an art id (through IllustratedArt) fitted in a box of at least
    // `dimensions`; event pictures cover it; empty when the id has no picture.
    static PictureBox* art(const QString& id, const QSizeF& dimensions);
    static PictureBox* icon(const QString& id, double side = 32);
    // Where a picture lands in bounds: fitted, or covering them, centred.
    static QRectF art_rect(const QSizeF& picture, const QSizeF& bounds, bool cover = false);

    // The three fills that take the gold button look, judged with the accent of now.
    static bool is_gold(const QColor& fill);

    // Number texts and the password rule.

    static inline const QString PASSWORD_RULE = QStringLiteral(
        "Le mot de passe doit contenir au moins 8 caractères, dont une majuscule et un chiffre.");
    // "1 234 567": groups of three digits with a plain space; a negative number is "-" then
    // its groups.
    static QString fmt(qint64 n);
    // A percentage: a whole number bare ("12"), anything else with one decimal after a comma
    // ("12,5", "0,0").
    static QString fmt_pct(double v);
    // "Puissance requise : 1 200 · Victoire garantie" (or "non garantie" below the need).
    static QString power_hint(qint64 ours, qint64 required);
    // "Puissance adverse : 1 200 · Serré (la composition compte)".
    static QString power_compare(qint64 ours, qint64 theirs);
    // PASSWORD_RULE, or the empty text for a password of 8 to 128 characters (counted in code
    // points) with an upper-case letter of any alphabet and one of the digits 0 to 9.
    static QString password_problem(const QString& password);

    // Hero pictures, cards and the currencies.

    // The Reward keys shown in reward rows, in display order, with their resource kind (the
    // kind names the icon "icon_" + kind); and each kind's display name, its tooltip.
    static inline const std::vector<std::pair<QString, QString>> RESOURCES = {
        {QStringLiteral("gems"), QStringLiteral("gemmes")},
        {QStringLiteral("tickets"), QStringLiteral("tickets")},
        {QStringLiteral("gold"), QStringLiteral("or")},
        {QStringLiteral("potions"), QStringLiteral("potions")},
        {QStringLiteral("shards"), QStringLiteral("eclats")},
        {QStringLiteral("keys"), QStringLiteral("cles")},
        {QStringLiteral("stones"), QStringLiteral("pierres")}};
    static inline const std::map<QString, QString> RESOURCE_NAMES = {
        {QStringLiteral("gemmes"), QStringLiteral("Gemmes")},
        {QStringLiteral("tickets"), QStringLiteral("Tickets d'invocation")},
        {QStringLiteral("or"), QStringLiteral("Or")},
        {QStringLiteral("potions"), QStringLiteral("Potions d'XP")},
        {QStringLiteral("eclats"), QStringLiteral("Éclats")},
        {QStringLiteral("cles"), QStringLiteral("Clés de la Tour")},
        {QStringLiteral("pierres"), QStringLiteral("Pierres d'éveil")}};
    // The faces a story line may ask of an illustrated portrait.
    static inline const std::array<QString, 4> EXPRESSIONS = {
        QStringLiteral("calme"), QStringLiteral("inquiet"), QStringLiteral("determine"),
        QStringLiteral("joie")};

    // The round hero disc in the element's colour ringed in the camp's, holding the hero's
    // frame-strip figure, else the first letter of the name; centred in its container.
    static QWidget* portrait(const QString& hero_name, const QString& element,
                             const QString& hero_camp, int diameter);
    // The hero's picture: the face asked for when that picture exists, else the hero's
    // portrait, else its figure (empty without a frame strip).
    static QWidget* illustrated_portrait(const QString& hero_id, int side = 180,
                                         const QString& expression = {});
    // Whether the packaged picture of a hero's face exists for an expression of EXPRESSIONS.
    static bool has_expression(const QString& hero_id, const QString& expression);
    // The camp's name, with " · +8 %" when the hero's allegiance is active.
    static TextLabel* camp_tag(const QString& hero_camp, bool allegiance, int font_size = 13);
    // The background of a hero card: the rarity's card frame, else a flat rarity-bordered box.
    static StylePtr card_box(int rarity, bool highlight, int width = 150);
    // The card of a HeroUnit record: stars, portrait with its awakening seal, name, element and
    // role icons, level and power.
    static StylePanel* hero_card(const Record& unit, int width = 150, bool highlight = false);
    // An icon of a resource kind beside a figure (grouped by thousands) or a ready text.
    static QWidget* amount(const QString& kind, qint64 value, int font_size = 18,
                           const QColor& color = COL_TEXT);
    static QWidget* amount(const QString& kind, const QString& text, int font_size = 18,
                           const QColor& color = COL_TEXT);
    // The amount in its framed pill, or bare when the pill piece is missing.
    static QWidget* resource_pill(const QString& kind, qint64 value, int font_size = 18);
    static QWidget* resource_pill(const QString& kind, const QString& text, int font_size = 18);
    // The gains of a Reward above 0, in RESOURCES order, flowing onto more lines when narrow;
    // keys outside RESOURCES are not shown.
    static QWidget* reward_row(const Record& reward, int font_size = 16,
                               const QColor& color = COL_TEXT, const QString& prefix = {});

  private:
    static std::optional<ButtonBoxes> _framed_button_boxes(const QColor& fill);
};

}  // namespace ardanel
