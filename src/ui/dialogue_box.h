#pragma once
// The story player: one scene of the story file over a dim, an optional chapter plate, and a
// bottom panel with the speaker's portrait and name and the line typed out at a steady speed.

#include <QCoro/QCoroTask>

#include "shell_services.h"
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "story_file.h"

namespace ardanel {

class Animation;
class Button;
class PictureBox;
class StylePanel;
class TextLabel;

// Made once by the main screen and kept hidden between scenes. A tap finishes the line being
// typed, or goes on to the next; "Passer" leaves the scene. A second play while a scene shows
// takes its place at once, and the one `finished` at its end ends both waits.
class DialogueBox : public StoryPlayer {
    Q_OBJECT
  public:
    static constexpr double CHARS_PER_SEC = 55.0;
    static constexpr double MIN_TYPING_SECONDS = 0.3;
    static constexpr double FADE_SECONDS = 0.2;
    static constexpr int PORTRAIT_PLACE = 210;
    static constexpr int PORTRAIT_WIDTH = 160;
    static constexpr int AVATAR_SCALE = 7;

    explicit DialogueBox(QWidget* parent = nullptr);

    // Plays a scene from its first line; returns once the scene has ended (at the end of the
    // frame for a scene that is absent or has no lines).
    QCoro::Task<void> play(QString id) override;

    // "{pseudo}" and "{camp}" replaced in one pass (what they bring in is not read again):
    // the pseudo, or "Invocateur" when empty; the camp, or "Lumière" when empty.
    static QString fill_placeholders(const QString& text, const QString& pseudo,
                                     const QString& camp);
    // How long a line of that many characters (code points) types.
    static double typing_seconds(qsizetype characters);

    // What the player shows, for its owner and its tests.
    bool typing() const { return _typing; }
    int line_index() const { return _index; }
    const QString& scene_id() const { return _scene; }
    // The whole line as it reads once typed, and how many of its characters show.
    const QString& line_text() const { return _full; }
    qsizetype shown_characters() const { return _shown; }
    QString plate_id() const { return _plate_id; }
    TextLabel* name_label() const { return _name; }
    TextLabel* text_label() const { return _text; }
    TextLabel* hint() const { return _hint; }
    Button* skip_button() const { return _skip; }
    PictureBox* plate() const { return _plate; }
    StylePanel* panel() const { return _panel; }
    // The speaker's picture of the line shown, or null when it has none.
    QWidget* portrait() const { return _portrait; }

  Q_SIGNALS:
    void finished();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void _start(const QString& id);
    void _show_line();
    void _complete_line();
    void _end_scene();
    void _reveal(double progress);
    QWidget* _make_portrait(const StorySpeaker& speaker, const QString& expression) const;
    void _place();

    std::optional<StoryFile> _story;  // read at the first scene, then kept
    QString _scene;
    std::vector<StoryLine> _lines;
    int _index = -1;
    bool _typing = false;
    QString _full;
    qsizetype _characters = 0;
    qsizetype _shown = 0;
    QString _plate_id;
    QPointer<Animation> _typing_animation;
    QPointer<Animation> _fade;

    PictureBox* _plate = nullptr;
    Button* _skip = nullptr;
    StylePanel* _panel = nullptr;
    QWidget* _portrait_place = nullptr;
    QWidget* _portrait = nullptr;
    TextLabel* _name = nullptr;
    TextLabel* _text = nullptr;
    TextLabel* _hint = nullptr;
};

}  // namespace ardanel
