// Avatar figures and the art lookup: twenty avatar figures at scale 3 walking, posed and
// painted into a 1280 x 720 frame (goal: 3 ms a frame), and the picture of a cached art id
// (goal: 1 µs). Uses the generated packaged art.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "engine/frame_clock.h"
#include "rules/cosmetic_config.h"
#include "ui/articulated_hero.h"
#include "ui/avatar_sprite.h"
#include "ui/illustrated_art.h"

namespace ardanel {
namespace {

void BM_TwentyAvatarsFrame(benchmark::State& state) {
    const Record items = CosmeticConfig::data().value("items", Record());
    std::vector<std::unique_ptr<AvatarSprite>> figures;
    FrameClock::instance().set_manual(true);
    for (int i = 0; i < 20; ++i) {
        // Each figure another mix of the catalogue's pieces.
        Record av = CosmeticConfig::default_avatar();
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it.value().is_array() && !it.value().empty())
                av[it.key()] =
                    it.value()[size_t(i * 7 + int(it.key().size())) % it.value().size()]["id"];
        auto s = std::make_unique<AvatarSprite>();
        s->setup(av, 3);
        s->walking = true;
        s->set_facing_left(i % 2 == 1);
        s->show();
        if (i % 5 == 0) s->wave(1e9);
        if (!s->body() || !s->body()->rig()) {
            state.SkipWithError("the packaged avatar rigs are missing");
            return;
        }
        figures.push_back(std::move(s));
    }
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        FrameClock::instance().step(0.016);  // every figure's frame: time, wave, walk, pose
        frame.fill(QColor(25, 20, 49));
        QPainter p(&frame);
        for (size_t i = 0; i < figures.size(); ++i) {
            const AvatarSprite& s = *figures[i];
            p.save();
            p.translate(30 + 120 * double(i % 10), 120 + 300 * double(i / 10));
            p.drawImage(0, 0, AvatarSprite::shadow_picture(s.side()));  // as the figure does
            s.body()->rig()->paint_figure(p);
            p.restore();
        }
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    figures.clear();
    FrameClock::instance().set_manual(false);
}
BENCHMARK(BM_TwentyAvatarsFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_CachedArtTexture(benchmark::State& state) {
    const QString id = QStringLiteral("icon_gemmes");
    if (IllustratedArt::texture(id).isNull()) {
        state.SkipWithError("the packaged interface art is missing");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(IllustratedArt::texture(id).cacheKey());
}
BENCHMARK(BM_CachedArtTexture)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace ardanel
