// The kit's palette, camp accent and fonts.
#include <QFontDatabase>

#include "core/packaged_files.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

// Registers the packaged faces once; a missing or unreadable file leaves Qt's own fallback for
// that family, said in one warning.
void _load_fonts() {
    static const bool loaded = [] {
        QStringList missing;
        for (const char* name : {"fonts/Nunito-SemiBold.woff", "fonts/Nunito-ExtraBold.woff",
                                 "fonts/LilitaOne-Regular.woff", "fonts/symboles.ttf"}) {
            const auto bytes = PackagedFiles::read(name);
            if (!bytes ||
                QFontDatabase::addApplicationFontFromData(QByteArray::fromStdString(*bytes)) < 0) {
                missing << QString::fromLatin1(name);
            }
        }
        if (!missing.isEmpty()) {
            qWarning(
                "fonts missing or unreadable in %s: %s; the text falls back to other faces "
                "(scripts/setup.sh "
                "fetches them)",
                qUtf8Printable(QString::fromStdString(PackagedFiles::root())),
                qUtf8Printable(missing.join(QStringLiteral(", "))));
        }
        return true;
    }();
    (void)loaded;
}

QFont _font(const QStringList& families, QFont::Weight weight) {
    _load_fonts();
    QFont font;
    font.setFamilies(families);
    font.setWeight(weight);
    font.setPixelSize(UIKit::DEFAULT_FONT_SIZE);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

void UIKit::set_camp(const QString& c) {
    camp = c;
    const auto it = CAMP_COLORS.find(c);
    ACCENT = it != CAMP_COLORS.end() ? it->second : CAMP_COLORS.at(QString());
}

QColor UIKit::accent_panel() {
    return at_alpha(darkened(ACCENT, 0.84), 0.92);
}

const QFont& UIKit::body_font() {
    static const QFont font = _font({BODY_FAMILY, SYMBOLS_FAMILY}, QFont::DemiBold);
    return font;
}

const QFont& UIKit::bold_font() {
    static const QFont font = _font({BOLD_FAMILY, SYMBOLS_FAMILY}, QFont::ExtraBold);
    return font;
}

const QFont& UIKit::title_font() {
    // The title face falls back to the body face, and through it to the symbols face.
    static const QFont font = [] {
        QFont f = _font({TITLE_FAMILY, BODY_FAMILY, SYMBOLS_FAMILY}, QFont::Normal);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
        return f;
    }();
    return font;
}

QFont UIKit::sized(const QFont& font, int pixel_size) {
    QFont f = font;
    f.setPixelSize(std::max(1, pixel_size));
    return f;
}

}  // namespace ardanel
