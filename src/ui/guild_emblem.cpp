// Guild crests: catalogue, defaults, cleaning, drawing from the atlas and the editor.
#include "guild_emblem.h"

#include <QCryptographicHash>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "core/packaged_files.h"
#include "core/rng.h"
#include "engine/colors.h"
#include "engine/flat_box.h"
#include "engine/flow_layout.h"
#include "engine/picture_cache.h"
#include "engine/text_label.h"
#include "ui/button.h"
#include "ui/interior_art.h"
#include "ui/ui_kit.h"

namespace ardanel {

namespace {

// The catalogue file as packaged, past any content pack.
Record _packaged_catalogue() {
    // Any failure ends in an empty object, which `usable` turns down, so `cfg` needs no separate
    // error path.
    std::ifstream in(PackagedFiles::root() + "/data/" + GuildEmblem::CATALOGUE + ".json",
                     std::ios::binary);
    if (!in) return Record::object();
    std::ostringstream text;
    text << in.rdbuf();
    Record r = parse_json(text.str(), JsonLimit{.bytes = 1 << 20});
    if (r.is_discarded()) return Record::object();
    normalize_numbers(r);
    return r;
}

bool _fraction(const Record& v) {
    return v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0;
}

// An unknown id counts as the first entry, the same fallback as in `entry`, so the drawn cell and
// the looked-up record agree.
int _position(const QStringList& ids, const QString& id) {
    const int at = ids.indexOf(id);
    return at < 0 ? 0 : at;
}

// The default among the first `pool` entries of a list: its last entry is kept for the editor
// and the random draw, unless it is the only one.
QString _pick(const QStringList& ids, int byte, bool keep_last) {
    if (ids.isEmpty()) return {};
    // With 8 entries and the last one kept back, the pool is 7 and a byte of 200 picks index 200 %
    // 7 = 4.
    const int pool = keep_last && ids.size() > 1 ? int(ids.size()) - 1 : int(ids.size());
    return ids[byte % pool];
}

}  // namespace

// ---- The crest record ------------------------------------------------------------------------

QString& EmblemDesign::part(const QString& key) {
    // A key that is none of these three falls through to the shape, so a misspelt key would read
    // or overwrite the shape.
    if (key == u"symbol") return symbol;
    if (key == u"color") return color;
    if (key == u"metal") return metal;
    return shape;
}

const QString& EmblemDesign::part(const QString& key) const {
    // The cast is harmless because the other overload only selects a member and writes nothing.
    return const_cast<EmblemDesign*>(this)->part(key);
}

Record EmblemDesign::to_record() const {
    return Record{{"shape", shape.toStdString()},
                  {"symbol", symbol.toStdString()},
                  {"color", color.toStdString()},
                  {"metal", metal.toStdString()}};
}

// ---- The catalogue ---------------------------------------------------------------------------

bool GuildEmblem::usable(const Record& c) {
    // Checks up front what the drawing code then relies on without asking again: filled lists, an
    // id on every entry, a symbol place in every shape, and a positive cell size and column count.
    if (!c.is_object()) return false;
    for (const Kind& kind : KINDS) {
        const Record& list = get_array(c, kind.list);
        if (list.empty()) return false;
        for (const Record& e : list)
            if (!e.is_object() || id_text(get_value(e, "id")).isEmpty()) return false;
    }
    const Record& shapes = get_array(c, "shapes");
    // Exactly four, because `render` expects the symbols to begin at atlas cell 12, after three
    // cells for each shape.
    if (shapes.size() != 4) return false;
    for (const Record& s : shapes) {
        const Record& at = get_value(s, "symbol");
        // The three fractions are the symbol's centre x, its centre y and its side, all relative
        // to the crest's side.
        if (!at.is_array() || at.size() != 3) return false;
        for (const Record& v : at)
            if (!_fraction(v)) return false;
    }
    const Record& atlas = get_object(c, "atlas");
    return get_int(atlas, "cell", 0) > 0 && get_int(atlas, "cols", 0) > 0;
}

const Record& GuildEmblem::cfg() {
    static Record kept = Record::object();
    static uint64_t generation = 0;
    static bool read = false;
    const uint64_t now = PackagedFiles::generation();
    // The flag forces a first read even if the generation is still 0. Later calls return the kept
    // record until the generation changes; it is then overwritten in place, so a reference taken
    // from here or from `entry` must not be held across that change.
    if (!read || generation != now) {
        read = true;
        generation = now;
        kept = PackagedFiles::data(CATALOGUE);
        // The current catalogue is tried first, then the packaged one; if neither passes, an empty
        // object stays, which callers test for with `empty()`.
        if (!usable(kept)) kept = _packaged_catalogue();
        if (!usable(kept)) kept = Record::object();
    }
    return kept;
}

// Numeric and text ids meet as text, so 3 and "3" name the same entry. Any other type gives an
// empty string, which no usable catalogue contains.
QString GuildEmblem::id_text(const Record& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number()) return QString::fromStdString(v.dump());
    return {};
}

