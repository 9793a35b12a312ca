#pragma once
// Test failures print Qt values as text, not as byte dumps. Included in every translation unit
// of the Qt test binaries (see tests/CMakeLists.txt), so that all of them print alike.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <iosfwd>

// Found by argument-dependent lookup, so they live beside the Qt types, outside any namespace.
void PrintTo(const QString& text, std::ostream* os);      // "text", UTF-8, controls escaped
void PrintTo(const QByteArray& bytes, std::ostream* os);  // "bytes", non-text bytes as \xNN
void PrintTo(const QColor& color, std::ostream* os);      // #rrggbb, #aarrggbb with alpha
