// Guild crests: the tag's default, the cleaning of received crests, the catalogue's check and
// fallbacks, the drawing on a small atlas and the editor driven by presses.
#include "ui/guild_emblem.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTest>
#include <QVBoxLayout>
#include <set>

#include "core/packaged_files.h"
#include "engine/flat_box.h"
#include "engine/frame_fixture.h"
#include "support/test_output.h"
#include "support/test_support.h"
#include "support/widget_screenshot.h"
#include "ui/button.h"
#include "ui/main_window.h"
#include "ui/social_art.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::ScopedPackagedOverride;
using testing::ScopedPackagedRoot;
using testing::TempDir;

// Tests the crest code against the packaged catalogue, and against small catalogues swapped in for
// one scope. The id lists come from the catalogue active at the moment of the call, so expected
// values are worked out from positions in those lists rather than from fixed names where possible.
// The default crest of a tag is the common thread: cleaning, the editor and the crest widget all
// fall back on it. Drawing is checked pixel by pixel on an atlas made of plain cells, so each
// expected colour follows from the geometry alone. The editor is then driven by mouse presses, and
// its emitted crests, option borders and preview must agree.
QStringList _ids(const char* kind) {
    return GuildEmblem::ids(QString::fromLatin1(kind));
}

// The first four digest bytes choose shape, symbol, colour and metal, in that order, each reduced
// modulo a list size.
TEST(GuildEmblemDefault, TagDigestPicksEachPart) {
    const QByteArray d = QCryptographicHash::hash("ARD", QCryptographicHash::Sha256);
    // Pinning the bytes first separates a wrong digest from a wrong choice. The cast matters
    // because QByteArray holds plain char: where char is signed, 240 would read as -16 and give a
    // negative index.
    ASSERT_EQ(uint8_t(d[0]), 106);
    ASSERT_EQ(uint8_t(d[1]), 240);
    ASSERT_EQ(uint8_t(d[2]), 190);
    ASSERT_EQ(uint8_t(d[3]), 33);
    const EmblemDesign ard = GuildEmblem::default_for(QStringLiteral("ARD"));
    EXPECT_EQ(ard.shape, _ids("shapes")[106 % 4]);
    // 106 % 4 is 2, so the third shape is expected.
    EXPECT_EQ(ard.shape, _ids("shapes")[2]);
    EXPECT_EQ(ard.symbol, _ids("symbols")[240 % _ids("symbols").size()]);
    // The divisor is one less than the list size, so the last colour can't be reached. With five
    // colours, for example, 190 % 4 gives index 2.
    EXPECT_EQ(ard.color, _ids("colors")[190 % (_ids("colors").size() - 1)]);
    EXPECT_EQ(ard.metal, _ids("metals")[33 % (_ids("metals").size() - 1)]);
    // Letter case does not matter.
    EXPECT_EQ(GuildEmblem::default_for(QStringLiteral("ard")), ard);
    EXPECT_EQ(GuildEmblem::default_for(QStringLiteral("aRd")), ard);
    // The empty tag: the digest of the empty text.
    const QByteArray e = QCryptographicHash::hash("", QCryptographicHash::Sha256);
    const EmblemDesign empty = GuildEmblem::default_for({});
    // No special case is expected for an empty tag: its digest goes through the same choice and
    // gives a full crest.
    EXPECT_EQ(empty.shape, _ids("shapes")[uint8_t(e[0]) % 4]);
    EXPECT_EQ(empty.metal, _ids("metals")[uint8_t(e[3]) % (_ids("metals").size() - 1)]);
}

