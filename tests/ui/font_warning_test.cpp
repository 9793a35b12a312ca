// A game started without its fonts says so once, naming the folder and the files.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "support/test_support.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

int g_font_warnings = 0;

void _count_font_warnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && message.contains(QStringLiteral("fonts"))) ++g_font_warnings;
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

// The fonts load once per run, so the check runs in a fresh process of its own.
TEST(FontWarning, MissingAndBrokenFacesAreNamedInOneWarning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testing::TempDir root;
            root.write("fonts/symboles.ttf", "not a font");
            testing::ScopedPackagedRoot packaged(root.path());
            qInstallMessageHandler(_count_font_warnings);
            UIKit::body_font();
            UIKit::bold_font();
            UIKit::title_font();
            std::exit(g_font_warnings == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "fonts missing or unreadable in .*: fonts/Nunito-SemiBold.woff, "
        "fonts/Nunito-ExtraBold.woff, fonts/LilitaOne-Regular.woff, fonts/symboles.ttf");
}

}  // namespace
}  // namespace ardanel
