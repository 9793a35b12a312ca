/*
 * Builds a page of side by side camp panels and reports the player's pick through camp_chosen. The
 * constructor creates the widgets once and stores the buttons, emblems and hero lines under their
 * camp; open() then rewrites the texts that depend on the player's camp, gems and change cost, and
 * shows the page. A pick is only emitted: neither the player's camp nor the page's visibility is
 * changed by the click, so the receiver of the signal has to do both. The emblems animate on their
 * own tickers.
 */
#include "camp_screen.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "ardanel_bg.h"
#include "button.h"
#include "engine/frame_clock.h"
#include "engine/text_label.h"
#include "rules/combat_config.h"
#include "state/player_data.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

// Widget y grows downwards, so a growing angle turns clockwise on the screen.
QPointF _unit(double a) {
    return QPointF(std::cos(a), std::sin(a));
}

// A black layer of the given opacity that lets presses through.
class Dim : public QWidget {
  public:
    Dim(double opacity, QWidget* parent) : QWidget(parent), _opacity(opacity) {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, _opacity));
    }

  private:
    double _opacity;
};

QString _join_names(const Record& heroes, const QString& camp, int rarity) {
    QStringList names;
    // A value that is not an array is read as an empty list and gives an empty text; otherwise the
    // names keep the record's order.
    for (const Record& h : heroes.is_array() ? heroes : empty_array()) {
        if (QString::fromStdString(get_string(h, "camp")) == camp && get_int(h, "rarity") == rarity)
            names << QString::fromStdString(get_string(h, "name"));
    }
    return names.join(QStringLiteral(", "));
}

}  // namespace

// The background must be the opaque colour behind the emblem, since the moon's crescent is cut by
// painting over it.
CampScreen::Emblem::Emblem(const QString& camp_name, const QColor& background, QWidget* parent)
    : QWidget(parent), camp(camp_name), bg(background) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setMinimumHeight(150);
    setFixedHeight(150);
    // Not decorative: the emblems move at every frame whatever the motion switch says.
    _ticker = shown_ticker(this, [this](double dt) {
        _t += dt;
        update();
    });
}

void CampScreen::Emblem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const QPointF c = QRectF(rect()).center();
    // Half the shorter side; the shapes below are fractions of it, so the emblem scales as a
    // whole. A 200 by 150 widget gives 75.
    const double r = std::min(width(), height()) / 2.0;
    auto it = UIKit::CAMP_COLORS.find(camp);
    const QColor col = it == UIKit::CAMP_COLORS.end() ? UIKit::COL_MUTED : it->second;
    auto disc = [&p](const QPointF& at, double radius, const QColor& color) {
        p.setBrush(color);
        p.drawEllipse(at, radius, radius);
    };

    // Six stacked discs make the glow: radii shrink from r to 0.6 r while the opacity rises from
    // 0.035 to 0.085, so the layers add up towards the centre.
    for (int i = 0; i < 6; ++i) disc(c, r * (1 - 0.08 * i), at_alpha(col, 0.035 + 0.01 * i));

    if (camp == QStringLiteral("Lumière")) {
        p.setBrush(at_alpha(col, 0.85));
        for (int k = 0; k < 12; ++k) {
            // Twelve rays, 30 degrees apart, turn together by 0.15 radians per unit of _t, a full
            // turn in about 42.
            const QPointF d = _unit(k * TAU / 12 + 0.15 * _t);
            // The ray's direction turned by a quarter, used to spread its base 0.07 r to either
            // side.
            const QPointF n(-d.y(), d.x());
            // Even rays reach 0.92 r and odd ones 0.75 r, which gives long and short points in
            // turn.
            const double length = (k % 2 == 0 ? 0.92 : 0.75) * r;
            p.drawPolygon(QPolygonF({c + 0.42 * r * d + 0.07 * r * n, c + length * d,
                                     c + 0.42 * r * d - 0.07 * r * n}));
        }
        // The rays start at 0.42 r, so a thin ring of glow stays visible around this disc.
        disc(c, 0.4 * r, lightened(col, 0.25));
        disc(c, 0.32 * r, QColor::fromRgbF(1, 0.97, 0.88));
    } else if (camp == QStringLiteral("Ombre")) {
        disc(c, 0.5 * r, col);
        // Painted in the background colour, shifted right and up, this disc hides part of the
        // first and leaves a crescent open to the upper right. It must come after the moon and
        // before the stars.
        disc(c + QPointF(0.2 * r, -0.12 * r), 0.44 * r, bg);
        for (int k = 0; k < 3; ++k) {
            const QPointF at = c + QPointF(r * (0.15 + 0.22 * k), r * (-0.55 + 0.38 * k));
            // Swings between 0 and 1. The offset of 2.1 radians is about a third of a cycle, so
            // the three stars brighten one after another.
            const double w = 0.5 + 0.5 * std::sin(2 * _t + 2.1 * k);
            const double s = r * (0.07 + 0.03 * w);
            p.setBrush(QColor::fromRgbF(1, 0.95, 1, 0.6 + 0.4 * w));
            // A diamond three times as tall as wide (3.6 s by 1.2 s) that grows from s = 0.07 r to
            // 0.1 r as it brightens.
            p.drawPolygon(QPolygonF({at + QPointF(0, -1.8 * s), at + QPointF(0.6 * s, 0),
                                     at + QPointF(0, 1.8 * s), at + QPointF(-0.6 * s, 0)}));
        }
    }
}

