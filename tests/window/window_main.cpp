// The main() of the real-window test: its own X display. It starts Xvfb (the display number
// comes back on a pipe, no TCP), runs the tests on the xcb platform, and stops its Xvfb by pid.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/packaged_files.h"

namespace {

pid_t g_xvfb = 0;

// Starts Xvfb and answers its display (":N"), or empty when it could not start.
std::string _start_xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    g_xvfb = fork();
    if (g_xvfb < 0) return {};
    if (g_xvfb == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
               "1600x1000x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

void _stop_xvfb() {
    if (g_xvfb <= 0) return;
    kill(g_xvfb, SIGTERM);
    waitpid(g_xvfb, nullptr, 0);
    g_xvfb = 0;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ardanel::PackagedFiles::set_root(ARDANEL_BUILD_DIR);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    const std::string display = _start_xvfb();
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb could not start (scripts/setup.sh installs it)\n");
        _stop_xvfb();
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int code = 1;
    {
        QTemporaryDir runtime;
        setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
        QStandardPaths::setTestModeEnabled(true);
        QApplication app(argc, argv);
        app.setApplicationName("ardanel-tests");
        code = RUN_ALL_TESTS();
    }
    _stop_xvfb();
    return code;
}
