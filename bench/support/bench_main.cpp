// The main of every benchmark binary: packaged files from the build folder, and for the layers
// above the rules an offscreen Qt application.
#include <benchmark/benchmark.h>

#include "core/packaged_files.h"

#ifdef ARDANEL_BENCH_QT
#include <QApplication>
#include <cstdlib>
#endif

int main(int argc, char** argv) {
    ardanel::PackagedFiles::set_root(ARDANEL_BUILD_DIR);
#ifdef ARDANEL_BENCH_QT
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
