#pragma once
// A widget test's screenshot: the pending layouts run, then the widget is grabbed and saved as
// build/screenshots/<this binary's layer>/<name>.png for a reviewer to look at.

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>
#include <string>

#include "support/test_output.h"

namespace ardanel::testing {

#ifdef ARDANEL_TEST_LAYER
inline bool save_screenshot(QWidget& widget, const std::string& name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return widget.grab().save(QString::fromStdString(screenshot_path(name).string()));
}
#endif

}  // namespace ardanel::testing
