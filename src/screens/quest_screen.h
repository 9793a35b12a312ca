#pragma once
// The quest board ("quests"): the welcome calendar, the daily and weekly quests with their
// progress, rewards and claims, one button that claims every finished quest, and the player's
// gems. Every figure is read anew from the player's quest system at each drawing. It owns the
// administrators' gift form.

#include <QCoro/QCoroTask>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/record.h"
#include "ui/shell_services.h"

class QScrollArea;
class QVBoxLayout;

namespace ardanel {

class AdminGiftForm;
class Button;
class PlayerData;
class QuestSystem;
class TextLabel;

// ---- Texts of the board ---------------------------------------------------------------------

// "Nouvelles quêtes dans 1 h 30 min" for the seconds left to local midnight.
QString daily_countdown(int64_t seconds);
// "Nouvelles quêtes demain" for 1 day left to Monday, else "Nouvelles quêtes lundi (dans %d
// jours)".
QString weekly_countdown(int days);
// "Récompense : 10 gemmes + 1 000 or + 5 potions + 1 tickets + 30 éclats", each part only when
// above 0; "Récompense : " alone for a reward of nothing.
QString quest_reward_text(const Record& reward);
// A calendar tile's amount: gold from 1000 on in thousands rounded down ("2k"), anything else
// bare ("800").
QString tile_amount(const QString& key, int64_t amount);
// The kinds a calendar tile lists, in order, with their amounts above 0.
std::vector<std::pair<QString, int64_t>> tile_parts(const Record& reward);

// The calendar section as the quest system has it.
struct CalendarTexts {
    // Whether the section is shown: the calendar is not finished, or its last day was claimed
    // on the quests' day.
    bool shown = false;
    // "Jour 3 / 7".
    QString head;
    bool claimable = false;
    bool finished = false;
    // The claim button's text while a day can be claimed, else the closing or waiting note.
    QString footer;
};
CalendarTexts calendar_texts(const QuestSystem& quests);

class QuestScreen : public HubScreen {
    Q_OBJECT
  public:
    static constexpr double REFRESH_SECONDS = 30.0;
    static constexpr const char* NOTE =
        "Les quêtes donnent 60 gemmes par jour et 300 par semaine. Les événements donneront le "
        "reste.";
    static constexpr const char* CALENDAR_DONE =
        "Calendrier terminé, merci d'avoir joué toute la semaine !";

    explicit QuestScreen(PlayerData& player, QWidget* parent = nullptr);

    // Draws the board anew from the player state (skipped while the board has no place in the
    // interface).
    void redraw();

    // What tests and the benchmark read.
    bool claim_busy() const { return _claim_busy; }
    int redraws() const { return _redraws; }
    AdminGiftForm* gift_form() const { return _gift; }
    QWidget* list() const { return _list; }
    Button* claim_all_button() const { return _claim_all; }
    Button* gift_button() const { return _gift_button; }
    Button* next_day_button() const { return _next_day; }
    TextLabel* gems_label() const { return _gems; }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void _build();
    QWidget* _calendar(const CalendarTexts& texts);
    QWidget* _tile(int day, const Record& reward);
    QWidget* _section(const QString& title, const QString& subtitle);
    QWidget* _quest_row(const Record& quest);
    QCoro::Task<void> _claim_every_quest();

    PlayerData& _player;
    bool _claim_busy = false;
    bool _built = false;
    bool _redraw_queued = false;
    int _redraws = 0;
    double _since_redraw = 0.0;

    AdminGiftForm* _gift = nullptr;
    Button* _gift_button = nullptr;
    Button* _next_day = nullptr;
    Button* _claim_all = nullptr;
    TextLabel* _gems = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
};

// Puts the quest board in the main screen's factory of "quests".
void install_quest_screen();

}  // namespace ardanel
