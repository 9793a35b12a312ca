/*
 * Builds the catalogue from four records and looks heroes up by id. from_files does the checking,
 * and packaged() feeds it the packaged files and shares the result as const.
 */
#include "game/catalogue.h"

#include "core/packaged_files.h"
#include "rules/data_cache.h"

namespace ardanel {

Catalogue Catalogue::from_files(const Record& heroes_file, const Record& stages_file,
                                const Record& quests_file, const Record& story_file) {
    // A missing or malformed file leaves the catalogue without those entries rather than
    // stopping the run; the packaged data test guards the shipped files.
    Catalogue c;
    for (const Record& entry : get_array(heroes_file, "banners")) {
        const Record& id = get_value(entry, "id");
        if (id.is_string()) c.banners[id.get<std::string>()] = entry;
    }
    // Without a "featured" entry, banner stays an empty object.
    if (c.banners.contains("featured")) c.banner = c.banners["featured"];
    for (const Record& entry : get_array(heroes_file, "heroes")) {
        const Record& id = get_value(entry, "id");
        if (!id.is_string()) continue;
        Record hero = entry;
        hero["rarity"] = trunc_to_int(get_double(entry, "rarity", 0.0));
        c.heroes.push_back(hero);
        // The list took its copy first, so the record can be moved here. When an id comes twice,
        // the list keeps both heroes and the lookup keeps the later one.
        c.heroes_by_id[id.get<std::string>()] = std::move(hero);
    }
    c.stage_data = StageData(stages_file);
    // Anything but an object becomes an empty one, so readers can count on the type.
    c.quests = quests_file.is_object() ? quests_file : Record::object();
    c.story = story_file.is_object() ? story_file : Record::object();
    return c;
}

std::shared_ptr<const Catalogue> Catalogue::packaged() {
    return std::make_shared<const Catalogue>(
        from_files(PackagedFiles::data("heroes"), PackagedFiles::data("stages"),
                   PackagedFiles::data("quests"), PackagedFiles::data("story")));
}

const Record& Catalogue::hero(const std::string& id) const {
    // The result is a reference: a found hero lives only as long as this catalogue.
    if (id.empty()) return empty_object();
    auto it = heroes_by_id.find(id);
    return it == heroes_by_id.end() || !it->is_object() ? empty_object() : *it;
}

}  // namespace ardanel
