#include "main_window.h"

#include <QVBoxLayout>

#include "ui_kit.h"

namespace ardanel {

std::unique_ptr<QWidget> make_main_window() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Ardanel"));
    window->setObjectName(QStringLiteral("main_window"));
    window->resize(1280, 720);
    auto* column = new QVBoxLayout(window.get());
    column->setAlignment(Qt::AlignCenter);
    return window;
}

}  // namespace ardanel
