/*
 * Checks the rules for pseudos, passwords and secrets by calling them directly, with no server or
 * database. A typed pseudo goes through clean_pseudo first; the cleaned text is then judged by
 * pseudo_problem or turned by pseudo_key into the form used to compare names. Passwords are judged
 * as typed. The last test covers the random tokens, codes and passwords, and the hashing and
 * comparing of secrets.
 */
#include <gtest/gtest.h>

#include "accounts.h"
#include "secrets.h"

namespace ardanel {
namespace {

// A pseudo has 3 to 16 code points, counted after trimming. Length is judged before characters,
// which is why a lone "*" is reported as too short.
TEST(AccountRules, Pseudos) {
    struct Case {
        const char* typed;
        const char* problem;  // empty: accepted
    } cases[] = {
        {"Lina", ""},
        {"  Lina \t", ""},
        {"   ", Accounts::PSEUDO_EMPTY},
        {"", Accounts::PSEUDO_EMPTY},
        {"ab", Accounts::PSEUDO_LENGTH},
        {"abc", ""},
        {"Élodie", ""},
        {"éééééééééééééééé", ""},  // 16 code points, 32 bytes
        {"ééééééééééééééééé", Accounts::PSEUDO_LENGTH},
        {"O'Brien \"le 2e\"", ""},
        {"Jean Luc", ""},
        {"a*b", Accounts::PSEUDO_CHARACTERS},
        {"*", Accounts::PSEUDO_LENGTH},
        {"Li\u200Bna", Accounts::PSEUDO_CHARACTERS},  // zero-width space
        {"Li\u200Dna", Accounts::PSEUDO_CHARACTERS},  // zero-width joiner
        {"Lin\ta", Accounts::PSEUDO_CHARACTERS},
        {"Lin\x7f"
         "a",
         Accounts::PSEUDO_CHARACTERS},
        {"Li\u00A0na", Accounts::PSEUDO_CHARACTERS},  // no-break space
        {"Li\u3164na", Accounts::PSEUDO_CHARACTERS},  // a blank letter
        {"Li\u202Ena", Accounts::PSEUDO_CHARACTERS},  // right-to-left override
        {"Lina\u2028", ""},                           // a line separator at the end is trimmed away
        {"\u4E2D\u6587\u540D", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleaning has to come first: a tab at the end is trimmed away, while the same tab inside
        // the name is refused.
        EXPECT_EQ(Accounts::pseudo_problem(Accounts::clean_pseudo(c.typed)), c.problem);
    }
}

TEST(AccountRules, PseudoKeysFoldCaseAndComposition) {
    auto key = [](const char* s) { return Accounts::pseudo_key(Accounts::clean_pseudo(s)); };
    EXPECT_EQ(key("Lina"), key("lina"));
    EXPECT_EQ(key("Lina"), key(" LINA "));
    EXPECT_EQ(key("Élodie"), key("élodie"));
    EXPECT_EQ(key("E\u0301lodie"), key("\u00C9lodie"));  // decomposed and composed accents
    EXPECT_EQ(key("Straße"), key("STRASSE"));
    EXPECT_EQ(key("\uFB01n"), key("FIN"));  // a ligature
    EXPECT_NE(key("Lina"), key("Lena"));
    // Cleaning already composes accents but keeps the case; only the key folds case.
    EXPECT_EQ(Accounts::clean_pseudo("E\u0301lodie"), "\u00C9lodie");
}

// The length runs from 8 to 128 code points: "A1" with 126 letters is the longest accepted.
TEST(AccountRules, Passwords) {
    struct Case {
        std::string password;
        bool accepted;
    } cases[] = {
        {"Abcdefg1", true},
        {"abcdefg1", false},  // no capital
        {"ABCDEFGH", false},  // no digit
        {"Abcdef1", false},   // 7 characters
        {"Éabcdef1", true},   // an accented capital counts
        {"Ééééééé1", true},   // 8 code points, 15 bytes
        {"Éééééé1", false},   // 7 code points, 13 bytes
        {"1234567ß", false},  // ß has no single capital: not a capital itself
        {"A1" + std::string(126, 'a'), true},
        {"A1" + std::string(127, 'a'), false},
        {"Abcdefg\u0661", false},  // an Arabic-Indic digit is not one of 0 to 9
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(Accounts::password_problem(c.password).empty(), c.accepted);
    }
    EXPECT_EQ(Accounts::password_problem("x"), Accounts::PASSWORD_RULE);
}

TEST(AccountRules, SecretsAreRandomAndStoredHashed) {
    ASSERT_TRUE(secrets_ready());
    const std::string a = random_token();
    const std::string b = random_token();
    EXPECT_EQ(a.size(), 43u);  // 32 bytes in URL-safe base64
    EXPECT_NE(a, b);
    EXPECT_EQ(sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string code = random_recovery_code();
    EXPECT_EQ(code.size(), 19u);
    EXPECT_EQ(recovery_code_key(" " + code + " "), recovery_code_key(code));
    std::string lower = code;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(recovery_code_key(lower), recovery_code_key(code));
    // A random password that lacks a capital or a digit would turn up only now and then, so one
    // draw would prove little.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Accounts::password_problem(random_password()), "");
    EXPECT_TRUE(same_secret("abc", "abc"));
    EXPECT_FALSE(same_secret("abc", "abd"));
    EXPECT_FALSE(same_secret("abc", "abcd"));
}

}  // namespace
}  // namespace ardanel
