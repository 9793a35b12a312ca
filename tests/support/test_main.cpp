// The main() of every test binary. Listing the tests (test discovery) starts no application;
// a run gets the offscreen platform and a private runtime folder when built with Qt.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/packaged_files.h"

#ifdef ARDANEL_TEST_QT
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ardanel::PackagedFiles::set_root(ARDANEL_BUILD_DIR);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
#ifdef ARDANEL_TEST_QT
    setenv("QT_QPA_PLATFORM", std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "offscreen", 1);
    QTemporaryDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
    // Per-user files of tests never touch the real user's folders.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app.setApplicationName("ardanel-tests");
    return RUN_ALL_TESTS();
#else
    return RUN_ALL_TESTS();
#endif
}
