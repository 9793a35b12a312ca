// The story player driven through taps and its "Passer" button on the manual frame clock, over
// a small story file; the story file's reader on broken input; the packaged story file.
#include "ui/dialogue_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "engine/audio_fixture.h"
#include "engine/frame_fixture.h"
#include "engine/style_panel.h"
#include "engine/text_label.h"
#include "figure_fixture.h"
#include "rules/stage_data.h"
#include "state/player_data_fixture.h"
#include "support/test_output.h"
#include "support/widget_screenshot.h"
#include "ui/avatar_sprite.h"
#include "ui/button.h"
#include "ui/hero_sprite.h"
#include "ui/main_window.h"
#include "ui/picture_box.h"
#include "ui/ui_kit.h"

namespace ardanel {
namespace {

// Makes a plain 40 by 52 picture of one colour. The portrait test recognises a face by a single
// pixel, and tells a painted portrait apart by its different size.
QImage _face(QColor c) {
    QImage img(40, 52, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

// Without an expression the key is left out altogether, which the reader takes as "calme"; a null
// value in its place would be a different input.
Record _line(const char* who, const std::string& text, const char* expression = nullptr) {
    Record line{{"who", who}, {"text", text}};
    if (expression) line["expression"] = expression;
    return line;
}

// A small story: lines of known lengths, every kind of speaker, a plate scene.
std::string _story() {
    Record scenes = Record::object();
    // "Onze lettre" is exactly 11 characters, short enough to fall under the minimum typing time.
    scenes["onze"] = Record::array({_line("brann", "Onze lettre")});
    // At 110 characters the line is long enough for its length, not the minimum, to set the typing
    // time.
    scenes["long"] = Record::array({_line("brann", std::string(110, 'a'))});
    scenes["deux"] = Record::array({_line("brann", "Premier."), _line("pip", "Second.")});
    // Present but without lines: it must behave like a scene that does not exist.
    scenes["vide"] = Record::array();
    scenes["ch1_boss"] = Record::array({_line("gardien", "Halte.")});
    scenes["inconnu"] = Record::array({_line("mystere", "Qui suis-je ?")});
    // The name comes twice around the camp, so the test sees that repeated placeholders are all
    // filled.
    scenes["noms"] = Record::array({_line("brann", "{pseudo} du camp {camp}, {pseudo} !")});
    // The order of these six lines is that of the cases in ThePortraitOfEachKindOfSpeaker; change
    // both together.
    scenes["visages"] =
        Record::array({_line("brann", "Joie.", "joie"), _line("brann", "Sans visage.", "colere"),
                       _line("gardien", "Inquiet.", "inquiet"), _line("guide", "Bonjour.", "joie"),
                       _line("chevalier", "En garde.", "calme"), _line("spectre", "Rien.")});
    // Each speaker reaches its portrait by another route: a portrait id, a sprite, or an avatar
    // look. "mystere" is left out on purpose, for the unknown speaker test.
    Record speakers{
        {"brann", {{"name", "Brann"}, {"color", "c49a5e"}, {"portrait", "brann"}}},
        {"pip", {{"name", "Pip"}, {"sprite", "pip"}}},
        {"gardien", {{"name", "Le Gardien"}, {"portrait", "story_gardien"}}},
        {"guide", {{"name", "Liora"}, {"avatar", {{"outfit", "robe_aube"}, {"hair", "long"}}}}},
        {"chevalier", {{"name", "Le Chevalier déchu"}, {"sprite", "chevalier_dechu"}}},
        {"spectre", {{"name", "Spectre"}, {"sprite", "sans_bande"}}}};
    return dump_json(Record{{"scenes", scenes}, {"speakers", speakers}});
}

// The manual clock and the replaced files are declared before the window, so they are in force
// when the box is built and still there when it is destroyed. The window owns the box. Tests start
// a scene with play(), then move it on with frames() for time and tap() for input.
struct StoryFixture {
    testing::ScopedManualClock manual;
    // Brann gets only "joie" and "calme", the Gardien only "inquiet". Tests rely on the gaps: a
    // missing face has to lead to another portrait or to none.
    testing::ScopedPackagedOverride files{
        {{"data/story.json", _story()},
         {"assets/visuals/portrait_brann_joie.png", testing::png_bytes(_face(Qt::green))},
         {"assets/visuals/portrait_brann_calme.png", testing::png_bytes(_face(Qt::blue))},
         {"assets/visuals/portrait_story_gardien_inquiet.png",
          testing::png_bytes(_face(Qt::red))}}};
    QWidget window;
    DialogueBox* box = nullptr;

    StoryFixture() {
        theme_root(&window);
        window.resize(1100, 720);
        box = new DialogueBox(&window);
        window.show();
    }

    // Taps the story player where its text is, as a finger would.
    void tap() { QTest::mouseClick(box->text_label(), Qt::LeftButton); }
    // Typing moves only through this call, as the clock is manual; taps and event processing add
    // no time.
    void frames(double seconds) { FrameClock::instance().advance(seconds); }
    void screenshot(const std::string& name) {
        QCoreApplication::processEvents();
        testing::save_screenshot(window, name);
    }
};

// The two cases pin the rule from both sides. 110 characters in 2.0 s is 55 a second; at that rate
// 11 characters would take 0.2 s, which the minimum raises to 0.3 s.
TEST(DialogueBox, TypingLastsByTheCharacterCountWithAMinimum) {
    const struct {
        const char* scene;
        qsizetype characters;
        double seconds;
    } cases[] = {{"onze", 11, 0.3}, {"long", 110, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        StoryFixture f;
        // The returned task is the caller's wait for the end of the scene. It is kept so that the
        // test can ask whether that wait is over.
        auto task = f.box->play(c.scene);
        ASSERT_TRUE(f.box->isVisible());
        EXPECT_EQ(f.box->line_text().size(), c.characters);
        EXPECT_DOUBLE_EQ(DialogueBox::typing_seconds(c.characters), c.seconds);
        EXPECT_TRUE(f.box->typing());
        // No time has passed on the manual clock, so the line is known in full while not one
        // character is shown.
        EXPECT_EQ(f.box->shown_characters(), 0);
        EXPECT_FALSE(f.box->hint()->isVisibleTo(&f.window));
        // Half the time shows about half the characters: 5 of 11 or 55 of 110, with one character
        // of slack for rounding.
        f.frames(c.seconds / 2);
        EXPECT_NEAR(f.box->shown_characters(), c.characters / 2, 1);
        // Stops 0.02 s short of the end, at 0.28 s or 1.98 s, so a line that finishes early is
        // caught.
        f.frames(c.seconds / 2 - 0.02);
        EXPECT_TRUE(f.box->typing());
        // Passes the end by 0.01 s, at 0.31 s or 2.01 s. Not landing exactly on it keeps the test
        // free of rounding in the summed steps.
        f.frames(0.03);
        EXPECT_FALSE(f.box->typing());
        EXPECT_EQ(f.box->shown_characters(), c.characters);
        EXPECT_EQ(f.box->text_label()->text(), f.box->line_text());
        EXPECT_TRUE(f.box->hint()->isVisibleTo(&f.window));
        // A fully typed line does not end the scene by itself; it waits for a tap.
        EXPECT_FALSE(task.isReady());
    }
}

// A tap has two meanings, chosen by typing(): it completes a line still being typed, otherwise it
// moves on. Two lines therefore take four taps, and the fourth closes the box.
TEST(DialogueBox, ATapCompletesTheLineTheNextAdvancesAndThePastLastEnds) {
    StoryFixture f;
    QSignalSpy finished(f.box, &DialogueBox::finished);
    auto task = f.box->play("deux");
    // 0.05 s is well within the 0.3 s minimum, so the first tap is sure to land while the line is
    // being typed.
    f.frames(0.05);
    ASSERT_TRUE(f.box->typing());
    f.tap();
    EXPECT_FALSE(f.box->typing());
    EXPECT_EQ(f.box->line_index(), 0);
    EXPECT_EQ(f.box->text_label()->text(), "Premier.");
    EXPECT_TRUE(f.box->hint()->isVisibleTo(&f.window));
    f.tap();
    EXPECT_EQ(f.box->line_index(), 1);
    EXPECT_TRUE(f.box->typing());
    EXPECT_EQ(f.box->name_label()->text(), "Pip");
    // The first of these two taps completes "Second."; the other goes past the last line and
    // closes the box.
    f.tap();
    f.tap();
    EXPECT_FALSE(f.box->isVisible());
    EXPECT_EQ(finished.count(), 1);
    QCoreApplication::processEvents();  // the wait resumes from the event loop
    EXPECT_TRUE(task.isReady());
    f.tap();  // a hidden player takes no tap
    EXPECT_EQ(finished.count(), 1);
}

// Unlike a tap, the skip button neither completes the current line nor goes through the second
// one: the scene ends from the middle of its first line, with a single finished signal.
TEST(DialogueBox, PasserWhileTypingEndsTheWholeSceneAtOnce) {
    StoryFixture f;
    QSignalSpy finished(f.box, &DialogueBox::finished);
    auto task = f.box->play("deux");
    f.frames(0.05);
    ASSERT_TRUE(f.box->typing());
    QTest::mouseClick(f.box->skip_button(), Qt::LeftButton);
    EXPECT_FALSE(f.box->isVisible());
    EXPECT_EQ(finished.count(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(f.box->skip_button()->size(), QSize(130, 56));
}

// The end is put off until the event loop runs, so a caller has time to begin waiting on the task
// before the scene finishes. An end given inside play() would come before that.
TEST(DialogueBox, AnAbsentOrEmptySceneShowsNothingAndEndsAtTheEndOfTheFrame) {
    for (const char* id : {"absente", "vide"}) {
        SCOPED_TRACE(id);
        StoryFixture f;
        auto task = f.box->play(id);
        EXPECT_FALSE(f.box->isVisible());
        // Not ready straight after play(): a caller sees the same deferred end here as with a
        // scene that was shown.
        EXPECT_FALSE(task.isReady());
        QCoreApplication::processEvents();  // finished, at the end of the frame
        QCoreApplication::processEvents();  // the wait resumes on it
        EXPECT_TRUE(task.isReady());
        EXPECT_FALSE(f.box->isVisible());
    }
}

// The second play() replaces the running scene without ending the first wait. Both callers wait
// for the same end, so closing "onze" lets both go on, and "deux" is never resumed.
TEST(DialogueBox, ASecondSceneTakesThePlaceAndOneEndFreesBothWaits) {
    StoryFixture f;
    auto first = f.box->play("deux");
    auto second = f.box->play("onze");
    EXPECT_EQ(f.box->scene_id(), "onze");
    EXPECT_EQ(f.box->line_text(), "Onze lettre");
    // One tap completes the only line of "onze", the next one ends the scene.
    f.tap();
    f.tap();
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.isReady());
    EXPECT_TRUE(second.isReady());
}

// A key missing from the speakers table still gives a usable speaker, so a story with a forgotten
// entry can be played.
TEST(DialogueBox, AnUnknownSpeakerShowsItsKeyInTheDefaultColourWithoutPortrait) {
    StoryFixture f;
    auto task = f.box->play("inconnu");
    EXPECT_EQ(f.box->name_label()->text(), "mystere");
    EXPECT_EQ(f.box->name_label()->color(), QColor(0xc4, 0xb6, 0xf4));
    EXPECT_EQ(f.box->portrait(), nullptr);
}

// Every case begins at the start of its line and leaves with two taps, one to complete the line
// and one to move on. The portrait is therefore checked while the text is still being typed.
TEST(DialogueBox, ThePortraitOfEachKindOfSpeaker) {
    StoryFixture f;
    auto task = f.box->play("visages");
    struct Case {
        const char* name;
        // Selects which branch below checks the portrait; null means that there must be none.
        const char* kind;  // "face", "figure", "painted" or nullptr (none)
        // Zero means that no fixture colour is expected. The three real ones are opaque, so none
        // of them can be zero.
        QRgb face = 0;
    };
    const Case cases[] = {
        {"Brann", "face", QColor(Qt::green).rgba()},
        // An expression outside the four reads "calme".
        {"Brann", "face", QColor(Qt::blue).rgba()},
        {"Le Gardien", "face", QColor(Qt::red).rgba()},
        {"Liora", "figure"},
        // A sprite with a frame strip: its hero's illustrated portrait, without expression.
        {"Le Chevalier déchu", "painted"},
        // A sprite without a strip and no face: nothing.
        {"Spectre", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.box->name_label()->text(), QString::fromUtf8(c.name));
        QWidget* portrait = f.box->portrait();
        // This test comes first because the kind is turned into a std::string below, which must
        // not be done with a null pointer.
        if (!c.kind) {
            EXPECT_EQ(portrait, nullptr);
        } else if (std::string(c.kind) == "figure") {
            ASSERT_NE(portrait, nullptr);
            // The cast gives null for another widget class, so it also checks that the look is
            // drawn as a figure and not as a picture.
            auto* figure = qobject_cast<AvatarSprite*>(portrait);
            ASSERT_NE(figure, nullptr);
            EXPECT_EQ(figure->px_scale, 7);
            EXPECT_GT(figure->wave_left(), 0.0) << "it waves once";
            // The look as the cosmetics catalogue cleans it: the default for what it lacks.
            EXPECT_EQ(get_string(figure->avatar, "outfit"), "robe_aube");
            EXPECT_EQ(get_string(figure->avatar, "hair"), "long");
            // The story gives the guide no skin, so "warm" can only come from the catalogue's
            // default.
            EXPECT_EQ(get_string(figure->avatar, "skin"), "warm");
        } else {
            auto* picture = qobject_cast<PictureBox*>(portrait);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->minimumWidth(), 160);
            if (c.face) {
                // The fixture's faces are filled with one colour, so any inner pixel identifies
                // which file was loaded.
                EXPECT_EQ(picture->picture().pixel(3, 3), c.face);
            } else {
                EXPECT_FALSE(picture->picture().isNull());
                // A size other than 40 by 52 shows that the picture is not one of the fixture's
                // plain faces.
                EXPECT_NE(picture->picture().size(), QSize(40, 52));
            }
        }
        f.tap();
        f.tap();
    }
    // The last case's second tap went past the sixth line, so the scene has closed. A line added
    // to the scene without a case would leave the box open here.
    EXPECT_FALSE(f.box->isVisible());
}

// The speaker has a portrait id but neither a look nor a sprite to fall back on, so the portrait
// stays empty instead of borrowing the "inquiet" face that does exist.
TEST(DialogueBox, AFacelessPortraitSpeakerWithoutAvatarOrSpriteShowsNone) {
    StoryFixture f;
    auto task = f.box->play("ch1_boss");  // the Gardien's "calme" face does not exist
    EXPECT_EQ(f.box->name_label()->text(), "Le Gardien");
    EXPECT_EQ(f.box->portrait(), nullptr);
}

// The plate is worked out from the scene's id alone: the chapter number picks the place, "_debut"
// the start picture, "_boss" and "_fin" the end one. That is why ids absent from the small story
// still have a plate in the table below.
TEST(DialogueBox, ChapterPlates) {
    StoryFixture f;
    auto boss = f.box->play("ch1_boss");
    EXPECT_EQ(f.box->plate_id(), "story_forest_end");
    EXPECT_TRUE(f.box->plate()->isVisibleTo(&f.window));
    // Playing a scene without a plate over one that has it must also hide the old plate.
    auto other = f.box->play("onze");
    EXPECT_EQ(f.box->plate_id(), "");
    EXPECT_FALSE(f.box->plate()->isVisibleTo(&f.window));
    const struct {
        const char* scene;
        const char* plate;
    } plates[] = {{"ch1_debut", "story_forest_start"},
                  {"ch1_fin", "story_forest_end"},
                  {"ch2_debut", "story_peaks_start"},
                  {"ch2_boss", "story_peaks_end"},
                  {"ch3_debut", "story_void_start"},
                  {"ch3_fin", "story_void_end"},
                  {"ch3_boss", "story_void_end"},
                  {"ch4_boss", ""},
                  {"bienvenue", ""}};
    for (const auto& p : plates) EXPECT_EQ(StoryFile::plate(p.scene), p.plate) << p.scene;
}

// Filling is a single pass over the original text. An empty name becomes "Invocateur" and an empty
// camp "Lumière", while markup and incomplete placeholders stay as typed.
TEST(DialogueBox, PlaceholdersAreFilledOnceAndShownAsPlainText) {
    const struct {
        const char* text;
        const char* pseudo;
        const char* camp;
        const char* shown;
    } cases[] = {
        {"{pseudo} · {camp}", "", "", "Invocateur · Lumière"},
        {"{pseudo} · {camp} · {pseudo}", "Zoé", "Ombre", "Zoé · Ombre · Zoé"},
        // What a pseudo brings in is not read again.
        {"{pseudo} et {camp}", "{camp}", "Ombre", "{camp} et Ombre"},
        {"<b>{pseudo}</b>", "<i>x</i>", "", "<b><i>x</i></b>"},
        {"{pseud} {camp", "Zoé", "Ombre", "{pseud} {camp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            DialogueBox::fill_placeholders(QString::fromUtf8(c.text), QString::fromUtf8(c.pseudo),
                                           QString::fromUtf8(c.camp)),
            QString::fromUtf8(c.shown))
            << c.text;
    }
}

TEST(DialogueBox, ThePlayersPseudoAndCampTypeByCodePoint) {
    // The box is given no player, yet its lines follow the fields changed on this session. The
    // session must therefore be alive for each play() below.
    testing::PlayerSession offline(false);
    StoryFixture f;
    // Offline without a pseudo or a camp.
    auto first = f.box->play("noms");
    EXPECT_EQ(f.box->line_text(), QStringLiteral("Invocateur du camp Lumière, Invocateur !"));
    // The dragon lies outside the basic plane and takes two UTF-16 units, so counting QString
    // units and counting characters give different results.
    offline.player->username = "Zoé🐉";
    offline.player->camp = "Ombre";
    // The placeholders are filled when the scene starts, so it has to be played again for the new
    // name and camp to appear.
    auto second = f.box->play("noms");
    const QString expected = QStringLiteral("Zoé🐉 du camp Ombre, Zoé🐉 !");
    EXPECT_EQ(f.box->line_text(), expected);
    // Counted by code point the line has 26 characters, against 28 units in the QString.
    const qsizetype characters = expected.toUcs4().size();
    ASSERT_EQ(characters, expected.size() - 2);  // each dragon is one character
    // Half-way through the typing, a dragon is never cut in half.
    for (int k = 0; k < 20; ++k) {
        f.frames(0.02);
        // Small steps of 0.02 s look at the text roughly one character at a time. A text ending in
        // a high surrogate would hold the first half of a dragon.
        const QString shown = f.box->text_label()->text();
        ASSERT_FALSE(!shown.isEmpty() && shown.back().isHighSurrogate()) << k;
    }
    // One more second is longer than the whole line needs, so the typing is finished whatever the
    // loop left.
    f.frames(1.0);
    EXPECT_EQ(f.box->shown_characters(), characters);
    EXPECT_EQ(f.box->text_label()->text(), expected);
}

// The click belongs to the start of a line, not to the tap. play() gives the first, the tap that
// moves on gives the second, and the tap that only completes a line gives none.
TEST(DialogueBox, EachLineClicksSoftlyAndHigher) {
    testing::AudioFixture sound;
    // The sound output is made before the box plays, so that the first line's click is already
    // logged.
    sound.make();
    StoryFixture f;
    auto task = f.box->play("deux");
    f.tap();
    sound.time.clock.advance(0.5);  // past the 40 ms that merge two starts of one effect
    f.tap();
    int clicks = 0;
    for (const std::string& line : sound.out->take_log()) {
        if (line.find("clic") != std::string::npos) {
            ++clicks;
            // The log line must show a level 10 dB under the default effects volume and a speed of
            // 1.30, which is what makes the click soft and high.
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.1f x1.30",
                          Audio::volume_db(Audio::DEFAULT_SFX_VOLUME) - 10.0);
            EXPECT_NE(line.find(expected), std::string::npos) << line;
        }
    }
    // The two lines' clicks; the taps on the story player are no buttons.
    EXPECT_EQ(clicks, 2);
}

TEST(DialogueBox, Screenshots) {
    StoryFixture f;
    auto task = f.box->play("visages");
    // One second is more than "Joie." needs, so the picture shows a complete line and each later
    // tap has a known meaning: the first moves on, the second completes, and so on to the guide's
    // line.
    f.frames(1.0);
    f.screenshot("story_face");
    f.tap();
    f.tap();
    f.tap();
    f.tap();
    f.tap();
    f.frames(0.1);  // the guide's line half typed
    f.screenshot("story_typing");
    f.tap();
    f.screenshot("story_painted");
}

TEST(DialogueBox, PackagedStoryScreenshots) {
    testing::ScopedManualClock manual;
    QWidget window;
    theme_root(&window);
    window.resize(1100, 720);
    auto* box = new DialogueBox(&window);
    window.show();
    // Moves the typing on before each picture: 2.5 s at 55 characters a second covers about 137
    // characters.
    auto shot = [&](const char* name) {
        FrameClock::instance().advance(2.5);
        QCoreApplication::processEvents();
        testing::save_screenshot(window, name);
    };
    auto sprite = box->play("ch2_boss");
    EXPECT_EQ(box->plate_id(), "story_peaks_end");
    EXPECT_EQ(box->name_label()->text(), QStringLiteral("Le Chevalier déchu"));
    EXPECT_NE(box->portrait(), nullptr);
    shot("story_packaged_sprite");
    // The Gardien's worried face, painted by the generator.
    auto face = box->play("ch1_boss");
    EXPECT_EQ(box->name_label()->text(), QStringLiteral("Le Gardien de Brumelune"));
    auto* picture = qobject_cast<PictureBox*>(box->portrait());
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->picture().isNull());
    shot("story_packaged_face");
}

// A pack's story file with keys missing or of the wrong type.
TEST(StoryFile, BrokenEntriesArePassedOver) {
    // Scene "a" mixes three usable lines with five that lack a speaker or text, or have one of the
    // wrong type. The speakers and triggers hold one fault or two each, so a failure points to its
    // rule.
    const Record story = parse_json(R"({
        "scenes": {
            "a": [{"who": "x", "text": "garde"}, {"text": "sans qui"}, {"who": "x"},
                  {"who": 3, "text": "qui nombre"}, {"who": "x", "text": ["liste"]}, "ligne",
                  {"who": "x", "text": "visage", "expression": 4},
                  {"who": "x", "text": "joie", "expression": "joie"}],
            "b": "pas une liste",
            "c": []
        },
        "speakers": {
            "sans_nom": {"color": "ff0000"},
            "nom_nombre": {"name": 7, "color": "12345"},
            "couleur": {"name": "C", "color": "zzzzzz"},
            "diese": {"name": "D", "color": "#00ff00", "portrait": 5, "sprite": "pip"},
            "look": {"name": "L", "avatar": "robe"},
            "bon_look": {"name": "B", "avatar": {"outfit": "robe_aube"}},
            "pas_objet": 12
        },
        "chapter_triggers": {
            "before": {"0": "a", "x": "b", "-1": "c", "2.5": "a", "3": 4, "07": "c"},
            "after_first_win": ["a"]
        }
    })");
    const StoryFile f = StoryFile::from_record(story);
    ASSERT_NE(f.scene("a"), nullptr);
    std::vector<std::pair<QString, QString>> kept;
    // The wrong-typed expression does not cost the line: it is kept with "calme". Only a bad
    // speaker or text drops a line, and the kept ones stay in file order.
    for (const StoryLine& l : *f.scene("a")) kept.emplace_back(l.text, l.expression);
    EXPECT_EQ(kept, (std::vector<std::pair<QString, QString>>{
                        {"garde", "calme"}, {"visage", "calme"}, {"joie", "joie"}}));
    // A scene of the wrong type is present but empty, while an unknown id gives null. Callers have
    // to handle both.
    ASSERT_NE(f.scene("b"), nullptr);
    EXPECT_TRUE(f.scene("b")->empty());
    EXPECT_EQ(f.scene("z"), nullptr);

