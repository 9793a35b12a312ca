/*
 * Turns server records into the French lines of the social dialogs, and keeps the chat messages of
 * a channel. The text functions hold no state: times come in as Unix seconds, and the caller
 * passes the current time or the clock. Only ChatBuffer remembers anything, using the highest id
 * it has accepted to tell new messages from repeated ones.
 */
#include "rules/social_texts.h"

#include <algorithm>
#include <cstdio>

#include "core/clock.h"
#include "core/text.h"
#include "rules/cosmetic_config.h"

namespace ardanel {

namespace {

// French keeps the singular for 0 as well as 1.
std::string _plural(int64_t n) { return n > 1 ? "s" : ""; }

// The texts shared by both last-seen tables once the recent minutes are past.
std::string _seen_ago(int64_t minutes) {
    // Divisions drop the remainder, so 119 minutes read "1 h" and 2879 minutes read "1 jour".
    if (minutes < 60) return "Vu il y a " + std::to_string(minutes) + " min";
    if (minutes < 1440) return "Vu il y a " + std::to_string(minutes / 60) + " h";
    const int64_t days = minutes / 1440;
    return "Vu il y a " + std::to_string(days) + " jour" + _plural(days);
}

std::string _two(int v) {
    char out[8];
    std::snprintf(out, sizeof out, "%02d", v);
    return out;
}

}  // namespace

int64_t minutes_since(int64_t last_seen, int64_t now) {
    return std::max<int64_t>(0, (now - last_seen) / 60);
}

std::string friend_seen_text(int64_t last_seen, int64_t now) {
    if (last_seen <= 0) return "Dernière connexion inconnue";
    const int64_t minutes = minutes_since(last_seen, now);
    // Seconds were already cut to whole minutes: 299 seconds count as 4 and still read as recent,
    // 300 read "Vu il y a 5 min".
    if (minutes < 5) return "Actif récemment";
    return _seen_ago(minutes);
}

std::string profile_seen_text(int64_t last_seen, int64_t now) {
    if (last_seen <= 0) return {};
    const int64_t minutes = minutes_since(last_seen, now);
    if (minutes < 10) return "En ligne";
    return _seen_ago(minutes);
}

MailText split_mail_text(std::string_view text) {
    const size_t at = text.find(" : ");
    if (at != std::string_view::npos) {
        // find gives a byte offset while the limit is in characters, so an accented letter counts
        // once. A separator at the very start, or one too far in, leaves the text whole; later
        // separators are not tried, as they lie further still.
        const size_t index = utf8_length(text.substr(0, at));
        if (index >= 1 && index <= 39)
            return {std::string(text.substr(0, at)), std::string(text.substr(at + 3))};
    }
    return {std::string(text), {}};
}

std::string mail_date(int64_t unix_seconds, const Clock& clock) {
    if (unix_seconds <= 0) return {};
    const LocalDateTime local = clock.local_at(unix_seconds);
    // The month indexes MONTHS, so it is held to 1 to 12 first.
    const int month = std::clamp(local.date.month, 1, 12);
    return std::to_string(local.date.day) + " " + std::string(MONTHS[month - 1]) + ", " +
           _two(local.hour) + ":" + _two(local.minute);
}

std::string mail_gains(const Record& mail) {
    std::vector<std::string> parts;
    const int64_t gems = get_count(mail, "gems");
    if (gems > 0) parts.push_back("+" + group_digits(gems) + " gemmes");
    const int64_t gold = get_count(mail, "gold");
    if (gold > 0) parts.push_back("+" + group_digits(gold) + " or");
    const int64_t tickets = get_count(mail, "tickets");
    if (tickets > 0) parts.push_back("+" + std::to_string(tickets) + " ticket" + _plural(tickets));
    const int64_t potions = get_count(mail, "potions");
    if (potions > 0) parts.push_back("+" + std::to_string(potions) + " potions d'XP");
    const int64_t drops = get_count(mail, "drops");
    if (drops > 0) parts.push_back(std::to_string(drops) + " butin" + _plural(drops));
    const std::string title = get_string(mail, "title");
    if (!title.empty()) {
        std::string name = CosmeticConfig::title_name(title);
        if (name.empty()) name = title;
        parts.push_back("Titre « " + name + " »");
    }
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " · ") + p;
    return out;
}

std::string chat_time(const Record& message, const Clock& clock) {
    const int64_t t = get_int(message, "t", 0);
    if (t <= 0) return {};
    const LocalDateTime local = clock.local_at(t);
    return _two(local.hour) + ":" + _two(local.minute);
}

// Ids must rise within a poll as well as between polls: after 12 is accepted, an 11 behind it is
// skipped. Messages are stored as received, and anything that is not an array changes nothing.
bool ChatBuffer::add(const Record& messages) {
    if (!messages.is_array()) return false;
    bool added = false;
    for (const Record& m : messages) {
        const Record& id = get_value(m, "id");
        if (!id.is_number_integer() && !id.is_number_unsigned()) continue;
        const int64_t value = to_int(id, 0);
        if (value <= _last) continue;
        _messages.push_back(m);
        _last = value;
        added = true;
    }
    // Trimming waits until the whole poll is in: 160 messages lose their first 10. The test also
    // keeps the unsigned subtraction from wrapping below zero. _last is untouched, so dropped
    // messages do not return.
    if (_messages.size() > KEEP)
        _messages.erase(_messages.begin(),
                        _messages.begin() + static_cast<std::ptrdiff_t>(_messages.size() - KEEP));
    return added;
}

void ChatBuffer::reset() {
    _messages.clear();
    _last = 0;
    // add does not look at the generation; a caller has to note it when asking and compare it
    // before adding the answer.
    ++_generation;
}

MetaRate meta_rate(const Record& hero_entry) {
    const int64_t games = get_count(hero_entry, "games");
    const int64_t wins = get_count(hero_entry, "wins");
    MetaRate out;
    // The divisor of at least 1 covers a hero with no fights, and the clamp covers a record with
    // more wins than games. The rate is filled in even when there are too few fights: 2 wins in 3
    // give "67 % · 3 combats", while 2 games give "2 combats (peu de données)".
    out.rate = std::clamp(static_cast<double>(wins) / static_cast<double>(std::max<int64_t>(1, games)),
                          0.0, 1.0);
    out.enough = games >= META_MIN_GAMES;
    const std::string fights = std::to_string(games) + " combat" + _plural(games);
    out.text = out.enough ? std::to_string(round_half_away(out.rate * 100.0)) + " % · " + fights
                          : fights + " (peu de données)";
    return out;
}

}  // namespace ardanel
