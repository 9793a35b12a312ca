#pragma once
// What the chat, friends, mailbox, profile and arena meta dialogs write and keep from the
// server's records, without widgets: last-seen texts, the mail's head, body, date and gains,
// the chat's time and per-channel buffer, and the meta's win rates.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ardanel {

class Clock;

// ---- Last seen ------------------------------------------------------------------------------
// Whole minutes from a last-seen Unix time to now, never below 0 (a date in the future is now).
int64_t minutes_since(int64_t last_seen, int64_t now);
// A friend row: "Dernière connexion inconnue" for 0 or less, "Actif récemment" under 5
// minutes, then "Vu il y a %d min", "Vu il y a %d h", "Vu il y a %d jour%s" ("s" above 1).
std::string friend_seen_text(int64_t last_seen, int64_t now);
// A profile: empty for 0 or less, "En ligne" under 10 minutes, then the same texts.
std::string profile_seen_text(int64_t last_seen, int64_t now);

// ---- Mail -----------------------------------------------------------------------------------
inline constexpr std::array<std::string_view, 12> MONTHS = {
    "janv.", "févr.", "mars", "avr.", "mai", "juin",
    "juil.", "août", "sept.", "oct.", "nov.", "déc."};

struct MailText {
    std::string head;
    std::string body;
};
// The text split at its first " : " when that begins at character 1 to 39 (code points);
// otherwise all of it is the head.
MailText split_mail_text(std::string_view text);
// "%d %s, %02d:%02d" in the clock's local time; empty for 0 or less.
std::string mail_date(int64_t unix_seconds, const Clock& clock);
// The gains of a mail joined by " · ": gems, gold, tickets, potions, drops above 0 and the
// title's name (its id when the catalogue does not know it); negative amounts are left out.
std::string mail_gains(const Record& mail);

// ---- Chat -----------------------------------------------------------------------------------
// "%02d:%02d" of a message's "t" in the clock's local time; empty when "t" is missing or 0.
std::string chat_time(const Record& message, const Clock& clock);

// The kept messages of one channel: the newest KEEP, oldest first, and the id of the newest.
class ChatBuffer {
  public:
    static constexpr size_t KEEP = 150;

    int64_t last() const { return _last; }
    const std::vector<Record>& messages() const { return _messages; }
    // Bumped by reset: an answer asked for before it is not added.
    uint64_t generation() const { return _generation; }

    // Adds a poll's messages in order: records with a whole "id" above last only (a repeated
    // answer adds nothing twice), last growing with each; the oldest beyond KEEP are dropped.
    // Whether any was added.
    bool add(const Record& messages);
    // The channel not available: the messages go, last stays.
    void drop_messages() { _messages.clear(); }
    // From the start again: no message, last 0, a new generation.
    void reset();

  private:
    std::vector<Record> _messages;
    int64_t _last = 0;
    uint64_t _generation = 0;
};

// ---- Arena meta -----------------------------------------------------------------------------
inline constexpr int64_t META_MIN_GAMES = 3;

// One hero's win-rate line: the rate wins / max(1, games) held to 0..1, whether there are
// enough fights to show it, and "%d %% · %d combat%s" or "%d combat%s (peu de données)".
struct MetaRate {
    double rate = 0.0;
    bool enough = false;
    std::string text;
};
MetaRate meta_rate(const Record& hero_entry);

}  // namespace ardanel
