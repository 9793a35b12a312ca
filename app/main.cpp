// The ardanel executable.
#include <QCoreApplication>
#include <memory>

#include "core/packaged_files.h"
#include "net/api.h"
#include "state/content_pack.h"
#include "state/player_data.h"

namespace ardanel {
namespace {

// ---- Start-up of the run's singletons -------------------------------------------------------
// Content packs first (a pack must be mounted before any packaged file is read), then the
// server link, then the settings singletons, then the player state, which reads all of them.
// They live until the end of main, after the main screen is gone.
struct RunSingletons {
    std::unique_ptr<ContentPack> content;
    std::unique_ptr<Api> api;
    std::unique_ptr<PlayerData> player;
};

void start_run_singletons(RunSingletons& run) {
    run.content = std::make_unique<ContentPack>();
    run.api = std::make_unique<Api>();
    // STAND-IN: the sound and visual settings singletons are created here once they exist.
    run.player = std::make_unique<PlayerData>(*run.api);
}
// ---------------------------------------------------------------------------------------------

}  // namespace
}  // namespace ardanel

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ardanel"));
    ardanel::PackagedFiles::set_root(QCoreApplication::applicationDirPath().toStdString());
    ardanel::RunSingletons run;
    ardanel::start_run_singletons(run);
    // STAND-IN: the main screen is built and shown here, and the event loop runs while it lives.
    return 0;
}
