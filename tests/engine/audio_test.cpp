// Audio's decisions on a recording output and a manual clock: themes and cross-fades, the round
// of effect players, the 40 ms rule, the volumes and son.cfg, and the click of every button.
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

#include "core/settings_file.h"
#include "engine/audio_fixture.h"

namespace ardanel {
namespace {

using testing::AudioFixture;
using Log = std::vector<std::string>;

// The file is parsed and written out again, so tests compare its sections and values in the form
// to_text() gives them. A file that cannot be loaded yields an empty text.
std::string _file_text(const std::string& path) {
    SettingsFile f;
    return f.load(path) ? f.to_text() : "";
}

// ---- Music -------------------------------------------------------------------------------

TEST(AudioMusic, AThemeFadesInOverASecondLinearlyInDecibels) {
    AudioFixture f;
    Audio& a = f.make();
    a.music("ville");
    EXPECT_EQ(f.out->take_log(), Log{"music A ville -80.0"});
    EXPECT_TRUE(f.out->music[0].loop);
    EXPECT_EQ(a.active_player(), 0);
    // advance() calls update() once per frame, and each call during the fade sets one volume.
    f.advance(0.496);  // 31 frames
    // Every step lies on the straight line in decibels (to the clock's millisecond).
    const auto& levels = f.out->music[0].levels;
    // One level comes from play_music itself, at -80, and 31 from the updates, so levels[i] is the
    // volume after i frames.
    ASSERT_EQ(levels.size(), 32u);
    // At the default volume of 0.6 the target is -10.437 dB, so the fade climbs 69.563 dB in its
    // second; ten frames in, at 0.16 s, it stands near -68.87. The tolerance below is what the
    // fade covers in 1.1 ms.
    const double per_second = a.music_db() - -80.0;
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_NEAR(levels[i], -80.0 + per_second * 0.016 * i, per_second * 0.0011) << i;
    }
    // This takes the total to 1.096 s, past the end of the fade, where the level must be exactly
    // the target and not the last step before it.
    f.advance(0.6);
    EXPECT_NEAR(f.out->music[0].db, a.music_db(), 1e-9);
    EXPECT_TRUE(f.out->music[0].playing);
    EXPECT_TRUE(f.out->take_log().empty());
}

TEST(AudioMusic, ThereAndBackWithinASecondEndsOnTheThemeAskedLast) {
    AudioFixture f;
    Audio& a = f.make();
    a.music("ville");
    f.advance(0.3);
    a.music("combat");  // A fades out from where it got to, B fades in
    // Copied as a number, because the level in the player changes with the next update. After 0.3
    // s it is about -59 dB, well short of full volume, and the fade-out has to go down from there.
    const double a_then = f.out->music[0].db;
    EXPECT_GT(a_then, -80.0);
    f.advance(0.3);
    EXPECT_LT(f.out->music[0].db, a_then);
    EXPECT_GT(f.out->music[1].db, -80.0);
    a.music("ville");  // B fades out; A's fade-out is dropped and it starts "ville" again
    EXPECT_EQ(f.out->take_log(),
              (Log{"music A ville -80.0", "music B combat -80.0", "music A ville -80.0"}));
    EXPECT_EQ(a.active_player(), 0);
    f.advance(0.5);
    EXPECT_TRUE(f.out->music[0].playing) << "the dropped fade-out must not stop A";
    f.advance(1.0);
    // The fade-out of A that began with "combat" would have run out within this time. Only B may
    // be stopped, which shows that restarting a player also cancels the fade still pending on it.
    EXPECT_EQ(f.out->take_log(), Log{"stop B"});
    EXPECT_EQ(a.theme(), "ville");
    EXPECT_TRUE(f.out->music[0].playing);
    EXPECT_EQ(f.out->music[0].name, "ville");
    EXPECT_NEAR(f.out->music[0].db, a.music_db(), 1e-9);
    EXPECT_FALSE(f.out->music[1].playing);
}

TEST(AudioMusic, TheThemeAlreadyWantedDoesNothingEvenAfterAVolumeChange) {
    AudioFixture f;
    Audio& a = f.make();
    a.music("combat");
    f.advance(1.2);
    // The new volume goes straight to the player, so its level no longer matches the one the theme
    // was started for. Asking for the same theme must still not restart it: what counts is the
    // wanted name, not the level.
    a.set_volumes(0.3, 0.8);
    // Empties the log of the first start, so that the check below sees only what the second
    // request does.
    f.out->take_log();
    a.music("combat");
    f.advance(1.2);
    EXPECT_TRUE(f.out->take_log().empty());
    EXPECT_NEAR(f.out->music[0].db, Audio::volume_db(0.3) - 6, 1e-9);
}

TEST(AudioMusic, SilenceOrAnUnknownThemeFadesOutAndLeavesNoPlayer) {
    for (const QString& next : {QString(), QStringLiteral("opera")}) {
        AudioFixture f;
        Audio& a = f.make();
        a.music("ville");
        f.advance(1.0);
        a.music(next);
        EXPECT_EQ(a.active_player(), -1);
        // The name is kept as asked even when no sound goes with it; that is what lets a repeated
        // request be recognised and ignored.
        EXPECT_EQ(a.theme(), next);
        f.advance(1.0);
        EXPECT_EQ(f.out->take_log(), (Log{"music A ville -80.0", "stop A"})) << next.toStdString();
        // The fade-out goes all the way down to -80 dB before the player is stopped, so the stop
        // itself cuts nothing audible.
        EXPECT_NEAR(f.out->music[0].levels.back(), -80.0, 1e-9);
        // Asking again for what is wanted (silence, the unknown name) does nothing either.
        a.music(next);
        // With no active player there is nothing to cross-fade from, so the theme starts on player
        // A and not on the other one.
        a.music("ville");
        EXPECT_EQ(f.out->take_log(), Log{"music A ville -80.0"}) << "A again, as there is none";
    }
}

TEST(AudioMusic, LevelsFollowTheMusicVolume) {
    struct Case {
        double volume, db;
    };
    // The level is 20 * log10(volume) - 6, so 0.5 gives -6.021 - 6 = -12.021. The quiet end has a
    // floor of -80: 0.001 would work out at -60 but is already treated as silence, giving -86 like
    // 0.
    const Case cases[] = {
        {1.0, -6.0}, {0.6, -10.437}, {0.0, -86.0}, {0.001, -86.0}, {0.5, -12.021}};
    for (const Case& c : cases) {
        AudioFixture f;
        Audio& a = f.make();
        a.music("ville");
        // Still inside the fade-in, so the volume change meets a fade in progress. The second
        // level check, a second later, would catch a fade that went on towards the old target.
        f.advance(0.4);
        // Set at once on the player, the fade-in dropped.
        a.set_volumes(c.volume, 0.8);
        EXPECT_NEAR(f.out->music[0].db, c.db, 0.001) << c.volume;
        f.advance(1.0);
        EXPECT_NEAR(f.out->music[0].db, c.db, 0.001) << c.volume;
        EXPECT_TRUE(f.out->music[0].playing) << "a volume of 0 keeps the theme playing";
    }
}

// ---- Effects ------------------------------------------------------------------------------

TEST(AudioEffects, PlayAtTheEffectVolumePlusTheirGainAndPitch) {
    AudioFixture f;
    Audio& a = f.make();
    a.sfx("coup", 0.0, 1.08);
    a.sfx("soin", -3.0);
    // An unknown name is dropped without an error and without a log entry.
    a.sfx("inconnu");
    // The default effect volume of 0.8 is -1.94 dB, and the gain of the call is added to it: -1.94
    // - 3 prints as -4.9. Effects do not get the 6 dB reduction that music has.
    EXPECT_EQ(f.out->take_log(), (Log{"effect 0 coup -1.9 x1.08", "effect 1 soin -4.9 x1.00"}));
}

TEST(AudioEffects, TheNinthCutsTheOldest) {
    AudioFixture f;
    Audio& a = f.make();
    // The clock stands still here, so the nine names must differ; a repeated one would be held
    // back by the 40 ms rule and never reach a player.
    for (const char* name :
         {"clic", "coup", "coup_fort", "sort", "soin", "bouclier", "mort", "etoile4", "etoile5"}) {
        a.sfx(name);
    }
    const Log log = f.out->take_log();
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[7], "effect 7 etoile4 -1.9 x1.00");
    // Players are taken in turn, 0 to 7, and the ninth effect comes round to player 0, whether or
    // not that one has finished.
    EXPECT_EQ(log[8], "effect 0 etoile5 -1.9 x1.00");
}

