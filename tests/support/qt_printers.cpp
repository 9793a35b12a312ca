/*
 * Prints QString, QByteArray and QColor values for GoogleTest messages, sending both text types
 * through one quoting helper that is told whether bytes from 0x80 up can stay as they are.
 */
#include "qt_printers.h"

#include <cstdio>
#include <ostream>

namespace {

// Quoted with C escapes; bytes from 0x80 up are kept when they are valid UTF-8.
void _quote(const QByteArray& bytes, bool keep_high, std::ostream& os) {
    os << '"';
    for (const char c : bytes) {
        // As a signed char, byte 0xe9 would be negative and pass for a control below 0x20.
        const auto u = static_cast<unsigned char>(c);
        char hex[5];
        switch (c) {
            case '"':
                os << "\\\"";
                break;
            case '\\':
                os << "\\\\";
                break;
            case '\n':
                os << "\\n";
                break;
            case '\r':
                os << "\\r";
                break;
            case '\t':
                os << "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7f || (u >= 0x80 && !keep_high)) {
                    std::snprintf(hex, sizeof hex, "\\x%02x", u);
                    os << hex;
                } else {
                    os << c;
                }
        }
    }
    os << '"';
}

}  // namespace

void PrintTo(const QString& text, std::ostream* os) {
    _quote(text.toUtf8(), true, *os);
}

void PrintTo(const QByteArray& bytes, std::ostream* os) {
    // Bad UTF-8 decodes to U+FFFD, so the round trip changes it: a lone ff comes back as ef bf bd,
    // and the bytes from 0x80 up are then escaped.
    _quote(bytes, QString::fromUtf8(bytes).toUtf8() == bytes, *os);
}

void PrintTo(const QColor& color, std::ostream* os) {
    if (!color.isValid()) {
        *os << "QColor(invalid)";
        return;
    }
    const auto format = color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb;
    *os << color.name(format).toStdString();
}
