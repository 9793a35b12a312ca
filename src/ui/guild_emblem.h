#pragma once
// Guild crests: the crest record, the packaged catalogue of shapes, symbols, colours and metals,
// the crest a tag gives, the cleaning of any crest received, the crest picture drawn from the
// emblem atlas and the crest editor.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

#include "core/record.h"

class QBoxLayout;

namespace ardanel {

class Button;
class FlowLayout;
class TextLabel;

// A crest: four ids of the catalogue. Empty only when the catalogue could not be read.
struct EmblemDesign {
    QString shape, symbol, color, metal;

    bool empty() const { return shape.isEmpty(); }
    // The part of a key ("shape", "symbol", "color" or "metal").
    QString& part(const QString& key);
    const QString& part(const QString& key) const;
    // The wire form: a record of the four keys in the order of the kinds.
    Record to_record() const;
    bool operator==(const EmblemDesign&) const = default;
};

class GuildCrest;
class EmblemEditor;

class GuildEmblem {
  public:
    GuildEmblem() = delete;
    using Crest = GuildCrest;
    using Editor = EmblemEditor;

    static constexpr const char* CATALOGUE = "guild_emblems";
    static constexpr const char* ATLAS_PATH = "assets/guild/emblems.png";
    // Each crest key and its catalogue list, in the order of cleaning, drawing and the editor.
    struct Kind {
        const char* key;
        const char* list;
        const char* caption;
    };
    static constexpr std::array<Kind, 4> KINDS = {{{"shape", "shapes", "Forme"},
                                                   {"symbol", "symbols", "Symbole"},
                                                   {"color", "colors", "Couleur du fond"},
                                                   {"metal", "metals", "Métal"}}};

    // The catalogue, read on first use (again only when the packaged files change). A catalogue
    // that fails the check gives way to the packaged file, and when that fails too to an empty
    // record: every crest then draws nothing and the editor offers nothing.
    static const Record& cfg();
    // Whether a catalogue can be drawn from: four shapes with [cx, cy, size] in 0..1, no empty
    // list, every entry a record with an id, an atlas cell and column count above 0.
    static bool usable(const Record& catalogue);

    // The ids of a list ("shapes", "symbols", "colors", "metals") as texts, in file order.
    static QStringList ids(const QString& kind);
    // The entry of that list with that id, else the list's first (an empty record without one).
    static const Record& entry(const QString& kind, const QString& id);

    // The crest a tag gives: from the SHA-256 of the upper-cased tag's UTF-8 bytes. The last
    // colour and the last metal are never a default (unless the list holds only that one).
    static EmblemDesign default_for(const QString& tag);
    // A crest that certainly draws, from any value received: the tag's default for each part
    // that is missing or no id of its list, the whole default for a value that is no record.
    static EmblemDesign clean(const Record& emblem, const QString& tag);
    // One id of each whole list, drawn with the run's generator.
    static EmblemDesign random_emblem();
    // The crest picture of clean(emblem, tag), side units square, letting presses pass.
    static GuildCrest* crest(const Record& emblem, const QString& tag, int side = 80);

    // The crest drawn in a picture of that size: a centred square as large as the smaller side,
    // transparent around it; a transparent picture for an empty crest or a missing atlas.
    static QImage render(const EmblemDesign& emblem, const QSize& size);

    // An id value written as text: a text as it is, a number as its digits, anything else empty.
    static QString id_text(const Record& v);
};

// The crest picture: redrawn when it is given another crest or another size.
class GuildCrest : public QWidget {
    Q_OBJECT
  public:
    explicit GuildCrest(const EmblemDesign& emblem = {}, QWidget* parent = nullptr);

    const EmblemDesign& emblem() const { return _emblem; }
    void set_emblem(const EmblemDesign& emblem);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    EmblemDesign _emblem;
    QImage _picture;
    QSize _drawn_size;
    qreal _drawn_ratio = 0;
};

// The crest editor: a preview with "Au hasard", then one row of option buttons per kind.
class EmblemEditor : public QWidget {
    Q_OBJECT
  public:
    // A start crest that is no record or empty gives a random crest; any other is cleaned
    // against the default of the fixed tag ARD.
    explicit EmblemEditor(const Record& start = Record(), QWidget* parent = nullptr);

    // The crest being composed, read by the host when it sends it.
    EmblemDesign emblem;

    GuildCrest* preview() const { return _preview; }
    Button* random_button() const { return _random; }
    // The option buttons of a kind's row ("shape", ...), in list order.
    std::vector<Button*> options(const QString& key) const;

    // Sets a part and refreshes, as a press on its option does.
    void choose(const QString& key, const QString& id);
    void refresh();

  Q_SIGNALS:
    void changed(const ardanel::EmblemDesign& emblem);

  private:
    Button* _option(const GuildEmblem::Kind& kind, const QString& id);

    GuildCrest* _preview = nullptr;
    Button* _random = nullptr;
    std::array<QWidget*, 4> _rows{};
    std::array<FlowLayout*, 4> _flows{};
};

}  // namespace ardanel