TEST(AudioEffects, TheSameEffectWithin40MillisecondsPlaysOnce) {
    AudioFixture f;
    Audio& a = f.make();
    a.sfx("coup");
    f.time.clock.advance(0.039);
    a.sfx("coup");
    a.sfx("mort", -2.0);  // another effect is not held back
    // Exactly 40 ms after the first "coup", which is enough to play again. It also shows that the
    // attempt at 39 ms did not restart the wait, as only 1 ms has passed since then.
    f.time.clock.advance(0.001);
    a.sfx("coup");
    // The held-back "coup" used up no player: "mort" gets 1 and the next "coup" gets 2.
    EXPECT_EQ(f.out->take_log(), (Log{"effect 0 coup -1.9 x1.00", "effect 1 mort -3.9 x1.00",
                                      "effect 2 coup -1.9 x1.00"}));
}

TEST(AudioEffects, AtVolumeZeroNothingPlaysAndNothingCounts) {
    AudioFixture f;
    Audio& a = f.make();
    a.set_volumes(0.6, 0.0);
    a.sfx("coup");
    a.sfx("victoire");
    EXPECT_TRUE(f.out->take_log().empty());
    // Raised again, the next effect plays at once: the silent ones left no trace.
    a.set_volumes(0.6, 0.5);
    // The clock has not moved since the silent "coup". Had that one been noted for the 40 ms rule
    // this call would be held back, and had it taken a player the log would not say 0.
    a.sfx("coup");
    EXPECT_EQ(f.out->take_log(), Log{"effect 0 coup -6.0 x1.00"});
}