    // Each field falls back on its own: a bad name gives the key, a bad colour the default.
    // "12345" fails for its length and "zzzzzz" for its letters, while "#00ff00" is read with its
    // leading sign.
    const struct {
        const char* key;
        const char* name;
        QColor color;
        const char* portrait_id;
        bool avatar;
    } speakers[] = {
        {"sans_nom", "sans_nom", QColor(255, 0, 0), "", false},
        {"nom_nombre", "nom_nombre", StoryFile::DEFAULT_COLOR, "", false},
        {"couleur", "C", StoryFile::DEFAULT_COLOR, "", false},
        {"diese", "D", QColor(0, 255, 0), "pip", false},
        {"look", "L", StoryFile::DEFAULT_COLOR, "", false},
        {"bon_look", "B", StoryFile::DEFAULT_COLOR, "", true},
        {"pas_objet", "pas_objet", StoryFile::DEFAULT_COLOR, "", false},
        {"absent", "absent", StoryFile::DEFAULT_COLOR, "", false},
    };
    for (const auto& s : speakers) {
        SCOPED_TRACE(s.key);
        const StorySpeaker sp = f.speaker(s.key);
        EXPECT_EQ(sp.name, QString::fromUtf8(s.name));
        EXPECT_EQ(sp.color, s.color);
        // For "diese" the portrait is a number and is ignored, so the id comes from the sprite,
        // "pip".
        EXPECT_EQ(sp.portrait_id(), s.portrait_id);
        EXPECT_EQ(sp.avatar.has_value(), s.avatar);
    }
    const auto& before = f.triggers.at("before");
    // Only "0" is a valid index with a scene name. "x", "-1", "2.5" and "07" are not plain stage
    // numbers, and "3" leads to a number instead of a scene.
    EXPECT_EQ(before, (std::map<int64_t, QString>{{0, "a"}}));
    // The wrong-typed table still has its entry, empty; without one, at() would throw.
    EXPECT_TRUE(f.triggers.at("after_first_win").empty());
    // Not an object at all: nothing, and no crash.
    for (const char* text : {"[]", "null", R"({"scenes": 3, "speakers": []})"}) {
        const StoryFile empty = StoryFile::from_record(parse_json(text));
        EXPECT_TRUE(empty.scenes.empty()) << text;
        EXPECT_TRUE(empty.speakers.empty()) << text;
    }
}

// The same tolerance seen through the box: the line without a speaker is dropped, so the scene
// opens directly on "reste", and the speaker without a name or a valid colour gets its key and the
// default.
TEST(StoryFile, APackWithBrokenLinesStillPlays) {
    testing::ScopedManualClock manual;
    testing::ScopedPackagedOverride files(
        std::map<std::string, std::string>{{"data/story.json", R"({"scenes": {"s": [
        {"text": "sans qui"}, {"who": "inconnu", "text": "reste"}]},
        "speakers": {"inconnu": {"color": 12}}})"}});
    QWidget window;
    auto* box = new DialogueBox(&window);
    window.show();
    auto task = box->play("s");
    EXPECT_EQ(box->line_text(), "reste");
    EXPECT_EQ(box->name_label()->text(), "inconnu");
    EXPECT_EQ(box->name_label()->color(), StoryFile::DEFAULT_COLOR);
}

