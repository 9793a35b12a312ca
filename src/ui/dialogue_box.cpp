/*
 * Runs a scene as a chain of steps: `play` starts it and waits on `finished`, `_start` copies its
 * lines and fades the box in, and `_show_line` puts up one line and starts its typing animation.
 * `_reveal` draws each typing step, and `_complete_line` is reached either from the end of that
 * animation or from a press. Presses then advance `_index` until `_end_scene` stops both
 * animations, hides the box and emits the signal. The two animations write to the label and to the
 * opacity effect, so each is stopped before what it works on is replaced.
 */
#include "dialogue_box.h"

#include <QCoro/QCoroSignal>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "avatar_sprite.h"
#include "button.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/text_label.h"
#include "hero_sprite.h"
#include "picture_box.h"
#include "state/player_data.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

constexpr int SKIP_WIDTH = 130, SKIP_HEIGHT = 56, SKIP_MARGIN = 20;
constexpr int PLATE_TOP = 60, PLATE_BOTTOM = 450;
// Both panel values, like PLATE_BOTTOM, are distances from the bottom edge; PLATE_TOP alone is
// measured from the top.
constexpr int PANEL_TOP = 440, PANEL_BOTTOM = 130, PANEL_SIDE = 16;

// The UTF-16 length of the first `count` code points.
qsizetype _units_of(const QString& text, qsizetype count) {
    qsizetype at = 0;
    // A surrogate pair is one character but two units: for "a", an emoji and "b", a count of 2
    // gives 1 + 2 = 3, so a cut never falls inside a pair.
    for (qsizetype k = 0; k < count && at < text.size(); ++k) {
        at += (text[at].isHighSurrogate() && at + 1 < text.size()) ? 2 : 1;
    }
    return at;
}

// Counts in the same unit as `_units_of` expects, so typing progress can be turned into a cut
// position.
qsizetype _code_points(const QString& text) {
    return text.toUcs4().size();
}

// The speaker's look as a waving avatar figure (the figure cleans the look against the
// cosmetics catalogue).
QWidget* _avatar_figure(const Record& look) {
    auto* figure = new AvatarSprite;
    figure->setObjectName(QStringLiteral("avatar_figure"));
    figure->setup(look, DialogueBox::AVATAR_SCALE);
    figure->wave();
    return figure;
}

}  // namespace