// Catalogue order is kept, and it matters: `render` turns an id's position in this list into an
// atlas cell, so moving an entry changes the picture it gets.
QStringList GuildEmblem::ids(const QString& kind) {
    QStringList out;
    for (const Record& e : get_array(cfg(), kind.toStdString())) out << id_text(get_value(e, "id"));
    return out;
}

// An unknown id gives the first entry, and an empty list gives the shared empty object, so the
// result can be read without a check.
const Record& GuildEmblem::entry(const QString& kind, const QString& id) {
    const Record& list = get_array(cfg(), kind.toStdString());
    for (const Record& e : list)
        if (id_text(get_value(e, "id")) == id) return e;
    return list.empty() ? empty_object() : list.front();
}

// ---- Default, cleaning, random ---------------------------------------------------------------

EmblemDesign GuildEmblem::default_for(const QString& tag) {
    // The crest follows from the tag alone, in any letter case, with one digest byte for each
    // part. Changing the byte numbers or the length of a list changes the default crests of
    // existing tags.
    if (cfg().empty()) return {};
    const QByteArray digest =
        QCryptographicHash::hash(tag.toUpper().toUtf8(), QCryptographicHash::Sha256);
    // A plain char may be signed: without the cast, a byte of 200 could read as -56 and make the
    // index in `_pick` negative.
    auto byte = [&](int i) { return int(static_cast<unsigned char>(digest[i])); };
    EmblemDesign out;
    out.shape = _pick(ids(QStringLiteral("shapes")), byte(0), false);
    out.symbol = _pick(ids(QStringLiteral("symbols")), byte(1), false);
    out.color = _pick(ids(QStringLiteral("colors")), byte(2), true);
    out.metal = _pick(ids(QStringLiteral("metals")), byte(3), true);
    return out;
}

// Starts from the tag's default and overwrites only the parts whose id the catalogue lists, so one
// unknown part does not cost the others.
EmblemDesign GuildEmblem::clean(const Record& emblem, const QString& tag) {
    EmblemDesign out = default_for(tag);
    if (!emblem.is_object() || out.empty()) return out;
    for (const Kind& kind : KINDS) {
        const QString given = id_text(get_value(emblem, kind.key));
        if (ids(QString::fromLatin1(kind.list)).contains(given))
            out.part(QString::fromLatin1(kind.key)) = given;
    }
    return out;
}

EmblemDesign GuildEmblem::random_emblem() {
    EmblemDesign out;
    for (const Kind& kind : KINDS) {
        const QStringList list = ids(QString::fromLatin1(kind.list));
        // One empty list gives up the whole design, so no half-filled crest is returned.
        if (list.isEmpty()) return {};
        out.part(QString::fromLatin1(kind.key)) = list[int(global_rng().pick(list.size()))];
    }
    return out;
}

// The widget is handed over without a parent: the caller places it in a layout or deletes it.
GuildCrest* GuildEmblem::crest(const Record& emblem, const QString& tag, int side) {
    auto* out = new GuildCrest(clean(emblem, tag));
    out->setFixedSize(side, side);
    return out;
}

// ---- Drawing ---------------------------------------------------------------------------------

