/*
 * Makes the top-level widget with its size, theme and centred title, and leaves showing it to the
 * caller. The theming step stands on its own, so other root widgets can share the look.
 */
#include "main_window.h"

#include <QVBoxLayout>

#include "engine/text_label.h"
#include "theme.h"
#include "ui_kit.h"

namespace ardanel {

void theme_root(QWidget* root) {
    root->setAutoFillBackground(true);
    // palette() is read-only, so a copy is changed and set back; autofill makes Qt paint the
    // Window role.
    QPalette background = root->palette();
    background.setColor(QPalette::Window, UIKit::COL_BG);
    root->setPalette(background);
    UIKit::make_theme()->apply(root);
}

std::unique_ptr<QWidget> make_main_window() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Ardanel"));
    window->setObjectName(QStringLiteral("main_window"));
    window->resize(1280, 720);
    theme_root(window.get());
    auto* column = new QVBoxLayout(window.get());
    column->addWidget(UIKit::label(QStringLiteral("Ardanel"), 64, UIKit::ACCENT, false, true), 0,
                      Qt::AlignCenter);
    return window;
}

}  // namespace ardanel