TEST(GuildEmblemDefault, NeverTheLastColourOrMetal) {
    const QString last_color = _ids("colors").back();
    const QString last_metal = _ids("metals").back();
    std::set<QString> colors;
    // Many different tags spread the digest bytes over the lists, so a default that could reach
    // the last entry would show up here.
    for (int i = 0; i < 10000; ++i) {
        const EmblemDesign e = GuildEmblem::default_for(QStringLiteral("G%1").arg(i));
        ASSERT_NE(e.color, last_color) << i;
        ASSERT_NE(e.metal, last_metal) << i;
        colors.insert(e.color);
    }
    // The last colour was ruled out on each pass, so a count of size - 1 means that every other
    // colour turned up at least once.
    EXPECT_EQ(colors.size(), size_t(_ids("colors").size() - 1));
    // The random crest can take them.
    bool color = false, metal = false;
    // The draw is random, so the loop allows up to 2000 tries and stops once both last entries
    // have been seen, not necessarily in the same crest.
    for (int i = 0; i < 2000 && !(color && metal); ++i) {
        const EmblemDesign r = GuildEmblem::random_emblem();
        color = color || r.color == last_color;
        metal = metal || r.metal == last_metal;
    }
    EXPECT_TRUE(color);
    EXPECT_TRUE(metal);
}

TEST(GuildEmblemClean, ReceivedValues) {
    const QString tag = QStringLiteral("LUNE");
    const EmblemDesign def = GuildEmblem::default_for(tag);
    // Takes the shape after the default one, wrapping at the end: a default at index 3 gives (3 +
    // 1) % 4 = 0. The given shape thus differs from the default, and a part wrongly replaced would
    // be noticed.
    const QString shape = _ids("shapes")[(_ids("shapes").indexOf(def.shape) + 1) % 4];
    const QString symbol =
        _ids("symbols")[0] == def.symbol ? _ids("symbols")[1] : _ids("symbols")[0];
    // With more than one entry in the list, the last colour and metal can't be the tag's default,
    // so they differ from it without a search.
    const QString color = _ids("colors").back();
    const QString metal = _ids("metals").back();
    const Record mine{{"shape", shape.toStdString()},
                      {"symbol", symbol.toStdString()},
                      {"color", color.toStdString()},
                      {"metal", metal.toStdString()}};
    struct Case {
        const char* name;
        Record given;
        EmblemDesign expected;
    };
    // Each variant copies the good record and spoils one thing, so the other three parts must come
    // through unchanged.
    Record unknown_shape = mine;
    unknown_shape["shape"] = "pentagone";
    Record missing_metal = mine;
    missing_metal.erase("metal");
    Record extra = mine;
    extra["motto"] = "Toujours";
    Record number_part = mine;
    number_part["symbol"] = 3;
    // Two levels of fallback: a value that is not an object gives the whole default crest, while
    // an object is judged part by part and only the bad part takes the default.
    const std::vector<Case> cases = {
        {"null", Record(), def},
        {"text", Record("ecu"), def},
        {"number", Record(7), def},
        {"list", Record::array({"ecu"}), def},
        {"own", mine, {shape, symbol, color, metal}},
        {"unknown shape", unknown_shape, {def.shape, symbol, color, metal}},
        {"missing metal", missing_metal, {shape, symbol, color, def.metal}},
        {"extra key", extra, {shape, symbol, color, metal}},
        {"number part", number_part, {shape, def.symbol, color, metal}},
    };
    for (const Case& c : cases) {
        const EmblemDesign got = GuildEmblem::clean(c.given, tag);
        EXPECT_EQ(got, c.expected) << c.name;
        const Record wire = got.to_record();
        // Exactly four keys may go out, so the extra motto must not survive cleaning.
        EXPECT_EQ(wire.size(), 4u) << c.name;
        // The key order counts too: sorted alphabetically, color would come first instead of
        // shape.
        EXPECT_EQ(wire.begin().key(), "shape") << c.name;
    }
}

// ---- The catalogue's check -------------------------------------------------------------------

std::string _catalogue(const std::string& colors, const std::string& metals,
                       const std::string& symbols = R"([{"id": "a"}, {"id": "b"}])",
                       const std::string& atlas = R"({"cell": 4, "cols": 8})") {
    // The arguments are spliced in as raw JSON, so a test can pass a wrong type or an empty list.
    // The four shapes are fixed; their symbol triple is centre x, centre y and side, as fractions
    // of the crest's square. Only s2 is off centre.
    return R"({"shapes": [{"id": "s0", "symbol": [0.5, 0.5, 0.25]},
                          {"id": "s1", "symbol": [0.5, 0.5, 0.25]},
                          {"id": "s2", "symbol": [0.25, 0.75, 0.5]},
                          {"id": "s3", "symbol": [0.5, 0.5, 0.25]}],
               "symbols": )" +
           symbols + R"(, "colors": )" + colors + R"(, "metals": )" + metals + R"(, "atlas": )" +
           atlas + "}";
}