// ---- Without sounds or output ---------------------------------------------------------------

TEST(AudioSilence, ARunWithoutADisplayHasNoOutput) {
    // The result below depends on the platform plugin, so a run on a real display stops here
    // instead of failing on the output.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_EQ(make_audio_output(), nullptr);
}

TEST(AudioSilence, WithoutAnOutputNothingPlaysAndNothingFails) {
    testing::ScopedAppClock time;
    testing::TempDir dir;
    Audio a((dir.path() / Audio::SETTINGS).string(), nullptr);
    EXPECT_TRUE(a.silent());
    a.music("ville");
    a.sfx("clic");
    a.update();
    // Without an output even the wanted theme is not recorded. This differs from a theme whose
    // sound is missing, where the name is kept.
    EXPECT_EQ(a.theme(), "");
    EXPECT_EQ(a.active_player(), -1);
    EXPECT_FALSE(a.sound("ville")) << "nothing is decoded for a silent run";
    a.set_volumes(0.2, 0.4);  // the volumes are still kept
    EXPECT_EQ(_file_text((dir.path() / Audio::SETTINGS).string()),
              "[son]\nmusique=0.2\neffets=0.4\n");
}

TEST(AudioSilence, AMissingBrokenOrCutFileLeavesThatSoundSilent) {
    AudioFixture f;
    const std::string whole = testing::packaged_sound("coup_fort");
    f.short_themes.set("assets/audio/coup.ogg", "OggS not really");
    // Two thirds of a valid file: the start could be decoded, yet the sound has to be refused as a
    // whole and not played cut short.
    f.short_themes.set("assets/audio/coup_fort.ogg", whole.substr(0, whole.size() * 2 / 3));
    // A pack's file is what plays: read through the packaged files, never from the path.
    f.short_themes.set("assets/audio/mort.ogg", testing::packaged_sound("victoire"));
    Audio& a = f.make();
    EXPECT_FALSE(a.sound("coup"));
    EXPECT_FALSE(a.sound("coup_fort"));
    ASSERT_TRUE(a.sound("mort"));
    // Comparing lengths tells which file was decoded: "mort" must be as long as the "victoire" put
    // in its place.
    EXPECT_EQ(a.sound("mort")->frames(), decode_ogg(testing::packaged_sound("victoire"))->frames());
    a.sfx("coup");
    a.sfx("coup_fort");
    EXPECT_TRUE(f.out->take_log().empty());

    testing::TempDir empty;
    // This has to be in force before g is constructed, because the fixture reads its short themes
    // while its members are being initialised.
    testing::ScopedPackagedRoot nothing(empty.path());
    AudioFixture g;
    Audio& b = g.make();
    b.sfx("clic");
    b.music("ville");
    // The theme is remembered although no player could be started for it.
    EXPECT_EQ(b.theme(), "ville");
    EXPECT_EQ(b.active_player(), -1);
    EXPECT_TRUE(g.out->take_log().empty());
}

