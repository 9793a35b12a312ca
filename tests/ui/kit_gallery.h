/*
 * Fills a caller's widget with a grid of sample controls: labels, buttons in each state, style
 * boxes, panels with bars, and form fields. One row counter runs down the grid, and two small
 * helpers wrap a style in a widget that can show it. The widgets are created without a parent and
 * become children of the root, directly or through their panel, when their layout joins the grid,
 * so the root deletes them. Colours such as the accent are read while the function runs.
 */
#pragma once
// A window holding one of each kit factory and the plain widgets the theme styles; the gallery
// test saves it as a picture and the paint benchmark fills a window with such sections.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/text_label.h"
#include "ui/bar.h"
#include "ui/picture_box.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

namespace ardanel::testing {

// A button drawn in one state's style whatever its state.
inline Button* state_sample(const ButtonBoxes& boxes, ButtonState state) {
    auto* b = new Button(QString::fromUtf8(ButtonBoxes::name(state)));
    b->set_font_size(18);
    // With the same box in each slot, the pressed sample looks pressed without a mouse press, and
    // a pointer over the window leaves the picture unchanged.
    for (ButtonState s : ButtonBoxes::STATES) b->set_state_style(s, boxes[state]);
    return b;
}

inline StylePanel* style_sample(StylePtr style, const QString& caption) {
    auto* p = new StylePanel(std::move(style));
    auto* column = new QVBoxLayout(p);
    // Without this, Qt would add its default layout margins on top of the panel's own.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(UIKit::label(caption, 16, UIKit::COL_MUTED));
    return p;
}

// Every factory once, and the themed plain widgets.
inline void fill_gallery(QWidget* root) {
    // This installs the grid as the root's layout. A widget takes one layout, so the root must
    // come without one and be filled once.
    auto* grid = new QGridLayout(root);
    grid->setSpacing(14);
    int row = 0;

    auto* labels = new QVBoxLayout;
    // 29 and 30 sit on either side of the size where the title face starts; 30, 36 and 42 give
    // outlines of 5, 6 and 7.
    for (int size : {18, 22, 29, 30, 36, 42})
        labels->addWidget(UIKit::label(QStringLiteral("Taille %1 · Invocation").arg(size), size,
                                       UIKit::COL_TEXT));
    labels->addWidget(UIKit::label(QStringLiteral("★★★★★  → ←"), 22, UIKit::RARITY_COLORS.at(5)));
    labels->addWidget(UIKit::label(QStringLiteral("<b>x</b>"), 22, UIKit::COL_BAD));
    // The last two arguments turn on wrapping and centring. The long last word shows a break
    // inside a word when the column is narrow.
    labels->addWidget(
        UIKit::label(QStringLiteral("Réglages conservés sur cet appareil. Les "
                                    "chiffres restent visibles. Anticonstitutionnellement."),
                     19, UIKit::COL_MUTED, true, true));
    // The labels span rows 0 to 2 of column 0 and leave the counter alone, so the light states,
    // gold states and buttons land beside them in column 1. One more row there needs a larger
    // span.
    grid->addLayout(labels, row, 0, 3, 1);

    auto* states = new QHBoxLayout;
    const ButtonBoxes light = UIKit::button_boxes(UIKit::COL_PANEL_LIGHT);
    const ButtonBoxes gold = UIKit::button_boxes(darkened(UIKit::ACCENT, 0.28));
    for (ButtonState s : ButtonBoxes::STATES) states->addWidget(state_sample(light, s));
    grid->addLayout(states, row++, 1);
    auto* gold_states = new QHBoxLayout;
    for (ButtonState s : ButtonBoxes::STATES) gold_states->addWidget(state_sample(gold, s));
    grid->addLayout(gold_states, row++, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(UIKit::small_button(QStringLiteral("Fermer"), [] {}));
    auto* styled = new Button(QStringLiteral("Éveil"));
    UIKit::style_button(styled, darkened(UIKit::RARITY_COLORS.at(5), 0.35), 14, 20);
    buttons->addWidget(styled);
    auto* primary = new Button(QStringLiteral("Combattre"));
    primary->set_state_style(ButtonState::Normal, UIKit::primary_box());
    buttons->addWidget(primary);
    buttons->addWidget(new QPushButton(QStringLiteral("Bouton Qt")));
    auto* disabled = new QPushButton(QStringLiteral("Désactivé"));
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    grid->addLayout(buttons, row++, 1);

    auto* big = UIKit::big_button([] {});
    big->setText(QStringLiteral("Invoquer ×10"));
    grid->addWidget(big, row++, 0, 1, 2);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(style_sample(UIKit::box(UIKit::COL_PANEL), QStringLiteral("box")));
    boxes->addWidget(
        style_sample(UIKit::box(UIKit::COL_PANEL, 0, UIKit::COL_BAD, 1), QStringLiteral("box 0")));
    boxes->addWidget(style_sample(UIKit::tab_box(true), QStringLiteral("onglet actif")));
    boxes->addWidget(style_sample(UIKit::tab_box(false), QStringLiteral("onglet")));
    // The kit returns nothing when it has no frame for the request, so this row holds four samples
    // in the flat look and up to six with frames.
    if (auto f = UIKit::frame(QStringLiteral("panel"), QMarginsF(12, 12, 12, 12)))
        boxes->addWidget(style_sample(share(*f), QStringLiteral("frame")));
    if (auto f = UIKit::framed_panel(UIKit::COL_PANEL_LIGHT))
        boxes->addWidget(style_sample(share(*f), QStringLiteral("framed_panel")));
    grid->addLayout(boxes, row++, 0, 1, 2);

    auto* panels = new QHBoxLayout;
    // QColor(Qt::transparent) is spelled out because a braced loop list needs pairs of one type. A
    // flat panel given a transparent border is drawn with an ink one.
    for (const auto& [fill, border] : {std::pair{UIKit::COL_PANEL, UIKit::ACCENT},
                                       std::pair{UIKit::COL_PANEL_LIGHT, QColor(Qt::transparent)},
                                       std::pair{UIKit::accent_panel(), UIKit::ACCENT}}) {
        StylePanel* p = UIKit::panel(fill, border);
        auto* column = new QVBoxLayout(p);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(UIKit::label(QStringLiteral("Panneau"), 30, UIKit::ACCENT));
        auto* bar = UIKit::bar(UIKit::COL_GOOD, 12, 100);
        bar->setValue(64);
        column->addWidget(bar);
        auto* energy = UIKit::bar(UIKit::COL_ENERGY, 5, 100);
        energy->setValue(30);
        column->addWidget(energy);
        auto* hp = UIKit::bar(UIKit::COL_BAD, 28, 100);
        hp->setValue(85);
        column->addWidget(hp);
        panels->addWidget(p);
    }
    grid->addLayout(panels, row++, 0, 1, 2);

    auto* forms = new QHBoxLayout;
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(QStringLiteral("Pseudo"));
    forms->addWidget(edit);
    auto* read_only = new QLineEdit(QStringLiteral("lecture seule"));
    read_only->setReadOnly(true);
    forms->addWidget(read_only);
    auto* check = new QCheckBox(QStringLiteral("Particules"));
    check->setChecked(true);
    forms->addWidget(check);
    auto* list = new QComboBox;
    list->addItems({QStringLiteral("Monde"), QStringLiteral("Guilde")});
    forms->addWidget(list);
    // Without pictures in the package, the icon and the event art still take their places as empty
    // boxes of the size asked for.
    forms->addWidget(UIKit::icon(QStringLiteral("gemmes")));
    forms->addWidget(UIKit::art(QStringLiteral("event_fete"), {96, 48}));
    grid->addLayout(forms, row++, 0, 1, 2);
}

}  // namespace ardanel::testing
