#pragma once
// The guild hall ("social"): the player's guild (members, roles, description, crest, the guild
// war defence), the guild list and the founding form, the weekly guild war and raid, the
// rankings and the weekly guild objectives. Everything lives on the game server: each view is
// rebuilt from its answers; offline the hall shows a single note.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/record.h"
#include "net/endpoints.h"
#include "ui/shell_services.h"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace ardanel {

class Button;
class EmblemEditor;
class PlayerData;

class GuildScreen : public SocialScreen {
    Q_OBJECT
  public:
    static constexpr int NAME_LENGTH = 24;
    static constexpr int TAG_LENGTH = 4;
    static constexpr int DESCRIPTION_LENGTH = 200;
    // The guild list writes a fixed cap: "Rejoindre" is off from this many members on.
    static constexpr int LIST_CAP = 20;
    // The most guild rows drawn of one listing.
    static constexpr size_t LIST_DRAWN = 100;
    // The tabs of the tab row, in order, then the objectives under it.
    static constexpr std::array<std::pair<const char*, const char*>, 4> TABS = {
        {{"guild", "Ma guilde"}, {"gvg", "GvG"}, {"raid", "Raid"}, {"board", "Classement"}}};
    static constexpr std::array<std::pair<const char*, const char*>, 3> BOARDS = {
        {{"power", "Puissance"}, {"progress", "Progression"}, {"guilds", "Guildes"}}};

    explicit GuildScreen(PlayerData& player, QWidget* parent = nullptr);

    void open_tab(const QString& tab) override;
    // Fetches and rebuilds the current tab (nothing while hidden, the note offline, nothing
    // more while a load or a guild battle request waits).
    void reload();

    // What tests and the benchmark read.
    const QString& tab() const { return _tab; }
    const QString& board() const { return _board; }
    bool loading() const { return _loading; }
    bool confirm_leave() const { return _confirm_leave; }
    bool edit_emblem() const { return _edit_emblem; }
    Button* tab_button(const QString& key) const;
    Button* objectives_button() const { return _objectives; }
    Button* chat_button() const { return _chat; }
    QWidget* list() const { return _list; }
    EmblemEditor* editor() const { return _editor; }
    QLineEdit* name_field() const { return _name; }
    QLineEdit* tag_field() const { return _tag_edit; }
    QLineEdit* description_field() const { return _description; }

    // The views, each emptying the list first (public for the benchmark).
    void show_offline();
    void show_no_guild(const Record& guilds);
    void show_guild(const Record& guild);
    void show_gvg(const Record& gvg);
    void show_raid(const Record& raid);
    void show_board(const Record& page);
    void show_objectives(const Record& objectives);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void _build();
    void _style_tabs();
    void _clear();
    void _add(QWidget* w);
    QCoro::Task<void> _reload();
    QCoro::Task<void> _load_guild();
    QCoro::Task<void> _load_gvg();
    QCoro::Task<void> _load_raid();
    QCoro::Task<void> _load_board();
    QCoro::Task<void> _load_objectives();

    // Sends one action of the hall; a non-empty answer reloads. Answers the answer.
    QCoro::Task<Record> _act(const Endpoint& endpoint, std::optional<Record> body,
                             std::vector<Record> path_args = {});
    void _fire(const Endpoint& endpoint, std::optional<Record> body,
               std::vector<Record> path_args = {});
    QCoro::Task<void> _save_emblem();
    QCoro::Task<void> _use_team();
    QCoro::Task<void> _leave();
    QCoro::Task<void> _gvg_attack(qint64 defender, QString opponent_tag);
    QCoro::Task<void> _raid_attack();
    QCoro::Task<void> _claim(QString id);
    // The second press of a lasting member action: a first press asks "Confirmer ?".
    bool _confirmed(Button* button);

    QWidget* _guild_panel(const Record& guild, const QString& role);
    QWidget* _defense_panel();
    QWidget* _member_row(const Record& member, const QString& viewer_role);
    QWidget* _listing_row(const Record& listing);
    QWidget* _create_panel();

    PlayerData& _player;
    QString _tab = QStringLiteral("guild");
    QString _board = QStringLiteral("power");
    bool _loading = false;
    bool _confirm_leave = false;
    bool _edit_emblem = false;

    std::map<QString, Button*> _tabs;
    Button* _objectives = nullptr;
    Button* _chat = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _column = nullptr;
    // Widgets of the view now shown (gone at the next view).
    EmblemEditor* _editor = nullptr;
    QLineEdit* _name = nullptr;
    QLineEdit* _tag_edit = nullptr;
    QLineEdit* _description = nullptr;
    // The member button waiting for its second press, and its first text.
    QPointer<Button> _pending;
    QString _pending_text;
};

// One row of a ranking, painted whole (a hundred rows rebuild within a frame): its number, the
// guild's crest for the guild ranking, the name cut with an ellipsis to the row's width, and the
// row value at its end.
class GuildBoardRow : public QWidget {
    Q_OBJECT
  public:
    GuildBoardRow(qint64 number, const QString& name, const QString& value,
                  QWidget* crest = nullptr);

    const QString& name() const { return _name; }
    const QString& value() const { return _value; }
    // The name as drawn at the present width.
    QString shown_name() const;
    QColor number_color() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRect _name_rect() const;

    qint64 _number;
    QString _name, _value;
    QWidget* _crest = nullptr;
};

// Registers the guild hall as the main screen's "social" screen.
void install_guild_screen();

}  // namespace ardanel