DialogueBox::DialogueBox(QWidget* parent) : StoryPlayer(parent) {
    hide();
    if (parent) setGeometry(parent->rect());

    _plate = new PictureBox(this);
    _plate->hide();

    _panel = new StylePanel({}, this);
    auto look =
        UIKit::box(QColor::fromRgbF(0.06, 0.05, 0.11, 0.97), 18, at_alpha(UIKit::ACCENT, 0.8), 2);
    look->set_content_margins_all(18);
    look->shadow_color = at_alpha(Qt::black, 0.6);
    look->shadow_size = 18;
    _panel->set_style(look);
    auto* row = new QHBoxLayout(_panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    _portrait_place = new QWidget;
    _portrait_place->setFixedSize(PORTRAIT_PLACE, PORTRAIT_PLACE);
    auto* place = new QGridLayout(_portrait_place);
    place->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_portrait_place, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    _name = UIKit::label({}, 24, StoryFile::DEFAULT_COLOR);
    column->addWidget(_name);
    _text = UIKit::label({}, 21, UIKit::COL_TEXT, true);
    // Typed from the top down: the lines already shown stay in place.
    _text->set_alignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(_text, 1);
    _hint = UIKit::label(QStringLiteral("Touche pour continuer"), 14, UIKit::COL_MUTED);
    _hint->set_alignment(Qt::AlignRight | Qt::AlignVCenter);
    _hint->hide();
    column->addWidget(_hint);
    row->addLayout(column, 1);

    _skip = UIKit::small_button(QStringLiteral("Passer"), [this] { _end_scene(); });
    _skip->setParent(this);
    _skip->setFixedSize(SKIP_WIDTH, SKIP_HEIGHT);
    _place();
}

double DialogueBox::typing_seconds(qsizetype characters) {
    // 110 characters take 2 seconds; 5 would take 0.09 and are held to 0.3, as is an empty line.
    return std::max(MIN_TYPING_SECONDS, static_cast<double>(characters) / CHARS_PER_SEC);
}

QString DialogueBox::fill_placeholders(const QString& text, const QString& pseudo,
                                       const QString& camp) {
    static const QString PSEUDO = QStringLiteral("{pseudo}");
    static const QString CAMP = QStringLiteral("{camp}");
    const QString who = pseudo.isEmpty() ? QStringLiteral("Invocateur") : pseudo;
    const QString side = camp.isEmpty() ? QStringLiteral("Lumière") : camp;
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        if (text.mid(at, PSEUDO.size()) == PSEUDO) {
            out += who;
            at += PSEUDO.size();
        } else if (text.mid(at, CAMP.size()) == CAMP) {
            out += side;
            at += CAMP.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

QCoro::Task<void> DialogueBox::play(QString id) {
    _start(id);
    co_await qCoro(this, &DialogueBox::finished);
}

void DialogueBox::_start(const QString& id) {
    if (!_story) _story = StoryFile::packaged();
    const std::vector<StoryLine>* lines = _story->scene(id);
    if (!lines || lines->empty()) {
        // The signal is put off because `play` begins to wait only after `_start` returns; emitted
        // here directly, it would be missed and the wait would not end.
        QTimer::singleShot(0, this, [this] { Q_EMIT finished(); });
        return;
    }
    _scene = id;
    _lines = *lines;
    _index = 0;

    _plate_id = StoryFile::plate(id);
    if (!_plate_id.isEmpty()) {
        // The art widget is built just to take its picture, then deleted.
        PictureBox* art = UIKit::art(_plate_id, {1, 1});
        _plate->set_picture(art->picture());
        delete art;
        _plate->show();
    } else {
        _plate->set_picture({});
        _plate->hide();
    }

    // The running fade holds a bare pointer to its opacity effect, and setGraphicsEffect deletes
    // the effect it replaces, so the fade has to stop first.
    if (_fade) _fade->stop();
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.0);
    setGraphicsEffect(effect);
    _fade = Timeline::shared().play(
        sequence(steps(tween(FADE_SECONDS, [effect](double p) { effect->setOpacity(p); }),
                       call([this] { setGraphicsEffect(nullptr); }))),
        this);
    show();
    raise();
    _show_line();
}

// Tries an illustration of the asked expression first, then the speaker's avatar look, then the
// sprite's plain portrait. The widget comes back for `_show_line` to place in the layout, and is
// deleted when the next line is shown.
QWidget* DialogueBox::_make_portrait(const StorySpeaker& speaker, const QString& expression) const {
    const QString id = speaker.portrait_id();
    if (UIKit::has_expression(id, expression))
        return UIKit::illustrated_portrait(id, PORTRAIT_WIDTH, expression);
    if (speaker.avatar) return _avatar_figure(*speaker.avatar);
    if (!speaker.sprite.isEmpty() && HeroSprite::has_sheet(speaker.sprite))
        return UIKit::illustrated_portrait(speaker.sprite, PORTRAIT_WIDTH);
    return nullptr;
}

void DialogueBox::_show_line() {
    const StoryLine& line = _lines[static_cast<size_t>(_index)];
    const StorySpeaker speaker = _story->speaker(line.who);
    _name->set_text(speaker.name);
    _name->set_color(speaker.color);

    delete _portrait;
    _portrait = _make_portrait(speaker, line.expression);
    if (_portrait) {
        static_cast<QGridLayout*>(_portrait_place->layout())
            ->addWidget(_portrait, 0, 0, Qt::AlignCenter);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        _portrait->show();
    }

    const PlayerData* player = PlayerData::instance();
    _full =
        fill_placeholders(line.text, player ? QString::fromStdString(player->username) : QString(),
                          player ? QString::fromStdString(player->camp) : QString());
    _characters = _code_points(_full);
    _typing = true;
    _hint->hide();
    // The previous tween must end before the first reveal, or it would go on writing its own
    // progress over the new line. `_full` and `_characters` are already set at this point because
    // `_reveal` reads both.
    if (_typing_animation) _typing_animation->stop();
    _reveal(0.0);
    _typing_animation = Timeline::shared().play(
        sequence(steps(tween(typing_seconds(_characters), [this](double p) { _reveal(p); }),
                       call([this] { _complete_line(); }))),
        this);
    Audio::instance().sfx(QStringLiteral("clic"), -10.0, 1.3);
}

void DialogueBox::_reveal(double progress) {
    // Rounding down shows a character only once its time has come: 10 characters at 0.55 show 5.
    // The separate case for 1.0 makes sure the last one appears.
    _shown =
        progress >= 1.0 ? _characters : static_cast<qsizetype>(std::floor(progress * _characters));
    if (_shown >= _characters) {
        _text->set_text(_full);
        return;
    }
    // The shown part keeps the line breaks of the whole text, so that no word jumps to the
    // next line as it types.
    const qsizetype end = _units_of(_full, _shown);
    OutlinedText whole = _text->outlined();
    whole.set_text(_full);
    QStringList shown;
    qsizetype cursor = 0;
    // Each wrapped line is searched for from the end of the one before, so repeated words do not
    // match an earlier place. With "Bonjour à toi" wrapped after "Bonjour" and `end` at 9, the
    // first line is taken whole (0 to 7), and the second starts at 8 and gives one unit, "à".
    for (const QString& line : whole.lines(std::max(1, _text->width()))) {
        const qsizetype start = _full.indexOf(line, cursor);
        if (start < 0 || start >= end) break;
        cursor = start + line.size();
        shown << _full.mid(start, std::min(cursor, end) - start);
    }
    _text->set_text(shown.join(u'\n'));
}

void DialogueBox::_complete_line() {
    if (_typing_animation) _typing_animation->stop();
    _reveal(1.0);
    _typing = false;
    _hint->show();
}

void DialogueBox::_end_scene() {
    // A box that is already hidden has no scene to end, so a repeated call does not emit
    // `finished` again.
    if (isHidden()) return;
    if (_typing_animation) _typing_animation->stop();
    if (_fade) _fade->stop();
    setGraphicsEffect(nullptr);
    _typing = false;
    // Hiding comes before the signal: a listener that starts another scene from it would otherwise
    // see that scene hidden at once.
    hide();
    Q_EMIT finished();
}

void DialogueBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // The press is accepted in any case, so it does not pass on to the parent; before a first
    // scene there are no lines to advance.
    if (event->button() != Qt::LeftButton || _lines.empty()) return;
    if (_typing) {
        _complete_line();
    } else if (_index + 1 < static_cast<int>(_lines.size())) {
        ++_index;
        _show_line();
    } else {
        _end_scene();
    }
}

void DialogueBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.45));
}

void DialogueBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _place();
}

// For a height of 1280 the plate covers 60 to 830 and the panel 840 to 1150, leaving a gap of 10
// between them. The zero floors keep a small window from giving negative sizes.
void DialogueBox::_place() {
    const int w = width(), h = height();
    _plate->setGeometry(0, PLATE_TOP, w, std::max(0, h - PLATE_TOP - PLATE_BOTTOM));
    _skip->move(w - SKIP_MARGIN - SKIP_WIDTH, SKIP_MARGIN);
    _panel->setGeometry(PANEL_SIDE, h - PANEL_TOP, std::max(0, w - 2 * PANEL_SIDE),
                        PANEL_TOP - PANEL_BOTTOM);
    // The button covers heights 20 to 76 and so overlaps the plate, which begins at 60; raising it
    // keeps it in front.
    _skip->raise();
}

}  // namespace ardanel
