/*
 * Turns a story record into typed maps and answers lookups on them. packaged() reads the record
 * and hands it to from_record(), which fills scenes, speakers and triggers and drops or defaults
 * bad entries one by one, so a single bad entry does not cost the rest. scene() and speaker() then
 * only read those maps. plate() uses a fixed table of scene ids and needs no loaded story.
 */
#include "story_file.h"

#include <algorithm>
#include <cctype>

#include "core/packaged_files.h"
#include "ui_kit.h"

namespace ardanel {

namespace {

// The text under a key, or nothing when it is absent or not a text.
std::optional<QString> _text(const Record& rec, const char* key) {
    const Record& v = get_value(rec, key);
    if (!v.is_string()) return std::nullopt;
    return QString::fromStdString(v.get<std::string>());
}

std::optional<QColor> _hex(const QString& code) {
    const QString digits = code.startsWith(u'#') ? code.mid(1) : code;
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    for (QChar c : digits) {
        // toLatin1() fits the character into one byte and the cast keeps isxdigit() off negative
        // values, which it does not accept. The second test limits the digits to ASCII.
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7f)
            return std::nullopt;
    }
    return hex_color(digits);
}

// A stage index as the triggers are looked up: decimal digits without a leading zero.
std::optional<int64_t> _index(const std::string& key) {
    // Nine digits at most keep the sum far from overflow. "0" passes and "07" does not, so two
    // different keys cannot mean the same stage.
    if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
    int64_t out = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "12" the value goes from 0 to 1 and then to 1 * 10 + 2 = 12.
        out = out * 10 + (c - '0');
    }
    return out;
}

}  // namespace

StoryFile StoryFile::from_record(const Record& story) {
    StoryFile out;
    for (const auto& [id, lines] : get_object(story, "scenes").items()) {
        // The scene is entered before its lines are checked. One whose value is not an array
        // therefore exists without lines, and scene() returns an empty list for it, not null.
        std::vector<StoryLine>& scene = out.scenes[QString::fromStdString(id)];
        if (!lines.is_array()) continue;
        for (const Record& line : lines) {
            auto who = _text(line, "who");
            auto text = _text(line, "text");
            if (!who || !text) continue;
            QString face = _text(line, "expression").value_or(DEFAULT_EXPRESSION);
            if (std::find(UIKit::EXPRESSIONS.begin(), UIKit::EXPRESSIONS.end(), face) ==
                UIKit::EXPRESSIONS.end())
                face = DEFAULT_EXPRESSION;
            scene.push_back({*who, *text, face});
        }
    }
    for (const auto& [key, entry] : get_object(story, "speakers").items()) {
        const QString k = QString::fromStdString(key);
        StorySpeaker s;
        s.name = _text(entry, "name").value_or(k);
        const auto code = _text(entry, "color");
        // Both a missing colour and an unreadable one end at the default.
        s.color = (code ? _hex(*code) : std::nullopt).value_or(DEFAULT_COLOR);
        s.portrait = _text(entry, "portrait").value_or(QString());
        s.sprite = _text(entry, "sprite").value_or(QString());
        const Record& look = get_value(entry, "avatar");
        if (look.is_object()) s.avatar = look;
        out.speakers.emplace(k, std::move(s));
    }
    for (const char* kind : {BEFORE, AFTER_FIRST_WIN}) {
        // Looking up the kind creates its table, so both kinds are present after reading even when
        // the story has no triggers.
        auto& table = out.triggers[QString::fromLatin1(kind)];
        for (const auto& [key, scene] :
             get_object(get_object(story, "chapter_triggers"), kind).items()) {
            const auto index = _index(key);
            if (index && scene.is_string())
                table.emplace(*index, QString::fromStdString(scene.get<std::string>()));
        }
    }
    return out;
}

StoryFile StoryFile::packaged() {
    return from_record(PackagedFiles::read_record(PATH));
}

// The pointer leads into this object's map: it must not be kept beyond the StoryFile, nor taken
// from a temporary one.
const std::vector<StoryLine>* StoryFile::scene(const QString& id) const {
    auto it = scenes.find(id);
    return it == scenes.end() ? nullptr : &it->second;
}

StorySpeaker StoryFile::speaker(const QString& key) const {
    auto it = speakers.find(key);
    if (it != speakers.end()) return it->second;
    StorySpeaker unknown;
    unknown.name = key;
    unknown.color = DEFAULT_COLOR;
    return unknown;
}

// Boss scenes share the plate of their chapter's end: "ch1_boss" and "ch1_fin" both give
// "story_forest_end".
QString StoryFile::plate(const QString& scene_id) {
    static const std::map<QString, QString> plates = {
        {QStringLiteral("ch1_debut"), QStringLiteral("forest_start")},
        {QStringLiteral("ch1_fin"), QStringLiteral("forest_end")},
        {QStringLiteral("ch1_boss"), QStringLiteral("forest_end")},
        {QStringLiteral("ch2_debut"), QStringLiteral("peaks_start")},
        {QStringLiteral("ch2_fin"), QStringLiteral("peaks_end")},
        {QStringLiteral("ch2_boss"), QStringLiteral("peaks_end")},
        {QStringLiteral("ch3_debut"), QStringLiteral("void_start")},
        {QStringLiteral("ch3_fin"), QStringLiteral("void_end")},
        {QStringLiteral("ch3_boss"), QStringLiteral("void_end")}};
    auto it = plates.find(scene_id);
    return it == plates.end() ? QString() : QStringLiteral("story_") + it->second;
}

}  // namespace ardanel