// With one entry, size - 1 is 0 and can't serve as a divisor. The sole colour and the sole metal
// must then be picked, whatever the tag.
TEST(GuildEmblemCatalogue, OneColourIsItsOwnDefault) {
    ScopedPackagedOverride pack(
        {{"data/guild_emblems.json", _catalogue(R"([{"id": "rouge", "hex": "#ff0000"}])",
                                                R"([{"id": "or", "hex": "#ffd700"}])")}});
    for (const char* tag : {"A", "B", "ARD", ""}) {
        const EmblemDesign e = GuildEmblem::default_for(QString::fromLatin1(tag));
        EXPECT_EQ(e.color, "rouge");
        EXPECT_EQ(e.metal, "or");
    }
}

TEST(GuildEmblemCatalogue, FaultyPackGivesWayToThePackagedFile) {
    // Read before any override is in place, so that it holds the packaged list to compare with.
    const QStringList packaged = _ids("symbols");
    // A valid one-entry list that serves for colours and metals alike, so the parts not under test
    // stay sound.
    const std::string one = R"([{"id": "x", "hex": "#ffffff"}])";
    const std::vector<std::pair<const char*, std::string>> faults = {
        {"empty symbols", _catalogue(one, one, "[]")},
        {"empty colours", _catalogue("[]", one)},
        {"colours a text", _catalogue(R"("rouge")", one)},
        {"cell 0", _catalogue(one, one, R"([{"id": "a"}])", R"({"cell": 0, "cols": 8})")},
        {"cols missing", _catalogue(one, one, R"([{"id": "a"}])", R"({"cell": 8})")},
        {"entry without id", _catalogue(R"([{"hex": "#ffffff"}])", one)},
        {"three shapes", R"({"shapes": [{"id": "a", "symbol": [0.5, 0.5, 0.5]},
                                        {"id": "b", "symbol": [0.5, 0.5, 0.5]},
                                        {"id": "c", "symbol": [0.5, 0.5, 0.5]}],
                             "symbols": [{"id": "a"}], "colors": [{"id": "x"}],
                             "metals": [{"id": "x"}], "atlas": {"cell": 4, "cols": 8}})"},
        {"symbol out of 0..1", R"({"shapes": [{"id": "a", "symbol": [0.5, 1.5, 0.5]},
                                        {"id": "b", "symbol": [0.5, 0.5, 0.5]},
                                        {"id": "c", "symbol": [0.5, 0.5, 0.5]},
                                        {"id": "d", "symbol": [0.5, 0.5, 0.5]}],
                             "symbols": [{"id": "a"}], "colors": [{"id": "x"}],
                             "metals": [{"id": "x"}], "atlas": {"cell": 4, "cols": 8}})"},
        {"symbol of two", R"({"shapes": [{"id": "a", "symbol": [0.5, 0.5]},
                                        {"id": "b", "symbol": [0.5, 0.5, 0.5]},
                                        {"id": "c", "symbol": [0.5, 0.5, 0.5]},
                                        {"id": "d", "symbol": [0.5, 0.5, 0.5]}],
                             "symbols": [{"id": "a"}], "colors": [{"id": "x"}],
                             "metals": [{"id": "x"}], "atlas": {"cell": 4, "cols": 8}})"},
        {"not json", "{"},
    };
    // Each override lasts for one pass, so the faults don't pile up. Getting the packaged symbols
    // back, even when the fault lies in the colours or the atlas, shows that the faulty file is
    // dropped whole and not merged.
    for (const auto& [name, text] : faults) {
        ScopedPackagedOverride pack({{"data/guild_emblems.json", text}});
        EXPECT_EQ(_ids("symbols"), packaged) << name;
        EXPECT_FALSE(GuildEmblem::default_for(QStringLiteral("ARD")).empty()) << name;
    }
}

