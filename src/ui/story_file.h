#pragma once
// The packaged story file read into typed scenes, speakers and chapter triggers. A content pack
// can replace the file: what is missing or of the wrong type is passed over, never trusted.

#include <QColor>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "core/record.h"

namespace ardanel {

struct StoryLine {
    QString who;
    QString text;
    QString expression;  // one of the four faces ("calme" for anything else)
};

struct StorySpeaker {
    QString name;
    QColor color;
    QString portrait;              // hero id of the illustrated portrait, or empty
    QString sprite;                // hero id of the painted figure, or empty
    std::optional<Record> avatar;  // an avatar look (an object), when the speaker has one
    // The hero whose portrait pictures the speaker: "portrait", else "sprite".
    QString portrait_id() const { return portrait.isEmpty() ? sprite : portrait; }
};

class StoryFile {
  public:
    static constexpr const char* PATH = "data/story.json";
    static inline const QColor DEFAULT_COLOR = QColor(0xc4, 0xb6, 0xf4);
    static inline const QString DEFAULT_EXPRESSION = QStringLiteral("calme");
    // The two kinds of chapter trigger.
    static constexpr const char* BEFORE = "before";
    static constexpr const char* AFTER_FIRST_WIN = "after_first_win";

    // Reads a story record: a line without a text "who" or "text" is skipped, a speaker
    // without a text "name" is named by its key, a colour that is not six (or eight) hex
    // digits takes the default, an "avatar" that is not an object and a trigger whose key is
    // not a stage index (or whose scene is not a text) are left out.
    static StoryFile from_record(const Record& story);
    // The packaged file.
    static StoryFile packaged();

    // The lines of a scene, or nothing when the file has no such scene.
    const std::vector<StoryLine>* scene(const QString& id) const;
    // The speaker of a key: its entry, else one named by the key itself in the default colour
    // and without a portrait.
    StorySpeaker speaker(const QString& key) const;
    // The art id of a scene's chapter plate ("story_forest_end"), or empty.
    static QString plate(const QString& scene_id);

    std::map<QString, std::vector<StoryLine>> scenes;
    std::map<QString, StorySpeaker> speakers;
    // Trigger kind -> stage index -> scene id.
    std::map<QString, std::map<int64_t, QString>> triggers;
};

}  // namespace ardanel
