/*
 * Loads the packaged catalogue and checks that its story, heroes and banners agree with each other
 * and with the raw file, then feeds it files of the wrong shape.
 */
#include "game/catalogue.h"

#include <gtest/gtest.h>

#include "core/packaged_files.h"

namespace ardanel {
namespace {

// A stage index is a text key, so it is turned into a number and back: "03" or "3x" would both
// read as 3 but not match their own text again.
TEST(Catalogue, PackagedStoryFileNamesOnlyItsOwnScenesAndRealStages) {
    const auto c = Catalogue::packaged();
    const Record& scenes = get_object(c->story, "scenes");
    EXPECT_TRUE(scenes.contains("bienvenue"));
    for (const auto& [id, lines] : scenes.items()) EXPECT_TRUE(lines.is_array()) << id;
    const Record& triggers = get_object(c->story, "chapter_triggers");
    for (const char* kind : {"before", "after_first_win"}) {
        ASSERT_TRUE(get_value(triggers, kind).is_object()) << kind;
        for (const auto& [index, scene] : triggers[kind].items()) {
            EXPECT_TRUE(scene.is_string() && scenes.contains(scene.get<std::string>())) << index;
            const int stage = std::stoi(index);
            EXPECT_EQ(std::to_string(stage), index);
            EXPECT_TRUE(stage >= 0 && stage < c->stage_data.stage_count()) << index;
        }
    }
}

TEST(Catalogue, HeroesAndBannersFromTheirFile) {
    const auto c = Catalogue::packaged();
    // Compared with the raw list, so a hero dropped or merged while loading would show.
    EXPECT_EQ(c->heroes.size(), get_array(PackagedFiles::data("heroes"), "heroes").size());
    EXPECT_EQ(get_string(c->banner, "id"), "featured");
    EXPECT_FALSE(c->banners.contains("beginner"));
    EXPECT_EQ(get_int(c->hero("nyx"), "rarity"), 5);
    EXPECT_TRUE(c->hero("").empty());
    EXPECT_TRUE(c->hero("personne").empty());
    // Files of the wrong shape give an empty catalogue, not a stop.
    const Catalogue broken =
        Catalogue::from_files(Record::array(), Record("x"), Record(3), Record());
    // An array, a text, a number and a null were given; story still comes out as an object, so
    // looking up a key in it keeps working.
    EXPECT_TRUE(broken.heroes.empty());
    EXPECT_EQ(broken.stage_data.stage_count(), 0);
    EXPECT_TRUE(broken.story.is_object());
}

}  // namespace
}  // namespace ardanel