TEST(AudioSilence, LeavingStopsEveryPlayer) {
    AudioFixture f;
    Audio& a = f.make();
    a.music("ville");
    a.sfx("clic");
    Log kept;
    // The output belongs to the Audio and goes with it, so f.out must not be used after the reset.
    // The fake copies its log here as it is destroyed, and kept has to be alive at that moment.
    f.out->on_close = &kept;
    f.audio.reset();
    EXPECT_EQ(kept.back(), "stop all");
}

// ---- son.cfg -------------------------------------------------------------------------------

TEST(AudioSettings, TheFileIsReadAsItStandsAndAnythingButANumberKeepsTheDefault) {
    struct Case {
        const char* text;
        double music, sfx;
    };
    // Values outside 0 to 1 are taken without clamping, but the whole text must be a finite
    // number: "0.4x", "nan" and "inf" fall back to the default. Each key falls back on its own,
    // and keys in another section do not count.
    const Case cases[] = {
        {nullptr, 0.6, 0.8},
        {"[son]\nmusique=0.3\neffets=0.5\n", 0.3, 0.5},
        {"[son]\nmusique=1.5\neffets=2\n", 1.5, 2.0},
        {"[son]\nmusique=-0.25\n", -0.25, 0.8},
        {"[son]\nmusique=fort\neffets=\n", 0.6, 0.8},
        {"[son]\nmusique=nan\neffets=inf\n", 0.6, 0.8},
        {"[son]\nmusique=-inf\neffets=0.4x\n", 0.6, 0.8},
        {"[son]\nmusique=1e-3\neffets=0\n", 0.001, 0.0},
        {"[autre]\nmusique=0.1\n", 0.6, 0.8},
        {"\x01\x02 not a settings file", 0.6, 0.8},
    };
    for (const Case& c : cases) {
        AudioFixture f;
        // The file has to be there before make(), as the Audio takes its volumes from it when it
        // is created.
        if (c.text) f.dir.write(Audio::SETTINGS, c.text);
        Audio& a = f.make();
        EXPECT_DOUBLE_EQ(a.music_volume(), c.music) << (c.text ? c.text : "no file");
        EXPECT_DOUBLE_EQ(a.sfx_volume(), c.sfx) << (c.text ? c.text : "no file");
        if (!c.text) {
            // Starting with the defaults must not write them out; in these tests the file comes
            // into being through set_volumes().
            EXPECT_FALSE(std::filesystem::exists(f.path));
        }
    }
}

TEST(AudioSettings, AVolumeAboveOneFromTheFilePlaysAsItStandsUntilTheNextChange) {
    AudioFixture f;
    f.dir.write(Audio::SETTINGS, "[son]\nmusique=1.5\neffets=2\n");
    Audio& a = f.make();
    a.music("ville");
    f.advance(1.1);
    // A volume of 1.5 is +3.52 dB, so the theme fades up to about -2.48, above the -6 that is the
    // most set_volumes() allows.
    EXPECT_NEAR(f.out->music[0].db, 20 * std::log10(1.5) - 6, 1e-9);
    a.sfx("clic");
    EXPECT_EQ(f.out->take_log().back(), "effect 0 clic 6.0 x1.00");  // the mixer saturates
    a.set_volumes(1.5, 2.0);
    EXPECT_DOUBLE_EQ(a.music_volume(), 1.0);
    EXPECT_DOUBLE_EQ(a.sfx_volume(), 1.0);
    EXPECT_NEAR(f.out->music[0].db, -6.0, 1e-9);
}

TEST(AudioSettings, SettingTheVolumesClampsAndWritesTheWholeFile) {
    struct Case {
        double music, sfx;
        const char* file;
    };
    // 1.7 is written as 1.0 and -0.2 as 0.0. A volume that is not a number ends as 0.8, which is
    // both the default and the value in force before the call. Whole numbers keep their decimal.
    const Case cases[] = {
        {0.0, 0.8, "[son]\nmusique=0.0\neffets=0.8\n"},
        {1.0, 0.35, "[son]\nmusique=1.0\neffets=0.35\n"},
        {1.7, -0.2, "[son]\nmusique=1.0\neffets=0.0\n"},
        {0.6, std::nan(""), "[son]\nmusique=0.6\neffets=0.8\n"},
    };
    for (const Case& c : cases) {
        AudioFixture f;
        // A stray key in the old file does not survive: the file is written whole.
        f.dir.write(Audio::SETTINGS, "[son]\nvieux=1\n[autre]\nx=2\n");
        Audio& a = f.make();
        a.set_volumes(c.music, c.sfx);
        EXPECT_EQ(_file_text(f.path), c.file) << c.music << " " << c.sfx;
    }
}