CampScreen::CampScreen(PlayerData& player, QWidget* parent) : QWidget(parent), _player(player) {
    // The page stays hidden until open() shows it.
    hide();
    if (parent) setGeometry(parent->rect());
    // Siblings stack in the order of their creation: backdrop, then the dimming layer, then the
    // scroll area on top.
    _backdrop = new ArdanelBg(this);
    _dim = new Dim(0.35, this);

    auto* scroll = new QScrollArea(this);
    _scroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(22, 40, 22, 40);
    column->setSpacing(18);

    _title = UIKit::label(QStringLiteral("Choisis ton camp"), 44, UIKit::COL_TEXT, false, true);
    column->addWidget(_title);
    column->addWidget(UIKit::label(
        QStringLiteral("Lumière ou Ombre : ton camp donne un passif à toute ton équipe, et ses "
                       "héros deviennent plus forts à tes côtés."),
        19, UIKit::COL_MUTED, true, true));
    auto* panels = new QHBoxLayout;
    panels->setSpacing(14);
    // Equal stretch gives the panels the same share of the width, from left to right as in ORDER.
    for (const QString& camp : ORDER) panels->addWidget(_camp_panel(camp), 1);
    column->addLayout(panels);
    _footer = UIKit::label({}, 18, UIKit::COL_MUTED, true, true);
    column->addWidget(_footer);
    // Cancelling only hides the page; no signal is emitted.
    _cancel = UIKit::small_button(QStringLiteral("Annuler"), [this] { hide(); });
    _cancel->setFixedSize(220, 60);
    column->addWidget(_cancel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget turned it on: the backdrop shows through
}

QWidget* CampScreen::_camp_panel(const QString& camp) {
    // at() throws for a missing key, so each camp in ORDER needs an entry in both CAMP_COLORS and
    // CAMP_NAMES.
    const QColor cc = UIKit::CAMP_COLORS.at(camp);
    const QColor fill = at_alpha(darkened(cc, 0.88), 0.94);
    StylePanel* panel = UIKit::panel(fill, at_alpha(cc, 0.7), 18);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // The panel's fill is slightly translucent; the emblem gets an opaque copy, or the moon would
    // show through the disc that cuts it.
    auto* emblem = new Emblem(camp, at_alpha(fill, 1.0));
    _emblems[camp] = emblem;
    column->addWidget(emblem);
    column->addWidget(UIKit::label(UIKit::CAMP_NAMES.at(camp), 34, cc, false, true));

    const CampPassive* passive = CombatConfig::camp(camp.toStdString());
    // The text is converted by pointer and length, so it need not end in a zero byte. An unknown
    // camp leaves the name and description empty.
    const QString passive_name =
        passive ? QString::fromUtf8(passive->name.data(), passive->name.size()) : QString();
    const QString passive_desc =
        passive ? QString::fromUtf8(passive->desc.data(), passive->desc.size()) : QString();
    column->addWidget(
        UIKit::label(QStringLiteral("« %1 »").arg(passive_name), 21, UIKit::COL_TEXT, true, true));
    column->addWidget(UIKit::label(passive_desc, 17, UIKit::COL_TEXT, true, true));
    const bool light = camp == QStringLiteral("Lumière");
    column->addWidget(UIKit::label(QStringLiteral("Style %1")
                                       .arg(light ? QStringLiteral("défensif et endurant")
                                                  : QStringLiteral("offensif et rapide")),
                                   16, cc));
    column->addWidget(
        UIKit::label(QStringLiteral("Héros du camp"), 16, UIKit::COL_MUTED, false, true));
    // One line per rarity, 5 before 4, filled from the player's hero list as it is now; open()
    // does not rewrite them.
    for (int rarity : {5, 4}) {
        TextLabel* line = UIKit::label(
            QStringLiteral("★%1  %2").arg(rarity).arg(_join_names(_player.heroes, camp, rarity)),
            16, UIKit::RARITY_COLORS.at(rarity), true, true);
        _hero_lines[{camp, rarity}] = line;
        column->addWidget(line);
    }
    column->addStretch(1);

    auto* button = new Button;
    button->set_font_size(21);
    button->setFixedHeight(68);
    auto look = UIKit::box(darkened(cc, 0.45), 12, cc, 1);
    look->shadow_color = at_alpha(cc, 0.3);
    look->shadow_size = 6;
    // Normal and hover share one style object, so a later edit of it would alter both. The pressed
    // and disabled states are left to the theme.
    button->set_state_style(ButtonState::Normal, look);
    button->set_state_style(ButtonState::Hover, look);
    // The camp is captured by value because the reference parameter is gone by the time of a
    // click.
    connect(button, &QPushButton::clicked, this, [this, camp] { Q_EMIT camp_chosen(camp); });
    _buttons[camp] = button;
    column->addWidget(button);
    return panel;
}

// Refreshes the page for a first choice or, with change set, for a switch of camp. It may be
// called repeatedly, so it sets each text and enabled state anew instead of relying on the last
// call.
void CampScreen::open(bool change) {
    const int64_t cost = _player.camp_change_cost();
    const QString current = QString::fromStdString(_player.camp);
    for (const auto& [camp, button] : _buttons) {
        const bool light = camp == QStringLiteral("Lumière");
        if (camp == current) {
            button->setText(QStringLiteral("Ton camp actuel"));
            button->setEnabled(false);
            continue;
        }
        // An earlier opening may have disabled this button when its camp was the current one.
        button->setEnabled(true);
        if (change) {
            button->setText(light ? QStringLiteral("Passer à la Lumière")
                                  : QStringLiteral("Passer à l'Ombre"));
        } else {
            button->setText(light ? QStringLiteral("Rejoindre la Lumière")
                                  : QStringLiteral("Rejoindre l'Ombre"));
        }
    }
    if (change) {
        // A cost of 0 marks the free change, so that text quotes the regular price for later ones;
        // otherwise the actual cost is set against the player's gems.
        _footer->set_text(
            cost == 0
                ? QStringLiteral("Changer de camp est gratuit cette fois-ci. Les fois suivantes, "
                                 "cela coûtera %1 gemmes.")
                      .arg(CombatConfig::CAMP_CHANGE_GEMS)
                : QStringLiteral("Changer de camp coûte %1 gemmes (tu en as %2).")
                      .arg(cost)
                      .arg(UIKit::fmt(_player.gems)));
    } else {
        _footer->set_text(
            QStringLiteral("Les héros de ton camp gagnent +%1 % de PV et d'attaque. Tu pourras "
                           "changer de camp une fois gratuitement, puis pour %2 gemmes.")
                .arg(std::lround(CombatConfig::ALLEGIANCE_BONUS * 100))
                .arg(CombatConfig::CAMP_CHANGE_GEMS));
    }
    _title->set_text(change ? QStringLiteral("Changer de camp")
                            : QStringLiteral("Choisis ton camp"));
    // A first choice offers no way to cancel.
    _cancel->setVisible(change);
    show();
    // Puts the page above siblings that were created after it.
    raise();
}

// Like the two lookups below, gives null for an unknown key and adds nothing to the map.
Button* CampScreen::camp_button(const QString& camp) const {
    auto it = _buttons.find(camp);
    return it == _buttons.end() ? nullptr : it->second;
}

CampScreen::Emblem* CampScreen::emblem(const QString& camp) const {
    auto it = _emblems.find(camp);
    return it == _emblems.end() ? nullptr : it->second;
}

TextLabel* CampScreen::heroes_line(const QString& camp, int rarity) const {
    auto it = _hero_lines.find({camp, rarity});
    return it == _hero_lines.end() ? nullptr : it->second;
}

void CampScreen::mousePressEvent(QMouseEvent* event) {
    // An ignored press would travel on to the parent widget.
    event->accept();  // the page takes every press
}

void CampScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // These layers are in no layout, so they are resized by hand to keep covering the page.
    for (QWidget* layer : {static_cast<QWidget*>(_backdrop), _dim, _scroll})
        layer->setGeometry(rect());
}

}  // namespace ardanel
