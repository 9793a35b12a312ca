// The packaged sounds as the generator writes them, and what decoding makes of broken files.
#include "engine/sound.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/packaged_files.h"
#include "support/test_support.h"

namespace ardanel {
namespace {

constexpr size_t LOOP_FRAMES = 1764000;  // 40 s at 44.1 kHz

std::string _file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string _packaged(const std::string& name) {
    return PackagedFiles::read("assets/audio/" + name + ".ogg").value_or("");
}

TEST(PackagedSounds, EveryEffectIsShortMonoAndAsLoudAsTheOthers) {
    for (const char* name :
         {"clic", "coup", "coup_fort", "sort", "soin", "bouclier", "mort", "invocation_charge",
          "invocation_eclat", "etoile5", "etoile4", "recompense", "victoire", "defaite"}) {
        const SoundPtr s = decode_ogg(_packaged(name));
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->rate, 44100) << name;
        EXPECT_EQ(s->channels, 1) << name;
        EXPECT_LE(s->frames(), 44100u * 5 / 2) << name;
        // Heard, and none much louder than another (a held spell no louder than a blow).
        double power = 0;
        for (int16_t v : s->samples) power += double(v) * v;
        const double rms = std::sqrt(power / s->samples.size()) / 32768;
        EXPECT_GT(rms, 0.06) << name;
        EXPECT_LT(rms, 0.23) << name;
    }
    EXPECT_EQ(decode_ogg(_packaged("clic"))->frames(), 2205u);  // 50 ms to the sample
}

// The largest step between neighbouring frames that `share` of all steps stay under.
double _step_quantile(const Sound& s, int channel, double share) {
    std::vector<int> steps;
    steps.reserve(s.frames());
    for (size_t i = 1; i < s.frames(); ++i) {
        steps.push_back(std::abs(s.samples[2 * i + channel] - s.samples[2 * (i - 1) + channel]));
    }
    std::sort(steps.begin(), steps.end());
    return steps[static_cast<size_t>(share * (steps.size() - 1))];
}

TEST(PackagedSounds, TheThemesAreStereoLoopsOfFortySecondsWithoutAStepAtTheSeam) {
    for (const char* name : {"ville", "combat"}) {
        const SoundPtr s = decode_ogg(_packaged(name));
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->channels, 2) << name;
        EXPECT_EQ(s->frames(), LOOP_FRAMES) << name << ": the length must be exact to loop";
        const size_t last = s->frames() - 1;
        for (int c = 0; c < 2; ++c) {
            // The last frame leads into the first as smoothly as almost any two frames inside
            // (a loop whose tail is cut off steps there; the calm theme shows it plainly).
            const int seam = std::abs(s->samples[c] - s->samples[2 * last + c]);
            EXPECT_LE(seam, _step_quantile(*s, c, 0.99)) << name << " side " << c;
        }
    }
}

TEST(PackagedSounds, TheGeneratorWritesTheSameBytesOnEveryRun) {
    testing::TempDir dir;
    QProcess tool;
    tool.start(QString::fromUtf8(ARDANEL_SOUND_TOOL),
               {QString::fromStdString(dir.path().string()), "clic", "victoire", "combat"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    for (const char* name : {"clic", "victoire", "combat"}) {
        const std::string fresh = _file(dir.path() / (std::string(name) + ".ogg"));
        EXPECT_FALSE(fresh.empty()) << name;
        EXPECT_TRUE(fresh == _packaged(name)) << name << " differs from the build's";
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "clic.ogg.part"));
}

TEST(SoundDecoding, BrokenOrCutFilesGiveNoSound) {
    const std::string whole = _packaged("victoire");
    ASSERT_TRUE(decode_ogg(whole));
    std::string flipped = whole;
    flipped[flipped.size() / 2] ^= 0x5A;  // a page whose checksum no longer matches
    std::string garbled = whole;
    std::fill(garbled.begin() + 200, garbled.begin() + 400, 'x');  // the set-up headers spoilt
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not Ogg at all", "RIFF....WAVEfmt "},
        {"a page header alone", "OggS"},
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"one byte short", whole.substr(0, whole.size() - 1)},
        {"bytes after the end", whole + "junk"},
        {"a byte flipped", flipped},
        {"headers spoilt", garbled},
    };
    for (const auto& c : cases) EXPECT_FALSE(decode_ogg(c.bytes)) << c.what;
}

}  // namespace
}  // namespace ardanel