// The packaged story file: what the program asks for exists and every reference resolves.
TEST(PackagedStory, EverySpeakerSceneAndTriggerResolves) {
    // The file is read twice, once raw and once through the story reader. Since the reader drops
    // bad entries silently, only a comparison of the two shows a mistake in the packaged data.
    const Record raw = PackagedFiles::read_record(StoryFile::PATH);
    const StoryFile story = StoryFile::packaged();
    const StageData stages;
    // Without stages the chapter loop below would have nothing to check and would pass.
    ASSERT_GT(stages.stage_count(), 0);

    // Nothing of the packaged file is dropped by the reader.
    for (const auto& [id, lines] : get_object(raw, "scenes").items()) {
        ASSERT_NE(story.scene(QString::fromStdString(id)), nullptr) << id;
        // Equal sizes mean that the reader dropped no line of the scene.
        EXPECT_EQ(story.scene(QString::fromStdString(id))->size(), lines.size()) << id;
        EXPECT_FALSE(lines.empty()) << id;
        for (const Record& line : lines) {
            const std::string who = get_string(line, "who");
            // Checked on the raw table, because speaker() answers for unknown keys too and would
            // hide a misspelt one.
            EXPECT_TRUE(get_object(raw, "speakers").contains(who)) << id << ": " << who;
            if (line.contains("expression")) {
                const QString face = QString::fromStdString(get_string(line, "expression"));
                EXPECT_NE(std::find(UIKit::EXPRESSIONS.begin(), UIKit::EXPRESSIONS.end(), face),
                          UIKit::EXPRESSIONS.end())
                    << id;
            }
        }
    }
    for (const auto& [key, speaker] : get_object(raw, "speakers").items()) {
        EXPECT_TRUE(get_value(speaker, "name").is_string()) << key;
        const QString code = QString::fromStdString(get_string(speaker, "color", "c4b6f4"));
        // The colour goes through the parser and back. name() gives six lower-case digits after
        // the sign, so this also holds the file to that spelling: "C49A5E" would fail although it
        // names a valid colour.
        EXPECT_EQ(hex_color(code).name().mid(1), code) << key;
    }
    for (const char* kind : {StoryFile::BEFORE, StoryFile::AFTER_FIRST_WIN}) {
        const Record& table = get_object(get_object(raw, "chapter_triggers"), kind);
        // Equal sizes show that no trigger was dropped for a bad index or scene name.
        EXPECT_EQ(story.triggers.at(kind).size(), table.size()) << kind;
        for (const auto& [index, scene] : story.triggers.at(kind)) {
            // Indices start at zero, so the last valid one is the stage count less one.
            EXPECT_LT(index, stages.stage_count()) << kind << " " << index;
            EXPECT_NE(story.scene(scene), nullptr) << kind << " " << scene.toStdString();
        }
    }

    // The scenes the program asks for by name, and each chapter's three.
    std::vector<QString> wanted = {"bienvenue"};
    for (const char* screen : {"home", "combat", "team", "social", "quests", "gacha"})
        wanted.push_back(QStringLiteral("tuto_") + screen);
    for (size_t c = 0; c < stages.chapters().size(); ++c) {
        // Scene names count chapters from 1 while the list starts at 0: the first chapter has
        // "ch1_debut", "ch1_boss" and "ch1_fin".
        const QString n = QString::number(c + 1);
        const int first = static_cast<int>(get_int(stages.chapters()[c], "first_index"));
        // chapter_end() is the index just past the chapter, hence the minus one for its last
        // stage.
        const int last = stages.chapter_end(static_cast<int>(c)) - 1;
        EXPECT_EQ(story.triggers.at(StoryFile::BEFORE).at(first), "ch" + n + "_debut");
        // The opening and boss scenes share one table with one scene per stage, so a chapter needs
        // at least two stages to hold both.
        EXPECT_EQ(story.triggers.at(StoryFile::BEFORE).at(last), "ch" + n + "_boss");
        EXPECT_EQ(story.triggers.at(StoryFile::AFTER_FIRST_WIN).at(last), "ch" + n + "_fin");
        for (const char* part : {"_debut", "_boss", "_fin"}) wanted.push_back("ch" + n + part);
    }
    for (const QString& id : wanted) EXPECT_NE(story.scene(id), nullptr) << id.toStdString();

    // The lines speak to the player by name and by camp.
    const std::string text = dump_json(get_object(raw, "scenes"));
    EXPECT_NE(text.find("{pseudo}"), std::string::npos);
    EXPECT_NE(text.find("{camp}"), std::string::npos);

    // The speakers the story names: heroes by portrait or sprite, a guide with a look, the
    // three figures of the campaign.
    EXPECT_TRUE(story.speaker("guide").avatar.has_value());
    EXPECT_EQ(story.speaker("chevalier").sprite, "chevalier_dechu");
    for (const char* key : {"gardien", "heraut"}) EXPECT_TRUE(story.speakers.count(key)) << key;

    // Every speaker pictured by a portrait has its four faces in the build (the generator
    // paints them from the painted figures).
    for (const auto& [key, speaker] : story.speakers) {
        // Speakers shown by a sprite or a look have no painted faces to check.
        if (speaker.portrait.isEmpty()) continue;
        for (const QString& face : UIKit::EXPRESSIONS)
            EXPECT_TRUE(UIKit::has_expression(speaker.portrait, face))
                << key.toStdString() << " " << face.toStdString();
    }
}

}  // namespace
}  // namespace ardanel
