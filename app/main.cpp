// The ardanel executable: packaged files beside the program, the settings singletons, then the
// main window.
#include <QApplication>

#include "core/packaged_files.h"
#include "ui/main_window.h"
#include "ui/visuals.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ardanel"));
    ardanel::PackagedFiles::set_root(QApplication::applicationDirPath().toStdString());
    ardanel::Visuals::instance();
    auto window = ardanel::make_main_window();
    window->show();
    return QApplication::exec();
}
