// Painting a full 1280 × 720 window of kit panels, buttons, bars and labels: milliseconds per
// frame (goal: under 4 ms), in the flat look and with framed pieces.
#include <benchmark/benchmark.h>

#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include "core/packaged_files.h"
#include "engine/text_label.h"
#include "ui/bar.h"
#include "ui/kit_fixture.h"
#include "ui/main_window.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

// Four rows of four panels, each with a title, two lines of text, two bars and two buttons.
std::unique_ptr<QWidget> full_window() {
    // The caller owns the root alone: panels, layouts and widgets become its children through Qt
    // and go with it.
    auto root = std::make_unique<QWidget>();
    theme_root(root.get());
    auto* grid = new QGridLayout(root.get());
    for (int i = 0; i < 16; ++i) {
        // The two remainders mix the looks: odd panels take the plain colour and even ones the
        // light one, while 0, 3, 6, 9, 12 and 15 get the accent colour and the other ten a
        // transparent one.
        StylePanel* panel = UIKit::panel(i % 2 ? UIKit::COL_PANEL : UIKit::COL_PANEL_LIGHT,
                                         i % 3 ? QColor(Qt::transparent) : UIKit::ACCENT, 12);
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(
            UIKit::label(QStringLiteral("Chapitre %1").arg(i + 1), 30, UIKit::ACCENT));
        column->addWidget(
            UIKit::label(QStringLiteral("Puissance 12 480 ★★★"), 16, UIKit::COL_TEXT));
        auto* hp = UIKit::bar(UIKit::COL_GOOD, 10, 100);
        // Runs from 20 for the first panel to 95 for the last, so the bars are filled to different
        // lengths.
        hp->setValue(20 + i * 5);
        column->addWidget(hp);
        auto* energy = UIKit::bar(UIKit::COL_ENERGY, 5, 100);
        // Falls from 90 to 30 over the sixteen panels.
        energy->setValue(90 - i * 4);
        column->addWidget(energy);
        auto* row = new QHBoxLayout;
        row->addWidget(UIKit::small_button(QStringLiteral("Combattre"), [] {}));
        row->addWidget(UIKit::small_button(QStringLiteral("Équipe"), [] {}));
        column->addLayout(row);
        // Row by row: panel 6 lands in row 1, column 2.
        grid->addWidget(panel, i / 4, i % 4);
    }
    root->resize(1280, 720);
    root->show();
    return root;
}

// Shared body of both benchmarks; only the files offered to the kit differ.
void paint_window(benchmark::State& state, bool framed) {
    if (framed) {
        auto files = testing::kit_frame_files();
        // The map is captured by value because the local one ends with this block, while the
        // override is called later, during building and painting.
        PackagedFiles::set_override([files](std::string_view rel) -> std::optional<std::string> {
            const auto it = files.find(std::string(rel));
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    }
    // Built after the override is set, so that pieces which read their pictures while being made
    // find the framed ones.
    auto window = full_window();
    QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
    window->render(&frame);  // first paint: layouts and caches
    for (auto _ : state) {
        window->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    // The override is global to the process and would otherwise reach the benchmarks run after
    // this one.
    if (framed) PackagedFiles::clear_override();
}

void BM_PaintFullWindowFlat(benchmark::State& state) {
    paint_window(state, false);
}
void BM_PaintFullWindowFramed(benchmark::State& state) {
    paint_window(state, true);
}

BENCHMARK(BM_PaintFullWindowFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFullWindowFramed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
