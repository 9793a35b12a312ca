/*
 * Sets a chapter's stage buttons along a fixed path over its picture and paints that picture
 * beneath them. setup() turns the chapter into a range of global stage indexes, loads the picture
 * and creates the buttons; _layout() then places them, and runs again on a resize because the
 * places are fractions of the drawn rectangle. Layout and painting both ask drawn_rect(), which
 * keeps buttons and picture aligned. _buttons and _boss grow in step, so an index means the same
 * stage in both. setup() adds to them and clears nothing, so one widget takes one call.
 */
#include "chapter_map.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "engine/colors.h"
#include "engine/picture_cache.h"
#include "state/player_data.h"
#include "ui/button.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

constexpr int MIN_HEIGHT_NARROW = 1080;
constexpr int MIN_HEIGHT_WIDE = 1000;
constexpr int DECOR_MAX = 64;
// Under the buttons, and in place of a missing picture.
const QColor DARK_FILL(20, 16, 36, 230);

// Boss buttons are wider because setup() adds " · Boss" to their text. The wide map is allowed a
// lower minimum height, so its buttons are less tall too.
QSize button_size(bool boss, bool wide) {
    if (wide) return boss ? QSize(120, 62) : QSize(92, 62);
    return boss ? QSize(130, 82) : QSize(100, 82);
}

}  // namespace

// Each place is 0.089 of the height above the one before. On a drawn height of 1080 that is about
// 96 pixels, enough for the 82 pixel narrow buttons not to overlap.
const QPointF ChapterMap::PLACE[PLACES] = {
    {0.14, 0.86},  {0.23, 0.771}, {0.31, 0.682}, {0.5, 0.593},  {0.64, 0.504},
    {0.73, 0.415}, {0.68, 0.326}, {0.73, 0.237}, {0.79, 0.148}, {0.88, 0.059}};

ChapterMap::ChapterMap(PlayerData& player, QWidget* parent) : QWidget(parent), _player(player) {
    setObjectName(QStringLiteral("chapter_map"));
}

QPointF ChapterMap::place(int k, int n) {
    if (n <= PLACES) return PLACE[std::clamp(k, 1, PLACES) - 1];
    // n is above ten here, so n - 1 is not zero. For k = 2 of n = 19, along is 1 / 18 * 9 = 0.5:
    // halfway up the first leg, at (0.185, 0.8155).
    const double along = double(std::clamp(k, 1, n) - 1) / double(n - 1) * (PLACES - 1);
    // The last stage gives along = 9, and leg 9 would read past the table. Held at 8, it leaves t
    // = 1, which is the tenth place exactly.
    const int leg = std::min(static_cast<int>(std::floor(along)), PLACES - 2);
    const double t = along - leg;
    return PLACE[leg] + (PLACE[leg + 1] - PLACE[leg]) * t;
}

QString ChapterMap::picture_path(const QString& decor) {
    if (decor.isEmpty() || decor.size() > DECOR_MAX) return {};
    // Slashes and dots are refused with the rest, so an id cannot lead out of the picture folder.
    // One bad character drops the whole path, and setup() goes on without a picture.
    for (const QChar c : decor) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_')) return {};
    }
    return QStringLiteral("assets/chibi/map_%1.png").arg(decor);
}

ChapterMap::Span ChapterMap::span(const StageData& stages, int chapter_index) {
    const Record& chapters = stages.chapters();
    Span out;
    if (chapter_index < 0 || static_cast<size_t>(chapter_index) >= chapters.size()) return out;
    out.first = static_cast<int>(std::clamp<int64_t>(
        get_int(chapters[static_cast<size_t>(chapter_index)], "first_index", 0), 0,
        stages.stage_count()));
    // first is already within the stage count, so the bounds of this clamp are in order, as
    // std::clamp requires. A chapter starting at 12 whose end reads as 8 gets end 12, an empty
    // span.
    out.end = std::clamp(stages.chapter_end(chapter_index), out.first, stages.stage_count());
    return out;
}

