// The art resolvers: the lookup order of art ids, the room scenery and the camp badge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <set>

#include "core/packaged_files.h"
#include "engine/frame_box.h"
#include "engine/frame_fixture.h"
#include "engine/picture_cache.h"
#include "net/api.h"
#include "state/player_data.h"
#include "support/bare_root.h"
#include "support/test_output.h"
#include "support/test_support.h"
#include "support/user_folder_support.h"
#include "support/widget_screenshot.h"
#include "ui/articulated_hero.h"
#include "ui/camp_ornament.h"
#include "ui/illustrated_art.h"
#include "ui/interior_art.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

using testing::png_bytes;

// A picture of one colour. The tests tell sources apart by size, so each caller picks a size that
// no competing source has.
QImage _solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

// Every source of the lookup in a root of its own, each picture a size of its own.
class Resolver : public ::testing::Test {
  protected:
    // The file table is built by a static function because it is needed while the members are
    // still being initialised.
    Resolver() : files(_files()) {}

    // Maps packaged paths to file contents. The same id is often placed in two sources on purpose,
    // and the size of the picture that comes back then shows which source won.
    static std::map<std::string, std::string> _files() {
        QImage sheet(32, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&sheet);
        const QColor cells[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        // Four 8 x 8 cells side by side: red at x 0, green at 8, blue at 16 and yellow at 24. The
        // regions below pick a cell by its x, so a colour check can tell which cell was cut.
        for (int i = 0; i < 4; ++i) p.fillRect(8 * i, 0, 8, 8, cells[i]);
        // The painter has to finish before the sheet is encoded to PNG below.
        p.end();
        // Good entries next to faulty ones: regions that overrun or miss the 32 x 8 sheet, a sheet
        // name with a path in it, a missing sheet, absurd numbers and values of the wrong type.
        const Record atlas = {
            {"icon_Lumière", {{"sheet", "tst_ui"}, {"region", {0, 0, 8, 8}}}},
            {"tst_both", {{"sheet", "tst_ui"}, {"region", {8, 0, 8, 8}}}},
            {"event_fete", {{"sheet", "tst_ui"}, {"region", {16, 0, 8, 8}}}},
            {"icon_wide", {{"sheet", "tst_ui"}, {"region", {24, 0, 20, 20}}}},
            {"tst_outside", {{"sheet", "tst_ui"}, {"region", {100, 100, 8, 8}}}},
            {"tst_escape", {{"sheet", "../chibi/tst_ui"}, {"region", {0, 0, 8, 8}}}},
            {"tst_number", 3},
            {"tst_huge", {{"sheet", "tst_ui"}, {"region", {1e300, -1e300, 1e300, 8}}}},
            {"tst_nosheet", {{"sheet", "tst_missing"}, {"region", {0, 0, 8, 8}}}},
            {"tst_types", {{"sheet", 1}, {"region", "x"}}},
        };
        // Painted art comes back as a square whose side is the region's longer side divided by
        // 0.86, rounded up: 43 gives 50, 86 gives 100, and 60 x 30 gives 70 x 70 because 60 / 0.86
        // is 69.8.
        const Record painted = {
            {"brann", {{"sheet", "tst_paint"}, {"region", {0, 0, 43, 43}}}},
            {"chevalier_dechu", {{"sheet", "tst_paint"}, {"region", {0, 0, 86, 86}}}},
            {"seraphin", {{"sheet", "tst_paint"}, {"region", {0, 0, 60, 30}}}},
        };
        // The five landscapes share a height of 11 and differ in width, from 30 for peaks to 34
        // for tower, so a size alone names the landscape that answered.
        return {
            {"assets/chibi/interface.json", atlas.dump()},
            {"assets/chibi/tst_ui.png", png_bytes(sheet)},
            {"assets/chibi/atlas.json", painted.dump()},
            {"assets/chibi/tst_paint.png", png_bytes(_solid(100, 100, Qt::magenta))},
            {"assets/ui/events/event_fete.png", png_bytes(_solid(40, 20, Qt::cyan))},
            {"assets/chibi/peaks.png", png_bytes(_solid(30, 11, Qt::gray))},
            {"assets/chibi/forest.png", png_bytes(_solid(31, 11, Qt::gray))},
            {"assets/chibi/void.png", png_bytes(_solid(32, 11, Qt::gray))},
            {"assets/chibi/map_void.png", png_bytes(_solid(33, 11, Qt::gray))},
            {"assets/chibi/tower.png", png_bytes(_solid(34, 11, Qt::gray))},
            {"assets/visuals/tst_both.png", png_bytes(_solid(5, 5, Qt::white))},
            {"assets/visuals/tst_visual.png", png_bytes(_solid(6, 6, Qt::white))},
            {"assets/visuals/tst_outside.png", png_bytes(_solid(7, 7, Qt::white))},
            {"assets/visuals/tst_nosheet.png", png_bytes(_solid(4, 4, Qt::white))},
            {"assets/visuals/event_nuit.png", png_bytes(_solid(9, 9, Qt::white))},
            {"assets/visuals/Tst_upper.png", png_bytes(_solid(9, 9, Qt::white))},
        };
    }

    // Declared before the file override, so the root is in place when the override is made and
    // outlives it. Keep this order.
    testing::BareRoot root;
    testing::ScopedPackagedOverride files;
};

TEST_F(Resolver, LookupOrder) {
    struct Case {
        const char* id;
        QSize size;  // empty: nothing
        bool has_entry;
    };
    // Each row gives an id, the size that identifies the expected source, and whether the atlas
    // has a usable entry. The last two are independent: an entry can exist and still yield no
    // picture, as for tst_escape. For icon_wide, the 20 x 20 region at x 24 is cut to the 8 x 8
    // that the sheet still has there.
    const Case cases[] = {
        {"icon_Lumière", {8, 8}, true},       // an atlas key with an accent
        {"tst_both", {8, 8}, true},           // the atlas before the visuals folder
        {"event_fete", {40, 20}, true},       // the event picture before the atlas
        {"icon_wide", {8, 8}, true},          // a region clipped to its sheet
        {"tst_outside", {7, 7}, true},        // a region off the sheet: the next steps
        {"tst_escape", {}, true},             // a sheet name that would leave its folder
        {"tst_nosheet", {4, 4}, true},        // a missing sheet: the next steps
        {"tst_huge", {}, true},               // numbers beyond any sheet
        {"tst_types", {}, false},             // an entry of the wrong types is no entry
        {"portrait_brann", {50, 50}, false},  // painted art (ceil(43 / 0.86) = 50)
        {"brann", {50, 50}, false},
        {"story_chevalier", {100, 100}, false},  // through the alias table
        {"raid_seraphin", {70, 70}, false},
        {"story_void_start", {33, 11}, false},  // landscapes
        {"news_trials", {34, 11}, false},
        {"raid_hall", {32, 11}, false},
        {"news_update", {31, 11}, false},
        {"event_weekend", {30, 11}, false},
        {"event_nuit", {30, 11}, false},  // never the visuals folder
        {"event_../visuals/tst_visual", {30, 11}, false},
        {"tst_visual", {6, 6}, false},
        {"Tst_upper", {}, false},  // only plain names become paths
        {"../visuals/tst_visual", {}, false},
        {"nothing_at_all", {}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        // The ids hold accents as UTF-8 bytes, so the conversion is spelled out.
        const QString id = QString::fromUtf8(c.id);
        const QImage got = IllustratedArt::texture(id);
        if (c.size.isEmpty())
            EXPECT_TRUE(got.isNull()) << c.id;
        else
            EXPECT_EQ(got.size(), c.size) << c.id;
        // Checked apart from the picture. portrait_brann has art without an atlas entry, while
        // tst_outside has an entry although its picture comes from the visuals folder.
        EXPECT_EQ(IllustratedArt::has_entry(id), c.has_entry) << c.id;
    }
    // Green is the sheet's second cell. The rival picture in the visuals folder is white, so the
    // colour confirms the source as well as the size does.
    EXPECT_EQ(IllustratedArt::texture("tst_both").pixelColor(4, 4), QColor(Qt::green));
    // Made once and shared.
    EXPECT_EQ(IllustratedArt::texture("icon_Lumière").cacheKey(),
              IllustratedArt::texture("icon_Lumière").cacheKey());
    // The kit resolves through the lookup: catalogue names with accents find their icons.
    std::unique_ptr<PictureBox> icon(UIKit::icon(QStringLiteral("Lumière")));
    // 8 x 8 is the size of the atlas cell, so the kit was given the picture for icon_Lumière
    // although it was asked for the bare name.
    EXPECT_EQ(icon->picture().size(), QSize(8, 8));
    // Where a sheet region came from, for the figures that move it.
    const auto cut = IllustratedArt::sheet_region("icon_wide");
    // An ASSERT, because the next line reads through the optional.
    ASSERT_TRUE(cut);
    // The region is reported after clipping, 8 x 8 and not the 20 x 20 of the description, so a
    // caller that moves it stays on the sheet.
    EXPECT_EQ(cut->region, QRect(24, 0, 8, 8));
    // event_fete does have an atlas entry, but its picture comes from the events folder, so there
    // is no region to report. tst_visual has no entry at all.
    EXPECT_FALSE(IllustratedArt::sheet_region("event_fete"));
    EXPECT_FALSE(IllustratedArt::sheet_region("tst_visual"));
}

TEST_F(Resolver, ABrokenDescriptionIsEmptyAndReadOncePerGeneration) {
    int reads = 0;
    // Serves two paths and answers nothing for the rest, counting each time the atlas description
    // is asked for.
    PackagedFiles::set_override([&](std::string_view rel) -> std::optional<std::string> {
        if (rel == IllustratedArt::ATLAS_PATH) {
            ++reads;
            // Cut off in the middle of the array, so it cannot be parsed.
            return std::string("[1, 2");
        }
        if (rel == "assets/visuals/tst_visual.png") return png_bytes(_solid(6, 6, Qt::white));
        return std::nullopt;
    });
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(IllustratedArt::texture("icon_gemmes").isNull());
        EXPECT_FALSE(IllustratedArt::has_entry("icon_gemmes"));
    }
    // A broken atlas must not end the lookup: the visuals folder is still reached.
    EXPECT_EQ(IllustratedArt::texture("tst_visual").size(), QSize(6, 6));
    // The loop asks ten questions of the atlas and the line above one more, yet the file is read
    // once. The failed result is kept instead of being parsed again for every id.
    EXPECT_EQ(reads, 1);
    // These texts all parse, but none holds a usable entry: a number, a string, an empty list, and
    // an object whose entry is a list.
    for (const char* text : {"3", "\"text\"", "[]", "{\"icon_x\": []}"}) {
        files.set(IllustratedArt::ATLAS_PATH, text);
        EXPECT_TRUE(IllustratedArt::texture("icon_x").isNull()) << text;
    }
}

// --- Interiors --------------------------------------------------------------------------

int _index(QWidget* child) {
    // Counts widget siblings only, because children() also lists layouts and other plain objects.
    // Qt keeps the list in stacking order, so index 0 is the widget drawn first, beneath its
    // siblings. The child must have a parent widget.
    int i = 0;
    for (QObject* o : child->parentWidget()->children()) {
        if (o == child) return i;
        if (qobject_cast<QWidget*>(o)) ++i;
    }
    return -1;
}

TEST_F(Resolver, MountLiesJustAboveTheDimBackdrop) {
    // Replaces the whole atlas description from the fixture, so interior_team is its one entry;
    // the sheet it points to is still the fixture's.
    files.set("assets/chibi/interface.json",
              Record{{"interior_team", {{"sheet", "tst_ui"}, {"region", {0, 0, 8, 8}}}}}.dump());
    QWidget with_dim;
    // The dim layer is the page's first child, so the scenery has to land at index 1: above the
    // dimming and below the page's content. At index 0 the dim layer would darken it.
    new ColorRect(QColor(0, 0, 0, 150), &with_dim);
    new QWidget(&with_dim);
    auto* s = InteriorArt::mount(&with_dim, "team");
    EXPECT_EQ(s->objectName(), "DecorInterieur");
    EXPECT_EQ(_index(s), 1);
    EXPECT_EQ(s->art().size(), QSize(8, 8));
    EXPECT_TRUE(s->testAttribute(Qt::WA_TransparentForMouseEvents));
    QWidget plain;
    // On this page the first child is an ordinary widget and the ColorRect comes after it. The
    // scenery then goes to the very bottom, index 0.
    new QWidget(&plain);
    new ColorRect(Qt::black, &plain);
    EXPECT_EQ(_index(InteriorArt::mount(&plain, "team")), 0);
    // It follows the page's size.
    with_dim.resize(300, 200);
    // Qt holds back the resize event of a hidden widget until it is shown, so the geometry is
    // checked only after show() and a round of events.
    with_dim.show();
    QApplication::processEvents();
    EXPECT_EQ(s->geometry(), QRect(0, 0, 300, 200));
}

TEST_F(Resolver, ScheduleMountsAtTheEndOfTheFrameUnlessThePageIsGone) {
    auto* kept = new QWidget();
    new QLabel(kept);
    InteriorArt::schedule(kept, "gacha");
    EXPECT_EQ(kept->findChild<QWidget*>("DecorInterieur"), nullptr);  // not yet
    auto* freed = new QWidget();
    InteriorArt::schedule(freed, "gacha");
    delete freed;  // freed within the frame: no scenery, no fault
    // Runs the calls that were queued by schedule(): one for the page that is still there, one for
    // the page deleted before its turn came.
    QApplication::processEvents();
    auto* s = kept->findChild<QWidget*>("DecorInterieur");
    ASSERT_NE(s, nullptr);
    // The label was on the page before the scenery was mounted, so index 0 shows that the scenery
    // was put beneath it and not added on top.
    EXPECT_EQ(_index(s), 0);
    delete kept;
}

TEST_F(Resolver, HeaderAndBackdropAreBanners) {
    // Two entries, since the header needs both its scenery and the screen's icon. Each is an 8 x 8
    // cell of the fixture's sheet.
    files.set("assets/chibi/interface.json",
              Record{{"interior_quests", {{"sheet", "tst_ui"}, {"region", {0, 0, 8, 8}}}},
                     {"icon_nav_quests", {{"sheet", "tst_ui"}, {"region", {8, 0, 8, 8}}}}}
                  .dump());
    std::unique_ptr<QWidget> header(InteriorArt::header("quests", "Quêtes", "Chaque jour"));
    EXPECT_EQ(header->minimumHeight(), 126);
    // The search by object name gives a plain QWidget, so the cast also checks the type. The
    // ASSERT below then fails for a missing child as well as for one of another class.
    auto* banner =
        dynamic_cast<InteriorArt::Scenery*>(header->findChild<QWidget*>("DecorInterieur"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->banner);
    EXPECT_EQ(_index(banner), 0);
    const auto pictures = header->findChildren<PictureBox*>();
    // An ASSERT, because the next lines index the list. Exactly one PictureBox also means that the
    // scenery itself is not one.
    ASSERT_EQ(pictures.size(), 1);
    // The box keeps its 64 x 64 place whatever the picture measures; the picture inside is the 8 x
    // 8 atlas cell.
    EXPECT_EQ(pictures[0]->minimumSize(), QSize(64, 64));
    EXPECT_EQ(pictures[0]->picture().size(), QSize(8, 8));
    header->resize(600, 126);
    header->show();
    QApplication::processEvents();
    // The banner covers the whole header instead of taking a cell in its layout.
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 600, 126));
    testing::save_screenshot(*header, "interior_header");

