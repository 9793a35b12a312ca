#pragma once
// Catalogue: the read-only files every player's state is checked against, read once (the hero
// catalogue with its banners, the campaign, the quest and story files).

#include <memory>
#include <string>

#include "core/record.h"
#include "rules/stage_data.h"

namespace ardanel {

struct Catalogue {
    // Entries in file order (rarity made whole) and by id; banners by id; the "featured" one.
    Record heroes = Record::array();
    Record heroes_by_id = Record::object();
    Record banners = Record::object();
    Record banner = Record::object();
    StageData stage_data{Record::object()};
    Record quests = Record::object();  // data/quests.json
    Record story = Record::object();   // data/story.json

    // Built from the hero, quest and story files and the stage list as given.
    static Catalogue from_files(const Record& heroes_file, const Record& stages_file,
                                const Record& quests_file, const Record& story_file);
    // Built from the packaged files as they stand now (after any content pack).
    static std::shared_ptr<const Catalogue> packaged();

    // The catalogue entry of a hero, an empty object when unknown.
    const Record& hero(const std::string& id) const;
};

}  // namespace ardanel