QImage GuildEmblem::render(const EmblemDesign& emblem, const QSize& size) {
    // The image is at least 1x1, so the early returns below give a transparent picture rather than
    // a null one.
    QImage out(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QImage atlas = PictureCache::image(QString::fromLatin1(ATLAS_PATH));
    if (emblem.empty() || atlas.isNull() || cfg().empty()) return out;
    const Record& atlas_rec = get_object(cfg(), "atlas");
    const int cell = int(get_int(atlas_rec, "cell", 1));
    const int cols = int(get_int(atlas_rec, "cols", 1));
    const int s = std::min(size.width(), size.height());
    if (s <= 0) return out;
    // The crest is a centred square: in a 100x60 area its side is 60 and it starts at (20, 0).
    const QPointF origin((size.width() - s) / 2.0, (size.height() - s) / 2.0);

    const int k = _position(ids(QStringLiteral("shapes")), emblem.shape);
    const int j = _position(ids(QStringLiteral("symbols")), emblem.symbol);
    const QColor back = hex_color(
        QString::fromStdString(get_string(entry(QStringLiteral("colors"), emblem.color), "hex")));
    const QColor metal = hex_color(
        QString::fromStdString(get_string(entry(QStringLiteral("metals"), emblem.metal), "hex")));

    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    auto draw = [&](int i, const QRectF& target, const QColor* tint) {
        // Cells are numbered row by row. With 4 columns of 64 pixels, cell 13 is column 1 of row
        // 3, at (64, 192).
        const QRect from((i % cols) * cell, (i / cols) * cell, cell, cell);
        QImage piece = PictureCache::region(atlas, from);
        // A piece that comes back null is left out and the other layers are still drawn.
        if (piece.isNull()) return;
        if (tint) piece = PictureCache::tinted(piece, Tint::of(*tint));
        p.drawImage(target, piece);
    };
    const QRectF square(origin, QSizeF(s, s));
    // Each shape owns three cells painted from back to front: the field in the chosen colour, a
    // layer in the metal, then one in its own colours. The third shape (k = 2) uses cells 6, 7 and
    // 8.
    draw(3 * k, square, &back);
    draw(3 * k + 1, square, &metal);
    draw(3 * k + 2, square, nullptr);

    // `k` comes from the ids of this same list, so it is in range. With a side of 128 and a place
    // of [0.5, 0.45, 0.5], the symbol is 64 wide and its corner is at (32, 25.6).
    const Record& at = get_value(get_array(cfg(), "shapes")[size_t(k)], "symbol");
    const double cx = to_double(at[0]), cy = to_double(at[1]), side = s * to_double(at[2]);
    const QRectF symbol(origin.x() + s * cx - side / 2, origin.y() + s * cy - side / 2, side, side);
    // Symbols follow the 12 shape cells, two apiece, the metal layer under the untinted one: j = 3
    // uses 18 and 19.
    draw(12 + 2 * j, symbol, &metal);
    draw(13 + 2 * j, symbol, nullptr);
    return out;
}

GuildCrest::GuildCrest(const EmblemDesign& emblem, QWidget* parent)
    : QWidget(parent), _emblem(emblem) {
    // Presses pass through to the widget underneath, which lets a crest sit inside an option
    // button without taking its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GuildCrest::set_emblem(const EmblemDesign& emblem) {
    if (emblem == _emblem) return;
    _emblem = emblem;
    // An invalid size equals no real widget size, so the next paint has to render again.
    _drawn_size = QSize();
    update();
}

void GuildCrest::paintEvent(QPaintEvent*) {
    if (_emblem.empty()) return;
    const qreal ratio = devicePixelRatioF();
    // The picture is rendered in device pixels and kept until the size or the ratio changes. A
    // 58-pixel crest at a ratio of 1.5 is drawn at 87 pixels, and the ratio set on the image
    // brings it back to 58 on screen.
    if (_drawn_size != size() || _drawn_ratio != ratio) {
        _picture = GuildEmblem::render(_emblem, (QSizeF(size()) * ratio).toSize());
        _picture.setDevicePixelRatio(ratio);
        _drawn_size = size();
        _drawn_ratio = ratio;
    }
    QPainter(this).drawImage(QPointF(0, 0), _picture);
}

// ---- The editor ------------------------------------------------------------------------------

EmblemEditor::EmblemEditor(const Record& start, QWidget* parent) : QWidget(parent) {
    // An empty or non-object start means a new crest, which begins with a random one; otherwise
    // the start is cleaned, with a fixed tag filling the parts it lacks.
    const bool given = start.is_object() && !start.empty();
    emblem =
        given ? GuildEmblem::clean(start, QStringLiteral("ARD")) : GuildEmblem::random_emblem();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(8);
    auto* top = new QHBoxLayout();
    top->setSpacing(14);
    _preview = new GuildCrest(emblem);
    _preview->setFixedSize(128, 128);
    top->addWidget(_preview);
    auto* words = new QVBoxLayout();
    words->setSpacing(6);
    words->addWidget(UIKit::label(QStringLiteral("Insigne de la guilde"), 22, UIKit::COL_TEXT));
    words->addWidget(
        UIKit::label(QStringLiteral("Choisis une forme, un symbole, une couleur et un métal."), 17,
                     UIKit::COL_MUTED, true));
    _random = UIKit::small_button(QStringLiteral("Au hasard"), [this] {
        emblem = GuildEmblem::random_emblem();
        refresh();
    });
    _random->setObjectName(QStringLiteral("emblem_random"));
    words->addWidget(_random, 0, Qt::AlignLeft);
    words->addStretch(1);
    top->addLayout(words, 1);
    root->addLayout(top);

    for (size_t i = 0; i < GuildEmblem::KINDS.size(); ++i) {
        root->addWidget(
            UIKit::label(QString::fromUtf8(GuildEmblem::KINDS[i].caption), 18, UIKit::COL_MUTED));
        _rows[i] = new QWidget();
        _rows[i]->setObjectName(QStringLiteral("emblem_row_") +
                                QString::fromLatin1(GuildEmblem::KINDS[i].key));
        _flows[i] = new FlowLayout(_rows[i], 6, 6);
        _flows[i]->setContentsMargins(0, 0, 0, 0);
        root->addWidget(_rows[i]);
    }
    // Comes last because it needs the preview and all the rows. It also emits `changed` while
    // still in the constructor, before an owner can connect, so the owner reads the starting crest
    // from `emblem`.
    refresh();
}

std::vector<Button*> EmblemEditor::options(const QString& key) const {
    std::vector<Button*> out;
    for (size_t i = 0; i < GuildEmblem::KINDS.size(); ++i) {
        if (key != QLatin1String(GuildEmblem::KINDS[i].key)) continue;
        // `refresh` takes replaced buttons out of the layout at once, so those still waiting to be
        // deleted are not returned.
        for (int n = 0; n < _flows[i]->count(); ++n)
            if (auto* b = qobject_cast<Button*>(_flows[i]->itemAt(n)->widget())) out.push_back(b);
    }
    return out;
}

void EmblemEditor::choose(const QString& key, const QString& id) {
    // The id is stored as given, so it should be one that `ids` lists for this part.
    emblem.part(key) = id;
    refresh();
}

// Rebuilds every row, not just the one that changed, because each shape and symbol option pictures
// the whole current crest. Listeners hear `changed` on every call, even when the same option is
// chosen again.
void EmblemEditor::refresh() {
    _preview->set_emblem(emblem);
    for (size_t i = 0; i < GuildEmblem::KINDS.size(); ++i) {
        // The pressed option's own button is among those taken away: it goes at the end of the
        // frame, after its press has been handled.
        while (QLayoutItem* item = _flows[i]->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                // Deletion waits for the event loop, so the old button is hidden now to keep it
                // from showing among the new ones.
                w->hide();
                w->deleteLater();
            }
            // takeAt hands the layout item over to the caller, and deleting it leaves its widget
            // alone.
            delete item;
        }
        if (emblem.empty()) continue;
        const GuildEmblem::Kind& kind = GuildEmblem::KINDS[i];
        for (const QString& id : GuildEmblem::ids(QString::fromLatin1(kind.list)))
            _flows[i]->addWidget(_option(kind, id));
    }
    Q_EMIT changed(emblem);
}