    std::unique_ptr<StylePanel> panel(UIKit::panel(UIKit::COL_PANEL));
    auto* inside = new QVBoxLayout(panel.get());
    inside->addWidget(new QLabel("Contenu"));
    // Added after the label and still expected at index 0, so it must move itself below content
    // that is already there. The panel's layout does not count, as _index skips objects that are
    // not widgets.
    auto* back = InteriorArt::backdrop(panel.get(), "quests");
    EXPECT_TRUE(back->banner);
    EXPECT_EQ(_index(back), 0);
    panel->resize(300, 200);
    panel->show();
    QApplication::processEvents();
    // The backdrop keeps to the area inside the panel's contents margins, whereas the header's
    // banner above was checked against the full widget.
    EXPECT_EQ(back->geometry(), panel->contentsRect());
}

// --- Camp badge -------------------------------------------------------------------------

TEST_F(Resolver, CampOrnamentFollowsTheCamp) {
    files.set(Api::SERVER_CONFIG, R"({"url": ""})");
    // The sun is the red cell at x 0 and the moon the blue one at x 16, so one pixel of the badge
    // tells which of them was drawn.
    files.set("assets/chibi/interface.json",
              Record{{"icon_sun", {{"sheet", "tst_ui"}, {"region", {0, 0, 8, 8}}}},
                     {"icon_moon", {{"sheet", "tst_ui"}, {"region", {16, 0, 8, 8}}}}}
                  .dump());
    // Declared before api and player, so the user folder has already moved when they are built and
    // is put back only after both are destroyed.
    testing::ScopedUserFolder folder;
    Api api;
    PlayerData player(api);
    // The badge is not handed the player. It finds the current state by itself, so the player has
    // to exist before the badge is asked to draw.
    CampOrnament badge;
    EXPECT_EQ(badge.minimumSize(), QSize(46, 58));
    EXPECT_TRUE(badge.testAttribute(Qt::WA_TransparentForMouseEvents));
    badge.resize(46, 58);
    struct Case {
        const char* camp;
        const char* art;
        QColor shown;
    };
    // The moon belongs to Ombre; a player without a camp gets the sun, the same as Lumière.
    for (const Case& c : {Case{"", "icon_sun", Qt::red}, Case{"Lumière", "icon_sun", Qt::red},
                          Case{"Ombre", "icon_moon", Qt::blue}}) {
        player.camp = c.camp;
        EXPECT_EQ(CampOrnament::art_id(), c.art) << c.camp;
        // grab() paints the widget afresh, so the new camp shows although changed() has not been
        // emitted. The signal is tested separately below.
        EXPECT_EQ(badge.grab().toImage().pixelColor(23, 22), c.shown) << c.camp;
    }
    // Redrawn on every change of the player's state.
    badge.show();
    // Lets the first paint after show() happen before the filter is installed, so that it is not
    // counted as a reaction to the signal.
    QApplication::processEvents();
    int paints = 0;
    struct Counter : QObject {
        int* n;
        explicit Counter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++*n;
            // False passes the event on, so the badge still paints while its paints are counted.
            return false;
        }
    } counter(&paints);
    badge.installEventFilter(&counter);
    Q_EMIT player.changed();
    // A repaint asked for with update() is only queued, so the events have to run before the count
    // is read. The check wants at least one paint, as Qt may merge requests or add paints of its
    // own.
    QApplication::processEvents();
    EXPECT_GE(paints, 1);
}

}  // namespace
}  // namespace ardanel