// ---- The click of every button -------------------------------------------------------------

struct ClickFixture : AudioFixture {
    // Members of the derived struct are destroyed before those of its base, so the window and its
    // controls are gone before the Audio and the clock.
    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);

    template <class W>
    W* add(W* w) {
        // The layout hands the control to the window, which deletes it; tests create controls with
        // new and never free them.
        column->addWidget(w);
        return w;
    }
    void show() {
        window.show();
        // Lets Qt deliver the pending show and polish events, so that the controls are laid out
        // and hooked before a test clicks them. The Audio must exist by then, so call make()
        // first.
        QCoreApplication::processEvents();
    }
    // Reading the clicks also empties the log, so a second call returns only what has come since.
    Log clicks() { return out->take_log(); }
};

TEST(AudioClick, EveryKindOfButtonClicksAtMinusSixDecibels) {
    ClickFixture f;
    f.make();
    auto* push = f.add(new QPushButton("Valider"));
    auto* check = f.add(new QCheckBox("Particules"));
    auto* list = f.add(new QComboBox);
    list->addItems({"Lumière", "Ombre"});
    f.show();
    for (QWidget* w : std::initializer_list<QWidget*>{push, check, list}) {
        // Clicks near the left edge, at mid-height: a check box reacts only on its indicator and
        // label, and the layout may make it wider than these.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
        // Pressing the option list opens its popup, which would otherwise stay open and take later
        // mouse input.
        if (auto* popup = list->view()->window(); popup->isVisible()) popup->hide();
        // All the controls share the effect "clic", so without this pause the 40 ms rule would
        // swallow the second and third click.
        f.time.clock.advance(0.1);
    }
    // The click is played 6 dB below the effect volume: -1.94 - 6 prints as -7.9.
    EXPECT_EQ(f.clicks(), (Log{"effect 0 clic -7.9 x1.00", "effect 1 clic -7.9 x1.00",
                               "effect 2 clic -7.9 x1.00"}));
}

TEST(AudioClick, TwoPressesWithin40MillisecondsSoundOnce) {
    ClickFixture f;
    f.make();
    auto* one = f.add(new QPushButton("Un"));
    auto* two = f.add(new QPushButton("Deux"));
    f.show();
    QTest::mouseClick(one, Qt::LeftButton);
    f.time.clock.advance(0.02);
    QTest::mouseClick(two, Qt::LeftButton);
    EXPECT_EQ(f.clicks().size(), 1u);
    // Together with the step above this makes 40 ms since the first click, the earliest moment at
    // which "clic" may sound again, from whichever button.
    f.time.clock.advance(0.02);
    QTest::mouseClick(two, Qt::LeftButton);
    EXPECT_EQ(f.clicks().size(), 1u);
}

TEST(AudioClick, SilentButtonsAndRepeatedPolishes) {
    ClickFixture f;
    f.make();
    auto* quiet = f.add(new QPushButton("Muet"));
    // The property is set before the window is shown, so it is in place when the button is
    // polished.
    quiet->setProperty("silent", true);
    auto* loud = f.add(new QPushButton("Sonore"));
    f.show();
    // A control polished again (a style change) is still hooked only once.
    QEvent polish(QEvent::Polish);
    QCoreApplication::sendEvent(loud, &polish);
    QCoreApplication::sendEvent(loud, &polish);
    QTest::mouseClick(quiet, Qt::LeftButton);
    f.time.clock.advance(0.1);
    QTest::mouseClick(loud, Qt::LeftButton);
    // The number 0 also shows that the silent button took no effect player.
    EXPECT_EQ(f.clicks(), Log{"effect 0 clic -7.9 x1.00"});
    // A release alone, or a right press on an option list, is no press.
    auto* list = f.add(new QComboBox);
    list->addItem("Un");
    list->show();
    QCoreApplication::processEvents();
    // Moves past the 40 ms after the last click, so that an empty log below means neither event
    // counted as a press, not that a click was held back.
    f.time.clock.advance(0.1);
    QTest::mouseRelease(loud, Qt::LeftButton);
    QTest::mousePress(list, Qt::RightButton);
    EXPECT_TRUE(f.clicks().empty());
}

}  // namespace
}  // namespace ardanel
