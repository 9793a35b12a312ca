// The packaged character art over the packaged catalogues: every hero and monster has a rig, a
// painting and a strip, none of them a plain rectangle; the generator is deterministic and keeps
// ids to plain names. Leaves contact sheets of every character in three forms and nine poses.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <filesystem>
#include <fstream>

#include "core/packaged_files.h"
#include "engine/picture_cache.h"
#include "figure_fixture.h"
#include "support/test_support.h"
#include "support/widget_screenshot.h"
#include "ui/articulated_hero.h"
#include "ui/chibi_art.h"
#include "ui/hero_sprite.h"
#include "ui/painted_motion.h"
#include "ui/rig_profile.h"

namespace ardanel {
namespace {

// The hero flag matters to the contact sheets, where a monster's id is handed to the painted
// motion and a hero's is not.
struct Character {
    QString id;
    bool hero;
};

// Heroes come from a list, each with its own "id" field, while monsters are the keys of an object.
// Heroes come first, in catalogue order, and that order sets the rows of the contact sheets.
std::vector<Character> catalogue_characters() {
    std::vector<Character> out;
    const Record heroes = PackagedFiles::data("heroes");
    for (const Record& h : heroes.value("heroes", Record::array()))
        out.push_back({QString::fromStdString(h.value("id", "")), true});
    const Record stages = PackagedFiles::data("stages");
    for (auto it = stages["monsters"].begin(); it != stages["monsters"].end(); ++it)
        out.push_back({QString::fromStdString(it.key()), false});
    return out;
}

// Counts distinct values among the pixels that are not fully transparent. Alpha is part of the
// value, so one tint at two opacities counts twice and soft edges raise the total.
int colours(const QImage& img) {
    QSet<QRgb> seen;
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAlpha(a.pixel(x, y)) > 0) seen.insert(a.pixel(x, y));
    return int(seen.size());
}

// Not a plain rectangle: transparent in every corner and of many colours.
void expect_figure(const QImage& img, int min_colours, const std::string& what) {
    // The assertion leaves only this helper, not the calling test, so one missing picture does not
    // keep the other characters from being checked.
    ASSERT_FALSE(img.isNull()) << what;
    // These are the last column and row, not the sizes, so the corner points stay inside the
    // picture.
    const int w = img.width() - 1, h = img.height() - 1;
    for (QPoint c : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
        EXPECT_EQ(img.pixelColor(c).alpha(), 0) << what << " corner " << c.x() << "," << c.y();
    EXPECT_GE(colours(img), min_colours) << what;
}

TEST(PackagedFigures, EveryHeroAndMonsterHasARigAPaintingAndAStrip) {
    const auto characters = catalogue_characters();
    // A floor on the count keeps an empty or cut-down catalogue from passing a loop with nothing
    // in it.
    ASSERT_GE(characters.size(), 40u);
    for (const Character& c : characters) {
        const std::string id = c.id.toStdString();
        EXPECT_TRUE(ArticulatedHero::has_rig(c.id)) << id;
        EXPECT_TRUE(HeroSprite::has_sheet(c.id)) << id;
        expect_figure(ChibiArt::texture(c.id), 200, id + " painting");
        const QImage strip = PictureCache::image(QStringLiteral("assets/sprites/%1.png").arg(c.id));
        // Nine frames of 32 pixels side by side make 288. The crops below and on the contact
        // sheets depend on this layout.
        EXPECT_EQ(strip.size(), QSize(288, 32)) << id;
        for (int f = 0; f < 9; ++f)
            expect_figure(strip.copy(32 * f, 0, 32, 32), 6, id + " frame " + std::to_string(f));
        // Every part of the rig is a cut-out, not a filled box.
        const RigProfile* p = RigCatalog::find(c.id);
        // The profile's parts are read just below, so a missing one must stop the test here.
        ASSERT_NE(p, nullptr) << id;
        for (const auto& [key, region] : p->parts) {
            const QImage part = ArticulatedHero::part_texture(c.id, key);
            ASSERT_FALSE(part.isNull()) << id << " " << key.toStdString();
            EXPECT_EQ(part.pixelColor(0, 0).alpha(), 0) << id << " " << key.toStdString();
            // A part is a small piece of the figure, so it is asked for 8 colours where the whole
            // painting needs 200.
            EXPECT_GE(colours(part), 8) << id << " " << key.toStdString();
        }
    }
    // The extra painted characters of the portraits.
    for (const char* id : {"gardien", "heraut_neant", "seraphin", "neant", "chevalier_dechu"})
        expect_figure(ChibiArt::texture(id), 200, id);
}

// Body and gesture are read from a rig after setup(), the anime flag from the catalogue's profile.
// A null gesture in the table means that it is not checked for that character.
TEST(PackagedFigures, BodiesAndGesturesOfTheNamedCharacters) {
    struct Case {
        const char* id;
        const char* anatomy;
        const char* gesture;
        bool anime;
    } cases[] = {{"aurelion", "humanoid", "blade", false},   {"nyx", "humanoid", "staff", false},
                 {"valkor", "humanoid", nullptr, true},      {"sylene", "humanoid", nullptr, true},
                 {"vesper", "humanoid", nullptr, true},      {"loup", "quadruped", nullptr, false},
                 {"tortue", "quadruped", nullptr, false},    {"faucon", "winged", nullptr, false},
                 {"chauve_souris", "winged", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const RigProfile* p = RigCatalog::find(c.id);
        ASSERT_NE(p, nullptr);
        ArticulatedHero rig;
        rig.setup(c.id, 200);
        EXPECT_EQ(rig.anatomy, c.anatomy);
        if (c.gesture) {
            EXPECT_EQ(rig.gesture, c.gesture);
        }
        EXPECT_EQ(p->anime(), c.anime);
    }
    EXPECT_TRUE(RigCatalog::find("aurelion")->gesture.isEmpty());  // the default makes the blade
    // A rig that has not been set up has no gesture. Together with the empty profile above, this
    // shows that aurelion's "blade" is filled in by setup().
    EXPECT_EQ(ArticulatedHero().gesture, QString());
    // Some parts are drawn as contours, and the anime heads lie beneath their torsos.
    int contoured = 0;
    for (const Character& c : catalogue_characters())
        contoured += !RigCatalog::find(c.id)->polygons.empty();
    EXPECT_GE(contoured, 5);
    ArticulatedHero valkor;
    valkor.setup("valkor", 200);
    // The head is a child of the torso and must be the first one: the order of the children is the
    // drawing order, and the first is painted beneath.
    EXPECT_EQ(valkor.bone("torso")->children().front().get(), valkor.bone("head"));
}

// Each form is one bit, so forms can be combined; 1, 2 and 4 together make 7.
enum Forms { RIG = 1, PAINTED = 2, STRIP = 4, ALL_FORMS = 7 };

// One row per character: the rig in the nine codes, the painted figure in the nine codes, the
// strip's nine frames (or some of these forms, side by side).
QImage contact_sheet(const std::vector<Character>& list, int cell, int forms = ALL_FORMS) {
    const int shown = bool(forms & RIG) + bool(forms & PAINTED) + bool(forms & STRIP);
    // The 20 extra pixels leave room for the gaps between blocks. With cells of 64 and all forms,
    // the painted block starts at 582 and the strips at 1166, ending at 1742 of 1748.
    QImage sheet(cell * 9 * shown + 20, cell * int(list.size()),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor("#2a2348"));
    QPainter p(&sheet);
    // Motion is switched on for the whole sheet, so the poses are drawn moving whatever the
    // setting outside.
    testing::ScopedMotion motion(true);
    for (size_t row = 0; row < list.size(); ++row) {
        const QString id = list[row].id;
        const int y = int(row) * cell;
        // A form that is not asked for takes no width: the blocks after it move left, and a single
        // form starts at zero.
        const int painted_x = (forms & RIG) ? cell * 9 + 6 : 0;
        const int strip_x = painted_x + ((forms & PAINTED) ? cell * 9 + 8 : 0);
        if (forms & PAINTED)
            p.fillRect(QRect(painted_x - 2, y, cell * 9 + 2, cell), QColor("#352d5a"));
        for (int code = 0; code < 9; ++code) {
            if ((forms & RIG) && ArticulatedHero::has_rig(id)) {
                // A new rig for each cell keeps one pose from running on into the next.
                ArticulatedHero rig;
                rig.setup(id, cell);
                rig.set_pose(code);
                rig.drive(0.4, 1.0);
                // The saved state undoes the shift to this cell; without it each translation would
                // add to the one before.
                p.save();
                p.translate(code * cell, y);
                rig.paint_figure(p);
                p.restore();
            }
            const QImage art = ChibiArt::texture(id);
            auto mat = PaintedMotion::attach(art, list[row].hero ? QString() : id);
            // attach() can come back empty, in which case the cell keeps its background and the
            // sheet goes on.
            if ((forms & PAINTED) && mat) {
                PaintedMotion::pose(mat.get(), 0.45, code, false, true);
                PaintedMotion::paint(p, QRectF(painted_x + code * cell, y, cell, cell), *mat);
            }
            const QImage strip =
                PictureCache::image(QStringLiteral("assets/sprites/%1.png").arg(id));
            // The code doubles as the frame number: the source rectangle starts at 32 times the
            // code, so code 3 takes the pixels from 96 to 127.
            if ((forms & STRIP) && !strip.isNull())
                p.drawImage(QRectF(strip_x + code * cell, y, cell, cell), strip,
                            QRectF(32 * code, 0, 32, 32));
        }
    }
    return sheet;
}

TEST(PackagedFigures, ContactSheets) {
    auto all = catalogue_characters();
    // These extra characters are in neither list of the catalogues. They are added as heroes, so
    // no monster id is given to their motion.
    for (const char* extra : {"gardien", "heraut_neant", "seraphin", "neant"})
        all.push_back({extra, true});
    const auto dir = testing::build_dir() / "screenshots" / "ui";
    std::filesystem::create_directories(dir);
    // Rounded up, so an odd list puts the extra row on the first sheet: 45 characters make 23 and
    // 22.
    const size_t half = (all.size() + 1) / 2;
    const std::vector<Character> first(all.begin(), all.begin() + long(half));
    const std::vector<Character> second(all.begin() + long(half), all.end());
    int n = 1;
    for (const auto* part : {&first, &second}) {
        const QImage sheet = contact_sheet(*part, 64);
        const auto path = dir / ("figures_" + std::to_string(n++) + ".png");
        EXPECT_TRUE(sheet.save(QString::fromStdString(path.string())));
    }
    // A close look at a few characters at the battle field's size.
    const std::vector<Character> close = {
        {"aurelion", true}, {"nyx", true}, {"valkor", true}, {"loup", false}, {"faucon", false}};
    for (auto [form, name] : {std::pair{RIG, "rig"}, {PAINTED, "painted"}, {STRIP, "strip"}})
        EXPECT_TRUE(contact_sheet(close, 160, form)
                        .save(QString::fromStdString(
                            (dir / ("figures_close_" + std::string(name) + ".png")).string())));
}

// Hero sprites in their three forms as the portraits show them: a row of rigs, a row of painted
// figures (no rig description), a row of strips (no rig, no painting), then a cheer.
TEST(PackagedFigures, HeroSpritesInTheirThreeForms) {
    testing::ScopedMotion motion(true);
    // The manual clock holds every sprite still until the cheer, so the 0.15 s below is the same
    // moment for all of them.
    testing::ScopedManualClock manual;
    const char* ids[] = {"aurelion", "nyx", "valkor", "sylene", "brann", "pip", "morgane"};
    QWidget window;
    window.resize(7 * 96, 3 * 96);
    window.setStyleSheet("background: #2a2348;");
    std::vector<HeroSprite*> sprites;
    // Adds seven sprites for each row, so sprites[0], sprites[7] and sprites[14] are the same
    // character, aurelion, in the three forms.
    auto row = [&](int r) {
        for (int i = 0; i < 7; ++i) {
            ASSERT_TRUE(HeroSprite::has_sheet(ids[i])) << ids[i];
            auto* s = new HeroSprite(&window);
            s->setup(ids[i], 96);
            s->move(96 * i, 96 * r);
            sprites.push_back(s);
        }
    };
    row(0);
    {
        // The empty rig description applies only within this block. The sprites keep the form
        // chosen during setup(), which is why the checks after the block still find rows without
        // rigs or paintings.
        testing::ScopedPackagedOverride no_rigs(
            std::map<std::string, std::string>{{"assets/chibi/rigs.json", "{}"}});
        row(1);
        // Added on top of the empty rigs, which stay in force, so the third row has only the strip
        // left.
        no_rigs.set("assets/chibi/atlas.json", "{}");
        row(2);
    }
    window.show();
    EXPECT_NE(sprites[0]->rig(), nullptr);
    EXPECT_TRUE(sprites[7]->illustrated() && !sprites[7]->rig());
    EXPECT_FALSE(sprites[14]->illustrated());
    for (HeroSprite* s : sprites) s->cheer();
    // 0.15 s falls inside the cheer: the strip sprite is off the ground and shows frame 8, the
    // last of the nine.
    FrameClock::instance().advance(0.15);
    EXPECT_GT(sprites[14]->lift(), 0.0);
    EXPECT_EQ(sprites[14]->frame(), 8);
    EXPECT_TRUE(testing::save_screenshot(window, "hero_sprites"));
}

// The generator, run apart from the build.
std::filesystem::path art_tool() {
    return testing::build_dir() / "tools" / "ardanel_art";
}

// Gives the tool's exit code, or -1 when it did not start or took more than two minutes. Callers
// compare with 0, so both count as failures.
int run_tool(const std::filesystem::path& data, const std::filesystem::path& out) {
    QProcess tool;
    tool.start(QString::fromStdString(art_tool().string()),
               {QString::fromStdString(data.string()), QString::fromStdString(out.string())});
    if (!tool.waitForFinished(120000)) return -1;
    return tool.exitCode();
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a picture written by the first run alone shows up as a difference.
std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both runs read the same catalogues and write to separate folders, so any difference comes from
// the generator itself, such as an unseeded random number or an unstable order.
TEST(ArtGenerator, TwoRunsGiveTheSameBytes) {
    ASSERT_TRUE(std::filesystem::exists(art_tool()));
    testing::TempDir a, b;
    const auto data = std::filesystem::path(ARDANEL_SOURCE_DIR) / "data";
    ASSERT_EQ(run_tool(data, a.path()), 0);
    ASSERT_EQ(run_tool(data, b.path()), 0);
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(a.path())) {
        if (!e.is_regular_file()) continue;
        ++files;
        // The path relative to the first folder finds the matching file in the second one.
        const auto rel = std::filesystem::relative(e.path(), a.path());
        EXPECT_EQ(read_all(e.path()), read_all(b.path() / rel)) << rel;
    }
    // The loop would pass on an empty folder, so a minimum number of files is required as well.
    EXPECT_GT(files, 100);
}

// Ids become file names, so one with a path separator or a capital letter is passed over while the
// others are still painted. Of the five ids only "neuf_1" and "bete" remain.
TEST(ArtGenerator, OnlyPlainIdsNameFiles) {
    testing::TempDir data, out;
    data.write("heroes.json", R"({"heroes": [
        {"id": "../evil", "name": "A", "role": "Tank", "element": "Feu", "camp": "Ombre"},
        {"id": "Majuscule", "name": "B", "role": "Tank", "element": "Feu", "camp": "Ombre"},
        {"id": "neuf_1", "name": "C", "role": "Soutien", "element": "Eau", "camp": "Lumière"}]})");
    data.write("stages.json", R"({"monsters": {"a/b": {"role": "Tank", "element": "Eau"},
        "bete": {"role": "Attaquant", "element": "Vent"}}})");
    // The output goes one level down, in "assets", so a file that climbed out through "../" would
    // still land in the temporary folder, where the checks below look for it.
    ASSERT_EQ(run_tool(data.path(), out.path() / "assets"), 0);
    EXPECT_TRUE(std::filesystem::exists(out.path() / "assets/sprites/neuf_1.png"));
    EXPECT_TRUE(std::filesystem::exists(out.path() / "assets/sprites/bete.png"));
    EXPECT_FALSE(std::filesystem::exists(out.path() / "assets/evil.png"));
    EXPECT_FALSE(std::filesystem::exists(out.path() / "evil.png"));
    const Record rigs = Record::parse(read_all(out.path() / "assets/chibi/rigs.json"));
    // The exact count also covers "Majuscule" and "a/b", which have no file check of their own.
    EXPECT_EQ(rigs.size(), 2u);
    EXPECT_TRUE(rigs.contains("neuf_1") && rigs.contains("bete"));
    // Missing catalogues paint nothing and fail nothing.
    testing::TempDir empty, out2;
    EXPECT_EQ(run_tool(empty.path(), out2.path()), 0);
}

}  // namespace
}  // namespace ardanel