namespace ardanel {
namespace {

// --- The packaged art -----------------------------------------------------------------------

std::vector<std::string> _ids(const Record& list, const char* key = "id") {
    // Forgiving on purpose: anything but an array gives an empty list, and elements without a
    // string under the key are skipped.
    std::vector<std::string> out;
    if (list.is_array())
        for (const Record& e : list)
            if (e.is_object() && e.value(key, Record()).is_string())
                out.push_back(e[key].get<std::string>());
    return out;
}

std::vector<std::string> _keys(const Record& map) {
    // As above, anything but an object gives no keys instead of an error.
    std::vector<std::string> out;
    if (map.is_object())
        for (auto it = map.begin(); it != map.end(); ++it) out.push_back(it.key());
    return out;
}

// Every art id a family asks for, over the packaged catalogues.
std::vector<std::string> _packaged_ids() {
    std::vector<std::string> ids;
    auto add = [&](const std::string& id) { ids.push_back(id); };
    for (const char* kind : {"gemmes", "tickets", "or", "potions", "eclats", "cles", "pierres"})
        add(std::string("icon_") + kind);
    const Record heroes = PackagedFiles::data("heroes")["heroes"];
    // Sets, because many heroes share an element or a role and each icon needs asking for once.
    std::set<std::string> elements, roles;
    for (const Record& h : heroes) {
        elements.insert(h["element"].get<std::string>());
        roles.insert(h["role"].get<std::string>());
        add("portrait_" + h["id"].get<std::string>());
    }
    for (const auto& e : elements) add("icon_" + e);
    for (const auto& r : roles) add("icon_" + r);
    for (const char* s : {"stun", "shield", "coffre", "coffre_plein", "sun", "moon", "eveil_4",
                          "eveil_5", "medal_1", "medal_2", "medal_3", "nav_menu"})
        add(std::string("icon_") + s);
    for (const char* screen : {"home", "combat", "team", "social", "quests", "gacha"})
        add(std::string("icon_nav_") + screen);
    for (const char* m :
         {"mail", "news", "chat", "support", "friends", "wardrobe", "trials", "achievements",
          "settings", "shop", "shards", "install", "sound", "graphics", "account"})
        add(std::string("icon_menu_") + m);
    const Record gear = PackagedFiles::data("gear");
    for (const char* table : {"slots", "runes"})
        for (const auto& k : _keys(gear[table]))
            for (int r = 3; r <= 5; ++r) add("icon_" + k + "_" + std::to_string(r));
    for (const char* room : {"gacha", "quests", "shop", "social", "team", "wardrobe"})
        add(std::string("interior_") + room);
    const Record items = PackagedFiles::data("cosmetics")["items"];
    // Maps a wardrobe slot to the word used in its art ids, and the two do not line up: pieces of
    // the slot "head" are avatar_hat_..., while avatar_head_... belongs to the slot "skin".
    const std::map<std::string, std::string> parts = {{"skin", "head"},
                                                      {"hair", "fringe"},
                                                      {"head", "hat"},
                                                      {"cape", "cape"},
                                                      {"weapon", "weapon"}};
    for (const auto& [slot, part] : parts)
        for (const auto& piece : _ids(items[slot]))
            if (!piece.empty()) add("avatar_" + part + "_" + piece);
    add("event_default");
    for (const auto& e : _ids(PackagedFiles::data("events")["events"])) add("event_" + e);
    for (const char* story :
         {"story_forest_start", "story_void_start", "news_trials", "raid_hall", "story_chevalier",
          "story_gardien", "story_heraut", "raid_seraphin", "raid_neant"})
        add(story);
    return ids;
}

// Uses no fixture, so the ids are resolved against the packaged files themselves and not the small
// sheets above. A catalogue entry added without art fails here.
TEST(PackagedArt, EveryFamilyResolvesForEveryCatalogueEntry) {
    const auto ids = _packaged_ids();
    const int per_row = 16, cell = 72;
    // Rounds the number of rows up so that a part-filled last row still fits: 33 ids give (33 +
    // 15) / 16 = 3 rows.
    QImage sheet(per_row * cell, int((ids.size() + per_row - 1) / per_row) * cell,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(25, 20, 49));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t i = 0; i < ids.size(); ++i) {
        const QString id = QString::fromStdString(ids[i]);
        const QImage art = IllustratedArt::texture(id);
        EXPECT_FALSE(art.isNull()) << ids[i];
        // Goes on after a missing picture, so one run names all the ids that lack art.
        if (art.isNull()) continue;
        // These three families must come from the atlas itself. Without this check, a picture
        // found at a later step of the lookup would hide a missing entry.
        const bool atlas =
            id.startsWith("icon_") || id.startsWith("avatar_") || id.startsWith("interior_");
        EXPECT_TRUE(!atlas || IllustratedArt::has_entry(id)) << ids[i];
        // Leaves a margin of 4 on each side of a 72 pixel cell, a box of 64. Id 17, for example,
        // is in column 1 of row 1, with its box at (76, 76).
        const QRect box(int(i % per_row) * cell + 4, int(i / per_row) * cell + 4, cell - 8,
                        cell - 8);
        p.drawImage(UIKit::art_rect(art.size(), box.size()).translated(box.topLeft()), art);
    }
    // The chapter maps and landscapes by name.
    for (const char* name :
         {"forest", "peaks", "void", "tower", "arena", "map_forest", "map_peaks", "map_void"})
        EXPECT_FALSE(PictureCache::image(QStringLiteral("assets/chibi/%1.png").arg(name)).isNull())
            << name;
    p.end();
    EXPECT_TRUE(
        sheet.save(QString::fromStdString(testing::screenshot_path("interface_art").string())));
}

TEST(PackagedArt, EveryFramePieceIsAvailable) {
    const char* pieces[] = {"button",
                            "button_pressed",
                            "button_alt",
                            "input",
                            "panel",
                            "panel_light",
                            "tab",
                            "bar_rail",
                            "bar_fill",
                            "card_3",
                            "card_4",
                            "card_5",
                            "resource_pill",
                            "nav_bar",
                            "nav_slot",
                            "nav_slot_active",
                            "menu_panel",
                            "menu_line",
                            "menu_line_active",
                            "menu_medallion",
                            "badge",
                            "header_bar",
                            "panel_hollow"};
    // Four columns of 260 by 150 cells in six rows hold 24 frames, and the list has 23. A longer
    // list needs more rows here, or the last frames fall off the picture.
    QImage sheet(4 * 260, 6 * 150, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(25, 20, 49));
    QPainter p(&sheet);
    int i = 0;
    for (const char* piece : pieces) {
        const auto frame = FrameBox::make(piece);
        ASSERT_TRUE(frame.has_value()) << piece;
        // Frames in Row mode are drawn wide and low, the others closer to a card. With the offset
        // of 10 both shapes stay inside their 260 x 150 cell.
        const QRectF r(QPointF(10 + 260 * (i % 4), 10 + 150 * (i / 4)),
                       frame->geo.mode == FrameMode::Row ? QSizeF(240, 56) : QSizeF(200, 130));
        frame->paint(p, r);
        ++i;
    }
    p.end();
    EXPECT_TRUE(sheet.save(QString::fromStdString(testing::screenshot_path("frames").string())));
}

TEST(PackagedArt, EveryOutfitHasItsRig) {
    // Outfits are worn as rigs, not as flat pictures, so they are missing from the id list above
    // and are checked against the rig descriptions instead.
    for (const auto& outfit : _ids(PackagedFiles::data("cosmetics")["items"]["outfit"]))
        EXPECT_TRUE(ArticulatedHero::has_rig(QString::fromStdString("avatar_outfit_" + outfit)))
            << outfit;
}

}  // namespace
}  // namespace ardanel
