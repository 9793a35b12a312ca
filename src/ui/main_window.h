#pragma once
// The game's top-level window.

#include <QWidget>
#include <memory>

namespace ardanel {

// Gives a root widget the game's background colour and a fresh theme (with the accent of now).
void theme_root(QWidget* root);

// The themed main window at its start size (1280 × 720), with the game's name in its middle;
// not shown yet.
std::unique_ptr<QWidget> make_main_window();

}  // namespace ardanel
