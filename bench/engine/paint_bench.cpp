// Painting style boxes and outlined text into a 1280×720 frame, as a screen full of panels,
// buttons and labels does.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "core/packaged_files.h"
#include "engine/flat_box.h"
#include "engine/frame_box.h"
#include "engine/frame_fixture.h"
#include "engine/outlined_text.h"

namespace ardanel {
namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr int COLUMNS = 8, ROWS = 8;  // 64 boxes a frame

QImage _frame() {
    QImage img(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(25, 20, 49));
    return img;
}

// The cells of a grid covering the frame.
std::vector<QRectF> _cells() {
    std::vector<QRectF> out;
    const double w = double(WIDTH) / COLUMNS, h = double(HEIGHT) / ROWS;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) out.emplace_back(c * w + 4, r * h + 4, w - 8, h - 8);
    return out;
}

// A rounded box with an ink border and a soft shadow, the look of flat panels and buttons.
FlatBox _rounded() {
    FlatBox box(QColor(0x41, 0x38, 0x6c));
    box.corner_radius = 16;
    box.border_color = QColor(0x1b, 0x14, 0x26);
    box.set_border_all(3);
    box.shadow_color = QColor(0x1b, 0x14, 0x26, 153);
    box.shadow_size = 1;
    box.shadow_offset = QPointF(0, 4);
    return box;
}

void BM_FlatBoxes(benchmark::State& state) {
    QImage img = _frame();
    const FlatBox box = _rounded();
    const auto cells = _cells();
    for (auto _ : state) {
        QPainter p(&img);
        for (const QRectF& r : cells) box.paint(p, r);
    }
}
BENCHMARK(BM_FlatBoxes)->Unit(benchmark::kMillisecond);

// The same boxes at a new size every frame, as while the window is resized: nothing is reused.
void BM_FlatBoxesResized(benchmark::State& state) {
    QImage img = _frame();
    const FlatBox box = _rounded();
    const auto cells = _cells();
    int frame = 0;
    for (auto _ : state) {
        QPainter p(&img);
        const double grow = (++frame % 100000) * 1e-3;  // a new size each time
        for (const QRectF& r : cells) box.paint(p, r.adjusted(0, 0, -grow / 8.0, -grow / 16.0));
    }
}
BENCHMARK(BM_FlatBoxesResized)->Unit(benchmark::kMillisecond);

// The small fixture frames served as the packaged ones while the benchmark runs.
class ServedFrames {
  public:
    ServedFrames() : _files(testing::standard_frame_files()) {
        PackagedFiles::set_override([this](std::string_view rel) -> std::optional<std::string> {
            const auto it = _files.find(std::string(rel));
            if (it == _files.end()) return std::nullopt;
            return it->second;
        });
    }
    ~ServedFrames() { PackagedFiles::clear_override(); }

  private:
    std::map<std::string, std::string> _files;
};

void BM_FrameBoxes(benchmark::State& state) {
    ServedFrames served;
    QImage img = _frame();
    auto panel = FrameBox::make("panel");
    auto button = FrameBox::make("button_alt", Tint{1.12, 1.12, 1.12, 1.0});
    auto header = FrameBox::make("header_bar");
    if (!panel || !button || !header) {
        state.SkipWithError("fixture frames missing");
        return;
    }
    panel->fill = QColor(0x2a, 0x23, 0x48);
    button->nominal = 56;
    button->max_scale = 0.9;
    const FrameBox* boxes[] = {&*panel, &*button, &*header};
    const auto cells = _cells();
    const bool resized = state.range(0);
    int frame = 0;
    for (auto _ : state) {
        QPainter p(&img);
        const double grow = resized ? (++frame % 100000) * 1e-3 : 0.0;
        for (size_t i = 0; i < cells.size(); ++i)
            boxes[i % 3]->paint(p, cells[i].adjusted(0, 0, -grow / 8.0, -grow / 16.0));
    }
}
// Argument 1: a new size every frame, as while the window is resized.
BENCHMARK(BM_FrameBoxes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::vector<OutlinedText> _labels() {
    std::vector<OutlinedText> out;
    const QString texts[] = {
        "Invocation", "Puissance 12 500", "Niv. 42 · E3",
        "Les chiffres, les états et les résultats des combats restent visibles."};
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
        QFont font;
        font.setPixelSize(i % 2 ? 18 : 34);
        OutlinedText t(texts[i % 4], font);
        t.set_color(QColor(0xf2, 0xee, 0xe3));
        t.set_outline(QColor(0x1b, 0x14, 0x26), i % 2 ? 4 : 5);
        t.set_wrap(i % 4 == 3);
        t.set_alignment(Qt::AlignCenter);
        out.push_back(t);
    }
    return out;
}

// Labels that stay the same from frame to frame, as most of a screen's do.
void BM_OutlinedText(benchmark::State& state) {
    QImage img = _frame();
    const auto labels = _labels();
    const auto cells = _cells();
    for (auto _ : state) {
        QPainter p(&img);
        for (size_t i = 0; i < cells.size(); ++i) labels[i].paint(p, cells[i]);
    }
}
BENCHMARK(BM_OutlinedText)->Unit(benchmark::kMillisecond);

// Every label laid out and drawn afresh: the frame in which a screen is built.
void BM_OutlinedTextFirstPaint(benchmark::State& state) {
    QImage img = _frame();
    const auto cells = _cells();
    for (auto _ : state) {
        const auto labels = _labels();
        QPainter p(&img);
        for (size_t i = 0; i < cells.size(); ++i) labels[i].paint(p, cells[i]);
    }
}
BENCHMARK(BM_OutlinedTextFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ardanel