Button* EmblemEditor::_option(const GuildEmblem::Kind& kind, const QString& id) {
    const QString key = QString::fromLatin1(kind.key);
    const QString list = QString::fromLatin1(kind.list);
    const bool selected = emblem.part(key) == id;
    const bool pictured = key == u"shape" || key == u"symbol";
    auto* button = new Button();
    button->setObjectName(QStringLiteral("emblem_%1_%2").arg(key, id));
    button->setCheckable(true);
    button->setChecked(selected);
    button->setToolTip(QString::fromStdString(get_string(GuildEmblem::entry(list, id), "name")));
    button->setFixedSize(pictured ? QSize(58, 58) : QSize(44, 44));
    // One box for every state: the selected option alone has the thick accent border.
    auto box = UIKit::box(UIKit::COL_PANEL_LIGHT, 10,
                          selected ? UIKit::ACCENT : at_alpha(Qt::white, 0.08), selected ? 3 : 1);
    box->set_border_all(selected ? 3 : 1);
    for (ButtonState state : ButtonBoxes::STATES) button->set_state_style(state, box);

    auto* inside = new QHBoxLayout(button);
    if (pictured) {
        // The option shows the current crest with just this part swapped, so it previews the
        // result of choosing it.
        EmblemDesign look = emblem;
        look.part(key) = id;
        inside->setContentsMargins(4, 4, 4, 4);
        inside->addWidget(new GuildCrest(look));
    } else {
        inside->setContentsMargins(7, 7, 7, 7);
        auto* swatch = new ColorRect(
            hex_color(QString::fromStdString(get_string(GuildEmblem::entry(list, id), "hex"))));
        swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(swatch);
    }
    // `key` and `id` are captured by value: the id passed in refers to a list that is gone once
    // `refresh` ends, long before a click.
    connect(button, &QPushButton::clicked, this, [this, key, id] { choose(key, id); });
    return button;
}

}  // namespace ardanel
