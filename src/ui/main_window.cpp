#include "main_window.h"

#include <QVBoxLayout>

#include "label.h"
#include "theme.h"
#include "ui_kit.h"

namespace ardanel {

std::unique_ptr<QWidget> make_main_window() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Ardanel"));
    window->setObjectName(QStringLiteral("main_window"));
    window->resize(1280, 720);
    window->setAutoFillBackground(true);
    QPalette background = window->palette();
    background.setColor(QPalette::Window, UIKit::COL_BG);
    window->setPalette(background);
    UIKit::make_theme()->apply(window.get());
    auto* column = new QVBoxLayout(window.get());
    column->addWidget(UIKit::label(QStringLiteral("Ardanel"), 64, UIKit::ACCENT, false, true), 0,
                      Qt::AlignCenter);
    return window;
}

}  // namespace ardanel
