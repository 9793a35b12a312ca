// One guild crest drawn at 80 units from the packaged atlas, as a crest picture draws itself
// when first shown (goal: under 0.2 ms). Uses the generated emblem atlas.
#include <benchmark/benchmark.h>

#include <QImage>
#include <vector>

#include "engine/picture_cache.h"
#include "ui/guild_emblem.h"

namespace ardanel {
namespace {

void BM_CrestAt80(benchmark::State& state) {
    if (PictureCache::image(QString::fromLatin1(GuildEmblem::ATLAS_PATH)).isNull()) {
        state.SkipWithError("the packaged emblem atlas is missing");
        return;
    }
    // The crests of a guild list: several tags, several looks.
    std::vector<EmblemDesign> crests;
    for (const char* tag : {"ARD", "LUNE", "FEU", "OR", "NUIT", "AZUR", "ROC", "VENT"})
        crests.push_back(GuildEmblem::default_for(QString::fromLatin1(tag)));
    size_t i = 0;
    for (auto _ : state) {
        QImage picture = GuildEmblem::render(crests[i++ % crests.size()], QSize(80, 80));
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_CrestAt80)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ardanel
