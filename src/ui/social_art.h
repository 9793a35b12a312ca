#pragma once
// The pictures of the social pages: camp stages, a player's figure on a stage, guild crests, the
// face-to-face header of a guild war match and the podium of a leaderboard. Each factory gives a
// finished piece that lets presses pass to what lies under it.

#include <QSize>
#include <QString>
#include <QWidget>

#include "core/record.h"

namespace ardanel {

class GuildCrest;

// A stage: its first child is the picture, kept covering the whole stage (aspect kept, centred,
// clipped); what a caller adds is drawn over it.
class SocialStage : public QWidget {
    Q_OBJECT
  public:
    explicit SocialStage(QWidget* parent = nullptr);

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

class SocialArt {
  public:
    SocialArt() = delete;

    // The art id of a stage kind: "raid_hall" for every camp, else the kind with "_shadow" for
    // camp "Ombre" and "_light" for any other camp or none.
    static QString stage_art(const QString& kind, const QString& camp);
    // A stage asking for at least `dimensions` (a width of 0 takes what its container gives).
    static SocialStage* stage(const QString& kind, const QString& camp, const QSize& dimensions);
    // A stage 260 units high with the player's figure at that pixel scale centred on it.
    static SocialStage* avatar_stage(const Record& avatar, const QString& camp,
                                     const QString& kind = QStringLiteral("profile"), int side = 6);
    // The guild's crest, cleaned against the tag's default, `side` units square.
    static GuildCrest* crest(const QString& tag, int side = 80, const Record& emblem = Record());
    // The header of a guild war match: the two crests and tags, the scores between them.
    static QWidget* duel(const QString& my_tag, const QString& their_tag, qint64 my_score,
                         qint64 their_score, const Record& my_emblem = Record(),
                         const Record& their_emblem = Record());
    // The podium of the first three rows of a ranking ("power", "progress" or "guilds"), laid out
    // second, first, third.
    static QWidget* podium(const Record& entries, const QString& kind);

    // A rank as the rankings write it: "1er", then "2e", "3e", ...
    static QString rank_text(qint64 rank);
};

}  // namespace ardanel
