#pragma once
// What the shop, news, event, idle chest and achievement dialogs write and choose from the
// records they are given (packaged files, server answers, the player's state), without widgets:
// dates, countdowns, notices, multipliers and the readers that keep outside records in bounds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ardanel {

// ---- News and events ------------------------------------------------------------------------
// "2025-03-07" -> "7 mars"; a text that is not three groups of digits, or a month outside 1 to
// 12, comes back unchanged.
std::string news_date(std::string_view date);
// The event's "color" when it is six hex digits, else "f2c45f".
std::string event_color(const Record& event);
// The art id an event card or page asks for first: "illustration" when it passes the art-id
// allow-list, else "event_default".
std::string event_art_id(const Record& event);
// A note's art id: its own "illustration" when it passes the allow-list, else by its tag in
// lower case ("graph" -> "news_graphics", "nouve" -> "news_trials", else "news_update").
std::string note_art_id(const Record& note);

// A when text and whether the event runs that day (good colour) or not (muted).
struct WhenText {
    std::string text;
    bool running = false;
};
// The news card: running by "active", or without it by its start; "Dernier jour !",
// "Encore %d jours", "Demain" or "Dans %d jours".
WhenText event_card_when(const Record& event, std::string_view day);
// The event page: "Événement terminé.", "Dernier jour !", "Encore %d jours", "Commence demain"
// or "Commence dans %d jours".
WhenText event_page_when(const Record& event, std::string_view day);

// ---- Shops ----------------------------------------------------------------------------------
// One pack of the gem shop that is fit to show.
struct GemPack {
    std::string id;
    std::string name;
    int64_t gems = 0;
};
// The packs of shop.json in file order, leaving out any that is no object, has no text "id" or
// whose "gems" is not a whole number of 0 or more.
std::vector<GemPack> gem_packs(const Record& shop);
// The shop is open only when "beta_free" is the boolean true.
bool gem_shop_open(const Record& shop);

// Whole days, rounded up, from now to 00:00 UTC of `ends`, now being moved on by the day offset
// exactly as the game day is; nothing for an `ends` that is not a day key.
std::optional<int64_t> days_until(std::string_view ends, int64_t unix_now, int64_t day_offset);
// The countdown line of the shard shop. A stock always renews within a week, so the bracket
// " (dans %d jour%s)" shows only for 1 to 7 days.
std::string shard_countdown(std::string_view ends, int64_t unix_now, int64_t day_offset);
// An offer's "left", "limit" or "price": missing, not a whole number or negative reads 0.
int64_t offer_count(const Record& offer, std::string_view key);
// An offer's rarity (3 when absent) clamped to 3 to 5.
int64_t offer_rarity(const Record& offer);
// The icon id of a non-hero offer by its kind; empty for an item whose slot is not [a-z0-9_].
std::string offer_icon(const Record& offer);
// The notice after a purchase: "Nouveau héros : %s !", "Doublon de %s : éveil possible dans sa
// fiche." or "Acheté : %s", with the offer's name.
std::string purchase_notice(const Record& purchase, const std::string& name);

// ---- Idle chest -----------------------------------------------------------------------------
// "+1 500 or, +12 potions, +1 éclat" after the prefix ("Coffre récupéré : " or
// "Récolte rapide : "); amounts of 0 or below are left out, and nothing at all is the empty
// text.
std::string afk_notice(const Record& reward, bool quick);
// A multiplier rounded to one decimal with a decimal comma, the decimal dropped when it is 0:
// 1.5 -> "1,5", 2.0 -> "2".
std::string multiplier_text(double value);
// The index in catalogue order of the stage the heroes guard: stage number
// min(stages_cleared, stage_count), so -1 when none is cleared or the catalogue is empty.
int64_t guarded_stage_index(int64_t stages_cleared, int64_t stage_count);
// The chest's fill for its bar: a maximum of at least 1 and a value within it; full when the
// seconds reach the cap (a cap of 0 is full).
struct ChestFill {
    int64_t value = 0;
    int64_t max = 1;
    bool full = false;
};
ChestFill chest_fill(const Record& status);

// ---- Achievements ---------------------------------------------------------------------------
// The bar of a row: a maximum of at least 1 and the progress within it; a target of 0 or a
// progress past it fills it.
struct RowFill {
    int64_t value = 0;
    int64_t max = 1;
    bool finished = false;
};
RowFill achievement_fill(const Record& row);
// "%d / %d · %d gemmes", then " · titre « %s »" when a title name is given; the progress shown
// never exceeds the target.
std::string achievement_line(const Record& row, const std::string& title_name);
// "%d succès récupérés : +%d gemmes !", empty when nothing was claimed.
std::string claim_all_notice(const Record& reward);

}  // namespace ardanel