TEST(GuildEmblemCatalogue, NoUsableCatalogueDrawsNothing) {
    // Declared before the scoped root, so it is destroyed after it and the folder outlives its use
    // as the packaged root.
    TempDir root;
    root.write("data/guild_emblems.json", R"({"shapes": []})");
    ScopedPackagedRoot scoped(root.path());
    EXPECT_TRUE(GuildEmblem::cfg().empty());
    EXPECT_TRUE(GuildEmblem::default_for(QStringLiteral("ARD")).empty());
    EXPECT_TRUE(GuildEmblem::clean(Record{{"shape", "ecu"}}, QStringLiteral("ARD")).empty());
    EXPECT_TRUE(GuildEmblem::random_emblem().empty());
    EXPECT_TRUE(GuildEmblem::entry(QStringLiteral("colors"), QStringLiteral("x")).empty());
    // The design has all four parts set, so the transparent centre comes from the lack of a
    // catalogue and not from an empty crest.
    const QImage picture = GuildEmblem::render(EmblemDesign{"a", "b", "c", "d"}, QSize(40, 40));
    EXPECT_EQ(qAlpha(picture.pixel(20, 20)), 0);
    // Building the editor must also work without a catalogue; it then offers no options of any
    // kind.
    EmblemEditor editor(Record{{"shape", "ecu"}});
    for (const auto& kind : GuildEmblem::KINDS)
        EXPECT_TRUE(editor.options(QString::fromLatin1(kind.key)).empty()) << kind.key;
}

// ---- Drawing on a small atlas ----------------------------------------------------------------