void ChapterMap::setup(int chapter_index, int selected_index) {
    const StageData& stages = _player.stage_data;
    chapter = chapter_index;
    // A first index out of order or past the stage list gives fewer buttons, never a bad index.
    const Span stages_of = span(stages, chapter_index);
    first = stages_of.first;
    const int end = stages_of.end;
    chosen = selected_index;
    setMinimumHeight(MIN_HEIGHT_NARROW);

    const QString path =
        picture_path(QString::fromStdString(stages.chapter_decor(chapter_index)));
    _picture = path.isEmpty() ? QImage() : PictureCache::image(path);

    for (int i = first; i < end; ++i) {
        const Record& stage = stages.stage(i);
        bool boss = false;
        for (const Record& enemy : get_array(stage, "enemies")) {
            boss = boss || get_bool(enemy, "boss", false);
        }
        const QString id = QString::fromStdString(get_string(stage, "id"));
        auto* button = new Button(boss ? id + QStringLiteral(" · Boss") : id, this);
        button->setObjectName(QStringLiteral("map_stage_%1").arg(i));
        button->setToolTip(QString::fromStdString(get_string(stage, "name")));
        button->resize(button_size(boss, false));
        button->setEnabled(_player.is_stage_unlocked(i));
        // A count compared with a global index: with 5 stages cleared, indexes 0 to 4 are marked,
        // whichever chapter they belong to.
        const bool cleared = i < _player.stages_cleared;
        const auto look = UIKit::box(DARK_FILL, 14, cleared ? UIKit::COL_GOOD : UIKit::ACCENT,
                                     i == chosen ? 3 : 1);
        for (const ButtonState s : {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed,
                                    ButtonState::HoverPressed}) {
            button->set_state_style(s, look);
        }
        // A locked stage keeps its box, dimmed.
        button->set_state_style(ButtonState::Disabled,
                                UIKit::box(at_alpha(DARK_FILL, 0.55), 14,
                                           at_alpha(UIKit::COL_MUTED, 0.35), 1));
        button->setProperty("cleared", cleared);
        button->setProperty("chosen", i == chosen);
        button->setProperty("boss", boss);
        connect(button, &QPushButton::clicked, this, [this, i] { Q_EMIT selected(i); });
        _buttons.push_back(button);
        _boss.push_back(boss);
    }
    _layout();
}

QRectF ChapterMap::drawn_rect() const {
    // Without a picture the map's own rectangle stands for the drawn one, so every button
    // still has its place.
    if (_picture.isNull()) return QRectF(rect());
    return UIKit::art_rect(_picture.size(), size());
}

void ChapterMap::_layout() {
    const bool is_wide = wide();
    // The choice depends on the width alone, so changing the minimum height during a resize cannot
    // flip it back and forth.
    setMinimumHeight(is_wide ? MIN_HEIGHT_WIDE : MIN_HEIGHT_NARROW);
    const QRectF drawn = drawn_rect();
    const int n = static_cast<int>(_buttons.size());
    for (int k = 1; k <= n; ++k) {
        Button* button = _buttons[static_cast<size_t>(k - 1)];
        const QSize size = button_size(_boss[static_cast<size_t>(k - 1)], is_wide);
        const QPointF at = place(k, n);
        const QPointF centre(drawn.left() + at.x() * drawn.width(),
                             drawn.top() + at.y() * drawn.height());
        const double lo_x = drawn.left() + INSET;
        const double lo_y = drawn.top() + INSET;
        // On a drawn width of 400 from x = 0, a 100 pixel button at the last place would start at
        // 302 and is pulled back to 296. The inner max keeps the upper bound from falling below
        // the lower one when the button is wider than the drawn area.
        const double x = std::clamp(centre.x() - size.width() / 2.0, lo_x,
                                    std::max(lo_x, drawn.right() - size.width() - INSET));
        const double y = std::clamp(centre.y() - size.height() / 2.0, lo_y,
                                    std::max(lo_y, drawn.bottom() - size.height() - INSET));
        button->setGeometry(QRect(QPoint(static_cast<int>(std::lround(x)),
                                         static_cast<int>(std::lround(y))),
                                  size));
    }
}

void ChapterMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _layout();
}

void ChapterMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    if (_picture.isNull()) {
        p.fillRect(rect(), DARK_FILL);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(drawn_rect(), _picture);
}

}  // namespace ardanel
