/*
 * Checks the French texts and small rules behind friends, mail, chat and battle statistics. The
 * text functions are tested as tables of input and expected wording, with the current time or a
 * ManualClock passed in, so no result depends on the machine's clock. ChatBuffer is the one type
 * here that keeps state between calls, and its test is a single sequence in which each step relies
 * on the messages left by the one before.
 */
#include "rules/social_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/dates.h"

namespace ardanel {
namespace {

Record _j(const char* text) { return Record::parse(text); }

constexpr int64_t NOW = 1'767'000'000;

// The two texts differ only below ten minutes: friends see minutes from 5 on, the profile stays
// online until 10. Above that, units round down, so 150 minutes read as 2 h and 36 hours as 1 day.
TEST(SocialTexts, LastSeenTables) {
    struct Case {
        int64_t ago;  // seconds before now; a negative one lies in the future
        const char* friend_text;
        const char* profile_text;
    };
    const std::vector<Case> cases = {
        {90, "Actif récemment", "En ligne"},
        {4 * 60 + 59, "Actif récemment", "En ligne"},
        {5 * 60, "Vu il y a 5 min", "En ligne"},
        {9 * 60, "Vu il y a 9 min", "En ligne"},
        {10 * 60, "Vu il y a 10 min", "Vu il y a 10 min"},
        {59 * 60, "Vu il y a 59 min", "Vu il y a 59 min"},
        {150 * 60, "Vu il y a 2 h", "Vu il y a 2 h"},
        {1439 * 60, "Vu il y a 23 h", "Vu il y a 23 h"},
        {25 * 3600, "Vu il y a 1 jour", "Vu il y a 1 jour"},
        {36 * 3600, "Vu il y a 1 jour", "Vu il y a 1 jour"},
        {48 * 3600, "Vu il y a 2 jours", "Vu il y a 2 jours"},
        {3 * 86400, "Vu il y a 3 jours", "Vu il y a 3 jours"},
        {-3600, "Actif récemment", "En ligne"},
    };
    for (const Case& c : cases) {
        // A negative ago puts the last visit after NOW, as when two clocks disagree, and must read
        // as recent.
        EXPECT_EQ(friend_seen_text(NOW - c.ago, NOW), c.friend_text) << c.ago;
        EXPECT_EQ(profile_seen_text(NOW - c.ago, NOW), c.profile_text) << c.ago;
    }
    // No date from the server.
    EXPECT_EQ(friend_seen_text(0, NOW), "Dernière connexion inconnue");
    // For a missing date the profile shows nothing, where the friend list says that it is unknown.
    EXPECT_EQ(profile_seen_text(0, NOW), "");
    EXPECT_EQ(friend_seen_text(-5, NOW), "Dernière connexion inconnue");
}

// The first " : " splits the text only when 1 to 39 characters precede it; otherwise the whole
// text is the head and the body stays empty. A later separator remains in the body.
TEST(SocialTexts, MailSplitCountsCharacters) {
    const std::string forty(40, 'a');
    const std::string thirty_nine(39, 'a');
    struct Case {
        std::string text, head, body;
    };
    // The emoji rows tell the ways of counting apart: 37 letters and two emoji are 39 characters
    // but 41 UTF-16 units and 45 bytes, so only a count of characters splits there.
    const std::vector<Case> cases = {
        {" : corps", " : corps", ""},                     // index 0
        {"R : corps", "R", "corps"},                      // index 1
        {thirty_nine + " : corps", thirty_nine, "corps"},  // index 39
        {forty + " : corps", forty + " : corps", ""},      // index 40
        // 38 letters and two emoji: 40 characters, though more UTF-16 units and bytes.
        {std::string(38, 'a') + "🎁🎁 : x", std::string(38, 'a') + "🎁🎁 : x", ""},
        // 37 letters and two emoji: 39 characters.
        {std::string(37, 'a') + "🎁🎁 : x", std::string(37, 'a') + "🎁🎁", "x"},
        {"Raid : +50 gemmes : bravo", "Raid", "+50 gemmes : bravo"},
        {"Sans séparateur", "Sans séparateur", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const MailText t = split_mail_text(c.text);
        EXPECT_EQ(t.head, c.head) << c.text;
        EXPECT_EQ(t.body, c.body) << c.text;
    }
}

// Gains come in a fixed order joined by a dot, with drops alone lacking the plus sign. Zero and
// negative amounts are left out, and an unknown title falls back to its id.
TEST(SocialTexts, MailGains) {
    EXPECT_EQ(mail_gains(_j(R"({"tickets": 1, "drops": 2})")), "+1 ticket · 2 butins");
    EXPECT_EQ(mail_gains(_j(R"({"tickets": 2, "drops": 1})")), "+2 tickets · 1 butin");
    EXPECT_EQ(mail_gains(_j(R"({"gems": 1500, "gold": 12000, "potions": 3})")),
              "+1 500 gemmes · +12 000 or · +3 potions d'XP");
    EXPECT_EQ(mail_gains(_j("{}")), "");
    // Negative amounts and a title the catalogue does not know.
    EXPECT_EQ(mail_gains(_j(R"({"gems": -5, "gold": 0, "title": "titre_inconnu"})")),
              "Titre « titre_inconnu »");
}

TEST(SocialTexts, DatesInLocalTime) {
    ManualClock clock(0);
    clock.set_utc_offset(3600);
    // 2026-03-05 22:30 UTC is 23:30 at UTC+1.
    const int64_t t = days_from_civil(2026, 3, 5) * 86400 + 22 * 3600 + 30 * 60;
    EXPECT_EQ(mail_date(t, clock), "5 mars, 23:30");
    // One hour later it is still 5 March in UTC, so the day must be taken after the offset is
    // applied, not before.
    EXPECT_EQ(mail_date(t + 3600, clock), "6 mars, 00:30");
    EXPECT_EQ(mail_date(0, clock), "");
    EXPECT_EQ(chat_time(Record{{"t", t}}, clock), "23:30");
    // A message without "t" gets an empty time.
    EXPECT_EQ(chat_time(Record::object(), clock), "");
}

// Both ends are included, so (151, 151) builds a single message and (1, 150) exactly fills the
// buffer.
Record _messages(int64_t from, int64_t to) {
    Record out = Record::array();
    for (int64_t id = from; id <= to; ++id) out.push_back(Record{{"id", id}, {"text", "m"}});
    return out;
}

// add returns whether it kept something new. The buffer holds 150 messages and drops the oldest
// first, so adding id 151 to 1..150 leaves 2..151.
TEST(SocialTexts, ChatBufferKeepsTheNewestOnce) {
    ChatBuffer b;
    EXPECT_TRUE(b.add(_messages(1, 150)));
    EXPECT_EQ(b.messages().size(), 150u);
    EXPECT_TRUE(b.add(_messages(151, 151)));
    ASSERT_EQ(b.messages().size(), 150u);
    EXPECT_EQ(get_int(b.messages().front(), "id"), 2);
    EXPECT_EQ(b.last(), 151);
    // A repeated answer (its reply lost) adds nothing, and last never goes back.
    EXPECT_FALSE(b.add(_messages(140, 151)));
    EXPECT_EQ(b.messages().size(), 150u);
    EXPECT_EQ(b.last(), 151);
    // Ids that are not whole numbers are dropped.
    EXPECT_TRUE(b.add(_j(R"([{"id": "152"}, {"text": "x"}, {"id": 152.5}, {"id": 153}])")));
    // Of the four entries only 153 has a whole-number id; the text "152", the missing id and 152.5
    // do not count, yet they don't block the valid one.
    EXPECT_EQ(get_int(b.messages().back(), "id"), 153);
    EXPECT_EQ(b.messages().size(), 150u);

    // Dropping the messages keeps last at 153, whereas reset puts it back to 0 and raises the
    // generation by one.
    b.drop_messages();
    EXPECT_TRUE(b.messages().empty());
    EXPECT_EQ(b.last(), 153);
    const uint64_t generation = b.generation();
    b.reset();
    EXPECT_EQ(b.last(), 0);
    EXPECT_EQ(b.generation(), generation + 1);
}

// Three games are enough for a percentage; below that the text gives only the count. Wins are held
// between 0 and games, so 7 wins in 3 games read as 100 %, and zero games give rate 0 without a
// division. Halves round up: 1 win in 8 is 12.5, shown as 13 %.
TEST(SocialTexts, MetaRates) {
    struct Case {
        const char* entry;
        double rate;
        bool enough;
        const char* text;
    };
    const std::vector<Case> cases = {
        {R"({"games": 2, "wins": 2})", 1.0, false, "2 combats (peu de données)"},
        {R"({"games": 1, "wins": 0})", 0.0, false, "1 combat (peu de données)"},
        {R"({"games": 3, "wins": 2})", 2.0 / 3.0, true, "67 % · 3 combats"},
        {R"({"games": 4, "wins": 2})", 0.5, true, "50 % · 4 combats"},
        {R"({"games": 8, "wins": 1})", 0.125, true, "13 % · 8 combats"},
        {R"({"games": 8, "wins": 3})", 0.375, true, "38 % · 8 combats"},
        {R"({"games": 0, "wins": 0})", 0.0, false, "0 combat (peu de données)"},
        {R"({"games": 3, "wins": 7})", 1.0, true, "100 % · 3 combats"},
        {R"({"games": 3, "wins": -1})", 0.0, true, "0 % · 3 combats"},
        {R"({"games": 3, "wins": "x"})", 0.0, true, "0 % · 3 combats"},
    };
    for (const Case& c : cases) {
        const MetaRate r = meta_rate(_j(c.entry));
        // The rate is compared with a small tolerance because 2/3 has no exact double.
        EXPECT_DOUBLE_EQ(r.rate, c.rate) << c.entry;
        EXPECT_EQ(r.enough, c.enough) << c.entry;
        EXPECT_EQ(r.text, c.text) << c.entry;
    }
}

}  // namespace
}  // namespace ardanel