// Cells of 4 pixels, 8 to a row: shape backgrounds and the metal layers of both symbols white,
// every other layer transparent.
std::map<std::string, std::string> _atlas_files() {
    // 32 x 8 pixels make two rows of eight 4-pixel cells, numbered 0 to 15.
    QImage atlas(32, 8, QImage::Format_ARGB32);
    atlas.fill(Qt::transparent);
    // Cell 12, for example, is column 4 of row 1, so it covers x 16 to 19 and y 4 to 7.
    auto fill_cell = [&](int i, QColor c) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) atlas.setPixelColor((i % 8) * 4 + x, (i / 8) * 4 + y, c);
    };
    // Each shape takes three cells with its background first, so the backgrounds are cells 0, 3, 6
    // and 9. The symbols follow from cell 12 with two cells each, which puts their metal layers at
    // 12 and 14. White cells let the tint appear as the exact catalogue colour.
    for (int k = 0; k < 4; ++k) fill_cell(3 * k, Qt::white);
    fill_cell(12, Qt::white);
    fill_cell(14, Qt::white);
    return {{"data/guild_emblems.json",
             _catalogue(R"([{"id": "rouge", "hex": "#ff0000"}, {"id": "vert", "hex": "#00ff00"}])",
                        R"([{"id": "noir", "hex": "#000000"}, {"id": "bleu", "hex": "#0000ff"}])")},
            {"assets/guild/emblems.png", testing::png_bytes(atlas)}};
}

TEST(GuildEmblemDrawing, CentredSquareAndSymbolSquare) {
    ScopedPackagedOverride pack(_atlas_files());
    // 200 x 120: a 120 square from x 40 to 160; shape s0 puts a symbol of side 30 at its centre.
    const QImage p = GuildEmblem::render(EmblemDesign{"s0", "a", "rouge", "bleu"}, QSize(200, 120));
    ASSERT_EQ(p.size(), QSize(200, 120));
    auto at = [&](int x, int y) { return p.pixelColor(x, y); };
    EXPECT_EQ(at(20, 60).alpha(), 0);
    EXPECT_EQ(at(180, 60).alpha(), 0);
    // Points near two opposite corners of the square show that the background fills it, while x 20
    // and x 180 lie outside and stay transparent.
    EXPECT_EQ(at(45, 5), QColor(255, 0, 0));
    EXPECT_EQ(at(155, 115), QColor(255, 0, 0));
    // The symbol square: (100, 60) +- 15, in the metal colour.
    EXPECT_EQ(at(100, 60), QColor(0, 0, 255));
    // 13 pixels from the centre on both axes is still inside the half side of 15, so the corners
    // of the symbol are covered as well.
    EXPECT_EQ(at(87, 47), QColor(0, 0, 255));
    EXPECT_EQ(at(112, 72), QColor(0, 0, 255));
    // Just outside: the symbol starts at y 45 and x 85, so y 40 and x 80 still show the
    // background.
    EXPECT_EQ(at(100, 40), QColor(255, 0, 0));
    EXPECT_EQ(at(80, 60), QColor(255, 0, 0));

    // Shape s2 ([0.25, 0.75, 0.5]) and symbol b: a 60 square centred at (40 + 30, 90).
    const QImage q = GuildEmblem::render(EmblemDesign{"s2", "b", "vert", "noir"}, QSize(200, 120));
    // Side 0.5 x 120 = 60 gives x 40 to 100 and y 60 to 120, which takes in (45, 65) but not (110,
    // 30). The comparison includes alpha, so a transparent pixel would not pass for black.
    EXPECT_EQ(q.pixelColor(70, 90), QColor(0, 0, 0));
    EXPECT_EQ(q.pixelColor(45, 65), QColor(0, 0, 0));
    EXPECT_EQ(q.pixelColor(110, 30), QColor(0, 255, 0));
    // Unknown ids draw as position 0 and the first colour.
    const QImage u = GuildEmblem::render(EmblemDesign{"?", "?", "?", "?"}, QSize(40, 40));
    // In a 40 square, s0 has a symbol of side 10 around (20, 20), so (2, 2) shows the first colour
    // and the centre shows the first metal, noir.
    EXPECT_EQ(u.pixelColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(u.pixelColor(20, 20), QColor(0, 0, 0));
    // An empty crest draws nothing.
    EXPECT_EQ(GuildEmblem::render({}, QSize(40, 40)).pixelColor(20, 20).alpha(), 0);
}

TEST(GuildEmblemDrawing, CrestWidgetPassesPresses) {
    // A null record stands for a guild that sent no crest, so the widget must show the default of
    // the tag.
    GuildCrest* crest = GuildEmblem::crest(Record(), QStringLiteral("ARD"), 72);
    EXPECT_EQ(crest->size(), QSize(72, 72));
    EXPECT_TRUE(crest->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(crest->emblem(), GuildEmblem::default_for(QStringLiteral("ARD")));
    // The crest was made without a parent, so the test deletes it itself.
    delete crest;
}

// ---- The editor ------------------------------------------------------------------------------

std::shared_ptr<FlatBox> _box(Button* b) {
    // The result is null when the button has no style of its own or one of another type, so
    // callers check it before reading the border.
    return std::dynamic_pointer_cast<FlatBox>(b->own_style(ButtonState::Normal));
}

TEST(GuildEmblemEditor, StartsOnTheCleanedCrestOfArd) {
    const QString color = _ids("colors").back();
    // Only the shape is unknown here; the other three parts are valid and must be kept, including
    // a last colour that no default would pick.
    EmblemEditor editor(Record{{"shape", "pentagone"},
                               {"symbol", "lion"},
                               {"color", color.toStdString()},
                               {"metal", "or"}});
    // The shape is the default of ARD, not of the guild's own tag.
    EXPECT_EQ(editor.emblem.shape, GuildEmblem::default_for(QStringLiteral("ARD")).shape);
    EXPECT_EQ(editor.emblem.symbol, "lion");
    EXPECT_EQ(editor.emblem.color, color);
    EXPECT_EQ(editor.emblem.metal, "or");
    EXPECT_EQ(editor.preview()->emblem(), editor.emblem);
    EXPECT_EQ(editor.options(QStringLiteral("shape")).size(), 4u);
    EXPECT_EQ(editor.options(QStringLiteral("color")).size(), size_t(_ids("colors").size()));
    EXPECT_EQ(editor.options(QStringLiteral("shape")).front()->size(), QSize(58, 58));
    EXPECT_EQ(editor.options(QStringLiteral("metal")).front()->size(), QSize(44, 44));
    // Index 1 relies on lion being the second symbol of the packaged catalogue.
    EXPECT_EQ(editor.options(QStringLiteral("symbol"))[1]->toolTip(), "Lion");
    // Without a start crest: a random one, with every part.
    EmblemEditor fresh;
    EXPECT_FALSE(fresh.emblem.empty());
    EXPECT_TRUE(_ids("metals").contains(fresh.emblem.metal));
}

TEST(GuildEmblemEditor, PressedOptionAloneHasTheAccentBorder) {
    QWidget window;
    theme_root(&window);
    auto* lay = new QVBoxLayout(&window);
    // The layout hands the editor to the window, which deletes it, so it is created on the heap.
    auto* editor = new EmblemEditor(
        Record{{"shape", "ecu"}, {"symbol", "lion"}, {"color", "azur"}, {"metal", "or"}});
    lay->addWidget(editor);
    std::vector<EmblemDesign> seen;
    QObject::connect(editor, &EmblemEditor::changed,
                     [&](const EmblemDesign& e) { seen.push_back(e); });
    window.resize(720, 700);
    window.show();
    QCoreApplication::processEvents();
    for (const auto& kind : GuildEmblem::KINDS) {
        const QString key = QString::fromLatin1(kind.key);
        // Options are taken to stand in catalogue order, so the last button belongs to the last
        // id.
        const QString target = _ids(kind.list).back();
        Button* option = editor->options(key).back();
        QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
        // Deferred deletions otherwise wait for an event loop. Sending them now removes widgets
        // that the press scheduled for deletion before the options are looked at again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(editor->emblem.part(key), target) << kind.key;
        ASSERT_FALSE(seen.empty());
        // The signal must carry the crest as it stands after the press, not the one before it.
        EXPECT_EQ(seen.back(), editor->emblem);
        int thick = 0;
        // The list is fetched again instead of reusing the pressed pointer, which may no longer be
        // valid after the deletions above.
        for (Button* b : editor->options(key)) {
            auto box = _box(b);
            ASSERT_TRUE(box);
            const bool mine = b == editor->options(key).back();
            EXPECT_EQ(b->isChecked(), mine) << kind.key;
            EXPECT_EQ(box->border.left(), mine ? 3 : 1) << kind.key;
            if (mine) {
                EXPECT_EQ(box->border_color, UIKit::ACCENT);
            }
            // The comparison adds 0 or 1, so the sum counts the thick borders; exactly one may
            // remain for each kind.
            thick += box->border.left() == 3;
        }
        EXPECT_EQ(thick, 1) << kind.key;
    }
    // Each shape option shows the current symbol and colours with its own shape.
    const auto shapes = editor->options(QStringLiteral("shape"));
    // The loop left the last shape selected, so the first option shows whether an option keeps its
    // own shape while following the other parts.
    auto* small = shapes.front()->findChild<GuildCrest*>();
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->emblem().shape, _ids("shapes").front());
    EXPECT_EQ(small->emblem().symbol, editor->emblem.symbol);
    EXPECT_EQ(small->emblem().color, editor->emblem.color);
    EXPECT_EQ(editor->preview()->emblem(), editor->emblem);

    const size_t before = seen.size();
    QTest::mouseClick(editor->random_button(), Qt::LeftButton);
    // A random crest can change all four parts, yet it must be announced by a single signal.
    EXPECT_EQ(seen.size(), before + 1);
    QCoreApplication::processEvents();
    testing::save_screenshot(window, "emblem_editor");
}

TEST(GuildEmblemGallery, CrestsOfSeveralTags) {
    QWidget window;
    theme_root(&window);
    auto* lay = new QHBoxLayout(&window);
    for (const char* tag : {"ARD", "LUNE", "FEU", "OR", "X", "ZZZ"})
        lay->addWidget(SocialArt::crest(QString::fromLatin1(tag), 96));
    // The same tag as the first crest, but with a given design, so the picture shows a chosen
    // crest beside the tag's default.
    lay->addWidget(SocialArt::crest(
        QStringLiteral("ARD"), 140,
        Record{
            {"shape", "banniere"}, {"symbol", "dragon"}, {"color", "sable"}, {"metal", "ivoire"}}));
    window.resize(900, 200);
    window.show();
    QCoreApplication::processEvents();
    testing::save_screenshot(window, "crests");
    SUCCEED();
}

}  // namespace
}  // namespace ardanel
